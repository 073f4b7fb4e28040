/*
 * Holds the state the villagers share, the list of running particle emitters, and the picture of
 * where the village can be walked. Emitters enter through AddEmitter and leave in UpdateEmitters
 * once they are dead. The village type selects both the walkability picture and the cave position.
 * After ResetVillagerWorld the picture is gone until LoadWalkability runs again.
 */
#include "village/villagers/villager_world.h"

#include "framework/effects/particles.h"
#include "framework/resources/archive.h"
#include "framework/text/log.h"

TVillagerWorld gVillagerWorld;
TPixmapPtr gWalkability;

namespace {
// Every type other than VILLAGE_SNOW, including 0, gets the desert map; CavePoint falls back the
// same way.
const char* WalkabilityPath(int villageType) {
    return villageType == VILLAGE_SNOW ? "data/img/villages/snow/walkability.jpg"
                                       : "data/img/villages/desert/walkability.jpg";
}
}  // namespace

void TVillagerWorld::AddEmitter(const std::shared_ptr<TEmitter>& e) {
    // Null is dropped here because UpdateEmitters dereferences each entry unchecked.
    if (e) Emitters.AddLast(e);
}

void TVillagerWorld::UpdateEmitters(float dt) {
    for (const auto& e : Emitters) {
        e->Update(dt);
        // Death is read after Update, so an emitter that dies in this step leaves the list in the
        // same pass.
        if (e->Death) Emitters.Remove(e);
    }
}

int LoadWalkability(int villageType) {
    const std::string path = WalkabilityPath(villageType);
    // Cleared before opening, so a failed load cannot leave the previous village's map in use.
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

void ResetVillagerWorld() {
    gVillagerWorld.ParaziteMode = 0;
    gVillagerWorld.ParaziteDamage = 0;
    gVillagerWorld.ParaziteModeTime = 0;
    // The one flag that resets to 1: input starts enabled.
    gVillagerWorld.UserInputEnable = 1;
    gVillagerWorld.DayTime = 0;
    gVillagerWorld.VillageColor = nullptr;
    // The reference matters: a copy would leave the array unchanged.
    for (int& b : gVillagerWorld.Buildings) b = 0;
    gVillagerWorld.Emitters.Clear();
    gVillagerWorld.ParaziteModeEnd = nullptr;
    gVillagerWorld.ShowPanel = nullptr;
    gVillagerWorld.Closing = gVillagerWorld.Showing = 0;
    gVillagerWorld.Salute = nullptr;
    gVillagerWorld.SaluteUpdTime = 0;
    gVillagerWorld.UpgradeDialog = nullptr;
    gVillagerWorld.Button_BUILD = gVillagerWorld.Button_PLAY = nullptr;
    gVillagerWorld.Money = gVillagerWorld.Points = nullptr;
    gVillagerWorld.ScrollTo = nullptr;
    gVillagerWorld.PanelStartShow = gVillagerWorld.PanelStartHiding = nullptr;
    gVillagerWorld.CreateZeppelin = nullptr;
    gVillagerWorld.Gate = nullptr;
    gVillagerWorld.QuakeEffect = nullptr;
    gVillagerWorld.Zeppelin = nullptr;
    gVillagerWorld.HidePanel = nullptr;
    gVillagerWorld.LockPanelButton = nullptr;
    gVillagerWorld.StartSalute = nullptr;
    gVillagerWorld.HideFrames = nullptr;
    gVillagerWorld.Scroll_speed = 0;
    gVillagerWorld.GameComplete = 0;
    gVillagerWorld.UpgradeDialogShown = nullptr;
    gVillagerWorld.SetPanelPoints = nullptr;
    gVillagerWorld.StartRaid = nullptr;
    gWalkability = nullptr;
}
