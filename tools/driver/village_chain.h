// The village story played visit by visit through the real screens, headless:
// a script stands in for the player at each visit (it skips the story's
// dialogs, buys the village plan's reference purchases through the panel's
// BUILD and the build dialog, clicks quest villagers and each parasite three
// times, clicks the skip sign, waits out scenes and walks, and presses PLAY),
// and a hook stands in for the levels between two visits (it pays the
// stage's chest income and completes the stage's last level, which shows
// the village at the next stage; after level 67 the finale plays first).
//
// Needs the game's screens (OpenGameScreens, level_start.h) and a clock of
// its own (fake_clock.h) installed by the caller. Used by the chain test
// (tests/village/village_chain_test.cpp) and the playthrough tool.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What one visit came to.
struct TChainVisit {
    int visit = 0;
    bool reachedPlay = false;   // PLAY led to the puzzle screen
    bool gameComplete = false;  // the last visit reached the game-complete screen
    int gameMs = 0;             // game time from the showing to the end
    int frames = 0;
    // The longest stretch with village input off while no dialog, scene,
    // sign or scripted walk was under way (ms of game time).
    int longestIdleInputOff = 0;
    std::vector<std::string> bought;  // buildings started, in order
    // Reference purchases not offered or not affordable. The build dialog
    // sells the first offer of a building's kind, at the kind's one price:
    // another building of the same kind counts as the one named.
    std::vector<std::string> missed;
    int parasiteClicks = 0;           // clicks given to parasites
    std::string stuck;                // why the visit ended early; empty when it did not
};

// Coins the chests of stage s pay (the campaign's plan); 0 outside 1..35.
int StageIncome(int stage);
// The village plan's reference purchases at visit v, by building name.
const std::vector<std::string>& ReferencePurchases(int visit);

class TVillageChain {
public:
    // Longest game time a visit may take before it counts as stuck.
    int maxVisitMs = 20 * 60 * 1000;
    // Longest input-off stretch with nothing under way before a visit counts as stuck.
    int maxIdleInputOffMs = 60000;
    // Longest a scene, sign or walk (no dialog) may hold the village.
    int maxSceneMs = 180000;
    // Draw every n-th frame (1: every frame); pictures are drawn regardless.
    int drawEvery = 0;
    // Called with the visit's number once the village has settled and the
    // script is about to press PLAY (moment ""), or at the last visit during
    // the fireworks (""), and in the middle of a raid ("raid"): a drawn frame
    // is on screen and may be saved.
    std::function<void(int visit, const std::string& moment)> onPicture;
    // A line per notable step (for logs); may stay empty.
    std::function<void(const std::string&)> onNote;

    // A new game for the player "Tester" (made when missing): stage 1, no
    // coins, no save beyond the profile; the village is shown at visit 1.
    bool Begin();
    // The same at a later visit, as a new stage: the plan's purchases of the
    // earlier visits in the same village stand built and the coins they left
    // are the player's (the snow village from visit 18 on, after the landing).
    bool BeginAt(int visit);
    // Plays the visit now on screen until PLAY has led to the puzzle screen,
    // or the game-complete screen came, or the visit is stuck.
    TChainVisit PlayVisit(int visit);
    // Wins the stage now being played: pays its income and completes its
    // last level (after level 67 the finale plays). The next visit is then
    // on screen; false (with the reason in `error`) when it is not.
    bool WinStage(int stage, std::string& error);

private:
    friend class TChainVisitStep;
    int frame_ = 0;
    bool gameCompleteSeen_ = false;
    bool hooked_ = false;
    void Frame(bool draw);
    void Note(const std::string& s) const {
        if (onNote) onNote(s);
    }
};

struct TChainHand;

// One visit of the chain's script, a frame at a time: the caller runs the
// frames (the chain's PlayVisit, or the playthrough between its own checks
// of the screens) and calls Step after each one. The visit ends once PLAY
// has led to the puzzle screen, the game-complete screen came (seen only
// through a chain that was begun), or the visit is stuck.
class TChainVisitStep {
public:
    // The visit now on screen; with `pictures`, PictureNext asks for its
    // pictures (the village before PLAY or the fireworks, mid-raid, the
    // first phrase and the first offer).
    TChainVisitStep(TVillageChain& chain, int visit, bool pictures);
    ~TChainVisitStep();
    TChainVisitStep(const TChainVisitStep&) = delete;
    TChainVisitStep& operator=(const TChainVisitStep&) = delete;

    // Reads the frame just run and queues the input for the next.
    void Step();
    bool Done() const { return done_; }
    // After a Step: the moment to picture once the next frame is drawn (""
    // the village, "raid", "talk" the visit's first phrase, "build" its
    // first offer in the build dialog); empty when none is wanted.
    const std::optional<std::string>& PictureNext() const { return picture_; }
    // The village's moment before PLAY (or of the fireworks) has passed,
    // pictured or not: the script waits at its moments either way.
    bool PictureTaken() const { return pictureTaken_; }
    // Everything of the visit's plan is done and the story is calm: the
    // script presses PLAY next.
    bool ReadyToPlay() const { return readyToPlay_; }
    // Every purchase of the visit's plan has been made (or found impossible).
    bool PurchasesDone() const { return next_ >= list_.size(); }
    // Lets go of a mouse button held down, before the caller clicks on its own.
    void ReleaseHand();
    // What the visit has come to so far (all of it once Done).
    const TChainVisit& Result() const { return r_; }

private:
    TVillageChain& chain_;
    int visit_;
    bool pictures_;
    int start_;                       // gTime at the visit's start
    const std::vector<std::string>& list_;  // the visit's reference purchases
    std::unique_ptr<TChainHand> hand_;
    TChainVisit r_;
    bool done_ = false;
    int frame_ = 0;                   // Steps so far
    int idleSince_ = -1;              // input off with nothing under way, since
    int sceneSince_ = -1;             // something other than a dialog under way, since
    int lockedSince_ = -1;            // PLAY locked while everything is calm, since
    size_t next_ = 0;                 // the next reference purchase
    int buyStep_ = 0;                 // 0 idle, 1 the build dialog is open, 3 bought, closing
    int turns_ = 0;                   // carousel turns spent on this purchase
    int moneyBefore_ = 0;
    int buyReady_ = 0;                // the build dialog may be used from this frame on
    int playPresses_ = 0;
    std::vector<std::string> ownedBefore_;
    std::optional<std::string> picture_;
    bool pictureTaken_ = false;
    bool readyToPlay_ = false;
    bool talkPictured_ = false, buildPictured_ = false;

    void FinishPurchase(bool ok, const std::string& name, const std::string& why);
    void End();
};
