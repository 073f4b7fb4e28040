// The zeppelin: the flight from the desert to the snow village on a shown
// village, the change of village under the black screen (what it builds and
// what it lets go of), the landing's purse, the shadow by village side and
// the wreck.
#include <cmath>

#include "framework/effects/particles.h"
#include "puzzle/world/player.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/count.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/effects/camp_fire.h"
#include "village/effects/info_scroll.h"
#include "village/scenes/zeppelin.h"
#include "village/story/story_script.h"
#include "village_fixture.h"

namespace {

using V = TVillageCreature;

// Drives the airship frame by frame through its states: DEPARTURE, FLYING_OFF, CHANGE, ARRIVING
// and at last LANDED. The tests set or read the state directly, and z keeps the airship at hand
// when the village screen no longer holds it.
class zeppelin : public VillageScreenTest {
protected:
    TZeppelinPtr z;
    // Visit 17 in the desert with the airship waiting; the story's end of
    // dialog 1048 orders the departure.
    void Depart() {
        Show(17);
        z = gVillage->State.Zeppelin;
        ASSERT_TRUE(z);
        // An odd sum and enabled input, so that the 500 of the landing and the locking of the
        // input at departure can be seen as changes.
        gPlayer->money = 1234;
        gVillage->State.UserInputEnable = 1;
        z->state = TZeppelin::DEPARTURE;
    }
    // Frames until the flight reaches `state`; false after `limit` frames.
    bool Until(int state, int limit = 20000) {
        // The state is checked before each frame, so a state already reached costs no frame and
        // one that lasts a single frame is not missed. The limit keeps a stuck flight from hanging
        // the test.
        for (int i = 0; i < limit && z->state != state; ++i) Frames(1);
        return z->state == state;
    }
};

TEST_F(zeppelin, TheFlightEndsLandedInTheSnowVillage) {
    Depart();
    Frames(1);
    EXPECT_EQ(z->state, TZeppelin::FLYING_OFF) << "the departure takes one frame";
    EXPECT_EQ(gVillage->State.UserInputEnable, 0);
    EXPECT_EQ(gVillage->Panel->Updater->IsHiding(), 1);
    // Fly off: the black starts only past x 1500, and the change is ordered
    // in the first frame that finds the screen fully black, with the band
    // already narrowed.
    int frames = 0;
    while (z->state == TZeppelin::FLYING_OFF && frames++ < 20000) {
        // A positive speed means the black is growing, so this looks at the darkening alone and
        // not at a fade that lifts.
        if (gFade->alpha > 0 && gFade->speed > 0) { EXPECT_GT(z->startx, 1500); }
        // Taken before the frame runs, because the airship decides on what it finds at that
        // moment; afterwards the value may have moved on.
        const float alpha = gFade->alpha;
        Frames(1);
        if (z->state != TZeppelin::FLYING_OFF) { EXPECT_FLOAT_EQ(alpha, 1) << "black before the change"; }
    }
    EXPECT_EQ(z->state, TZeppelin::CHANGE);
    EXPECT_FLOAT_EQ(z->width, 460);
    EXPECT_EQ(gVillage->Panel->Updater->IsHiding(), 1) << "the panel stays away for the flight";
    // Reaching CHANGE does not yet change anything in the village. That is done in the next frame,
    // behind the black.
    EXPECT_EQ(gVillageType, VILLAGE_DESERT);
    Frames(1);
    EXPECT_EQ(z->state, TZeppelin::ARRIVING) << "the change of village takes one frame";
    const int changed = gTime;
    EXPECT_EQ(gVillageType, VILLAGE_SNOW);
    EXPECT_FLOAT_EQ(z->startx, -1500);
    // The view follows the airship at an offset of 290, so a start at x -1500 puts the scroll at
    // about 1790.
    EXPECT_NEAR(gVillage->Scroll_x, 290 + 1500, 5) << "the view jumps to it";
    // The arrival lifts the black 2000 ms after the change.
    while (gFade->speed >= 0) Frames(1);
    // The wait is noticed only when a frame runs, so the black may start to lift a little after
    // the 2000 ms; the 18 ms on top allow for that.
    EXPECT_GT(gTime - changed, 2000);
    EXPECT_LE(gTime - changed, 2018);
    ASSERT_TRUE(Until(TZeppelin::LANDED));
    EXPECT_FLOAT_EQ(z->width, 600);
    EXPECT_GT(z->starty, 120);
    // Orbus lives in the tower; the two guides come out of the airship.
    auto orbus = V::SearchByID(V::Orbus_id);
    ASSERT_TRUE(orbus);
    const TUpgradePtr tower = TUpgrade::FindUpgrade("tower01");
    ASSERT_TRUE(tower);
    // The home is recorded on both sides, in the creature and in the tower's list of inhabitants,
    // and the tower must also be marked as built.
    EXPECT_EQ(orbus->sweet_home.lock(), tower);
    EXPECT_TRUE(tower->LivingCreatureList.Contains(orbus));
    EXPECT_EQ(gVillage->State.Data.Buildings[TVillageMode::TOWER], 1);
    for (int id : {V::Ell_id, V::Red_id}) {
        auto c = V::SearchByID(id);
        ASSERT_TRUE(c) << id;
        EXPECT_EQ(c->Brainless, 1);
        EXPECT_EQ(c->ConstantMove[0], 1);
    }
    // Orbus and the two guides make three.
    EXPECT_EQ(gCreatureList->Count(), 3) << "the desert villagers stay behind";
    // The new purse, shown at once.
    EXPECT_EQ(gPlayer->money, 500);
    EXPECT_EQ(gVillage->Panel->Money->TargetAmmount, 500);
    EXPECT_FLOAT_EQ(gVillage->Panel->Money->Ammount, 500);
    EXPECT_EQ(gVillage->Panel->Button_PLAY->locked, 0);
    EXPECT_EQ(gVillage->Panel->Button_TROPHY->locked, 0);
    // Checked first because back() on an empty container is undefined.
    ASSERT_FALSE(gDialogVillageRequests.empty());
    EXPECT_EQ(gDialogVillageRequests.back().id, 2001);
    EXPECT_EQ(gDialogVillageRequests.back().delay, 2000);
}

TEST_F(zeppelin, TheChangeOfVillageLetsGoOfTheDesert) {
    Depart();
    ASSERT_TRUE(gUpgradeList.Count() > 0);
    // Held through the change so that the places which pointed at it can be compared with it
    // afterwards. The lines below hang this one desert building into the hover, the upgrade dialog
    // and a scroll.
    const TUpgradePtr old = gUpgradeList.First();
    gHoveredUpgrade = old;
    gVillage->State.UpgradeDialog->PrepareUpgrades();
    gVillage->State.UpgradeDialog->AvailUpgrades.AddLast(old);
    gVillage->State.UpgradeDialog->CurrentUpgrade = old;
    const auto scroll = TScroll::Create(old);
    old->scroll = scroll;
    gHunterTarget = gCreatureList->First();
    ASSERT_TRUE(gHunterTarget);
    const TCampFirePtr desertFire = gVillage->State.CampFire;
    ASSERT_TRUE(desertFire) << "the desert's centre is not built";
    // ARRIVING is the first state after the change, so the references are looked at as soon as
    // they have to be gone.
    ASSERT_TRUE(Until(TZeppelin::ARRIVING));
    EXPECT_EQ(desertFire->Death, 1) << "the desert's fire stays behind";
    ASSERT_TRUE(gVillage->State.CampFire);
    EXPECT_EQ(gVillage->State.CampFire->x, 509) << "the snow village's own fireplace";
    EXPECT_FALSE(gHoveredUpgrade);
    EXPECT_FALSE(gHunterTarget);
    // The dialog may already offer buildings of the snow village, so the test asks for the absence
    // of the old one and not for an empty list.
    for (const auto& u : gVillage->State.UpgradeDialog->AvailUpgrades) EXPECT_NE(u, old);
    EXPECT_NE(gVillage->State.UpgradeDialog->CurrentUpgrade, old);
    EXPECT_FALSE(old->scroll);
    // The scroll may be marked dead and still wait in the list, or may have been swept out of it;
    // either counts as closed.
    EXPECT_TRUE(scroll->Death == 1 || !gVisualsList.Contains(scroll)) << "no scroll of the old village stays open";
}

TEST_F(zeppelin, OrbusHasAHomeOnlyWhenTheTowerExists) {
    for (bool tower : {true, false}) {
        SCOPED_TRACE(tower);
        // Closes the screen left by the set-up or the round before, so that Show opens a fresh
        // village.
        gVillage->SetHided(1);
        Show(20, VILLAGE_SNOW);
        // Renaming is enough to make the tower missing, since the buildings are looked up by name.
        if (!tower) TUpgrade::FindUpgrade("tower01")->upgrade_name = "tower99";
        // Cleared so that a 1 found afterwards can come only from the change itself.
        gVillage->State.Data.Buildings[TVillageMode::TOWER] = 0;
        z = TZeppelin::Create();
        // Skips the flight: a new airship is put straight into CHANGE, and one update carries the
        // change out.
        z->state = TZeppelin::CHANGE;
        z->Update(1);
        auto orbus = V::SearchByID(V::Orbus_id);
        ASSERT_TRUE(orbus);
        EXPECT_EQ(orbus->sweet_home.lock() != nullptr, tower);
        EXPECT_EQ(gVillage->State.Data.Buildings[TVillageMode::TOWER], tower ? 1 : 0);
        // Orbus is set down at the same place whether or not there is a tower to live in.
        EXPECT_FLOAT_EQ(orbus->x, 115);
        EXPECT_EQ(z->state, TZeppelin::ARRIVING);
        z->Remove();
    }
}

TEST_F(zeppelin, TheShadowFadesByVillageSide) {
    // The shadow's left limit lies between -120 and -100 in the desert and between -520 and -480
    // in the snow village; at 810 it is gone in both. Its full strength is 1.0 in the desert and
    // 0.6 in the snow.
    struct {
        int type;
        float x;
        bool shows;
        float max;
    } const cases[] = {
        {VILLAGE_DESERT, -120, false, 1.0f}, {VILLAGE_DESERT, -100, true, 1.0f},
        {VILLAGE_SNOW, -520, false, 0.6f},   {VILLAGE_SNOW, -480, true, 0.6f},
        {VILLAGE_DESERT, 810, false, 1.0f},  {VILLAGE_SNOW, 810, false, 0.6f},
    };
    for (const auto& c : cases) {
        gVillageType = static_cast<uint8_t>(c.type);
        z = TZeppelin::Create();
        z->radius = 0;
        z->startx = c.x;
        // Lies between nothing and both full strengths, so each case has to move the value, up or
        // down.
        z->shadow_alpha = 0.3f;
        for (int i = 0; i < 200; ++i) z->Update(1);
        if (c.shows) {
            EXPECT_GE(z->shadow_alpha, c.max - 0.001f) << c.type << " at " << c.x;
            // The last step may carry the value slightly past its limit, hence a narrow range
            // instead of an exact match. For the same reason the faded shadow may end just below
            // 0.
            EXPECT_LT(z->shadow_alpha, c.max + 0.011f);
        } else {
            EXPECT_LE(z->shadow_alpha, 0) << c.type << " at " << c.x;
        }
        z->Remove();
    }
}

TEST_F(zeppelin, AWreckIgnoresTheFlight) {
    Show(18, VILLAGE_SNOW);
    z = gVillage->State.Zeppelin;
    ASSERT_TRUE(z);
    EXPECT_EQ(z->Crushed, 1);
    gVillage->State.UserInputEnable = 1;
    z->state = TZeppelin::DEPARTURE;
    // An airship that can fly leaves DEPARTURE in one frame, so 50 frames show clearly that the
    // wreck does not react.
    Frames(50);
    EXPECT_EQ(z->state, TZeppelin::DEPARTURE);
    EXPECT_FLOAT_EQ(z->currentx, -100);
    EXPECT_FLOAT_EQ(z->currenty, 200);
    ASSERT_TRUE(z->Smoke);
    EXPECT_EQ(z->Smoke->Pause, 1) << "its exhaust never starts";
    EXPECT_FLOAT_EQ(z->width, 600);
}

TEST_F(zeppelin, TheStoryOrdersTheDepartureOfTheScreensAirship) {
    Show(17);
    ASSERT_TRUE(gVillage->State.Zeppelin);
    // The state the story works on must hold the same airship as the screen, or its order would go
    // to another one.
    EXPECT_EQ(gVillage->State.Zeppelin, VillageState().Zeppelin);
    RunDialogEnd(1048);
    // No frame is run in between, since one frame would already move the airship on to FLYING_OFF.
    EXPECT_EQ(gVillage->State.Zeppelin->state, TZeppelin::DEPARTURE);
    gVillage->SetHided(1);
    EXPECT_FALSE(VillageState().Zeppelin) << "it does not survive the hiding";
}

}  // namespace
