/*
 * Shows a dragged image panel: a left press sets IsDown, and while it is 1 each mouse move goes
 * through DragWidgetOnScreen to the panel's own Resize.
 */
#include "framework/widgets/dialog_static.h"

void DragWidgetOnScreen(TWidget& w, int dx, int dy) {
    int x = static_cast<int>(w._x + dx);
    int y = static_cast<int>(w._y + dy);
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // These limits come after the checks against 0, so they win for an oversized widget: 1000 wide
    // on an 800 wide display gives x = -200.
    if (x + w._width > GraphicsWidth()) x = GraphicsWidth() - w._width;
    if (y + w._height > GraphicsHeight()) y = GraphicsHeight() - w._height;
    w.Resize(x, y, w._width, w._height);
}

int TDialogStatic::Draw() {
    DrawImage(Image, 0, 0, 0);
    return 0;
}

int TDialogStatic::MouseMove(int dx, int dy) {
    if (IsDown == 1) DragWidgetOnScreen(*this, dx, dy);
    return 0;
}

// The release of any button ends the drag, not just the left one.
int TDialogStatic::MouseUp(int button) {
    IsDown = 0;
    return 0;
}

int TDialogStatic::MouseDown(int button) {
    if (button == 1) IsDown = 1;
    return 0;
}

int TDialogStatic::SetImage(const TImagePtr& image) {
    Image = image;
    _width = ImageWidth(image);
    _height = ImageHeight(image);
    return 0;
}

TDialogStaticPtr CreateDialogStatic(int width, int height) {
    auto d = std::make_shared<TDialogStatic>();
    d->Resize(GraphicsWidth() / 2 - width / 2, GraphicsHeight() / 2 - height / 2, width, height);
    return d;
}
