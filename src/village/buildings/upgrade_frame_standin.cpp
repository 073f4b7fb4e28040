/*
 * Draws the shown, finished buildings in list order, shadow and picture together in one pass and
 * the Over pictures in another; the remaining per-frame calls do nothing and return 0.
 */
#include "village/buildings/upgrade_frame_standin.h"

#include "platform/graphics.h"
#include "village/buildings/upgrades.h"

int UpdateUpgrades(float) { return 0; }

int DrawUpgrades() {
    for (const TUpgradePtr& u : gUpgradeList) {
        if (u->Hide || !u->built) continue;
        if (u->Shadow) DrawImage(u->Shadow, u->x, u->y);
        if (u->Image) DrawImage(u->Image, u->x, u->y);
    }
    return 0;
}

int DrawUpgradesShadows() { return 0; }

int DrawOver() {
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide && u->built && u->Over) DrawImage(u->Over, u->x, u->y);
    return 0;
}

int DrawRents() { return 0; }

int SettleAllCreatures() { return 0; }
