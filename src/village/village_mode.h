// The village screen. STAND-IN: only what the shell calls and reads today,
// and a panel whose PLAY button starts the stage's level, so the campaign
// plays on from stage to stage; the village mode replaces the insides,
// keeping these names.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget.h"
#include "platform/list.h"

class TVillageMode : public TWidget {
public:
    int PlayTime = 0;             // gTime when the village was last shown
    float Closing_scale = 1.0f;   // zoom while the screen opens or closes
    float Scroll_x = 0;           // horizontal scroll in pixels; 0 while hidden

    // 0 shows the village, 1 hides it (and adds the visit to gTotalPlayTime).
    int SetHided(int hidden) override;
    // Loads village type 1 (desert) or 2 (snow); nothing for 0 or the current type.
    virtual int Load(int type);
    int Draw() override;
    int DePress(int id) override;

    enum { Button_PLAY_ID = 1 };

private:
    bool visiting_ = false;  // shown since the last SetHided(0)
    TImagePtr back_, panel_;
    TButtonWidgetPtr play_;
};

class TUpgrade {};

extern std::shared_ptr<TVillageMode> gVillage;
// The current village type: 0 until a village loads, then 1 desert or 2 snow.
extern uint8_t gVillageType;
// The current village's buildings.
extern TList<TUpgrade> gUpgradeList;

// Puts gVillage, gVillageType and gUpgradeList back to their start values.
void ResetVillageModeGlobals();
