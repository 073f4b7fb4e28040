// TDialogStatic: the modal image panel that message boxes, the options
// dialog, the in-game menu and the other panels are built on. It is modal
// from creation, draws its image at its corner, and can be dragged with the
// left button; a drag never takes it off the display.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TDialogStatic : public TWidget {
public:
    TDialogStatic() { Modal = 1; }
    TImagePtr Image;
    int IsDown = 0;  // 1 while dragged with the left button
    int ID = 0;      // free for panels built on this one

    int Draw() override;
    // While dragged: moves by (dx, dy) through Resize, so panels that place
    // their own controls in Resize carry them along.
    int MouseMove(int dx, int dy) override;
    int MouseUp(int button) override;
    int LetGo() override {
        IsDown = 0;
        return 0;
    }
    int MouseDown(int button) override;
    // The panel takes the image's size.
    virtual int SetImage(const TImagePtr& image);
};
using TDialogStaticPtr = std::shared_ptr<TDialogStatic>;

// A panel of that size centred on the display; not added to the manager.
TDialogStaticPtr CreateDialogStatic(int width, int height);

// Moves w by (dx, dy) through its Resize, kept on the display: the left and
// top edges not below 0, the right and bottom edges not beyond the display
// (a panel larger than the display ends up at a negative position).
void DragWidgetOnScreen(TWidget& w, int dx, int dy);
