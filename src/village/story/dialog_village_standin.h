// STAND-IN for the village story dialog: the villagers and the raids start
// story lines with TDialogVillage::Create(id, delay, locked). Until the story
// dialog arrives, a request is only written down (and logged), so the
// callers and their tests can see which line would start when.
#pragma once

#include <vector>

struct TDialogVillageRequest {
    int id = 0;      // dialog script id
    int delay = 0;   // ms before it opens
    int locked = 0;  // 1: its close button is locked
    int time = 0;    // gTime of the request
};

class TDialogVillage {
public:
    // Asks for story line `id` to open after `delay` ms; always 0.
    static int Create(int id, int delay, int locked);
    // Removes every village story dialog (the stand-in forgets nothing).
    static int Clear() { return 0; }
};

// 1 while a village story dialog is live.
extern int gVillageDialogActive;

// Every request since the last reset, oldest first.
extern std::vector<TDialogVillageRequest> gDialogVillageRequests;

void ResetDialogVillageStandin();
