// Shared by the control tests: a listener that writes down what it is told,
// pictures and a bitmap font made in code, and a fixture that runs real
// frames with input injected through the platform's event queue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/bmfont.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/widgets/widget_manager.h"
#include "platform/event_inject.h"
#include "platform/graphics.h"
#include "driver/scripted_driver.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "support/test_screen.h"

using TEventLog = std::vector<std::string>;

inline int CountOf(const TEventLog& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
}

// A listener widget that records every event it receives, and the values.
class TRecordingListener : public TWidget {
public:
    TEventLog log;
    std::vector<float> values;
    int DePress(int id) override { return Note("DePress" + std::to_string(id)); }
    int EventMouseEnter(int id) override { return Note("Enter" + std::to_string(id)); }
    int EventMouseLeave(int id) override { return Note("Leave" + std::to_string(id)); }
    int EventMouseOver(int id) override { return Note("Over" + std::to_string(id)); }
    int CheckBoxChecked(int id, int state) override {
        return Note("Checked" + std::to_string(id) + "=" + std::to_string(state));
    }
    int ScrollBarChanged(int id, float value) override {
        values.push_back(value);
        return Note("Scroll" + std::to_string(id));
    }
    int Count(const std::string& entry) const { return CountOf(log, entry); }

private:
    int Note(const std::string& e) {
        log.push_back(e);
        return 0;
    }
};

// A picture filled with one colour per frame (0xAARRGGBB).

// A bitmap font whose printable characters are solid 6x12 blocks on an
// 8-pixel pitch; its line height is 20.
inline TBMFontPtr BlockFont() {
    auto font = std::make_shared<TBMFont>();
    font->Name = "blocks";
    font->Height = 20;
    font->Pages.push_back(SolidImage(8, 16, 0xFFFFFFFFu));
    font->PageCount = 1;
    for (int code = 32; code < 127; ++code) {
        auto c = std::make_shared<TBMChar>();
        c->id = code;
        c->width = code == ' ' ? 0 : 6;
        c->height = code == ' ' ? 0 : 12;
        c->yoffset = 4;
        c->xadvance = 8;
        font->Chars.push_back(c);
    }
    font->CharCount = static_cast<int>(font->Chars.size());
    font->RebuildIndex();
    return font;
}

// Whether the pixel is the colour within `tolerance` per channel (widgets are
// drawn tinted by the manager's 254-white).
inline bool Near(uint32_t rgb, uint32_t want, int tolerance = 2) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = (rgb >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (a - b > tolerance || b - a > tolerance) return false;
    }
    return true;
}

class ControlsTest : public ::testing::Test, protected TFrameSteps {
protected:
    void SetUp() override {
        ASSERT_TRUE(Reset());
        listener = std::make_shared<TRecordingListener>();
    }
    // A clean framework whose click sounds land in `sounds`.
    bool Reset() {
        if (!ResetFramework()) return false;
        // The pointer starts in a corner no control of the tests covers.
        InjectMouseMove(799, 599);
        Frame();
        sounds.clear();
        gPlaySoundHook = [this](const std::string& id, float volume, int duplicate) {
            sounds.push_back(id);
            return 0;
        };
        return true;
    }
    void TearDown() override {
        gPlaySoundHook = DefaultPlaySound;
        SetBMFont(nullptr);
    }

    void Click(int x, int y, int b = 1) {
        Move(x, y);
        Button(b, true, x, y);
        Button(b, false, x, y);
    }
    TFakeClockScope clock_;
    std::vector<std::string> sounds;
    std::shared_ptr<TRecordingListener> listener;
};
