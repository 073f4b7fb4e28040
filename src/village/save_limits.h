// What a save may hold: the one set of bounds the village keeps while it
// plays, the save's writer checks before it writes and its reader enforces.
// A village that stays inside them is always written and always read back.
#pragma once

#include <cstdint>

#include "puzzle/world/player_bounds.h"

// A save file is at most this long; a longer file is taken as damaged
// without being read into memory. The bounds below keep every save the game
// writes well inside it (save_codec.cpp proves it).
constexpr int64_t kMaxSaveFileSize = 16 * 1024 * 1024;

// Villagers of one village, story characters and a raid's parasites
// included. Each village's huts house 54 villagers; with the story
// characters, the parasites and the newcomers still without a home a played
// village stays near a hundred. The bound leaves room above that, and keeps
// a village's frame and memory small whatever a file says. A raid takes at
// most this many villagers, and a stage brings newcomers only while the
// village holds fewer.
constexpr int32_t kMaxSavedVillagers = 256;
// Buildings: each village's building list has at most 25.
constexpr int32_t kMaxSavedBuildings = 64;
// Trophy records: the game has twelve trophies.
constexpr int32_t kMaxSavedTrophies = 64;
// How far from the village's corner a villager may stand either way. The
// villagers keep to the village's few screens; the bound keeps a position
// exact as a float and far inside the int range wherever it is used.
constexpr int32_t kMaxSavedCoordinate = 1000000;
// The saved stage and level: far above the game's stages and levels, and far
// enough below the int range that counting on from them cannot overflow.
constexpr int32_t kMaxSavedStage = 9999;
constexpr int32_t kMaxSavedLevel = 9999;
// A villager's name and the names of buildings and trophies, in characters:
// the game's own are a few dozen at most. A longer one in a file is cut.
constexpr int32_t kMaxSavedTextLength = 255;
// Points and coins: the player's own bounds, which the game keeps while it
// plays. A file's value outside 0..bound is brought to the bound.
constexpr int32_t kMaxSavedScores = kMaxPlayerScores;
constexpr int32_t kMaxSavedMoney = kMaxPlayerMoney;
