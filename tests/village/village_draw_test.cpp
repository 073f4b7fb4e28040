// The village's picture in the real game, headless, where the drawing takes
// short cuts: pictures off the view are skipped, what the scenery paints
// over is not drawn and the scenery's covering band is copied from a kept
// picture. Each case is drawn once through a view without short cuts
// (every picture, every pass whole) and then as the game draws it, three
// frames running; the plain frame and the game's last must match. The game's frames are kept under build/artefacts as
// village_draw_<case>.png; with LUMO_DRAW_REFERENCE=<folder> each is also
// compared with <folder>/village_draw_<case>.png (frames kept from an
// earlier build).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "puzzle/world/player.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "village/buildings/upgrades.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/village_view.h"

namespace {

TPixmapPtr DrawnFrame(bool plain) {
    const std::shared_ptr<TVillageDrawView> game = gVillage->View;
    if (plain) gVillage->View = std::make_shared<TVillageDrawView>(false);
    Cls();
    gWidgetManager->Draw();
    TPixmapPtr frame = GrabScreen();
    gVillage->View = game;
    return frame;
}

struct TDifference {
    int pixels = 0;   // pixels differing by more than the tolerance in a channel
    int largest = 0;  // the largest channel difference
};

TDifference Compare(const TPixmapPtr& a, const TPixmapPtr& b, int tolerance) {
    TDifference d;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) {
            const uint32_t p = a->ReadPixel(x, y), q = b->ReadPixel(x, y);
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
            d.largest = std::max(d.largest, worst);
            if (worst > tolerance) ++d.pixels;
        }
    return d;
}

// The game's frame equals the plain one; kept, and held against the
// reference folder when one is named.
void Check(const std::string& name) {
    SCOPED_TRACE(name);
    const TPixmapPtr plain = DrawnFrame(true);
    // The scenery's band is kept once it has held for two frames: the
    // third is drawn from the kept copy.
    DrawnFrame(false);
    DrawnFrame(false);
    const TPixmapPtr game = DrawnFrame(false);
    ASSERT_TRUE(plain && game);
    ASSERT_EQ(plain->Width(), game->Width());
    ASSERT_EQ(plain->Height(), game->Height());
    // A picture drawn at the same scaled size on following frames is kept
    // pre-scaled with its alpha baked in; which copies are kept depends on
    // the frames drawn before, and baked and blended alpha round apart by
    // up to 2 per channel.
    const TDifference d = Compare(plain, game, 2);
    EXPECT_EQ(d.pixels, 0) << "largest channel difference " << d.largest;
    const std::string file = "village_draw_" + name + ".png";
    EXPECT_TRUE(SavePixmapPNG(game, ArtefactPath(file)));
    if (const char* folder = std::getenv("LUMO_DRAW_REFERENCE")) {
        const TPixmapPtr reference = LoadPixmap(std::string(folder) + "/" + file);
        ASSERT_TRUE(reference) << "no reference frame " << file;
        const TDifference r = Compare(reference, game, 2);
        EXPECT_EQ(r.pixels, 0) << "against the reference: largest channel difference " << r.largest;
    }
}

void ScrollAt(float x) {
    gVillage->Scroll_x = x;
    gVillage->Scroll_dx = 0;
    LoopFrames(1);
}

TEST(village_draw, ShortCutsKeepThePicture) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), 0);
    SeedTestRandom(7);
    gPlayer->scores = 12345;
    gPlayer->money = 250;

    TVillageStart desert;
    desert.stage = 13;
    desert.everyBuilding = true;
    desert.villagers = 12;
    desert.dayPhase = TVillageMode::DAY;
    OpenVillageStage(desert);
    LoopFrames(150);
    ASSERT_EQ(gVillage->Closing_scale, 1.0f);
    Check("desert");
    ScrollAt(static_cast<float>(gVillage->min_scroll_x));
    Check("desert_left");
    ScrollAt(static_cast<float>(gVillage->max_scroll_x));
    Check("desert_right");
    gBuiltThisVisit = 1;
    gVillage->Panel->DePress(gVillage->Panel->Button_PLAY_ID);
    for (int i = 0; i < 600 && gVillage->Closing_scale < 1.5f; ++i) LoopFrames(1);
    ASSERT_GE(gVillage->Closing_scale, 1.5f);
    Check("desert_zoom");
    for (int i = 0; i < 600 && gVillage->Visible; ++i) LoopFrames(1);

    TVillageStart snow;
    snow.stage = 24;
    snow.type = VILLAGE_SNOW;
    snow.everyBuilding = true;
    snow.villagers = 20;
    snow.dayPhase = TVillageMode::NIGHT;
    snow.shower = true;
    OpenVillageStage(snow);
    for (int i = 0; i < 600 && gVillage->Closing_scale > 1.0f; ++i) {
        if (i == 40) Check("snow_zoom_out");
        LoopFrames(1);
    }
    LoopFrames(60);
    ASSERT_TRUE(gVillage->RainEffect);
    Check("snow");
    ScrollAt(static_cast<float>(gVillage->min_scroll_x));
    Check("snow_left");
    ScrollAt(static_cast<float>(gVillage->max_scroll_x));
    Check("snow_right");
    ChangeDir(previous);
}

}  // namespace
