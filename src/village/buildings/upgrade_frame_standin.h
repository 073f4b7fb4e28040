// STAND-IN for the buildings' frame work (construction, residents, rent
// signs and their drawing replace it, as TUpgrade's statics of the same
// names): the screen calls these every frame. The stand-in draws every
// shown building's shadow and picture, and settles nobody.
#pragma once

int UpdateUpgrades(float dt);
int DrawUpgrades();
int DrawUpgradesShadows();
int DrawOver();
int DrawRents();
// Every villager into its home.
int SettleAllCreatures();
