/*
 * Answers each dialog request by noting its id, delay, lock and the current gTime in a list and
 * logging it; resetting empties the list.
 */
#include "village/story/dialog_village_standin.h"

#include <string>

#include "framework/core/main_loop.h"
#include "framework/text/log.h"

std::vector<TDialogVillageRequest> gDialogVillageRequests;
int gVillageDialogActive = 0;

int TDialogVillage::Create(int id, int delay, int locked) {
    gDialogVillageRequests.push_back({id, delay, locked, gTime});
    LogWrite("Story line " + std::to_string(id) + " asked for", LOG_MESSAGE, "");
    return 0;
}

void ResetDialogVillageStandin() {
    gDialogVillageRequests.clear();
    gVillageDialogActive = 0;
}
