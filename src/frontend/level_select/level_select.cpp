/*
 * Lets the player pick a level from pages of ten pictures and plays it outside the saved game.
 * AddedToManager builds the controls and icons and starts the first icon falling; Update then
 * releases each next icon when the one before it is far enough along, both on the way in and on
 * the way out. The selection lives in gSelectedLevelIcon, which the panel's texts, the lock on
 * PLAY and the icons' glow read. A closing button notes its ID in PressedID and starts the hiding;
 * with the last icon LeaveAtBlack requests the screen change, and LeftFor finishes the job at
 * black.
 */
#include "frontend/level_select/level_select.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"
#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/masked_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/text/text_box.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/persistence/profile.h"
#include "platform/input.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/language.h"
#include "shell/visuals/count.h"
#include "shell/visuals/visuals.h"

// Weak, so that a selection does not keep a removed icon alive; readers lock it and take null as
// nothing selected.
std::weak_ptr<TLevelIcon> gSelectedLevelIcon;

namespace {

// Shared by all icons. The first icon added loads them, and an icon being removed releases them
// for the others too, which is why Draw tests each one.
TImagePtr gLevelIconLocked, gLevelIconBorder, gLevelIconSelector;

constexpr int kLastPlayableLevel = 67;  // 68 to 70 are never offered
// Indexes into gStringText.
constexpr int kTextLocked = 32, kTextNoneSelected = 33;
// A level picture is 160 x 160; anything claiming far more is refused.
constexpr int64_t kMaxLevelPicturePixels = 1024 * 1024;
// Slots in the order pictures drop in (column by column, bottom up) and leave.
constexpr int kDropOrder[10] = {8, 4, 0, 5, 1, 6, 2, 9, 7, 3};
// Both orders must begin with slot 8, the icon that AddedToManager and StartHiding set off
// themselves. This one must end with slot 3, which Update and LeaveAtBlack take for the last icon
// to go.
constexpr int kLeaveOrder[10] = {8, 9, 4, 5, 6, 7, 0, 1, 2, 3};

// The cell of a slot: columns 0-3 of rows 0-1, then the first and the last
// column of row 2.
void Cell(int slot, int& x, int& y) {
    // Slots 0 to 7 are their own cells; 8 and 9 go to cells 8 and 11, leaving the middle of the
    // bottom row to the panel. Slot 5 lands at (210, 186), slot 9 at (610, 369).
    const int k = slot < 8 ? slot : slot == 8 ? 8 : 11;
    x = (k % 4) * 200 + 10;
    y = (k / 4) * 183 + 3;
}

TWidgetUpdaterPtr IconUpdater(TLevelIcon& icon, int dir) {
    auto u = TWidgetUpdater::Create(icon.shared_from_this(), 0);
    u->x = 0;
    u->y = 1;
    // pos0 is the icon's resting row and pos1 a row below the 600-pixel screen, where a leaving
    // icon ends up.
    u->pos0 = static_cast<float>(icon.target_y);
    u->pos1 = 770;
    u->accel0 = 0.9f;
    u->accel1 = 2.5f;
    u->Dir = dir;
    return u;
}

TWidgetUpdaterPtr PanelUpdater(const TWidgetPtr& panel, int sound) {
    auto u = TWidgetUpdater::Create(panel, sound);
    u->x = 0;
    u->y = 1;
    // The panel rests at 370 and hides at 830, the height at which ShowLevelSelect first places
    // it.
    u->pos0 = 370;
    u->pos1 = 830;
    u->accel0 = 0.4f;
    u->accel1 = 0.9f;
    u->Dir = -1;
    return u;
}

std::string RecordNames(const TLevelRecord& r) {
    // The doubled backslash puts a backslash and an n into the text, not a newline character.
    // RecordScores separates its rows the same way, so names and scores stay side by side.
    return "1. " + r.name[0] + "\\n2. " + r.name[1] + "\\n3. " + r.name[2];
}
std::string RecordScores(const TLevelRecord& r) {
    return FormatThousands(r.scores[0]) + "\\n" + FormatThousands(r.scores[1]) + "\\n" + FormatThousands(r.scores[2]);
}

}  // namespace

std::string LevelPicturePath(int id) {
    char name[16];
    // The clamp keeps the number at three digits: 7 gives 007, and 1200 gives 999.
    std::snprintf(name, sizeof name, "%03d", std::max(0, std::min(id, 999)));
    return std::string("data/img/gui/level_select/") + name + ".jpg";
}

bool LevelLocked(const TGameData* data, int id) {
    if (id > kLastPlayableLevel) return true;
    // Level is the one the player has reached, and only those below it count as passed: at Level
    // 12, levels 1 to 11 are open and 12 is locked. A completed game opens everything up to
    // kLastPlayableLevel.
    return !(data && (data->Level > id || data->GameCompleted));
}

int RandomLevelLimit(const TGameData* data) {
    if (!data) return 0;
    // At Level 12 the limit is 11, at Level 1 it is 0, and a completed game gives 67.
    const int n = data->GameCompleted ? kLastPlayableLevel : data->Level - 1;
    return n >= 1 ? n : 0;
}

// ---- The pictures ----

void TLevelIcon::Load() {
    TPixmapPtr picture = LoadResourcePixmap(LevelPicturePath(id), kMaxLevelPicturePixels);
    // A missing picture does not touch Locked: the level looks locked in the grid, yet PLAY goes
    // by Locked alone and can still start it.
    Image = picture ? LoadImage(picture) : nullptr;
    Locked = LevelLocked(CurrentGameData(), id) ? 1 : 0;
    NormalRecord = TLevelRecord::GetRecord(id & 0xFF, 0);
    RelaxedRecord = TLevelRecord::GetRecord(id & 0xFF, 1);
}

int TLevelIcon::AddedToManager() {
    if (!gLevelIconLocked) gLevelIconLocked = ResImage("IMAGE_LEVEL_LOCKED");
    if (!gLevelIconBorder) gLevelIconBorder = ResImage("IMAGE_LEVEL_BORDER");
    if (!gLevelIconSelector) gLevelIconSelector = ResImage("IMAGE_LEVEL_SELECTOR");
    Load();
    TranslateX = TranslateY = 1;
    OverAlphaSpeed = 0.1f;
    return 0;
}

// Turning a page reuses the icon through this call, so its place and its updater stay as they are
// and the pictures change without falling again.
int TLevelIcon::Change(int level) {
    id = level;
    Load();
    return 0;
}

int TLevelIcon::RemovedFromManager() {
    Image = nullptr;
    NormalRecord = RelaxedRecord = nullptr;
    Updater = nullptr;
    gLevelIconLocked = gLevelIconBorder = gLevelIconSelector = nullptr;
    gSelectedLevelIcon.reset();
    return 0;
}

int TLevelIcon::StartShow() {
    // The start time lets IsShowed tell how long the icon has been falling; HideTime does the same
    // for IsHided.
    ShowTime = gTime;
    Updater = IconUpdater(*this, 1);
    Updater->StartShow(4.0f, 0.6f, 0.15f);
    return 0;
}

int TLevelIcon::StartHiding() {
    HideTime = gTime;
    Updater = IconUpdater(*this, -1);
    Updater->StartHiding();
    return 0;
}

int TLevelIcon::IsShowing() { return Updater && Updater->IsShowing() ? 1 : 0; }
// True from just over 100 ms after the start, not at the landing, so the next icon sets off while
// this one may still be falling. IsHided works alike with 50 ms, which makes the way out quicker.
int TLevelIcon::IsShowed() { return IsShowing() && gTime > ShowTime + 100 ? 1 : 0; }
int TLevelIcon::IsHiding() { return Updater && Updater->IsHiding() ? 1 : 0; }
int TLevelIcon::IsHided() { return IsHiding() && gTime > HideTime + 50 ? 1 : 0; }

int TLevelIcon::DePress(int) {
    auto screen = Listener.lock();
    if (!screen) return 0;
    const bool selected = gSelectedLevelIcon.lock().get() == this;
    // The test comes before PressedTime is stamped again, so it measures from the previous press.
    // PLAY's own checks still apply, so a double click on a locked level starts nothing.
    if (selected && gTime < PressedTime + 200) screen->DePress(TLevelSelect::BUTTON_PLAY_ID);
    PressedTime = gTime;
    gSelectedLevelIcon = std::static_pointer_cast<TLevelIcon>(shared_from_this());
    screen->LevelText = "LEVEL\\n" + std::to_string(id);
    screen->SelectedID = id;
    // The texts are filled for the mode at the time of the press. CheckBoxChecked therefore
    // presses the selected icon again after it has changed the mode.
    const int mode = gGame ? gGame->GameMode : 0;
    const TLevelRecordPtr& record = mode == 0 ? NormalRecord : mode == 1 ? RelaxedRecord : nullptr;
    if (record) {
        screen->NamesText = RecordNames(*record);
        screen->ScoresText = RecordScores(*record);
    }
    return 0;
}

int TLevelIcon::MouseDown(int button) {
    // IsDown keeps the click sound to one per press.
    if (button == 1 && !IsDown) {
        PlaySound("SOUND_BT_CLICK", 0, 0);
        IsDown = 1;
    }
    return 0;
}

int TLevelIcon::MouseUp(int) {
    // The press counts on release and only with the pointer still on the icon, so dragging off
    // cancels it.
    if (IsOver) DePress(1);
    IsDown = 0;
    return 0;
}

int TLevelIcon::Update(float dt) {
    if (gSelectedLevelIcon.lock().get() == this) {
        // The selected icon pulses between 0.1 and 0.6, with AlphaState as the direction. At a
        // speed of 0.1 a dt of 1 moves it by 0.01, so one way takes about 50 such updates.
        const float step = OverAlphaSpeed * dt * 0.1f;
        if (AlphaState == 0) {
            OverAlpha += step;
            if (OverAlpha > 0.6f) {
                OverAlpha = 0.6f;
                AlphaState = 1;
            }
        } else {
            OverAlpha -= step;
            if (OverAlpha < 0.1f) {
                OverAlpha = 0.1f;
                AlphaState = 0;
            }
        }
    } else {
        PressedTime = 0;
        // Other icons brighten up to 0.4 under the pointer and fade back to 0 without it, ten
        // times as fast as the pulse.
        if (IsOver) OverAlpha = std::min(0.4f, OverAlpha + OverAlphaSpeed * dt);
        else OverAlpha = std::max(0.0f, OverAlpha - OverAlphaSpeed * dt);
    }
    if (Updater) {
        Updater->Update(dt);
        // The landing sound plays once the fall has stopped. The sound flag is not cleared by
        // Change, so turning pages does not repeat it.
        if (Updater->IsShowing() && Updater->Accel && Updater->Accel->Stopped && !sound) {
            PlaySound("SOUND_BRICK_FALL", 0, 1);
            sound = 1;
        }
    }
    return 0;
}

int TLevelIcon::Draw() {
    PushGraphicsState();
    const bool selected = gSelectedLevelIcon.lock().get() == this;
    // An icon under the pointer or held down is drawn one pixel lower and to the right. The
    // viewport moves with the origin so that the shifted picture is not cut at its edge; the pop
    // at the end undoes both.
    if ((IsOver || IsDown) && !selected) {
        float ox = 0, oy = 0;
        int vx = 0, vy = 0, vw = 0, vh = 0;
        GetOrigin(ox, oy);
        GetViewport(vx, vy, vw, vh);
        SetOrigin(ox + static_cast<float>(TranslateX), oy + static_cast<float>(TranslateY));
        SetViewport(vx + TranslateX, vy + TranslateY, vw, vh);
    }
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetColor(255, 255, 255);
    // A level without its picture shows the locked one.
    if (Locked || !Image) {
        if (gLevelIconLocked) DrawImage(gLevelIconLocked, 10, 10, 0);
    } else {
        DrawImage(Image, 10, 10, 0);
        // The picture is drawn a second time over itself, with OverAlpha as the strength of the
        // glow.
        if (OverAlpha != 0) {
            SetBlend(LIGHTBLEND);
            SetAlpha(OverAlpha);
            DrawImage(Image, 10, 10, 0);
        }
    }
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    if (gLevelIconBorder) DrawImage(gLevelIconBorder, 0, 0, 0);
    if (selected && gLevelIconSelector) {
        // The selector is drawn once at full strength and once more with the pulse, so it stays
        // visible at the pulse's lowest point.
        DrawImage(gLevelIconSelector, 0, 0, 0);
        SetBlend(LIGHTBLEND);
        SetAlpha(OverAlpha);
        DrawImage(gLevelIconSelector, 0, 0, 0);
    }
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(gFontLevelSelect);
    DrawTextBox(110, 22, std::to_string(id), 40, 2, 1);
    SetBMFont(old);
    PopGraphicsState();
    return 0;
}

// ---- The screen ----

namespace {

// Only builds the button; AddedToManager hands all the controls to the widget manager in one go. A
// null lockedFace is for a button that is not locked here, such as BACK.
TButtonWidgetPtr AnimButton(const TWidgetPtr& screen, int id, const char* face, const char* lockedFace, int shift) {
    TButtonWidgetPtr b = CreateButton(0, 0, nullptr, "", id, screen, shift, shift);
    b->SetAnim(TAnimImage::Load2(face, -1));
    if (lockedFace) b->LockedImage = ResImage(lockedFace);
    return b;
}

TButtonWidgetPtr ArrowButton(const TWidgetPtr& screen, int id, const char* face, const char* over) {
    TButtonWidgetPtr b = CreateButton(0, 0, ResImage(face), "", id, screen, 1, 1);
    b->OverImage = ResImage(over);
    return b;
}

}  // namespace

int TLevelSelect::AddedToManager() {
    Font = gFontLevelSelect;
    TWidgetPtr self = shared_from_this();
    BUTTON_PLAY = AnimButton(self, BUTTON_PLAY_ID, "IMAGE_BUTTON_PLAY", "IMAGE_BUTTON_PLAY_LOCKED", 0);
    BUTTON_RANDOM = AnimButton(self, BUTTON_RANDOM_ID, "IMAGE_BUTTON_RANDOM", "IMAGE_BUTTON_RANDOM_LOCKED", 1);
    BUTTON_BACK = AnimButton(self, BUTTON_BACK_ID, "IMAGE_BUTTON_BACK", nullptr, 1);
    BUTTON_ARROW_L = ArrowButton(self, BUTTON_ARROW_L_ID, "IMAGE_GUI_ARROWL", "IMAGE_GUI_ARROWL_ON");
    BUTTON_ARROW_R = ArrowButton(self, BUTTON_ARROW_R_ID, "IMAGE_GUI_ARROWR", "IMAGE_GUI_ARROWR_ON");
    const TImagePtr on = ResImage("IMAGE_GUI_CHECKBOX_ON"), off = ResImage("IMAGE_GUI_CHECKBOX_OFF");
    // Normal starts checked, in step with GameMode being set to 0 at the end of this method.
    CB_NORMAL = CreateCheckbox(on, off, 1, 0, 0, CB_NORMAL_ID, self);
    CB_RELAXED = CreateCheckbox(on, off, 0, 0, 0, CB_RELAXED_ID, self);
    for (const TWidgetPtr& w : std::initializer_list<TWidgetPtr>{BUTTON_PLAY, BUTTON_RANDOM, BUTTON_BACK,
                                                                 BUTTON_ARROW_L, BUTTON_ARROW_R, CB_NORMAL, CB_RELAXED})
        gWidgetManager->AddWidget(w);
    CB_NORMAL->_width = CB_RELAXED->_width = 40;

    // Comes before LoadPage and RandomLevelLimit, because both go by the saved game to tell which
    // levels are open.
    if (gPlayer && gPlayer->Profile) gPlayer->Profile->ReloadHeader();
    // This is the index of the last page, not a count: 65 levels give 6, so the pages run from 0
    // to 6.
    pages = static_cast<int>(TLevel::CountLevels() / 10.0);
    page = 0;
    LoadPage(0);
    // Sets off the chain: Update starts the other icons one after another behind this one.
    Icon[8]->StartShow();

    const int limit = RandomLevelLimit(CurrentGameData());
    // Drawn once per opening, so RANDOM's level is fixed before it is pressed. Without a passed
    // level RandomLevel stays 0 and the button is locked.
    if (limit >= 1) RandomLevel = Rand(1, limit);
    else BUTTON_RANDOM->locked = 1;
    if (gGame) gGame->GameMode = 0;
    return 0;
}

int TLevelSelect::RemovedFromManager() {
    if (gWidgetManager) {
        // The icons and controls are widgets of their own in the manager, so they have to be taken
        // out along with the dialog.
        for (const auto& icon : Icon)
            if (icon) gWidgetManager->RemoveWidget(icon);
        for (const TWidgetPtr& w : std::initializer_list<TWidgetPtr>{BUTTON_PLAY, BUTTON_RANDOM, BUTTON_BACK,
                                                                     BUTTON_ARROW_L, BUTTON_ARROW_R, CB_NORMAL,
                                                                     CB_RELAXED})
            if (w) gWidgetManager->RemoveWidget(w);
    }
    FlushKeys();
    FlushMouse();
    return 0;
}

int TLevelSelect::LoadPage(int p) {
    // The icons are about to show other levels, so a selection kept across the change would point
    // at the wrong one.
    gSelectedLevelIcon.reset();
    auto self = std::static_pointer_cast<TLevelSelect>(shared_from_this());
    for (int slot = 0; slot < 10; ++slot) {
        // Pages count from 0 and levels from 1: slot 4 of page 2 is level 25.
        const int level = p * 10 + slot + 1;
        if (Icon[slot]) {
            Icon[slot]->Change(level);
            continue;
        }
        auto icon = std::make_shared<TLevelIcon>();
        icon->Listener = self;
        icon->id = level;
        Cell(slot, icon->target_x, icon->target_y);
        icon->start_x = icon->target_x;
        // New icons wait a full screen height above their cell until StartShow lets them fall.
        icon->start_y = icon->target_y - 600;
        icon->Resize(icon->start_x, icon->start_y, 180, 180);
        Icon[slot] = icon;
        gWidgetManager->AddWidget(icon);
    }
    return 0;
}

int TLevelSelect::SetPosition(int nx, int ny) {
    TWidget::SetPosition(nx, ny);
    struct Place {
        TWidgetPtr w;
        int dx, dy;
    };
    // Offsets are from the panel's corner, so BACK at -201 lies to the left of the frame. Update
    // calls this each time, which makes the controls ride along with the sliding panel.
    for (const Place& p : {Place{BUTTON_PLAY, 85, 171}, Place{BUTTON_RANDOM, 467, 185}, Place{BUTTON_BACK, -201, 185},
                           Place{BUTTON_ARROW_L, -5, 156}, Place{BUTTON_ARROW_R, 305, 156},
                           Place{CB_NORMAL, 162, 129}, Place{CB_RELAXED, 200, 129}})
        if (p.w) p.w->SetPosition(nx + p.dx, ny + p.dy);
    return 0;
}

int TLevelSelect::SetHided(int hided) {
    TWidget::SetHided(hided);
    for (const TWidgetPtr& w : std::initializer_list<TWidgetPtr>{BUTTON_PLAY, BUTTON_RANDOM, BUTTON_BACK,
                                                                 BUTTON_ARROW_L, BUTTON_ARROW_R, CB_NORMAL, CB_RELAXED})
        if (w) w->SetHided(hided);
    return 0;
}

int TLevelSelect::StartShow() {
    if (gFade) gFade->Init(1.0f, -0.038f, 1.0f);
    Updater = PanelUpdater(shared_from_this(), 0);
    Updater->StartShow(4.0f, 0.6f, 0.15f);
    return 0;
}

int TLevelSelect::StartHiding() {
    Updater = PanelUpdater(shared_from_this(), 1);
    Updater->StartHiding();
    // Only the first icon is sent off here; Update sends the rest in kLeaveOrder.
    if (Icon[8]) Icon[8]->StartHiding();
    return 0;
}

int TLevelSelect::DePress(int id) {
    // Once closing, the action chosen stays.
    const bool closing = Updater && Updater->IsHiding();
    switch (id) {
    case BUTTON_PLAY_ID: {
        auto selected = gSelectedLevelIcon.lock();
        if (!closing && selected && !selected->Locked) {
            PressedID = BUTTON_PLAY_ID;
            StartHiding();
        }
        break;
    }
    case BUTTON_RANDOM_ID:
        if (!closing && BUTTON_RANDOM && !BUTTON_RANDOM->locked && RandomLevel != 0) {
            PressedID = BUTTON_RANDOM_ID;
            StartHiding();
        }
        break;
    case BUTTON_BACK_ID:
        if (!closing) {
            PressedID = BUTTON_BACK_ID;
            StartHiding();
        }
        break;
    default:
        // The arrow IDs are ordinary members, not constants, so they cannot be case labels.
        if (id == BUTTON_ARROW_L_ID) {
            // Pages wrap round: with pages at 6, left from page 0 goes to 6 and right from page 6
            // goes to 0.
            page = page - 1 < 0 ? pages : page - 1;
            LoadPage(page);
        } else if (id == BUTTON_ARROW_R_ID) {
            page = page + 1 > pages ? 0 : page + 1;
            LoadPage(page);
        }
        break;
    }
    return 0;
}

int TLevelSelect::CheckBoxChecked(int id, int) {
    if (id != CB_NORMAL_ID && id != CB_RELAXED_ID) return 0;
    const int mode = id == CB_RELAXED_ID ? 1 : 0;
    // The two boxes act as one choice: the clicked one is set and the other cleared, whatever
    // checked state came in, so clicking the set box leaves it set.
    CB_NORMAL->Checked = mode == 0;
    CB_RELAXED->Checked = mode == 1;
    if (gGame) gGame->GameMode = mode;
    // Must follow the change of GameMode, since the icon picks its record by that mode.
    if (auto selected = gSelectedLevelIcon.lock()) selected->DePress(1);
    return 0;
}

int TLevelSelect::Start() {
    // The saved game keeps its own mode: the level is played outside it, and
    // a later score submission goes to the saved game's table.
    if (!gGame) return 0;
    gGame->BeginCustomLevel();
    TLevel::SetLevel(SelectedID);
    if (gPlayer) {
        // Current and old values are cleared together, as are the three amounts of the points
        // counter below, so nothing is left of the former score.
        gPlayer->scores = gPlayer->old_scores = 0;
        gPlayer->money = gPlayer->old_money = 0;
    }
    if (gGameInterface && gGameInterface->Points) {
        gGameInterface->Points->Ammount = 0;
        gGameInterface->Points->StartAmmount = gGameInterface->Points->TargetAmmount = 0;
    }
    gGame->ResetPlayClock();
    // Called at black, with the game screen's set-up still waiting: that
    // set-up clears the field, so the level loads after it, not before.
    RunAfterScreenChanges([] {
        if (gGame) gGame->Start();
    });
    return 0;
}

void TLevelSelect::LeaveAtBlack() {
    const int action = PressedID;
    const bool play = action == BUTTON_PLAY_ID || action == BUTTON_RANDOM_ID;
    // PressedID must name one of the three closing buttons; otherwise no change is requested and
    // Leaving stays 0.
    if (!play && action != BUTTON_BACK_ID) return;
    Leaving = 1;
    const TScreenId opener = MainMenu ? kScreenMainMenu : kScreenMap;
    const TScreenId to = play ? kScreenGame : opener;
    // PLAY from the map goes to the game and gives up the map. PLAY from the main menu names no
    // screen to leave, and neither does BACK.
    const TScreenId from = play && !MainMenu ? kScreenMap : kScreenNone;
    // The director fades; the dialog acts on black in its own update once
    // the last icon has gone too.
    std::weak_ptr<TWidget> self = weak_from_this();
    // The callbacks hold the dialog weakly, so a waiting request does not keep it alive; if it is
    // gone, this stays false and the step at black does nothing.
    auto ready = [self] {
        auto dialog = std::dynamic_pointer_cast<TLevelSelect>(self.lock());
        return dialog && dialog->Icon[3] && dialog->Icon[3]->IsHided();
    };
    RequestScreen(to, from, {0.038f, TScreenPhase::kAskersUpdate, ready}, [self, action] {
        if (auto dialog = std::dynamic_pointer_cast<TLevelSelect>(self.lock())) dialog->LeftFor(action);
    });
}

void TLevelSelect::LeftFor(int action) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    // Removing the icons also clears the selection, so from here on the level is known only by
    // SelectedID.
    gWidgetManager->RemoveWidget(self);
    // Must come before Start, which loads SelectedID.
    if (action == BUTTON_RANDOM_ID) SelectedID = RandomLevel;
    if (action != BUTTON_BACK_ID) Start();
    PressedID = 0;
}

int TLevelSelect::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    UpdateMusic(dt);
    if (Updater) Updater->Update(dt);
    SetPosition(static_cast<int>(_x), static_cast<int>(_y));
    if (gFade) gFade->Update(dt);
    // Taken once before the key is read, so an Escape in this update begins the chain of leaving
    // icons in the next.
    const bool hiding = Updater && Updater->IsHiding();
    const int* order = hiding ? kLeaveOrder : kDropOrder;
    // Starts at 1 because the first slot of either order is set off elsewhere. On the way in, i =
    // 1 lets icon 4 fall once icon 8 is under way.
    for (int i = 1; i < 10; ++i) {
        const TLevelIconPtr& before = Icon[order[i - 1]];
        const TLevelIconPtr& icon = Icon[order[i]];
        if (!before || !icon) continue;
        if (hiding) {
            if (before->IsHided() && !icon->IsHiding()) {
                icon->StartHiding();
                // Slot 3 closes the leave order, and its icon is hiding from now on, so the
                // request is made once.
                if (order[i] == 3) LeaveAtBlack();
            }
        } else if (before->IsShowed() && !icon->IsShowing()) {
            icon->StartShow();
        }
    }
    auto selected = gSelectedLevelIcon.lock();
    // Worked out anew in each update, so PLAY locks itself again when a page turn drops the
    // selection.
    if (BUTTON_PLAY) BUTTON_PLAY->locked = !selected || selected->Locked ? 1 : 0;
    if (KeyHit(KEY_ESCAPE)) DePress(BUTTON_BACK_ID);

    // Kept as the last step, since the change at black can lead to LeftFor, which removes this
    // dialog.
    if (hiding && Leaving) ScreenChangeAtBlack();
    return 0;
}

int TLevelSelect::Draw() {
    PushGraphicsState();
    // The backdrop and the fade cover the whole 800 x 600 screen, so they are drawn from the
    // screen's corner and not the panel's. The frame and texts come after the fade and are not
    // covered by it.
    SetOrigin(0, 0);
    SetViewport(0, 0, 800, 600);
    if (Back) Back->Draw();
    if (gFade) gFade->Draw();
    PopGraphicsState();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetColor(255, 255, 255);
    if (Image) DrawImage(Image, 0, 0, 0);
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(Font);
    auto selected = gSelectedLevelIcon.lock();
    if (!selected) {
        DrawTextBox(90, 55, gStringText[kTextNoneSelected], 220, 1, 1);
    } else if (selected->Locked) {
        DrawTextBox(50, 32, gStringText[kTextLocked], 300, 1, 1);
    } else {
        DrawTextBox(60, 48, LevelText, 50, 1, 1);
        DrawTextBox(160, 36, NamesText, 200, 0, 1);
        DrawTextBox(210, 36, ScoresText, 135, 2, 1);
    }
    SetBMFont(old);
    return 0;
}

int ShowLevelSelect(int fromMenu) {
    auto screen = std::make_shared<TLevelSelect>();
    screen->Image = ResImage("IMAGE_LEVEL_FRAME");
    screen->MainMenu = fromMenu;
    screen->Back = CreateImageWidget(ResImage("IMAGE_LEVEL_BACK"), 0, 0, 0);
    gWidgetManager->AddWidget(screen);
    const int w = ImageWidth(screen->Image), h = ImageHeight(screen->Image);
    // Starts at 830, below the bottom edge and equal to the panel updater's pos1, so the slide
    // begins where the panel already is.
    screen->Resize(400 - w / 2, 830, w, h);
    screen->StartShow();
    return 0;
}

// Lets go of the selection and the shared pictures even if no icon was removed to do so.
void ResetLevelSelectGlobals() {
    gSelectedLevelIcon.reset();
    gLevelIconLocked = gLevelIconBorder = gLevelIconSelector = nullptr;
}
