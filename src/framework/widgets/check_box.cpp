/*
 * Shows one of two pictures according to Checked, and a left release while hovered flips it and
 * tells the listener, if that still exists.
 */
#include "framework/widgets/check_box.h"

int TCheckbox::Draw() {
    SetBlend(ALPHABLEND);
    DrawImage(Checked ? CheckedImage : UnCheckedImage, 0, 0, 0);
    return 0;
}

int TCheckbox::SetPosition(int x, int y) { return Resize(x, y, _width, _height); }

int TCheckbox::MouseUp(int button) {
    if (button != 1 || IsOver != 1) return 0;
    // Any nonzero value becomes 0, so the listener receives only 0 or 1.
    Checked = Checked ? 0 : 1;
    if (auto l = Listener.lock()) l->CheckBoxChecked(ID, Checked);
    return 0;
}

TCheckboxPtr CreateCheckbox(const TImagePtr& checkedImage, const TImagePtr& uncheckedImage, int checked, int x,
                            int y, int id, const TWidgetPtr& listener) {
    auto c = std::make_shared<TCheckbox>();
    c->CheckedImage = checkedImage;
    c->UnCheckedImage = uncheckedImage;
    c->Checked = checked;
    c->Resize(x, y, ImageWidth(checkedImage), ImageHeight(checkedImage));
    c->ID = id;
    c->Listener = listener;
    return c;
}
