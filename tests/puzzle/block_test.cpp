/*
 * Checks what a box is made of, how it is copied and removed, and how the kind of the next box is
 * chosen. The first tests build boxes in the fixture's world and look at their particles, links
 * and fields. The colour tests set the globals that describe the field, then ask for a kind; one
 * test draws many random kinds and checks ranges, the later ones script the random numbers to
 * follow single draws. Since those globals outlive a call, every row sets the ones it depends on
 * before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/main_loop.h"
#include "puzzle/blocks/block.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/game/game.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "support/box_world.h"
#include "support/puzzle_harness.h"
#include "support/test_env.h"

namespace {

using BlockTest = TBoxWorldTest;

// The stored number holds kind and armour together: each trailing zero is one point of armour and
// the rest is the kind. So 8000 loses three zeros and becomes kind 8 with armour 3, while 11 has
// none and stays 11. Zero and negative numbers are left as they are and give result 0.
TEST_F(BlockTest, SetClassSplitsKindAndArmour) {
    struct Case {
        int stored, kind, armour;
        int result;
    } cases[] = {{3, 3, 0, 1},  {30, 3, 1, 1},  {300, 3, 2, 1},   {20, 2, 1, 1},  {9, 9, 0, 1},
                 {90, 9, 1, 1}, {11, 11, 0, 1}, {8000, 8, 3, 1},  {1, 1, 0, 1},   {0, 0, 0, 0},
                 {-30, -30, 0, 0}};
    for (const Case& c : cases) {
        auto b = TBlock::Create(0, 0, 0, 0);
        b->class_ = c.stored;
        EXPECT_EQ(b->SetClass(), c.result) << c.stored;
        EXPECT_EQ(b->class_, c.kind) << c.stored;
        EXPECT_EQ(b->armor, c.armour) << c.stored;
        EXPECT_EQ(b->max_armor, c.armour) << c.stored;
    }
    // The body's group carries its own copy of the kind, and SetClass must update it along with
    // the box.
    auto boss = TBlock::Create(0, 0, 0, 0);
    boss->class_ = TBlock::BOSS;
    boss->SetClass();
    EXPECT_EQ(boss->Group->class_, TBlock::BOSS);
}

TEST_F(BlockTest, CreateBuildsTheBoxBodyAndListsIt) {
    auto b = TBlock::Create(100, 200, 0, 0);
    ASSERT_TRUE(b->Group);
    EXPECT_EQ(gBlockList.Count(), 1u);
    EXPECT_EQ(b->Group->name, "box");
    EXPECT_GE(b->class_, 1);
    EXPECT_LE(b->class_, 4);
    EXPECT_EQ(b->Group->class_, b->class_);
    // The lower right corner and Align are the same particle under two names, so moving one moves
    // the other.
    EXPECT_EQ(b->DownRight, b->Align);
    EXPECT_GE(b->TicketRemoveTime, 300);
    EXPECT_LE(b->TicketRemoveTime, 400);
    EXPECT_GE(b->BlinkTime - gTime, 2000);
    EXPECT_LE(b->BlinkTime - gTime, 6000);

    // Offsets are measured from the centre particle. The corners at 32 make a box 64 wide; the
    // centre has the larger radius of 48 and is the only one that is not dusty.
    struct Row {
        TPhysParticlePtr p;
        const char* name;
        float dx, dy, mass, radius;
        int dusty;
    } rows[] = {{b->UpLeft, "particle", -32, -32, 1.0f, 16, 1},   {b->UpRight, "particle(2)", 32, -32, 1.0f, 16, 1},
                {b->DownLeft, "particle(3)", -32, 32, 1.0f, 16, 1}, {b->Align, "align", 32, 32, 0.8f, 16, 1},
                {b->Center, "center", 0, 0, 1.0f, 48, 0}};
    for (const Row& r : rows) {
        ASSERT_TRUE(r.p) << r.name;
        EXPECT_EQ(r.p->name, r.name);
        EXPECT_FLOAT_EQ(r.p->x - b->Center->x, r.dx) << r.name;
        EXPECT_FLOAT_EQ(r.p->y - b->Center->y, r.dy) << r.name;
        EXPECT_FLOAT_EQ(r.p->mass, r.mass) << r.name;
        EXPECT_FLOAT_EQ(r.p->friction, 0.5f) << r.name;
        EXPECT_FLOAT_EQ(r.p->radius, r.radius) << r.name;
        EXPECT_EQ(r.p->sticky, 1) << r.name;
        EXPECT_EQ(r.p->dusty, r.dusty) << r.name;
        EXPECT_EQ(r.p->x, r.p->ox) << r.name;  // at rest
    }
    EXPECT_FLOAT_EQ(b->Center->x, 100);
    EXPECT_FLOAT_EQ(b->Center->y, 200);

    // Ten stiff links: four sides of 64, two diagonals, four spokes.
    int sides = 0, diagonals = 0, spokes = 0;
    // Links are told apart by length alone: a side is 64, a diagonal 64 * 1.41421 = 90.5097 and a
    // spoke from centre to corner half of that, 45.2548. A link of another length would count
    // nowhere and leave one of the sums short.
    for (TPhysEngine_Constraint* c = b->Group->frstc.get(); c; c = c->nxt.get()) {
        EXPECT_FLOAT_EQ(c->stiffness, 1.0f);
        EXPECT_EQ(c->ctype, TPhysEngine::PULLPUSH);
        if (std::fabs(c->length - 64) < 1e-3f) ++sides;
        else if (std::fabs(c->length - 90.5097f) < 1e-3f) ++diagonals;
        else if (std::fabs(c->length - 45.2548f) < 1e-3f) ++spokes;
    }
    EXPECT_EQ(sides, 4);
    EXPECT_EQ(diagonals, 2);
    EXPECT_EQ(spokes, 4);
}

TEST_F(BlockTest, DelTwiceLeavesTheBoxReadable) {
    auto b = TBlock::Create(300, 300, 0, 0);
    b->RenderX = 300;
    b->armor = 2;
    // The test keeps its own pointers to the effects, so it can still read Death after the box has
    // dropped them.
    auto smoke = std::make_shared<TEvilSmoke>();
    auto ice = std::make_shared<TFreezeEffect>();
    b->EvilSmoke = smoke;
    b->FreezeEffect = ice;
    const size_t groups = gWorld->Physics->Groups.Count();
    EXPECT_EQ(b->Del(), 0);
    EXPECT_EQ(b->Del(), 0);
    // Only one group fewer after two calls: the second Del must find nothing left to remove.
    EXPECT_EQ(gWorld->Physics->Groups.Count(), groups - 1);
    EXPECT_EQ(gWorld->Physics->Particles.Count(), 0u);
    EXPECT_FALSE(b->Group);
    EXPECT_FALSE(b->Center);
    EXPECT_EQ(smoke->Death, 1);
    EXPECT_EQ(ice->Death, 1);
    EXPECT_FALSE(b->EvilSmoke);
    // Plain values stay after removal, so code that still holds the box can read where it was and
    // what armour it had.
    EXPECT_EQ(b->RenderX, 300);
    EXPECT_EQ(b->armor, 2);
    // Operations on a removed box do nothing.
    EXPECT_EQ(b->Position(1, 2, 1), 0);
    EXPECT_EQ(b->Move(1, 2), 0);
    // The world going first does not trouble a later removal.
    auto c = TBlock::Create(300, 300, 0, 0);
    gWorld = nullptr;
    EXPECT_EQ(c->Del(), 0);
}

// The copy keeps the kind and the current armour but loses the boss class and the maximum armour,
// so a copied boss counts as a box of kind BOSS without a boss type. It also starts as released,
// in the box and in its group.
TEST_F(BlockTest, CopyKeepsKindArmourAndPlaceButNotTheBoss) {
    auto b = TBlock::Create(200, 300, 0, 0);
    b->class_ = TBlock::BOSS;
    b->boss_class = TBlock::ELITE;
    b->armor = b->max_armor = 32;
    b->Money = 7;
    b->scale = 0.5f;
    b->Center->static_ = 1;
    auto c = b->Copy();
    EXPECT_EQ(gBlockList.Count(), 2u);
    EXPECT_EQ(c->class_, TBlock::BOSS);
    EXPECT_EQ(c->boss_class, 0);
    EXPECT_EQ(c->max_armor, 0);
    EXPECT_EQ(c->armor, 32);
    EXPECT_EQ(c->Money, 7);
    EXPECT_EQ(c->Released, 1);
    EXPECT_EQ(c->Group->Released, 1);
    EXPECT_EQ(c->Group->class_, TBlock::BOSS);
    // The radius follows the copied scale: 48 * 0.5 = 24.
    EXPECT_FLOAT_EQ(c->Center->radius, 24);
    EXPECT_EQ(c->Center->static_, 1);
    EXPECT_FLOAT_EQ(c->UpLeft->x, b->UpLeft->x);
    EXPECT_FLOAT_EQ(c->UpLeft->y, b->UpLeft->y);
    for (TPhysEngine_Particle* p = c->Group->frstp.get(); p; p = p->nxt.get()) EXPECT_EQ(p->WaterDrop, 1);
}

TEST_F(BlockTest, ClearBlocksEmptiesListAndEngine) {
    for (int i = 0; i < 3; ++i) TBlock::Create(100.0f * i, 100, 0, 0);
    // Holding one box keeps the object alive past the clearing, which shows that ClearBlocks takes
    // away its light and body and does not merely drop it from the list.
    auto held = gBlockList.First();
    TBlock::ClearBlocks();
    EXPECT_TRUE(gBlockList.IsEmpty());
    EXPECT_EQ(gWorld->Physics->Groups.Count(), 0u);
    EXPECT_FALSE(held->Light);
    EXPECT_FALSE(held->Group);
}

}  // namespace

namespace {

void SetPresent(std::initializer_list<int> kinds) {
    // Clears every entry first, so nothing stays from the row before. Kind k is stored at index k
    // - 1, so kinds passed in must be 1 or higher.
    for (int& c : gBlockColorsPresent) c = 0;
    for (int k : kinds) gBlockColorsPresent[k - 1] = 1;
}

// In these rows the zeros at the end of the type widen the range of colours: types such as 1 or 2
// use five, 10 and 20 use six, 100 and 200 use seven. Types 2, 20 and 200 are filling levels and
// ignore the field. Otherwise one remaining colour is forced, unless a parasite, a boss or the
// brick wall opens the choice again.
TEST_F(BlockTest, NextColourFollowsTheColoursOnTheField) {
    struct Case {
        int type;
        int released;
        std::initializer_list<int> present;
        int parasite, boss, wall;
        int lo, hi;      // every draw lies in [lo, hi]
        int mustSee;     // 0, or a colour the draws must include
        int onlyColour;  // 0, or the one colour every draw gives
    } cases[] = {
        {1, 0, {}, 0, 0, 0, 1, 5, 5, 0},           // nothing released: free draw
        {2, 5, {3}, 0, 0, 0, 1, 5, 5, 0},          // filling levels are free
        {20, 5, {3}, 0, 0, 0, 1, 6, 6, 0},         // six colours
        {200, 5, {3}, 0, 0, 0, 1, 7, 7, 0},        // seven colours
        {1, 5, {3}, 0, 0, 0, 3, 3, 0, 3},          // only blue left
        {100, 5, {2, 7}, 0, 0, 0, 2, 7, 0, 0},     // green or sky
        {4, 5, {3, 8}, 0, 0, 0, 3, 3, 0, 3},       // blue and a parasite kind: two present, blue
        {1, 5, {3}, 1, 0, 0, 1, 5, 5, 0},          // one colour and a parasite: any colour
        {6, 5, {3, 4}, 0, 1, 0, 1, 5, 5, 0},       // a boss: any colour
        {1, 5, {}, 0, 0, 0, 1, 5, 5, 0},           // only chests left: free draw
        {1, 5, {7}, 0, 0, 0, 1, 5, 0, 0},          // only sky in a five colour level: returns
        {10, 5, {8}, 0, 0, 0, 1, 6, 0, 0},         // only parasites, no parasite flag: returns
        {1, 5, {3}, 0, 0, 1, 1, 5, 5, 0},          // one colour and the brick wall: any colour
        {1, 5, {3, 4}, 0, 0, 1, 3, 4, 0, 0},       // two colours: the wall does not matter
    };
    for (const Case& c : cases) {
        gGame->GameType = c.type;
        gBlockReleasedCount = c.released;
        SetPresent(c.present);
        gParasitePresent = c.parasite;
        gBossPresent = c.boss;
        gBrickWallActive = static_cast<unsigned char>(c.wall);
        bool seen = false;
        // 300 draws make it practically certain that a colour with even a one in seven chance
        // turns up, so the mustSee check does not fail by bad luck.
        for (int i = 0; i < 300; ++i) {
            const int k = TBlock::GenerateClass();
            EXPECT_GE(k, c.lo) << "type " << c.type;
            EXPECT_LE(k, c.hi) << "type " << c.type;
            if (c.onlyColour) {
                EXPECT_EQ(k, c.onlyColour) << "type " << c.type;
            }
            // A mustSee of 0 never matches, as kinds start at 1; the flag then stays false and is
            // not checked.
            seen = seen || k == c.mustSee;
        }
        if (c.mustSee) {
            EXPECT_TRUE(seen) << "type " << c.type;
        }
    }
}

// The boss class matters only for kind BOSS and the bonus class only for kind BONUS. Kind 0 has no
// colour and gives null, which callers must be ready for.
TEST_F(BlockTest, KindColours) {
    struct Case {
        int kind, bonus, boss;
        TColorPtr colour;
    } cases[] = {{TBlock::RED, 0, 0, gColorRed},
                 {TBlock::SKY, 0, 0, gColorSky},
                 {TBlock::PARAZITE, 0, 0, gColorOlive},
                 {TBlock::BOSS, 0, TBlock::YETI, gColorPale},
                 {TBlock::BOSS, 0, TBlock::EVIL_YETI, gColorPale},
                 {TBlock::BOSS, 0, TBlock::ELITE, gColorOlive},
                 {TBlock::BONUS, TBlock::ICE, 0, gColorPale},
                 {TBlock::BONUS, TBlock::RAY, 0, gColorBrown},
                 {0, 0, 0, nullptr}};
    // Compares pointers, so the result has to be the shared colour object itself and not another
    // with equal values.
    for (const Case& c : cases) EXPECT_EQ(TBlock::ColorOfClass(c.kind, c.bonus, c.boss), c.colour) << c.kind;
    EXPECT_EQ(gColorBrown->r, 150);
    EXPECT_EQ(gColorBrown->g, 78);
    EXPECT_EQ(gColorSky->b, 252);
}

}  // namespace

// The draws of the next-colour rule, one by one.
TEST(BlockNextColour, DrawsUntilAColourOnTheFieldComes) {
    // The first draw is made before the field is looked at and is not used when a colour has to be
    // found. In the second row it is 7, which is on the field, yet 6 and 7 are drawn after it. In
    // the first row 1 is dropped, 2 and 4 are refused, 3 is taken and 5 stays in the script.
    struct Case {
        int type;
        std::initializer_list<int> present;
        std::vector<int> script;
        int result;
        int left;  // script values not drawn
    } cases[] = {
        {1, {3}, {1, 2, 4, 3, 5}, 3, 1},     // first draw, then until blue
        {100, {7}, {7, 6, 7}, 7, 0},         // seven colours: sky counts
        {1, {7}, {2, 7, 7}, 2, 2},           // sky out of range: the first draw stands
        {2, {3}, {4, 3}, 4, 1},              // filling level: the first draw
        {1, {}, {4, 1}, 1, 0},               // nothing of a colour kind: a second free draw
    };
    for (const Case& c : cases) {
        // Made first in each row: this plain TEST has no fixture behind it, and the next lines
        // already use gGame.
        TPuzzleHarness h;
        gGame->GameType = c.type;
        // Any count above zero will do; with nothing released the draw would be free and the field
        // ignored.
        gBlockReleasedCount = 3;
        for (int& e : gBlockColorsPresent) e = 0;
        for (int k : c.present) gBlockColorsPresent[k - 1] = 1;
        h.ScriptRand(c.script);
        EXPECT_EQ(TBlock::GenerateClass(), c.result) << c.type;
        EXPECT_EQ(h.ScriptLeft(), c.left) << c.type;
    }
}

// The claw's held and next box keep to the colours still on the field.
TEST(BlockClawColours, HeldAndNextBoxFollowTheField) {
    // The result is 0 only in the parasite row; the other rows give 1 even when both boxes keep
    // their colour. A box whose colour has gone uses two script values, one dropped and one taken:
    // with 1, 3, 2, 3 the held box becomes 3 and then the next one becomes 3.
    struct Case {
        const char* what;
        int type;
        std::initializer_list<int> present;
        int parasite;
        int held, next;
        std::vector<int> script;
        int result, wantHeld, wantNext;
        bool lampBlue;
    } cases[] = {
        {"held and next recoloured", 1, {3}, 0, 4, 2, {1, 3, 2, 3}, 1, 3, 3, true},
        {"only the next one", 1, {3}, 0, 3, 5, {2, 3}, 1, 3, 3, true},
        {"filling levels keep theirs", 2, {3}, 0, 4, 2, {}, 1, 4, 2, false},
        {"a parasite lets any colour come", 1, {3}, 1, 4, 2, {}, 0, 4, 2, false},
        {"nothing of a colour kind left", 1, {}, 0, 4, 2, {}, 1, 4, 2, false},
        {"only colours out of range", 1, {7}, 0, 4, 2, {}, 1, 4, 2, false},
    };
    for (const Case& c : cases) {
        TPuzzleHarness h;
        gGame->GameType = c.type;
        gBlockReleasedCount = 4;
        for (int& e : gBlockColorsPresent) e = 0;
        for (int k : c.present) gBlockColorsPresent[k - 1] = 1;
        gParasitePresent = c.parasite;
        gPlayer->box = TBlock::Create(300, 100, 0, 0);
        // The held kind is stored in the box and again in CurrentBlockClass. Both start equal here
        // and must still agree after the update.
        gPlayer->box->class_ = c.held;
        gPlayer->Handle = std::make_shared<THandle>();
        gPlayer->CurrentBlockClass = c.held;
        gPlayer->NextBlockClass = c.next;
        // Set only after Create, which makes random choices of its own and could otherwise use up
        // values meant for the update.
        h.ScriptRand(c.script);
        EXPECT_EQ(TBlock::UpdateClawColors(), c.result) << c.what;
        EXPECT_EQ(gPlayer->box->class_, c.wantHeld) << c.what;
        // The test writes only the box's own kind, so the group still has the one Create chose.
        // When the held box keeps its colour there is no fixed value to expect, and the group's
        // kind is compared with itself; after a recolour it must match the new kind.
        EXPECT_EQ(gPlayer->box->Group->class_, c.wantHeld == c.held ? gPlayer->box->Group->class_ : c.wantHeld)
            << c.what;
        EXPECT_EQ(gPlayer->CurrentBlockClass, c.wantHeld) << c.what;
        EXPECT_EQ(gPlayer->NextBlockClass, c.wantNext) << c.what;
        // The lamp shows the held box's colour. It turns blue in the second row too, where the
        // held box was blue already and only the next one changed.
        EXPECT_EQ(gPlayer->Handle->Color == gColorBlue, c.lampBlue) << c.what;
        // Nothing may be left over, which proves that a box still in a valid colour costs no draw.
        EXPECT_EQ(h.ScriptLeft(), 0) << c.what;
    }
}
