/*
 * Opening a box fills in its fields and then adds it to the widget manager, which makes
 * AddedToManager build the buttons and measure the text from those fields. From then on Update
 * drives everything: it advances the slide, turns keys into button presses, keeps the buttons on
 * the moving panel and, once the panel has slid out, reports the answer and removes the box. What
 * happens to the listener is settled during that removal. ShowNotice measures the text first and
 * goes round the box entirely when it would not fit.
 */
#include "shell/dialogs/message_box.h"

#include "framework/effects/anim_image.h"
#include "framework/text/bmfont.h"
#include "framework/text/text_box.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/text_stream.h"
#include "shell/app/resource_binding.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/shell_hooks.h"

namespace {

// A text at least this high starts higher up in the panel.
constexpr int kLongTextHeight = 180;
// The text area of the 400 px panel: wrapped 350 wide and centred from 30 px
// in, it must stay within the panel's inset, 4 px left of the text's origin
// to 344 right of it and 59 down (two lines).
constexpr int kNoticeWrap = 350, kNoticeLeft = -4, kNoticeRight = 344, kNoticeHeight = 59;

// The button starts at 0, 0 because PlaceButtons gives it its real position on the next Resize or
// Update. The id is what comes back through the listener's DePress.
TButtonWidgetPtr MakeButton(const std::string& faceId, int id, const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(0, 0, nullptr, "", id, listener, 0, 0);
    b->SetAnim(TAnimImage::Load2(faceId, -1));
    gWidgetManager->AddWidget(b);
    return b;
}

// Runs `body` with `font` as the current bitmap font, then puts the old one back.
template <class F>
void WithFont(const TBMFontPtr& font, F body) {
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(font);
    body();
    SetBMFont(old);
}

}  // namespace

// Needs the texts, button names and panel width already set, since all are read here once. The
// wrap width must match the one in Draw, or the measured height would not be that of the drawn
// text.
int TMessageBox::AddedToManager() {
    if (options)
        if (TWidgetPtr l = Listener.lock()) l->Fadeable = 0;
    TWidgetPtr self = shared_from_this();
    if (ButtonsCount >= 2) {
        Button_1 = MakeButton(ButtonName1, Button_1_ID, self);
        Button_2 = MakeButton(ButtonName2, Button_2_ID, self);
    } else {
        Button_1 = MakeButton(ButtonName1, Button_0_ID, self);
    }
    WithFont(gFontPopup, [&] {
        const int height = DrawTextBox(0, 0, Text, _width - 50, 1, 0);
        // A height of 179 keeps the text at 95, while 180 moves it up to 75.
        text_y = height >= kLongTextHeight ? 75 : 95;
    });
    return 0;
}

int TMessageBox::RemovedFromManager() {
    gWidgetManager->RemoveWidget(Button_1);
    if (Button_2) gWidgetManager->RemoveWidget(Button_2);
    // options is read only now, so a change made while the box was open, even by the listener as
    // it takes the answer, still counts.
    if (options == 1 || options == 2) {
        if (TWidgetPtr l = Listener.lock()) gWidgetManager->RemoveWidget(l);
        Listener.reset();
        if (options == 1) gShellHooks.ShowUserOptions();
    }
    return 0;
}

int TMessageBox::Draw() {
    TDialogStatic::Draw();
    WithFont(gFontPopup, [&] { DrawTextBox(30, text_y, Text, _width - 50, 1, 1); });
    return 0;
}

int TMessageBox::Resize(int x, int y, int width, int height) {
    TDialogStatic::Resize(x, y, width, height);
    PlaceButtons();
    return 0;
}

// With the panel at x 200 and 400 wide the centre is 400: two buttons 100 wide start at 300 and
// 404, a single one at 350.
void TMessageBox::PlaceButtons() {
    const int x = static_cast<int>(_x), y = static_cast<int>(_y), centre = x + _width / 2;
    if (Button_2) {
        if (Button_1) Button_1->SetPosition(centre - Button_1->_width, y + 170);
        Button_2->SetPosition(centre + 4, y + 170);
    } else if (Button_1) {
        Button_1->SetPosition(centre - Button_1->_width / 2, y + 170);
    }
}

int TMessageBox::Update(float dt) {
    if (!Updater) return 0;
    Updater->Update(dt);
    if (Updater->IsShowing()) {
        // Keys count only once the box has arrived, bounce included; presses
        // made before are dropped, not kept for later.
        const bool arrived = Updater->Accel && Updater->Accel->IsDeath();
        const int enter = KeyHit(KEY_ENTER);
        const int escape = ButtonsCount >= 2 ? KeyHit(KEY_ESCAPE) : 0;
        if (arrived) {
            if (ButtonsCount >= 2) {
                if (enter) DePress(Button_1_ID);
                if (escape) DePress(Button_2_ID);
            } else if (enter) {
                DePress(Button_0_ID);
            }
        }
    }
    // The buttons are widgets of their own, so they are placed again after each step of the slide.
    PlaceButtons();
    if (SlidOut()) {
        TWidgetPtr self = shared_from_this();  // keeps the box alive through its removal
        // The answer goes out before the removal, which may take the listener away. A box with ID
        // 2 answered yes sends 15001 * 2 = 30002; an ID of 0 would make both answers 0. If the
        // listener is already gone, the box just closes.
        if (TWidgetPtr l = Listener.lock()) l->DePress(PressedID * ID);
        gWidgetManager->RemoveWidget(self);
    }
    return 0;
}

TMessageBoxPtr ShowMessageBox(int id, const std::shared_ptr<TWidget>& listener, const std::string& text,
                              int buttonCount, const std::string& button1Id, const std::string& button2Id,
                              int options) {
    return OpenMessageBox(std::make_shared<TMessageBox>(), id, listener, text, buttonCount, button1Id, button2Id,
                          options);
}

TMessageBoxPtr OpenMessageBox(const TMessageBoxPtr& box, int id, const std::shared_ptr<TWidget>& listener,
                              const std::string& text, int buttonCount, const std::string& button1Id,
                              const std::string& button2Id, int options) {
    // The image comes first because it gives the panel the width that AddedToManager measures
    // with.
    box->SetImage(gImageGuiMessageBox);
    box->Listener = listener;
    box->ID = id;
    box->Text = text;
    box->options = options;
    box->ButtonsCount = buttonCount;
    box->ButtonName1 = button1Id;
    box->ButtonName2 = button2Id;
    gWidgetManager->AddWidget(box);
    // Centred on the 800 px screen with its bottom edge at y 0, so the slide starts just out of
    // sight. The buttons exist by now and are placed along with it.
    box->Resize(400 - box->_width / 2, -box->_height, box->_width, box->_height);
    box->StartShow();
    return box;
}

bool FitsMessageBox(const std::string& text) {
    if (!gFontPopup) return false;
    bool fits = true;
    WithFont(gFontPopup, [&] {
        std::vector<TTextBoxGlyph> glyphs;
        const int height = LayoutTextBox(0, 0, text, kNoticeWrap, 1, glyphs);
        fits = height <= kNoticeHeight;
        for (const TTextBoxGlyph& g : glyphs) {
            std::string one;
            AppendUtf8(one, g.code);
            // Both limits are inclusive: a glyph at 330 that is 14 wide ends at 344 and fits, one
            // 15 wide does not.
            if (g.x < kNoticeLeft || g.x + BMTextWidth(one) > kNoticeRight) fits = false;
        }
    });
    return fits;
}

TMessageBoxPtr ShowNotice(int id, const std::shared_ptr<TWidget>& listener, const std::string& text, int options) {
    if (FitsMessageBox(text)) return ShowMessageBox(id, listener, text, 1, "IMAGE_GUI_BT_OK", "", options);
    Notify(text);
    // No box exists on this path, so the listener gets no DePress and the follow-up has run by the
    // time the caller sees null.
    if (options == 1 || options == 2) {
        if (listener) gWidgetManager->RemoveWidget(listener);
        if (options == 1) gShellHooks.ShowUserOptions();
    }
    return nullptr;
}
