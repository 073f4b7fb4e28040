// Obstacles: assembling them from the world's segments and the decoration
// pictures, the damage strip beside a picture, wear from removed boxes, the
// damage stages, the nest count and the search along the ray's line.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "framework/core/main_loop.h"
#include "platform/graphics.h"
#include "puzzle/level/world_image.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/world.h"
#include "support/data_set.h"
#include "support/test_env.h"

namespace {

// Obstacles, pictures and the world are globals, so each test starts from emptied lists and a new
// physics engine, and clears them again at the end. The fake clock is a member and so covers SetUp
// and TearDown as well.
class Obstacles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetObstacleGlobals();
        ResetWorldImageGlobals();
        gWorld = std::make_shared<TWorld>();
        gWorld->Physics = std::make_shared<TPhysEngine>();
    }
    void TearDown() override {
        ResetObstacleGlobals();
        ResetWorldImageGlobals();
        gWorld = std::make_shared<TWorld>();
    }
    // The segment goes into whatever engine gWorld holds at the call, so a test that swaps the
    // engine must do so first. Obstacle 0 is plain scenery, and hp 0 means the segment names no
    // hit points of its own.
    TPhysStaticPtr Segment(float x1, float y1, float x2, float y2, int obstacle, int hp = 0, int nest = 0) {
        TPhysStaticPtr s = TPhysEngine_Static::Create(x1, y1, x2, y2, 0.1f, 1.0f, 1, gWorld->Physics.get());
        s->obstacle = obstacle;
        s->hp = hp;
        s->Parazite = static_cast<uint8_t>(nest);
        return s;
    }
    // A decoration picture listed by hand (no file behind it).
    TWorldImagePtr Picture(const std::string& path, int obstacle, int w = 40, int h = 20) {
        auto w_ = std::make_shared<TWorldImage>();
        w_->path = path;
        w_->Image = CreateImage(w, h);
        w_->obstacle = obstacle;
        w_->scale = w_->alpha = 1;
        // Load looks for pictures in this list, and one made directly like this has to be added by
        // hand.
        gWorldImageList.AddLast(w_);
        return w_;
    }
    TFakeClockScope clock_;
};

TEST(ObstacleStrip, NameSitsBesideThePictureAndNeverLeavesTheDataFolder) {
    // The suffix goes in before the extension, which starts at the last dot of the file name:
    // "rock..png" splits into "rock." and ".png". A dot in a folder name does not count, so
    // "data/img.v2/rock" has no extension and just gets the suffix at its end.
    struct Case {
        const char* image;
        const char* strip;
    } cases[] = {
        {"data/img/levels/desert/rock.png", "data/img/levels/desert/rock_anim.png"},
        {"rock.png", ""},  // outside the data folder
        {"data/img.v2/rock", "data/img.v2/rock_anim"},
        {"/etc/rock.png", ""},
        {"\\\\server\\rock.png", ""},
        {"c:/rock.png", ""},
        {"data/../../rock.png", ""},
        {"..\\rock.png", ""},
        {"data/..", ""},
        {"", ""},
        {"data/rock..png", "data/rock._anim.png"},  // dots inside a name are no climb
    };
    for (const auto& c : cases) EXPECT_EQ(ObstacleStripPath(c.image), c.strip) << c.image;
}

TEST_F(Obstacles, LoadGroupsSegmentsAndPicturesByNumber) {
    auto a1 = Segment(0, 100, 50, 100, 1);
    // Only this segment of obstacle 1 names hit points, so the 0 of the one before it does not
    // hide the 7.
    auto a2 = Segment(50, 100, 90, 120, 1, 7);
    // One segment marked as a nest is enough to make the whole obstacle a nest, though the next
    // one carries no mark.
    auto b1 = Segment(200, 300, 260, 300, 2, 12, 1);
    auto b2 = Segment(260, 300, 300, 300, 2, 5);  // the last segment with hit points wins
    Segment(400, 400, 500, 400, 0);                // plain scenery
    auto pic = Picture("data/img/none.png", 2);
    auto lone = Picture("data/img/lone.png", 3);  // a picture with no segments
    TObstacle::Load();
    ASSERT_EQ(gObstacleList.Count(), 3u);
    TObstaclePtr a = TObstacle::Search(1), b = TObstacle::Search(2), c = TObstacle::Search(3);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Statics.Count(), 2u);
    EXPECT_EQ(a->hp, 7);
    EXPECT_EQ(a->max_hp, 7);
    EXPECT_EQ(a->Parazite, 0);
    EXPECT_EQ(b->hp, 5);
    EXPECT_EQ(b->Parazite, 1);
    EXPECT_EQ(b->Image, pic);
    EXPECT_EQ(c->Image, lone);
    // With no segment to name hit points, the obstacle gets the default of 10.
    EXPECT_EQ(c->hp, 10);
    EXPECT_FALSE(b->Anim);  // no strip beside the picture
    EXPECT_EQ(TObstacle::Search(9), nullptr);
}

TEST_F(Obstacles, LoadOpensTheDamageStripBesideThePicture) {
    // The strips are real files here, so the test is skipped where the program folder is not at
    // hand.
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TDataSetScope data(LUMO_GAME_DIR);
    ASSERT_TRUE(data.Entered());
    Segment(0, 100, 50, 100, 1);
    Segment(0, 200, 50, 200, 2, 0, 1);
    auto slab = TWorldImage::Create("data/img/levels/desert/obstacle_slab.png", 10, 20);
    auto nest = TWorldImage::Create("data/img/levels/desert/obstacle_nest.png", 10, 20);
    ASSERT_TRUE(slab && nest);
    slab->obstacle = 1;
    nest->obstacle = 2;
    // This path climbs out of the data folder: the obstacle is still made from its picture, but
    // gets no strip.
    auto outside = Picture("../obstacle_slab.png", 3);
    TObstacle::Load();
    TObstaclePtr a = TObstacle::Search(1), b = TObstacle::Search(2), c = TObstacle::Search(3);
    ASSERT_TRUE(a && a->Anim && b && b->Anim && c);
    // A plain obstacle has two strip frames and a nest four, matching their highest stages, 2 and
    // 4. Each frame has the size of the picture, not the whole strip.
    EXPECT_EQ(a->Anim->Frames(), 2);
    EXPECT_EQ(a->Anim->width, slab->Image->width);
    EXPECT_EQ(a->Anim->height, slab->Image->height);
    EXPECT_EQ(b->Anim->Frames(), 4);
    EXPECT_FALSE(c->Anim);  // refused, with a log line
}

TEST_F(Obstacles, TenRemovalsInReachBreakADefaultObstacle) {
    auto s = Segment(100, 200, 200, 200, 1);
    auto pic = Picture("data/img/rock.png", 1);
    TObstacle::Load();
    // The pointer is kept because a broken obstacle leaves the list, and its Statics are still
    // checked afterwards.
    TObstaclePtr o = TObstacle::Search(1);
    ASSERT_TRUE(o);
    // The segment is 200 away from this point and the reach is 72.73; the hits at y 230 are 30
    // away.
    TObstacle::Hit(150, 400, 72.73f, 1);  // out of reach
    EXPECT_EQ(o->hp, 10);
    for (int i = 0; i < 9; ++i) TObstacle::Hit(150, 230, 72.73f, 1);
    EXPECT_EQ(o->hp, 1);
    EXPECT_TRUE(gWorld->Physics->Statics.Contains(s));
    TObstacle::Hit(150, 230, 72.73f, 1);
    EXPECT_TRUE(gObstacleList.IsEmpty());
    EXPECT_FALSE(gWorld->Physics->Statics.Contains(s));
    EXPECT_FALSE(gWorldImageList.Contains(pic));
    EXPECT_TRUE(o->Statics.IsEmpty());
}

TEST_F(Obstacles, EverySegmentInReachCostsItsObstacle) {
    Segment(100, 200, 150, 200, 1);
    Segment(150, 200, 200, 200, 1);
    Segment(500, 200, 600, 200, 1);
    TObstacle::Load();
    // The first two segments are both 20 away and the third is 350 away, so one hit costs 2: 10 -
    // 2 = 8.
    TObstacle::Hit(150, 220, 30, 1);
    EXPECT_EQ(TObstacle::Search(1)->hp, 8);
    // The cut to a whole number comes after each segment, not once per hit: 8 - 0.5 gives 7, then
    // 7 - 0.5 gives 6.
    TObstacle::Hit(150, 220, 30, 0.5f);  // damage is taken away and truncated
    EXPECT_EQ(TObstacle::Search(1)->hp, 6);
}

TEST_F(Obstacles, OneHitBreakingSeveralObstaclesSkipsNone) {
    // With 1 hit point each, all four break in the same call, and each break takes entries out of
    // the obstacle list and the engine's Statics. A walk that lost its place after a removal would
    // leave some behind.
    for (int id = 1; id <= 4; ++id) Segment(100 + id, 200, 200, 200, id, 1);
    TObstacle::Load();
    ASSERT_EQ(gObstacleList.Count(), 4u);
    TObstacle::Hit(150, 210, 40, 1);
    EXPECT_TRUE(gObstacleList.IsEmpty());
    EXPECT_TRUE(gWorld->Physics->Statics.IsEmpty());
}

TEST_F(Obstacles, StagesFollowTheHitPoints) {
    struct Case {
        int nest, hp, max_hp, stage;
    } cases[] = {
        {0, 9, 9, 0}, {0, 6, 9, 0}, {0, 5, 9, 1}, {0, 4, 9, 1}, {0, 3, 9, 2}, {0, 0, 9, 2},
        {1, 10, 10, 0}, {1, 9, 10, 0}, {1, 8, 10, 1}, {1, 7, 10, 1}, {1, 6, 10, 2},
        {1, 5, 10, 2}, {1, 4, 10, 3}, {1, 3, 10, 3}, {1, 2, 10, 4}, {1, -1, 10, 4},
        // Hit points at the ends of an int take no share of them past it.
        {0, INT_MAX, INT_MAX, 0}, {0, 1000000000, INT_MAX, 1}, {0, 1000, INT_MAX, 2}, {0, INT_MIN, INT_MAX, 2},
        {1, INT_MAX, INT_MAX, 0}, {1, INT_MIN, INT_MAX, 4},
    };
    for (const auto& c : cases) {
        TObstacle o;
        o.Parazite = c.nest;
        o.hp = c.hp;
        o.max_hp = c.max_hp;
        EXPECT_EQ(o.Stage(), c.stage) << (c.nest ? "nest " : "plain ") << c.hp << "/" << c.max_hp;
    }
}

// However many hit points an obstacle has, a hit takes its damage off
// within what an int holds, and the picture's hiding compares with a share
// of them reckoned without overflow.
TEST_F(Obstacles, HitPointsAtTheEndsOfAnIntWearWithoutOverflow) {
    // INT_MAX less 1 must come out exact, which float arithmetic would round away. Results past
    // either end stop at that end, and a damage that is not a number takes nothing.
    const struct {
        int hp;
        float damage;
        int left;
    } rows[] = {{INT_MAX, 1, INT_MAX - 1}, {INT_MAX, -1e30f, INT_MAX}, {5, 1e30f, INT_MIN}, {7, NAN, 7}};
    for (const auto& r : rows) {
        ResetObstacleGlobals();
        ResetWorldImageGlobals();
        gWorld->Physics = std::make_shared<TPhysEngine>();
        Segment(100, 200, 200, 200, 1, r.hp);
        auto pic = Picture("data/img/rock.png", 1);
        TObstacle::Load();
        TObstaclePtr o = TObstacle::Search(1);
        // No strip file lies behind the picture, so one is put in by hand; without it the picture
        // would never hide.
        o->Anim = CreateImage(40, 20, 2);
        TObstacle::Hit(150, 210, 20, r.damage);
        EXPECT_EQ(o->hp, r.left) << r.hp << " - " << r.damage;
        // The share is reckoned in double because hp * 2 would overflow an int at INT_MAX. Only
        // the row that falls from 5 to INT_MIN hides its picture.
        EXPECT_EQ(pic->hided, r.left < r.hp ? (r.left < r.hp * 2.0 / 3 ? 1 : 0) : 0) << r.hp << " - " << r.damage;
    }
}

TEST_F(Obstacles, APictureWithAStripHidesOnceWornDown) {
    struct Case {
        int nest, hp, hits_to_hide;  // removals in reach before the picture hides
    } cases[] = {{0, 9, 4}, {1, 10, 4}, {0, 10, 5}};
    // The limit differs by kind: with 10 points a plain obstacle still shows its picture at 6 and
    // hides it at 5, while a nest shows it at 7 and hides it at 6.
    for (const auto& c : cases) {
        ResetObstacleGlobals();
        ResetWorldImageGlobals();
        gWorld->Physics = std::make_shared<TPhysEngine>();
        Segment(100, 200, 200, 200, 1, c.hp, c.nest);
        auto pic = Picture("data/img/rock.png", 1);
        TObstacle::Load();
        TObstaclePtr o = TObstacle::Search(1);
        o->Anim = CreateImage(40, 20, c.nest ? 4 : 2);
        for (int i = 1; i <= c.hits_to_hide; ++i) {
            // Checked before each hit, so hiding one hit too early fails as well.
            EXPECT_EQ(pic->hided, 0) << "hit " << i;
            TObstacle::Hit(150, 210, 20, 1);
        }
        EXPECT_EQ(pic->hided, 1) << o->hp;
    }
    // Without a strip the picture stays to the end.
    ResetObstacleGlobals();
    // The last case's segment is still in the engine, so this one takes number 5 and lies 100
    // lower, where the hits at y 310 with reach 20 cannot touch the other.
    Segment(100, 300, 200, 300, 5, 3);
    auto plain = Picture("data/img/rock.png", 5);
    TObstacle::Load();
    TObstacle::Hit(150, 310, 20, 1);
    TObstacle::Hit(150, 310, 20, 1);
    EXPECT_EQ(plain->hided, 0);
}

TEST_F(Obstacles, TheNestCountSeesOnlyNests) {
    Segment(0, 0, 10, 0, 1);
    TObstacle::Load();
    TObstacle::Draw(0);
    EXPECT_EQ(gObstacleCount, 0);
    // Obstacle 1 stays loaded throughout and is plain, so the count of 1 comes from this nest
    // alone.
    TObstacle::Create(2)->Parazite = 1;
    TObstacle::Update();
    EXPECT_EQ(gObstacleCount, 1);
    TObstacle::Search(2)->Remove();
    TObstacle::Update();
    EXPECT_EQ(gObstacleCount, 0);
}

TEST_F(Obstacles, TheRayFindsTheHighestSegmentAboveItsLimit) {
    auto low = Segment(100, 400, 200, 400, 1);
    auto mid = Segment(100, 300, 200, 320, 2);
    auto high = Segment(140, 100, 160, 100, 3);  // narrow: only under x 140..160
    Segment(300, 50, 400, 50, 4);                 // elsewhere on the screen
    TObstacle::Load();
    // The highest segment is the one with the smallest y. Its middle height is what must be under
    // the limit: the sloping one is at 304 under x 120, yet limit 310 misses it and 311 finds it,
    // since its ends at 300 and 320 average 310. A segment that does not span cx is passed over.
    struct Case {
        float cx, limit;
        TPhysStaticPtr want;
    } cases[] = {
        {150, 10000, high}, {120, 10000, mid}, {120, 310, nullptr}, {120, 311, mid},
        {150, 100, nullptr}, {120, 500, mid},  {50, 10000, nullptr}, {199.9f, 401, mid},
    };
    for (const auto& c : cases) EXPECT_EQ(TObstacle::RayHitAt(c.cx, c.limit), c.want) << c.cx << " " << c.limit;
    (void)low;
}

}  // namespace
