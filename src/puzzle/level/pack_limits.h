// What one level pack may hold. Players trade packs, so every count a
// member's reader builds is bounded here, in one place. Each limit is many
// times what the largest shipped level uses (in brackets), so any level made
// for the game fits, while a hostile pack cannot exhaust memory or time.
#pragma once

#include <cstdint>
#include <string>

// Particles, constraints, groups and statics of one world or scene file. The
// shipped worlds are statics only (at most 9); the menu scenes have 11
// particles and 10 constraints in one group.
constexpr int kPackMaxParticles = 4096;
constexpr int kPackMaxConstraints = 8192;
constexpr int kPackMaxGroups = 512;
constexpr int kPackMaxStatics = 1024;
// Statics within reach of one spot of the playfield (3, where a ledge meets
// a wall): a crowd of them only throws the boxes about.
constexpr int kPackMaxStaticsAtOneSpot = 64;
// How far from the screen's corner a particle or a static's end may lie
// either way (the shipped scenes keep within -32..720).
constexpr float kPackMaxCoordinate = 100000;
// The least and greatest of each number a world or scene file gives (the
// shipped scenes' in brackets). One outside its range, or no number at all,
// refuses the whole scene: a static's radius of 1e38 would throw the claw
// beyond every place the game can draw.
struct TPackRange {
    float lo, hi;
};
constexpr TPackRange kPackGravity{-1000, 1000};  // (10..100)
// A step's pushes grow with the square of its length: the bonuses' blasts
// at a step of 1 throw the pile 400 times as hard as at the levels' 0.05.
constexpr TPackRange kPackTimestep{0, 0.15f};    // (0.05..0.15)
// Relaxation passes of the links each step (3; the menu's 16). Each pass
// goes over every link of the world.
constexpr TPackRange kPackIterations{0, 32};
// The speed a level's gravity adds to a body each step, gravity times the
// time step squared (0.25), for a gravity above zero: the boxes must fall.
// Below the engine's stop limit (0.05 a step) a box at rest gathers no
// speed and only creeps down as its links' relaxation lets it: let go at
// rest at the critical line's height, it fell 37 px in 100 frames at 0.0125
// (gravity 5 at a step of 0.05) and 1 px at 0.005, hanging in the air. The
// top is what the gravity and time step ranges allow: at 22.5 (1000 at a
// step of 0.15, 32 passes) the slowest frame after a level's first took
// 81 ms, and at 2.5 74 ms, within the frame budget.
constexpr TPackRange kPackLevelPull{0.01f, 22.5f};
constexpr TPackRange kPackMass{0, 100};          // (0.5..2)
// The share of its speed a body keeps after touching (0..1): above 1 every
// touch would speed it up.
constexpr TPackRange kPackFriction{0, 1};
constexpr TPackRange kPackRadius{0, 256};        // (particles 3..48, statics 2..30)
constexpr TPackRange kPackLength{0, 4096};       // (28; the screen's diagonal is 1000)
constexpr TPackRange kPackStiffness{0, 1};       // (1)
// Boxes of one blocks file (41).
constexpr int kPackMaxBoxes = 256;
// The size a blocks file gives a box (0.55..0.9). A box's body, scaled,
// stays within what a scene may hold: its largest particle (48 at size 1)
// within kPackRadius. Far smaller boxes could not touch to be matched.
constexpr TPackRange kPackBoxScale{0.1f, 5};
// Square pixels the bodies of one blocks file's boxes cover, each its side
// squared (50,800, level 62's 41 boxes): at most the screen.
constexpr int64_t kPackMaxBoxCover = int64_t(800) * 600;
// Image lines of one level description (7).
constexpr int kPackMaxImages = 64;
// Pixels of one picture a description names, checked on the picture's header
// before it is decoded (the largest decoration is a few hundred pixels a
// side; the whole 800 x 600 screen is under a tenth of this).
constexpr int64_t kPackMaxPicturePixels = int64_t(2048) * 2048;
// Pixels of all the pictures (masks included) one level decodes: a picture
// named by several image lines is decoded once and counts once. As many as
// the largest one picture: five screens' worth, where a level's decorations
// cover a fraction of one.
constexpr int64_t kPackMaxLevelPixels = kPackMaxPicturePixels;
// Element lines of one floor file (2), and statics one floor moves (2).
constexpr int kPackMaxFloorLines = 64;
constexpr int kPackMaxFloorStatics = kPackMaxStatics;
// Trolleys of one trolley file (3), and how long one stays, in ms (150,000).
constexpr int kPackMaxTrolleys = 64;
constexpr int kPackMaxTrolleyStayMs = 3600 * 1000;
// Hit points of one brick (40).
constexpr int kPackMaxBrickHp = 1000000;
// Hit points of one obstacle, either way (6): twice or three times them
// still fits an int.
constexpr int kPackMaxObstacleHp = 1000000;
// The stage a level description gives (35): far below the stage a save may
// hold, so the stage after it saves too.
constexpr int kPackMaxStage = 1000;
// Waypoints of one path file (6): the statics of a path look up its first
// waypoint among them.
constexpr int kPackMaxWaypoints = 1024;
// Pixels a frame statics leave a waypoint at (0.15..0.5); a waypoint lies
// within kPackMaxCoordinate of the screen's corner, as statics do.
constexpr TPackRange kPackWaypointSpeed{0, 64};
// Members of one level pack (7).
constexpr int kPackMaxMembers = 64;
// Bytes of one member (12,662) and of one line of a tag-per-line file (178).
constexpr int64_t kPackMaxMemberBytes = int64_t(4) << 20;
constexpr size_t kPackMaxLineBytes = 16384;

// Screen pixels the image lines of one level description may cover in all,
// each line counting the upright box around its drawn (scaled and turned)
// picture, at most the whole 800 x 600 screen (the shipped levels cover at
// most 119,400, a quarter of the screen). Drawing a picture costs about what
// it covers of the screen; two screens' worth keeps a level's frame
// whatever the pictures, scales and turns.
constexpr int64_t kPackMaxLevelCover = int64_t(2) * 800 * 600;

// Names the member a reader is reading for the limit's log line, for as long
// as it lives; readers of a bare stream name it "(stream)".
class TPackMemberScope {
public:
    explicit TPackMemberScope(const std::string& member);
    ~TPackMemberScope();
    TPackMemberScope(const TPackMemberScope&) = delete;
    TPackMemberScope& operator=(const TPackMemberScope&) = delete;

private:
    std::string previous_;
};

// Logs that the member being read holds more than limit of what, and is
// refused: "[Level ERROR] data/levels/level001_world.xml holds more than
// 4096 particles: refused".
void LogPackLimit(const char* what, int64_t limit);

// Logs what the member being read holds that is read otherwise than its
// writer may have meant: "[Level WARNING] data/levels/level001_world.xml
// holds lines ending in a CR alone: ...".
void LogPackNotice(const std::string& what);

// Logs that the member being read holds what no level can use, and is
// refused: "[Level ERROR] data/levels/level001_path.dat holds a waypoint out
// of reach: refused".
void LogPackRefusal(const std::string& what);

// value when it lies within lo..hi; otherwise the nearer end, with a log
// line naming the member being read: "[Level WARNING] data/levels/
// level001_world.xml gives obstacle hit points of 2147483647, outside
// -1000000..1000000: 1000000 is used".
int WithinPackRange(int value, int lo, int hi, const char* what);
// The same for a number that is a float: "... gives a box's scale of 20,
// outside 0.1..5: 5 is used". One that is no number is the caller's to
// refuse first.
float WithinPackRange(float value, TPackRange range, const char* what);
