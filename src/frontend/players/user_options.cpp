#include "frontend/players/user_options.h"

#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/players/dialog_parts.h"
#include "frontend/players/name_box.h"
#include "frontend/persistence/profile.h"
#include "platform/input.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/text/language.h"

namespace {

constexpr int kTextTooManyPlayers = 24;
// The list fills the panel's well, from 105 down to the inside of its rim
// at 216: five names. A folder may hold more saves than the game makes
// (copied in, restored); the list scrolls to them, drawing nothing over
// the buttons below.
constexpr int kListTop = 105, kListBottom = 216;
constexpr int kTextDeleteQuestion = 25;

// The profile at the 1-based place `n` of the list, or null.
TProfilePtr ProfileAt(int n) {
    int i = 1;
    for (const TProfilePtr& p : gProfileList)
        if (i++ == n) return p;
    return nullptr;
}

}  // namespace

int TUserOptions::AddedToManager() {
    MenuTakesInput(0);
    TWidgetPtr self = shared_from_this();
    BUTTON_OK = AddAnimButton("IMAGE_GUI_BT_OK", Button_OK_ID, self);
    BUTTON_CANCEL = AddAnimButton("IMAGE_GUI_BT_CANCEL", Button_CANCEL_ID, self);
    Button_NEW = AddImageButton("IMAGE_MAINMENU_BUTTON_NEW", "", Button_NEW_ID, self, 0, 0);
    Button_DELETE = AddImageButton("IMAGE_MAINMENU_BUTTON_DELETE", "", Button_DELETE_ID, self, 0, 0);
    Button_ARROW_UP = AddImageButton("IMAGE_MAINMENU_ARROW_UP", "", Button_ARROW_UP_ID, self, 1, 1);
    Button_ARROW_DOWN = AddImageButton("IMAGE_MAINMENU_ARROW_DOWN", "", Button_ARROW_DOWN_ID, self, 1, 1);
    User_ListBox = std::make_shared<TListbox>();
    User_ListBox->Font = gFontUserlist;
    User_ListBox->Selector = gResManager->GetImage("IMAGE_MAINMENU_SELECTOR");
    gWidgetManager->AddWidget(User_ListBox);
    RefreshList();
    Fadeable = 1;
    return 0;
}

int TUserOptions::RemovedFromManager() {
    // Runs again when a closing message box removes the manager: by then
    // there is nothing left to remove, and the menu is simply enabled again.
    RemoveOwnWidgets(BUTTON_OK, BUTTON_CANCEL, Button_NEW, Button_DELETE, Button_ARROW_UP, Button_ARROW_DOWN,
                     User_ListBox);
    MenuTakesInput(1);
    return 0;
}

int TUserOptions::Resize(int x, int y, int width, int height) {
    TDialogStatic::Resize(x, y, width, height);
    if (BUTTON_OK) BUTTON_OK->SetPosition(x + 41, y + 267);
    if (BUTTON_CANCEL) BUTTON_CANCEL->SetPosition(x + 169, y + 267);
    if (Button_NEW) Button_NEW->SetPosition(x + 41, y + 222);
    if (Button_DELETE) Button_DELETE->SetPosition(x + 169, y + 222);
    if (Button_ARROW_UP) Button_ARROW_UP->SetPosition(x + 265, y + 110);
    if (Button_ARROW_DOWN) Button_ARROW_DOWN->SetPosition(x + 265, y + 158);
    if (User_ListBox) User_ListBox->Resize(x + 60, y + kListTop, 214, kListBottom - kListTop);
    return 0;
}

int TUserOptions::SetPosition(int x, int y) { return Resize(x, y, _width, _height); }

int TUserOptions::StartHiding() {
    TSlidingDialog::StartHiding();
    acted_ = false;
    return 0;
}

int TUserOptions::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    if (KeyHit(KEY_ENTER)) DePress(Button_OK_ID);
    if (KeyHit(KEY_ESCAPE)) DePress(Button_CANCEL_ID);
    Slide(dt);
    if (!acted_ && SlidOut()) {
        acted_ = true;
        AfterSlideOut();
    }
    return 0;
}

void TUserOptions::AfterSlideOut() {
    TWidgetPtr self = shared_from_this();
    switch (PressedID) {
        case Button_OK_ID: OK(); break;
        case Button_CANCEL_ID: CANCEL(); break;
        case Button_NEW_ID:
            if (User_ListBox && User_ListBox->Count() >= kMaxProfiles)
                ShowMessageBox(2, self, gStringText[kTextTooManyPlayers], 1, "IMAGE_GUI_BT_OK", "", 1);
            else
                ShowInputBox2(0);
            gWidgetManager->RemoveWidget(self);
            break;
        case Button_DELETE_ID:
            // The manager waits out of sight until the question is answered.
            DeleteMessageBox = ShowMessageBox(1, self, DeleteQuestion(), 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 1);
            break;
        default: break;
    }
}

int TUserOptions::DePress(int id) {
    const int count = User_ListBox ? User_ListBox->Count() : 0;
    switch (id) {
        case ANSWER_YES:  // the confirmation box (its id is 1)
            PressedID = id;
            DeleteUser();
            StartHiding();
            if (gProfileList.IsEmpty()) {
                // Closing the question then removes only the manager; the
                // name box stays until a new player is made.
                if (DeleteMessageBox) DeleteMessageBox->options = 2;
                ShowInputBox2(0);
            }
            break;
        case Button_ARROW_UP_ID:
            if (count > 0) {
                int& selected = User_ListBox->Selected;
                selected = selected <= 1 ? count : selected - 1;
            }
            break;
        case Button_ARROW_DOWN_ID:
            if (count > 0) {
                int& selected = User_ListBox->Selected;
                selected = selected >= count ? 1 : selected + 1;
            }
            break;
        default:
            PressedID = id;
            StartHiding();
            break;
    }
    return 0;
}

std::string TUserOptions::DeleteQuestion() const {
    // The question names the player it deletes, in place of its "%s".
    const TProfilePtr profile = User_ListBox ? ProfileAt(User_ListBox->Selected) : nullptr;
    return FillText(gStringText[kTextDeleteQuestion], {profile ? profile->name : std::string()});
}

int TUserOptions::DeleteUser() {
    if (!User_ListBox) return 0;
    TProfilePtr profile = ProfileAt(User_ListBox->Selected);
    if (!profile) return 0;
    profile->Remove();
    // With nobody left there is no current player until the name box has
    // made one: no score is entered for the deleted player and no save
    // brings the deleted file back.
    if (gProfileList.IsEmpty() && gPlayer) gPlayer->Profile = nullptr;
    RefreshList();
    // The menu's greeting behind the panels names whoever is current now,
    // nobody once the last player has gone.
    GreetCurrentPlayer(0);
    return 0;
}

int TUserOptions::OK() {
    TWidgetPtr self = shared_from_this();
    if (TProfilePtr chosen = User_ListBox ? ProfileAt(User_ListBox->Selected) : nullptr)
        if (gPlayer) gPlayer->Profile = chosen;
    if (gPlayer && gPlayer->Profile) gPlayer->Profile->SetUser();
    gWidgetManager->RemoveWidget(self);
    GreetCurrentPlayer(0);
    return 0;
}

int TUserOptions::CANCEL() {
    gWidgetManager->RemoveWidget(shared_from_this());
    GreetCurrentPlayer(0);
    return 0;
}

int TUserOptions::RefreshList() {
    if (!User_ListBox || !User_ListBox->List) return 0;
    User_ListBox->List->Clear();
    const TProfilePtr current = gPlayer ? gPlayer->Profile : nullptr;
    int i = 1;
    for (const TProfilePtr& p : gProfileList) {
        User_ListBox->List->AddLast(std::make_shared<std::string>(p->name));
        if (p == current) User_ListBox->Selected = i;
        ++i;
    }
    return 0;
}

int TUserOptions::InputFinished(int, const std::string& text) {
    TWidgetPtr self = shared_from_this();
    const TNameClaim claim = text.empty() ? TNameClaim{} : TProfile::ClaimName(text);
    if (!text.empty() && !claim.free) {
        ShowNotice(2, self, NameRefusalText(text, claim), 1);
    } else if (!text.empty()) {
        TProfilePtr profile = TProfile::Create(text, 1);
        if (!profile) return 0;
        if (gPlayer) gPlayer->Profile = profile;
        profile->SetUser();
        RefreshList();
        if (User_ListBox) User_ListBox->Selected = User_ListBox->Count();
        if (!claim.keptAs.empty()) TellDamagedSaveKept(text, claim.keptAs);
    } else if (gProfileList.IsEmpty()) {
        ShowInputBox2(0);
    }
    return 0;
}

TUserOptionsPtr ShowUserOptions() {
    auto manager = std::make_shared<TUserOptions>();
    manager->SetImage(gResManager->GetImage("IMAGE_MAINMENU_USER_FRAME"));
    gWidgetManager->AddWidget(manager);
    manager->Resize(400 - manager->_width / 2, -manager->_height, manager->_width, manager->_height);
    manager->StartShow();
    return manager;
}
