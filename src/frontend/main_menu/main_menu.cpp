/*
 * Runs the title screen as a small physics scene. Showing it loads the world file, ties boards,
 * ropes and logo to named particle groups and starts a fade from black. Update then advances the
 * fade driver, turns mouse state into board presses and steps the physics and ambient effects,
 * while Draw paints the layers back to front. Leaving sets PressedID and calls StartHiding:
 * quitting fades with the menu's own updater, while the other ways out go through RequestScreen
 * and finish in LeftFor. Load clears the former scene first, so boards and world last for one
 * showing.
 */
#include "frontend/main_menu/main_menu.h"

#include <cmath>

#include "framework/core/color.h"
#include "framework/core/geometry.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/poly_anim.h"
#include "framework/effects/textured_poly.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/comics/comics.h"
#include "frontend/game_select/game_select.h"
#include "frontend/high_scores/scores_box.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu/menu_creatures.h"
#include "frontend/map/map_mode.h"
#include "frontend/players/dialog_parts.h"
#include "frontend/players/name_box.h"
#include "frontend/players/user_options.h"
#include "frontend/persistence/profile.h"
#include "platform/input.h"
#include "platform/random.h"
#include "puzzle/blocks/rope.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/options.h"
#include "shell/text/language.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/fade_ends.h"
#include "shell/visuals/visuals.h"

const char* const kMainMenuWorld = "data/world/menu.xml";

std::shared_ptr<TMainMenu> gMainMenu;
namespace {
// Binding happens while static objects are initialised, before a menu need exist. The lambda reads
// gMainMenu when it is called, so it hands out the current menu, or null after
// ResetMainMenuGlobals.
[[maybe_unused]] const bool kMainMenuBound = (BindScreen(kScreenMainMenu, [] { return TWidgetPtr(gMainMenu); }), true);
}  // namespace

TList<TMenuCreature> gMenuCreatureList;

namespace {

// Entries of the interface texts.
constexpr int kTextHello = 10;
// Indexed by board id minus Button_START_ID, so the order must follow the button ids: the SCORES
// board has id 3, index 2 and text entry 13.
constexpr int kTextBoardHelp[] = {11, 12, 13, 14};  // START, OPTIONS, SCORES, QUIT
constexpr int kTextChangePlayer = 16;
constexpr int kTextAwait = 17;
constexpr int kTextQuitQuestion = 23;

struct TBoardKind {
    const char* group;
    const char* picture;
};
// Load gives row i the id Button_START_ID + i and AddButton looks the picture up again at id - 1,
// so the rows must stay in id order.
const TBoardKind kBoards[] = {{"button_start", "IMAGE_MAINMENU_BUTTON_START"},
                              {"button_options", "IMAGE_MAINMENU_BUTTON_OPTIONS"},
                              {"button_scores", "IMAGE_MAINMENU_BUTTON_SCORES"},
                              {"button_quit", "IMAGE_MAINMENU_BUTTON_QUIT"}};

// The eye wakes while the pointer is inside this area.
constexpr int kEyeLeft = 685, kEyeRight = 772, kEyeTop = 500, kEyeBottom = 593;

void MenuLog(const std::string& text) { LogWrite(text, LOG_WARNING, "frontend"); }

// The five named particles of a board or the logo; false with a log line
// naming the first one missing.
bool FindCorners(const TPhysGroupPtr& group, const std::string& owner, TPhysParticlePtr* out[5]) {
    // The order matches the arrays the callers pass: center first, then particle(1) to particle(4)
    // as up-left, up-right, down-left and down-right. Swapping names here would twist the drawn
    // picture.
    static const char* const names[] = {"center", "particle(1)", "particle(2)", "particle(3)", "particle(4)"};
    if (!group) {
        MenuLog("the main menu scene has no group \"" + owner + "\"");
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        *out[i] = TPhysEngine_Particle::Find(group, names[i]);
        if (!*out[i]) {
            MenuLog("the main menu group \"" + owner + "\" has no particle \"" + names[i] + "\"");
            return false;
        }
    }
    return true;
}

// Takes a group and its named particles out of their world.
void RemoveFromWorld(const TPhysGroupPtr& group, TPhysParticlePtr* parts[5]) {
    for (int i = 0; i < 5; ++i)
        if (*parts[i]) (*parts[i])->Remove();
    if (group) group->Remove();
}

TProfile* CurrentProfile() { return gPlayer && gPlayer->Profile ? gPlayer->Profile.get() : nullptr; }

// The saved level; a player without save data counts as level 0.
int SavedLevel() {
    const TProfile* p = CurrentProfile();
    return p && p->data ? p->data->Level : 0;
}

THelpTextPtr MakeLine(int x, int y) {
    auto line = std::make_shared<THelpText>();
    line->MouseSensetive = 0;
    line->shadow = 1;
    line->font = gFontHi;
    line->Resize(x, y, 300, 200);
    line->text.clear();
    return line;
}

}  // namespace

// ---- The fade driver.

std::shared_ptr<TMainMenuUpdater> TMainMenuUpdater::Create(TMainMenu* menu) {
    auto u = std::make_shared<TMainMenuUpdater>();
    u->menu = menu;
    return u;
}

int TMainMenuUpdater::StartShow() {
    if (gFade) gFade->Init(1.0f, -0.05f, 1.0f);
    state = 1;
    return 0;
}

int TMainMenuUpdater::StartHiding() {
    if (gFade) gFade->Init(0.0f, 0.1f, 1.0f);
    state = 2;
    return 0;
}

int TMainMenuUpdater::Update(float dt) {
    if (state == 1) return UpdateShowing(dt);
    if (state == 2) return UpdateHiding(dt);
    return 0;
}

int TMainMenuUpdater::UpdateShowing(float) {
    if (gFade && FadeIsClear(*gFade)) {
        gFade->pause = 1;
        gFade->set = 0;
    }
    return 0;
}

int TMainMenuUpdater::UpdateHiding(float) {
    if (gFade && FadeIsBlack(*gFade)) {
        // TMainMenu::Update sees this flag in the same update and calls ExitGame, so state 2 at
        // full black leads to the exit unless the updater has been dropped first.
        Death = 1;
        gFade->pause = 1;
        gFade->set = 0;
    }
    return 0;
}

// ---- A sign board.

TPhysButton::~TPhysButton() {
    TPhysParticlePtr* parts[5] = {&Center, &UpLeft, &UpRight, &DownLeft, &DownRight};
    RemoveFromWorld(Group, parts);
}

int TPhysButton::Update(float dt) {
    // Moves the hover picture's opacity towards 1 or 0. At dt 1 the step is 0.1, so a full fade
    // takes about ten updates.
    if (isOver || isDown) OverAlpha = std::min(OverAlpha + OverAlphaSpeed * dt, 1.0f);
    else OverAlpha = std::max(OverAlpha - OverAlphaSpeed * dt, 0.0f);
    return 0;
}

int TPhysButton::Load() {
    TPhysParticlePtr* parts[5] = {&Center, &UpLeft, &UpRight, &DownLeft, &DownRight};
    return Group && FindCorners(Group, Group->name, parts) ? 1 : 0;
}

int TPhysButton::Draw() {
    if (!Anim || !Anim->Image || !Center) return 0;
    // wasOver keeps frame 1 chosen after the pointer has gone, so the highlight fades out as
    // itself rather than jumping to frame 0.
    const int overlay = isDown ? 2 : (isOver || wasOver) ? 1 : 0;
    const float cx = Center->x, cy = Center->y - 5;
    // Corners are pushed out by 1.3 from a point 5 above the center particle. With the center at
    // (300, 200) that point is (300, 195), and a corner at (250, 180) lands at (235, 175.5). Each
    // corner adds four numbers: x, y, u, v.
    auto at = [&](const TPhysParticlePtr& p, float u, float v, std::vector<float>& out) {
        out.push_back(cx + 1.3f * (p->x - cx));
        out.push_back(cy + 1.3f * (p->y - cy));
        out.push_back(u);
        out.push_back(v);
    };
    std::vector<float> quad;
    at(UpRight, 1, 0, quad);
    at(UpLeft, 0, 0, quad);
    at(DownLeft, 0, 1, quad);
    at(DownRight, 1, 1, quad);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    DrawTexturedPoly(Anim->Image, quad, 0);
    if (OverAlpha > 0) {
        SetAlpha(OverAlpha);
        // The plain frame is already beneath, and this one is blended over it by OverAlpha. The
        // clamp keeps a picture with fewer frames in range: with one frame, overlay 2 becomes 0.
        DrawTexturedPoly(Anim->Image, quad, std::min(overlay, Anim->Frames - 1));
    }
    SetAlpha(1.0f);
    return 0;
}

// ---- The logo.

TPhysLogo::~TPhysLogo() {
    TPhysParticlePtr* parts[5] = {&Center, &UpLeft, &UpRight, &DownLeft, &DownRight};
    RemoveFromWorld(Group, parts);
}

int TPhysLogo::Load() {
    if (gResManager) Img = gResManager->GetImage("IMAGE_MAINMENU_LOGO");
    TPhysParticlePtr* parts[5] = {&Center, &UpLeft, &UpRight, &DownLeft, &DownRight};
    FindCorners(Group, "logo", parts);
    startX = 190;
    startY = -10;
    currentX = 190.0f;
    currentY = -10.0f;
    radius = 2.0f;
    speed = 1.5f;
    return 0;
}

int TPhysLogo::Update(float dt) {
    // A circle round the start point: at angle 0 the values are (190, -12), at 90 they are (192,
    // -10). With speed 1.5 and dt 1 a turn takes 240 updates.
    currentX = startX + radius * std::sin(angle * kDegToRad);
    currentY = startY - radius * std::cos(angle * kDegToRad);
    angle += speed * dt;
    if (angle >= 360) angle = 0;
    if (angle < 0) angle = 360;
    return 0;
}

int TPhysLogo::Draw() {
    SetScale(1, 1);
    DrawImage(Img, currentX + currentY, static_cast<float>(startY));
    return 0;
}

// ---- The menu.

TMainMenu::TMainMenu() : Physics(std::make_unique<TPhysEngine>()) {}

int TMainMenu::AddedToManager() {
    // Built here and not in the constructor, because shared_from_this needs a shared_ptr that
    // already owns the menu. The link is made once and kept for later showings, and the Contains
    // test below keeps it from being added twice.
    if (!UserLink) {
        UserLink = CreateHyperLink(gStringText[kTextChangePlayer], gFontHi, USER_LINK_ID,
                                   std::static_pointer_cast<TWidget>(shared_from_this()));
        UserLink->Resize(290, 560, 250, 40);
    }
    if (gWidgetManager && !gWidgetManager->WidgetsList.Contains(UserLink)) gWidgetManager->AddWidget(UserLink);
    SetPosition(0, 0);
    return 0;
}

std::vector<TWidgetPtr> TMainMenu::Lines() const { return {HelpText, UserText, UserLink}; }

int TMainMenu::ShowLines(int hidden) {
    for (const TWidgetPtr& w : Lines())
        if (w) w->SetHided(hidden);
    return 0;
}

// The blank without a player is one space, not an empty string. The doubled backslash puts a
// backslash and the letter n into the text, not a line feed, so splitting the line is left to
// whatever draws it.
std::string TMainMenu::PlayerLine() {
    const TProfile* p = CurrentProfile();
    if (!p) return " ";
    return gStringText[kTextHello] + " " + p->name + "!\\n" + gStringText[kTextAwait];
}

int TMainMenu::GiveInputBack() {
    UserInputEnabled = 1;
    for (const TWidgetPtr& w : Lines())
        if (w) w->Enable = 1;
    return 0;
}

int TMainMenu::HoldInput() {
    UserInputEnabled = 0;
    return 0;
}

int TMainMenu::SetHided(int hided) {
    if (QueueScreenChange(shared_from_this(), hided)) return 0;
    TWidget::SetHided(hided);
    ShowLines(hided);
    return hided ? LeaveScreen() : SetUpScreen();
}

int TMainMenu::LeaveScreen() {
    TPolyAnim::ClearPoly();
    Clear();
    return 0;
}

int TMainMenu::SetUpScreen() {
    // Must be 0 before the Update call below, which would otherwise return early because of the
    // last leave.
    Left = 0;
    if (TProfile* p = CurrentProfile()) {
        // The header is read again in case another screen changed the file;
        // a file that has gone leaves what is in memory as it is.
        if (!p->path.empty()) p->ReloadHeader();
    }
    StartShow();
    if (gMouse) gMouse->Show();
    TPolyAnim::ClearPoly();
    Load();
    Update(1.0f);
    Draw();
    PlayMusic("MUSIC_MENU", 1);
    LogWrite("Main Menu", LOG_DIVIDER, "message");
    return 0;
}

int TMainMenu::StartShow() {
    if (gMouse) gMouse->Flush();
    MainMenuUpdater = TMainMenuUpdater::Create(this);
    MainMenuUpdater->StartShow();
    return 0;
}

// PressedID must be set before the call, as it decides which way the menu goes. Each call replaces
// the updater, so the state left from the showing is dropped.
int TMainMenu::StartHiding() {
    MainMenuUpdater = TMainMenuUpdater::Create(this);
    // Quitting the game is no change of screen: the menu's own veil.
    if (PressedID == ANSWER_YES) return MainMenuUpdater->StartHiding();
    // Only marks the menu as leaving. Calling the updater's StartHiding here would start a second
    // fade against the director's.
    MainMenuUpdater->state = 2;
    // The way on is named at the press; the director fades, and the menu
    // acts on black at the start of the next frame, before any widget
    // updates, so the comics or level select run in that frame.
    const int action = PressedID;
    TProfile* p = CurrentProfile();
    // Level 0, level 1 and missing save data all count as a new game, which asks for kScreenNone
    // and lets LeftFor show the comics; level 2 goes to kScreenMap. LeftFor repeats the test, so
    // the two must change together.
    const bool newGame = action == Button_START_ID && (!p || !p->data || p->data->Level <= 1);
    const TScreenId to = action == Button_START_ID && !newGame ? kScreenMap : kScreenNone;
    // The callback does not own the menu: if the menu is gone by the time of black, the lock fails
    // and nothing is opened.
    std::weak_ptr<TWidget> self = weak_from_this();
    RequestScreen(to, kScreenMainMenu, {0.1f, TScreenPhase::kNextFrame}, [self, action] {
        if (auto menu = std::dynamic_pointer_cast<TMainMenu>(self.lock())) menu->LeftFor(action);
    });
    return 0;
}

// The director's step at black: the screen row is asked for; this opens
// what the leave was for.
void TMainMenu::LeftFor(int action) {
    if (gFade) gFade->pause = 1;
    // Without this, the Update that follows would find state 2 with a black fade, set Death and
    // call ExitGame.
    MainMenuUpdater = nullptr;
    // From here Update returns early, so boards, physics and input stand still until the menu is
    // shown again.
    Left = 1;
    if (action == Button_START_ID) {
        TProfile* p = CurrentProfile();
        const std::string name = p ? p->name : std::string();
        if (!p || !p->data || p->data->Level <= 1) {
            // A new game. The village has no clearing of its own yet:
            // a player without save data starts from the empty village.
            if (p && p->data) p->data->EraseData();
            ShowComics(1);
        }
        LogWrite("Player: " + name);
    } else if (action == Button_LEVEL_ID) {
        ShowLevelSelect(1);
    }
}

int TMainMenu::Load() {
    // Set one interval ahead, so the first check passes only after two: loaded at time 1000,
    // CloudGenTime is 4000 and Update waits until gTime exceeds 7000. Later checks come just over
    // 3000 apart.
    CloudGenTime = gTime + CloudGenSpeed;
    const int clouds = Rand(8, 12);
    for (int i = 0; i <= clouds; ++i) TCloud::Create(static_cast<float>(Rand(-150, 800)), 0, 0, 0);

    // An earlier showing's scene goes first: one pointer force, one set of boards.
    Clear();
    if (!Physics->LoadWorld(OpenResourceStream(kMainMenuWorld)))
        MenuLog(std::string("the main menu scene ") + kMainMenuWorld + " could not be read");
    LeftRope = TPhysEngine_Group::Find("left_rope", Physics.get());
    RightRope = TPhysEngine_Group::Find("right_rope", Physics.get());
    if (!LeftRope) MenuLog("the main menu scene has no group \"left_rope\"");
    if (!RightRope) MenuLog("the main menu scene has no group \"right_rope\"");
    for (int i = 0; i < 4; ++i) AddButton(kBoards[i].group, Button_START_ID + i);

    Force = TForce::Create(0, 0, 25.0f, 100.0f, 0, Physics.get(), 1);

    Logo = std::make_shared<TPhysLogo>();
    Logo->Group = TPhysEngine_Group::Find("logo", Physics.get());
    Logo->Load();

    if (gResManager) {
        Layer = gResManager->GetImage("IMAGE_MAINMENU_LAYER");
        Light = gResManager->GetImage("IMAGE_MAINMENU_LIGHT");
        Rope = gResManager->GetImage("IMAGE_MAINMENU_ROPE");
        Sky = gResManager->GetImage("IMAGE_SKY");
        Bon = gResManager->GetImage("IMAGE_MAINMENU_BON");
    }
    TCloud::SetCloudsColor(gColorWhite);
    TPolyAnim::Load("data/img/gui/main_menu/main_menu_anim.xml");

    if (gWidgetManager) {
        if (HelpText) gWidgetManager->RemoveWidget(HelpText);
        if (UserText) gWidgetManager->RemoveWidget(UserText);
    }
    HelpText = MakeLine(265, 468);
    UserText = MakeLine(265, 500);
    if (gWidgetManager) {
        gWidgetManager->AddWidget(HelpText);
        gWidgetManager->AddWidget(UserText);
    }
    UserText->SetText(PlayerLine());

    Eye = TAnimImage::Load2("IMAGE_MAINMENU_EYE", -1);
    Eye->OneShoot = 1;

    gMenuCreatureTime = gTime;
    gMenuCreatureWait = Rand(5000, 8000);
    gMenuCreatureBurstSize = 1;

    LightSpeed = 0.002f;
    LightAlpha = 0.1f;
    return 0;
}

TPhysButtonPtr TMainMenu::AddButton(const std::string& name, int id) {
    auto b = std::make_shared<TPhysButton>();
    b->Group = TPhysEngine_Group::Find(name, Physics.get());
    if (!b->Group) {
        MenuLog("the main menu scene has no group \"" + name + "\"");
        return nullptr;
    }
    if (!b->Load()) {
        b->Group = nullptr;  // a board that is not whole stays out of the scene
        return nullptr;
    }
    b->ID = id;
    b->x = static_cast<float>(x);
    b->y = static_cast<float>(y);
    if (id >= Button_START_ID && id <= Button_QUIT_ID) b->Anim = TAnimImage::Load2(kBoards[id - 1].picture, -1);
    Buttons.push_back(b);
    return b;
}

int TMainMenu::Clear() {
    // Order matters: the boards, the two selection pointers that may still hold one, and the logo
    // go first, so that their destructors remove particles from a world that has not been cleared
    // yet.
    Buttons.clear();
    SelectedButton = SelectedButtonOld = nullptr;
    Logo = nullptr;
    LeftRope = RightRope = nullptr;
    Physics->ClearWorld();
    if (Force) Physics->Forces.Remove(Force);
    Force = nullptr;
    TPolyAnim::ClearPoly();
    return 0;
}

// Hits are tested against a square round each particle of the group, edges included: x 100 with
// radius 10 covers 90 to 110. Space between the squares does not count, and where boards overlap
// the earlier one in Buttons wins.
TPhysButtonPtr TMainMenu::ButtonAt(int px, int py) const {
    for (const TPhysButtonPtr& b : Buttons) {
        if (!b->Group) continue;
        for (TPhysParticlePtr p = b->Group->frstp; p; p = p->nxt) {
            if (p->x - p->radius <= px && px <= p->x + p->radius && p->y - p->radius <= py &&
                py <= p->y + p->radius)
                return b;
        }
    }
    return nullptr;
}

int TMainMenu::OpenQuitQuestion() {
    ShowMessageBox(QUIT_BOX_ID, std::static_pointer_cast<TWidget>(shared_from_this()), gStringText[kTextQuitQuestion],
                   2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
    return 0;
}

int TMainMenu::PressButton(const TPhysButtonPtr& button) {
    if (!button) return 0;
    PlaySound("SOUND_BT_CLICK");
    switch (button->ID) {
        case Button_START_ID:
            if (SavedLevel() > 1) {
                LeaveFor(Button_START_ID);
            } else {
                ShowGameSelect(1);
            }
            break;
        case Button_OPTIONS_ID: ShowOptions(0); break;
        case Button_SCORES_ID: ShowScores(); break;
        case Button_QUIT_ID: OpenQuitQuestion(); break;
        default: break;
    }
    return 0;
}

int TMainMenu::LeaveFor(int action) {
    PressedID = action;
    ShowLines(1);
    return StartHiding();
}

int TMainMenu::DePress(int id) {
    switch (id) {
        case USER_LINK_ID:
            for (const TWidgetPtr& w : Lines())
                if (w) w->Enable = 0;
            UserInputEnabled = 0;
            ShowUserOptions();
            break;
        // Box answers arrive as the answer times the box id. QUIT_BOX_ID is 1, so the products
        // equal the bare answers and share one number range with the other ids here; a clash would
        // be a duplicate case and not compile.
        case ANSWER_YES * QUIT_BOX_ID:
            PressedID = ANSWER_YES;
            if (HelpText) HelpText->SetHided(1);
            if (UserText) UserText->SetHided(1);
            StartHiding();
            UserInputEnabled = 0;
            StopMusic();
            break;
        case Button_LEVEL_ID: LeaveFor(Button_LEVEL_ID); break;
        case ANSWER_NO * QUIT_BOX_ID:
            if (gMouse) gMouse->Flush();
            break;
        default: break;
    }
    return 0;
}

int TMainMenu::UserInput() {
    if (KeyHit(KEY_ESCAPE)) OpenQuitQuestion();
    if (!UserInputEnabled || !gMouse) return 0;
    for (const TPhysButtonPtr& b : Buttons) {
        if (b->isOver) b->wasOver = 1;
        b->isOver = 0;
        b->isDown = 0;
    }
    SelectedButton = ButtonAt(static_cast<int>(gMouse->x), static_cast<int>(gMouse->y));
    // Leaving a board cancels a press begun on it. Press START, slide to OPTIONS and release:
    // START drops to 0 and OPTIONS has had no Bt1Hit, so nothing is pressed.
    if (SelectedButtonOld && SelectedButtonOld != SelectedButton) SelectedButtonOld->Hit = 0;
    SelectedButtonOld = SelectedButton;
    if (SelectedButton) {
        SelectedButton->isOver = 1;
        const int board = SelectedButton->ID - Button_START_ID;
        if (HelpText && board >= 0 && board < 4) HelpText->SetText(gStringText[kTextBoardHelp[board]]);
        // A press goes through three steps on the same board: Bt1Hit sets Hit to 1, Bt1Down raises
        // it to 2, and Bt1Up acts only on 2. A mouse button pressed elsewhere and dragged in
        // leaves Hit at 0.
        if (gMouse->Bt1Hit) SelectedButton->Hit = 1;
        if (gMouse->Bt1Down && SelectedButton->Hit) {
            SelectedButton->Hit = 2;
            SelectedButton->isDown = 1;
        }
        if (gMouse->Bt1Up && SelectedButton->Hit == 2) PressButton(SelectedButton);
    } else {
        if (HelpText) HelpText->SetText(" ");
        for (const TPhysButtonPtr& b : Buttons) b->Hit = 0;
        SelectedButtonOld = nullptr;
    }
    // Hit stays at 2 after a release, so a Bt1Up left standing could press the same board again on
    // the next pass.
    gMouse->Bt1Up = 0;

    if (Eye) {
        const int mx = static_cast<int>(gMouse->x), my = static_cast<int>(gMouse->y);
        const bool inside = mx >= kEyeLeft && mx <= kEyeRight && my >= kEyeTop && my <= kEyeBottom;
        // One blink per visit: entering unpauses the animation and sets EyeShoot, and the flag is
        // cleared only when the pointer is outside and the animation is paused again. DrawStep is
        // what moves the frames on.
        if (inside && Eye->Paused && !EyeShoot) {
            Eye->Paused = 0;
            EyeShoot = 1;
        } else if (!inside && EyeShoot && Eye->Paused) {
            EyeShoot = 0;
        }
    }
    return 0;
}

int TMainMenu::Update(float dt) {
    UpdateMusic(dt);
    if (MainMenuUpdater) MainMenuUpdater->Update(dt);
    if (!CurrentProfile()) UserInputEnabled = 0;
    // Once the menu is in view: first the damaged saves the listing found,
    // in one box, then the name box for a game without a player.
    if (MainMenuUpdater && MainMenuUpdater->IsShowing() && gFade && gFade->pause && !TellDamagedSaves() &&
        !CurrentProfile())
        ShowInputBox2(0);
    if (MainMenuUpdater && MainMenuUpdater->IsHiding() && MainMenuUpdater->IsDeath()) {
        MainMenuUpdater = nullptr;  // acts once
        ExitGame();
    }
    // The frame the leave was acted on: the menu goes at its end.
    if (Left) return 0;
    for (const TPhysButtonPtr& b : Buttons) b->Update(dt);
    UserInput();
    TVisuals::UpdateVisuals(dt);
    Physics->Update(dt);
    TPolyAnim::UpdateAnim(dt);
    if (Logo) Logo->Update(dt);
    if (Zeppelin) {
        Zeppelin->Update(dt);
        if (Zeppelin->death) Zeppelin = nullptr;
    }
    // Set after Physics->Update, so the boards feel the pointer's new place from the next step on.
    if (Force && gMouse) {
        Force->x = static_cast<int>(gMouse->x);
        Force->y = static_cast<int>(gMouse->y);
    }
    if (gTime > ZeppelinGenTime + ZeppelinGenSpeed) {
        if (Rand(0, 10) == 10 && !Zeppelin) Zeppelin = TMenuZeppelin::Create();
        ZeppelinGenTime = gTime;
    }
    if (gTime > CloudGenTime + CloudGenSpeed) {
        if (Rand(0, 10) == 10) TCloud::Create(-150, 0, 0, 0);
        if (!Zeppelin) Zeppelin = TMenuZeppelin::Create();
        CloudGenTime = gTime;
    }
    LightAlpha += LightSpeed * dt;
    // Clamping as well as turning is needed: with the value left at 0.304, a shorter next step
    // could keep it above 0.3 and turn the speed again.
    if (LightAlpha > 0.3f) {
        LightAlpha = 0.3f;
        LightSpeed = -LightSpeed;
    } else if (LightAlpha < 0.0f) {
        LightAlpha = 0.0f;
        LightSpeed = -LightSpeed;
    }
    return 0;
}

int TMainMenu::DrawStep() {
    if (Eye) Eye->Update();
    return 0;
}

int TMainMenu::Draw() {
    SetViewport(0, 0, 800, 600);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    if (Sky) TileImage(Sky, 0, 0);
    // The scale decides the depth: at a scale other than 1 the zeppelin is drawn here, behind
    // animation layers 0 and 1 and the clouds; at exactly 1 it is drawn after them, so one of the
    // two calls applies.
    if (Zeppelin && Zeppelin->scale != 1.0f) Zeppelin->Draw();
    TPolyAnim::DrawAnim(0);
    TVisuals::DrawVisuals_Under();
    TPolyAnim::DrawAnim(1);
    TCloud::DrawClouds(0);
    if (Zeppelin && Zeppelin->scale == 1.0f) Zeppelin->Draw();
    DrawImage(Layer, 0, 0);
    // The push and pop keep the light's blend mode and alpha from reaching the ropes, the boards
    // and what is painted later.
    PushGraphicsState();
    SetBlend(LIGHTBLEND);
    SetAlpha(LightAlpha);
    DrawImage(Light, 240, 220);
    PopGraphicsState();
    if (LeftRope) DrawRope(LeftRope, Rope, Bon);
    if (RightRope) DrawRope(RightRope, Rope, Bon);
    for (const TPhysButtonPtr& b : Buttons) b->Draw();
    if (Logo) Logo->Draw();
    if (Eye) DrawImage(Eye->Image, 713, 542, Eye->Frame);
    TMenuCreature::DrawCreatures();
    TVisuals::DrawVisuals();
    SetColor(150, 150, 150);
    TPolyAnim::DrawAnim(2);
    TPolyAnim::DrawAnim(3);
    SetColor(240, 240, 240);
    if (gFontHelp) {
        SetBMFont(gFontHelp);
        // Right-aligned: a text 60 wide starts at 730 and ends at 790.
        BMDrawText(gVersionText, static_cast<float>(790 - BMTextWidth(gVersionText)), 575);
    }
    SetColor(255, 255, 255);
    TVisuals::DrawVisuals_Over();
    return 0;
}

void ResetMainMenuGlobals() {
    // The menu is destroyed here if nothing else holds it, and the screen binding yields null
    // until a new one is set.
    gMainMenu = nullptr;
    ResetMenuCreatureGlobals();
}
