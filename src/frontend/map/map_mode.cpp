/*
 * Builds the island map each time it is shown, runs it frame by frame and leads on to what the
 * player picked. SetUpScreen makes the islands and clouds and starts the day anew. Draw writes the
 * current island's shape into the collision layers, which PickIsland reads in the next Update to
 * set gHoverIsland; UserInput later turns a click on it into DePress. DePress notes the choice in
 * PressedID and, except for a new game, starts the slide-out, and Update calls Leave once that has
 * finished.
 */
#include "frontend/map/map_mode.h"

#include <algorithm>
#include <cmath>

#include "framework/core/geometry.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/comics/comics.h"
#include "frontend/game_select/game_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/village_type.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/visuals.h"
#include "village/screen/village_screen.h"

std::shared_ptr<TMapMode> gMapMode;
namespace {
// The initializer runs BindScreen at program start. The lambda reads gMapMode only when called, so
// the map may be made, replaced or reset afterwards.
[[maybe_unused]] const bool kMapBound = (BindScreen(kScreenMap, [] { return TWidgetPtr(gMapMode); }), true);
}  // namespace

int gIslandCount = 0;
TIslandPtr gHoverIsland;

namespace {

// The panel slides between these heights.
constexpr float kPanelShownY = 494, kPanelHiddenY = 706;
constexpr int kPanelX = 160;
// A label waits this long before its scroll starts to unroll.
constexpr int kLabelDelay = 500;

struct TIslandKind {
    const char* image;
    const char* label;
    float x, y, radius, speed, scale;
};
const TIslandKind kIslands[] = {
    {"IMAGE_MAP_ISLAND1", "IMAGE_MAP_YELLOWROCKS", 200, 300, 5, 0.5f, 0.8f},
    {"IMAGE_MAP_ISLAND2", "IMAGE_MAP_SNOWBALL", 590, 310, 5, 0.3f, 0.9f},
};

struct TRgbRow {
    int r, g, b;
};
// Each phase's length in twelfths of a day, then its sky and island tints
// from start to end.
struct TDayPhase {
    int twelfths;
    TRgbRow sky0, sky1, land0, land1;
};
// Each row starts with the tints the row before it ends on, and NIGHT ends where MORNING1 begins,
// so the colours do not jump between phases. The lengths add up to 12, a whole day. The empty row
// 0 lets the enum value serve as the index.
const TDayPhase kPhases[] = {
    {},                                                                                   // unused
    {1, {70, 70, 70}, {255, 120, 100}, {100, 100, 240}, {220, 220, 220}},                // MORNING1
    {1, {255, 120, 100}, {255, 255, 255}, {220, 220, 220}, {255, 255, 255}},             // MORNING2
    {5, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},             // DAY
    {1, {255, 255, 255}, {255, 100, 100}, {255, 255, 255}, {190, 180, 180}},             // EVENING1
    {1, {255, 100, 100}, {70, 70, 70}, {190, 180, 180}, {100, 100, 240}},                // EVENING2
    {3, {70, 70, 70}, {70, 70, 70}, {100, 100, 240}, {100, 100, 240}},                   // NIGHT
};

bool ValidPhase(int phase) { return phase >= TMapMode::MORNING1 && phase <= TMapMode::NIGHT; }

void SetTint(const TColorPtr& c, const TRgbRow& from, const TRgbRow& to) {
    c->StartColor(from.r, from.g, from.b, 1);
    c->EndColor(to.r, to.g, to.b, 1);
    // The current colour is set too, so that it is right before CalcColor first runs for the
    // phase.
    c->r = from.r;
    c->g = from.g;
    c->b = from.b;
}

// The panel's slide, silent and vertical only: up into place, down out of
// sight.
std::shared_ptr<TWidgetUpdater> PanelSlide(const TWidgetPtr& panel) {
    auto u = TWidgetUpdater::Create(panel, 0);
    u->x = 0;
    u->y = 1;
    u->pos0 = kPanelShownY;
    u->pos1 = kPanelHiddenY;
    u->accel0 = 0.4f;
    u->accel1 = 0.5f;
    u->Dir = -1;
    return u;
}

}  // namespace

// ---- Islands ----

TIsland::TIsland() {
    ++gIslandCount;
    id = 1 << gIslandCount;
}

TIslandPtr TIsland::Create(int n) {
    auto island = std::make_shared<TIsland>();
    const TIslandKind& k = kIslands[n == 2 ? 1 : 0];
    if (n == 2)
        island->img = gVillageType == VILLAGE_DESERT ? ResImage("IMAGE_MAP_ISLAND2")
                      : gVillageType == VILLAGE_SNOW ? ResImage("IMAGE_MAP_ISLAND2_OPEN")
                                          : nullptr;
    else
        island->img = ResImage(k.image);
    island->label = ResImage(k.label);
    island->scroll = TAnimImage::Load2("IMAGE_MAP_SCROLL", -1);
    island->scroll->OneShoot = 1;
    island->time = gTime;
    island->startX = island->currentX = k.x;
    island->startY = island->CurrentY = k.y;
    island->radius = k.radius;
    island->speed = k.speed;
    island->scale = k.scale;
    return island;
}

// Angle 0 is the top of the circle. The position uses the angle from before this step, and a speed
// of 0.5 takes 720 units of dt for one turn. The wrap has two ends because a negative speed, such
// as the -0.3 of BackIsland1, turns the circle backwards.
void TIsland::Bob(float dt) {
    currentX = startX + radius * std::sin(angle * kDegToRad);
    CurrentY = startY - radius * std::cos(angle * kDegToRad);
    angle += speed * dt;
    if (angle >= 360) angle = 0;
    else if (angle < 0) angle = 360;
}

int TIsland::Update(float dt) {
    // The glow needs 20 units of dt to grow from 0 to 0.6 and as long to fade, so a pointer
    // crossing quickly gives only a faint gleam.
    if (gHoverIsland.get() == this) alpha = std::min(alpha + 0.03f * dt, 0.6f);
    else alpha = std::max(alpha - 0.03f * dt, 0.0f);
    Bob(dt);
    return 0;
}

int TIsland::Draw() {
    SetViewport(0, 0, 800, 600);
    SetScale(scale, scale);
    DrawImage(img, currentX, CurrentY);
    if (alpha != 0) {
        SetBlend(LIGHTBLEND);
        SetAlpha(alpha);
        DrawImage(img, currentX, CurrentY);
    }
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    // These bits rely on SetUpScreen making the desert island first and the snow island second
    // after a Clear; another order would let the wrong island be picked.
    const bool current = (id == 2 && gVillageType == VILLAGE_DESERT) || (id == 4 && gVillageType == VILLAGE_SNOW);
    if (current && img)
        CollideImage(img, std::trunc(currentX), std::trunc(CurrentY), 0, 0, static_cast<uint32_t>(id),
                      shared_from_this());
    SetScale(1, 1);
    return 0;
}

int TIsland::DrawLabel() {
    if (!scroll) return 0;
    if (gTime - time < kLabelDelay) {
        scroll->UpdTime = gTime;  // the scroll starts unrolling only afterwards
        return 0;
    }
    SetScale(1, 1);
    SetColor(255, 255, 255);
    scroll->Draw(startX, startY - 175);
    // With 10 frames the name appears once Frame reaches 8. Scroll and name are placed from the
    // rest point, so they stay still while the island bobs.
    if (scroll->Frame >= scroll->Frames - 2) DrawImage(label, startX, startY - 175);
    return 0;
}

int TIsland::Press() {
    if (gMapMode) gMapMode->DePress(TMapMode::Button_CONTINUE_ID);
    return 0;
}

int TIsland::Remove() {
    img = nullptr;
    label = nullptr;
    scroll = nullptr;
    return 0;
}

// Islands already made keep their bits, so this has to come before a new set is made, with the old
// one given up, or two islands would share a bit.
void TIsland::Clear() {
    gHoverIsland = nullptr;
    gIslandCount = 0;
}

TBackIslandPtr TBackIsland::Create2(const TImagePtr& image, float x, float y, float radius, float speed) {
    auto island = std::make_shared<TBackIsland>();
    island->img = image;
    island->startX = island->currentX = x;
    island->startY = island->CurrentY = y;
    island->radius = radius;
    island->speed = speed;
    return island;
}

int TBackIsland::Update(float dt) {
    Bob(dt);
    return 0;
}

int TBackIsland::Draw() {
    SetScale(1, 1);
    DrawImage(img, currentX, CurrentY);
    return 0;
}

// ---- The map ----

TMapMode::TMapMode() {
    DayColor = MakeColor(255, 255, 255);
    VillageColor = MakeColor(255, 255, 255);
}

int TMapMode::AddedToManager() {
    // The panel starts at its hidden height, and PlaceButtons then hangs the buttons, made at 0,
    // 0, on it.
    Back = CreateImageWidget(ResImage("IMAGE_MAP_BACK"), kPanelX, static_cast<int>(kPanelHiddenY), 1);
    const struct {
        TButtonWidgetPtr* button;
        const char* face;
        int id;
    } buttons[] = {{&Button_CONTINUE, "IMAGE_MAP_BT_CONTINUE", Button_CONTINUE_ID},
                   {&Button_NEWGAME, "IMAGE_MAP_BT_NEWGAME", Button_NEWGAME_ID},
                   {&Button_MAINMENU, "IMAGE_MAP_BT_MAINMENU", Button_MAINMENU_ID}};
    for (const auto& b : buttons) {
        *b.button = CreateButton(0, 0, nullptr, "", b.id, shared_from_this(), 0, 0);
        (*b.button)->SetAnim(TAnimImage::Load2(b.face, -1));
        if (gWidgetManager) gWidgetManager->AddWidget(*b.button);
    }
    PlaceButtons();
    return 0;
}

int TMapMode::RemovedFromManager() {
    if (gWidgetManager) {
        const TWidgetPtr parts[] = {Button_CONTINUE, Button_NEWGAME, Button_MAINMENU, Back};
        for (const TWidgetPtr& w : parts)
            if (w) gWidgetManager->RemoveWidget(w);
    }
    return 0;
}

// The buttons are separate widgets, so they ride the sliding panel only because Update calls this
// after the updater has had its step. With the panel at rest at 160, 494, CONTINUE stands at 325,
// 444.
void TMapMode::PlaceButtons() {
    if (!Back) return;
    const int x = static_cast<int>(Back->_x), y = static_cast<int>(Back->_y);
    if (Button_CONTINUE) Button_CONTINUE->SetPosition(x + 165, y - 50);
    if (Button_MAINMENU) Button_MAINMENU->SetPosition(x, y + 43);
    if (Button_NEWGAME) Button_NEWGAME->SetPosition(x + 331, y + 43);
}

void TMapMode::MakeClouds() {
    // Setting the time ahead by one interval makes Update wait about 4000 before its first new
    // clouds, not 2000, since it adds CloudGenSpeed again.
    CloudGenTime = gTime + CloudGenSpeed;
    const int n = Rand(15, 20);
    // The bound is inclusive: an n of 15 gives 16 rounds of four clouds, 64 in all.
    for (int i = 0; i <= n; ++i) {
        TCloud::Create(static_cast<float>(Rand(-100, 800)), -50, 0, 0);
        TCloud::Create(static_cast<float>(Rand(-100, 800)), 0, 0, 0);
        TCloud::Create(static_cast<float>(Rand(-100, 800)), 170, 0, 0);
        TCloud::Create(static_cast<float>(Rand(-100, 800)), 170, 1, 0);
    }
}

int TMapMode::SetHided(int hided) {
    // When the change is queued nothing is touched yet and 0 is returned; the setup or teardown
    // below runs only on a call that is not queued.
    if (QueueScreenChange(shared_from_this(), hided)) return 0;
    const TWidgetPtr parts[] = {Back, Button_CONTINUE, Button_MAINMENU, Button_NEWGAME};
    for (const TWidgetPtr& w : parts)
        if (w) w->SetHided(hided);
    return hided ? LeaveScreen() : SetUpScreen();
}

int TMapMode::LeaveScreen() {
    if (Island1) Island1->Remove();
    if (Island2) Island2->Remove();
    Island1 = nullptr;
    Island2 = nullptr;
    TIsland::Clear();
    // The hand stays behind on the next screen otherwise.
    if (gMouse) gMouse->DefaultInit();
    return TWidget::SetHided(1);
}

int TMapMode::SetUpScreen() {
    TVisuals::ClearVisuals();
    if (gMouse) gMouse->Show();
    // The count restarts here too, so the islands' bits are 2, 4, 8 and 16
    // even when the map is shown twice without being hidden.
    TIsland::Clear();
    Island1 = TIsland::Create(1);
    Island2 = TIsland::Create(2);
    BackIsland1 = TBackIsland::Create2(ResImage("IMAGE_MAP_BACK_ISLAND1"), 580, 180, 5, -0.3f);
    BackIsland2 = TBackIsland::Create2(ResImage("IMAGE_MAP_BACK_ISLAND2"), 480, 450, 3, 0.3f);
    const TIslandPtr all[] = {Island1, Island2, BackIsland1, BackIsland2};
    for (const TIslandPtr& island : all) island->angle = static_cast<float>(Rand(0, 360));
    Completed = ResImage("IMAGE_COMPLETED");
    Sky = ResImage("IMAGE_SKY");
    Night_Sky = ResImage("IMAGE_NIGHT_SKY");
    MakeClouds();
    StartTime = VillageTime = gTime;
    // Stepping on from MORNING2 enters DAY through NextDayTime, which also sets both tints and the
    // phase start, so each showing opens in full daylight.
    DayTime = MORNING2;
    NextDayTime();
    StartShow();
    PlayMusic("MUSIC_MAP", 1);
    TimeStop = 0;
    return TWidget::SetHided(0);
}

int TMapMode::StartShow() {
    if (gFade) gFade->Init(1.0f, -0.038f, 1.0f);
    Updater = PanelSlide(Back);
    Updater->StartShow(4.0f, 0.6f, 0.1f);
    return 0;
}

// Only starts the slide and the fade; PressedID must be set by then, since Leave reads it when the
// panel is out.
int TMapMode::StartHiding() {
    if (gFade) gFade->Init(0, 0.038f, 1.0f);
    Updater = PanelSlide(Back);
    Updater->StartHiding();
    return 0;
}

int TMapMode::DePress(int id) {
    PressedID = id;
    if (id == Button_NEWGAME_ID) {
        // The mode choice hides the map itself once a mode is picked.
        ShowGameSelect(0);
        return 0;
    }
    if (id == Button_CONTINUE_ID && gVillage) {
        // Progress without a saved island (an old or fresh save) goes on in
        // the desert village, where every game begins.
        const TGameData* data = CurrentGameData();
        gVillage->Load(data && data->Island == VILLAGE_SNOW ? VILLAGE_SNOW : VILLAGE_DESERT);
        // The saved game goes on in its own mode, whatever level select
        // played in since.
        if (data && gGame) gGame->GameMode = data->GameMode;
    }
    StartHiding();
    return 0;
}

// Going through DePress with Button_NEWGAME_ID would open the mode choice again, so the action is
// set directly.
int TMapMode::LeaveFor(int action) {
    PressedID = action;
    return StartHiding();
}

void TMapMode::Leave() {
    const int action = PressedID;
    Updater = nullptr;  // the slide-out acts once
    if (action == Button_CONTINUE_ID) {
        RequestScreen(kScreenVillage, kScreenMap);
    } else if (action == Button_MAINMENU_ID) {
        RequestScreen(kScreenMainMenu, kScreenMap);
    } else if (action == Button_NEWGAME_ID) {
        // A new game asks for no other screen: the comics take over, with level 1 set before they
        // start.
        RequestScreen(kScreenNone, kScreenMap);
        TLevel::SetLevel(1);
        ShowComics(1);
    }
}

int TMapMode::Update(float dt) {
    // Holds the map alive to the end of the step, even if leaving drops the other references to
    // it.
    TWidgetPtr self = shared_from_this();
    UpdateMusic(dt);
    if (Updater) Updater->Update(dt);
    const TIslandPtr all[] = {Island1, Island2, BackIsland1, BackIsland2};
    for (const TIslandPtr& island : all)
        if (island) island->Update(dt);
    TPolyAnim::UpdateAnim(dt);
    TVisuals::UpdateVisuals(dt);
    PlaceButtons();
    if (Updater && Updater->IsHiding() && Updater->IsDeath()) {
        Leave();
        return 0;
    }
    if (gTime > CloudGenTime + CloudGenSpeed) {
        if (Rand(0, 1) == 1) TCloud::Create(-100, 0, 0, 1);
        if (Rand(0, 2) == 2) TCloud::Create(-100, 100, 1, 0);
        if (Rand(0, 1) == 1) TCloud::Create(-100, 200, 0, 1);
        if (Rand(0, 2) == 2) TCloud::Create(-100, 300, 1, 0);
        CloudGenTime = gTime;
    }
    UserInput();
    PickIsland();
    return 0;
}

int TMapMode::UserInput() {
    if (!gMouse) return 0;
    // The island picked by the previous frame is the one pressed.
    if (gMouse->Bt1Up && gHoverIsland) {
        // Press may end in clearing gHoverIsland, so a copy keeps the island alive through the
        // call.
        TIslandPtr island = gHoverIsland;
        island->Press();
    }
    // The release is used up even over empty sky; otherwise it could press an island the pointer
    // reaches later.
    gMouse->Bt1Up = 0;
    return 0;
}

void TMapMode::PickIsland() {
    gHoverIsland = nullptr;
    if (!gMouse) return;
    const float mx = std::trunc(gMouse->x), my = std::trunc(gMouse->y);
    // Layer i belongs to the island with bit 1 << i, so the count starts at 1 and stays below 32,
    // the width of the collision mask. The lowest layer with an island under the pointer wins.
    for (int i = 1; i <= gIslandCount && i < 32 && !gHoverIsland; ++i) {
        for (const TCollisionId& hit : PickInScreenSpace(mx, my, i)) {
            // Only islands write into these layers while the map is drawn.
            if (Island1 && hit.get() == Island1.get()) gHoverIsland = Island1;
            else if (Island2 && hit.get() == Island2.get()) gHoverIsland = Island2;
            if (gHoverIsland) break;
        }
    }
    if (gHoverIsland) gMouse->Init(CURSOR_HAND, "IMAGE_GUI_CURSOR_02", 2);
    else gMouse->Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
}

int TMapMode::PhaseLength(int phase) const {
    if (!ValidPhase(phase)) return 0;
    // Dividing first gives 15000 per twelfth for a DayLength of 180000, so DAY lasts 75000 and
    // NIGHT 45000. An unknown phase has length 0, which RunDayClock takes as having no end.
    return (DayLength / 12) * kPhases[phase].twelfths;
}

int TMapMode::NextDayTime() {
    switch (DayTime) {
    case MORNING1: DayTime = MORNING2; break;
    case MORNING2: DayTime = DAY; break;
    case DAY: DayTime = EVENING1; break;
    case EVENING1: DayTime = EVENING2; break;
    case EVENING2: DayTime = NIGHT; break;
    case NIGHT: DayTime = MORNING1; break;
    default: break;
    }
    if (!ValidPhase(DayTime)) return 0;
    const TDayPhase& p = kPhases[DayTime];
    SetTint(DayColor, p.sky0, p.sky1);
    SetTint(VillageColor, p.land0, p.land1);
    StartTime = gTime;
    // The stars' clock restarts only at dusk and dawn, so a fade runs on across the phase changes
    // in between.
    if (DayTime == EVENING1 || DayTime == MORNING1) StarsTime = gTime;
    return 0;
}

void TMapMode::RunDayClock() {
    // While the clock is stopped, t stays 0 and the tints hold at the phase's starting colours;
    // once released, the phase runs its full length from there.
    if (TimeStop) StartTime = gTime;
    const int length = PhaseLength(DayTime);
    const int t = gTime - StartTime;
    DayColor->CalcColor(t, length);
    VillageColor->CalcColor(t, length);
    if (length > 0 && t >= length) NextDayTime();
}

float TMapMode::NightSkyAlpha() const {
    const int twelfth = DayLength / 12;
    if (twelfth <= 0) return 0;
    const float since = static_cast<float>(gTime - StarsTime);
    switch (DayTime) {
    case EVENING1:
    case EVENING2:
    // With a twelfth of 15000 the stars reach full strength after 30000, about when EVENING2 ends,
    // and stand near 0.5 when it begins.
    case NIGHT: return TimeStop ? 1.0f : std::min(since / (2.0f * twelfth), 1.0f);
    case MORNING1:
    // They are gone 22500 into the morning, about halfway through MORNING2.
    case MORNING2: return TimeStop ? 0.0f : std::max(1.0f - since / (1.5f * twelfth), 0.0f);
    default: return 0;
    }
}

int TMapMode::DrawStep() {
    RunDayClock();
    return 0;
}

int TMapMode::Draw() {
    // Last frame's shapes must go before the islands write new ones, or the pointer could pick an
    // island where it no longer is.
    ResetCollisions(0);
    SetViewport(0, 0, 800, 600);
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    DayColor->Set();
    if (Sky) TileImage(Sky, 0, 0);
    SetOrigin(gWidgetOffsetX, gWidgetOffsetY);
    if (DayTime != DAY && Night_Sky) {
        SetBlend(LIGHTBLEND);
        SetAlpha(NightSkyAlpha());
        TileImage(Night_Sky, 0, 0);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
    }
    // The far islet on the left stays out of the picture: the near islands
    // and the clouds would hide most of it.
    if (BackIsland2) BackIsland2->Draw();
    TCloud::SetCloudsColor(VillageColor);
    TCloud::DrawClouds(0);
    VillageColor->Set();
    SetBlend(ALPHABLEND);
    if (Island2) Island2->Draw();
    if (Island1) Island1->Draw();
    // Once the snow village is current, the desert island carries the completed mark, fixed at its
    // rest point while the island bobs.
    if (gVillageType == VILLAGE_SNOW && Island1 && Completed) DrawImage(Completed, Island1->startX, Island1->startY);
    TPolyAnim::DrawAnim(0);
    VillageColor->Set();
    TCloud::DrawClouds(1);
    // The labels are drawn after the upper clouds so that none drifts over the names.
    if (Island1) Island1->DrawLabel();
    if (Island2) Island2->DrawLabel();
    SetBlend(ALPHABLEND);
    TVisuals::DrawVisuals_Under();
    TVisuals::DrawVisuals();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    TVisuals::DrawVisuals_Over();
    return 0;
}

void ResetMapModeGlobals() {
    gMapMode = nullptr;
    gIslandCount = 0;
    gHoverIsland = nullptr;
}
