// The real game's screens in a test: the start-up run headless (OpenGameScreens)
// in a fresh per-user folder, the program folder as the working folder and a
// clock of its own moved by the frames; every global put back afterwards.
// Skipped when the program folder has not been generated.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/app_reset.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "framework/widgets/widget.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "support/frame_steps.h"
#include "support/test_env.h"

class GameScreensTest : public ::testing::Test {
protected:
    std::unique_ptr<TTempHome> home_;
    std::unique_ptr<TFakeClockScope> clock_;
    std::string previous_;

    void SetUp() override {
        if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
        home_ = std::make_unique<TTempHome>();
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
        clock_ = std::make_unique<TFakeClockScope>();
        ASSERT_GE(OpenGameScreens(), 0);
    }
    void TearDown() override {
        if (!home_) return;
        ResetAllGlobals();
        clock_.reset();
        ChangeDir(previous_);
    }

    // Undrawn frames until `done` holds, at most `limit`; whether it did.
    static bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) LoopFrames(1, false);
        return done();
    }
    // The mouse moved onto the middle of the widget and clicked there, with
    // frames between.
    static void Click(const TWidgetPtr& w) {
        ClickScreenAt(static_cast<int>(w->_x) + w->_width / 2, static_cast<int>(w->_y) + w->_height / 2);
    }
};
