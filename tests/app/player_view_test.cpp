// The game as a player sees it, on frames of the real screens drawn headless:
// texts read against what lies behind them (a contrast of at least 4.5:1,
// the common figure for body text), the village's pointers stand on their
// buttons, the in-game menu darkens a story bubble under it, and the sky
// tile repeats without a seam. Pictures go to build/artefacts/player_view/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "driver/village_chain.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/credits/credits.h"
#include "frontend/credits/help.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/effects/flying_letters.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/dialogs/game_dialog.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/options.h"
#include "shell/visuals/labels.h"
#include "shell/visuals/visuals.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/text/language.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "support/text_contrast.h"
#include "village/buildings/build_dialog.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"
#include "village/village_state.h"

namespace {

constexpr double kBodyTextContrast = 4.5;

void ExpectReadable(const TPixmapPtr& frame, const char* what, TBox box, uint32_t fill, int tolerance) {
    ASSERT_TRUE(frame);
    ASSERT_GE(box.x, 0);
    ASSERT_GE(box.y, 0);
    ASSERT_LE(box.x + box.w, frame->Width());
    ASSERT_LE(box.y + box.h, frame->Height());
    const TContrast c = MeasureContrast(frame, box, fill, tolerance);
    std::printf("contrast of %s: %.2f over %d text pixels\n", what, c.ratio, c.textPixels);
    EXPECT_GE(c.textPixels, 60) << what << ": the text is not where it should be";
    EXPECT_GE(c.ratio, kBodyTextContrast) << what;
}

// A box drawn before a menu opened lies under its dark veil afterwards.
void ExpectVeiled(const TPixmapPtr& before, const TPixmapPtr& after, TBox b, const char* what) {
    ASSERT_GT(b.w, 10) << what;
    ASSERT_GT(b.h, 10) << what;
    const double lit = BoxLight(before, b), veiled = BoxLight(after, b);
    std::printf("%s under the menu: %.0f%% of its light\n", what, 100 * veiled / lit);
    EXPECT_LT(veiled, lit * 0.5) << what << " stays lit above the veil";
}

// The part of the puzzle's story bubble left of x `right` (the menu panel).
TBox BubbleLeftOf(const TDialog_& d, int right) {
    const int x = (d.Phrase && d.Phrase->Author == "Ello" ? d.ElloX : d.RedriceX) - 10;
    return {x, d.CreaturesY - 10, std::min(right - x, 200), 90};
}

std::string PlayerView(const std::string& file) {
    CreateDir(ArtefactPath("player_view"), true);
    return ArtefactPath("player_view/" + file);
}

// The real game in a fresh per-user folder with one player, "Anna", on its
// own clock; frames are run one by one, drawn only when pictured.
class player_view : public ::testing::Test {
protected:
    std::unique_ptr<TTempHome> home_;
    std::unique_ptr<TScriptedDriver> driver_;
    std::string previous_;
    int frame_ = 0;

    void SetUp() override {
        if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
        home_ = std::make_unique<TTempHome>();
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
        driver_ = std::make_unique<TScriptedDriver>();
        driver_->drawAll = false;
        ASSERT_TRUE(TProfile::Create("Anna", 1));
        gProfileList.Clear();
        ASSERT_GE(OpenGameScreens(), 1);
    }
    void TearDown() override {
        if (!home_) return;
        driver_.reset();
        ResetAllGlobals();
        ChangeDir(previous_);
    }
    void Frames(int n) {
        driver_->Run(n);
        frame_ += n;
    }
    // Frames until `done` holds (at most `limit`); whether it did.
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Frames until the widget has stood still for 10 frames.
    bool FramesUntilSettled(const TWidgetPtr& w, int limit = 400) {
        float x = -1e9f, y = -1e9f;
        int still = 0;
        return FramesUntil(
            [&] {
                still = (w->_x == x && w->_y == y) ? still + 1 : 0;
                x = w->_x;
                y = w->_y;
                return still >= 10;
            },
            limit);
    }
    void Click(int x, int y) {
        driver_->Add({frame_, TDriverEvent::MOUSE_MOVE, x, y, 0, {}});
        driver_->Add({frame_ + 2, TDriverEvent::BUTTON_DOWN, x, y, 1, {}});
        driver_->Add({frame_ + 3, TDriverEvent::BUTTON_UP, x, y, 1, {}});
        Frames(5);
    }
    void ClickCentre(const TWidgetPtr& w) {
        Click(static_cast<int>(w->_x) + w->_width / 2, static_cast<int>(w->_y) + w->_height / 2);
    }
    void PressKey(int key) {
        driver_->Add({frame_, TDriverEvent::KEY_PRESS, key, 0, 0, {}});
        Frames(2);
    }
    // The next frame, drawn, saved under player_view/ and returned.
    TPixmapPtr Picture(const std::string& file) {
        const uint32_t start = BeginFrame(true);
        TPixmapPtr shot = GrabScreen();
        EXPECT_TRUE(SavePixmapPNG(shot, PlayerView(file))) << file;
        FinishFrame(start, true);
        ++frame_;
        return shot;
    }
    template <class T>
    std::shared_ptr<T> Top() const {
        return std::dynamic_pointer_cast<T>(gWidgetManager->TopModalWidget);
    }
    template <class T>
    std::shared_ptr<T> Listed() const {
        std::shared_ptr<T> found;
        for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
            if (auto t = std::dynamic_pointer_cast<T>(w)) found = t;
        return found;
    }
};

// The quit question over the main menu: dark text on the cream panel.
TEST_F(player_view, TheMessageBoxTextReadsOnItsPanel) {
    Frames(60);
    Click(400, 376);  // QUIT
    auto box = Top<TMessageBox>();
    ASSERT_TRUE(box);
    ASSERT_TRUE(FramesUntilSettled(box));
    const TPixmapPtr frame = Picture("message_box.png");
    const int x = static_cast<int>(box->_x), y = static_cast<int>(box->_y);
    ExpectReadable(frame, "the message text", {x + 25, y + box->text_y - 4, box->_width - 40, 60}, 0x3C2412, 28);
}

// A level's talk with the in-game menu opened over it, once the bubble
// shows or already while the talk waits to begin: the veil darkens the
// bubble as it darkens the play field, only the menu is lit, and a talk not
// yet begun waits for the menu to close. The lit bubble is pictured once
// the menu has closed again.
class player_view_talk : public player_view {
protected:
    void MenuOverTalk(bool early, const char* picture, const char* litPicture) {
        Frames(1);  // the clock running, as the talk's delay counts from it
        StartLevelScreen(1, false);
        auto typed = [] {
            return gGame && gGame->Dialog && gGame->Dialog->Dialog && gGame->Dialog->Dialog->PhrasePrinter &&
                   gGame->Dialog->Dialog->PhrasePrinter->done;
        };
        if (early)
            Frames(20);
        else
            ASSERT_TRUE(FramesUntil(typed, 800));
        PressKey(KEY_ESCAPE);
        auto menu = Listed<TGameMenu>();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(FramesUntilSettled(menu));
        Frames(300);  // the veil at its full darkness, the talk's delay long over
        const TPixmapPtr after = Picture(picture);
        if (early) {
            EXPECT_FALSE(gGame->Dialog->Dialog->Phrase) << "the talk begins only once the menu has closed";
        }
        const int menuLeft = static_cast<int>(menu->_x);
        PressKey(KEY_ESCAPE);
        ASSERT_TRUE(FramesUntil([&] { return !Listed<TGameMenu>(); }, 200));
        ASSERT_TRUE(FramesUntil(typed, 800));
        Frames(60);
        const TPixmapPtr before = Picture(litPicture);
        ExpectVeiled(before, after, BubbleLeftOf(*gGame->Dialog->Dialog, menuLeft), "the story bubble");
    }
};

TEST_F(player_view_talk, TheInGameMenuDarkensTheStoryBubbleBelowIt) {
    MenuOverTalk(false, "game_menu_over_story_bubble.png", "story_bubble.png");
}

TEST_F(player_view_talk, ATalkWaitsForTheInGameMenuOpenedBeforeIt) {
    MenuOverTalk(true, "game_menu_before_story_bubble.png", "story_bubble_after_menu.png");
}

// The first level's talk points at the claw with the same arrow as the
// village: it stands left of the ring it points into.
TEST_F(player_view_talk, TheFirstLevelsPointerPointsIntoItsRing) {
    Frames(1);
    StartLevelScreen(1, false);
    auto standing = [] {
        const TArrowPtr a = gTutorial ? gTutorial->Arrow : nullptr;
        return a && a->Circle && a->Updater && a->Updater->IsShowing() && a->_x == a->tx;
    };
    for (int i = 0; i < 12 && !standing(); ++i) {
        FramesUntil([] { return gGame->Dialog && gGame->Dialog->Dialog->PhrasePrinter &&
                                gGame->Dialog->Dialog->PhrasePrinter->done; },
                    400);
        if (!standing()) PressKey(KEY_SPACE);
    }
    ASSERT_TRUE(FramesUntil(standing, 200));
    Frames(30);
    Picture("puzzle_pointer.png");
}

// A box the claw lets go falls onto the field: the corners that hit the
// scenery fast raise dust puffs there, which the playfield's interface draws.
TEST_F(player_view, ADroppedBoxRaisesDustWhereItLands) {
    // Level 1's pit is bare from its left wall to kBareX; the claw cannot
    // reach that far, but a box let go while the claw rushes to its left
    // limit keeps a share of the claw's speed and flies on to the wall.
    constexpr float kWallX = 170, kBareX = 215;
    Frames(1);
    ASSERT_TRUE(StartLevelScreen(1, true));
    ASSERT_TRUE(FramesUntil([] { return !gGame->Paused && gPlayer->enabled && gPlayer->box; }, 600));
    Frames(40);  // the claw takes its box before it may let it go
    const std::shared_ptr<TBlock> box = gPlayer->box;
    ASSERT_TRUE(box && box->Center);
    ASSERT_TRUE(FramesUntil(
        [&] {
            MoveMouseBy(-15);
            // Still a full frame's move from the limit when the click comes.
            const float x = gPlayer->Handle->Connector->x, limit = static_cast<float>(gPlayer->MinX);
            return gPlayer->speed <= -10 && x >= limit + 14 && x < limit + 42;
        },
        300));
    // New puffs by that wall (the box may be matched away once it lies, so
    // its own position is not asked; the seesaw's puffs rise left of the
    // wall).
    std::set<const TEmitter*> before;
    for (const TEmitterPtr& e : gGameInterface->Emitters) before.insert(e.get());
    auto puffs = [&] {
        int n = 0;
        for (const TEmitterPtr& e : gGameInterface->Emitters)
            if (e->Config == gEffectDust && !before.count(e.get()) && e->x > kWallX - 10 && e->x < kBareX + 40)
                ++n;
        return n;
    };
    MouseButtonHere(1, true);
    Frames(1);
    MouseButtonHere(1, false);
    ASSERT_TRUE(FramesUntil([&] { return gPlayer->box != box; }, 20)) << "the claw let the box go";
    ASSERT_TRUE(FramesUntil([&] { return puffs() > 0; }, 300));
    Frames(3);
    Picture("box_landing_dust.png");
}

// The credits, opened from the main menu's options: every line of the
// scrolling text reads against the background behind it, on both
// backgrounds, and so does the hint below. The text picture's fills are
// its title, role and name colours.
TEST_F(player_view, TheCreditsReadOverTheirBackgrounds) {
    Frames(60);
    const auto& options = gMainMenu->Buttons.at(1);
    ASSERT_EQ(options->ID, TMainMenu::Button_OPTIONS_ID);
    Click(static_cast<int>(options->Center->x), static_cast<int>(options->Center->y));
    std::shared_ptr<TOptions> dialog;
    ASSERT_TRUE(FramesUntil([&] { return (dialog = Top<TOptions>()) != nullptr; }, 200));
    ASSERT_TRUE(FramesUntilSettled(dialog));
    ClickCentre(dialog->BUTTON_CREDITS);
    std::shared_ptr<TCredits> credits;
    ASSERT_TRUE(FramesUntil([&] { return (credits = Listed<TCredits>()) != nullptr; }, 200));
    ASSERT_TRUE(credits->Text && !credits->Text->frames.empty() && credits->Text->frames[0]);
    const TPixmapPtr& text = credits->Text->frames[0];
    // The text's lines: bands of rows that hold letters of a fill colour.
    const uint32_t fills[] = {0xF4B844, 0xF7CB3A, 0xFFF4D8};
    auto letter = [&](uint32_t argb) {
        if ((argb >> 24) < 250) return false;
        for (uint32_t fill : fills) {
            int off = 0;
            for (int sh = 0; sh < 24; sh += 8)
                off = std::max(off, std::abs(static_cast<int>((argb >> sh) & 0xFF) - static_cast<int>((fill >> sh) & 0xFF)));
            if (off <= 24) return true;
        }
        return false;
    };
    std::vector<std::pair<int, int>> lines;
    for (int row = 0, top = -1; row <= text->Height(); ++row) {
        bool ink = false;
        for (int col = 0; row < text->Height() && col < text->Width() && !ink; ++col)
            ink = letter(text->ReadPixel(col, row));
        if (ink && top < 0) top = row;
        if (!ink && top >= 0) {
            lines.push_back({top, row});
            top = -1;
        }
    }
    ASSERT_GE(lines.size(), 20u);
    const int left = 400 - text->Width() / 2;
    std::set<size_t> measured;
    std::set<const TImage*> backs;
    int shots = 0;
    // Pictures as the text scrolls by, each line measured whenever it stands
    // wholly in the window, until every line has been and both backgrounds
    // have shown.
    for (int frame = 0; frame < 12000 && (measured.size() < lines.size() || backs.size() < 2); frame += 200) {
        Frames(200);
        if (gFade && gFade->alpha > 0) continue;
        const TPixmapPtr shot = Picture("credits.png");
        ++shots;
        backs.insert(credits->Back.get());
        for (size_t i = 0; i < lines.size(); ++i) {
            const int top = static_cast<int>(credits->y) + lines[i].first - 8;
            const int bottom = static_cast<int>(credits->y) + lines[i].second + 8;
            if (top < 52 || bottom > 548) continue;
            const TBox box{left, top, text->Width(), bottom - top};
            TContrast best;
            for (uint32_t fill : fills) {
                const TContrast c = MeasureContrast(shot, box, fill, 24);
                if (c.textPixels > best.textPixels) best = c;
            }
            EXPECT_GE(best.textPixels, 60) << "line " << i;
            EXPECT_GE(best.ratio, kBodyTextContrast) << "line " << i << " at y " << top;
            measured.insert(i);
        }
    }
    std::printf("credits: %zu lines measured over %zu backgrounds in %d pictures\n", measured.size(), backs.size(),
                shots);
    EXPECT_EQ(measured.size(), lines.size());
    EXPECT_EQ(backs.size(), 2u);
    // The hint under the window, at its strongest.
    ASSERT_TRUE(FramesUntil([&] { return credits->alpha >= 0.98f; }, 200));
    ExpectReadable(Picture("credits_hint.png"), "the credits' hint", {150, 555, 500, 40}, 0xFFFFFF, 40);
}

// The end of a round over the pit: its title stands clear of the right
// pillar, and the points of boxes that vanish side by side in one moment
// each start on their own box, at rest, and drift apart by their own random
// drift.
TEST_F(player_view, TheRoundTitleStandsClearAndBoxPointsStartOnTheirBoxes) {
    Frames(1);
    ASSERT_TRUE(StartLevelScreen(1, true));
    ASSERT_TRUE(FramesUntil([] { return !gGame->Paused && gPlayer->enabled; }, 600));
    // Two boxes side by side on the field.
    std::vector<TBlockPtr> row;
    for (const TBlockPtr& a : gBlockList)
        for (const TBlockPtr& b : gBlockList)
            if (row.empty() && a != b && a->class_ >= TBlock::RED && a->class_ <= TBlock::SKY &&
                b->class_ >= TBlock::RED && b->class_ <= TBlock::SKY && a->armor == 0 && b->armor == 0 &&
                std::abs(a->RenderY - b->RenderY) < 10 && b->RenderX > a->RenderX && b->RenderX - a->RenderX < 80)
                row = {a, b};
    ASSERT_EQ(row.size(), 2u) << "two boxes side by side";
    gGame->EndText();
    std::vector<std::pair<float, float>> at;
    for (const TBlockPtr& b : row) {
        at.push_back({b->RenderX, b->RenderY});
        TBlock::Remove(b);
    }
    std::vector<std::shared_ptr<TAdvancedMessageLabel>> points;
    for (const TVisualsPtr& v : gVisualsList)
        if (auto l = std::dynamic_pointer_cast<TAdvancedMessageLabel>(v); l && !l->Death) points.push_back(l);
    ASSERT_EQ(points.size(), 2u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i]->x, at[i].first) << "points " << i;
        EXPECT_EQ(points[i]->y, at[i].second) << "points " << i;
        EXPECT_EQ(points[i]->dy, 0) << "points " << i;
    }
    Frames(20);
    Picture("box_points_side_by_side.png");
    // The title once its letters have flown in: inside the pit.
    Frames(40);
    Picture("round_complete.png");
    TBMFontPtr title;
    for (const TVisualsPtr& v : gVisualsList)
        if (auto c = std::dynamic_pointer_cast<TFlyingChar>(v); c && c->Font) title = c->Font;
    ASSERT_TRUE(title) << "the title is up";
    // Both end titles, centred on x 380 as they fly, with their drop shadow.
    constexpr int kPitRight = 590;  // where the right pillar's rim begins on the frame's picture
    constexpr int kShadow = 5;
    for (int entry : {4, 5}) {
        const int w = title->StringWidth(gStringText[entry]);
        std::printf("%s: right end %d\n", gStringText[entry].c_str(), 380 - w / 2 + w + kShadow);
        EXPECT_LE(380 - w / 2 + w + kShadow, kPitRight) << gStringText[entry] << " runs into the right pillar";
    }
}

// The help page's footer, opened from the in-game menu.
TEST_F(player_view, TheHelpFooterReadsOnThePage) {
    StartLevelScreen(1, true);
    Frames(100);
    PressKey(KEY_ESCAPE);
    auto menu = Listed<TGameMenu>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(FramesUntilSettled(menu));
    ClickCentre(menu->Button_HELP);
    std::shared_ptr<THelp> help;
    ASSERT_TRUE(FramesUntil([&] { return (help = Listed<THelp>()) != nullptr; }, 200));
    ASSERT_TRUE(FramesUntilSettled(help));
    const TPixmapPtr frame = Picture("help.png");
    const int x = static_cast<int>(help->_x), y = static_cast<int>(help->_y);
    ExpectReadable(frame, "the help footer", {x + help->_width / 2 - 200, y + 470, 400, 26}, 0x5A3620, 30);
}

// The village's first two visits: the quit box over a story bubble darkens
// it; the pointers at PLAY, BUILD and the build dialog's Build button, each
// pictured once it stands; their green hints on the ground, and the build
// dialog's yellow coin line.
TEST_F(player_view, TheVillagePointersAndTheirHints) {
    TVillageChain chain;
    ASSERT_TRUE(chain.Begin());
    std::vector<int> pictured;
    bool bubbleVeiled = false;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        TChainVisitStep step(chain, visit, false);
        int still = 0;
        float lastX = 0;
        int waited = 0;
        for (int i = 0; i < 40000 && !step.Done(); ++i) {
            Frames(1);
            // The first story phrase of the first visit, typed out: the quit
            // box opened over it with Escape, then closed again with Escape.
            if (auto d = Listed<TDialogVillage>(); visit == 1 && !bubbleVeiled && d && d->Visible && d->PhrasePrinter &&
                                                  d->PhrasePrinter->done) {
                still = d->_x == lastX ? still + 1 : 0;
                lastX = d->_x;
                if (still >= 10) {
                    bubbleVeiled = true;
                    const TPixmapPtr before = Picture("village_story_bubble.png");
                    PressKey(KEY_ESCAPE);
                    auto box = Top<TMessageBox>();
                    ASSERT_TRUE(box) << "Escape opens the quit box";
                    ASSERT_TRUE(FramesUntilSettled(box));
                    Frames(60);
                    const TPixmapPtr after = Picture("village_menu_over_story_bubble.png");
                    // The first portrait, left of the box.
                    const TWidget& frame = *d->Frame02[0];
                    const int left = static_cast<int>(frame._x) + 10;
                    ExpectVeiled(before, after,
                                 {left, static_cast<int>(frame._y) + 10,
                                  std::min(static_cast<int>(box->_x) - left, frame._width - 20), frame._height - 20},
                                 "the village's story portrait");
                    PressKey(KEY_ESCAPE);
                    ASSERT_TRUE(FramesUntil([&] { return !Listed<TMessageBox>(); }, 200));
                }
            }
            const TArrowPtr arrow = gTutorial ? gTutorial->Arrow : nullptr;
            const int id = gTutorial ? gTutorial->id : 0;
            const bool standing = arrow && arrow->state == 0 && arrow->Updater && arrow->Updater->IsShowing() &&
                                  arrow->_x == arrow->tx && arrow->HelpText && arrow->HelpText->alpha >= 1 &&
                                  !arrow->HelpText->text.empty();
            if (standing && std::find(pictured.begin(), pictured.end(), id) == pictured.end()) {
                Frames(30);  // let the arrow's nudge and the hint's fade come round
                pictured.push_back(id);
                const std::string name = "village_pointer_" + std::to_string(id);
                const TPixmapPtr frame = Picture(name + ".png");
                const THelpTextPtr& hint = arrow->HelpText;
                ExpectReadable(frame, name.c_str(),
                               {std::max(0, static_cast<int>(hint->_x)), static_cast<int>(hint->_y),
                                std::min(800, static_cast<int>(hint->_x) + hint->_width) -
                                    std::max(0, static_cast<int>(hint->_x)),
                                24},
                               0x32DC32, 40);
                if (auto dialog = VillageState().UpgradeDialog; dialog && id == 4) {
                    const int x = static_cast<int>(dialog->_x), y = static_cast<int>(dialog->_y);
                    ExpectReadable(frame, "the coin line", {x + 50, y + 86, 80, 24}, 0xFFC850, 40);
                }
            }
            // A pointer coming in is let stand before the script clicks on
            // (a quick click would send it away before its hint is full).
            const bool arriving = arrow && arrow->state == 0 &&
                                  std::find(pictured.begin(), pictured.end(), id) == pictured.end();
            waited = arriving ? waited + 1 : 0;
            if (!arriving || waited > 300) step.Step();
        }
        ASSERT_TRUE(step.Done());
        ASSERT_TRUE(step.Result().stuck.empty()) << step.Result().stuck;
        if (visit == 1) {
            std::string error;
            ASSERT_TRUE(chain.WinStage(1, error)) << error;
        }
    }
    EXPECT_NE(std::find(pictured.begin(), pictured.end(), 1), pictured.end()) << "the pointer at PLAY";
    EXPECT_NE(std::find(pictured.begin(), pictured.end(), 4), pictured.end()) << "the pointer at Build";
    EXPECT_TRUE(bubbleVeiled) << "a story phrase of the first visit";
}

// The sky tile meets itself where it repeats: its first and last columns
// differ no more than two neighbouring columns inside it do.
TEST_F(player_view, TheSkyTileWrapsWithoutASeam) {
    const TImagePtr sky = gResManager->GetImage("IMAGE_SKY");
    ASSERT_TRUE(sky);
    const TPixmapPtr px = LockImage(sky);
    ASSERT_TRUE(px);
    auto columnStep = [&](int a, int b) {
        int worst = 0;
        for (int y = 0; y < px->Height(); ++y) {
            const uint32_t p = px->ReadPixel(a, y), q = px->ReadPixel(b, y);
            for (int s = 0; s < 24; s += 8)
                worst = std::max(worst, std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF)));
        }
        return worst;
    };
    int inside = 0;
    for (int x = 1; x < px->Width(); ++x) inside = std::max(inside, columnStep(x - 1, x));
    UnlockImage(sky);
    EXPECT_LE(columnStep(px->Width() - 1, 0), std::max(inside, 2));
    Frames(60);
    Picture("main_menu_sky.png");
}

}  // namespace
