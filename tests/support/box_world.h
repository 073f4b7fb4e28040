// A fresh puzzle world for tests of the boxes: empty box list and default
// statics, a seeded random generator, a new world engine and game screen,
// and the game clock at the value the tests count from. The test harness
// puts all of it back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/main_loop.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/world.h"
#include "support/test_env.h"

class TBoxWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPuzzleGlobals();
        SeedTestRandom();
        gWorld = std::make_shared<TWorld>();
        gGame = std::make_shared<TGame>();
        gTime = 1000000;
    }
};
