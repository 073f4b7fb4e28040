/*
 * Gives the rest of the village access to the screen's state and keeps the walkability map, which
 * is a global outside that state. VillageState() needs the screen to exist and throws otherwise,
 * and ScrollVillageTo goes through it, so it has the same need. The map can be loaded and reset
 * without a screen.
 */
#include "village/village_state.h"

#include <stdexcept>

#include "framework/effects/particles.h"
#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "village/effects/camp_fire.h"
#include "village/screen/village_screen.h"

TPixmapPtr gWalkability;

namespace {
const char* WalkabilityPath(int villageType) {
    // Every type other than snow gets the desert map, as CavePoint gives it the desert cave.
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

void TVillageState::DropCampFire() {
    // Kill comes before the release, because clearing the pointer alone would only give up this
    // one reference.
    if (CampFire) CampFire->Kill();
    CampFire = nullptr;
}

void TVillageState::MatchCampFireToCentre() {
    if (Data.Built(UPGRADE_FLAG_CENTER))
        DropCampFire();
    else if (!CampFire)
        CampFire = TCampFire::Create();
}

int LoadWalkability(int villageType) {
    const std::string path = WalkabilityPath(villageType);
    // The old map goes first, so a failed load cannot leave the previous village's map in use.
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

TVillageState& VillageState() {
    if (!gVillage) throw std::logic_error("the village's state was reached before the village screen was made");
    return gVillage->State;
}

void ScrollVillageTo(float x, float speed) {
    if (VillageState().ScrollTo) VillageState().ScrollTo(x, speed);
}

void ResetVillageState() {
    if (gVillage) gVillage->State.Data = TVillageData{};
    gWalkability = nullptr;
}
