// The interactive page of the opening comics: the two heroes and the Brownie
// as soft boxes in a physics world of their own, over a backdrop. Each
// counted click shakes stones loose; once the Brownie has been knocked into
// something after the third click, the comics flash the scene away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/stream.h"
#include "puzzle/physics/phys_engine.h"

extern const char* const kComicsWorld;     // the scene's world file
extern const char* const kComicsBoxGroup;  // the group file of every block

// One corner line of a block's layout file.
struct TCornerLine {
    enum Corner { UpRight, UpLeft, DownRight, DownLeft, Center };
    Corner corner = Center;
    float x = 0, y = 0;
    int static_ = 0;
};

// Reads a corner layout: one self-closing tag per line ("UpRight", "UpLeft",
// "DownRight", "DownLeft", "Center", any case) with x, y and static. A
// "<block>" wrapper line is passed over; the first line with any other tag
// ends the reading. A corner line without readable x and y is skipped with a
// log line naming `source`. At most kMaxCornerLines lines are read.
std::vector<TCornerLine> ReadCornerLayout(TStream& in, const std::string& source);
constexpr int kMaxCornerLines = 256;

// A soft box of five particles from the box group file, its picture stretched
// over the four corners.
class TComicsBlock {
public:
    TPhysGroupPtr Group;
    TPhysParticlePtr Center, Align, UpLeft, UpRight, DownLeft, DownRight;  // DownRight is Align
    TImagePtr Image;
    TPhysEngine* Physics = nullptr;

    // Loads the box into physics and centres it on (x, y), keeping its velocity.
    static std::shared_ptr<TComicsBlock> Create(float x, float y, TPhysEngine* physics);
    // False (with a log line) when the group file is missing or lacks a particle.
    bool Load();
    // Places the corners named in the layout file at rest; 0 (with a log
    // line) when the file cannot be opened.
    int Init(const std::string& url);
    // Writes the layout in the form Init reads back.
    int Save(const std::string& path) const;
    int Position(float x, float y, int reset);
    int Translate(float dx, float dy);
    int Move(float dx, float dy);
    // Takes the particles and then the group out of the engine.
    int Del();
    int Draw() const;

    // True when all five particles are there.
    bool Whole() const { return Center && UpLeft && UpRight && DownLeft && DownRight; }
};
using TComicsBlockPtr = std::shared_ptr<TComicsBlock>;

class TComicsLevel {
public:
    std::unique_ptr<TPhysEngine> Physics;
    TComicsBlockPtr Ello, Redrice, Brownie;
    TComicsBlockPtr Stone01, Stone02, Stone03;
    TImagePtr Back;
    int clicks = 0;
    int click_time = 0;  // gTime of the last counted click
    int Time = 0;        // gTime of the third counted click; 0 before
    float Alpha = 0;
    int state = 1;  // 1 fading in, 2 play, 3 white flash, 4 done
    float width = 460;
    float width_speed = 2;
    int width_time = 0;
    float alpha_speed = 0.01f;
    float white_alpha = 0;
    float text_alpha = 0;
    int text_state = 0;  // 0 none, 1 fading in, 2 fading out, 3 fading away, 4 gone
    // Set when the world or a block could not be read: the scene then ends
    // by the time-out even without clicks.
    bool broken = false;
    int play_time = 0;  // gTime when play began

    // The Brownie touched something this long after the third click: flash.
    static constexpr int kFlashDelay = 500;
    // Play that has not ended this long after the third click (or after its
    // start, for a scene that could not be read) ends anyway.
    static constexpr int kTimeOut = 10000;

    TComicsLevel();
    ~TComicsLevel();
    TComicsLevel(const TComicsLevel&) = delete;
    TComicsLevel& operator=(const TComicsLevel&) = delete;

    // The scene on the given world file (the game's own by default).
    static std::unique_ptr<TComicsLevel> Create(const std::string& world = kComicsWorld);
    int Clear();
    int Update(float dt);
    // Moves play on to the flash once the scene's end has come.
    int CheckEnd();
    int Draw();

private:
    TComicsBlockPtr Character(float x, float y, const std::string& layout, const char* picture);
    TComicsBlockPtr Stone(float x, float y, float scale, float dx, float dy);
    void Click();
};

