// The most points and coins a player holds: far above what a whole game
// earns, and far enough inside the int range that the counters that roll
// toward them never overflow. Nine digits: the counters fit them to their
// panels. The player keeps them while it plays and a save is held to them,
// so both read them here.
#pragma once

constexpr int kMaxPlayerScores = 999999999;
constexpr int kMaxPlayerMoney = 999999999;
