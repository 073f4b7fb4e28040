// The village's frame: the day, the stars, the weather, the scroll, the
// zooms and the firework bursts.
#include <cmath>

#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "shell/visuals/visuals.h"
#include "village/screen/day_cycle.h"
#include "village_fixture.h"

namespace {

using village_frame = VillageScreenTest;

// A game screen that only counts the starts of its level.
struct CountingGame : TGame {
    int starts = 0;
    // Counts the start and runs no level; the comma makes the result 0 whatever the count.
    int Start() override { return ++starts, 0; }
};

TEST_F(village_frame, PhaseLengthsAndTheChangeInTheFrameAPhaseEnds) {
    // Index 0 only fills the place before phase 1. The six real lengths add up to the 240000 ms
    // day passed to DayPhaseLength.
    const int lengths[7] = {0, 20000, 20000, 100000, 20000, 20000, 60000};
    for (int phase = 1; phase <= 6; ++phase) {
        EXPECT_EQ(DayPhaseLength(phase, 240000), lengths[phase]);
        // Sets the phase before the one under test, so that NextDayTime enters that one and stamps
        // its start; from 6 it wraps to 1.
        gVillage->State.Data.DayTime = phase;
        gVillage->NextDayTime();  // into the next phase, starting now
        const int next = gVillage->State.Data.DayTime;
        gTime += lengths[next] - 1;
        gVillage->AdvanceDay();
        EXPECT_EQ(gVillage->State.Data.DayTime, next) << "phase " << next << " one ms before its end";
        gTime += 1;
        gVillage->AdvanceDay();
        // The phase ends at exactly its length, not one ms later. The remainder wraps the count: 3
        // gives 4, 6 gives 1.
        EXPECT_EQ(gVillage->State.Data.DayTime, next % 6 + 1) << "phase " << next << " ends in its last frame";
    }
}

TEST_F(village_frame, APhaseThatRanOutWhileHiddenEndsOnceInTheFirstFrame) {
    gVillage->State.Data.DayTime = TVillageMode::EVENING1;
    gVillage->NextDayTime();  // EVENING2, 20 s
    // 500 s is more than two whole days, yet one AdvanceDay moves on by a single phase.
    gTime += 500000;
    gVillage->AdvanceDay();
    EXPECT_EQ(gVillage->State.Data.DayTime, TVillageMode::NIGHT) << "at most one phase per frame";
}

TEST_F(village_frame, TintsRunFromStartToEndByVillageType) {
    struct {
        int type, phase;
        // 10000 is halfway through a phase of 20000; 19999 is the last ms before the colours of
        // the next phase would take over.
        int at;  // ms into the phase
        int sky[3], village[3];
    } const cases[] = {
        {1, 1, 0, {70, 70, 70}, {100, 100, 240}},
        {1, 1, 10000, {162, 95, 85}, {160, 160, 230}},
        {2, 1, 10000, {162, 95, 85}, {135, 130, 165}},
        {2, 5, 20000 - 1, {70, 70, 70}, {80, 80, 150}},
        {1, 3, 50000, {255, 255, 255}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        gVillage->Load(c.type);
        gVillage->State.Data.DayTime = c.phase == 1 ? 6 : c.phase - 1;
        gVillage->NextDayTime();
        gTime += c.at;
        gVillage->AdvanceDay();
        const TColor& s = *gVillage->DayColor;
        const TColor& v = *gVillage->State.VillageColor;
        // The tolerance of 1 takes up the rounding to whole channel values and the last ms, which
        // is not quite at the end tint.
        EXPECT_NEAR(s.r, c.sky[0], 1) << c.type << "/" << c.phase << " at " << c.at;
        EXPECT_NEAR(s.g, c.sky[1], 1);
        EXPECT_NEAR(s.b, c.sky[2], 1);
        EXPECT_NEAR(v.r, c.village[0], 1) << c.type << "/" << c.phase << " at " << c.at;
        EXPECT_NEAR(v.g, c.village[1], 1);
        EXPECT_NEAR(v.b, c.village[2], 1);
    }
}

TEST_F(village_frame, AFrozenDayKeepsItsStartColours) {
    gVillage->State.Data.DayTime = TVillageMode::EVENING1;
    // The stop does not keep NextDayTime from entering EVENING2; it keeps the time that follows
    // from ending the phase or moving its tint.
    gVillage->TimeStop = 1;
    gVillage->NextDayTime();
    gTime += 1000000;
    gVillage->AdvanceDay();
    EXPECT_EQ(gVillage->State.Data.DayTime, TVillageMode::EVENING2);
    EXPECT_EQ(gVillage->DayColor->r, 255);
    EXPECT_EQ(gVillage->DayColor->g, 100);
}

TEST_F(village_frame, StarsFadeInOverTheEveningAndOutInTheMorning) {
    // The fade in takes 40000 ms, so it runs on from phase 4 into 5: 20000 gives 0.5. The fade out
    // takes 30000: 15000 gives 0.5. With the day stopped the time does not count: phase 5 has full
    // stars and phase 1 none.
    struct {
        int phase, since, stop;
        float alpha;
    } const cases[] = {
        {4, 0, 0, 0.0f},     {4, 20000, 0, 0.5f}, {5, 40000, 0, 1.0f}, {6, 90000, 0, 1.0f}, {1, 0, 0, 1.0f},
        {1, 15000, 0, 0.5f}, {2, 40000, 0, 0.0f}, {3, 0, 0, -1.0f},    {5, 0, 1, 1.0f},     {1, 0, 1, 0.0f},
    };
    for (const auto& c : cases) {
        gVillage->State.Data.DayTime = c.phase;
        gVillage->TimeStop = c.stop;
        gVillage->StarsTime = gTime - c.since;
        const float a = gVillage->StarsAlpha();
        if (c.alpha < 0)
            EXPECT_LT(a, 0) << "phase " << c.phase << ": not drawn";
        else
            EXPECT_NEAR(a, c.alpha, 1e-4) << "phase " << c.phase << " after " << c.since;
    }
}

TEST_F(village_frame, AShowerStartsWithScriptedTimers) {
    gEffectRain = std::make_shared<TEffect>();
    gGame->Stage = 5;
    gVillage->RainGenTime = gTime;
    gVillage->RainStartTime = 1000;
    gVillage->RainUpdate(1);
    EXPECT_FALSE(gVillage->RainEffect) << "not before the pause is over";
    gTime += 1001;
    // The first draw gives the shower's life, 3 * 10000 ms, and the third the pause before the
    // next one, 9 * 10000 ms.
    h.ScriptRand({3, 1, 9});
    gVillage->RainUpdate(1);
    ASSERT_TRUE(gVillage->RainEffect);
    EXPECT_EQ(gVillage->RainLifeTime, 30000);
    EXPECT_EQ(gVillage->RainStartTime, 90000);
    EXPECT_TRUE(gVillage->State.Emitters.Contains(gVillage->RainEffect));
    gTime += 30001;
    gVillage->RainUpdate(1);
    // The emitter is still held at this point: the end of a shower stops new drops and does not
    // drop the effect at once.
    EXPECT_EQ(gVillage->RainEffect->GenerationStop, 1) << "the shower's life is over";
}

TEST_F(village_frame, NoRainBeforeStage3AndNoneInTheDesertAtStage17) {
    gEffectRain = std::make_shared<TEffect>();
    struct {
        int stage;
        bool rains;
    } const cases[] = {{2, false}, {3, true}, {17, false}};
    for (const auto& c : cases) {
        gGame->Stage = c.stage;
        // Clears the shower of the case before, which would otherwise count for this one; the
        // start is put 200 s back so that the pause of 1000 ms is long over.
        gVillage->RainEffect = nullptr;
        gVillage->RainGenTime = gTime - 200000;
        gVillage->RainStartTime = 1000;
        gVillage->RainUpdate(1);  // starts a shower from stage 3
        gVillage->RainUpdate(1);  // stage 17 stops it at the next frame
        EXPECT_EQ(gVillage->RainEffect != nullptr, c.rains) << "stage " << c.stage;
    }
}

TEST_F(village_frame, TheRainAngleStepsByWholeFramesTowardItsTarget) {
    gGame->Stage = 5;
    struct {
        int angle, target;
        float dt;
        int after;
    } const cases[] = {
        {0, 10, 1.0f, 1},  {0, 10, 2.5f, 2},   {-5, 10, 0.9f, -5}, {5, -10, 0.9f, 5},
        {5, -10, 1.5f, 4}, {10, 10, 3.0f, 10},
    };
    for (const auto& c : cases) {
        // Each case gets its own effect, because RainUpdate writes the angle into the emitter's
        // Config.
        gVillage->RainEffect = TEmitter::Create(0, 0, std::make_shared<TEffect>(), 0);
        // Both stamps are set to now, so neither the shower's end nor a new wind target falls due
        // and only the step is measured.
        gVillage->RainGenTime = gTime;
        gVillage->RainUpdTime = gTime;
        gVillage->RainAngle = c.angle;
        gVillage->RainTargetAngle = c.target;
        gVillage->RainUpdate(c.dt);
        // Only the whole part of dt counts: 2.5 moves by 2 and 0.9 not at all. Cutting the sum
        // instead of the step would go wrong here, as -5 + 0.9 = -4.1 would become -4.
        EXPECT_EQ(gVillage->RainAngle, c.after) << c.angle << " -> " << c.target << " dt " << c.dt;
        EXPECT_EQ(gVillage->RainEffect->Config->Dir[1], static_cast<float>(c.after));
        // The rain's direction is a range 5 wide that ends at the angle: an angle of 2 gives -3 to
        // 2.
        EXPECT_EQ(gVillage->RainEffect->Config->Dir[0], static_cast<float>(c.after - 5));
    }
}

TEST_F(village_frame, TheWindTargetStaysWithin35) {
    gGame->Stage = 5;
    gVillage->RainEffect = TEmitter::Create(0, 0, std::make_shared<TEffect>(), 0);
    gVillage->RainGenTime = gTime;
    gVillage->RainAngle = 30;
    gVillage->RainTargetAngle = 30;
    // Ten seconds without a change makes a new wind target due in this call.
    gVillage->RainUpdTime = gTime - 10000;
    h.ScriptRand({40, 1, 3});
    gVillage->RainUpdate(1);
    // The first draw, 40, would carry the target past the limit, so it stops at 35. The third draw
    // sets the time to the next change, 3 * 1000 ms.
    EXPECT_EQ(gVillage->RainTargetAngle, 35);
    EXPECT_EQ(gVillage->RainTime, 3000);
}

TEST_F(village_frame, ScrollFrictionAndTheSoftBrake) {
    gVillage->State.UserInputEnable = 1;
    gVillage->max_scroll_x = 250;
    gVillage->min_scroll_x = -250;
    struct {
        float x, dx, dxAfter;
    } const cases[] = {
        {0, 10, 9.2f},           // friction only
        {300, 10, 10 * 0.9f * 0.92f},  // beyond the limit, moving further out
        {300, -10, -9.2f},       // moving back in
        {-300, -10, -10 * 0.9f * 0.92f},
        {0, 0.2f, 0},            // too slow: stops
    };
    for (const auto& c : cases) {
        gVillage->Scroll_x = c.x;
        gVillage->Scroll_dx = c.dx;
        gVillage->Scroll(1);
        // Friction leaves 0.92 of the speed, and moving out beyond a limit costs a further 0.9: 10
        // * 0.9 * 0.92 = 8.28. A speed of 0.2 would become 0.184 and is set to 0.
        EXPECT_NEAR(gVillage->Scroll_dx, c.dxAfter, 1e-4) << c.x << " " << c.dx;
        // The position moves by the speed after braking, not by the one before: from 0 with 10 it
        // reaches 9.2.
        EXPECT_NEAR(gVillage->Scroll_x, c.x + c.dxAfter, 1e-4);
    }
}

TEST_F(village_frame, ScrollToStartsOnlyWhenFarAndEndsWithoutOvershoot) {
    gVillage->Scroll_x = 100;
    // A target 0.3 away counts as reached: the result is 1 and no scroll begins. A result of 0
    // means that one is under way.
    EXPECT_EQ(gVillage->ScrollTo(100.3f, 0.5f), 1);
    EXPECT_EQ(gVillage->new_scroll, 0);
    EXPECT_EQ(gVillage->ScrollTo(-160, 0.05f), 0);
    EXPECT_EQ(gVillage->new_scroll, 1);
    int frames = 0;
    while (gVillage->new_scroll && frames < 5000) {
        gVillage->Scroll(1);
        ++frames;
    }
    EXPECT_EQ(gVillage->new_scroll, 0);
    EXPECT_LT(frames, 5000);
    // The scroll may come to rest short of the target; anything within 30 will do after a way of
    // 260.
    EXPECT_NEAR(gVillage->Scroll_x, -160, 30);
}

TEST_F(village_frame, ZoomInFadesAtTheTypesThresholdAndStartsTheLevelOnce) {
    for (int type : {1, 2}) {
        // A new game for each type, so that its count of starts begins at 0.
        auto game = std::make_shared<CountingGame>();
        gGame = game;
        gVillage->Load(type);
        Show(13, type);
        // Show begins the opening zoom; it is cancelled here so that the zoom in runs alone from
        // scale 1.
        gVillage->State.Showing = 0;
        gVillage->Closing_scale = 1.0f;
        gVillage->Closing_speed = 0.006f;
        gVillage->State.Closing = 1;
        gFade->Init(0, 0, 0);
        // Starts with the fade off, so that the first time it is set can be put down to the zoom.
        gFade->set = 0;
        float scaleAtFade = 0;
        for (int i = 0; i < 3000 && gVillage->Visible; ++i) {
            gTime += 18;
            TScreenFrameScope frame;  // the director watches the fade at the frame's end
            const bool before = gFade->set;
            gVillage->UpdateZooms(1);
            // Catches the scale in the one frame where the fade goes on, to compare it with the
            // type's threshold.
            if (!before && gFade->set) scaleAtFade = gVillage->Closing_scale;
            gFade->Update(1);
        }
        const float threshold = type == 2 ? 1.3f : 2.0f;
        EXPECT_GT(scaleAtFade, threshold) << "type " << type;
        EXPECT_LT(scaleAtFade, threshold + 0.05f) << "type " << type;
        EXPECT_EQ(gVillage->Visible, 0);
        EXPECT_EQ(game->starts, 1) << "type " << type;
        EXPECT_EQ(gVillage->State.Closing, 0);
        // The flag and the scale must be back at rest, or the next showing would begin zoomed in.
        EXPECT_EQ(gVillage->Closing_scale, 1.0f);
    }
}

TEST_F(village_frame, PlayDuringTheZoomOutStillZoomsIn) {
    auto game = std::make_shared<CountingGame>();
    gGame = game;
    Show(13);
    ASSERT_EQ(gVillage->State.Showing, 1);
    // Closing is set while Showing is still 1, so both zooms are asked for at once; the closing
    // one must win for the screen to hide.
    gVillage->State.Closing = 1;
    for (int i = 0; i < 3000 && gVillage->Visible; ++i) {
        gTime += 18;
        TScreenFrameScope frame;
        gVillage->UpdateZooms(1);
        gFade->Update(1);
    }
    EXPECT_EQ(gVillage->Visible, 0) << "scale stuck at " << gVillage->Closing_scale;
    EXPECT_EQ(game->starts, 1);
}

TEST_F(village_frame, OneFireworkBurstPerFlaggedParticle) {
    ASSERT_TRUE(gResManager->GetEffect("EFFECT_SALUTE")) << "a known effect name";
    auto show = TEmitter::Create(0, 600, std::make_shared<TEffect>(), 0);
    show->Pause = 1;
    struct {
        int salute, hidden, dead;
    } const particles[] = {{1, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}};
    for (const auto& p : particles) {
        auto part = std::make_shared<TParticle>();
        part->Salute = p.salute;
        part->SaluteEmitter = "EFFECT_SALUTE";
        part->Hidden = p.hidden;
        part->TimeStart = gTime - 1000;
        // Every particle is 1000 ms old, so a lifetime of 500 has run out and one of 5000 has not.
        part->Lifetime = p.dead ? 500 : 5000;
        show->Particles.AddLast(part);
    }
    gVillage->AddEmitter(show);
    gVillage->UpdateEmitters(1);
    // Of the five only the first two are flagged, visible and dead: two bursts and the show make
    // 3.
    EXPECT_EQ(gVillage->State.Emitters.Count(), 3) << "two bursts beside the show";
    gVillage->UpdateEmitters(1);
    EXPECT_EQ(gVillage->State.Emitters.Count(), 3) << "a particle bursts once";
}

TEST_F(village_frame, ABurstOfAMissingEffectMakesNoEmitter) {
    auto show = TEmitter::Create(0, 600, std::make_shared<TEffect>(), 0);
    show->Pause = 1;
    auto part = std::make_shared<TParticle>();
    part->Salute = 1;
    part->SaluteEmitter = "EFFECT_NOWHERE";
    part->TimeStart = gTime - 1000;
    part->Lifetime = 10;
    show->Particles.AddLast(part);
    gVillage->AddEmitter(show);
    gVillage->UpdateEmitters(1);
    gVillage->UpdateEmitters(1);
    // The one emitter left is the show itself. The second update must neither try the burst again
    // nor log it again.
    EXPECT_EQ(gVillage->State.Emitters.Count(), 1);
    const std::string log = h.LogText();
    const auto first = log.find("EFFECT_NOWHERE");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("EFFECT_NOWHERE", first + 1), std::string::npos) << "one log line";
}

TEST_F(village_frame, HidingFromInsideItsOwnUpdateIsSafe) {
    Show(13);
    gVillage->State.Salute->Pause = 0;
    // The last salute is put 6 s back, so that the end of the finished game falls due inside this
    // very Update.
    gVillage->State.SaluteUpdTime = gTime - 6000;
    gVillage->State.GameComplete = 1;
    int completes = 0;
    gVillageHooks.ShowGameComplete = [&] { ++completes; };
    {
        // While this scope lives a request to hide is only noted, so the village stays visible for
        // the rest of its own Update.
        TScreenFrameScope frame;
        gVillage->Update(1);
        EXPECT_EQ(gVillage->Visible, 1) << "the hide waits for the frame's end";
    }
    ApplyScreenChanges();
    EXPECT_EQ(gVillage->Visible, 0);
    EXPECT_EQ(completes, 1);
}

}  // namespace
