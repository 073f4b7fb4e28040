// Pictures of building on the real pictures and effects, under
// build/artefacts: the build dialog with a locked preview beside the current
// offer (build_dialog.png), a hut under its beam (construction_beam.png) and
// pointer 4 on the dialog's Build button at the second visit
// (tutorial_visit2.png); the hint line kept on the screen and the price
// standing clear of the Build button; the coin line's label clear of its coin.
#include "framework/core/graphics_state.h"
#include "framework/effects/particles.h"
#include "framework/text/bmfont.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/text/language.h"
#include "support/test_screen.h"
#include "support/village_scene.h"
#include "support/game_village.h"
#include "village/buildings/build_dialog.h"
#include "village/effects/blinker.h"
#include "village/tutorial.h"
#include "village/village_view.h"
#include "villager_fixture.h"

namespace {

// Loads the desert village from the real game data for a test and draws it offscreen or with its
// dialog. A test sets the stage and money, opens or starts something, runs Frames to let it move,
// then draws and saves or measures the screen.
class building_picture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
        if (!OpenTestScreen()) GTEST_SKIP() << "no display";
        artefacts_ = LUMO_ARTEFACTS;
        CreateDir(artefacts_, true);
        InstallBMFontLoader();
        scope_ = std::make_unique<TVillageDataScope>(LUMO_GAME_DIR, std::initializer_list<const char*>{"Init", "Village"});
        ResetVisualsGlobals();
        // The previous manager and player are kept here because TearDown has to put them back for
        // tests that run after this one.
        savedManager_ = gWidgetManager;
        gWidgetManager = std::make_shared<TWidgetManager>();
        savedPlayer_ = gPlayer;
        gPlayer = std::make_shared<TPlayer>();
        gTutorial = std::make_shared<TTutorial>();
        // A fixed seed makes random draws repeat from run to run, so the saved pictures stay
        // comparable.
        SeedRnd(3);
        // The desert at the start of a visit: nothing built yet.
        ResetVillageGlobals();
        TNode::Init();
        TVillageCreature::Init();
        gTutorial = std::make_shared<TTutorial>();
        gVillageType = VILLAGE_DESERT;
        gTime = 100000;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // village that did not load.
        ASSERT_EQ(TNode::Load(OpenResourceStream(DESERT_NODES_PATH)), 1);
        ASSERT_EQ(TUpgrade::Load(), 1);
        MakeGameVillage();
        // The same offset DrawVillage sets as its origin, so the village's own scroll and the
        // drawn view agree.
        gVillage->Scroll_x = -kSceneScroll;
    }
    void TearDown() override {
        ResetVisualsGlobals();
        gWidgetManager = savedManager_;
        gPlayer = savedPlayer_;
        scope_.reset();
    }
    // Puts a building straight into its finished state, with no BuildStart and no frames run. The
    // ASSERT leaves this helper and not the calling test, which goes on with the failure recorded.
    static void Built(const char* name) {
        TUpgradePtr u = TUpgrade::FindUpgrade(name);
        ASSERT_TRUE(u) << name;
        u->BuildFinish();
    }
    // Paints from back to front: clear colour, background, buildings, shadows, emitters, the
    // buildings' front pictures, then the visuals that lie over everything. Widgets are not drawn
    // here; a test that wants them calls the widget manager afterwards.
    static void DrawVillage() {
        SetClsColor(150, 196, 236);
        Cls();
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetScale(1, 1);
        SetBlend(ALPHABLEND);
        SetOrigin(-kSceneScroll, 0);
        // Without the background picture the clear colour stays visible and the rest is still
        // drawn.
        if (TImagePtr back = gResManager->GetImage("IMAGE_VILLAGE_BACK")) DrawImage(back, 259, 0);
        const TVillageDrawView view;  // as the game draws
        TUpgrade::DrawUpgrades(view);
        TUpgrade::DrawUpgradesShadows(view);
        for (const auto& e : VillageState().Emitters) e->Draw();
        TUpgrade::DrawOver(view);
        TVisuals::DrawVisuals_Over();
        // Back to screen coordinates, since the dialog and the pointer drawn next must not be
        // shifted by the scroll.
        SetOrigin(0, 0);
    }
    // Advances the game by n steps of 18 clock units, each with a factor of 1: Frames(120) moves
    // gTime by 2160. Widgets and the tutorial have to be updated here too, or the dialog and the
    // pointer would stand still.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            gTime += 18;
            TVisuals::UpdateVisuals(1.0f);
            for (const TUpgradePtr& u : gUpgradeList) u->Update(1.0f);
            VillageState().UpdateEmitters(1.0f);
            gWidgetManager->Update(1.0f);
            gTutorial->Update(1.0f);
        }
    }
    // The dialog is registered both with the village state and with the widget manager before it
    // starts to show. It still needs Frames from the caller to get through its opening.
    std::shared_ptr<TUpgradeDialog> OpenDialog() {
        auto d = std::make_shared<TUpgradeDialog>();
        VillageState().UpgradeDialog = d;
        gWidgetManager->AddWidget(d);
        d->SetHided(0);
        d->StartShow();
        return d;
    }

    std::string artefacts_;

private:
    std::unique_ptr<TVillageDataScope> scope_;
    std::shared_ptr<TWidgetManager> savedManager_;
    std::shared_ptr<TPlayer> savedPlayer_;
};

TEST_F(building_picture, BuildDialogWithALockedPreview) {
    for (const char* name : {"hut01", "hut02", "hut03", "hut01b"}) Built(name);
    gGame->Stage = 6;
    // 440 coins are more than the 250 the offer costs, so money does not stand in its way.
    gPlayer->money = 440;
    gUpgradeText.Set(7, "Village Square");
    gUpgradeText.Set(8, "A place to meet, gossip and dance.");
    gStringText.Set(58, "Coins:");
    auto d = OpenDialog();
    Frames(120);
    ASSERT_TRUE(d->CurrentUpgrade && d->NextUpgrade);
    EXPECT_EQ(d->CurrentUpgrade->Class, "center");
    EXPECT_EQ(d->NextUpgrade->locked, 1);  // drawn black beside the offer
    EXPECT_EQ(d->Cost, 250);
    DrawVillage();
    gWidgetManager->Draw();
    EXPECT_TRUE(SaveScreenPNG(artefacts_ + "/build_dialog.png"));
}

TEST_F(building_picture, HutUnderItsBeam) {
    gGame->Stage = 2;
    TUpgradePtr hut = TUpgrade::FindUpgrade("hut01");
    hut->BuildStart();
    // The beam has to exist right after BuildStart, as it is read again below.
    ASSERT_TRUE(hut->Emitter03);
    while (hut->Blinker && hut->Blinker->count > 4) Frames(1);
    // The loop ends once the blinker's count is 4 or less, or the blinker is gone; the picture is
    // of use only if the hut is still being built at that moment.
    ASSERT_EQ(hut->building, 1);
    EXPECT_EQ(hut->Emitter03->Pause, 0);
    DrawVillage();
    EXPECT_TRUE(SaveScreenPNG(artefacts_ + "/construction_beam.png"));
}

TEST_F(building_picture, PointerFourOnBuildAtTheSecondVisit) {
    gGame->Stage = 2;
    gPlayer->money = 150;
    gStringText.Set(22, "Click Build to build the hut!");
    gStringText.Set(58, "Coins:");
    gUpgradeText.Set(1, "Cosy Hut");
    gUpgradeText.Set(2, "A small round hut with one soft bed.");
    // TearDown does not restore the help font, so the test saves it and puts it back itself.
    const auto savedFont = gFontHelp;
    gFontHelp = gResManager->GetBMFont("FONT_HELP");
    auto d = OpenDialog();
    gTutorial->Create(4, 235, 475, 0);
    Frames(150);
    EXPECT_EQ(d->CurrentUpgrade->upgrade_name, "hut01");
    EXPECT_EQ(d->Build->blink, 1);
    // After 150 frames the arrow must stand at the x that was passed to Create.
    EXPECT_FLOAT_EQ(gTutorial->Arrow->_x, 235);
    DrawVillage();
    gWidgetManager->Draw();
    EXPECT_TRUE(SaveScreenPNG(artefacts_ + "/tutorial_visit2.png"));
    gFontHelp = savedFont;
}

// The hint line ends 10 pixels left of its arrow and begins on the screen:
// a hint longer than the room left of the arrow wraps there, found as the
// pixels the drawn hint covers (its shadow lies 2 pixels lower right); its
// green letters keep clear of both ends of their dark strip.
TEST_F(building_picture, HintLineEndsLeftOfItsArrow) {
    gGame->Stage = 2;
    gPlayer->money = 150;
    const auto savedFont = gFontHelp;
    gFontHelp = gResManager->GetBMFont("FONT_HELP");
    ASSERT_TRUE(gFontHelp);
    LoadLanguageTexts();
    const std::string shipped = gStringText[22];
    // Guards the test's own premise: if the shipped hint fitted between the margin and x 225, the
    // first case would no longer show any wrapping.
    ASSERT_GT(gFontHelp->StringWidth(shipped) + 10 + TArrow::kHintMargin, 235)
        << "the case needs a hint longer than the room left of x 235";
    auto d = OpenDialog();
    // The first case must wrap, the second tries a shorter text at the same arrow, and the third
    // gives the shipped text 415 more pixels of room.
    const struct {
        int x;
        std::string text;
    } cases[] = {{235, shipped}, {235, "Click Build to build the hut!"}, {650, shipped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + c.text);
        gStringText.Set(22, c.text);
        // A new tutorial for every case, so that no pointer or hint state carries over from the
        // one before.
        gTutorial = std::make_shared<TTutorial>();
        gTutorial->Create(4, c.x, 475, 0);
        TArrowPtr a = gTutorial->Arrow;
        Frames(150);
        ASSERT_FLOAT_EQ(a->_x, static_cast<float>(c.x));
        ASSERT_EQ(a->HelpText->text, c.text);
        // Full opacity, because the colour limits below would misjudge letters that are still
        // fading.
        a->HelpText->alpha = 1;
        if (&c == &cases[0]) {
            DrawVillage();
            gWidgetManager->Draw();
            CreateDir(artefacts_ + "/player_view", true);
            EXPECT_TRUE(SaveScreenPNG(artefacts_ + "/player_view/build_dialog_hint.png"));
        }
        // The hint is drawn alone on black, so every pixel that is not black belongs to it.
        SetClsColor(0, 0, 0);
        Cls();
        gWidgetManager->DrawWidget(a->HelpText);
        const TPixmapPtr shot = GrabScreen();
        // The limits start at the opposite ends, so a hint that drew nothing leaves right at -1
        // and is caught below.
        int left = 800, right = -1, bottom = -1, textLeft = 800, textRight = -1;
        for (int y = 0; y < shot->Height(); ++y)
            for (int x = 0; x < shot->Width(); ++x) {
                const uint32_t c = Rgb(shot, x, y);
                if (c == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                // Green above 150 with red below 150 picks the letters: 0x40C040 passes, while
                // white fails on its red part.
                if (((c >> 8) & 0xFF) > 150 && ((c >> 16) & 0xFF) < 150) {  // the green letters
                    textLeft = std::min(textLeft, x);
                    textRight = std::max(textRight, x);
                }
            }
        ASSERT_GE(right, 0) << "the hint is drawn";
        ASSERT_GE(textRight, 0) << "the hint's letters are drawn";
        EXPECT_GE(right - textRight, 4) << "the letters run up to the right end of their dark strip";
        EXPECT_GE(textLeft - left, 4) << "the letters run up to the left end of their dark strip";
        // The 2 allows for the shadow: with the arrow at 235 the last pixel may be at 227, at 650
        // it may be at 642.
        EXPECT_LE(right, c.x - 10 + 2) << "the hint runs past 10 px left of the arrow";
        EXPECT_GE(left, TArrow::kHintMargin) << "the hint begins off the screen";
        EXPECT_LE(bottom, a->HelpText->_y + a->HelpText->_height + 2) << "the hint runs below its box";
        gTutorial->SetHided(1);
    }
    // Empties the shared text table again, so the shipped texts do not reach later tests.
    gStringText = TTextTable();
    gFontHelp = savedFont;
}

// The price and its coin, found as the pixels they change, end above the
// Build button's top.
TEST_F(building_picture, PriceEndsAboveTheBuildButton) {
    gGame->Stage = 2;
    gPlayer->money = 150;
    auto d = OpenDialog();
    Frames(150);
    ASSERT_GT(d->Cost, 0);
    // The dialog must be at rest, or movement could show up as a difference between the two shots.
    ASSERT_EQ(d->Scrolling, 0);
    const int cost = d->Cost;
    // Redraws the same dialog on black with another price. No frame runs in between, so the price
    // is what differs.
    auto drawn = [&](int price) {
        d->Cost = price;
        SetClsColor(0, 0, 0);
        Cls();
        gWidgetManager->DrawWidget(d);
        return GrabScreen();
    };
    const TPixmapPtr with = drawn(cost), without = drawn(0);
    d->Cost = cost;
    ASSERT_TRUE(with && without);
    // Rows are scanned downwards, so the last assignment holds the lowest row that differs.
    int lowest = -1;
    for (int y = 0; y < with->Height(); ++y)
        for (int x = 0; x < with->Width(); ++x)
            if (with->ReadPixel(x, y) != without->ReadPixel(x, y)) lowest = y;
    ASSERT_GE(lowest, 0) << "the price is drawn";
    EXPECT_LT(lowest, static_cast<int>(d->Build->_y)) << "the price runs into the Build button";
}


// The build dialog's coin line: the shipped label, in the help font from
// x 55, ends before the coin picture centred at x 140 begins.
TEST_F(building_picture, CoinLineLabelEndsBeforeTheCoin) {
    LoadLanguageTexts();
    const TBMFontPtr help = gResManager->GetBMFont("FONT_HELP");
    const TImagePtr coin = gResManager->GetImage("IMAGE_GUI_COINS");
    ASSERT_TRUE(help && coin);
    // Copied before the table is emptied, and the table is emptied before the checks, so a failed
    // ASSERT cannot leave the texts behind.
    const std::string label = gStringText[58];
    gStringText = TTextTable();
    ASSERT_FALSE(label.empty());
    // The coin's left edge is its centre less its handle: a handle of 20 would put it at x 120 and
    // leave the label 65 pixels.
    EXPECT_LE(55 + help->StringWidth(label), 140 - coin->handleX) << "\"" << label << "\"";
}

}  // namespace
