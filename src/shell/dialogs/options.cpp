// The options dialog: three sliders and two check boxes that act at once,
// and OK, CANCEL and CREDITS, whose action waits for the slide-out.
#include "shell/dialogs/options.h"

#include "framework/core/mouse.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "platform/system.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/shell_hooks.h"

namespace {

TImagePtr GuiImage(const char* id) { return gResManager->GetImage(id); }

TButtonWidgetPtr AddButton(const char* faceId, int id, const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(0, 0, nullptr, "", id, listener, 0, 0);
    b->SetAnim(TAnimImage::Load2(faceId, -1));
    gWidgetManager->AddWidget(b);
    return b;
}

TScrollBarHPtr AddSlider(int id, const TWidgetPtr& listener) {
    TScrollBarHPtr s = CreateScrollBarH(GuiImage("IMAGE_GUI_SCROLL_EMPTY"), GuiImage("IMAGE_GUI_SCROLL_FULL"),
                                        GuiImage("IMAGE_GUI_SCROLL_MARKER_OFF"), GuiImage("IMAGE_GUI_SCROLL_MARKER_ON"),
                                        30, id, listener);
    gWidgetManager->AddWidget(s);
    return s;
}

TCheckboxPtr AddCheckbox(int checked, int id, const TWidgetPtr& listener) {
    TCheckboxPtr c =
        CreateCheckbox(GuiImage("IMAGE_GUI_CHECKBOX_ON"), GuiImage("IMAGE_GUI_CHECKBOX_OFF"), checked, 0, 0, id, listener);
    c->Resize(0, 0, 200, c->_height);
    gWidgetManager->AddWidget(c);
    return c;
}

// The pointer drawn by the game or the system's.
void SelectPointer(int custom) {
    if (!gMouse) return;
    if (custom) {
        gMouse->system = 0;
        gMouse->CustomInit();
    } else {
        gMouse->SystemInit();
    }
}

}  // namespace

TOptions::TOptions() : TSlidingDialog(1) {
    Fadeable = 1;
    Clip = 1;
}

int TOptions::AddedToManager() {
    TWidgetPtr self = shared_from_this();
    BUTTON_OK = AddButton("IMAGE_GUI_BT_OK", Button_OK_ID, self);
    BUTTON_CANCEL = AddButton("IMAGE_GUI_BT_CANCEL", Button_CANCEL_ID, self);
    BUTTON_CREDITS = AddButton("IMAGE_GUI_BT_CREDITS", Button_CREDITS_ID, self);
    BUTTON_CREDITS->LockedImage = GuiImage("IMAGE_GUI_BT_CREDITS_OFF");
    Scroll_Music = AddSlider(Scroll_MUSIC_ID, self);
    Scroll_Sound = AddSlider(Scroll_SOUND_ID, self);
    Scroll_Sens = AddSlider(Scroll_SENS_ID, self);
    CB_FullScreen = AddCheckbox(gFullScreen, CB_FullScreen_ID, self);
    CB_CustomCursor = AddCheckbox(gCustomCursorOption, CB_CustomCursor_ID, self);

    FlushKeys();
    oldSound_ = gSoundVolume;
    oldMusic_ = gMusicVolume;
    oldSens_ = gMouseSensitivity;
    oldFullScreen_ = gFullScreen;
    oldCustomCursor_ = gCustomCursorOption;
    Scroll_Sens->Locked = gCustomCursorOption ? 0 : 1;
    Scroll_Music->Locked = Scroll_Sound->Locked = gAudioEnabled ? 0 : 1;
    Scroll_Music->Value = gMusicVolume;
    Scroll_Sound->Value = gSoundVolume;
    Scroll_Sens->Value = gMouseSensitivity;
    return 0;
}

int TOptions::RemovedFromManager() {
    for (const TWidgetPtr& w : std::initializer_list<TWidgetPtr>{
             BUTTON_OK, BUTTON_CANCEL, BUTTON_CREDITS, Scroll_Music, Scroll_Sound, Scroll_Sens, CB_FullScreen,
             CB_CustomCursor})
        if (w) gWidgetManager->RemoveWidget(w);
    FlushKeys();
    if (gMouse) gMouse->Flush();
    if (InGame) gShellHooks.ShowGameMenu();
    return 0;
}

int TOptions::Resize(int x, int y, int width, int height) {
    TDialogStatic::Resize(x, y, width, height);
    SetPosition(x, y);
    return 0;
}

int TOptions::SetPosition(int x, int y) {
    _x = static_cast<float>(x);
    _y = static_cast<float>(y);
    if (!BUTTON_OK) return 0;  // not added yet
    BUTTON_OK->SetPosition(x + 40, y + 390);
    BUTTON_CANCEL->SetPosition(x + 180, y + 390);
    BUTTON_CREDITS->SetPosition(x + 200, y + 282);  // clear of the right border, as OK of the left
    Scroll_Music->SetPosition(x + 55, y + 122);
    Scroll_Sound->SetPosition(x + 55, y + 185);
    Scroll_Sens->SetPosition(x + 55, y + 250);
    CB_FullScreen->SetPosition(x + 50, y + 305);
    CB_CustomCursor->SetPosition(x + 50, y + 350);
    return 0;
}

int TOptions::Update(float dt) {
    if (KeyHit(KEY_ENTER)) DePress(Button_OK_ID);
    if (KeyHit(KEY_ESCAPE)) DePress(Button_CANCEL_ID);
    // The music fades go on while the dialog holds the screen beneath still.
    UpdateMusic(dt);
    Slide(dt);
    if (acted_ || !SlidOut()) return 0;
    acted_ = 1;
    TWidgetPtr self = shared_from_this();  // kept alive through its removal
    switch (PressedID) {
    case Button_OK_ID:
        OK();
        break;
    case Button_CANCEL_ID:
        CANCEL();
        break;
    case Button_CREDITS_ID:
        CANCEL();
        gShellHooks.ShowCredits();
        break;
    default:
        gWidgetManager->RemoveWidget(self);
        break;
    }
    return 0;
}

int TOptions::DePress(int id) {
    // A click on the locked CREDITS button counts for nothing, not even as
    // the choice a slide-out already under way acts on.
    if (id == Button_CREDITS_ID && BUTTON_CREDITS && BUTTON_CREDITS->locked) return 0;
    return TSlidingDialog::DePress(id);
}

int TOptions::OK() {
    if (gFullScreenOption != oldFullScreen_) {
        if (gFullScreenOption) SetFullScreen();
        else SetWindowed();
    }
    // The settings stay in force for this run either way; the player is told
    // they will be lost, and the old file is kept.
    if (SaveOptions() != 0) Notify(kOptionsNotSaved);
    gWidgetManager->RemoveWidget(shared_from_this());
    return 0;
}

int TOptions::CANCEL() {
    gSoundVolume = oldSound_;
    gMusicVolume = oldMusic_;
    gMouseSensitivity = oldSens_;
    if (gMouse) gMouse->SetSens(gMouseSensitivity + 0.5f);
    // Sounds playing now go back to the old volume too (the music follows
    // on its own through its fade).
    ApplySoundVolume();
    gFullScreenOption = oldFullScreen_;
    // The pointer switched at once when its box was clicked: switch it back.
    if (gCustomCursorOption != oldCustomCursor_) SelectPointer(oldCustomCursor_);
    gCustomCursorOption = oldCustomCursor_;
    gWidgetManager->RemoveWidget(shared_from_this());
    return 0;
}

int TOptions::CheckBoxChecked(int id, int state) {
    if (id == CB_FullScreen_ID) {
        gFullScreenOption = state ? 1 : 0;
    } else if (id == CB_CustomCursor_ID) {
        gCustomCursorOption = state ? 1 : 0;
        Scroll_Sens->Locked = state ? 0 : 1;
        SelectPointer(gCustomCursorOption);
    }
    return 0;
}

int TOptions::ScrollBarChanged(int id, float value) {
    if (id == Scroll_MUSIC_ID) {
        gMusicVolume = value;
        ApplyMusicVolume();
    } else if (id == Scroll_SOUND_ID) {
        gSoundVolume = value;
        ApplySoundVolume();
    } else if (id == Scroll_SENS_ID) {
        gMouseSensitivity = value;
        if (gMouse) gMouse->SetSens(value + 0.5f);
    }
    return 0;
}

TOptionsPtr ShowOptions(int inGame) {
    auto d = std::make_shared<TOptions>();
    d->InGame = inGame;
    d->SetImage(GuiImage("IMAGE_GUI_OPTIONS"));
    gWidgetManager->AddWidget(d);
    d->Resize(400 - d->_width / 2, -d->_height, d->_width, d->_height);
    if (inGame) d->BUTTON_CREDITS->locked = 1;
    d->StartShow();
    return d;
}
