// A picture of villagers hopping with their bubbles over the desert village
// with every building built, on the real pictures: build/artefacts/villagers_desert.png.
// Also the drawing's guards: villagers without a picture, a highlight
// without its image.
#include "framework/core/graphics_state.h"
#include "framework/effects/particles.h"
#include "platform/random.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "support/data_set.h"
#include "support/test_screen.h"
#include "support/village_scene.h"
#include "support/game_village.h"
#include "village/village_view.h"
#include "villager_fixture.h"

namespace {

void DrawVillage(bool withVillagers) {
    SetClsColor(150, 196, 236);  // sky where the back picture does not reach
    Cls();
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetScale(1, 1);
    SetBlend(ALPHABLEND);
    SetOrigin(-kSceneScroll, 0);
    if (TImagePtr back = gResManager->GetImage("IMAGE_VILLAGE_BACK")) DrawImage(back, 259, 0);
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide && u->Image) DrawImage(u->Image, u->x, u->y);
    if (withVillagers) TVillageCreature::DrawCreatures(TVillageDrawView());
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide && u->Over) DrawImage(u->Over, u->x, u->y);
    SetOrigin(0, 0);
}

}  // namespace

TEST(villager_picture, VillagersHoppingWithBubblesOverTheDesert) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    std::string artefacts = LUMO_ARTEFACTS;
    CreateDir(artefacts, true);
    TVillageDataScope scope(LUMO_GAME_DIR, {"Init", "Village"});
    ASSERT_TRUE(SetUpVillageScene(VILLAGE_DESERT, 30));
    SeedRnd(7);

    // Villagers out and about for a while, then a bubble of every kind on some of them.
    for (int i = 0; i < 24; ++i) TVillageCreature::CreateRandom(0, "");
    for (int f = 0; f < 55 * 30; ++f) {
        gTime += 18;
        TVillageCreature::UpdateCreatures(60.0f / 55.0f);
    }
    const TActivity moods[] = {TActivity::HAPPY, TActivity::HOME,     TActivity::TAVERN, TActivity::TREES,
                               TActivity::UNHAPPY, TActivity::SLEEP, TActivity::QUEST,  TActivity::MARKET};
    int k = 0;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (!c->in_da_house) c->SetEmotion(moods[k++ % 8]);
    // A parasite rides one of them, highlighted, and the hunter stands by.
    TVillageCreaturePtr p = TVillageCreature::CreateRandom(TVillageCreature::PARAZITE, "");
    p->HighLight(1);
    TVillageCreature::CreateRandom(TVillageCreature::YETI, "");
    for (int f = 0; f < 4; ++f) {  // bubbles half open, villagers mid-hop
        gTime += 18;
        TVillageCreature::UpdateCreatures(60.0f / 55.0f);
    }

    DrawVillage(false);
    TPixmapPtr empty = GrabScreen();
    DrawVillage(true);
    TPixmapPtr full = GrabScreen();
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/villagers_desert.png"));
    int changed = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) changed += empty->ReadPixel(x, y) != full->ReadPixel(x, y);
    EXPECT_GT(changed, 3000);  // villagers, shadows and bubbles are on the picture
}

TEST(villager_picture, DrawingGuards) {
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    ResetVillageGlobals();
    TGameVillageScope village;
    TVillageCreature::Init();
    // Colour 10 has no picture; a highlight whose image is missing; a bubble
    // kind without a picture; hidden and indoor villagers are not drawn.
    TVillageCreaturePtr nameless = TVillageCreature::Create(100, 400, 2, TVillageCreature::NAMELESSONE);
    nameless->HighLighted = 1;
    nameless->Emotion = 11;
    TVillageCreaturePtr ghost = TVillageCreature::Create(200, 400, 2, 99);
    ghost->hided = 1;
    nameless->click_effect = nullptr;
    nameless->Parazite_effect = nullptr;
    gTime += 18;
    TVillageCreature::UpdateCreatures(1);
    TVillageCreature::DrawCreatures(TVillageDrawView());
    nameless->DebugDraw();
    EXPECT_FALSE(nameless->CreatureAnim);
    ResetVillageGlobals();
}
