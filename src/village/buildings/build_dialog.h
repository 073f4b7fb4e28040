// The build dialog. STAND-IN: a hidden widget with the calls the village
// screen and its panel make; the build dialog replaces the insides, keeping
// these names.
#pragma once

#include "framework/widgets/widget.h"

class TUpgradeDialog : public TWidget {
public:
    // Recomputes what the dialog offers.
    virtual int PrepareUpgrades() { return 0; }
    // 1 when something can be offered (the stand-in: always).
    virtual int CheckUpgrades() { return 1; }
    // Slides in.
    virtual int StartShow() { return 0; }
};
