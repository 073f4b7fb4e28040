/*
 * Holds the shared list of level records, which a reset empties.
 */
#include "frontend/level_record.h"

TList<TLevelRecord> gLevelRecords;

int TLevelRecord::Load() { return 0; }

void ResetLevelRecordGlobals() { gLevelRecords.Clear(); }
