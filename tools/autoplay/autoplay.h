// The automatic player: plays levels headless through the real game screen
// on a fake clock. The claw is moved and the boxes dropped and swapped with
// mouse movements and clicks fed through the real input path, as a player
// makes them; story dialogs are skipped with the space bar.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct TAutoplayOptions {
    int mode = 1;                 // TGame::NORMAL 0 or TGame::RELAXED 1
    int capMinutes = 40;          // game minutes after which a level counts as lost
    std::string shots;            // folder for a picture at the start and end of each level; "" none
    int shotEvery = 0;            // with shots: also a picture every this many game seconds (0 none)
    uint32_t seed = 1;            // level n plays with seed + n
    bool draw = false;            // draw every frame (slower); pictures are drawn anyway
    bool trace = false;           // print the state and the plans on stderr
    bool follow = false;          // after a win, play on until the game has started what follows
};

struct TLevelResult {
    int level = 0;
    bool won = false;
    bool refused = false;      // the game refused the level (its pack cannot be read): an error, not a loss
    bool capped = false;       // lost by the game-time cap
    int gameMs = 0;            // the level's play time, net of pauses
    int score = 0;
    double realSeconds = 0;    // what playing it cost
    int drops = 0;             // boxes the player dropped
    bool stopped = false;      // cut short by a stop signal: no result
    // With follow: what the game went on to after the win: "level NNN"
    // once that level has started and its claw holds a box, "village",
    // "tally", or "" when nothing came within a minute.
    std::string next;
};

// Starts the game headless (fake clock, dummy drivers) in the program folder
// gameDir, up to its main menu. False when the display cannot be opened.
bool AutoplayStartUp(const std::string& gameDir);
// Puts every global of the game back to its start value and starts the game
// again as AutoplayStartUp does, in the same process: what follows plays as
// it would in a fresh copy of the program.
bool AutoplayRestart(const std::string& gameDir);
// Puts every global back as AutoplayRestart does, then starts the game as
// the program does (GameStartup: the start-up, the screens, the main loop)
// on a fresh fake clock, with eachPass called at the start of every pass of
// the main loop from its first loading frame on. Does not return: the game
// ends the process, as it always does.
[[noreturn]] void AutoplayRunGame(const std::string& gameDir, std::function<void()> eachPass);
// Whether the game has a pack for level n (the game itself counts its levels
// only up to the first gap).
bool AutoplayLevelExists(int n);
// The highest level number --all looks for.
constexpr int kAutoplayMaxLevel = 200;
// Starts level n afresh (score and coins 0, no stage history) and plays it to
// its end or the cap, or until a stop signal comes.
TLevelResult PlayLevel(int n, const TAutoplayOptions& options);
// "level 001 won   game  2:31  score   1230  real  4.2 s  drops 40", or for
// a refused level "level 001 error: the game refused the level (see its log)"
std::string FormatResult(const TLevelResult& r);

// The player's hand alone, for a tool that leaves the game's own flow running
// (levels started by the village, the tally, the map): each Step reads the
// game screen after a frame and makes the input for the next one, as
// PlayLevel's player does. Steps while no claw is playing do nothing but skip
// story dialogs.
class TAutoplayHand {
public:
    TAutoplayHand();
    ~TAutoplayHand();
    void Step();
    int Drops() const;

private:
    struct TBot;
    std::unique_ptr<TBot> bot_;
};
