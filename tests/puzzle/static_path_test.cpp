// Moving static paths: travel along the waypoints, bouncing and turning,
// reversal of a squeezed group, slow frames, and the path file.
#include <cmath>
#include <vector>

#include "framework/text/log.h"
#include "platform/files.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/static_path.h"
#include "support/path_file.h"
#include "support/program_folder.h"

namespace {

using Node = TPathFileNode;
constexpr int kAsListed = kPathFileAsListed;  // the count of the records written

// A -> B -> C along a line, or with a right-angle turn at B.
std::vector<Node> Line(float speed, int turnAtB = 0) {
    return {{1, 1, 0, 0, 0, speed, 2, 0}, {2, 1, 100, 0, turnAtB, speed, 3, 1}, {3, 1, 200, 0, 0, speed, 0, 2}};
}

class StaticPath : public ::testing::Test {
protected:
    void SetUp() override { path_ = TStaticPath::Create(); }
    void TearDown() override { ResetStaticPathGlobals(); }

    int Load(const std::vector<uint8_t>& bytes) { return path_->Load(CreateMemoryStream(bytes)); }
    TPhysStaticPtr AddStatic(float x1, float y1, float x2, float y2, int pathId = 1) {
        TPhysStaticPtr s = TPhysEngine_Static::Create(x1, y1, x2, y2, 1, 1, 1, &engine_);
        s->path = pathId;
        return s;
    }
    static float MidX(const TPhysStaticPtr& s) { return (s->x1 + s->x2) / 2; }
    static float MidY(const TPhysStaticPtr& s) { return (s->y1 + s->y2) / 2; }
    // The file numbers of the waypoints reached, in order, over frames.
    std::vector<int> Reached(const TPhysStaticPtr& s, int frames, float dt) {
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            path_->Update(engine_, dt);
            if (s->Node && (seen.empty() || seen.back() != s->Node->_id)) seen.push_back(s->Node->_id);
        }
        return seen;
    }

    std::shared_ptr<TStaticPath> path_;
    TPhysEngine engine_;
};

TEST_F(StaticPath, GroupsTravelTheWaypointsAndComeBack) {
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        float dt;
        std::vector<int> expected;
    } cases[] = {
        {"a line bounces at its ends", Line(10), 1, {1, 2, 3, 2, 1, 2}},
        {"a turn flag sends the group back", Line(10, 1), 1, {1, 2, 1, 2, 1}},
        {"a right-angle corner is turned",
         {{1, 1, 0, 0, 0, 10, 2, 0}, {2, 1, 100, 0, 0, 10, 3, 1}, {3, 1, 100, 100, 0, 10, 0, 2}}, 1, {1, 2, 3, 2, 1}},
        // Steps of 25 never fall within 10 of x = 112: the window widens with dt.
        {"slow frames do not step over a waypoint",
         {{1, 1, 0, 0, 0, 10, 2, 0}, {2, 1, 112, 0, 0, 10, 0, 1}}, 2.5f, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(PathFile(c.nodes)), 1) << c.what;
        engine_.ClearWorld();
        TPhysStaticPtr s = AddStatic(-5, 3, 5, 3);
        std::vector<int> seen = Reached(s, 120, c.dt);
        seen.resize(std::min(seen.size(), c.expected.size()));
        EXPECT_EQ(seen, c.expected) << c.what;
        // Wherever it is, the group stays on the network's bounding box.
        EXPECT_LE(std::fabs(MidY(s)), 101.f) << c.what;
        EXPECT_LE(MidX(s), 201.f) << c.what;
        EXPECT_GE(MidX(s), -1.f) << c.what;
    }
}

TEST_F(StaticPath, FramesMoveBySpeedTimesDtAndLandOnWaypoints) {
    ASSERT_EQ(Load(PathFile(Line(2))), 1);
    TPhysStaticPtr s = AddStatic(10, 0, 20, 0);
    path_->Update(engine_, 1.5f);  // first visit: the centre lands on A
    EXPECT_FLOAT_EQ(MidX(s), 0);
    path_->Update(engine_, 1.5f);
    EXPECT_FLOAT_EQ(MidX(s), 3);
    EXPECT_FLOAT_EQ(s->x2 - s->x1, 10);
    for (int i = 0; i < 200 && s->Node->_id != 2; ++i) path_->Update(engine_, 1.5f);
    EXPECT_EQ(s->Node->_id, 2);
    EXPECT_FLOAT_EQ(MidX(s), 100);
}

TEST_F(StaticPath, ASqueezedStaticTurnsItsWholeGroupBack) {
    ASSERT_EQ(Load(PathFile({{1, 1, 0, 0, 0, 5, 2, 0}, {2, 1, 200, 0, 0, 5, 0, 1}})), 1);
    TPhysStaticPtr left = AddStatic(-30, 0, -20, 0), right = AddStatic(20, 10, 30, 10);
    TPhysStaticPtr other = AddStatic(0, 50, 10, 50, 2);  // another path: never moves
    for (int i = 0; i < 5; ++i) path_->Update(engine_, 1);
    const float gap = MidX(right) - MidX(left), before = MidX(left);
    right->blocked = 1;
    path_->Update(engine_, 1);
    EXPECT_EQ(left->blocked, 0);
    EXPECT_EQ(right->blocked, 0);
    EXPECT_EQ(left->NextNode->_id, 1);
    EXPECT_EQ(right->NextNode->_id, 1);
    EXPECT_FLOAT_EQ(MidX(left), before - 5);
    EXPECT_FLOAT_EQ(MidX(right) - MidX(left), gap);
    EXPECT_FLOAT_EQ(MidY(right) - MidY(left), 10);
    EXPECT_FLOAT_EQ(MidX(other), 5);
}

TEST_F(StaticPath, BadPathFilesLeaveNoWaypoints) {
    const std::vector<uint8_t> good = PathFile(Line(1));
    struct Case {
        const char* what;
        TStreamPtr stream;
    } cases[] = {
        {"no file", nullptr},
        {"another first line", CreateMemoryStream(PathFile(Line(1), kAsListed, "pith\r\n"))},
        {"shorter than its count", CreateMemoryStream(PathFile(Line(1), 4))},
        {"cut inside a record", CreateMemoryStream({good.begin(), good.end() - 5})},
        {"negative count", CreateMemoryStream(PathFile({}, -7))},
        {"cut inside the count", CreateMemoryStream({good.begin(), good.begin() + 8})},
        {"empty", CreateMemoryStream({})},
    };
    for (Case& c : cases) {
        TTempDir logDir;
        LogOpen(logDir.Path());
        path_->CreateNode(1, 2, 3, 0, 1);  // a previous level's waypoint
        EXPECT_EQ(path_->Load(c.stream), 0) << c.what;
        EXPECT_TRUE(path_->Waypoints.IsEmpty()) << c.what;
        EXPECT_NE(TakeLog(logDir.Path()).find("TStaticPath"), std::string::npos) << c.what;
        LogClose();
    }
    // Statics of a path without waypoints stay where the world put them.
    TPhysStaticPtr s = AddStatic(1, 2, 3, 4);
    path_->Update(engine_, 1);
    EXPECT_FLOAT_EQ(s->x1, 1);
    EXPECT_FLOAT_EQ(s->y2, 4);
}

// A path file may hold kPackMaxWaypoints waypoints; one more and it is
// refused whole, with a log line naming the member.
TEST_F(StaticPath, PathFilesPastTheWaypointLimitAreRefused) {
    std::vector<Node> nodes;
    for (int i = 1; i <= kPackMaxWaypoints + 1; ++i) nodes.push_back({i, 5, i, 0, 0, 1, 0, 0});
    TTempDir logDir;
    LogOpen(logDir.Path());
    const TPackMemberScope member("data/levels/level009_path.dat");
    EXPECT_EQ(Load(PathFile({nodes.begin(), nodes.end() - 1})), 1);
    EXPECT_EQ(path_->Waypoints.Count(), static_cast<size_t>(kPackMaxWaypoints));
    EXPECT_EQ(Load(PathFile(nodes)), 0);
    EXPECT_TRUE(path_->Waypoints.IsEmpty());
    EXPECT_NE(TakeLog(logDir.Path()).find("data/levels/level009_path.dat holds more than " +
                                          std::to_string(kPackMaxWaypoints) + " waypoints: refused"),
              std::string::npos);
    LogClose();
}

// Statics whose path has no waypoint stay where the world put them, logged
// once, while the statics of a path that has waypoints travel it: a path
// file full of other paths' waypoints and a world full of such statics cost
// a frame no search through the waypoints.
TEST_F(StaticPath, StaticsOfAPathWithoutWaypointsStayPutAndAreLoggedOnce) {
    std::vector<Node> nodes = Line(10);
    for (int i = 4; i <= kPackMaxWaypoints; ++i) nodes.push_back({i, 2, 50, 50, 0, 5, 0, 0});
    ASSERT_EQ(Load(PathFile(nodes)), 1);
    TTempDir logDir;
    LogOpen(logDir.Path());
    TPhysStaticPtr moving = AddStatic(-5, 3, 5, 3);
    std::vector<TPhysStaticPtr> strays;
    for (int i = 0; i < 1000; ++i) strays.push_back(AddStatic(300, i, 310, i, 3 + i));
    for (int frame = 0; frame < 20; ++frame) path_->Update(engine_, 1);
    EXPECT_FLOAT_EQ(MidX(moving), 180);  // on A's first frame, then 18 steps of 10
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(strays[i]->Node);
        EXPECT_FLOAT_EQ(strays[i]->x1, 300);
        EXPECT_FLOAT_EQ(strays[i]->y1, i);
    }
    const std::string log = TakeLog(logDir.Path());
    const std::string line = "1000 statics follow paths without a waypoint (the first: path 3)";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "logged once";
    LogClose();
}

TEST_F(StaticPath, SavedFilesReadBackWithTheirLinks) {
    TTempDir dir;
    ASSERT_EQ(Load(PathFile({{7, 3, 10, 20, 1, 2.5f, 9, 0}, {9, 3, 30, 40, 0, 1, 0, 7}, {4, 2, 1, 1, 0, 1, 0, 0}})), 1);
    ASSERT_EQ(path_->Save(dir.File("level_path.dat")), 0);
    ASSERT_EQ(path_->Load(ReadStream(dir.File("level_path.dat"))), 1);
    ASSERT_EQ(path_->Waypoints.Count(), 3u);
    auto first = path_->Waypoints.FirstLink()->Value();
    auto second = path_->Waypoints.FirstLink()->NextLink()->Value();
    EXPECT_EQ(first->_id, 7);
    EXPECT_EQ(first->id, 3);
    EXPECT_EQ(first->turn, 1);
    EXPECT_FLOAT_EQ(first->speed, 2.5f);
    EXPECT_FLOAT_EQ(first->radius, 10);
    EXPECT_EQ(first->nxt.lock(), second);
    EXPECT_EQ(second->prev.lock(), first);
    EXPECT_FALSE(first->prev.lock());
    EXPECT_FALSE(path_->Waypoints.LastLink()->Value()->nxt.lock());
}

}  // namespace
