/*
 * Runs the village screen through its life: bound to the shared state, loaded as desert or snow,
 * shown, covered, left and shown again. SetHided leads either to SetUpScreen, which builds
 * widgets, then scenery, then calls LoadVillage, or to LeaveScreen, which takes the visit apart.
 * LoadVillage resumes the save or opens a new stage with new villagers, then runs the stage's
 * entry. Code outside the screen reaches it through callbacks in the village state and the
 * building hooks, which look up gVillage at each call. Widgets, emitters and scenery may be
 * absent, so their handles are tested before use.
 */
#include "village/screen/village_screen.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/particles.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/count.h"
#include "shell/visuals/visuals.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/effects/camp_fire.h"
#include "village/effects/info_scroll.h"
#include "village/effects/small_effects.h"
#include "village/effects/village_emitter.h"
#include "village/scenes/gate.h"
#include "village/scenes/portal_effect.h"
#include "village/scenes/quake_effect.h"
#include "village/scenes/zeppelin.h"
#include "village/save_limits.h"
#include "village/screen/day_cycle.h"
#include "village/screen/panel.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"
#include "village/village_hooks.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

std::shared_ptr<TVillageMode> gVillage;

void ScrollVillage(float x, float maxSpeed) {
    if (gVillage) gVillage->ScrollTo(x, maxSpeed);
}

namespace {
// The comma expression exists to run BindScreen during static initialization. The lambda reads
// gVillage when it is called, so a screen created or replaced later is still found.
[[maybe_unused]] const bool kVillageBound = (BindScreen(kScreenVillage, [] { return TWidgetPtr(gVillage); }), true);
}  // namespace

// 0 means that no village is loaded. Load ignores a request for 0 or for the type already held
// here.
uint8_t gVillageType = 0;

namespace {
// The backs of the village left behind leave video memory: a visit never
// shows both villages, and the backs are the largest pictures a village has.
void ReleaseBacks(TImagePtr (&backs)[3]) {
    // All three slots are emptied, because the desert fills just the first one and would otherwise
    // keep two snow pictures.
    for (auto& b : backs) {
        ReleaseImageTextures(b);
        b = nullptr;
    }
}

// An emitter of an effect handle; a missing effect makes none (logged once per name).
std::shared_ptr<TEmitter> MakeEmitter(float x, float y, const TEffectPtr& effect, const char* name) {
    // The result can be null, so callers must test it or hand it to code that accepts null, as
    // AddEmitter does.
    if (effect) return TEmitter::Create(x, y, effect, 0);
    LogWrite(std::string("Village effect missing: ") + name + "; nothing is emitted", LOG_ERROR, "");
    return nullptr;
}

// Before the village changes type under a running screen (the zeppelin's
// flight): nothing may keep pointing at the old village's buildings and
// villagers. The hovered building, the build dialog's offers, every open
// info scroll, the hunter's prey and the hand go.
void ForgetOldVillage(TUpgradeDialog* dialog) {
    gHoveredUpgrade = nullptr;
    if (dialog) {
        dialog->AvailUpgrades.Clear();
        dialog->PrevUpgrade = dialog->CurrentUpgrade = dialog->NextUpgrade = nullptr;
        dialog->oldPrevUpgrade = dialog->oldCurrentUpgrade = dialog->oldNextUpgrade = nullptr;
    }
    // Scrolls are marked dead rather than erased, so the list does not change while it is being
    // walked.
    for (const TVisualsPtr& v : gVisualsList)
        if (std::dynamic_pointer_cast<TScrollBase>(v)) v->Death = 1;
    for (const TUpgradePtr& u : gUpgradeList) u->scroll = nullptr;
    if (gCreatureList)
        for (const auto& c : *gCreatureList) c->scroll = nullptr;
    gHunterTarget = nullptr;
    gHoveredCreature = nullptr;
    gDraggedCreature = nullptr;
}

// Puts a villager at the cave, hidden, to come out after `delay` ms.
void ComeOutOfCave(const std::shared_ptr<TVillageCreature>& c, int delay, int caveX, int caveY) {
    c->Hide(0);
    c->Unhide(delay, 1);
    c->x = static_cast<float>(Rand(caveX - 10, caveX + 10));
    c->y = static_cast<float>(Rand(caveY - 5, caveY + 5));
    c->angle = 90;
    // The node is looked up from the new coordinates, so this must come after x and y are set. For
    // the desert cave at 255, 115 they lie within 245 to 265 and 110 to 120.
    c->CurrentNode = TNode::Find(static_cast<int>(c->x), static_cast<int>(c->y));
}
}  // namespace

TVillageMode::TVillageMode() {
    // The callbacks capture no pointer to this object, so they can be bound before gVillage holds
    // it; until then they find whatever gVillage holds, or null.
    BindVillageState();
    RainGenTime = gTime;
    State.UserInputEnable = 0;
    State.Data.DayTime = DAY_MORNING2;
    DayColor = MakeColor(255, 255, 255);
    State.VillageColor = MakeColor(255, 255, 255);
}

// Returns the screen's state to that of an empty village. The geysers get Remove before their
// handles go, since resetting a pointer makes no such call. The snow waterfalls are held both by
// members and by State.Emitters, so both are cleared.
int TVillageMode::Clear() {
    for (int& b : State.Data.Buildings) b = 0;
    RainEffect = nullptr;
    if (Geysir1) Geysir1->Remove();
    if (Geysir2) Geysir2->Remove();
    Geysir1 = Geysir2 = nullptr;
    Waterfall = Waterfall2 = Waterfall3 = Waterfall4 = nullptr;
    State.Gate = nullptr;
    State.Data.Portal_state = State.ParaziteMode = PlayTime = State.Data.ParaziteDamage = 0;
    RedScreen = nullptr;
    RedScreenAlpha = 0;
    State.Emitters.Clear();
    return 0;
}

// Empties the village without discarding the building list: the villagers are cleared and set up
// again, while each building object stays in gUpgradeList as unbuilt, hidden and without
// occupants.
int TVillageMode::LoadClear() {
    TVillageCreature::Clear();
    TVillageCreature::Init();
    for (const TUpgradePtr& u : gUpgradeList) {
        u->building = 0;
        u->built = 0;
        u->Hide = 1;
        u->CreatureList.Clear();
        u->LivingCreatureList.Clear();
    }
    for (int& b : State.Data.Buildings) b = 0;
    return 0;
}

// Switches the walk graph and the building list to another village; pictures and scroll limits
// come from LoadDesert or LoadSnow, so a change of village needs both calls. References into the
// old village are dropped first, before the building list is read anew. A failed read is logged
// and the rest of the switch goes on, with 0 returned on every path.
int TVillageMode::Load(int type) {
    if (type == 0 || type == gVillageType) return 0;
    ForgetOldVillage(State.UpgradeDialog.get());
    gVillageType = static_cast<uint8_t>(type);
    const char* nodes = type == VILLAGE_SNOW ? SNOW_NODES_PATH : DESERT_NODES_PATH;
    if (TNode::Load(OpenResourceStream(nodes)) != 1)
        LogWrite(std::string("Walk graph ") + nodes + " could not be read; the previous graph stays", LOG_ERROR, "");
    if (TUpgrade::Load() != 1) LogWrite("The building list could not be read; the previous list stays", LOG_ERROR, "");
    if (gInGameInterface) gInGameInterface->SetVillage();
    return 0;
}

// Sets the desert's cloud range, scroll limits, cave and pictures. It runs when the screen joins
// the manager and again at each showing of the desert, so it must bear being repeated.
int TVillageMode::LoadDesert() {
    gCloudStartX = -200;
    gCloudEndX = 1200;
    gCloudShadowMinX = 100;
    gCloudShadowMaxX = 700;
    min_scroll_x = -250;
    max_scroll_x = 250;
    Cave_x = 255;
    Cave_y = 115;
    ReleaseBacks(Back);
    Back[0] = ResImage("IMAGE_VILLAGE_BACK");
    back_x[0] = 259;
    back_y[0] = 0;
    Sky = ResImage("IMAGE_SKY");
    Night_Sky = ResImage("IMAGE_NIGHT_SKY");
    LoadWalkability(VILLAGE_DESERT);
    TPolyAnim::ClearPoly();
    TPolyAnim::Load("data/img/villages/desert/polyanim.xml");
    portal_stone_1 = ResImage("IMAGE_PORTAL_STONE_01");
    portal_stone_2 = ResImage("IMAGE_PORTAL_STONE_02");
    portal_stone_3 = ResImage("IMAGE_PORTAL_STONE_03");
    portal_broken = ResImage("IMAGE_PORTAL_BROKEN");
    StopEmitter(Waterfall);
    StopEmitter(Waterfall2);
    return 0;
}

// Sets up the snow village in the same way, with a back made of three pieces. The geysers and
// waterfalls are made anew here at each showing, because DropScenery lets them go when the screen
// is left.
int TVillageMode::LoadSnow() {
    gCloudStartX = -600;
    gCloudEndX = 2000;
    gCloudShadowMinX = -400;
    gCloudShadowMaxX = 1100;
    min_scroll_x = -900;
    max_scroll_x = 550;
    Cave_x = 290;
    Cave_y = 180;
    ReleaseBacks(Back);
    Back[0] = ResImage("IMAGE_SNOW_BACK_LEFT");
    Back[1] = ResImage("IMAGE_SNOW_BACK_MIDDLE");
    Back[2] = ResImage("IMAGE_SNOW_BACK_RIGHT");
    const float xs[3] = {191, 849, 1733};
    for (int i = 0; i < 3; ++i) {
        back_x[i] = xs[i];
        back_y[i] = 0;
    }
    Sky = ResImage("IMAGE_SKY");
    Night_Sky = ResImage("IMAGE_NIGHT_SKY");
    LoadWalkability(VILLAGE_SNOW);
    TPolyAnim::ClearPoly();
    TPolyAnim::Load("data/img/villages/snow/polyanim.xml");
    State.Data.Portal_state = 0;
    Bridge = ResImage("IMAGE_SNOW_BRIDGE");
    StopEmitter(RainEffect);
    Geysir1 = TGeysir::Create(262, 480);
    Geysir2 = TGeysir::Create(747, 482);
    Waterfall = MakeEmitter(498, 200, gEffectWaterfall, "EFFECT_WATERFALL");
    Waterfall2 = MakeEmitter(498, 275, gEffectWaterfall2, "EFFECT_WATERFALL2");
    Waterfall3 = MakeEmitter(920, 500, gEffectWaterfall3, "EFFECT_WATERFALL3");
    Waterfall4 = MakeEmitter(987, 575, gEffectWaterfall4, "EFFECT_WATERFALL4");
    // Two of the four waterfalls get a border rectangle; the others keep what they were created
    // with. The null test covers a waterfall whose effect was missing.
    auto border = [](const std::shared_ptr<TEmitter>& e, int x, int y, int w, int h) {
        if (!e) return;
        e->BorderRect[0] = x;
        e->BorderRect[1] = y;
        e->BorderRect[2] = w;
        e->BorderRect[3] = h;
    };
    border(Waterfall, 300, 100, 300, 170);
    border(Waterfall3, 800, 400, 400, 175);
    AddEmitter(Waterfall);
    AddEmitter(Waterfall2);
    AddEmitter(Waterfall3);
    AddEmitter(Waterfall4);
    return 0;
}

// The villager, node and path systems are initialized before Load reads a graph. If the desert is
// already the loaded type, Load returns at once, yet LoadDesert still sets up the pictures and
// limits.
int TVillageMode::AddedToManager() {
    if (gMouse) gMouse->Flush();
    TVillageCreature::Init();
    TNode::Init();
    TPath::Init();
    Scroll_x = Scroll_dx = 0;
    Load(VILLAGE_DESERT);
    LoadDesert();
    return 0;
}

int TVillageMode::RemovedFromManager() { return 0; }

int TVillageMode::AddEmitter(const std::shared_ptr<TEmitter>& e) {
    if (e) State.Emitters.AddLast(e);
    return 0;
}

int TVillageMode::RemoveEmitter(const std::shared_ptr<TEmitter>& e) {
    State.Emitters.Remove(e);
    return 0;
}

// Emitter clocks are brought up to gTime both on pausing and on resuming, so the time spent paused
// is not left standing between OldTime and now.
int TVillageMode::Pause(int paused) {
    Paused = paused;
    for (const auto& e : State.Emitters) e->OldTime = gTime;
    return 0;
}

int TVillageMode::SetHided(int hidden) {
    // A nonzero answer means the change was queued, and this call must then leave the screen
    // untouched.
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    auto self = shared_from_this();  // alive through its own leave
    return hidden ? LeaveScreen() : SetUpScreen();
}

// Takes down what SetUpScreen and the visit made. The order matters in places: widgets go before
// SharePanel, and visuals, scenery and the story dialog are cleared before the base widget is
// hidden.
int TVillageMode::LeaveScreen() {
    // Leaving ends a raid: the next showing restores the stage's save and
    // replays its entry, which starts the raid again.
    State.ParaziteMode = Hurry = HurryCount = 0;
    RedScreenAlpha = 0;
    State.Emitters.Clear();
    TUpgrade::SettleAllCreatures();
    Pause(1);
    StopEmitter(Portal_Smoke);
    if (RainEffect) RainEffect->Pause = 1;
    DropScreenWidgets();
    StopEmitter(State.Salute);
    // Panel is null by now, so this clears the button and counter handles in State, which would
    // otherwise keep the removed panel's parts alive.
    SharePanel();
    State.DropCampFire();
    Scroll_x = 0;
    for (const TUpgradePtr& u : gUpgradeList) StopEmitter(u->smoke_effect);
    TVisuals::ClearVisuals();
    if (gTutorial) gTutorial->SetHided(1);
    CountPlayTime();
    DropScenery();
    TDialogVillage::Clear();
    gVillageHooks.ClearTrophyWidgets();
    // The base version is called by name; this class's own SetHided would lead back into
    // LeaveScreen.
    TWidget::SetHided(1);
    return 0;
}

int TVillageMode::LeavingFor(int to) {
    if (to == kScreenMainMenu) gVillageHooks.SubmitScore();
    return 0;
}

// Puts the screen aside while something covers it, without the teardown of LeaveScreen: widgets
// and scenery are kept. Uncovering brings back the panel and input but not the build dialog, which
// stays hidden until it is shown again.
int TVillageMode::SetCovered(int covered) {
    if (covered) {
        State.UserInputEnable = 0;
        SetVisible(0);
        if (Panel) Panel->SetHided(1);
        if (State.UpgradeDialog) State.UpgradeDialog->SetHided(1);
    } else {
        SetVisible(1);
        State.UserInputEnable = 1;
        if (Panel) Panel->SetHided(0);
    }
    return 0;
}

void TVillageMode::TrophyLanded(const std::string& trophy) {
    if (trophy == "TROPHY_STONE_01") State.Data.Portal_state = 1;
    if (trophy == "TROPHY_STONE_02_2") State.Data.Portal_state = 2;
    // The stage is tested after the trophy, so at stage 11 the portal ends at state 3 whichever
    // trophy landed.
    const int stage = CurrentStage();
    if (stage == 11) {
        State.Data.Portal_state = 3;
        TPortalEffect::Create();
        if (Panel) Panel->StartHiding();
    } else if (stage == 17) {
        if (Panel) Panel->StartHiding();
        State.UserInputEnable = 0;
    }
}

// Each widget is hidden, then taken from the manager, and its handle is dropped last. Null handles
// are skipped, and the nulls left behind make MakeScreenWidgets build new widgets at the next
// showing.
void TVillageMode::DropScreenWidgets() {
    auto removeWidget = [](const TWidgetPtr& w) {
        if (!w) return;
        w->SetHided(1);
        if (gWidgetManager) gWidgetManager->RemoveWidget(w);
    };
    removeWidget(State.UpgradeDialog);
    removeWidget(TrophyDialog);
    removeWidget(Panel);
    State.UpgradeDialog = nullptr;
    TrophyDialog = nullptr;
    Panel = nullptr;
}

// PlayTime holds the start time while the screen is shown and becomes a length here. A start at
// 60000 and a gTime of 185000 give 125000 ms, logged as 2 Min 5 sec. Clearing shown_ keeps a
// second leave from treating that length as a start time.
void TVillageMode::CountPlayTime() {
    if (shown_ && PlayTime != 0) {
        PlayTime = gTime - PlayTime;
        LogWrite("Time: " + std::to_string(PlayTime / 60000) + " Min " + std::to_string((PlayTime / 1000) % 60) +
                     " sec",
                 LOG_MESSAGE, "");
        gTotalPlayTime += PlayTime;
    }
    shown_ = false;
}

void TVillageMode::DropScenery() {
    if (Geysir1) Geysir1->Remove();
    if (Geysir2) Geysir2->Remove();
    Geysir1 = Geysir2 = nullptr;
    Waterfall = Waterfall2 = Waterfall3 = Waterfall4 = nullptr;
    TPortalEffect::RemoveRunning();
    if (State.QuakeEffect) State.QuakeEffect->Death = 1;
    State.QuakeEffect = nullptr;
    if (State.Zeppelin) State.Zeppelin->Remove();
    // CreateZeppelin makes a zeppelin just when this handle is null, so it must be cleared for a
    // later visit to get one.
    State.Zeppelin = nullptr;
}

// The order carries dependencies: old visuals are cleared before new clouds are made, the panel
// must exist before LoadVillage locks its buttons and sets its counters, and the scenery must be
// loaded before NewStage uses the cave position.
int TVillageMode::SetUpScreen() {
    Pause(0);
    if (State.Gate) State.Gate->Open();
    if (RainEffect) RainEffect->Pause = 0;
    PlayTime = gTime;
    shown_ = true;
    PlayMusic("MUSIC_VILLAGE", 1);
    TVisuals::ClearVisuals();
    if (gMouse) gMouse->Show();
    StartPipeSmoke();
    StartZoomOut();
    LogWrite("Village Mode", LOG_DIVIDER, "mainmenu");
    MakeSalute();
    RedScreen = ResImage("IMAGE_GUI_RED_SCREEN");
    MakeScreenWidgets();
    CloudGenTime = gTime + CloudGenSpeed;
    const int n = Rand(15, 20);
    // The bound is inclusive, so n = 15 gives 16 passes, and with two clouds a pass that makes 32
    // clouds at the start.
    for (int i = 0; i <= n; ++i) {
        TCloud::Create(static_cast<float>(Rand(-350, 1100)), 0, 0, 1);
        TCloud::Create(static_cast<float>(Rand(-350, 1100)), 0, 1, 1);
    }
    if (gVillageType == VILLAGE_SNOW)
        LoadSnow();
    else
        LoadDesert();
    LoadVillage();
    TWidget::SetHided(0);
    return 0;
}

void TVillageMode::StartPipeSmoke() {
    for (const TUpgradePtr& u : gUpgradeList) {
        // Smoke needs at least one villager in the building's list and a smoke offset; an offset
        // of 0, 0 means the building has none.
        if (u->CreatureList.Count() == 0 || (u->px == 0 && u->py == 0)) continue;
        u->smoke = 1;
        u->smoke_effect = ChimneySmoke(u->x + u->px, u->y + u->py, Rand(0, 1) != 0);
    }
}

// Puts the view and the closing state back to their entry values, so a Restart set by DePress or a
// hurry from the last visit does not carry over. The view starts at -100, replacing the 0 left by
// LeaveScreen.
void TVillageMode::StartZoomOut() {
    Closing_scale = 2.0f;
    State.GameComplete = 0;
    State.Showing = 1;
    if (gFade) gFade->Init(1.0f, -0.015f, 1.0f);
    Closing_speed = 0.015f;
    Scroll_delta = 2.0f;
    Scroll_delta_flag = 1;
    Hurry = HurryCount = Restart = RestartFading = 0;
    Scroll_dx = 0;
    Scroll_x = -100;
}

void TVillageMode::MakeSalute() {
    State.Salute = MakeEmitter(0, 600, gEffectSalute, "EFFECT_SALUTE");
    if (!State.Salute) return;
    // An emitter was made, so gEffectSalute is not null here. The random colours go into the
    // shared effect rather than the emitter, while its two alpha values are kept.
    const TColorPtr& c = gEffectSalute->Color;
    const float a0 = gEffectSalute->alpha[0], a1 = gEffectSalute->alpha[1];
    c->StartColor(Rand(40, 255), Rand(40, 255), Rand(40, 255), a0);
    c->EndColor(Rand(40, 255), Rand(40, 255), Rand(40, 255), a1);
    // The salute waits paused until the StartSalute callback releases it.
    State.Salute->Pause = 1;
    AddEmitter(State.Salute);
}

// Widgets that already exist are reused, so a repeated call adds no duplicates to the manager.
// Both dialogs start hidden, and the count of buildings built this visit starts from 0.
void TVillageMode::MakeScreenWidgets() {
    if (!State.UpgradeDialog) {
        State.UpgradeDialog = std::make_shared<TUpgradeDialog>();
        if (gWidgetManager) gWidgetManager->AddWidget(State.UpgradeDialog);
    }
    State.UpgradeDialog->SetHided(1);
    if (!TrophyDialog) {
        TrophyDialog = std::make_shared<TTrophyDialog>();
        if (gWidgetManager) gWidgetManager->AddWidget(TrophyDialog);
    }
    TrophyDialog->SetHided(1);
    gBuiltThisVisit = 0;
    if (!Panel) {
        Panel = std::make_shared<TPanel>();
        if (gWidgetManager) gWidgetManager->AddWidget(Panel);
    }
    // The offers prepared from here on lock or unlock this panel's BUILD.
    SharePanel();
    Panel->StartShow();
}

// ---- LoadVillage ----

int TVillageMode::LoadVillage() {
    State.MatchCampFireToCentre();
    const int stage = CurrentStage();
    const TVillageProgress progress = gVillageHooks.Progress();
    if (!progress.data)
        LogWrite(progress.profile ? "The current player has no saved progress; the visit is neither resumed nor saved"
                                  : "No current player; the visit is neither resumed nor saved",
                 LOG_WARNING, "");
    // A save is resumed when it is past stage 1 and not behind the current stage. With a saved
    // stage of 5, a current stage of 4 or 5 resumes, while 6 starts a new stage.
    if (progress.data && progress.Stage > 1 && progress.Stage >= stage)
        Resume();
    else
        NewStage();
    if (Panel) {
        // The stage is read again because Resume may have just changed it in gGame.
        const int s = CurrentStage();
        if (s == 1) Panel->Lock(1, 1);
        if (s == 2 || s == 3) Panel->Lock(0, 1);
    }
    RunStageEntry();
    // LoadSnow already set this to 0, but the resumed save and the stage entry have run since, so
    // it is set once more.
    if (gVillageType == VILLAGE_SNOW) State.Data.Portal_state = 0;
    return 0;
}

// Restores the saved stage. Stage and level are set before the profile data is loaded, and the
// counters and walk graph are updated after it, so that they follow the restored player and
// village.
void TVillageMode::Resume() {
    const TVillageProgress progress = gVillageHooks.Progress();
    if (gGame) gGame->Stage = progress.Stage;
    TLevel::SetLevel(progress.Level);
    gVillageHooks.LoadProfileData();
    if (Panel && gPlayer) Panel->JumpCounters(gPlayer->money, gPlayer->scores);
    TNode::UpdateGraph();
    TimeStop = 0;
    // The save decides the fire, not what the screen held before: a centre
    // bought and then undone by leaving the stage leaves the ring and its
    // fire as they were saved.
    State.MatchCampFireToCentre();
    NextDayTime();
}

// Opens a stage that has no save to resume. Stage 1 just sets the time of day and the fire; later
// stages also bring newcomers and the two guides out of the cave and then save.
void TVillageMode::NewStage() {
    const int stage = CurrentStage();
    if (stage == 1) {
        State.Data.DayTime = EVENING2;
        TimeStop = 1;
        NextDayTime();
        if (State.CampFire) State.CampFire->state = 0;
    } else {
        TimeStop = 0;
    }
    if (stage != 1) {
        if (stage == 2) {
            State.Data.DayTime = MORNING1;
            NextDayTime();
        }
        if (stage >= 3) {
            RainGenTime = gTime;
            RainLifeTime = Rand(2, 5) * 10000;
            // Times are in milliseconds. A coin toss picks a short wait of 10 to 20 seconds or a
            // long one of 60 to 120, and the rain's life is 20 to 50 seconds, all in steps of ten.
            RainStartTime = Rand(0, 1) ? Rand(1, 2) * 10000 : Rand(6, 12) * 10000;
        }
        int n = 1;
        if ((gVillageType == VILLAGE_DESERT && stage >= 3 && stage <= 9) || (gVillageType == VILLAGE_SNOW && stage >= 19 && stage <= 22))
            n = 2;
        if (gVillageType == VILLAGE_SNOW && stage == 36) n = 0;
        // Damage above 1 adds that many newcomers less one: at desert stage 5, damage 3 gives 2 +
        // 2 = 4. This follows the stage 36 rule, so damage can bring newcomers even there.
        if (State.Data.ParaziteDamage > 1) {
            n += State.Data.ParaziteDamage - 1;
            State.Data.ParaziteDamage = 0;
        }
        const bool early = stage == 2;
        struct {
            int id, colour, text;
        } guides[] = {{TVillageCreature::Ell_id, TVillageCreature::YELLOW, 34},
                      {TVillageCreature::Red_id, TVillageCreature::RED, 35}};
        // The newcomers stop where the village holds as many villagers as a
        // save keeps, with room left for the guides who come back.
        int room = kMaxSavedVillagers - (gCreatureList ? static_cast<int>(gCreatureList->Count()) : 0);
        // A guide who is absent reserves one place. With three places free and one guide missing,
        // room is 2, so four planned newcomers become two.
        for (const auto& g : guides) room -= TVillageCreature::SearchByID(g.id) ? 0 : 1;
        // Room can be negative in an overfull village; raising it to 0 keeps the upper bound of
        // std::clamp from falling below the lower one, which would be undefined.
        n = std::clamp(n, 0, std::max(room, 0));
        for (int i = 0; i < n; ++i) {
            auto c = TVillageCreature::CreateRandom(0, "");
            if (c) ComeOutOfCave(c, early ? Rand(100, 1500) : Rand(1000, 7000), Cave_x, Cave_y);
        }
        for (const auto& g : guides) {
            if (TVillageCreature::SearchByID(g.id)) continue;
            // The fixed ID is what lets SearchByID find the guide at later stages. The new guide
            // is placed by the loop below, not here.
            if (auto c = TVillageCreature::CreateRandom(g.colour, gStringText[g.text])) c->ID = g.id;
        }
        if (gCreatureList)
            for (const auto& c : *gCreatureList) {
                if (c->ID != TVillageCreature::Ell_id && c->ID != TVillageCreature::Red_id) continue;
                // Guides who stayed in the village are treated like new ones: they leave any house
                // first, then are hidden and sent out of the cave.
                c->OuttaHouse();
                ComeOutOfCave(c, early ? Rand(100, 1500) : Rand(1000, 7000), Cave_x, Cave_y);
            }
        TNode::UpdateGraph();
        // Saving comes last, so the save includes the newcomers, the guides and the spent damage.
        // Without a progress record nothing is saved.
        if (gVillageHooks.Progress().data) gVillageHooks.SaveProfile();
    }
}

int TVillageMode::DePress(int id) {
    // Other answers leave the game as it is; OK requests the restart.
    if (id == ANSWER_OK) {
        Restart = 1;
        if (gFade) gFade->set = 0;
    }
    return 0;
}

void ResetVillageModeGlobals() {
    gVillage = nullptr;
    gVillageType = 0;
    gBuiltThisVisit = 0;
}

// Fills the callbacks through which other village code drives this screen and asks about it. With
// no screen, the actions do nothing and the questions answer false.
void TVillageMode::BindVillageState() {
    TVillageState& w = State;
    State.GameComplete = State.Closing = State.Showing = 0;
    State.SaluteUpdTime = State.ParaziteModeTime = 0;
    // The slots hold the screen weakly: a screen thrown away leaves them idle.
    auto self = [] { return gVillage; };
    auto panel = [self]() -> std::shared_ptr<TPanel> {
        auto v = self();
        return v ? v->Panel : nullptr;
    };
    w.ParaziteModeEnd = [self](const std::shared_ptr<TVillageCreature>& prey) {
        if (auto v = self()) v->ParaziteModeEnd(prey);
    };
    w.ShowPanel = w.PanelStartShow = [panel] {
        if (auto p = panel()) p->StartShow();
    };
    w.HidePanel = w.PanelStartHiding = [panel] {
        if (auto p = panel()) p->StartHiding();
    };
    w.LockPanelButton = [panel](int button, int locked) {
        auto p = panel();
        if (!p) return;
        // Any value other than the PLAY and BUILD constants selects the trophy button.
        const TButtonWidgetPtr& b = button == PANEL_BUTTON_PLAY    ? p->Button_PLAY
                                    : button == PANEL_BUTTON_BUILD ? p->Button_BUILD
                                                                   : p->Button_TROPHY;
        if (b) b->locked = locked;
    };
    w.ScrollTo = [self](float x, float speed) {
        if (auto v = self()) v->ScrollTo(x, speed);
    };
    w.StartSalute = [self] {
        auto v = self();
        if (!v || !v->State.Salute) return;
        v->State.Salute->Pause = 0;
        v->State.SaluteUpdTime = gTime;
    };
    w.HideFrames = [self] {
        auto v = self();
        if (!v) return;
        if (v->TrophyDialog) v->TrophyDialog->SetHided(1);
        if (v->State.UpgradeDialog) v->State.UpgradeDialog->SetHided(1);
    };
    w.UpgradeDialogShown = [self] {
        auto v = self();
        return v && v->State.UpgradeDialog && v->State.UpgradeDialog->Visible;
    };
    w.SetPanelPoints = [panel](int points) {
        if (auto p = panel(); p && p->Points) p->Points->TargetAmmount = points;
    };
    w.StartRaid = [self](int n) {
        if (auto v = self()) v->ParaziteModeStart(n);
    };
    w.CreateZeppelin = [self] {
        if (auto v = self(); v && !v->State.Zeppelin) v->State.Zeppelin = TZeppelin::Create();
    };

    // What the buildings' hover test and their Clear ask of the village.
    TUpgradeHooks& u = gUpgradeHooks;
    u.RaidRunning = [self] {
        auto v = self();
        return v && v->State.ParaziteMode != 0;
    };
    u.CreatureHovered = [] { return gHoveredCreature != nullptr; };
    u.BuildDialogShown = [self] {
        auto v = self();
        return v && v->State.UpgradeDialog && v->State.UpgradeDialog->Visible;
    };
    u.InputOff = [self] {
        auto v = self();
        return v && v->State.UserInputEnable == 0;
    };
    u.Scrolling = [self] {
        auto v = self();
        return v && v->Scroll_dx != 0;
    };
    u.ClearVillageFlags = [self] {
        if (auto v = self()) std::fill(std::begin(v->State.Data.Buildings), std::end(v->State.Data.Buildings), 0);
    };
}

// Copies the panel's handles into State for code that knows just the state. It must be called
// again whenever Panel is made or dropped, or State keeps the old parts.
void TVillageMode::SharePanel() {
    TVillageState& w = State;
    w.Button_PLAY = Panel ? Panel->Button_PLAY : nullptr;
    w.Button_BUILD = Panel ? Panel->Button_BUILD : nullptr;
    w.Money = Panel ? Panel->Money : nullptr;
    w.Points = Panel ? Panel->Points : nullptr;
    // The story asks for another scrolling speed by setting it; 0 is no request.
    if (w.Scroll_speed != 0) {
        Scroll_speed = w.Scroll_speed;
        w.Scroll_speed = 0;
    }
}
