/*
 * Draws the link's text in one of two colours and passes a release over it to the listener, which
 * is held weakly and so may already be gone.
 */
#include "framework/widgets/hyperlink.h"

#include "framework/core/main_loop.h"
#include "framework/text/text_box.h"

int THyperLink::Draw() {
    SetScale(1, 1);
    SetBMFont(Font);
    ApplyColor(IsOver ? OverColor : NormalColor);
    DrawTextBox(0, 0, Text, _width, 1, 1);
    return 0;
}

int THyperLink::MouseUp(int button) {
    if (IsOver == 1)
        if (auto l = Listener.lock()) l->DePress(ID);
    IsDown = 0;
    return 0;
}

int THyperLink::MouseDown(int button) {
    // While one button is held, pressing a second does not play the sound again.
    if (!IsDown) {
        if (gPlaySoundHook) gPlaySoundHook("SOUND_BT_CLICK", 0, 0);
        IsDown = 1;
    }
    return 0;
}

THyperLinkPtr CreateHyperLink(const std::string& text, const TBMFontPtr& font, int id, const TWidgetPtr& listener) {
    auto h = std::make_shared<THyperLink>();
    h->Text = text;
    h->Font = font;
    h->ID = id;
    h->Listener = listener;
    return h;
}
