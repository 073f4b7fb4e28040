/*
 * Runs the village's control panel and the trophy-room frame. The buttons are widgets of their own
 * in the widget manager, so the panel passes every move, hiding and removal on to them. Clicks and
 * the quit box's answers arrive in DePress, which starts slides, dialogs or screen changes. Update
 * steps the slides and acts when one ends: a finished slide-in gives the player control, and a
 * finished slide-out after PLAY begins closing the village. StartHiding takes control away at
 * once, before the panel has moved.
 */
#include "village/screen/panel.h"

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/text/language.h"
#include "shell/visuals/count.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"
#include "village/village_hooks.h"
#include "village/villagers/villager.h"

namespace {
// The panel's figures, centred at x 60, keep to the 60 px under its sign.
constexpr int kPanelFigureWidth = 60;
TButtonWidgetPtr MakeButton(int x, int y, const char* face, const char* over, const char* locked, int id,
                            const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(x, y, ResImage(face), "", id, listener, 0, 0);
    b->OverImage = ResImage(over);
    if (locked) b->LockedImage = ResImage(locked);
    return b;
}

// The button has no face of its own; its picture is the animation, which is set only when there is
// a resource manager.
TButtonWidgetPtr MakeArrow(int x, int y, const char* anim, int id, const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(x, y, nullptr, "", id, listener, 1, 1);
    b->SetPosition(x, y);
    if (gResManager) b->SetAnim(TAnimImage::Load2(anim, -1));
    return b;
}

// Start and target are the same value, so a new counter has no difference to count through.
std::shared_ptr<TCount> MakeCounter(int x, int y, int value) {
    auto c = TCount::CreateCount(x, y, value, value, gFontVillageScores, 10, 1, 0, 0);
    c->started = 1;
    c->Constant = 1;
    c->Shadow = 1;
    c->MaxWidth = kPanelFigureWidth;
    return c;
}

// `from` is the hidden place and `to` the shown one, for both directions of travel: the caller
// picks the direction with StartShow or StartHiding. dir is -1 where the shown place lies left of
// the hidden one (908 to 692) and 1 where it lies right of it (-53 to 0).
TWidgetUpdaterPtr Slide(const TWidgetPtr& w, float from, float to, float accel, int dir) {
    auto u = TWidgetUpdater::Create(w, 0);
    u->x = 1;
    u->pos0 = to;
    u->pos1 = from;
    u->accel0 = accel;
    u->accel1 = accel;
    u->Dir = dir;
    return u;
}

// A villager being carried is put down where it is.
void DropCarried() {
    if (gDraggedCreature) gDraggedCreature->ForceDrop();
}

// The quit box: MENU and Escape alike.
void ShowQuitBox(const TWidgetPtr& listener) {
    // The village stays paused while the question is up; the NO answer in DePress releases it.
    if (gVillage) gVillage->Pause(1);
    ShowMessageBox(1, listener, LeaveStageQuestion(QUIT_QUESTION_TEXT, QUIT_UNDO_QUESTION_TEXT), 2, "IMAGE_GUI_BT_YES",
                   "IMAGE_GUI_BT_NO", 0);
}
}  // namespace

int TPanel::AddedToManager() {
    const int score = gPlayer ? gPlayer->scores : 0, money = gPlayer ? gPlayer->money : 0;
    Points = MakeCounter(60, 30, score);
    Money = MakeCounter(60, 57, money);
    Panel = ResImage("IMAGE_GUI_VILLAGE_PANEL");
    TWidgetPtr self = shared_from_this();
    Button_TROPHY = MakeButton(31, 428, "IMAGE_GUI_BT_TROPHY", "IMAGE_GUI_BT_TROPHY_ON", "IMAGE_GUI_BT_TROPHY_LOCKED",
                               Button_TROPHY_ID, self);
    Button_MENU = MakeButton(31, 476, "IMAGE_GUI_BT_MENU", "IMAGE_GUI_BT_MENU_ON", nullptr, Button_MENU_ID, self);
    Button_PLAY =
        MakeButton(31, 524, "IMAGE_GUI_BT_PLAY", "IMAGE_GUI_BT_PLAY_ON", "IMAGE_GUI_BT_PLAY_LOCKED", Button_PLAY_ID, self);
    Button_BUILD = MakeButton(31, 379, "IMAGE_GUI_BT_BUILD_", "IMAGE_GUI_BT_BUILD_ON_", "IMAGE_GUI_BT_BUILD_LOCKED_",
                              Button_BUILD_ID, self);
    Button_BUILD->blink = 1;
    Button_SCROLL_LEFT = MakeArrow(-53, 240, "IMAGE_GUI_SCROLL_LEFT", Button_SCROLL_LEFT_ID, self);
    Button_SCROLL_RIGHT = MakeArrow(812, 240, "IMAGE_GUI_SCROLL_RIGHT", Button_SCROLL_RIGHT_ID, self);
    if (gWidgetManager)
        for (const auto& b : {Button_TROPHY, Button_MENU, Button_PLAY, Button_BUILD, Button_SCROLL_LEFT, Button_SCROLL_RIGHT})
            gWidgetManager->AddWidget(b);
    // Without the picture the panel still gets a usable size.
    const int w = Panel ? Panel->width : 108, h = Panel ? Panel->height : 600;
    // This comes after the buttons are made, because Resize also places them. They were created at
    // their offsets inside the panel and only now move off screen with it: BUILD goes from x 31 to
    // 939.
    Resize(HIDDEN_X, 0, w, h);
    return 0;
}

// Offsets must match those given in AddedToManager. With the panel shown at x 692, BUILD stands at
// (723, 379). The arrows are left out because they have their own slides and do not travel with
// the panel.
void TPanel::PlaceButtons() {
    const int px = static_cast<int>(_x), py = static_cast<int>(_y);
    if (Button_BUILD) Button_BUILD->SetPosition(px + 31, py + 379);
    if (Button_TROPHY) Button_TROPHY->SetPosition(px + 31, py + 428);
    if (Button_MENU) Button_MENU->SetPosition(px + 31, py + 476);
    if (Button_PLAY) Button_PLAY->SetPosition(px + 31, py + 524);
}

int TPanel::Resize(int x, int y, int w, int h) {
    // The base class goes first, so that PlaceButtons reads the new position.
    TWidget::Resize(x, y, w, h);
    PlaceButtons();
    return 0;
}

int TPanel::SetHided(int hidden) {
    for (const auto& b : {Button_PLAY, Button_MENU, Button_TROPHY, Button_BUILD, Button_SCROLL_LEFT, Button_SCROLL_RIGHT})
        if (b) b->SetHided(hidden);
    return TWidget::SetHided(hidden);
}

int TPanel::RemovedFromManager() {
    if (gWidgetManager)
        for (const auto& b : {Button_PLAY, Button_MENU, Button_TROPHY, Button_BUILD, Button_SCROLL_LEFT, Button_SCROLL_RIGHT})
            if (b) gWidgetManager->RemoveWidget(b);
    // The counters are not in the widget manager; they are marked dead and let go here, and the
    // code that uses them checks for null.
    if (Points) Points->Death = 1;
    if (Money) Money->Death = 1;
    Points = Money = nullptr;
    return 0;
}

int TPanel::Draw() {
    SetColor(255, 255, 255);
    DrawImage(Panel, 0, 0);
    if (Points) Points->Draw();
    if (Money) Money->Draw();
    if (gTutorial) gTutorial->Draw();
    return 0;
}

int TPanel::StartShow() {
    if (gVillage && gVillage->State.UpgradeDialog) gVillage->State.UpgradeDialog->PrepareUpgrades();
    // A new slide replaces whatever slide was under way. Control is not given here but in Update,
    // once this slide has stopped.
    Updater = Slide(shared_from_this(), HIDDEN_X, SHOWN_X, 0.2f, -1);
    Updater->StartShow(0, 0.6f, 0.15f);
    FlushKeys();
    return 0;
}

int TPanel::StartHiding() {
    // Switched off before the slide starts, so the arrows stop scrolling the village from the next
    // Update on. Replacing Updater below also keeps a finished slide-in from switching it on
    // again.
    if (gVillage) gVillage->State.UserInputEnable = 0;
    StartHidingScroll();
    Updater = Slide(shared_from_this(), HIDDEN_X, SHOWN_X, 0.2f, -1);
    Updater->StartHiding();
    FlushKeys();
    return 0;
}

int TPanel::StartShowScroll() {
    if (Button_SCROLL_LEFT) {
        ScrollLeftUpdater = Slide(Button_SCROLL_LEFT, -53, 0, 0.1f, 1);
        ScrollLeftUpdater->StartShow(4.0f, 0.6f, 0.15f);
    }
    if (Button_SCROLL_RIGHT) {
        ScrollRightUpdater = Slide(Button_SCROLL_RIGHT, 814, 762, 0.1f, -1);
        ScrollRightUpdater->StartShow(4.0f, 0.6f, 0.15f);
    }
    return 0;
}

int TPanel::StartHidingScroll() {
    if (Button_SCROLL_LEFT) {
        ScrollLeftUpdater = Slide(Button_SCROLL_LEFT, -53, 0, 0.1f, 1);
        ScrollLeftUpdater->StartHiding();
    }
    if (Button_SCROLL_RIGHT) {
        ScrollRightUpdater = Slide(Button_SCROLL_RIGHT, 814, 762, 0.1f, -1);
        ScrollRightUpdater->StartHiding();
    }
    return 0;
}

int TPanel::Lock(int build, int trophy) {
    if (Button_BUILD) Button_BUILD->locked = build;
    if (Button_TROPHY) Button_TROPHY->locked = trophy;
    return 0;
}

int TPanel::JumpCounters(int money, int points) {
    for (auto [c, v] : {std::pair{Money, money}, std::pair{Points, points}}) {
        if (!c) continue;
        // Start, target and current value are set together; changing the target alone would leave
        // the counter a distance to run.
        c->StartAmmount = c->TargetAmmount = v;
        c->Ammount = static_cast<float>(v);
    }
    return 0;
}

int TPanel::Update(float dt) {
    // Holds the panel alive to the end of the frame, even if a call below makes the village drop
    // it.
    auto keep = shared_from_this();
    if (Updater) Updater->Update(dt);
    if (ScrollLeftUpdater) ScrollLeftUpdater->Update(dt);
    if (ScrollRightUpdater) ScrollRightUpdater->Update(dt);
    if (gTutorial) gTutorial->Update(dt);
    // Placed after the slides have been stepped, so the buttons follow the panel's position of
    // this frame.
    PlaceButtons();
    TVillageMode* v = gVillage.get();
    if (v && v->State.UserInputEnable && Visible && !v->new_scroll && !v->State.Closing) {
        // Hovering and pressing each add half the scroll speed. With Scroll_speed 4, an arrow that
        // is only hovered adds 2 to Scroll_dx, and one both hovered and pressed adds 4.
        const float step = v->Scroll_speed / 2;
        if (Button_SCROLL_LEFT && v->Scroll_x <= v->max_scroll_x) {
            if (Button_SCROLL_LEFT->IsOver) v->Scroll_dx += step;
            if (Button_SCROLL_LEFT->IsDown) v->Scroll_dx += step;
        }
        if (Button_SCROLL_RIGHT && v->Scroll_x >= v->min_scroll_x) {
            if (Button_SCROLL_RIGHT->IsOver) v->Scroll_dx -= step;
            if (Button_SCROLL_RIGHT->IsDown) v->Scroll_dx -= step;
        }
        if (Button_SCROLL_LEFT) {
            // An arrow goes only when the view is past its limit; exactly on the limit it is still
            // shown and still scrolls.
            if (v->Scroll_x > v->max_scroll_x)
                Button_SCROLL_LEFT->SetHided(1);
            else if (!Button_SCROLL_LEFT->Visible)
                Button_SCROLL_LEFT->SetHided(0);
        }
        if (Button_SCROLL_RIGHT) {
            if (v->Scroll_x < v->min_scroll_x)
                Button_SCROLL_RIGHT->SetHided(1);
            else if (!Button_SCROLL_RIGHT->Visible)
                Button_SCROLL_RIGHT->SetHided(0);
        }
    }
    // The finished slide stays in Updater, so this holds on every frame while it still counts as
    // showing, and UserInputEnable is set again each time. Code that wants input kept off must
    // also hide the panel, as StartHiding does.
    if (Updater && Updater->IsShowing() && Updater->Accel && Updater->Accel->Stopped) {
        if (v) v->State.UserInputEnable = 1;
        // The arrows are held in: a new slide only when they are not already showing.
        if (!ScrollLeftUpdater || !ScrollLeftUpdater->IsShowing()) StartShowScroll();
    }
    // Other slide-outs, such as the one for BUILD, leave PressedID at 0 and do not close the
    // village. Clearing it makes this run once per press of PLAY.
    if (Updater && Updater->IsHiding() && Updater->IsDeath() && PressedID == Button_PLAY_ID) {
        PressedID = 0;
        if (v) {
            if (v->TrophyDialog) v->TrophyDialog->SetHided(1);
            if (v->State.UpgradeDialog) v->State.UpgradeDialog->SetHided(1);
            // From here on the arrow scrolling above is off, while the view glides to its leaving
            // position.
            v->State.Closing = 1;
            v->ScrollTo(90, 0.5f);
        }
        if (gFade) {
            gFade->alpha = 0;
            gFade->set = 0;
        }
        SetHided(1);
    }
    if (KeyHit(27)) ShowQuitBox(shared_from_this());
    return 0;
}

// The visits that ask for a building ask only while one can be bought: a
// player without coins for any offer would otherwise never leave the visit.
// The build dialog's own rule, so PLAY and BUILD never disagree.
bool TPanel::CanBuySomething() {
    const TVillageMode* v = gVillage.get();
    return v && v->State.UpgradeDialog && v->State.UpgradeDialog->CheckUpgrades() != 0;
}

// Either opens one story dialog and stays in the village, or starts the way out. The first
// matching case wins, so a pending quest in the desert comes before the call to build. In the snow
// village at stage 20 with nothing built, an affordable offer gives dialog 1007; without one, PLAY
// goes through.
void TPanel::Play() {
    TVillageMode* v = gVillage.get();
    if (gTutorial && gTutorial->id == TUTORIAL_TROPHY) gTutorial->StartHiding();
    const int stage = CurrentStage();
    const bool desert = gVillageType == VILLAGE_DESERT, snow = gVillageType == VILLAGE_SNOW;
    int dialog = 0;
    if (gQuestPending && desert) {
        dialog = 1021;
    } else if (gBuiltThisVisit == 0 && ((desert && stage >= 2 && stage <= 12) || (snow && stage >= 19 && stage <= 23)) &&
               CanBuySomething()) {
        dialog = 1007;
        if (gTutorial && gTutorial->id == TUTORIAL_BUILD) gTutorial->StartHiding();
    } else if (stage == 15) {
        // A list without a bridge counts it as built, so the story goes on.
        const TUpgradePtr bridge = TUpgrade::FindUpgrade("bridge");
        if (bridge && !bridge->built) dialog = 1051;
    }
    if (!dialog && stage == 30) dialog = 2021;
    if (dialog) {
        TDialogVillage::Create(dialog, 0, 0);
        return;
    }
    // While the build dialog is open, PLAY does nothing.
    if (v && v->State.UpgradeDialog && v->State.UpgradeDialog->Visible) return;
    // Set before the slide-out, since Update looks at it when the slide ends to tell PLAY from
    // other reasons for hiding.
    PressedID = Button_PLAY_ID;
    DropCarried();
    if (gMouse) gMouse->Hide();
    StartHiding();
    if (gTutorial && gTutorial->id == TUTORIAL_PLAY) gTutorial->StartHiding2();
}

// Button ids and message box answers come in through the same number, and the first match wins, so
// the ANSWER_ values must stay different from the panel's button ids.
int TPanel::DePress(int id) {
    auto keep = shared_from_this();  // the quit's YES drops the panel from the village
    DropCarried();
    TVillageMode* v = gVillage.get();
    if (id == Button_TROPHY_ID) {
        if (Button_TROPHY->locked || gVillageDialogActive || gVillageHooks.TrophyImageShowing()) return 0;
        Button_TROPHY->blink = 0;
        RequestScreen(kScreenTrophyRoom, kScreenVillage);
    } else if (id == Button_BUILD_ID) {
        if (Button_BUILD->locked || !v || !v->State.UpgradeDialog) return 0;
        // BUILD is refused while its dialog is open or when CheckUpgrades finds nothing to buy.
        if (v->State.UpgradeDialog->Visible || !v->State.UpgradeDialog->CheckUpgrades()) return 0;
        // Opening the build dialog completes the building lesson, so its hint gives way to the one
        // about upgrades.
        if (gTutorial && gTutorial->id == TUTORIAL_BUILD) {
            gTutorial->StartHiding();
            Button_BUILD->blink = 0;
            gTutorial->Create(TUTORIAL_UPGRADE, 235, 475, 0);
        } else if (gTutorial && gTutorial->id == TUTORIAL_TROPHY) {
            gTutorial->StartHiding();
        }
        // The panel leaves as the build dialog comes in. This also takes input from the village
        // until the panel has slid back.
        StartHiding();
        if (v->TrophyDialog) v->TrophyDialog->SetHided(1);
        v->State.UpgradeDialog->SetHided(0);
        v->State.UpgradeDialog->StartShow();
        PlaySound("SOUND_SLIDE_IN", 0, 1);
    } else if (id == Button_MENU_ID) {
        ShowQuitBox(keep);
    } else if (id == ANSWER_YES) {
        RequestScreen(kScreenMainMenu, kScreenVillage);
        SetHided(1);
    } else if (id == ANSWER_NO) {
        if (v) v->Pause(0);
    } else if (id == Button_PLAY_ID) {
        if (Button_PLAY->locked || gVillageDialogActive) return 0;
        Play();
    }
    return 0;
}

// ---- the trophy-room frame ----

int TTrophyDialog::AddedToManager() {
    // The picture comes first, because the centring below uses the frame's width and height.
    SetImage(ResImage("IMAGE_GUI_TROPHY_ROOM"));
    Back = CreateButton(0, 0, ResImage("IMAGE_GUI_Bt_Back"), "", Back_ID, shared_from_this(), 2, 2);
    Back->OverImage = ResImage("IMAGE_GUI_Bt_Back_ON");
    if (gWidgetManager) gWidgetManager->AddWidget(Back);
    // Centred on (400, 300), and done last so that Back exists to be placed. A frame 600 wide
    // lands at x 100, which puts Back at x 351.
    Resize(400 - _width / 2, 300 - _height / 2, _width, _height);
    return 0;
}

int TTrophyDialog::RemovedFromManager() {
    if (Back && gWidgetManager) gWidgetManager->RemoveWidget(Back);
    return 0;
}

int TTrophyDialog::Resize(int x, int y, int w, int h) {
    // Back's place is worked out from the new x and y, so it needs no update of its own when the
    // frame moves.
    TDialogStatic::Resize(x, y, w, h);
    if (Back) Back->SetPosition(x + BACK_X, y + BACK_Y);
    return 0;
}

int TTrophyDialog::SetHided(int hidden) {
    if (Back) Back->SetHided(hidden);
    return TDialogStatic::SetHided(hidden);
}

int TTrophyDialog::DePress(int id) {
    // Goes through SetHided, so Back disappears together with the frame it closes.
    if (id == Back_ID) SetHided(1);
    return 0;
}
