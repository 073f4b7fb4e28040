/*
 * Works out from the village's state what a press on PLAY should lead to, then judges what it did
 * lead to. The forecast, the count of dialog requests and whether the panel is already leaving
 * must be taken before the press, since the verdict rests on what changed after it. All of it is
 * read from the game's globals, and nothing here alters them.
 */
#include "monkey/play_rule.h"

#include "driver/dialog_record.h"
#include "puzzle/world/player.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/villagers/villager.h"

TPlayAnswer ExpectedPlayAnswer() {
    TPlayAnswer a;
    const TPanelPtr panel = gVillage ? gVillage->Panel : nullptr;
    if (!panel || !panel->Button_PLAY || panel->Button_PLAY->locked) {
        a.why = "PLAY is locked";
        return a;
    }
    if (gVillageDialogActive) {
        a.why = "a story dialog is up";
        return a;
    }
    const int stage = CurrentStage();
    const bool desert = gVillageType == VILLAGE_DESERT, snow = gVillageType == VILLAGE_SNOW;
    const bool asksForBuilding = (desert && stage >= 2 && stage <= 12) || (snow && stage >= 19 && stage <= 23);
    // gVillage can be followed unchecked here: a null one left panel null and returned above.
    const TUpgradeDialogPtr& build = gVillage->State.UpgradeDialog;
    const bool canBuy = build && build->CheckUpgrades() != 0;
    // The coins only go into the wording of why; whether something can be bought is
    // CheckUpgrades's answer.
    const int coins = gPlayer ? gPlayer->money : 0;
    a.kind = TPlayAnswer::Dialog;
    // The order ranks the answers: in the desert at stage 5, a pending quest gives 1021 even if
    // 1007's conditions hold too.
    if (gQuestPending && desert) {
        a.dialog = 1021, a.why = "a quest waits for its answer";
    } else if (asksForBuilding && gBuiltThisVisit == 0 && canBuy) {
        a.dialog = 1007, a.why = "nothing built this visit, " + std::to_string(coins) + " coins and something to buy";
    } else if (stage == 15 && TUpgrade::FindUpgrade("bridge") && !TUpgrade::FindUpgrade("bridge")->built) {
        a.dialog = 1051, a.why = "the bridge is not built";
    } else if (stage == 30) {
        a.dialog = 2021, a.why = "the last stage";
    } else if (build && build->Visible) {
        a.kind = TPlayAnswer::Nothing, a.why = "the build dialog is open";
    } else {
        a.kind = TPlayAnswer::Level;
        // True here means canBuy was false, or the 1007 branch would have been taken.
        a.fewCoins = asksForBuilding && gBuiltThisVisit == 0;
        a.why = !asksForBuilding       ? "the visit asks for no building"
                : gBuiltThisVisit != 0 ? "a building was finished this visit"
                                       : "nothing built this visit and too few coins (" + std::to_string(coins) +
                                             ") for any offer";
    }
    return a;
}

bool PlayAnswerHeld(const TPlayAnswer& expected, size_t requestsBefore, bool leavingBefore, std::string& instead) {
    const TPanelPtr panel = gVillage ? gVillage->Panel : nullptr;
    // Requests are told apart by count alone, so 3 before and 4 after means the press asked, and
    // the newest one's id is compared.
    const bool asked = gDialogVillageRequests.size() > requestsBefore;
    const int dialog = asked ? gDialogVillageRequests.back().id : 0;
    // A panel already leaving before the press is not credited to it, so an expected Level then
    // fails.
    const bool leaving = !leavingBefore && panel && panel->PressedID == panel->Button_PLAY_ID;
    instead = asked ? "dialog " + std::to_string(dialog) : leaving ? "the way into the level" : "nothing";
    switch (expected.kind) {
        case TPlayAnswer::Dialog: return dialog == expected.dialog && !leaving;
        case TPlayAnswer::Level: return !asked && leaving;
        case TPlayAnswer::Nothing: return !asked && !leaving;
    }
    return false;
}

bool PanelLeaving() {
    const TPanelPtr panel = gVillage ? gVillage->Panel : nullptr;
    return panel && panel->PressedID == panel->Button_PLAY_ID;
}
