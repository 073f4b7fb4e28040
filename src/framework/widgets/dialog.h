// The framed dialog and its button. A TDialog draws a frame cut from one
// picture into a 3 x 3 grid (corners, tiled edges, tiled centre) with
// optional decorations centred on its edges, a header and lines of text. It
// is modal, can be dragged while Movable, and carries the widgets of its
// `Widgets` list along (each kept at its own x, y from the dialog's corner).
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/button_widget.h"
#include "framework/core/color.h"
#include "framework/core/geometry.h"
#include "framework/widgets/window_widget.h"
#include "platform/graphics.h"

class TDialog : public TWindow {
public:
    TDialog() { Modal = 1; }
    TImagePtr Image;  // the frame, nine frames row by row (0 top-left .. 8 bottom-right)
    int IsDown = 0;   // 1 while dragged
    int Tile_Width = 0, Tile_Height = 0;
    TImagePtr Tile_Up, Tile_Down, Tile_Left, Tile_Right;  // edge decorations
    int Tile_UpW = 0, Tile_DownW = 0, Tile_LeftH = 0, Tile_RightH = 0;
    std::string mDialogHeader;
    std::string mDialogLines;
    TRect mContentInsets;  // x left, y top, width right, height bottom
    TImageFontPtr HEADER_FONT, LINES_FONT;
    TColorPtr COLOR_HEADER = TColor::Create(255, 255, 255);
    TColorPtr COLOR_LINES = TColor::Create(255, 255, 255);
    int Movable = 1;

    int Update(float dt) override;
    int Draw() override;
    // Moves the dialog and places each widget of `Widgets` at its offset.
    int Resize(int x, int y, int width, int height) override;
    int AddedToManager() override;
    // Takes the widgets of `Widgets` out of the widget manager too.
    int RemovedFromManager() override;
    int MouseMove(int dx, int dy) override;
    int MouseUp(int button) override;
    int LetGo() override {
        IsDown = 0;
        return 0;
    }
    int MouseDown(int button) override;

    // Cuts the frame picture into its nine tiles (tile size = size / 3).
    virtual int SetImage(const TImagePtr& image);
    // Records the sizes of the edge decorations.
    virtual int UpdateTileImagesInfo();
    // The height the header and lines need at this width, insets included.
    virtual int GetPreferredHeight(int width);
    virtual int CenterToScreen();
};
using TDialogPtr = std::shared_ptr<TDialog>;

// A button whose face is a picture cut into a left cap, a middle stretched
// to the button's width and a right cap.
class TDialogButton : public TButtonWidget {
public:
    TDialogButton() { TranslateX = TranslateY = 1; }
    TImagePtr Image;  // three frames: left cap, middle, right cap

    int Draw() override;
    // Cuts the picture into three equal vertical strips.
    virtual int SetImage(const TImagePtr& image);
};
using TDialogButtonPtr = std::shared_ptr<TDialogButton>;

// A dialog button at (0, 0) with the picture's size; not added.
TDialogButtonPtr CreateDialogButton(const TImagePtr& image, const std::string& label, int id,
                                    const TWidgetPtr& listener);
