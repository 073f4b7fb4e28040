#include "monkey/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/close_question.h"
#include "driver/dialog_record.h"
#include "framework/core/mouse.h"
#include "framework/core/screen_size.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/credits/help.h"
#include "frontend/map/map_mode.h"
#include "frontend/players/name_box.h"
#include "frontend/players/user_options.h"
#include "frontend/trophies/trophy_room.h"
#include "platform/event_inject.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/options.h"
#include "shell/dialogs/sliding_dialog.h"
#include "village/buildings/build_dialog.h"
#include "village/effects/info_scroll.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"

// Stands between a button and its listener while one click is watched:
// counts the clicks the button reports and passes everything on. On PLAY it
// also tells the monkey just before and just after the panel takes a press.
class TClickWitness : public TWidget {
public:
    std::weak_ptr<TWidget> target;
    std::weak_ptr<TButtonWidget> button;
    TMonkey* play = nullptr;
    int clicks = 0;
    int DePress(int id) override {
        ++clicks;
        const auto t = target.lock();
        if (!t) return 0;
        if (play) play->PlayPressing();
        const int r = t->DePress(id);
        if (play) play->PlayPressed();
        return r;
    }
    int EventMouseLeave(int id) override {
        const auto t = target.lock();
        return t ? t->EventMouseLeave(id) : 0;
    }
    int EventMouseEnter(int id) override {
        const auto t = target.lock();
        return t ? t->EventMouseEnter(id) : 0;
    }
    int EventMouseOver(int id) override {
        const auto t = target.lock();
        return t ? t->EventMouseOver(id) : 0;
    }
    // The button reports to its listener again.
    void Restore() {
        const auto b = button.lock();
        if (b && b->Listener.lock().get() == this) b->Listener = target;
    }
};

namespace {

constexpr int kStillFrames = 5;         // a button is clicked once it has stood still this long
constexpr int kClickAnswerFrames = 4;   // a click is reported within this many frames
constexpr int kPlayAnswerFrames = 600;  // PLAY taken leads into the level within this many
constexpr int kCloseAnswerFrames = 60;  // a close request with purchases unsaved is asked about within this many
constexpr int kTidyFrames = 3000;       // tidying up gives up after this many
constexpr int kTypedFrames = 4;         // the keys typed are all in the name once this many frames have passed
constexpr int kKeyFrames = 8;           // a key acts within this many frames, or on nothing
constexpr int kCauseFrames = 120;       // a question comes within this many frames of what asked for it
constexpr int kErrandFrames = 600;      // a step of the trophy room's errand gives up after this many
constexpr int kPauseFrames = 3;         // a watched click comes after this many frames without input
// An injected point reaches the game through the window's pixels: in a
// window scaled from 800x600 it may land a pixel off (1.28 times as large,
// 744 becomes 952 pixels and those 743). A spot the monkey picks for what
// lies under it has the same thing within this many pixels all round.
constexpr int kPointerSlack = 2;

template <class T>
std::shared_ptr<T> TopmostShown() {
    std::shared_ptr<T> found;
    if (!gWidgetManager) return found;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto t = std::dynamic_pointer_cast<T>(w); t && w->Visible && w->Enable) found = t;
    return found;
}

bool Usable(const TButtonWidgetPtr& b) { return b && b->Visible && b->Enable && !b->locked; }

// The two-button box in front, whose first button (Yes) the monkey leaves alone:
// it may end the game or delete a player.
std::shared_ptr<TMessageBox> Question() {
    const auto box = TopmostShown<TMessageBox>();
    return box && box->ButtonsCount >= 2 ? box : nullptr;
}

bool Inside(const TButtonWidgetPtr& b, int x, int y) {
    return b && x >= b->_x - 4 && x <= b->_x + b->_width + 4 && y >= b->_y - 4 && y <= b->_y + b->_height + 4;
}

bool Playing() { return gGame && gGame->Visible && !gGame->Paused && gPlayer && gPlayer->enabled; }

int MiddleX(const TWidget& w) { return static_cast<int>(w._x) + w._width / 2; }
int MiddleY(const TWidget& w) { return static_cast<int>(w._y) + w._height / 2; }

bool IsVillage(const std::string& screen) { return screen.rfind("village", 0) == 0; }

// A hand reaches only what the screen shows, uncovered: a panel slid out
// keeps its buttons past the screen's edge.
bool Reachable(const TButtonWidgetPtr& b) {
    if (!Usable(b) || b->_width <= 2 || b->_height <= 2 || !gWidgetManager) return false;
    const int mx = static_cast<int>(b->_x) + b->_width / 2, my = static_cast<int>(b->_y) + b->_height / 2;
    return mx >= 0 && mx < kScreenW && my >= 0 && my < kScreenH && gWidgetManager->WidgetAt(mx, my) == b;
}

// Whether every point within kPointerSlack of (x, y) lies on what `takes` takes.
template <class Pred>
bool AllAround(int x, int y, Pred takes) {
    for (int dx = -kPointerSlack; dx <= kPointerSlack; dx += kPointerSlack)
        for (int dy = -kPointerSlack; dy <= kPointerSlack; dy += kPointerSlack)
            if (!takes(gWidgetManager->WidgetAt(x + dx, y + dy))) return false;
    return true;
}

// A slide that has come to rest on the screen.
bool AtRest(const TSlidingDialog& d) {
    return d.Updater && d.Updater->IsShowing() && d.Updater->Accel && d.Updater->Accel->Stopped;
}

}  // namespace

TMonkey::TMonkey(const TMonkeyOptions& options) : o_(options), rng_(options.seed) { pointer_.settle = 4; }

TMonkey::~TMonkey() {
    if (witness_) witness_->Restore();
}

int TMonkey::Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

bool TMonkey::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

std::string TMonkey::Refined(const std::string& screen) const {
    if (TopmostShown<TMessageBox>()) return screen + "+question";
    if (TopmostShown<TOptions>()) return "options";
    if (TopmostShown<TUserOptions>()) return "players";
    if (TopmostShown<THelp>()) return "help";
    if (screen == "level" && TopmostShown<TGameMenu>()) return "level_menu";
    if (IsVillage(screen) && TopmostShown<TScrollBase>()) return "scroll";
    return screen;
}

void TMonkey::Breach(const std::string& check, const std::string& what) {
    if (breaches_[check]++ < 3)
        std::printf("MONKEY %s: %s  (seed %u, screen %s, frame %d)\n", check.c_str(), what.c_str(), o_.seed,
                    screen_.c_str(), frame_);
    std::fflush(stdout);
}

bool TMonkey::StandsStill(const TWidget* w) const {
    const auto place = still_.find(w);
    return place != still_.end() && place->second.second >= kStillFrames;
}

TPlaythroughGuest::TTurn TMonkey::Take(const TGuestView& view) {
    // The headless start-up drops close requests; the game's own question
    // is put in front of that, so a close asks what a player is asked.
    if (frame_++ == 0) InstallCloseQuestion();
    visit_ = view.visit;
    if (view.screen != base_) base_ = view.screen, baseSince_ = frame_;
    screen_ = Refined(view.screen);
    screenFrames_ = screen_ == lastScreen_ ? screenFrames_ + 1 : 0;
    lastScreen_ = screen_;
    Check();
    if (frame_ >= o_.frames) return TTurn::End;
    const TTurn turn = Turn(view);
    if (turn != TTurn::Input) lastEvent_ = frame_;  // the run's hands may give input
    return turn;
}

TPlaythroughGuest::TTurn TMonkey::Turn(const TGuestView& view) {
    ++phaseFrames_;
    switch (phase_) {
        case TPhase::Idle:
            // A question or the level menu the run's hands would not answer
            // (the checks have had their look at what brought it).
            if (Question() || TopmostShown<TGameMenu>()) {
                phase_ = TPhase::Tidy;
                phaseFrames_ = 0;
                return Turn(view);
            }
            if (WantPlay(view)) {
                phase_ = TPhase::Play;
                phaseFrames_ = 0;
                playPressed_ = false;
                return Turn(view);
            }
            if (!WantStretch(view)) return TTurn::Pass;
            StartStretch();
            [[fallthrough]];
        case TPhase::Stretch:
            if (trophyStep_ > 0 && steps_.empty()) TrophyErrand();
            if (trophyStep_ == 0 && steps_.empty()) {
                if (stretchLeft_ <= 0) {
                    phase_ = TPhase::Tidy;
                    phaseFrames_ = 0;
                    for (int b = 1; b <= 3; ++b)
                        if (held_[b]) InjectMouseButton(b, false, x_, y_), held_[b] = false;
                    return TTurn::Input;
                }
                if (watchNext_) {
                    watchNext_ = false;
                    PressButtonWatched();
                } else {
                    NextGesture();
                }
            }
            Feed();
            if (trophyStep_ == 0) --stretchLeft_;
            return TTurn::Input;
        case TPhase::Tidy:
            pointer_.BeforeFrame();
            if (pointer_.Busy()) clicks_.push_back({frame_, base_}), lastEvent_ = frame_;
            if (pointer_.Busy() || witness_) return TTurn::Input;
            if (!Tidy() && phaseFrames_ < kTidyFrames) return TTurn::Input;
            if (phaseFrames_ >= kTidyFrames) std::printf("monkey: could not tidy up %s\n", screen_.c_str());
            phase_ = visitDone_ == view.visit && view.readyToPlay && playVisit_ != view.visit ? TPhase::Play
                                                                                              : TPhase::Idle;
            phaseFrames_ = 0;
            playPressed_ = false;
            return phase_ == TPhase::Play ? Turn(view) : TTurn::Pass;
        case TPhase::Play: {
            // PLAY, pressed by the monkey with a 0-ms click; the run's hands come back after.
            if (!steps_.empty() || witness_) {
                Feed();
                return TTurn::Input;
            }
            const TPanelPtr panel = gVillage && gVillage->Visible ? gVillage->Panel : nullptr;
            if (!playPressed_ && (Question() || TopmostShown<TGameMenu>())) {
                // Something came up before the press: put away first, PLAY after.
                phase_ = TPhase::Tidy;
                phaseFrames_ = 0;
                return TTurn::Input;
            }
            if (!playPressed_ && panel && phaseFrames_ < kErrandFrames) {
                if (!Reachable(panel->Button_PLAY) || !StandsStill(panel->Button_PLAY.get()) ||
                    frame_ - lastEvent_ < kPauseFrames || !Watch(panel->Button_PLAY, true))
                    return TTurn::Input;  // the panel is still on its way in
                playPressed_ = true;
                std::printf("monkey: frame %d PLAY at visit %d, coins %d%s\n", frame_, visit_,
                            gPlayer ? gPlayer->money : 0, view.readyToPlay ? "" : " (before the purchases)");
                Feed();
                return TTurn::Input;
            }
            phase_ = TPhase::Idle;
            phaseFrames_ = 0;
            return TTurn::Pass;
        }
    }
    return TTurn::Pass;
}

// ---- checks ---------------------------------------------------------------

void TMonkey::Check() {
    TrackWidgets();
    CheckClaw();
    CheckButton();
    CheckPlay();
    CheckClose();
    CheckQuestions();
}

// Where each widget stands, frame by frame: buttons are clicked and dialogs
// tapped once still. What stood still behind a question or a menu that
// paused the screen counts afresh once the screen in front changes: a
// dialog frozen in the middle of its slide goes on sliding then.
void TMonkey::TrackWidgets() {
    if (screenFrames_ == 0) still_.clear();
    std::map<const TWidget*, std::pair<std::pair<float, float>, int>> now;
    if (gWidgetManager)
        for (const TWidgetPtr& w : gWidgetManager->WidgetsList) {
            if (!w->Visible) continue;
            auto& place = now[w.get()];
            place.first = {w->_x, w->_y};
            const auto was = still_.find(w.get());
            place.second = was != still_.end() && was->second.first == place.first ? was->second.second + 1 : 0;
        }
    still_ = std::move(now);
}

// The claw hangs the right way up, as the claw's own tests hold it: tilted
// no more than 45 degrees either way, and seen from the connector its left
// tip on the left of its right tip.
void TMonkey::CheckClaw() {
    const auto handle = gGame && gGame->Visible && gPlayer ? gPlayer->Handle : nullptr;
    float angle = 0, mx = 0, my = 0;
    if (!handle || !handle->Connector || !handle->LeftClaw || !handle->RightClaw || !handle->Pose(angle, mx, my)) {
        clawBad_ = false;
        return;
    }
    constexpr float kUprightTilt = 45;
    const TPhysEngine_Particle &c = *handle->Connector, &l = *handle->LeftClaw, &r = *handle->RightClaw;
    const float order = (r.x - c.x) * (l.y - c.y) - (r.y - c.y) * (l.x - c.x);
    const bool bad = std::fabs(angle) > kUprightTilt || order <= 0;
    if (bad && !clawBad_) {
        char what[200];
        std::snprintf(what, sizeof what,
                      "the claw is not upright: tilted %.1f degrees (at most %.0f), tips %s, level %d", angle,
                      kUprightTilt, order > 0 ? "in order" : "crossed", gGame->Level);
        Breach("claw", what);
    }
    clawBad_ = bad;
}

void TMonkey::CheckButton() {
    if (!witness_) return;
    if (witness_->clicks == 0 && ++witnessFrames_ < kClickAnswerFrames) return;
    ++buttonsChecked;
    if (witness_->clicks == 0) Breach("click", "a 0-ms click on " + witnessWhat_ + " was not delivered");
    witness_->Restore();
    witness_.reset();
}

void TMonkey::PlayPressing() {
    playExpected_ = ExpectedPlayAnswer();
    playRequests_ = gDialogVillageRequests.size();
    playLeaving_ = PanelLeaving();
}

void TMonkey::PlayPressed() {
    std::string instead;
    const TPlayAnswer& e = playExpected_;
    const std::string wanted = e.kind == TPlayAnswer::Dialog  ? "dialog " + std::to_string(e.dialog)
                               : e.kind == TPlayAnswer::Level ? "the way into the level"
                                                              : "nothing";
    ++playAnswers[wanted + " (" + (e.fewCoins ? "too few coins" : e.why) + ")"];
    if (!PlayAnswerHeld(e, playRequests_, playLeaving_, instead)) {
        Breach("play", "PLAY at visit " + std::to_string(visit_) + " (" + e.why + ") should lead to " + wanted +
                           ", it led to " + instead);
        return;
    }
    // On the way into the level: the visit is over for the monkey too.
    if (e.kind == TPlayAnswer::Level) playFrames_ = 0, playVisit_ = visit_;
}

void TMonkey::CheckPlay() {
    // Every PLAY (the run's own too) asks for a building only while one can be bought.
    if (gDialogVillageRequests.size() < requestsSeen_) requestsSeen_ = 0;  // the village started afresh
    for (; requestsSeen_ < gDialogVillageRequests.size(); ++requestsSeen_) {
        if (gDialogVillageRequests[requestsSeen_].id != 1007) continue;
        const auto& dialog = gVillage ? gVillage->State.UpgradeDialog : nullptr;
        if (dialog && dialog->CheckUpgrades()) continue;
        Breach("play", "PLAY asks for a building this visit while nothing can be bought (coins " +
                           std::to_string(gPlayer ? gPlayer->money : 0) + ", visit " + std::to_string(visit_) + ")");
    }
    if (playFrames_ < 0) return;
    if (gGame && gGame->Visible) {
        playFrames_ = -1;
        return;
    }
    if (++playFrames_ > kPlayAnswerFrames) {
        Breach("play", "PLAY was taken at visit " + std::to_string(visit_) + " but the level did not come");
        playFrames_ = -1;
    }
}

void TMonkey::CheckClose() {
    if (closeFrames_ < 0) return;
    if (TopmostShown<TMessageBox>()) {
        ++closesChecked;
        closeFrames_ = -1;
        return;
    }
    if (++closeFrames_ > kCloseAnswerFrames) {
        Breach("close", "a close request with a purchase unsaved was not asked about");
        closeFrames_ = -1;
    }
}

// A key acts on the screen it was pressed on, or on none: a question (or
// the level menu) that comes up with nothing on its own screen to ask for
// it, after an Escape that did nothing on another screen, came from that
// Escape.
void TMonkey::CheckQuestions() {
    const bool up = Question() || TopmostShown<TGameMenu>();
    // An Escape acted when within a few frames the screen changed or a question came.
    for (TEscape& e : pressedEscapes_)
        if (frame_ - e.frame <= kKeyFrames && (screen_ != e.screen || base_ != e.base || (up && !questionUp_)))
            e.acted = true;
    while (!pressedEscapes_.empty() && frame_ - pressedEscapes_.front().frame > 100 * 55)
        pressedEscapes_.pop_front();
    if (up && !questionUp_) {
        const int since = frame_ - std::min(kCauseFrames, frame_ - baseSince_);
        bool asked = lastClose_ >= frame_ - kCauseFrames;
        for (const TCause& c : clicks_) asked = asked || (c.frame >= since && c.base == base_);
        for (const TEscape& e : pressedEscapes_)
            asked = asked || e.frame >= frame_ - kKeyFrames || (e.frame >= since && e.base == base_);
        ++questionsJudged;
        if (!asked) {
            for (auto e = pressedEscapes_.rbegin(); e != pressedEscapes_.rend(); ++e) {
                if (e->acted || e->base == base_) continue;
                Breach("key", std::string(TopmostShown<TGameMenu>() ? "the level menu" : "a question") +
                                  " came up on " + base_ + " with nothing there asking for it, " +
                                  std::to_string(frame_ - e->frame) + " frames after an Escape that did nothing on " +
                                  e->screen);
                pressedEscapes_.erase(std::next(e).base());
                break;
            }
        }
    }
    questionUp_ = up;
    while (clicks_.size() > 64) clicks_.erase(clicks_.begin());
}

// ---- input ----------------------------------------------------------------

bool TMonkey::WantPlay(const TGuestView& view) {
    if (view.visit == 0 || !IsVillage(screen_) || !gVillage || !gVillage->Visible) return false;
    const TPanelPtr& panel = gVillage->Panel;
    const TUpgradeDialogPtr& build = gVillage->State.UpgradeDialog;
    // (The panel has arrived: the moment the visit's script would act.)
    const bool calm = panel && static_cast<int>(panel->_x) == TPanel::SHOWN_X && Reachable(panel->Button_PLAY) &&
                      gVillage->State.UserInputEnable && !gVillage->State.ParaziteMode && !gVillage->State.Closing &&
                      !gVillageDialogActive && !(build && build->Visible) && !PanelLeaving();
    if (!calm) return false;
    // Before the visit's purchases: PLAY where it holds the player back with
    // a dialog, or where too few coins for any offer let the player go on.
    if (earlyVisit_ == view.visit || view.purchasesDone) return false;
    earlyVisit_ = view.visit;
    const TPlayAnswer a = ExpectedPlayAnswer();
    return (a.kind == TPlayAnswer::Dialog || (a.kind == TPlayAnswer::Level && a.fewCoins)) && Chance(0.7);
}

bool TMonkey::WantStretch(const TGuestView& view) {
    // The village: once the visit's script is about to press PLAY, a stretch, then the monkey's own PLAY.
    if (view.visit > 0) {
        if (!view.readyToPlay || view.visit == visitDone_ || playVisit_ == view.visit || !IsVillage(screen_))
            return false;
        visitDone_ = view.visit;
        stretchLeft_ = Rand(150, 700);
        return true;
    }
    if (screen_ == "level") {
        // A box in the claw: now and then a stretch, most of all at the level's start.
        if (!Playing() || !gPlayer->box) return false;
        if (!((screenFrames_ > 100 && screenFrames_ < 110 && Chance(0.1)) || Chance(1.0 / 900))) return false;
        stretchLeft_ = Rand(100, 500);
        return true;
    }
    static const char* const kScreens[] = {"name_box", "main_menu", "mode_choice", "map",  "tally",
                                           "game_over", "comics",   "scores",      "level_select"};
    bool listed = false;
    for (const char* s : kScreens) listed = listed || screen_ == s;
    // The name box always: a new player's name is typed there once a run.
    const bool naming = screen_ == "name_box";
    if (!listed || screenFrames_ != 80 || (!naming && !Chance(0.8))) return false;
    // Long enough in the name box for a dozen names or so, most of them on
    // other layouts than US, which only letters read by what the key says
    // get right.
    stretchLeft_ = naming ? Rand(1000, 1500) : Rand(60, 300);
    return true;
}

void TMonkey::StartStretch() {
    phase_ = TPhase::Stretch;
    phaseFrames_ = 0;
    ++stretches;
    std::printf("monkey: frame %d %s, %d frames\n", frame_, screen_.c_str(), stretchLeft_);
    // The hand-over: buttons the run's hands held come up first, so that a
    // left click of the monkey's is not one made while the right is held.
    TStep release;
    if (gMouse && gMouse->Bt1Down && !held_[1]) release.push_back({TEvent::Up, 0, 0, 1});
    if (gMouse && gMouse->Bt2Down && !held_[2]) release.push_back({TEvent::Up, 0, 0, 2});
    if (!release.empty()) steps_.push_back(release);
    // Now and then in the village: the trophy room, keyed at and left.
    const TPanelPtr panel = IsVillage(screen_) && gVillage ? gVillage->Panel : nullptr;
    if (panel && Usable(panel->Button_TROPHY) && Chance(0.35)) trophyStep_ = 1, trophyFrames_ = 0;
}

void TMonkey::ClampToSafe(int& x, int& y) const {
    x = std::max(0, std::min(799, x));
    y = std::max(0, std::min(599, y));
    const auto q = Question();
    if (q && Inside(q->Button_1, x, y)) {
        x = q->Button_2 ? MiddleX(*q->Button_2) : 10;
        y = q->Button_2 ? MiddleY(*q->Button_2) : 10;
    }
    // The map's NEW GAME throws the player's progress away (a run from a
    // later stage would start over): the hand keeps off it.
    if (gMapMode && gMapMode->Visible && Inside(gMapMode->Button_NEWGAME, x, y)) x = 400, y = 300;
}

void TMonkey::Feed() {
    if (steps_.empty()) return;
    const TStep step = steps_.front();
    steps_.pop_front();
    if (!step.empty()) lastEvent_ = frame_;
    for (TEvent e : step) {
        switch (e.kind) {
            case TEvent::Move:
                if (!Playing()) ClampToSafe(e.a, e.b);
                x_ = e.a, y_ = e.b;
                InjectMouseMove(e.a, e.b);
                break;
            case TEvent::MoveBy:
                InjectedPointerPlace(x_, y_);
                x_ += e.a, y_ += e.b;
                InjectMouseMove(x_, y_);
                break;
            case TEvent::Down:
                // (Checked again at the press: a question may have come since the move.)
                if (!Playing()) {
                    int x = x_, y = y_;
                    ClampToSafe(x, y);
                    if (x != x_ || y != y_) x_ = x, y_ = y, InjectMouseMove(x, y);
                } else {
                    InjectedPointerPlace(x_, y_);
                }
                held_[e.c] = true;
                clicks_.push_back({frame_, base_});
                InjectMouseButton(e.c, true, x_, y_);
                break;
            case TEvent::Up:
                if (Playing()) InjectedPointerPlace(x_, y_);
                held_[e.c] = false;
                clicks_.push_back({frame_, base_});
                InjectMouseButton(e.c, false, x_, y_);
                break;
            case TEvent::Key:
                // Enter answers a question with Yes.
                if (e.a == KEY_RETURN && Question()) e.a = KEY_SPACE;
                if (e.a == KEY_ESCAPE) pressedEscapes_.push_back({frame_, base_, screen_});
                InjectKeyPress(e.a);
                break;
            case TEvent::TypeKey: {
                const TKeyEvent k{e.a, e.b, e.c != 0};
                const auto box = TopmostShown<TInputBox2>();
                if (box && !typingStarted_) typing_.Start(box->Name), typingStarted_ = true;
                typing_.Apply(k);
                PushKeyEvent(k);
                break;
            }
            case TEvent::Focus:
                InjectFocus(e.a != 0);
                break;
            case TEvent::Quit:
                // Not over a question: a second close would answer it Yes.
                if (TopmostShown<TMessageBox>()) break;
                lastClose_ = frame_;
                InjectQuit();
                // With an unsaved purchase the game asks before it closes; otherwise it closes
                // (here into the headless run's stand-in, which goes on).
                if (StageHasUnsavedPurchases()) closeFrames_ = 0;
                break;
            case TEvent::CheckName: CheckName(); break;
            case TEvent::CheckDialog: CheckDialog(); break;
        }
    }
}

// The name box shows exactly what the keys typed make by its rules.
void TMonkey::CheckName() {
    const auto box = TopmostShown<TInputBox2>();
    if (box && typingStarted_) {
        ++namesChecked;
        if (box->Name != typing_.Name())
            Breach("name", "typed " + typingWhat_ + ": the name box shows \"" + box->Name + "\", the keys make \"" +
                               typing_.Name() + "\"");
    }
    typingStarted_ = false;
}

// A quick tap on a dialog's body and a move in the next frame do not drag it.
void TMonkey::CheckDialog() {
    const auto d = std::dynamic_pointer_cast<TSlidingDialog>(tapped_.lock());
    tapped_.reset();
    if (!d || !d->Visible || !AtRest(*d)) return;  // it went, or the tap closed it
    ++dialogTapsChecked;
    if (d->_x != tappedX_ || d->_y != tappedY_) {
        char what[200];
        std::snprintf(what, sizeof what, "a quick tap on %s then a move dragged it from (%.0f,%.0f) to (%.0f,%.0f)",
                      tappedWhat_.c_str(), tappedX_, tappedY_, d->_x, d->_y);
        Breach("drag", what);
    }
}

void TMonkey::Glide(int tx, int ty, int speed) {
    // In play the claw follows the mouse's movement.
    const bool relative = Playing();
    int x = relative ? 400 : x_, y = relative ? 300 : y_;
    const float dx = static_cast<float>(tx - x), dy = static_cast<float>(ty - y);
    const float length = std::sqrt(dx * dx + dy * dy);
    const int n = std::max(1, std::min(120, static_cast<int>(length / static_cast<float>(speed))));
    for (int i = 1; i <= n; ++i) {
        if (relative) {
            const int sx = static_cast<int>(dx / length * static_cast<float>(speed));
            const int sy = static_cast<int>(dy / length * static_cast<float>(speed) * 0.2f);
            steps_.push_back({{TEvent::MoveBy, sx, sy}});
        } else {
            steps_.push_back({{TEvent::Move, x + static_cast<int>(dx * static_cast<float>(i) / static_cast<float>(n)),
                               y + static_cast<int>(dy * static_cast<float>(i) / static_cast<float>(n))}});
        }
    }
}

void TMonkey::Waggle() {
    // Steps of about 60 px a frame (some 20 ms apart), turning back every quarter second.
    const int step = Chance(0.6) ? 60 : Rand(20, 90);
    const int half = Rand(11, 15);
    const int length = Rand(40, 220);
    int dir = Chance(0.5) ? 1 : -1;
    int x = x_;
    for (int i = 0; i < length; ++i) {
        if (i % half == 0 && i > 0) dir = -dir;
        if (Playing()) {
            steps_.push_back({{TEvent::MoveBy, dir * step, 0}});
        } else {
            x = std::max(0, std::min(799, x + dir * step));
            steps_.push_back({{TEvent::Move, x, y_}});
        }
    }
}

void TMonkey::Tap(int x, int y, int button, int hold) {
    if (hold == 0) {
        steps_.push_back({{TEvent::Move, x, y}, {TEvent::Down, 0, 0, button}, {TEvent::Up, 0, 0, button}});
        return;
    }
    steps_.push_back({{TEvent::Move, x, y}, {TEvent::Down, 0, 0, button}});
    for (int i = 1; i < hold; ++i) steps_.push_back({});
    steps_.push_back({{TEvent::Up, 0, 0, button}});
}

void TMonkey::NextGesture() {
    const bool play = Playing();
    const bool closeable = !TopmostShown<TMessageBox>();
    const bool naming = TopmostShown<TInputBox2>() != nullptr;
    const auto dialog = TopmostShown<TSlidingDialog>();
    const bool tappable = dialog && AtRest(*dialog) && StandsStill(dialog.get());
    const int weights[] = {3, play ? 5 : 1, 3, 2, 1, 1, 1, 2, 1, play ? 1 : 4, closeable ? 1 : 0, 1,
                           naming ? 24 : 0, tappable ? 2 : 0};
    int total = 0;
    for (int w : weights) total += w;
    int pick = Rand(0, total - 1), kind = 0;
    while (pick >= weights[kind]) pick -= weights[kind++];
    const int tx = Rand(0, 799), ty = Rand(0, 599);
    switch (kind) {
        case 0: {
            // From a slow drift to the device's fastest flick.
            const int speeds[] = {1, 3, 8, 20, 60, 150, 400};
            Glide(tx, ty, speeds[Rand(0, 6)]);
            break;
        }
        case 1: Waggle(); break;
        case 2: Tap(tx, ty, 1, 0); break;
        case 3: Tap(tx, ty, 1, Rand(1, 8)); break;
        case 4:
            Tap(tx, ty, 1, 0);
            for (int i = Rand(1, 4); i > 0; --i) steps_.push_back({});
            Tap(tx, ty, 1, Rand(0, 1));
            break;
        case 5:
            steps_.push_back({{TEvent::Move, tx, ty}, {TEvent::Down, 0, 0, 1}});
            Glide(Rand(0, 799), Rand(0, 599), Rand(4, 40));
            steps_.push_back({{TEvent::Up, 0, 0, 1}});
            break;
        case 6: Tap(tx, ty, 2, Rand(0, 2)); break;
        case 7: {
            // The name box takes its keys as typing (Enter there would confirm a name).
            if (naming) {
                TypeBurst();
                break;
            }
            const int keys[] = {KEY_ESCAPE, KEY_RETURN, KEY_SPACE, 'A' + Rand(0, 25), 'A' + Rand(0, 25)};
            steps_.push_back({{TEvent::Key, keys[Rand(0, 4)]}});
            break;
        }
        case 8:
            steps_.push_back({{TEvent::Focus, 0}});
            for (int i = Rand(1, 60); i > 0; --i) steps_.push_back({});
            steps_.push_back({{TEvent::Focus, 1}});
            break;
        case 9: PressButtonWatched(); break;
        case 10: steps_.push_back({{TEvent::Quit}}); break;
        case 11:
            for (int i = Rand(5, 40); i > 0; --i) steps_.push_back({});
            break;
        case 12: TypeBurst(); break;
        default: TapDialog(); break;
    }
    // A few quiet frames between gestures, as a hand pauses.
    for (int i = Rand(0, 6); i > 0; --i) steps_.push_back({});
}

// A burst of typing into the name box: a layout, a pace from all at once to
// 100 ms a key, then a look at the name once every key has had its frame.
void TMonkey::TypeBurst() {
    // In the name box the burst starts from an empty name (a full one would
    // take no more letters), taken back key by key as a person would.
    if (const auto box = TopmostShown<TInputBox2>()) {
        for (size_t i = 0; i < box->Name.size(); ++i)
            for (const bool down : {true, false}) {
                const TKeyEvent k = BackspaceKey(down);
                steps_.push_back({{TEvent::TypeKey, k.scancode, k.keyCode, down ? 1 : 0}});
            }
    }
    const TLayout layouts[] = {TLayout::Us, TLayout::Azerty, TLayout::Qwertz};
    const int paces[] = {0, 5, 12, 40, 100, Rand(0, 100)};
    TTypingBurst burst = MakeTypingBurst(rng_, layouts[Rand(0, 2)], Rand(1, 12), paces[Rand(0, 5)]);
    typingWhat_ = burst.what;
    for (const std::vector<TKeyEvent>& frame : burst.frames) {
        TStep step;
        for (const TKeyEvent& k : frame) step.push_back({TEvent::TypeKey, k.scancode, k.keyCode, k.down ? 1 : 0});
        steps_.push_back(step);
    }
    for (int i = 0; i < kTypedFrames; ++i) steps_.push_back({});
    steps_.push_back({{TEvent::CheckName}});
}

// A quick tap on the body of the dialog in front, a move in the next frame,
// then a look at where the dialog stands.
void TMonkey::TapDialog() {
    const auto d = TopmostShown<TSlidingDialog>();
    if (!d || !gWidgetManager || !AtRest(*d) || !StandsStill(d.get())) return;
    for (int tries = 0; tries < 20; ++tries) {
        const int x = static_cast<int>(d->_x) + Rand(4, std::max(4, d->_width - 4));
        const int y = static_cast<int>(d->_y) + Rand(4, std::max(4, d->_height - 4));
        if (!AllAround(x, y, [&d](const TWidgetPtr& w) { return w == d; })) continue;
        tapped_ = d;
        tappedX_ = d->_x, tappedY_ = d->_y;
        tappedWhat_ = screen_ + "'s dialog";
        const int dx = (Chance(0.5) ? 1 : -1) * Rand(10, 80), dy = (Chance(0.5) ? 1 : -1) * Rand(10, 60);
        Tap(x, y, 1, 0);
        steps_.push_back({{TEvent::Move, x + dx, y + dy}});
        for (int i = 0; i < kTypedFrames; ++i) steps_.push_back({});
        steps_.push_back({{TEvent::CheckDialog}});
        return;
    }
}

// A button of the screen in front, standing still and uncovered, clicked in
// its middle with a press and release in the same instant, between frames;
// the click must reach its listener. Now and then a right tap somewhere
// else comes in the frame before.
void TMonkey::PressButtonWatched() {
    if (witness_ || held_[1] || !gWidgetManager) return;
    // After a pause, as a hand clicks: a click on the heels of the last
    // gesture's (three taps in three frames) is more than a hand makes.
    if (frame_ - lastEvent_ < kPauseFrames) {
        for (int i = frame_ - lastEvent_; i < kPauseFrames; ++i) steps_.push_back({});
        watchNext_ = true;
        return;
    }
    std::vector<TButtonWidgetPtr> ready;
    const auto question = Question();
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) {
        const auto b = std::dynamic_pointer_cast<TButtonWidget>(w);
        if (!b || !b->Listener.lock()) continue;
        if (question && b == question->Button_1) continue;
        if (gMapMode && b == gMapMode->Button_NEWGAME) continue;
        if (Reachable(b) && StandsStill(b.get())) ready.push_back(b);
    }
    if (ready.empty()) {
        // Looked again over the next frames, until the buttons have settled.
        for (int i = 0; i < kStillFrames + 1; ++i) steps_.push_back({});
        return;
    }
    const TButtonWidgetPtr b = ready[static_cast<size_t>(Rand(0, static_cast<int>(ready.size()) - 1))];
    if (Chance(0.35)) {
        // A right tap on something that is no button (the panel, a dialog's
        // body, the scene), then the left click in the next frame.
        for (int tries = 0; tries < 20; ++tries) {
            int x = Rand(0, 799), y = Rand(0, 599);
            ClampToSafe(x, y);
            const auto noButton = [](const TWidgetPtr& w) { return !std::dynamic_pointer_cast<TButtonWidget>(w); };
            if (!AllAround(x, y, noButton)) continue;
            Tap(x, y, 2, 0);
            Watch(b, false);
            witnessWhat_ += " after a right tap in the frame before";
            return;
        }
    }
    Watch(b, false);
}

// Watches a click on b: its listener is stood in for until the click is
// reported (or the time for it is up), and a 0-ms click goes to its middle.
bool TMonkey::Watch(const TButtonWidgetPtr& b, bool play) {
    if (witness_ || !b || !b->Listener.lock()) return false;
    witness_ = std::make_shared<TClickWitness>();
    witness_->target = b->Listener;
    witness_->button = b;
    witness_->play = play ? this : nullptr;
    b->Listener = witness_;
    // The time to answer runs from the click, after what is queued before it.
    witnessFrames_ = -static_cast<int>(steps_.size());
    witnessWhat_ = "button " + std::to_string(b->ID) + (b->Label.empty() ? "" : " \"" + b->Label + "\"") + " at (" +
                   std::to_string(static_cast<int>(b->_x)) + "," + std::to_string(static_cast<int>(b->_y)) + ") on " +
                   screen_;
    Tap(MiddleX(*b), MiddleY(*b), 1, 0);
    for (int i = 0; i < kClickAnswerFrames; ++i) steps_.push_back({});
    return true;
}

// The trophy room opened from the panel, keys pressed there (Escape among
// them, which the room does not take), and left by its Back button; a key
// pressed in the room must not act in the village afterwards.
void TMonkey::TrophyErrand() {
    ++trophyFrames_;
    const TPanelPtr panel = gVillage ? gVillage->Panel : nullptr;
    const bool inRoom = gTrophyRoom && gTrophyRoom->Visible && base_ == "trophy_room";
    if (trophyFrames_ > kErrandFrames) {
        std::printf("monkey: the trophy room's errand gave up at step %d\n", trophyStep_);
        trophyStep_ = 0;
        return;
    }
    switch (trophyStep_) {
        case 1:
            if (panel && Reachable(panel->Button_TROPHY) && StandsStill(panel->Button_TROPHY.get()) &&
                frame_ - lastEvent_ >= kPauseFrames && Watch(panel->Button_TROPHY, false))
                trophyStep_ = 2, trophyFrames_ = 0;
            else
                steps_.push_back({});
            return;
        case 2:
            if (!inRoom || screenFrames_ < 40) {
                steps_.push_back({});
                return;
            }
            steps_.push_back({{TEvent::Key, KEY_ESCAPE}});
            for (int i = Rand(0, 3); i > 0; --i) {
                const int keys[] = {KEY_ESCAPE, KEY_RETURN, KEY_SPACE, 'A' + Rand(0, 25)};
                for (int q = Rand(0, 10); q > 0; --q) steps_.push_back({});
                steps_.push_back({{TEvent::Key, keys[Rand(0, 3)]}});
            }
            for (int q = 0; q < 3 * kKeyFrames; ++q) steps_.push_back({});
            trophyStep_ = 3, trophyFrames_ = 0;
            return;
        case 3:
            if (inRoom && gTrophyRoom->Back && Reachable(gTrophyRoom->Back) && StandsStill(gTrophyRoom->Back.get()) &&
                frame_ - lastEvent_ >= kPauseFrames && Watch(gTrophyRoom->Back, false)) {
                trophyStep_ = 4, trophyFrames_ = 0;
                ++trophyVisits;
            } else {
                steps_.push_back({});
            }
            return;
        default:
            // Back in the village, with time for a key left over to act.
            if (!IsVillage(base_) || screenFrames_ < kCauseFrames) {
                steps_.push_back({});
                return;
            }
            trophyStep_ = 0;
            return;
    }
}

// One step of putting back what the stretch opened: questions answered No,
// dialogs closed, the level resumed, the name typed in the name box taken
// back. True once nothing is left open.
bool TMonkey::Tidy() {
    if (const auto box = TopmostShown<TMessageBox>()) {
        if (pointer_.Click(box->Button_2 ? box->Button_2 : box->Button_1)) return false;
    }
    if (const auto d = TopmostShown<TUserOptions>(); d && pointer_.Click(d->BUTTON_CANCEL)) return false;
    if (const auto d = TopmostShown<TOptions>(); d && pointer_.Click(d->BUTTON_CANCEL)) return false;
    if (const auto d = TopmostShown<THelp>(); d && pointer_.Click(d->BUTTON_OK)) return false;
    if (const auto d = TopmostShown<TGameMenu>(); d && pointer_.Click(d->Button_RESUME)) return false;
    if (gTrophyRoom && gTrophyRoom->Visible && pointer_.Click(gTrophyRoom->Back)) return false;
    if (gVillage && gVillage->Visible) {
        const auto& dialog = gVillage->State.UpgradeDialog;
        if (dialog && dialog->Visible && pointer_.Click(dialog->Cross)) return false;
    }
    if (const auto box = TopmostShown<TInputBox2>(); box && !box->Name.empty() && AtRest(*box)) {
        pointer_.Key(KEY_BACKSPACE);
        return false;
    }
    if (screen_ == "scroll") {
        pointer_.Click(400, 300);
        return false;
    }
    return true;
}
