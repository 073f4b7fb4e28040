// Pictures of the story's scenes in the real game, headless:
// build/artefacts/story_portal.png, the portal's lightning at its height;
// story_gate.png, the snow gate open over the cave where newcomers come
// out; story_zeppelin_band.png, the airship's departure with the screen
// narrowed to its band.
#include <gtest/gtest.h>

#include <string>

#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "village/scenes/gate.h"
#include "village/scenes/portal_effect.h"
#include "village/scenes/zeppelin.h"
#include "village/screen/village_screen.h"

namespace {

TEST(story_scene_pictures, PortalGateAndZeppelin) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    // Kept before the change of folder, so that the last step can put the process back where it
    // was.
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), 0);

    TVillageStart desert;
    desert.stage = 11;
    desert.villagers = 6;
    desert.dayPhase = TVillageMode::DAY;
    OpenVillageStage(desert);
    // Lets the stage run for a while before the scene is started over it.
    LoopFrames(150, false);
    TPortalEffectPtr portal = TPortalEffect::Create();
    // Phase 5 alone is not enough for the picture: the loop also waits for a frame with the flash
    // lit, and gives up after 3000 frames.
    for (int i = 0; i < 3000 && !(portal->state == 5 && portal->Flash); ++i) LoopFrames(1, false);
    ASSERT_EQ(portal->state, 5);
    EXPECT_TRUE(SaveLoopFrame("story_portal.png"));
    for (const auto& arc : portal->Electro2) EXPECT_TRUE(arc) << "the arcs rise to the sky";
    EXPECT_TRUE(portal->Ambient);
    // Hiding the village must end a running scene; two frames later the manager may no longer list
    // it.
    gVillage->SetHided(1);
    LoopFrames(2, false);
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(portal)) << "the hidden village took the scene away";

    TVillageStart snow;
    snow.stage = 30;
    snow.type = VILLAGE_SNOW;
    snow.dayPhase = TVillageMode::DAY;
    OpenVillageStage(snow);
    // A gate restored as open stands there at once, while a newly created one starts hidden and
    // has to drop in first.
    gVillage->State.Gate = TGate::FromSaved(TGate::OPEN);
    LoopFrames(150, false);
    // The scroll is set directly, without a glide, so one more frame is needed to draw the village
    // at its new place.
    gVillage->Scroll_x = 110;
    LoopFrames(1, false);
    EXPECT_TRUE(SaveLoopFrame("story_gate.png"));

    TVillageStart flight;
    flight.stage = 17;
    flight.dayPhase = TVillageMode::DAY;
    OpenVillageStage(flight);
    LoopFrames(100, false);
    ASSERT_TRUE(gVillage->State.Zeppelin);
    // Forces the departure instead of waiting for the story. The width then shrinks frame by
    // frame, and the picture is taken once it is 460 or less.
    gVillage->State.Zeppelin->state = TZeppelin::DEPARTURE;
    for (int i = 0; i < 5000 && gVillage->State.Zeppelin->width > 460; ++i) LoopFrames(1, false);
    ASSERT_TRUE(SaveLoopFrame("story_zeppelin_band.png"));
    // The checks read the saved file back, so they cover the saving as well as the drawing. The
    // mask drops alpha, which leaves plain colour: 0 is black.
    TPixmapPtr band = LoadPixmap(ArtefactPath("story_zeppelin_band.png"));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->ReadPixel(400, 20) & 0xFFFFFF, 0u) << "above the band stays black";
    EXPECT_NE(band->ReadPixel(400, 300) & 0xFFFFFF, 0u) << "the band shows the sky";
    ChangeDir(previous);
}

}  // namespace
