/*
 * Defines the one shared camp fire pointer, null until something assigns it.
 */
#include "village/effects/camp_fire_standin.h"

std::shared_ptr<TCampFire> gCampFire;
