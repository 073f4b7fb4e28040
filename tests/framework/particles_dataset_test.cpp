// Every particle effect of the generated data set loads, runs and draws.
#include <gtest/gtest.h>

#include "framework/core/screen_size.h"
#include "framework/resources/archive.h"
#include "framework/text/bmfont.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "support/test_env.h"

namespace {

// Loads the data set in LUMO_GAME_DIR and runs each effect record of its index, or skips when
// res.xml is absent. SetUp swaps a fresh resource manager into gResManager, loads six scopes and
// fixes the frame rates and the random seed; TearDown puts the old manager and folder back. The
// test then drives one emitter per effect by hand, moving gTime on before each Update.
class GeneratedEffects : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string game = LUMO_GAME_DIR;
        if (FileType(game + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no generated data set";
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(game));
        ResetPakDirectory();
        ASSERT_TRUE(Graphics(kScreenW, kScreenH));
        saved_ = gResManager;
        gResManager = std::make_shared<TResManager>();
        InstallEffectLoader();
        InstallBMFontLoader();
        LoadResourceDescriptions("res.xml");
        ASSERT_FALSE(gResManager->Resources.IsEmpty());
        for (const char* scope : {"Init", "Menu", "Map", "Village", "Village2", "Comics"}) gResManager->LoadScope(scope);
        gParticleImage = gResManager->GetImage("IMAGE_FLASH");
        if (!gFPSCounter) gFPSCounter = std::make_shared<TFPSCounter>();
        if (!gFrameSync) gFrameSync = std::make_shared<TFrameSync>();
        gFPSCounter->averageFPS = 55;
        gFrameSync->TargetFPS = 60;
        SeedTestRandom(11);
    }
    void TearDown() override {
        // A skipped SetUp leaves before storing the folder, so an empty name means nothing was
        // changed.
        if (previous_.empty()) return;
        gParticleImage = nullptr;
        gResManager = saved_;
        ResetPakDirectory();
        ChangeDir(previous_);
    }
    std::string previous_;
    TResManagerPtr saved_;
};

}  // namespace

TEST_F(GeneratedEffects, EveryEffectLoadsRunsTwoHundredFramesAndOneShotsEnd) {
    int effects = 0;
    for (const auto& res : gResManager->Resources) {
        if (std::string(res->Kind()) != "effect") continue;
        ++effects;
        SCOPED_TRACE(res->Name);
        TEffectPtr effect = res->Data.As<TEffect>();
        ASSERT_TRUE(effect) << res->FileName;
        EXPECT_GT(effect->GenSpeed, 0);
        EXPECT_LE(effect->GenSpeed, 1000);
        // Each effect starts from the same clock value, however far the one before it ran.
        gTime = 500000;
        auto emitter = TEmitter::Create(400, 300, effect);
        size_t most = 0;
        for (int frame = 0; frame < 200; ++frame) {
            gTime += 18;
            emitter->Update(60.0f / 55.0f);
            Cls();
            emitter->Draw(1);
            most = std::max(most, emitter->Particles.Count());
        }
        EXPECT_GT(most, 0u) << "no particle in 200 frames";
        if (effect->TimeOut > 0) {
            // The 200 frames above cover 3600 ms; up to 5000 more add 90 seconds for the time-out
            // and the last particles to run out.
            for (int frame = 0; frame < 5000 && !emitter->Death; ++frame) {
                gTime += 18;
                emitter->Update(60.0f / 55.0f);
            }
            EXPECT_EQ(emitter->Death, 1) << "a one-shot effect never ends";
        }
    }
    // Without a minimum, an index holding no effects would pass with nothing tested.
    EXPECT_GE(effects, 75);
}
