// The player's hand on the villagers: the hit box, picking up and putting
// down (ground and buildings, with their texts), the three-click parasite
// kill, the raid's rules, and hovering.
#include <algorithm>

#include "driver/dialog_record.h"
#include "framework/core/mouse.h"
#include "platform/pixmap.h"
#include "puzzle/world/player.h"
#include "shell/text/language.h"
#include "shell/visuals/labels.h"
#include "shell/visuals/visuals.h"
#include "village/story/dialog_village.h"
#include "villager_fixture.h"

namespace {

// Drives TVillageCreature::UserInput through a mouse the test owns and checks what follows in the
// shared globals: the carried villager, the hovered one, the labels, the score and the raid state.
// Point and Click set the mouse and run one input pass; nothing reacts until one of them is
// called, and time stands still until a test moves gTime or runs Frames. The mouse and player are
// swapped for fresh ones and put back afterwards, so no test sees another's clicks or points.
class villager_input : public VillagerTest {
protected:
    void SetUp() override {
        VillagerTest::SetUp();
        savedMouse_ = gMouse;
        savedPlayer_ = gPlayer;
        gMouse = std::make_shared<TMouse>();
        gPlayer = std::make_shared<TPlayer>();
        gVisualsList.Clear();
        // Each text gets its own number as content, so a label shows which text id was asked for.
        for (int t : {39, 40, 45}) gStringText.Set(t, "text " + std::to_string(t));
        // Puts a recorder on the raid's end hook; the kill test counts the parasites it collects
        // in killed.
        VillageState().ParaziteModeEnd =
            Noting(VillageState().ParaziteModeEnd, [this](const TVillageCreaturePtr& p) { killed.push_back(p); });
        VillageState().UserInputEnable = 1;  // as in a shown village
    }
    void TearDown() override {
        gVisualsList.Clear();
        gMouse = savedMouse_;
        gPlayer = savedPlayer_;
        VillagerTest::TearDown();
    }
    // A pass without a button press, so only hovering and the carrying of a held villager can
    // change.
    static void Point(float x, float y) {
        gMouse->x = x;
        gMouse->y = y;
        gMouse->Bt1Hit = 0;
        TVillageCreature::UserInput();
    }
    static void Click(float x, float y) {
        gMouse->x = x;
        gMouse->y = y;
        gMouse->Bt1Hit = 1;
        TVillageCreature::UserInput();
        // The press lasts for this one pass; left set, it would still be there for whatever reads
        // the mouse next.
        gMouse->Bt1Hit = 0;
    }
    // Texts in list order; visuals of other kinds fail the cast and are skipped.
    static std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const auto& v : gVisualsList)
            if (auto l = std::dynamic_pointer_cast<TAdvancedMessageLabel>(v)) out.push_back(l->text);
        return out;
    }
    // Walkable everywhere on a 800x600 map.
    static void OpenGround() {
        // White pixels count as walkable. Without this map a drop on the ground is refused.
        gWalkability = std::make_shared<TPixmap>(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) gWalkability->WritePixel(x, y, 0xFFFFFFFF);
    }
    std::vector<TVillageCreaturePtr> killed;

private:
    std::shared_ptr<TMouse> savedMouse_;
    std::shared_ptr<TPlayer> savedPlayer_;
};

// For a villager at (100, 200) the box spans x 85 to 115 and y 175 to 215, edges included. A hop
// of -10 moves the box up with the picture: y 165 now hits, and 206, inside the resting box,
// misses.
TEST_F(villager_input, HitBoxEdgesAndTheFirstListedWins) {
    const struct {
        float px, py, jump;
        bool hit;
    } cases[] = {{85, 175, 0, true},   {115, 215, 0, true},  {84.9f, 200, 0, false}, {115.1f, 200, 0, false},
                 {100, 174, 0, false}, {100, 216, 0, false}, {100, 165, -10, true},  {100, 206, -10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py) + " hop " + std::to_string(c.jump));
        // Each case needs a fresh list and an empty hand, or a villager from the case before would
        // take the click.
        TVillageCreature::Init();
        gDraggedCreature = nullptr;
        TVillageCreaturePtr v = Villager(nullptr);
        v->x = 100;
        v->y = 200;
        v->jump_h = c.jump;
        Click(c.px, c.py);
        EXPECT_EQ(gDraggedCreature == v, c.hit);
    }
    TVillageCreature::Init();
    gDraggedCreature = nullptr;
    TVillageCreaturePtr first = Villager(nullptr), second = Villager(nullptr);
    // Both stand on the same spot, so only their order in the list can decide.
    for (const auto& v : {first, second}) {
        v->x = 100;
        v->y = 200;
    }
    Click(100, 200);
    EXPECT_EQ(gDraggedCreature, first);
    EXPECT_EQ(first->jump_state, 2) << "carried without hopping";
    // The pointer is at y 200, so the carried villager hangs at 200 + 25 = 225.
    EXPECT_EQ(first->y, 225) << "held 25 pixels below the pointer";
}

TEST_F(villager_input, InsideOrHiddenVillagersAreOutOfReach) {
    // The first round puts the villager inside a house, the second hides it; either flag alone
    // must block both the click and the hover.
    for (int which : {0, 1}) {
        TVillageCreature::Init();
        gDraggedCreature = nullptr;
        TVillageCreaturePtr v = Villager(nullptr);
        v->x = 100;
        v->y = 200;
        (which ? v->hided : v->in_da_house) = 1;
        Click(100, 200);
        EXPECT_FALSE(gDraggedCreature) << which;
        Point(100, 200);
        EXPECT_FALSE(gHoveredCreature) << which;
    }
}

TEST_F(villager_input, ThreeQuickClicksKillAParasite) {
    // Gaps are in milliseconds, but time moves in frames of 18, so 100 becomes 108 (6 frames) and
    // 400 becomes 414 (23 frames). A gap of 0 runs no frame, and three clicks at the same moment
    // still kill.
    const struct {
        int gaps[2];
        bool dies;
    } cases[] = {{{100, 100}, true}, {{100, 400}, false}, {{0, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gaps[0]) + "/" + std::to_string(c.gaps[1]));
        TVillageCreature::Init();
        killed.clear();
        TVillageCreaturePtr victim = Villager(nullptr);
        TVillageCreaturePtr p = Villager(nullptr, TVillageCreature::PARAZITE);
        // The victim shares the parasite's spot, so the first click must reach the parasite and
        // not pick up the villager.
        p->x = victim->x = 300;
        p->y = victim->y = 300;
        p->Target = victim;
        Click(300, 300);
        for (int gap : c.gaps) {
            const int until = gTime + gap;
            while (gTime < until) Frames(1);
            // The frames let the parasite walk and hop, which moves its hit box, so it is put back
            // under the pointer before each click.
            p->x = 300;
            p->y = 300;
            p->jump_h = 0;
            Click(300, 300);
        }
        EXPECT_EQ(killed.size(), c.dies ? 1u : 0u);
        EXPECT_EQ(p->Target.expired(), c.dies);
        EXPECT_EQ(VillageState().ParaziteModeTime, gTime) << "each click on a parasite restarts the hurry timer";
        EXPECT_FALSE(gDraggedCreature) << "a parasite is never picked up";
        const int clicked = gTime;
        // Ten frames move the clock by 180 ms; without them a wrongly restarted timer would look
        // the same as an untouched one.
        Frames(10);
        Click(700, 120);  // beside every parasite
        EXPECT_EQ(VillageState().ParaziteModeTime, clicked) << "a click that misses does not";
    }
}

TEST_F(villager_input, PuttingIntoBuildingsSaysWhyAndRefusesAtMostTwiceASecond) {
    OpenGround();
    TUpgradePtr hut = Building("hut01", "hut", 1);
    TUpgradePtr other = Building("hut02", "hut", 1);
    // The drop goes to the hovered building, set by hand here, so the click position need not lie
    // on a hut.
    gHoveredUpgrade = hut;
    // Homeless onto a hut with room: a new home, text 40 and 100 points.
    TVillageCreaturePtr a = Villager(nullptr);
    gDraggedCreature = a;
    // Starting at 50 shows that the reward is added to the score: 50 + 100 = 150.
    gPlayer->scores = 50;
    Click(100, 100);
    EXPECT_FALSE(gDraggedCreature);
    EXPECT_EQ(a->sweet_home.lock(), hut);
    EXPECT_EQ(gPlayer->scores, 150);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"text 40"}));
    // Homeless onto the now full hut: text 39; again at once: nothing new.
    gVisualsList.Clear();
    TVillageCreaturePtr b = Villager(nullptr);
    gDraggedCreature = b;
    Click(100, 100);
    Click(100, 100);
    EXPECT_EQ(gDraggedCreature, b) << "a refused villager stays carried";
    EXPECT_EQ(Labels(), (std::vector<std::string>{"text 39"}));
    // At 499 ms after the refusal the villager is refused silently; 2 ms later, at 501, the text
    // may show again.
    gTime += 499;
    Click(100, 100);
    EXPECT_EQ(Labels().size(), 1u);
    gTime += 2;
    Click(100, 100);
    EXPECT_EQ(Labels().size(), 2u);
    // A villager with a home onto a foreign hut: text 45.
    gVisualsList.Clear();
    // Lets the quiet time after the last refusal run out, or the next text would be held back.
    gTime += 1000;
    gDraggedCreature = nullptr;
    // Settling put this villager inside the hut; it is taken out by hand so that it can be carried
    // again.
    a->in_da_house = 0;
    gDraggedCreature = a;
    gHoveredUpgrade = other;
    Click(100, 100);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"text 45"}));
    // A refusal pays nothing, so the score stays where the first move left it.
    EXPECT_EQ(gPlayer->scores, 150);
}

TEST_F(villager_input, DropNeedsWalkableGroundForceDropDoesNot) {
    // One node close to each drop point: a villager put down is attached to the nearby node, first
    // this one and then the far one.
    TNodePtr near = Node(100, 130), far = Node(400, 400);
    TVillageCreaturePtr v = Villager(nullptr);
    gDraggedCreature = v;
    Click(100, 100);  // no map: nothing is walkable
    EXPECT_EQ(gDraggedCreature, v);
    EXPECT_EQ(v->jump_state, 2);
    // Skips the ground check that has just refused the click, and ends the carrying: jump_state
    // goes from 2 to 1.
    v->ForceDrop();
    EXPECT_FALSE(gDraggedCreature);
    EXPECT_EQ(v->jump_state, 1);
    EXPECT_EQ(v->CurrentNode, near);
    OpenGround();
    gDraggedCreature = v;
    Point(390, 380);  // carried over there
    Click(390, 380);
    EXPECT_FALSE(gDraggedCreature);
    EXPECT_EQ(v->CurrentNode, far);
    EXPECT_EQ(v->TargetNode, far);
}

TEST_F(villager_input, ARaidLeavesOnlyParasitesToThePlayer) {
    VillageState().ParaziteMode = 1;
    TVillageCreaturePtr v = Villager(nullptr);
    v->x = 100;
    v->y = 200;
    TVillageCreaturePtr p = Villager(nullptr, TVillageCreature::PARAZITE);
    p->x = 300;
    p->y = 200;
    Click(100, 200);
    EXPECT_FALSE(gDraggedCreature);
    Point(100, 200);
    EXPECT_FALSE(gHoveredCreature);
    Point(300, 200);
    EXPECT_EQ(gHoveredCreature, p);
    Click(300, 200);
    // One click is counted but does not kill; that takes three in quick succession.
    EXPECT_EQ(p->Clicks, 1);
}

TEST_F(villager_input, HoverHoldsAVillagerAndTheLastOneWalksOnWhenAParasiteTakesOver) {
    TVillageCreaturePtr v = Villager(nullptr);
    v->x = 100;
    v->y = 200;
    // Gives the villager a destination at (500, 500), which it must take up again once the hover
    // leaves it.
    v->ConstantMove[0] = 1;
    v->ConstantMove[1] = 500;
    v->ConstantMove[2] = 500;
    v->Moving = 1;
    Point(100, 200);
    EXPECT_EQ(gHoveredCreature, v);
    EXPECT_EQ(v->Moving, 0);
    EXPECT_EQ(v->hover_time, gTime);
    const int since = gTime;
    // Moves the clock so that a hover time set anew would differ from the first one.
    gTime += 300;
    Point(100, 200);
    EXPECT_EQ(v->hover_time, since) << "a villager still hovered keeps its hover time";
    // A parasite steps in front: it takes the hover, the villager walks on.
    TVillageCreaturePtr p = Villager(nullptr, TVillageCreature::PARAZITE);
    p->x = 100;
    p->y = 200;
    // Both stand on the same spot and the first listed wins, so the parasite has to be moved to
    // the front.
    gCreatureList->Remove(p);
    gCreatureList->AddFirst(p);
    // Cleared so that finding the current time here later proves a new decision was made.
    v->last_descision_time = 0;
    gTime += 20;
    Point(100, 200);
    EXPECT_EQ(gHoveredCreature, p);
    EXPECT_EQ(v->hover_time, 0);
    EXPECT_EQ(v->last_descision_time, gTime) << "it was sent on toward its destination";
}

TEST_F(villager_input, QuestClickTalksInsteadOfPickingUp) {
    gGame->Stage = 6;
    TVillageCreaturePtr v = Villager(nullptr);
    v->x = 100;
    v->y = 200;
    v->AddNeed(TActivity::QUEST, 5000, 1);
    Click(100, 200);
    EXPECT_FALSE(gDraggedCreature);
    ASSERT_EQ(gDialogVillageRequests.size(), 1u);
    EXPECT_EQ(gDialogVillageRequests[0].id, 1020);
    // The talk switches input off, so it must be switched on again before the next click can mean
    // anything.
    EXPECT_EQ(VillageState().UserInputEnable, 0);
    // A villager ridden by a parasite cannot be taken.
    VillageState().UserInputEnable = 1;
    TVillageCreaturePtr ridden = Villager(nullptr);
    ridden->x = 300;
    ridden->y = 200;
    ridden->ParaziteOnBoard = Villager(nullptr, TVillageCreature::PARAZITE);
    // The rider is moved far to the left, so the click meets the ridden villager and not the
    // parasite.
    ridden->ParaziteOnBoard->x = -100;
    Click(300, 200);
    EXPECT_FALSE(gDraggedCreature);
}

}  // namespace
