// Bonuses, bosses and parasites: what a bonus box does when it goes, how
// every removal bursts, how parasites and yetis infect the boxes that touch
// them, how bosses hop, and the coins of opened chests. The operations are
// TBlock's (block.h: BonusApply, Explode, UpdateParaziteEffects); their
// bodies live in bonuses.cpp with the helpers below.
#pragma once

#include <string>

#include "framework/effects/particles.h"
#include "puzzle/blocks/block.h"

// An emitter of the effect `effectId` at (x, y), handed to the game
// interface (which updates, draws and drops it); cut makes it shed particles
// while the frame rate is low. A missing effect gives an emitter that makes
// nothing.
TEmitterPtr EmitAt(float x, float y, const std::string& effectId, int drawUnder = 0, int cut = 0);

// The first step of the frame's box update: while the coins of the last
// opened chest reach the money counter, the counter runs and glows once; when
// they are gone the counter shows its target at once.
void UpdateChestCoins();
