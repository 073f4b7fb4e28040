#include "village/village_state.h"

#include "framework/effects/particles.h"
#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "village/screen/village_screen.h"

TPixmapPtr gWalkability;

namespace {
TVillageState& Standalone() {
    static TVillageState state;
    return state;
}

const char* WalkabilityPath(int villageType) {
    return villageType == VILLAGE_SNOW ? "data/img/villages/snow/walkability.jpg"
                                       : "data/img/villages/desert/walkability.jpg";
}
}  // namespace

void TVillageState::AddEmitter(const std::shared_ptr<TEmitter>& e) {
    if (e) Emitters.AddLast(e);
}

void TVillageState::UpdateEmitters(float dt) {
    for (const auto& e : Emitters) {
        e->Update(dt);
        if (e->Death) Emitters.Remove(e);
    }
}

int LoadWalkability(int villageType) {
    const std::string path = WalkabilityPath(villageType);
    gWalkability = nullptr;
    if (TStreamPtr s = OpenResourceStream(path)) {
        gWalkability = LoadPixmap(*s);
        CloseStream(s);
    }
    if (gWalkability) return 1;
    LogWrite("Walkability map missing or unreadable: " + path + "; no point of the village is walkable",
             LOG_ERROR, "");
    return 0;
}

void CavePoint(int villageType, float& x, float& y) {
    if (villageType == VILLAGE_SNOW) {
        x = 290;
        y = 180;
    } else {
        x = 255;
        y = 115;
    }
}

TVillageState& VillageState() { return gVillage ? gVillage->State : Standalone(); }

void TVillageState::Reset() {
    ParaziteMode = 0;
    ParaziteDamage = 0;
    ParaziteModeTime = 0;
    UserInputEnable = 1;
    DayTime = 0;
    VillageColor = nullptr;
    for (int& b : Buildings) b = 0;
    Emitters.Clear();
    ParaziteModeEnd = nullptr;
    ShowPanel = nullptr;
    Closing = Showing = 0;
    Salute = nullptr;
    SaluteUpdTime = 0;
    UpgradeDialog = nullptr;
    Button_BUILD = Button_PLAY = nullptr;
    Money = Points = nullptr;
    ScrollTo = nullptr;
    PanelStartShow = PanelStartHiding = nullptr;
    CreateZeppelin = nullptr;
    Gate = nullptr;
    QuakeEffect = nullptr;
    Zeppelin = nullptr;
    CampFire = nullptr;
    HidePanel = nullptr;
    LockPanelButton = nullptr;
    StartSalute = nullptr;
    HideFrames = nullptr;
    Scroll_speed = 0;
    GameComplete = 0;
    UpgradeDialogShown = nullptr;
    SetPanelPoints = nullptr;
    StartRaid = nullptr;
}

void ResetVillageState() {
    Standalone().Reset();
    if (gVillage) gVillage->State.Reset();
    gWalkability = nullptr;
}
