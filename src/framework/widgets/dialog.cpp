/*
 * Draws a framed dialog and keeps its child widgets in step with it. SetImage cuts a picture into
 * a three by three grid, from which Draw builds the corners, edges and inside before adding
 * decorations, header and text. Positions go through Resize, which also places the children, so
 * CenterToScreen and AddedToManager call it instead of moving the dialog alone. GetPreferredHeight
 * repeats the text layout of Draw, and the two must change together. The dialog button uses the
 * same cutting for a strip of three pieces.
 */
#include "framework/widgets/dialog.h"

#include <algorithm>

#include "framework/widgets/dialog_static.h"
#include "framework/core/graphics_state.h"
#include "framework/widgets/local_clip.h"
#include "framework/text/text_box.h"
#include "framework/widgets/widget_manager.h"

namespace {

// The frames of an image cut from its first frame's pixels in cells of
// cellW x cellH; null when the picture is missing or too small.
TImagePtr CutImage(const TImagePtr& image, int cellW, int cellH, int count) {
    // A dialog picture under three pixels wide or high gives a cell of 0 by integer division and
    // is refused here.
    if (!image || image->frames.empty() || !image->frames[0] || cellW <= 0 || cellH <= 0) return nullptr;
    TImagePtr cut = LoadAnimImage(image->frames[0], cellW, cellH, 0, count, image->flags);
    return cut;
}

// Tiles frame `frame` of img over the local rectangle, the grid starting at its corner.
void TileArea(const TImagePtr& img, int frame, float x, float y, float w, float h) {
    if (w <= 0 || h <= 0) return;
    // TileImage takes no size, so the clip alone bounds the tiling; the push and pop keep that
    // clip from reaching later drawing.
    PushGraphicsState();
    ClipToLocalRect(x, y, w, h);
    TileImage(img, x, y, frame);
    PopGraphicsState();
}

// Draws frame `frame` of img at (ix, iy), showing only the local rectangle.
void DrawInArea(const TImagePtr& img, int frame, float ix, float iy, float x, float y, float w, float h) {
    if (w <= 0 || h <= 0) return;
    PushGraphicsState();
    ClipToLocalRect(x, y, w, h);
    DrawImage(img, ix, iy, frame);
    PopGraphicsState();
}

}  // namespace

// A 96 x 48 picture gives nine 32 x 16 tiles, numbered row by row: 0, 2, 6 and 8 are corners and 4
// is the inside. If the cut fails, Image is null and Draw leaves the frame out.
int TDialog::SetImage(const TImagePtr& image) {
    Tile_Width = ImageWidth(image) / 3;
    Tile_Height = ImageHeight(image) / 3;
    Image = CutImage(image, Tile_Width, Tile_Height, 9);
    return 0;
}

// Call this after changing a decoration image, because Draw centres the decorations with the sizes
// stored here.
int TDialog::UpdateTileImagesInfo() {
    Tile_UpW = ImageWidth(Tile_Up);
    Tile_DownW = ImageWidth(Tile_Down);
    Tile_LeftH = ImageHeight(Tile_Left);
    Tile_RightH = ImageHeight(Tile_Right);
    return 0;
}

int TDialog::Draw() {
    const float W = static_cast<float>(_width), H = static_cast<float>(_height);
    if (Image) {
        // Corners are a tile in size; where three tiles do not fit they shrink
        // to half the dialog (never grow past a tile, which would leave gaps).
        int cw = Tile_Width, ch = Tile_Height;
        // With 32-pixel tiles, a width of 80 keeps corners of 32 and leaves 16 between them; a
        // width of 50 cuts them to 25 and leaves nothing, which TileArea and DrawInArea skip.
        if (3 * cw > _width) cw = std::min(cw, _width / 2);
        if (3 * ch > _height) ch = std::min(ch, _height / 2);
        const float tw = static_cast<float>(Tile_Width), th = static_cast<float>(Tile_Height);
        const float fcw = static_cast<float>(cw), fch = static_cast<float>(ch);
        // Corners, each aligned to its own corner.
        DrawInArea(Image, 0, 0, 0, 0, 0, fcw, fch);
        // The tile is placed by its full size but shown only in the corner area, so a shrunken
        // corner loses its inner part. At width 50 with a 32-pixel tile it is drawn at 18 and
        // visible from 25.
        DrawInArea(Image, 2, W - tw, 0, W - fcw, 0, fcw, fch);
        DrawInArea(Image, 6, 0, H - th, 0, H - fch, fcw, fch);
        DrawInArea(Image, 8, W - tw, H - th, W - fcw, H - fch, fcw, fch);
        // Edges between the corners, then the inside.
        TileArea(Image, 1, fcw, 0, W - 2 * fcw, fch);
        TileArea(Image, 7, fcw, H - fch, W - 2 * fcw, fch);
        TileArea(Image, 3, 0, fch, fcw, H - 2 * fch);
        TileArea(Image, 5, W - fcw, fch, fcw, H - 2 * fch);
        TileArea(Image, 4, fcw, fch, W - 2 * fcw, H - 2 * fch);
    }
    // Decorations centred along their edges, inside the frame.
    if (Tile_Up) DrawImage(Tile_Up, static_cast<float>(_width / 2 - Tile_UpW / 2), 0);
    if (Tile_Down)
        DrawImage(Tile_Down, static_cast<float>(_width / 2 - Tile_DownW / 2), H - ImageHeight(Tile_Down));
    if (Tile_Left) DrawImage(Tile_Left, 0, static_cast<float>(_height / 2 - Tile_LeftH / 2));
    if (Tile_Right)
        DrawImage(Tile_Right, W - ImageWidth(Tile_Right), static_cast<float>(_height / 2 - Tile_RightH / 2));

    // The insets are a rectangle used as four margins: x is left, y is top, width is right and
    // height is bottom.
    const int left = static_cast<int>(mContentInsets.x);
    const int right = static_cast<int>(mContentInsets.width);
    int top = static_cast<int>(mContentInsets.y);
    if (!mDialogHeader.empty()) {
        SetImageFont(HEADER_FONT);
        ApplyColor(COLOR_HEADER);
        const int inner = _width - left - right;
        // Centres the header between the side insets: width 300, insets of 20 and text 100 wide
        // give 20 + 130 - 50 = 100.
        DrawText(mDialogHeader, static_cast<float>(left + inner / 2 - TextWidth(mDialogHeader) / 2),
                 static_cast<float>(top));
        top += TextHeight(mDialogHeader);
    }
    if (!mDialogLines.empty()) {
        SetImageFont(LINES_FONT);
        ApplyColor(COLOR_LINES);
        // The text keeps 2 pixels free on each side, hence the 4 taken from the width, and starts
        // 10 below the header.
        DrawTextBox(left + 2, top + 10, mDialogLines, _width - left - right - 4, 1, 1);
    }
    return 0;
}

// Adds up the height needed at the given width without resizing the dialog. Top and bottom insets
// of 20, a header of 18 and text of 60 give 40 + 18 + 60 + 10 = 128. The state is pushed because
// measuring changes the current font.
int TDialog::GetPreferredHeight(int width) {
    int h = static_cast<int>(mContentInsets.y + mContentInsets.height);
    PushGraphicsState();
    if (!mDialogHeader.empty()) {
        SetImageFont(HEADER_FONT);
        h += TextHeight(mDialogHeader);
    }
    if (!mDialogLines.empty()) {
        SetImageFont(LINES_FONT);
        const int inner = width - static_cast<int>(mContentInsets.x) - static_cast<int>(mContentInsets.width) - 4;
        h += DrawTextBox(0, 0, mDialogLines, inner, 1, 0) + 10;
    }
    PopGraphicsState();
    return h;
}

int TDialog::CenterToScreen() {
    return Resize(GraphicsWidth() / 2 - _width / 2, GraphicsHeight() / 2 - _height / 2, _width, _height);
}

int TDialog::Resize(int x, int y, int width, int height) {
    TWidget::Resize(x, y, width, height);
    // A child's x and y are offsets from the dialog's corner: with the dialog at (100, 50), a
    // child at (20, 30) goes to (120, 80).
    for (const auto& w : Widgets)
        if (w) w->SetPosition(x + w->x, y + w->y);
    return 0;
}

int TDialog::AddedToManager() {
    // The geometry stays the same; the call is made so that the children receive their screen
    // positions.
    return Resize(static_cast<int>(_x), static_cast<int>(_y), _width, _height);
}

// Children leave the manager together with the dialog; without a manager there is nothing to
// withdraw.
int TDialog::RemovedFromManager() {
    if (!gWidgetManager) return 0;
    for (const auto& w : Widgets)
        if (w) gWidgetManager->RemoveWidget(w);
    return 0;
}

int TDialog::Update(float dt) {
    for (const auto& w : Widgets)
        if (w) w->Update(dt);
    return 0;
}

int TDialog::MouseMove(int dx, int dy) {
    // Dragging needs a left press on a movable dialog first, as only MouseDown sets IsDown.
    if (Movable == 1 && IsDown == 1) DragWidgetOnScreen(*this, dx, dy);
    return 0;
}

int TDialog::MouseUp(int button) {
    IsDown = 0;
    return 0;
}

int TDialog::MouseDown(int button) {
    if (Movable == 1 && button == 1) IsDown = 1;
    return 0;
}

int TDialogButton::SetImage(const TImagePtr& image) {
    // A 90 x 30 strip gives three 30 x 30 pieces: left cap, middle and right cap.
    Image = CutImage(image, ImageWidth(image) / 3, ImageHeight(image), 3);
    return 0;
}

int TDialogButton::Draw() {
    if (Image) {
        const float cap = static_cast<float>(Image->width);
        const float W = static_cast<float>(_width), H = static_cast<float>(_height);
        SetBlend(ALPHABLEND);
        DrawImageRect(Image, 0, 0, cap, H, 0);
        // Only the middle stretches in width; it is left out when the caps already fill the
        // button.
        if (W - 2 * cap > 0) DrawImageRect(Image, cap, 0, W - 2 * cap, H, 1);
        DrawImageRect(Image, W - cap, 0, cap, H, 2);
    }
    // The base class draws the label last, over the strip. Its pressed offset is applied inside
    // that call, so the strip itself stays still.
    return TButtonWidget::Draw();
}

TDialogButtonPtr CreateDialogButton(const TImagePtr& image, const std::string& label, int id,
                                    const TWidgetPtr& listener) {
    auto b = std::make_shared<TDialogButton>();
    b->SetImage(image);
    // The starting size is that of the whole strip; a later Resize can widen the button without
    // widening its caps.
    b->Resize(0, 0, ImageWidth(image), ImageHeight(image));
    b->Label = label;
    b->ID = id;
    b->Listener = listener;
    return b;
}
