/*
 * Checks how effects are parsed and how emitters and particles live on a clock that the tests move
 * themselves. Ages, delays and time-outs are measured against gTime, so a test creates its emitter
 * first and raises gTime before each Update. GenSpeed is a rate per second: 20 makes one particle
 * due each 50 ms. Tests that need a single particle combine a rate of 1000, a time-out of 2 ms and
 * one step of 2 ms.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "framework/effects/anim_image.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "support/test_env.h"

namespace {

TEffectPtr EffectFrom(const std::string& xml) {
    TMemoryStream s(std::vector<uint8_t>(xml.begin(), xml.end()));
    return TEffect::Load(s);
}

// Runs the emitter in 18 ms frames for as long as gTime stays within `until`.
void RunUntil(TEmitter& e, int until) {
    // Only whole frames are run, so the clock can stop short: from 100000 to 102000 it makes 111
    // steps and ends at 101998.
    while (gTime + 18 <= until) {
        gTime += 18;
        e.Update(1.0f);
    }
}

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        SeedTestRandom(3);
        gTime = 100000;
        if (!gFPSCounter) gFPSCounter = std::make_shared<TFPSCounter>();
        if (!gFrameSync) gFrameSync = std::make_shared<TFrameSync>();
        // 55 of 60 is above the 0.7 share below which a cutable emitter drops its particles, so
        // this default rate cuts nothing.
        gFPSCounter->averageFPS = 55;
        gFrameSync->TargetFPS = 60;
    }
};

// Runs in a scratch program folder with its own resource manager.
class ParticleResources : public Particles {
protected:
    void SetUp() override {
        Particles::SetUp();
        old_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(dir_.Path()));
        gResManager = std::make_shared<TResManager>();
        InstallEffectLoader();
    }
    void TearDown() override {
        gResManager->UnLoadScope("test");
        // dir_ is destroyed after TearDown, so the process has to leave that folder here first.
        ChangeDir(old_);
    }
    void WriteFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(WriteFileAtomic(name, [&](TStream& s) { WriteString(s, text); }));
    }
    TTempDir dir_;
    std::string old_;
};

}  // namespace

TEST_F(Particles, FileFillsEveryFieldAndDefaultsTheRest) {
    auto e = EffectFrom(
        "<Effect><GenSpeed value=\"20\"/><LifeTime min=\"100.7\" max=\"200\"/>"
        "<Image blend=\"4\" value=\"0\"/><Scale start=\"2\" end=\"0.5\"/>"
        "<dir MIN=\"10\" max=\"20\"/><Magnet enabled=\"1\" x=\"5\" y=\"6\" speed=\"7\" force=\"8\" timeout=\"9\"/>"
        "<Heritage><c name=\"colorRed\"/><c name=\"\"/></Heritage><Child name=\"EFFECT_X\"/>"
        "<Red start=\"10\" end=\"20\"/><Alpha start=\"1\" end=\"0.5\"/><TimeOut value=\"500.9\"/>"
        "<ZigZag enabled=\"1\" radius_min=\"3\"/></Effect>");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GenSpeed, 20);
    // Whole-number fields drop the fraction: 100.7 loads as 100, and the time-out of 500.9 as 500.
    EXPECT_EQ(e->Lifetime[0], 100);
    EXPECT_EQ(e->Lifetime[1], 200);
    EXPECT_EQ(e->Blend, 4);
    EXPECT_EQ(e->Scale[2], 2);    // start2 defaults to start
    EXPECT_EQ(e->Scale[3], 0.5f);  // end2 defaults to end
    EXPECT_EQ(e->Dir[0], 10);      // element and attribute names ignore case
    EXPECT_EQ(e->Dir[1], 20);
    EXPECT_EQ((*e->Magnet)[5], 9);
    ASSERT_TRUE(e->Heritage);
    // The Heritage entry with an empty name is left out.
    EXPECT_EQ(*e->Heritage, std::vector<std::string>{"colorRed"});
    EXPECT_EQ(e->ChildName, "EFFECT_X");
    EXPECT_EQ(e->Color->r0, 10);
    EXPECT_EQ(e->Color->r1, 20);
    EXPECT_EQ(e->Color->a0, 1.0f);
    EXPECT_EQ(e->Color->a1, 0.5f);
    EXPECT_EQ(e->TimeOut, 500);
    EXPECT_EQ(e->ZigZag_Radius_min, 3);
    // Absent elements keep their defaults.
    EXPECT_EQ(e->ScaleX[0], 1);
    EXPECT_EQ(e->TimeDelay, 0);
    EXPECT_EQ(e->Images, 0);
    EXPECT_FALSE(EffectFrom("no markup here"));
    EXPECT_EQ(EffectFrom("<e/>")->GenSpeed, 0);  // absent: 0
}

TEST_F(Particles, OutOfRangeNumbersAreClampedOnLoad) {
    auto e = TEffect::Load(FixturePath("effects/out_of_range.xml"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Lifetime[0], INT32_MAX);
    EXPECT_EQ(e->Lifetime[1], INT32_MIN);
    EXPECT_EQ(e->TimeOut, INT32_MAX);
    EXPECT_EQ(e->TimeDelay, 0);  // NaN
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so a clamped float still fits when
    // converted to int.
    EXPECT_EQ(e->AnimSpeed[0], 2147483520.0f);
    EXPECT_EQ(e->AnimSpeed[1], -2147483520.0f);
    EXPECT_EQ(e->Frame[0], 2147483520.0f);
    EXPECT_EQ(e->Frame[1], 0);
    EXPECT_EQ(e->Color->r0, 255);
    EXPECT_EQ(e->Color->r1, 0);
    // One particle per 10^12 ms never comes round; the emitter just runs.
    auto emitter = TEmitter::Create(0, 0, e);
    RunUntil(*emitter, gTime + 2000);
    EXPECT_TRUE(emitter->Particles.IsEmpty());
    EXPECT_FALSE(emitter->Death);
}

TEST_F(Particles, TimeSumsNearTheIntLimitsKeepTheirOrder) {
    // Particles live (almost) for ever; a time-out of the lowest int means
    // none, and the time left does not wrap round to a positive count.
    auto e = TEffect::Load(FixturePath("effects/extreme_times.xml"));
    ASSERT_TRUE(e);
    auto emitter = TEmitter::Create(0, 0, e);
    RunUntil(*emitter, gTime + 1000);
    EXPECT_EQ(emitter->Particles.Count(), 19u);
    EXPECT_EQ(emitter->TimeLeft, INT32_MIN);
    EXPECT_FALSE(emitter->GenerationStop);
}

TEST_F(Particles, TimeOutLetsNineParticlesOutThenTheEmitterDies) {
    // One particle is due each 50 ms, so the ninth comes at 450 ms and the tenth would fall on the
    // 500 ms time-out.
    auto effect = EffectFrom("<e><GenSpeed value=\"20\"/><TimeOut value=\"500\"/><LifeTime min=\"100\" max=\"100\"/></e>");
    auto em = TEmitter::Create(0, 0, effect);
    std::set<TParticlePtr> seen;  // keeps them alive, so no address is reused
    // 100 frames are 1800 ms, well past time-out plus lifetime, so an emitter that never dies
    // fails the test instead of hanging it.
    for (int frame = 0; frame < 100 && !em->Death; ++frame) {
        gTime += 18;
        em->Update(1.0f);
        for (const auto& p : em->Particles) seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(em->GenerationStop, 1);
    EXPECT_EQ(em->Death, 1);
    EXPECT_TRUE(em->Particles.IsEmpty());
}

TEST_F(Particles, BurstAfterDelayButNoneAfterPause) {
    auto effect = EffectFrom("<e><GenSpeed value=\"10\"/><TimeDelay value=\"2000\"/><LifeTime min=\"100000\" max=\"100000\"/></e>");
    auto em = TEmitter::Create(0, 0, effect);
    // The last whole frame ends at 101998, 2 ms before the delay is over, so nothing is out yet;
    // the next frame crosses it.
    RunUntil(*em, 100000 + 2000);
    EXPECT_EQ(em->Particles.Count(), 0u);
    gTime += 18;
    em->Update(1.0f);
    // Time spent in the delay still counts towards generation: 2000 ms at 10 per second gives
    // about 20 at once, with one either way allowed.
    EXPECT_GE(em->Particles.Count(), 19u);
    EXPECT_LE(em->Particles.Count(), 21u);

    size_t before = em->Particles.Count();
    em->Pause = 1;
    RunUntil(*em, gTime + 3000);
    EXPECT_EQ(em->Particles.Count(), before);
    em->Pause = 0;
    gTime += 18;
    em->Update(1.0f);
    // A pause is not made up for: its 3000 ms would otherwise add about 30, so one newly due
    // particle is the most allowed.
    EXPECT_LE(em->Particles.Count(), before + 1);
}

TEST_F(Particles, ScaleIsHalfWayAtExpiryWhileAlphaGoesAllTheWay) {
    auto effect = EffectFrom(
        "<e><GenSpeed value=\"1000\"/><TimeOut value=\"2\"/><LifeTime min=\"1000\" max=\"1000\"/>"
        "<Scale start=\"1\" end=\"0\"/><Alpha start=\"1\" end=\"0\"/></e>");
    auto em = TEmitter::Create(0, 0, effect);
    gTime += 2;
    em->Update(1.0f);
    ASSERT_EQ(em->Particles.Count(), 1u);
    auto p = em->Particles.First();
    // Taking the clock from the particle's own start gives an age of exactly one lifetime. Only
    // the particle is updated, so the emitter gets no chance to remove it as expired.
    gTime = p->TimeStart + 1000;
    p->Update(1.0f);
    EXPECT_FLOAT_EQ(p->Scale, 0.5f);
    p->Color->CalcColor(1000, p->Lifetime);
    EXPECT_FLOAT_EQ(p->Color->a, 0.0f);
}

TEST_F(Particles, MagnetParticleDiesOnArrival) {
    auto effect = EffectFrom(
        "<e><GenSpeed value=\"1000\"/><TimeOut value=\"2\"/><LifeTime min=\"100000\" max=\"100000\"/>"
        "<Speed min=\"2\" max=\"2\"/><Magnet enabled=\"1\" x=\"100\" y=\"0\" speed=\"8\" force=\"4\"/></e>");
    auto em = TEmitter::Create(0, 0, effect);
    gTime += 2;
    em->Update(1.0f);
    ASSERT_EQ(em->Particles.Count(), 1u);
    // p keeps the particle alive after the emitter drops it, so its last position can still be
    // measured. Solving d < 1 + 1200 / d gives d below about 35.1, which the limit of 40 covers
    // with some room.
    auto p = em->Particles.First();
    // 400 frames are 7200 ms, far less than the lifetime of 100000 ms, so the particle cannot
    // vanish by ageing.
    for (int frame = 0; frame < 400 && !em->Particles.IsEmpty(); ++frame) {
        gTime += 18;
        em->Update(1.0f);
    }
    EXPECT_TRUE(em->Particles.IsEmpty());
    EXPECT_EQ(em->Magneted, 1);
    // It arrives once its distance falls below its speed, 1 + 8 * 150 / distance.
    EXPECT_LT(std::hypot(p->x - 100, p->y), 40);
}

TEST_F(Particles, CutableEmitterDropsEverythingBelowSeventyPercentOfTarget) {
    auto effect = EffectFrom("<e><GenSpeed value=\"100\"/><LifeTime min=\"5000\" max=\"5000\"/></e>");
    auto em = TEmitter::Create(0, 0, effect);
    em->cut();
    gFPSCounter->averageFPS = 41;  // below 42 = 0.7 * 60
    RunUntil(*em, gTime + 200);
    EXPECT_TRUE(em->Particles.IsEmpty());
    // 42 is the limit itself and still generates; only a lower rate drops particles.
    gFPSCounter->averageFPS = 42;
    RunUntil(*em, gTime + 200);
    EXPECT_FALSE(em->Particles.IsEmpty());
    em->uncut();
    gFPSCounter->averageFPS = 10;
    RunUntil(*em, gTime + 36);
    EXPECT_FALSE(em->Particles.IsEmpty());
}

TEST_F(Particles, GenerationSpeedOutsideItsRangeGeneratesNothingAndStillTimesOut) {
    for (const char* speed : {"0", "5000", "-3"}) {
        SCOPED_TRACE(speed);
        auto effect = EffectFrom(std::string("<e><GenSpeed value=\"") + speed +
                                 "\"/><TimeOut value=\"300\"/><LifeTime min=\"100\" max=\"100\"/></e>");
        auto em = TEmitter::Create(0, 0, effect);
        // The run of 990 ms outlasts time-out and lifetime together, 400 ms, so Death must be set
        // even though no particle was made.
        RunUntil(*em, gTime + 1000);
        EXPECT_TRUE(em->Particles.IsEmpty());
        EXPECT_EQ(em->Death, 1);
    }
}

TEST_F(ParticleResources, ChildEffectSpawnsFromParentParticleAndTakesItsColour) {
    WriteFile("child.xml",
              "<e><GenSpeed value=\"100\"/><LifeTime min=\"1000\" max=\"1000\"/>"
              "<Heritage><h name=\"ColorRed\"/></Heritage><Red start=\"1\" end=\"2\"/></e>");
    WriteFile("parent.xml",
              "<e><GenSpeed value=\"1000\"/><TimeOut value=\"2\"/><LifeTime min=\"1000\" max=\"1000\"/>"
              "<SpeedX min=\"1\" max=\"1\"/><Child name=\"effect_child\"/><Red start=\"200\" end=\"100\"/></e>");
    gResManager->ResLoadEffect("child.xml", "EFFECT_CHILD", "test");
    gResManager->ResLoadEffect("parent.xml", "EFFECT_PARENT", "test");
    // Both effects are registered under the scope before it is loaded. The parent names its child
    // in lower case, so the lookup has to ignore case.
    gResManager->LoadScope("test");
    auto parentEffect = gResManager->GetEffect("EFFECT_PARENT");
    ASSERT_TRUE(parentEffect);
    auto em = TEmitter::Create(0, 0, parentEffect);
    gTime += 2;
    em->Update(1.0f);
    ASSERT_EQ(em->Particles.Count(), 1u);
    auto p = em->Particles.First();
    ASSERT_TRUE(p->Child);
    EXPECT_EQ(p->Child->Parent, parentEffect);
    // Updating the parent emitter also drives the child, where one particle is due each 10 ms. The
    // parent particle lives 1000 ms, so it is still there afterwards.
    RunUntil(*em, gTime + 100);
    ASSERT_FALSE(p->Child->Particles.IsEmpty());
    EXPECT_EQ(p->Child->Particles.First()->Color->r0, 200);  // the red channel is inherited
    // Removing the parent particle stops and empties its child.
    auto child = p->Child;
    em->RemoveParticle(p);
    EXPECT_EQ(child->GenerationStop, 1);
    EXPECT_TRUE(child->Particles.IsEmpty());
}

TEST_F(ParticleResources, AnimatedParticlesStartInsideTheirStrip) {
    // 32 by 8 pixels cut into 8 by 8 cells give four frames, 0 to 3; a Frame of 4 would point past
    // the strip.
    auto sheet = CreatePixmap(32, 8);
    ASSERT_TRUE(SavePixmapPNG(sheet, "strip.png"));
    gResManager->ResLoadAnimImage("strip.png", "IMAGE_STRIP", 8, 8, 4, 50, 0, "test", 0, 0, 0);
    WriteFile("anim.xml",
              "<e><GenSpeed value=\"1000\"/><TimeOut value=\"40\"/><LifeTime min=\"1000\" max=\"1000\"/>"
              "<Image value=\"IMAGE_STRIP\"/><Frame min=\"0\" max=\"0\"/></e>");
    gResManager->ResLoadEffect("anim.xml", "EFFECT_ANIM", "test");
    gResManager->LoadScope("test");
    auto em = TEmitter::Create(0, 0, gResManager->GetEffect("EFFECT_ANIM"));
    // At one particle per ms, this single step makes about 40 due, so the range check covers many
    // particles.
    gTime += 40;
    em->Update(1.0f);
    ASSERT_FALSE(em->Particles.IsEmpty());
    for (const auto& p : em->Particles) {
        ASSERT_TRUE(p->Anim);
        EXPECT_GE(p->Frame, 0);
        EXPECT_LT(p->Frame, 4);
    }
}
