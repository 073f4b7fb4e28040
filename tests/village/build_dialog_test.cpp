// The build dialog: what is on offer, the carousel, the build button's
// faces, buying, the tutorial pointer's parking, and every gated visit of
// the campaign being able to build.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/pixmap.h"
#include "puzzle/world/player.h"
#include "shell/text/language.h"
#include "support/test_env.h"
#include "support/game_village.h"
#include "support/village_scene.h"
#include "village/buildings/build_dialog.h"
#include "village/tutorial.h"

namespace {

// Gives each test a desert village at stage 5, a player with 1000 to spend and a dialog that has
// not been shown. Tests add their own buildings with Add and then call PrepareUpgrades, which
// works out the offers from them.
class build_dialog : public ::testing::Test {
protected:
    // The order matters: the globals are reset first, then the village is made, and only then is
    // its state written through VillageState(). The running game and player are set aside before
    // new ones take their place.
    void SetUp() override {
        ResetVisualsGlobals();
        ResetVillageGlobals();
        village_ = std::make_unique<TGameVillageScope>();
        VillageState().UserInputEnable = 1;  // as in a shown village
        savedGame_ = gGame;
        savedPlayer_ = gPlayer;
        gGame = std::make_shared<TGame>();
        gGame->Stage = 5;
        gPlayer = std::make_shared<TPlayer>();
        gPlayer->money = 1000;
        gVillageType = VILLAGE_DESERT;
        gTutorial = std::make_shared<TTutorial>();
        dialog = std::make_shared<TUpgradeDialog>();
        // The dialog gets bare widgets in place of loaded ones: CheckBtn writes the lock and its
        // picture into Build, and SetHelpText writes into the two texts.
        dialog->Build = std::make_shared<TButtonWidget>();
        dialog->HelpText = std::make_shared<THelpText>();
        dialog->HelpText2 = std::make_shared<THelpText>();
    }
    // Clears what the test left in the globals before the village scope ends, and puts the earlier
    // game and player back last.
    void TearDown() override {
        ResetVisualsGlobals();
        ResetVillageGlobals();
        village_.reset();
        gVillageType = 0;
        gGame = savedGame_;
        gPlayer = savedPlayer_;
    }

    // Puts an unbuilt, hidden building at the end of gUpgradeList. With the default appear level
    // of 1 its stage has already come at stage 5, so just a later level or an unbuilt parent makes
    // it a preview. The returned pointer shares the listed object, so a test can change it
    // afterwards.
    static TUpgradePtr Add(const std::string& name, const std::string& cls, int cost, int appear = 1,
                           const std::string& parentName = "") {
        auto u = std::make_shared<TUpgrade>();
        u->upgrade_name = name;
        u->Class = cls;
        u->cost = cost;
        u->appear_level = appear;
        u->upgrade_parent = parentName;
        u->Hide = 1;
        gUpgradeList.AddLast(u);
        return u;
    }
    // Lists the offers in carousel order and marks a locked preview with a star, as in "hut01b*".
    std::vector<std::string> Offers() const {
        std::vector<std::string> out;
        for (const TUpgradePtr& u : dialog->AvailUpgrades) out.push_back(u->upgrade_name + (u->locked ? "*" : ""));
        return out;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            gTime += 18;
            TVisuals::UpdateVisuals(1.0f);
        }
    }

    std::shared_ptr<TUpgradeDialog> dialog;

private:
    // The globals as they were before the test, held here so that they stay alive until TearDown
    // restores them.
    std::shared_ptr<TGame> savedGame_;
    std::shared_ptr<TPlayer> savedPlayer_;
    // Held by pointer so that SetUp can make it after the reset and TearDown can end it before the
    // fixture itself goes.
    std::unique_ptr<TGameVillageScope> village_;
};

TEST_F(build_dialog, OffersPreviewsAndTheirOrder) {
    Add("market", "market", 600, 9);           // its stage has not come: preview
    Add("square", "center", 250);
    Add("hut01", "hut", 120);
    Add("hut02", "hut", 120);                  // second of its kind: not shown
    Add("hut01b", "hut2", 200, 1, "hut01");    // parent unbuilt: preview
    Add("path", "road", 0);                    // roads are never offered
    TUpgradePtr built = Add("tavern", "tavern", 300);
    built->built = 1;
    dialog->PrepareUpgrades();
    // The offers come by rising price, 120, 200, 250 and 600, and not in the order they were
    // added. The player's 1000 would pay for the market too, so its star comes from its stage, 9
    // against the current 5.
    EXPECT_EQ(Offers(), (std::vector<std::string>{"hut01", "hut01b*", "square", "market*"}));
    EXPECT_EQ(dialog->CurrentUpgrade->upgrade_name, "square");  // the last one that can be bought
    EXPECT_EQ(dialog->PrevUpgrade->upgrade_name, "hut01b");
    EXPECT_EQ(dialog->NextUpgrade->upgrade_name, "market");
    EXPECT_EQ(dialog->FindSynonym(dialog->CurrentUpgrade), nullptr);
}

TEST_F(build_dialog, Neighbours) {
    // A lone offer has no neighbours and the arrows do nothing. With two, the second is in the
    // middle and the first stands on both sides of it, so either arrow turns.
    struct Case {
        std::vector<std::string> classes;
        const char* prev;  // "" for none
        const char* next;
        bool turns;
    } cases[] = {{{"hut"}, "", "", false}, {{"hut", "hut2"}, "hut", "hut", true}};
    for (const Case& c : cases) {
        // Removes the buildings of the case before; the village and the tutorial are then made
        // anew for this one.
        ResetVillageGlobals();
        MakeGameVillage();
        gTutorial = std::make_shared<TTutorial>();
        for (const std::string& cls : c.classes) Add(cls, cls, 10);
        dialog->PrepareUpgrades();
        EXPECT_EQ(dialog->PrevUpgrade ? dialog->PrevUpgrade->Class : "", c.prev);
        EXPECT_EQ(dialog->NextUpgrade ? dialog->NextUpgrade->Class : "", c.next);
        dialog->BtnNextUpgrade();
        EXPECT_EQ(dialog->Scrolling != 0, c.turns);
        // Ends the turn by hand, since an arrow pressed during a turn is ignored and the next
        // check would prove nothing.
        dialog->Scrolling = 0;
        dialog->BtnPrevUpgrade();
        EXPECT_EQ(dialog->Scrolling != 0, c.turns);
        dialog->Scrolling = 0;
    }
}

TEST_F(build_dialog, TurnTakesItsTimeAndIgnoresArrowsMeanwhile) {
    Add("hut01", "hut", 120);
    Add("square", "center", 250);
    Add("street", "road2", 150);
    dialog->PrepareUpgrades();
    dialog->SetHelpText(dialog->CurrentUpgrade);
    EXPECT_EQ(dialog->CurrentUpgrade->Class, "center");
    EXPECT_EQ(dialog->Cost, 250);
    dialog->BtnPrevUpgrade();  // right arrow: the next offer comes to the middle
    // Scrolling is 0 at rest, 1 for a turn started by BtnPrevUpgrade and 2 for one started by
    // BtnNextUpgrade. The offers change places at once, while the turn still runs.
    ASSERT_EQ(dialog->Scrolling, 1);
    // By price the ring is hut 120, road2 150, center 250, so the offer after the center wraps
    // round to the hut.
    EXPECT_EQ(dialog->CurrentUpgrade->Class, "hut");
    EXPECT_EQ(dialog->PrevUpgrade->Class, "center");
    EXPECT_EQ(dialog->NextUpgrade->Class, "road2");
    int frames = 0;
    // Both arrows are pressed before Update in each frame. Pressed after it, they would start a
    // new turn in the very frame that ends this one. The limit of 100 keeps a turn that never ends
    // from hanging the test.
    while (dialog->Scrolling && frames < 100) {
        dialog->BtnNextUpgrade();
        dialog->BtnPrevUpgrade();
        dialog->Update(1.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 34);
    EXPECT_EQ(dialog->CurrentUpgrade->Class, "hut");
    // The price shown has followed the turn from 250 to 120 without the test calling SetHelpText
    // again.
    EXPECT_EQ(dialog->Cost, 120);
    // The left arrow turns back.
    dialog->BtnNextUpgrade();
    EXPECT_EQ(dialog->Scrolling, 2);
    EXPECT_EQ(dialog->CurrentUpgrade->Class, "center");
}

TEST_F(build_dialog, BuildingsIgnoreTheMouseWhileItIsUp) {
    // The building needs to be unhidden and to have a picture with opaque pixels, so that the
    // point 5,5 inside its 10 by 10 area can hit it.
    TUpgradePtr hut = Add("hut01", "hut", 120);
    hut->Hide = 0;
    hut->Image = std::make_shared<TImage>();
    hut->w = hut->h = 10;
    auto pix = std::make_shared<TPixmap>(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) pix->WritePixel(x, y, 0xFF808080u);
    hut->Image->width = hut->Image->height = 10;
    hut->Image->frames.push_back(pix);
    VillageState().UpgradeDialog = dialog;
    // The pass with the dialog hidden is the control: it shows that the point does hit the
    // building, so the miss in the first pass is the dialog's doing.
    for (int visible : {1, 0}) {
        dialog->Visible = visible;
        gHoveredUpgrade = nullptr;
        TUpgrade::HoverUpgrade(5, 5);
        EXPECT_EQ(gHoveredUpgrade == hut, visible == 0);
    }
}

TEST_F(build_dialog, PreviewTextsAndPrice) {
    gUpgradeText.Set(13, "Not yet");
    gUpgradeText.Set(14, "Keep playing");
    // Both are previews, one for its unbuilt parent and the other because stage 99 is far off, so
    // no offer can take the middle place.
    Add("hut01b", "hut2", 200, 1, "hut01");
    Add("hut01", "hut", 120, 99);
    TUpgradePtr hut2 = TUpgrade::FindUpgrade("hut01b");
    dialog->PrepareUpgrades();  // nothing affordable: places stay empty
    EXPECT_EQ(dialog->CurrentUpgrade, nullptr);
    dialog->SetHelpText(hut2);
    // A preview shows no price: its cost of 200 is given as 0, and texts 13 and 14 fill the two
    // help texts.
    EXPECT_EQ(dialog->Cost, 0);
    EXPECT_EQ(dialog->HelpText2->text, "Not yet");
    EXPECT_EQ(dialog->HelpText->text, "Keep playing");
}

// Adds the game's own resources for tests that need button pictures, a dialog that is shown or the
// real building lists.
class build_dialog_data : public build_dialog {
protected:
    // A member, so the resources are there before SetUp runs and stay until after TearDown.
    TVillageDataScope scope_{LUMO_GAME_DIR, {"Init", "Village"}};
    void SetUp() override {
        build_dialog::SetUp();
        gTutorial = std::make_shared<TTutorial>();
        savedManager_ = gWidgetManager;
        // The tests add their dialog to a manager of their own, which leaves the earlier one
        // untouched.
        gWidgetManager = std::make_shared<TWidgetManager>();
    }
    void TearDown() override {
        gWidgetManager = savedManager_;
        build_dialog::TearDown();
    }

private:
    std::shared_ptr<TWidgetManager> savedManager_;
};

TEST_F(build_dialog_data, ButtonFacesAndTutorialParking) {
    TUpgradePtr hut = Add("hut01", "hut", 120);
    TUpgradePtr preview = Add("hut01b", "hut2", 200, 1, "hut01");
    dialog->PrepareUpgrades();
    const TImagePtr lockedFace = gResManager->GetImage("IMAGE_GUI_BT_BUILD_LOCKED");
    const TImagePtr fundsFace = gResManager->GetImage("IMAGE_GUI_BT_BUILD_FUNDS");
    ASSERT_TRUE(lockedFace && fundsFace);
    gTutorial->Create(4, 235, 475, 0);
    struct Case {
        TUpgradePtr offer;
        int money;
        int locked;
        TImagePtr face;  // null: unlocked
        int tutorial;
    } cases[] = {
        {preview, 1000, 1, lockedFace, 400},  // a preview parks pointer 4
        {hut, 119, 1, fundsFace, 4},          // an offer brings it back
        {hut, 120, 0, nullptr, 4},            // exactly the price will do
    };
    // The cases run in order on one tutorial: the first parks pointer 4 under id 400, and the
    // second can bring it back only because of that.
    for (const Case& c : cases) {
        gPlayer->money = c.money;
        // Cleared each time, so the lock found afterwards was set by this call of CheckBtn.
        dialog->Build->locked = 0;
        dialog->CheckBtn(c.offer);
        EXPECT_EQ(dialog->Build->locked, c.locked);
        if (c.face) { EXPECT_EQ(dialog->Build->LockedImage, c.face); }
        EXPECT_EQ(gTutorial->id, c.tutorial);
    }
    // Parking changed the id alone; the pointer is back at the place given to Create.
    EXPECT_EQ(gTutorial->x, 235);
    EXPECT_EQ(gTutorial->y, 475);
    // Closing the dialog by its cross moves the tutorial on to pointer 3, at a place of its own.
    dialog->DePress(TUpgradeDialog::Cross_ID);
    EXPECT_EQ(gTutorial->id, 3);
    EXPECT_EQ(gTutorial->x, 650);
    EXPECT_EQ(gTutorial->y, 355);
}

TEST_F(build_dialog_data, ShownDialogWithNothingToBuySlidesOut) {
    gWidgetManager->AddWidget(dialog);
    TUpgradePtr hut = Add("hut01", "hut", 120);
    // The dialog opens while the hut is affordable, with 1000 against 120; the money drops to 50
    // only afterwards, which leaves it open with an empty middle place.
    dialog->SetHided(0);
    dialog->StartShow();
    gPlayer->money = 50;
    dialog->PrepareUpgrades();  // a raid ended, say
    EXPECT_EQ(dialog->CurrentUpgrade, nullptr);
    dialog->DePress(TUpgradeDialog::Build_ID);
    int shows = 0;
    // Counts how often the dialog asks for the panel, which has to be exactly once for the whole
    // slide-out.
    VillageState().PanelStartShow = [&] { ++shows; };
    // At most 300 updates, so a dialog that never hides fails the check below instead of hanging.
    for (int i = 0; i < 300 && dialog->Visible; ++i) dialog->Update(1.0f);
    EXPECT_EQ(dialog->Visible, 0);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hut->building, 0);
    gWidgetManager->RemoveWidget(dialog);
}

TEST_F(build_dialog_data, BuildPressBuysAfterTheSlideOut) {
    gWidgetManager->AddWidget(dialog);
    TUpgradePtr hut = Add("hut01", "hut", 120);
    gPlayer->money = 120;
    dialog->SetHided(0);
    dialog->StartShow();
    // Gives the dialog time to slide in before the button is pressed.
    for (int i = 0; i < 100; ++i) dialog->Update(1.0f);
    dialog->DePress(TUpgradeDialog::Build_ID);
    EXPECT_EQ(hut->building, 0);  // not before the dialog has gone
    for (int i = 0; i < 300 && dialog->Visible; ++i) dialog->Update(1.0f);
    EXPECT_EQ(hut->building, 1);
    EXPECT_EQ(gPlayer->money, 0);
    gWidgetManager->RemoveWidget(dialog);
}

TEST_F(build_dialog_data, BuildBuysTheOfferShownNotTheFirst) {
    gWidgetManager->AddWidget(dialog);
    TUpgradePtr square = Add("square", "center", 250), hut = Add("hut01", "hut", 120);
    // The money pays for either building, so the balance tells which was bought: 400 less 120
    // leaves 280, while the square would leave 150.
    gPlayer->money = 400;
    dialog->SetHided(0);
    dialog->StartShow();
    for (int i = 0; i < 100; ++i) dialog->Update(1.0f);
    // The dialog opens on the square, the dearest offer within reach. The 60 updates after each
    // press outlast a turn, which takes 34, so the next press is not ignored.
    for (int turns = 0; turns < 3 && dialog->CurrentUpgrade != hut; ++turns) {
        dialog->BtnNextUpgrade();
        for (int i = 0; i < 60; ++i) dialog->Update(1.0f);
    }
    ASSERT_EQ(dialog->CurrentUpgrade, hut);
    dialog->DePress(TUpgradeDialog::Build_ID);
    for (int i = 0; i < 300 && dialog->Visible; ++i) dialog->Update(1.0f);
    EXPECT_EQ(hut->building, 1);
    EXPECT_EQ(square->building, 0);
    EXPECT_EQ(gPlayer->money, 280);
    gWidgetManager->RemoveWidget(dialog);
}

// Every visit that refuses PLAY until something is built must offer
// something the player can pay, with the stage incomes and the reference
// purchases of the village plan; and the bridge must be buyable at 15.
struct TVisit {
    int visit;
    int income;                      // earned in the stage before the visit
    // When set, the visit must have an offer that its income alone can pay for, and must end with
    // at least one building made.
    bool gated;
    // Bought in this order, out of the savings carried from earlier visits and this visit's
    // income.
    std::vector<const char*> buys;
};

// Plays the visits in order on one building list and one purse, so each visit finds what the
// earlier ones built and saved. Needs the fixture's game and player, and replaces the building
// list with that of the given village type.
void WalkVisits(int type, int startMoney, const std::vector<TVisit>& visits) {
    gVillageType = static_cast<uint8_t>(type);
    ASSERT_EQ(TUpgrade::Load(), 1);
    // The tower counts as standing from the start; a village without one skips this step.
    if (TUpgradePtr tower = TUpgrade::FindUpgrade("tower01")) {
        tower->built = 1;
        tower->Hide = 0;
    }
    auto dialog = std::make_shared<TUpgradeDialog>();
    gPlayer->money = startMoney;
    for (const TVisit& v : visits) {
        SCOPED_TRACE("visit " + std::to_string(v.visit));
        gGame->Stage = v.visit;
        gPlayer->money += v.income;
        gBuiltThisVisit = 0;
        // The real purse is put aside while the offers are tried with the income alone, and comes
        // back before the purchases, which may use savings.
        const int saved = gPlayer->money;
        gPlayer->money = v.income;  // the worst case: nothing saved
        dialog->PrepareUpgrades();
        if (v.gated) { EXPECT_EQ(dialog->CheckUpgrades(), 1) << "with only " << v.income; }
        gPlayer->money = saved;
        for (const char* name : v.buys) {
            TUpgradePtr u = TUpgrade::FindUpgrade(name);
            ASSERT_TRUE(u) << name;
            // The plan names a building; the dialog sells the first of its
            // kind, at the same price.
            dialog->BuildUpgrade(u);
            // BuildUpgrade may start another building of the same kind, so the one under way is
            // looked up by its building mark and its class is compared. It is finished at once,
            // before the next purchase, so that the search does not meet an earlier one.
            TUpgradePtr started;
            for (const TUpgradePtr& b : gUpgradeList)
                if (b->building) started = b;
            ASSERT_TRUE(started && started->Class == u->Class) << name << " with " << gPlayer->money;
            started->BuildFinish();
        }
        if (v.gated) { EXPECT_GE(gBuiltThisVisit, 1); }
        EXPECT_GE(gPlayer->money, 0);
    }
}

TEST_F(build_dialog_data, EveryGatedDesertVisitCanBuild) {
    // Starting from 0, the incomes add up to 3950 by visit 15, which has to cover every purchase
    // listed, the bridge included.
    WalkVisits(VILLAGE_DESERT, 0,
               {{2, 150, true, {"hut01"}},
                {3, 150, true, {"hut02"}},
                {4, 200, true, {"hut03"}},
                {5, 250, true, {"hut01b"}},
                {6, 250, true, {"square", "hut04"}},
                {7, 250, true, {"hut02b"}},
                {8, 300, true, {"tavern"}},
                {9, 300, true, {"hut05", "hut01c"}},
                {10, 300, true, {"hut03b"}},
                {11, 300, true, {"hut06", "street"}},
                {12, 300, true, {"hut04b"}},
                {13, 350, false, {"hut02c", "hut05b"}},
                {14, 400, false, {"hut03c"}},
                {15, 450, true, {"bridge", "hut06b"}}});
}

TEST_F(build_dialog_data, EveryGatedSnowVisitCanBuild) {
    // The player arrives with 500 and earns nothing before visit 17, so that visit is not gated:
    // with the income alone there would be 0 to spend. The whole walk has 3200 to spend.
    WalkVisits(VILLAGE_SNOW, 500,
               {{17, 0, false, {"shut01"}},
                {18, 400, false, {"plaza"}},
                {19, 450, true, {"shut02", "shut03"}},
                {20, 500, true, {"shut01b"}},
                {21, 500, true, {"shut02b"}},
                {22, 300, true, {"shut04"}},
                {23, 550, true, {"cocoa", "shut03b"}}});
}

}  // namespace
