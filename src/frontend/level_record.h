// Level records (best results per level). STAND-IN: the list and its load.
#pragma once

#include "platform/list.h"

class TLevelRecord {
public:
    // Reads "records.dat" of the data folder into gLevelRecords. Returns 0.
    static int Load();
};

extern TList<TLevelRecord> gLevelRecords;

void ResetLevelRecordGlobals();
