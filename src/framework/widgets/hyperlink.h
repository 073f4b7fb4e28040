// THyperLink: a line of text in a bitmap font, centred in the link's width,
// that lights up under the mouse. A press with any button plays the click
// sound; a release over it reports DePress(ID).
#pragma once

#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "framework/core/color.h"
#include "framework/widgets/widget.h"

class THyperLink : public TWidget {
public:
    std::string Text;
    TColorPtr NormalColor = TColor::Create(40, 40, 40);
    TColorPtr OverColor = TColor::Create(255, 255, 255);
    TBMFontPtr Font;
    std::weak_ptr<TWidget> Listener;
    int ID = 0;
    int IsDown = 0;  // 1 from a press until the release

    // Makes Font the current bitmap font and draws the text centred.
    int Draw() override;
    int MouseUp(int button) override;
    int LetGo() override {
        IsDown = 0;
        return 0;
    }
    int MouseDown(int button) override;
};
using THyperLinkPtr = std::shared_ptr<THyperLink>;

// A link at (0, 0) with no size (the caller sizes it); not added.
THyperLinkPtr CreateHyperLink(const std::string& text, const TBMFontPtr& font, int id, const TWidgetPtr& listener);
