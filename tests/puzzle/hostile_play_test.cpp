// Hostile level packs played through the real game: the game's own levels 1
// to 4, each made hostile one way (boxes sized past every scene, a trolley
// carrying no box, gravity and time step each within range but not
// together, a number written with a blank), started as level select starts a
// level and played on the fake clock. Each level is refused with a log line
// saying why, or played: never won before the player's boxes took part (not
// in a second without a drop, nor at the first drop), its boxes where
// numbers can say. Nor is a level won on the strength of the one before.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/level_folder.h"
#include "framework/core/main_loop.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "puzzle/world/trolleys.h"
#include "shell/app/data_folder.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

using THostileMembers = std::vector<TLevelFolder::TMember>;

// Level n's members as the game ships them (its path is empty).
THostileMembers ShippedLevelMembers(int n) {
    const std::string base = std::string(LUMO_FIXTURES) + "/../../data-src/levels/level00" + std::to_string(n);
    THostileMembers m;
    for (const char* suffix : {".xml", "_world.xml", "_blocks.xml"})
        m.push_back({suffix, ReadTextFile(base + suffix)});
    return m;
}

std::string& MemberText(THostileMembers& m, const std::string& suffix) {
    for (auto& [s, text] : m)
        if (s == suffix) return text;
    m.push_back({suffix, ""});
    return m.back().second;
}

// Every value of the attribute in the member (the first `times` of them
// when given) set.
void SetMemberAttribute(THostileMembers& m, const std::string& suffix, const std::string& name,
                        const std::string& value, int times = -1) {
    std::string& text = MemberText(m, suffix);
    const std::string key = " " + name + "=\"";
    for (size_t at = text.find(key); at != std::string::npos && times != 0; at = text.find(key, at + 1), --times) {
        const size_t start = at + key.size(), end = text.find('"', start);
        text.replace(start, end - start, value);
    }
}

struct THostileLevel {
    const char* what;
    std::function<void(THostileMembers&)> make;
    const char* logged;  // what the level's log says of it ("": nothing asked)
    bool refused;
    // What holds of a level played, after its opening (none: nothing more).
    std::function<bool()> played = nullptr;
};

// One frame of the game's main loop, undrawn.
void UndrawnFrame() {
    RunLoopHooks();
    FinishFrame(BeginFrame(false), false);
}

// The level's opening, frame by frame until play begins (at most 400): the
// frames it took.
int PlayOpening() {
    int frames = 0;
    for (; frames < 400 && (gGame->PauseState != 0 || gGame->Paused != 0); ++frames) UndrawnFrame();
    return frames;
}

// A click over the middle of the field: the claw lets its box fall.
void DropTheBox() {
    InjectMouseButton(1, true, 400, 300);
    UndrawnFrame();
    InjectMouseButton(1, false, 400, 300);
}

bool BoxesAllFinite() {
    for (const TBlockPtr& b : gBlockList)
        for (const auto& p : {b->UpLeft, b->UpRight, b->DownLeft, b->DownRight, b->Center})
            if (p && !(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->radius))) return false;
    return true;
}

// Levels 1 to 4 (as many as there are rows), the one of each row made
// hostile by it, played in turn.
void PlayHostileLevels(const std::vector<THostileLevel>& rows) {
    ASSERT_TRUE(!rows.empty() && rows.size() <= 4u);
    const int levels = static_cast<int>(rows.size());
    TTempHome home;
    const std::string previous = CurrentDir();
    TLevelFolder folder(LUMO_GAME_DIR);
    for (int n = 1; n <= levels; ++n) {
        THostileMembers m = ShippedLevelMembers(n);
        for (const auto& [suffix, text] : m) ASSERT_FALSE(text.empty()) << "level " << n << suffix;
        rows[n - 1].make(m);
        ASSERT_TRUE(folder.AddLevel(n, m)) << n;
    }
    ASSERT_TRUE(ChangeDir(folder.Path()));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), levels);
    for (int n = 1; n <= levels; ++n) {
        const THostileLevel& r = rows[n - 1];
        SCOPED_TRACE(r.what);
        TakeLog(DataFolder());
        const bool started = StartLevelScreen(n, true);
        EXPECT_EQ(started, !r.refused);
        if (started) {
            // The opening, then a second of play without a drop: what the
            // pile does by itself in that time wins nothing.
            EXPECT_LT(PlayOpening(), 400) << "play began";
            for (int f = 0; f < 60 && !gGame->Complete; ++f) UndrawnFrame();
            EXPECT_EQ(gGame->Complete, 0) << "won without a drop";
            EXPECT_TRUE(BoxesAllFinite());
            if (r.played) {
                EXPECT_TRUE(r.played());
            }
            // Then a drop: the box let fall wins nothing before it is
            // matched or blown away, with the pile gone or not. (A row's
            // own check may have dropped one already: the claw takes its
            // next box first, and lets it go 600 ms after the last drop.)
            for (int f = 0; f < 200 && !gPlayer->box; ++f) UndrawnFrame();
            for (int f = 0; f < 10; ++f) UndrawnFrame();
            const TBlockPtr held = gPlayer->box;
            EXPECT_TRUE(held) << "the claw holds a box";
            DropTheBox();
            for (int f = 0; f < 60 && !gGame->Complete; ++f) UndrawnFrame();
            EXPECT_TRUE(held && held->Dropped) << "the box was dropped";
            EXPECT_EQ(gGame->Complete, 0) << "won at the first drop";
        }
        // The log writes a quote as "&apos;".
        const std::string log = std::regex_replace(TakeLog(DataFolder()), std::regex("&apos;"), "'");
        EXPECT_NE(log.find(r.logged), std::string::npos) << log;
    }
    ChangeDir(previous);
}

// Each box's size multiplies its links and particles. Sized 1 or 2 where
// the level placed boxes of 0.55, the pile burst out of the field in the
// opening and the level was won at 0:00; sized 20, or one box 3.4e38 (its
// particles no number, the checked build stopped), past every scene's: the
// size is brought to its range, and boxes that together would cover more
// than the screen are refused.
TEST(HostilePlay, BoxesSizedPastTheirPlacesArePlayed) {
    auto sized = [](const char* scale, int boxes) {
        return [=](THostileMembers& m) { SetMemberAttribute(m, "_blocks.xml", "scale", scale, boxes); };
    };
    PlayHostileLevels({
        {"every box sized 1", sized("1", -1), "", false},
        {"every box sized 2", sized("2", -1), "", false},
        // Brought to 5, its boxes would cover the screen four times over.
        {"every box sized 20", sized("20", -1), "holds more than 480000 square pixels of boxes: refused", true},
        {"one box sized 3.4e38", sized("3.4e38", 1), "gives a box's scale of 3.4e+38, outside 0.1..5: 5 is used",
         false},
    });
}

// Two trolleys, every box on one and none on the other: the first swept the
// pile standing in the field and the emptied trolley won the level at 0:00.
// The empty one is not built, whichever it is: the other is numbered again
// and brings the boxes in.
TEST(HostilePlay, ATrolleyCarryingNoBoxIsNotBuilt) {
    auto twoTrolleys = [](const char* carrying) {
        return [=](THostileMembers& m) {
            SetMemberAttribute(m, "_blocks.xml", "trolley", carrying);
            MemberText(m, "_trolley.xml") =
                "<trolleys>\n<trolley id=\"1\" time=\"90000\"/>\n<trolley id=\"2\" time=\"90000\"/>\n</trolleys>\n";
        };
    };
    const char* logged = "1 of its 2 trolleys carry none of its boxes: played without them";
    // The one trolley left, the level's boxes its own, is the one in the
    // field (its boxes may have matched away by then).
    auto bringsTheBoxes = [] {
        return gTrolleyList.Count() == 1 && gCurrentTrolley && !gCurrentTrolley->deleted &&
               gCurrentTrolley->ID == 1;
    };
    PlayHostileLevels({{"level 1, the second empty", twoTrolleys("1"), logged, false, bringsTheBoxes},
                       {"level 2, the first empty", twoTrolleys("2"), logged, false, bringsTheBoxes},
                       {"level 3, the second empty", twoTrolleys("1"), logged, false, bringsTheBoxes},
                       {"level 4, the first empty", twoTrolleys("2"), logged, false, bringsTheBoxes}});
}

// Gravity, time step and relaxation passes each within its range, or
// together not: gravity -1000 lifted every box out of the field (won at
// 0:00); 1000 at a step of 1 with 255 passes took 147 ms a frame. Gravity
// 1000 at the levels' step lands hard but keeps its frames within budget.
TEST(HostilePlay, WorldsWhoseNumbersDoNotGoTogetherAreRefused) {
    auto world = [](const char* gravity, const char* timestep, const char* iterations) {
        return [=](THostileMembers& m) {
            SetMemberAttribute(m, "_world.xml", "gravity", gravity);
            SetMemberAttribute(m, "_world.xml", "timestep", timestep);
            SetMemberAttribute(m, "_world.xml", "iterations", iterations);
        };
    };
    PlayHostileLevels({
        {"gravity -1000", world("-1000", "0.05", "3"), "Gravity -1000 at a time step of 0.05 adds -2.5 a step", true},
        {"gravity 1000 at a step of 1, 255 passes", world("1000", "1", "255"), "time step 1 is outside 0..0.15",
         true},
        {"255 passes", world("100", "0.05", "255"), "iterations 255 is outside 0..32", true},
        {"gravity 1000", world("1000", "0.05", "3"), "", false},
    });
}

// The player's next box, let go from the claw by a click through the
// game's input, falls to the pile: below the critical line, and stopped
// there, within 200 frames.
bool ADroppedBoxFallsToThePile() {
    for (int tries = 0; tries < 4; ++tries) {
        InjectMouseMove(400, 300);
        InjectMouseButton(1, true, 400, 300);
        UndrawnFrame();
        InjectMouseButton(1, false, 400, 300);
        for (int f = 0; f < 70; ++f) {
            UndrawnFrame();
            for (const TBlockPtr& b : gBlockList) {
                if (!b->Dropped || !b->Center) continue;
                float last = b->Center->y;
                for (int g = 0; g < 200 && b->Center; ++g) {
                    UndrawnFrame();
                    if (!b->Center) return true;  // matched on landing
                    const float y = b->Center->y;
                    if (y > static_cast<float>(gWorld->CriticalLine + 20) && y - last < 0.5f) return true;
                    last = y;
                }
                return false;
            }
        }
    }
    return false;
}

// Worlds of low gravity or a fine step play, and so does one exactly at the
// least pull by the float rounding of its numbers (0.1 before, where 1000
// at 0.01 gives 0.099999994): each pulls its boxes down.
TEST(HostilePlay, LowGravityAndFineStepsArePlayed) {
    auto world = [](const char* gravity, const char* timestep) {
        return [=](THostileMembers& m) {
            SetMemberAttribute(m, "_world.xml", "gravity", gravity);
            SetMemberAttribute(m, "_world.xml", "timestep", timestep);
        };
    };
    PlayHostileLevels({
        {"gravity 30", world("30", "0.05"), "", false, ADroppedBoxFallsToThePile},
        {"gravity 100 at a step of 0.03", world("100", "0.03"), "", false, ADroppedBoxFallsToThePile},
        {"gravity 10", world("10", "0.05"), "", false, ADroppedBoxFallsToThePile},
        {"gravity 4 at the least pull, 0.01", world("4", "0.05"), "", false, ADroppedBoxFallsToThePile},
    });
    PlayHostileLevels({
        {"gravity 0", world("0", "0.05"), "Gravity 0 at a time step of 0.05 adds 0 a step", true},
        {"gravity 3.9", world("3.9", "0.05"), "Gravity 3.9 at a time step of 0.05 adds", true},
        {"a time step of 0", world("100", "0"), "Gravity 100 at a time step of 0 adds 0 a step", true},
    });
}

// A number written with a blank is not read: the tag-per-line reader would
// give "100 " as 10 and " nan" as missing. It keeps its default, with a log
// line, and the level plays.
TEST(HostilePlay, NumbersWrittenWithABlankKeepTheirDefaults) {
    auto blank = [](const char* name, const char* value) {
        return [=](THostileMembers& m) { SetMemberAttribute(m, "_world.xml", name, value, 1); };
    };
    auto gravity = [] { return gWorld->Physics->GRAVITY == TPhysEngine::kDefaultGravity; };
    auto timestep = [] { return gWorld->Physics->TIMESTEP == TPhysEngine::kDefaultTimestep; };
    auto radii = [] {
        for (const auto& st : gWorld->Physics->Statics)
            if (!(st->radius <= 256)) return false;
        return true;
    };
    PlayHostileLevels({
        {"gravity \"100 \"", blank("gravity", "100 "), "world's gravity is written with a blank: its default is kept",
         false, gravity},
        {"time step \"0.05 \"", blank("timestep", "0.05 "),
         "world's time step is written with a blank: its default is kept", false, timestep},
        {"a static's radius \" 1e38\"", blank("radius", " 1e38"),
         "static's radius is written with a blank: its default is kept", false, radii},
        {"a static's x1 \" nan\"", blank("x1", " nan"), "static x1 coordinate is written with a blank", false},
    });
    PlayHostileLevels({{"gravity \" nan\"", blank("gravity", " nan"),
                        "world's gravity is written with a blank: its default is kept", false, gravity}});
}

// The pit's statics the reader cannot see: a world whose lines end in a CR
// alone reads as one line, and a static whose tag is followed by a tab is
// no static. The level plays as read, and the log says why the pit is gone.
TEST(HostilePlay, WorldLinesTheReaderCannotSplitAreTold) {
    auto crOnly = [](THostileMembers& m) {
        std::string& text = MemberText(m, "_world.xml");
        text = std::regex_replace(text, std::regex("\r?\n"), "\r");
    };
    auto tabbed = [](THostileMembers& m) {
        std::string& text = MemberText(m, "_world.xml");
        text = std::regex_replace(text, std::regex("<static "), "<static\t");
    };
    PlayHostileLevels({
        {"lines ending in CR", crOnly, "holds a line with more than one tag", false},
        {"a tab after the static tag", tabbed, "holds a tag followed by a tab", false},
    });
}

// Boxes a blocks file puts on top of each other: 256 at one point played at
// 386-406 ms a frame, and the pushing apart of any such stack costs every
// frame until it has spread. A stack is refused; boxes piled tight, each
// beside the next, play.
TEST(HostilePlay, BoxesStackedOnOneSpotAreRefused) {
    auto boxes = [](int n, float scale, float spacing) {
        return [=](THostileMembers& m) {
            const float half = 32 * scale;
            std::string text = "<blocks>\n";
            for (int i = 0; i < n; ++i) {
                const float x = 300 + static_cast<float>(i % 16) * spacing;
                const float y = 530 - static_cast<float>(i / 16) * spacing;
                text += "<block class=\"" + std::to_string(i % 4 + 1) + "\" scale=\"" + std::to_string(scale) +
                        "\"/>\n";
                for (const auto& [tag, dx, dy] : {std::tuple{"upleft", -1, -1}, std::tuple{"upright", 1, -1},
                                                   std::tuple{"downleft", -1, 1}, std::tuple{"downright", 1, 1}})
                    text += std::string("<") + tag + " x=\"" + std::to_string(x + static_cast<float>(dx) * half) +
                            "\" y=\"" + std::to_string(y + static_cast<float>(dy) * half) + "\"/>\n";
                text += "<center x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
            }
            MemberText(m, "_blocks.xml") = text + "</blocks>\n";
        };
    };
    const char* stacked = "holds boxes placed on top of each other";
    PlayHostileLevels({
        {"256 boxes at one point", boxes(256, 0.55f, 0), stacked, true},
        {"32 boxes of size 0.1 at one point", boxes(32, 0.1f, 0), stacked, true},
        {"256 boxes of size 0.1 in a tight pile", boxes(256, 0.1f, 9.6f), "", false},
        {"boxes half over each other", boxes(16, 0.55f, 17.6f), "", false},
    });
}

}  // namespace

// A pack's second level, opened by the game itself after its first was won,
// whose floor is gone: its pile falls out of the field in the opening. It
// counts as played only once a box the player dropped there is matched or
// blown away, not because the level before was.
TEST(HostilePlay, TheNextLevelAfterAWonOneIsNotWonBeforeItsOwnDrops) {
    TTempHome home;
    TLevelFolder folder(LUMO_GAME_DIR);
    struct TBack {
        std::string dir = CurrentDir();
        ~TBack() { ChangeDir(dir); }
    } back;  // before the folder goes, whatever failed
    const std::string quick = FixturePath("levels/quick");
    THostileMembers level = {{".xml", ReadTextFile(quick + ".xml")},
                             {"_world.xml", ReadTextFile(quick + "_world.xml")},
                             {"_blocks.xml", ReadTextFile(quick + "_blocks.xml")}};
    for (const auto& [suffix, text] : level) ASSERT_FALSE(text.empty()) << suffix;
    ASSERT_TRUE(folder.AddLevel(1, level));
    std::string& world = MemberText(level, "_world.xml");
    const size_t floor = world.find("<static x1=\"170\" y1=\"575\" x2=\"600\" y2=\"575\"");
    ASSERT_NE(floor, std::string::npos);
    world.erase(floor, world.find('\n', floor) + 1 - floor);
    ASSERT_TRUE(folder.AddLevel(2, level));
    ASSERT_TRUE(ChangeDir(folder.Path()));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), 2);
    ASSERT_TRUE(StartLevelScreen(1, false));

    EXPECT_LT(PlayOpening(), 400) << "level 1's play began";
    // Drops over the two boxes of its pile until it is won.
    for (int drop = 0; drop < 20 && !gGame->Complete; ++drop) {
        DropTheBox();
        for (int f = 0; f < 70 && !gGame->Complete; ++f) UndrawnFrame();
    }
    ASSERT_EQ(gGame->Complete, 1) << "level 1 won";
    for (int f = 0; f < 600 && gGame->Level == 1; ++f) UndrawnFrame();
    ASSERT_EQ(gGame->Level, 2) << "the game went on to level 2";
    EXPECT_LT(PlayOpening(), 400) << "level 2's play began";
    for (int f = 0; f < 120 && !gGame->Complete; ++f) UndrawnFrame();
    EXPECT_EQ(gBlockReleasedCount, 0) << "the pile fell out of the field";
    EXPECT_EQ(gGame->Complete, 0) << "level 2 won before its own drops";
}
