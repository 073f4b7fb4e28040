// Statics on moving paths, played through the real game: a level whose
// paths may bring more statics to one spot than a level may crowd there is
// refused, wherever its paths start and meet; one at the limit plays with
// its statics met and never more; a squeezed group turns back on its path
// and never leaves it; and a field of moving statics that raises dust at
// every touch keeps the dust within what a frame can draw.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "driver/level_folder.h"
#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "platform/files.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/physics/phys_crowd.h"
#include "puzzle/world/world.h"
#include "shell/app/data_folder.h"
#include "support/hostile_seed.h"
#include "support/path_file.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

const char kCrowdDescription[] =
    "<level>\n<params num=\"1\" stage=\"1\" time=\"60000\" gametype=\"1\" tileset=\"desert\"/>\n";
const char kCrowdWorld[] =
    "<world gravity=\"100\" iterations=\"3\" timestep=\"0.05\">\n"
    "<static x1=\"150\" y1=\"540\" x2=\"620\" y2=\"540\" radius=\"8\" friction=\"1\"/>\n";
const char kCrowdBoxes[] =
    "<blocks>\n<block class=\"1\" scale=\"0.55\"/>\n<center x=\"200\" y=\"500\" static=\"0\"/>\n"
    "<block class=\"2\" scale=\"0.55\"/>\n<center x=\"560\" y=\"500\" static=\"0\"/>\n";

// A path file's bytes as a pack member.
std::string PathMember(const std::vector<TPathFileNode>& nodes) {
    const std::vector<uint8_t> bytes = PathFile(nodes);
    return {bytes.begin(), bytes.end()};
}

// A short static of the path at (x, y).
std::string PathStatic(int x, int y, int path) {
    return "<static x1=\"" + std::to_string(x - 2) + "\" y1=\"" + std::to_string(y) + "\" x2=\"" +
           std::to_string(x + 2) + "\" y2=\"" + std::to_string(y) + "\" radius=\"2\" path=\"" + std::to_string(path) +
           "\"/>\n";
}

// Two groups of equal statics, `first` and `second` of them, at spots of
// their own, whose paths both lead to (400, 300), where a waypoint of speed
// 0 keeps them.
std::vector<std::string> TwoPathsMeeting(int first, int second) {
    std::string world = kCrowdWorld;
    for (int i = 0; i < first; ++i) world += PathStatic(250, 200, 1);
    for (int i = 0; i < second; ++i) world += PathStatic(550, 200, 2);
    return {kCrowdDescription, world,
            PathMember({{1, 1, 250, 200, 0, 4, 3, 0}, {2, 2, 550, 200, 0, 4, 3, 0}, {3, 3, 400, 300, 0, 0, 0, 0}})};
}

// The statics whose midpoints lie within 24 px of (x, y).
int StaticsNear(float x, float y) {
    int n = 0;
    for (const auto& s : gWorld->Physics->Statics)
        n += std::hypot((s->x1 + s->x2) / 2 - x, (s->y1 + s->y2) / 2 - y) <= 24;
    return n;
}

// The real game on levels of its own, started as level select starts one.
class PathCrowd : public ::testing::Test {
protected:
    void SetUp() override {
        if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
        folder_ = std::make_unique<TLevelFolder>(LUMO_GAME_DIR);
        ASSERT_FALSE(folder_->Path().empty());
        driver_.drawAll = false;
    }
    // Level n made of a seed's description, world and path file, with two
    // boxes.
    void AddLevel(int n, const std::vector<std::string>& seed) {
        ASSERT_TRUE(folder_->AddLevel(
            n, {{".xml", seed[0]}, {"_world.xml", seed[1]}, {"_path.dat", seed[2]}, {"_blocks.xml", kCrowdBoxes}}));
    }
    // The game started up on the levels added.
    void StartGame() {
        ASSERT_TRUE(ChangeDir(folder_->Path()));
        ASSERT_GE(OpenGameScreens(), 1);
        TakeLog(DataFolder());
    }
    std::string Log() { return TakeLog(DataFolder()); }

    TTempHome home_;
    std::unique_ptr<TLevelFolder> folder_;
    TScriptedDriver driver_;
};

// Statics started off the screen, or on paths of their own that meet at a
// later waypoint: they crowd one spot of the field only once they travel.
// Each was taken and played with 1,021, 882 or 80 statics at one spot.
TEST_F(PathCrowd, LevelsWhosePathsGatherStaticsAreRefused) {
    const char* seeds[] = {"paths_onto_screen.xml", "paths_meet.xml", "two_paths_meet.xml", "path_gathering.xml"};
    int n = 0;
    for (const char* seed : seeds) AddLevel(++n, HostileLevelSeed(seed));
    StartGame();
    n = 0;
    for (const char* seed : seeds) {
        ++n;
        EXPECT_FALSE(StartLevelScreen(n, true)) << seed;
        const std::string pack = LevelPackPath(n);
        EXPECT_NE(Log().find(pack.substr(0, pack.size() - 4) + "_path.dat holds more than " +
                             std::to_string(kPackMaxStaticsAtOneSpot) + " statics within reach of one spot"),
                  std::string::npos)
            << seed;
    }
}

// Two paths bringing as many statics to one spot as may crowd it play, and
// meet there; one static more is refused.
TEST_F(PathCrowd, PathsMeetingAtTheLimitPlayAndOneMoreIsRefused) {
    const int half = kPackMaxStaticsAtOneSpot / 2;
    AddLevel(1, TwoPathsMeeting(half, kPackMaxStaticsAtOneSpot - half));
    AddLevel(2, TwoPathsMeeting(half + 1, kPackMaxStaticsAtOneSpot - half));
    StartGame();
    EXPECT_FALSE(StartLevelScreen(2, true));
    ASSERT_TRUE(StartLevelScreen(1, true));
    for (int frame = 0; frame < 400 && StaticsNear(400, 300) < kPackMaxStaticsAtOneSpot; ++frame) {
        driver_.Run(1);
        ASSERT_FALSE(StaticsCrowded(*gWorld->Physics)) << "frame " << frame;
    }
    EXPECT_EQ(StaticsNear(400, 300), kPackMaxStaticsAtOneSpot) << "the two groups met";
    driver_.Run(100);
    EXPECT_FALSE(StaticsCrowded(*gWorld->Physics));
    EXPECT_EQ(StaticsNear(400, 300), kPackMaxStaticsAtOneSpot) << "and stay";
}

// A body squeezed against a moving static turns its group back. Where the
// leg the group would take next does not pass under it (a path turning a
// corner; a path running back past its first waypoint), it ran off for good
// along that leg's direction; it heads back along the leg it is on instead.
TEST_F(PathCrowd, ASqueezedGroupTurnsBackOnItsPath) {
    const struct {
        const char* what;
        std::vector<TPathFileNode> path;
        int x, y;  // where the group stands, on its second leg, when squeezed
    } rows[] = {
        {"a corner", {{1, 1, 300, 420, 0, 2, 2, 0}, {2, 1, 400, 420, 0, 2, 3, 1}, {3, 1, 400, 340, 0, 2, 0, 2}}, 400, 370},
        {"back past the first waypoint",
         {{1, 1, 400, 380, 0, 1, 2, 0}, {2, 1, 400, 420, 0, 1, 3, 1}, {3, 1, 400, 330, 0, 1, 0, 2}},
         400,
         360},
    };
    int n = 0;
    for (const auto& r : rows)
        AddLevel(++n, {kCrowdDescription, kCrowdWorld + PathStatic(r.path[0].x, r.path[0].y, 1), PathMember(r.path)});
    StartGame();
    n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(StartLevelScreen(++n, true));
        TPhysStaticPtr moving;
        for (const auto& s : gWorld->Physics->Statics)
            if (s->path == 1) moving = s;
        ASSERT_TRUE(moving);
        const auto centre = [&moving] { return std::make_pair((moving->x1 + moving->x2) / 2, moving->y1); };
        // How far the static is off its path: from its nearest leg.
        const auto offPath = [&] {
            const auto [x, y] = centre();
            double nearest = HUGE_VAL;
            for (size_t i = 0; i + 1 < r.path.size(); ++i) {
                const double ax = r.path[i].x, ay = r.path[i].y, ex = r.path[i + 1].x - ax, ey = r.path[i + 1].y - ay;
                const double t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(ax + ex * t - x, ay + ey * t - y));
            }
            return nearest;
        };
        int frame = 0;
        auto there = [&] {
            const auto [x, y] = centre();
            return std::fabs(x - r.x) < 1 && std::fabs(y - r.y) < 1;
        };
        while (frame < 2000 && !there()) driver_.Run(1), ++frame;
        ASSERT_TRUE(there()) << "the group came by";
        moving->blocked = 1;  // as the physics step marks a squeeze
        for (int f = 0; f < 400; ++f) {
            driver_.Run(1);
            ASSERT_LT(offPath(), 1) << "frame " << f << " after the squeeze";
        }
    }
}

// A field of statics carried back and forth under the boxes raises dust
// at every touch: the dust stays within what a frame can draw. It held 2,048
// emitters with 14,109 particles, 140 to 260 ms of drawing a frame.
TEST_F(PathCrowd, TheDustOfAFieldOfMovingStaticsStaysWithinAFramesDrawing) {
    const std::vector<std::string> seed = HostileLevelSeed("path_carrying.xml");
    const std::string boxes = ReadTextFile(std::string(LUMO_FIXTURES) + "/../../data-src/levels/level001_blocks.xml");
    ASSERT_FALSE(boxes.empty());
    ASSERT_TRUE(folder_->AddLevel(
        1, {{".xml", seed[0]}, {"_world.xml", seed[1]}, {"_path.dat", seed[2]}, {"_blocks.xml", boxes}}));
    StartGame();
    ASSERT_TRUE(StartLevelScreen(1, true));
    std::string error;
    for (int f = 100; f < 600; f += 70) driver_.ParseScript(std::to_string(f) + " click 400 300\n", error);
    // What the drawing layer stretches and turns well within a frame's
    // 100 ms with the rest of the frame: 8 to 10 us a dust puff.
    constexpr size_t kDrawnParticles = 4608;
    size_t emitters = 0, particles = 0;
    for (int f = 0; f < 600; ++f) {
        driver_.Run(1);
        size_t alive = 0;
        for (const auto& e : gGameInterface->Emitters) alive += e->Particles.Count();
        emitters = std::max(emitters, gGameInterface->Emitters.Count());
        particles = std::max(particles, alive);
    }
    EXPECT_EQ(emitters, 512u) << "the statics raise dust up to the cap";
    EXPECT_LE(particles, kDrawnParticles);
}

}  // namespace
