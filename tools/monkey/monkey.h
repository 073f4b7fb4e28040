// The input monkey: a guest on the playthrough (playthrough.h) that takes
// the mouse and keyboard for stretches on the screens the run passes and
// feeds them seeded random human input through the real input path (glides
// from slow to the device's fastest, waggles, taps, 0-ms press and release
// pairs, double clicks, drags, right clicks, keys, focus lost and gained,
// close requests), then tidies up what it opened and hands back. After every
// frame it checks what must always hold; a breach is printed with the seed,
// the screen and the frame, so the run replays.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "playthrough/playthrough.h"
#include "playthrough/pointer.h"

class TButtonWidget;
class TClickWitness;

struct TMonkeyOptions {
    uint32_t seed = 1;
    int frames = 30000;  // the run ends after this many frames (at 55 a second)
};

class TMonkey : public TPlaythroughGuest {
public:
    explicit TMonkey(const TMonkeyOptions& options);
    ~TMonkey() override;
    TTurn Take(const TGuestView& view) override;

    // Each check that failed, with the number of times it did.
    const std::map<std::string, int>& Breaches() const { return breaches_; }
    int Frame() const { return frame_; }
    const std::string& Screen() const { return screen_; }
    // Clicks on buttons checked, stretches taken, PLAY presses checked.
    int buttonsChecked = 0, stretches = 0, playsChecked = 0, closesChecked = 0;

private:
    // One frame's events, fed before it.
    struct TEvent {
        enum Kind { Move, Down, Up, Key, Focus, Quit } kind;
        int a = 0, b = 0, c = 0;
    };
    using TStep = std::vector<TEvent>;

    enum class TPhase { Idle, Stretch, Tidy, Play };

    TMonkeyOptions o_;
    std::mt19937 rng_;
    int frame_ = 0;
    std::string screen_, lastScreen_;
    int screenFrames_ = 0;       // frames the screen has been in front
    TPhase phase_ = TPhase::Idle;
    int phaseFrames_ = 0;
    int stretchLeft_ = 0;
    std::deque<TStep> steps_;    // the gesture under way, a frame a step
    int x_ = 400, y_ = 300;      // where the pointer is
    bool leftHeld_ = false;
    TPointer pointer_;           // tidy-up and PLAY clicks, a frame apart

    // Each button's place over the last frames: a button is clicked once still.
    std::map<const TButtonWidget*, std::pair<std::pair<float, float>, int>> still_;
    // The button click under watch.
    std::shared_ptr<TClickWitness> witness_;
    std::string witnessWhat_;
    int witnessFrames_ = 0;

    // The visit whose stretch (and own PLAY) was taken.
    int visitDone_ = -1;
    int visit_ = 0;
    size_t requestsSeen_ = 0;    // village dialog requests looked at
    int playVisit_ = -1;         // the visit whose PLAY the monkey pressed
    size_t playRequests_ = 0;    // village dialog requests before that press
    int playFrames_ = -1;        // frames since the monkey pressed PLAY
    int closeFrames_ = -1;       // frames since a close request

    bool clawBad_ = false;       // the claw was found turned over at the last frame
    std::map<std::string, int> breaches_;

    int Rand(int lo, int hi);  // lo..hi
    bool Chance(double p);
    std::string Refined(const std::string& screen) const;
    void Breach(const std::string& check, const std::string& what);

    void Check();
    void TrackButtons();
    void CheckClaw();
    void CheckButton();
    void CheckPlay();
    void CheckClose();

    bool WantStretch(const TGuestView& view);
    void NextGesture();
    void Feed();
    void Glide(int tx, int ty, int speed);
    void Waggle();
    void Tap(int x, int y, int button, int hold);
    void PressButtonWatched();
    bool Tidy();
    void ClampToSafe(int& x, int& y) const;
};
