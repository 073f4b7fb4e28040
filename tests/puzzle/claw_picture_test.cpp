// The scripted driver over a small walled level: the mouse slides the claw
// to the right with a box hanging in it above a pile, and the frame is saved
// under artefacts/ in the build folder.
#include <string>

#include "driver/scripted_driver.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/effects/particles.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "support/test_env.h"

namespace {

// The puzzle frame in the order the puzzle screen runs it, with a plain sky.
class TPileView : public TWidget {
public:
    int Update(float dt) override {
        TBlock::UpdateBlocks(dt);
        gPlayer->Update(dt);
        gWorld->Update(dt);
        TVisuals::UpdateVisuals(dt);
        return 0;
    }
    int Draw() override {
        SetColor(150, 200, 235);
        SetAlpha(1);
        DrawRect(0, 0, kScreenW, kScreenH);
        SetColor(255, 255, 255);
        gWorld->Draw();
        gPlayer->Handle->DrawCable();
        TElectro::DrawElectro();
        TBlock::DrawBlocks();
        gPlayer->Draw();
        gWorld->DrawOver();
        return 0;
    }
};

TEST(ClawPicture, ClawHoldsABoxAbovePile) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    const std::string artefacts = LUMO_ARTEFACTS;
    CreateDir(artefacts, true);
    const std::string level = FixturePath("world/pile_world.xml");
    TScriptedDriver driver(true);
    ASSERT_TRUE(ResetFramework());
    TDataSetScope scope(LUMO_GAME_DIR);
    InstallBMFontLoader();
    InstallEffectLoader();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    GetInitResources();
    TBlock::Init();
    SeedTestRandom(7);

    auto saved = std::make_tuple(gWorld, gPlayer, gGame);
    gWorld = std::make_shared<TWorld>();
    gPlayer = std::make_shared<TPlayer>();
    gGame = std::make_shared<TGame>();
    ASSERT_EQ(gWorld->LoadOld(level), 1);
    // The pile: three rows of boxes of mixed colours, already part of the field.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7 - row; ++col) {
            auto b = TBlock::Create(205 + col * 60 + row * 30, 530 - row * 56, 0, 0);
            b->class_ = 1 + (row * 3 + col) % 5;
            b->Group->class_ = b->class_;
            b->Group->Scale(0.55f);
            b->Released = b->Group->Released = 1;
        }
    gPlayer->Init();
    auto view = std::make_shared<TPileView>();
    view->Resize(0, 0, kScreenW, kScreenH);
    gWidgetManager->AddWidget(view);

    std::string error;
    const std::string shot = artefacts + "/claw_over_pile.png";
    std::string script;
    // A gentle push to the right, then the mouse rests.
    for (int f = 1; f <= 20; ++f) script += std::to_string(f) + " move " + std::to_string(f % 2 ? 402 : 400) + " 300\n";
    script += "200 shot " + shot + "\n";
    ASSERT_TRUE(driver.ParseScript(script, error)) << error;
    driver.Run(201);
    ASSERT_EQ(driver.ShotsWritten().size(), 1u);
    // The claw moved right and still holds its box high above the pile.
    EXPECT_GT(gPlayer->Handle->Connector->x, 400);
    ASSERT_TRUE(gPlayer->box);
    EXPECT_LT(gPlayer->box->Center->y, 200);
    TPixmapPtr pic = LoadPixmap(shot);
    ASSERT_TRUE(pic);

    TBlock::ClearBlocks();
    gWorld->Clear();
    gWidgetManager->RemoveWidget(view);
    std::tie(gWorld, gPlayer, gGame) = saved;
}

}  // namespace
