// The input monkey: a guest on the playthrough (playthrough.h) that takes
// the mouse and keyboard for stretches on the screens the run passes and
// feeds them seeded random human input through the real input path (glides
// from slow to the device's fastest, waggles, taps, 0-ms press and release
// pairs, a right tap with a left click in the next frame, double clicks,
// drags, quick taps on a dialog's body followed by a move, right clicks,
// keys, names typed in bursts on several keyboard layouts, focus lost and
// gained, close requests, PLAY pressed early and late, the trophy room
// opened, keyed at and closed), then tidies up what it opened and hands
// back. After every frame it checks what must always hold; a breach is
// printed with the seed, the screen and the frame, so the run replays.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "monkey/play_rule.h"
#include "monkey/typing.h"
#include "playthrough/playthrough.h"
#include "playthrough/pointer.h"

class TButtonWidget;
class TWidget;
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
    // What the checks looked at: clicks on buttons, stretches taken, close
    // questions, names compared, quick taps on dialogs, questions judged,
    // and PLAY presses by what they led to.
    int buttonsChecked = 0, stretches = 0, closesChecked = 0, namesChecked = 0, dialogTapsChecked = 0,
        questionsJudged = 0, trophyVisits = 0;
    std::map<std::string, int> playAnswers;

    // Called by the witness on PLAY: before and after the panel takes the press.
    void PlayPressing();
    void PlayPressed();

private:
    // One frame's events, fed before it.
    struct TEvent {
        enum Kind { Move, MoveBy, Down, Up, Key, TypeKey, Focus, Quit, CheckName, CheckDialog } kind;
        int a = 0, b = 0, c = 0;
    };
    using TStep = std::vector<TEvent>;

    enum class TPhase { Idle, Stretch, Tidy, Play };

    TMonkeyOptions o_;
    std::mt19937 rng_;
    int frame_ = 0;
    std::string base_;               // the screen in front, as the playthrough names it
    std::string screen_, lastScreen_;  // the same with the dialog in front
    int screenFrames_ = 0;           // frames the screen has been in front
    int baseSince_ = 0;              // the frame the base screen came to the front
    TPhase phase_ = TPhase::Idle;
    int phaseFrames_ = 0;
    int stretchLeft_ = 0;
    std::deque<TStep> steps_;    // the gesture under way, a frame a step
    int x_ = 400, y_ = 300;      // where the pointer is
    bool held_[4] = {};          // mouse buttons the monkey holds
    TPointer pointer_;           // tidy-up and errand clicks, a frame apart
    int lastEvent_ = -100;       // the frame before which the monkey's last event went in
    bool watchNext_ = false;     // a watched click comes once the pause before it is over

    // Where each widget stood over the last frames: buttons are clicked and
    // dialogs tapped once still.
    std::map<const TWidget*, std::pair<std::pair<float, float>, int>> still_;
    // The button click under watch.
    std::shared_ptr<TClickWitness> witness_;
    std::string witnessWhat_;
    int witnessFrames_ = 0;
    // The dialog whose body was tapped, and where it stood.
    std::weak_ptr<TWidget> tapped_;
    float tappedX_ = 0, tappedY_ = 0;
    std::string tappedWhat_;

    // The name box's typing as the game's rules make it.
    TNameTyping typing_;
    bool typingStarted_ = false;
    std::string typingWhat_;

    // The village: the visits whose early PLAY was weighed, whose stretch
    // was taken, and that PLAY led out of into the level.
    int visit_ = 0;
    int earlyVisit_ = -1, visitDone_ = -1, playVisit_ = -1;
    bool playPressed_ = false;    // the PLAY phase has pressed PLAY
    size_t requestsSeen_ = 0;     // village dialog requests looked at
    TPlayAnswer playExpected_;
    size_t playRequests_ = 0;     // village dialog requests before the press
    bool playLeaving_ = false;    // the panel was on its way before the press
    int playFrames_ = -1;         // frames since PLAY was taken on the way into the level
    int closeFrames_ = -1;        // frames since a close request
    int trophyStep_ = 0, trophyFrames_ = 0;  // the trophy room's errand: its step (0 none), frames in it

    // Questions and the level menu: what brought them. The monkey's clicks
    // (and its tidy-up's), by frame and the screen they were made on, latest
    // last; its Escapes likewise, each marked once something answered it
    // (the screen or dialog in front changed, or a question came).
    struct TCause {
        int frame;
        std::string base;
    };
    std::vector<TCause> clicks_;
    struct TEscape {
        int frame;
        std::string base, screen;
        bool acted = false;
    };
    std::deque<TEscape> pressedEscapes_;
    int lastClose_ = -100000;      // the monkey's last close request
    bool questionUp_ = false;      // a question or the level menu was up at the last frame

    bool clawBad_ = false;       // the claw was found turned at the last frame
    std::map<std::string, int> breaches_;

    int Rand(int lo, int hi);  // lo..hi
    bool Chance(double p);
    std::string Refined(const std::string& screen) const;
    void Breach(const std::string& check, const std::string& what);

    void Check();
    void TrackWidgets();
    void CheckClaw();
    void CheckButton();
    void CheckPlay();
    void CheckClose();
    void CheckQuestions();
    void CheckName();
    void CheckDialog();

    TTurn Turn(const TGuestView& view);
    bool WantStretch(const TGuestView& view);
    bool WantPlay(const TGuestView& view);
    void StartStretch();
    void NextGesture();
    void Feed();
    void Glide(int tx, int ty, int speed);
    void Waggle();
    void Tap(int x, int y, int button, int hold);
    void PressButtonWatched();
    bool Watch(const std::shared_ptr<TButtonWidget>& b, bool play);
    void TypeBurst();
    void TapDialog();
    void TrophyErrand();
    bool Tidy();
    void ClampToSafe(int& x, int& y) const;
    bool StandsStill(const TWidget* w) const;
};
