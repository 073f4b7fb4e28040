// The close question stands in front of the close request's hook it finds
// and hands on to it whatever it lets through, instead of taking its place.
#include <gtest/gtest.h>

#include "app/close_question.h"
#include "framework/core/main_loop.h"

namespace {

TEST(CloseQuestion, ACloseWithNothingToLoseGoesOnToTheHookItFound) {
    int passed = 0;
    gTerminateHook = [&passed] { return ++passed, 0; };
    InstallCloseQuestion();
    // No stage with unsaved buildings (no player at all): every close goes
    // through to the hook that was there before.
    gTerminateHook();
    gTerminateHook();
    EXPECT_EQ(passed, 2);
    gTerminateHook = DefaultTerminateHook;
    ResetCloseQuestionGlobals();
}

}  // namespace
