/*
 * Runs the two name-entry boxes, from sliding in to handing over the typed name. OpenBox puts a
 * box above the screen and starts its slide; Update then collects keys into Name. A button or a
 * resting Enter goes through DePress, and once the box has slid out Update calls SlidOutAfterPress
 * a single time. There TInputBox2 creates the player itself, while TInputBox reports to its
 * listener. Removing the box then brings back the menu's input or the user options.
 */
#include "frontend/players/name_box.h"

#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/players/dialog_parts.h"
#include "frontend/players/user_options.h"
#include "frontend/persistence/profile.h"
#include "platform/files.h"
#include "platform/input.h"
#include "puzzle/world/player.h"
#include "shell/app/data_folder.h"
#include "shell/app/resource_binding.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"

namespace {

// Places a new box just above the screen, centred, and slides it in.
template <class Box>
std::shared_ptr<Box> OpenBox(const std::shared_ptr<Box>& box) {
    box->SetImage(gResManager->GetImage("IMAGE_MAINMENU_NAME_FRAME"));
    gWidgetManager->AddWidget(box);
    // Centred on x 400 with its lower edge at the top of the screen: a box 300 wide starts at x
    // 250.
    box->Resize(400 - box->_width / 2, -box->_height, box->_width, box->_height);
    box->StartShow();
    return box;
}

}  // namespace

// Returns 0 for a key that types nothing, which Update skips. Shift gives capitals but blocks
// digits on both the main row and the number pad.
char NameCharacter(int key, bool shift) {
    if (key >= KEY_A && key < KEY_A + 26) return static_cast<char>((shift ? 'A' : 'a') + (key - KEY_A));
    if (shift) return 0;
    if (key >= KEY_0 && key <= KEY_0 + 9) return static_cast<char>('0' + (key - KEY_0));
    if (key >= KEY_NUM0 && key <= KEY_NUM0 + 9) return static_cast<char>('0' + (key - KEY_NUM0));
    return 0;
}

// ---- TNameEntryBox ----

bool TNameEntryBox::Resting() const {
    // True only once the slide-in has come to a stop; Update takes Enter and Escape in no other
    // state.
    return Updater && Updater->IsShowing() && Updater->Accel && Updater->Accel->Stopped;
}

int TNameEntryBox::AddedToManager() {
    Font = gFontUserlist;
    // BMFontHeight measures the current font, so the box's font is set for the measuring and the
    // previous one put back.
    TBMFontPtr previous = gCurrentBMFont;
    SetBMFont(Font);
    Line = TBlinkLine::Create(static_cast<float>(BMFontHeight() - 4));
    SetBMFont(previous);
    Button_OK = AddAnimButton("IMAGE_GUI_BT_OK", Button_OK_ID, shared_from_this());
    Fadeable = 1;
    return 0;
}

int TNameEntryBox::Resize(int x, int y, int width, int height) {
    TDialogStatic::Resize(x, y, width, height);
    PlaceButtons(x, y);
    return 0;
}

// Goes through Resize so that the buttons, which are not children of the box, follow it as it
// moves.
int TNameEntryBox::SetPosition(int x, int y) { return Resize(x, y, _width, _height); }

void TNameEntryBox::PlaceButtons(int x, int y) {
    if (Button_OK) Button_OK->SetPosition(x + 70, y + 127);
}

int TNameEntryBox::DePress(int id) {
    // An empty name blocks whichever button was pressed, unless the box's TakesEmptyName allows
    // it.
    if (Name.empty() && !TakesEmptyName()) return 0;
    return TSlidingDialog::DePress(id);
}

int TNameEntryBox::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    if (Line) Line->Update(dt);
    Slide(dt);
    if (!finished_ && SlidOut() && PressedID != 0) {
        // Set before the call, so that a further Update cannot finish the box twice.
        finished_ = true;
        SlidOutAfterPress();
        return 0;
    }
    // Every key typed in this frame, in the order typed, each with Shift as
    // it was at that key; a press made while the box slides in is dropped.
    const std::vector<TKeyPress> typed = KeyPresses();
    // Order matters: a letter and Enter typed in one frame put the letter into Name before DePress
    // tests it. Letters and Backspace also work while the box is still sliding.
    for (const TKeyPress& press : typed) {
        if (press.key == KEY_ENTER || press.key == KEY_ESCAPE) {
            if (Resting()) RestingKeys(press.key == KEY_ENTER, press.key == KEY_ESCAPE);
        } else if (press.key == KEY_BACKSPACE) {
            if (!Name.empty()) Name.pop_back();
        } else if (const char c = NameCharacter(press.key, press.shift)) {
            add = std::string(1, c);
            if (static_cast<int>(Name.size()) < kMaxNameLength) Name += add;
            add.clear();
        }
    }
    return 0;
}

int TNameEntryBox::Draw() {
    TDialogStatic::Draw();
    if (!Font) return 0;
    SetBMFont(Font);
    SetColor(255, 255, 255);
    const int textWidth = BMTextWidth(Name);
    const int top = _height / 2 - BMFontHeight() + 12;
    // With a box 300 wide and a text 80 wide, the text starts at 110 and the caret stands at 190,
    // right behind it.
    BMDrawText(Name, static_cast<float>(_width / 2 - textWidth / 2), static_cast<float>(top));
    if (Line) Line->Draw(_width / 2 + textWidth / 2, top);
    return 0;
}

// ---- TInputBox2 ----

void TInputBox2::RestingKeys(int enter, int) {
    if (enter) DePress(Button_OK_ID);
}

void TInputBox2::SlidOutAfterPress() {
    if (PressedID == Button_OK_ID) OK();
}

int TInputBox2::OK() {
    TWidgetPtr self = shared_from_this();
    // The name is claimed before the profile is created, so a refused one never reaches Create.
    const TNameClaim claim = TProfile::ClaimName(Name);
    if (!claim.free) {
        gWidgetManager->RemoveWidget(self);
        ShowNotice(1, self, NameRefusalText(Name, claim), 1);
        return 0;
    }
    TProfilePtr profile = TProfile::Create(Name, 1);
    if (profile && gPlayer) {
        gPlayer->Profile = profile;
        profile->SetUser();
        GreetCurrentPlayer(1);
    } else {
        LogWrite("no player named \"" + Name + "\" could be made", LOG_WARNING, "players");
    }
    gWidgetManager->RemoveWidget(self);
    // Told last, after the removal has given the input back, and only when the player was really
    // made.
    if (profile && !claim.keptAs.empty()) TellDamagedSaveKept(Name, claim.keptAs);
    return 0;
}

int TInputBox2::RemovedFromManager() {
    // Runs once more when a refusal's message box closes: then it only hands
    // the menu its input again.
    RemoveOwnWidgets(Button_OK);
    // A box opened from the user options returns there; otherwise the menu takes input again.
    if (options)
        ShowUserOptions();
    else
        MenuTakesInput(1);
    return 0;
}

TInputBox2Ptr ShowInputBox2(int options) {
    auto box = std::make_shared<TInputBox2>();
    box->options = options;
    return OpenBox(box);
}

// ---- TInputBox ----

int TInputBox::AddedToManager() {
    TNameEntryBox::AddedToManager();
    BUTTON_CANCEL = AddAnimButton("IMAGE_GUI_BT_CANCEL", Button_CANCEL_ID, shared_from_this());
    return 0;
}

void TInputBox::PlaceButtons(int x, int y) {
    if (Button_OK) Button_OK->SetPosition(x + 5, y + 127);
    if (BUTTON_CANCEL) BUTTON_CANCEL->SetPosition(x + 137, y + 127);
}

void TInputBox::RestingKeys(int enter, int escape) {
    if (enter) DePress(Button_OK_ID);
    if (escape) DePress(Button_CANCEL_ID);
}

void TInputBox::SlidOutAfterPress() {
    TWidgetPtr self = shared_from_this();
    // Cancel reports an empty name. The listener is told before the removal, because that reopens
    // the user options. If the listener is gone, the box still closes.
    if (TWidgetPtr l = Listener.lock()) l->InputFinished(ID, PressedID == Button_OK_ID ? Name : std::string());
    gWidgetManager->RemoveWidget(self);
}

int TInputBox::RemovedFromManager() {
    RemoveOwnWidgets(Button_OK, BUTTON_CANCEL);
    ShowUserOptions();
    return 0;
}

TInputBoxPtr ShowInputBox(const TWidgetPtr& listener) {
    auto box = std::make_shared<TInputBox>();
    box->Listener = listener;
    return OpenBox(box);
}
