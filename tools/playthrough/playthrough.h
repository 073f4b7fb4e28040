// The whole game played headless, from a new player on: the real start-up,
// screens and input path on a fake clock, the automatic player on the game
// screen, a visit script in the village, and restarts from the save files
// at chosen visits. One line per level and per visit, a picture of every
// screen passed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a guest on the run (tools/monkey) is shown before each frame's input.
struct TGuestView {
    std::string screen;         // the screen in front, as the pictures name it
    int visit = 0;              // the visit under way, 0 outside one
    bool purchasesDone = false; // the visit's script has made the plan's purchases (building may go on)
    bool readyToPlay = false;   // the visit's script has done its part and is about to press PLAY
};

// A second pair of hands on the run: asked after every frame, it may take
// the input for the next frame (the run's own hands then wait) or end the
// run there.
class TPlaythroughGuest {
public:
    enum class TTurn { Pass, Input, End };
    virtual ~TPlaythroughGuest() = default;
    virtual TTurn Take(const TGuestView& view) = 0;
};

struct TPlaythroughOptions {
    std::string gameDir;         // the program folder
    std::string shots;           // folder for the screens' pictures ("" none)
    std::string name = "Pip";    // typed into the name box
    int lastVisit = 0;           // stop once this visit is reached (and resumed, if it restarts); 0 none
    std::vector<int> restarts;   // visits after whose stage save the program starts again
    int levelCapMinutes = 40;    // game minutes after which a level counts as lost
    int stuckMinutes = 5;        // game minutes on one screen after which the run gives up
    uint32_t seed = 1;
    bool tour = false;           // before the new game: the high scores and level select, for their pictures
    // Every kReachDrawEvery-th frame drawn through the main loop's own pass,
    // as a real game draws (tools/reach.sh), besides the pictured ones.
    bool reach = false;
    // Every n-th frame drawn through the main loop's own pass (1: every
    // frame), besides the pictured ones; 0 none but those (or reach's).
    int drawEvery = 0;
    TPlaythroughGuest* guest = nullptr;  // none: the run's own hands alone
};

struct TPlaythroughResult {
    bool finished = false;   // reached the end asked for (the last visit, or the menu after the credits)
    // What ended a finished run: "guest" (the guest ended it), "visit" (the
    // last visit asked for was reached) or "game end" (the main menu after
    // the credits that follow the game-complete picture).
    std::string endedBy;
    std::string stoppedAt;   // where and why it stopped otherwise
    int levelsWon = 0, levelsRetried = 0, levelsSkipped = 0, levelsLost = 0;
    int visits = 0;
    int purchasesMissed = 0;  // the village plan's purchases the game did not allow
    int restartsDone = 0, restartsMatched = 0;
    int savesRead = 0, savesMatched = 0;  // stage saves read back, and those that held the game's state
    int screenshots = 0;
    double realSeconds = 0;
    int gameSeconds = 0;
    // How many of each kind were made over the whole run (restarts added up):
    // visual effects by class name, particle effects by id.
    std::map<std::string, int> madeVisuals, madeEffects;
};

// Runs the game from a new player; LUMO_HOME must already name an empty
// folder. Prints its lines on stdout.
TPlaythroughResult RunPlaythrough(const TPlaythroughOptions& options);
// After a finished run: the game started once more as the program starts
// it, in its own main loop (every frame drawn), and left from the main menu
// by QUIT and YES; the game's exit ends the process with code 0. A menu that
// offers no way out within a few game minutes ends it with code 1.
[[noreturn]] void QuitThroughGame(const TPlaythroughOptions& options);
