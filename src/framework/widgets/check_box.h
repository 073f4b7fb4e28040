// TCheckbox: a two-state picture that toggles on a left release over it and
// reports CheckBoxChecked(ID, Checked). No sound and no pressed look.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TCheckbox : public TWidget {
public:
    TImagePtr CheckedImage, UnCheckedImage;
    int Checked = 0;
    std::weak_ptr<TWidget> Listener;
    int ID = 0;

    int Draw() override;
    int SetPosition(int x, int y) override;
    int MouseUp(int button) override;
};
using TCheckboxPtr = std::shared_ptr<TCheckbox>;

// A check box at (x, y) with the checked image's size; not added.
TCheckboxPtr CreateCheckbox(const TImagePtr& checkedImage, const TImagePtr& uncheckedImage, int checked, int x,
                            int y, int id, const TWidgetPtr& listener);
