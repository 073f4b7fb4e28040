// The story stages' entries: what each visit to the village starts, one row
// per stage (a story dialog, characters, scenes, locks). LoadVillage runs
// the row of gGame->Stage at every showing, on a resumed visit as on a new one.
#pragma once

class TVillageMode;

struct TStageRow {
    int stage;
    int dialog;  // story line id, 0 none
    int delay;   // ms before it opens
    int closeLocked;
    void (*before)(TVillageMode&);  // actions before the dialog, or null
    void (*after)(TVillageMode&);   // actions after it, or null
    bool hidesPanel;                // slides the panel out (every dialog does)
    bool normalOnly;                // nothing at all in the Relaxed mode
};

// The row of a stage, or null for a stage with no entry.
const TStageRow* FindStageRow(int stage);
// Runs a stage's row on the village: null does nothing.
void RunStageRow(TVillageMode& village, const TStageRow* row);
