// The fixture of the drawing tests that share the suite name ScreenTest: one
// class for all of them, as a test program holds one fixture per suite.
#pragma once

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "support/test_screen.h"

// The headless display open with the drawing state at rest and the handle at
// the corner; afterwards the scale, turn and origin put back and the display
// closed.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenTestScreen()) << "no headless display";
        SetHandle(0, 0);
    }
    void TearDown() override {
        SetScale(1, 1);
        SetRotation(0);
        SetOrigin(0, 0);
        CloseGraphics();
    }
};
