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
#include "village/buildings/build_dialog.h"
#include "village/effects/info_scroll.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"

// Stands between a button and its listener while one click is watched:
// counts the clicks the button reports and passes everything on.
class TClickWitness : public TWidget {
public:
    std::weak_ptr<TWidget> target;
    std::weak_ptr<TButtonWidget> button;
    int clicks = 0;
    int DePress(int id) override {
        ++clicks;
        const auto t = target.lock();
        return t ? t->DePress(id) : 0;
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
constexpr int kPlayAnswerFrames = 600;  // PLAY leads on or asks something within this many
constexpr int kCloseAnswerFrames = 60;  // a close request with purchases unsaved is asked about within this many
constexpr int kTidyFrames = 3000;       // tidying up gives up after this many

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
    if (screen.rfind("village", 0) == 0 && TopmostShown<TScrollBase>()) return "scroll";
    return screen;
}

void TMonkey::Breach(const std::string& check, const std::string& what) {
    if (breaches_[check]++ == 0 || breaches_[check] <= 3)
        std::printf("MONKEY %s: %s  (seed %u, screen %s, frame %d)\n", check.c_str(), what.c_str(), o_.seed,
                    screen_.c_str(), frame_);
    std::fflush(stdout);
}

TPlaythroughGuest::TTurn TMonkey::Take(const TGuestView& view) {
    // The headless start-up drops close requests; the game's own question
    // is put in front of that, so a close asks what a player is asked.
    if (frame_++ == 0) InstallCloseQuestion();
    visit_ = view.visit;
    screen_ = Refined(view.screen);
    screenFrames_ = screen_ == lastScreen_ ? screenFrames_ + 1 : 0;
    lastScreen_ = screen_;
    Check();
    if (frame_ >= o_.frames) return TTurn::End;
    ++phaseFrames_;
    switch (phase_) {
        case TPhase::Idle:
            if (!WantStretch(view)) return TTurn::Pass;
            phase_ = TPhase::Stretch;
            phaseFrames_ = 0;
            ++stretches;
            std::printf("monkey: frame %d %s, %d frames\n", frame_, screen_.c_str(), stretchLeft_);
            [[fallthrough]];
        case TPhase::Stretch:
            if (steps_.empty()) {
                if (stretchLeft_ <= 0) {
                    phase_ = TPhase::Tidy;
                    phaseFrames_ = 0;
                    if (leftHeld_) InjectMouseButton(1, false, x_, y_), leftHeld_ = false;
                    return TTurn::Input;
                }
                NextGesture();
            }
            Feed();
            --stretchLeft_;
            return TTurn::Input;
        case TPhase::Tidy:
            pointer_.BeforeFrame();
            if (pointer_.Busy() || witness_) return TTurn::Input;
            if (!Tidy() && phaseFrames_ < kTidyFrames) return TTurn::Input;
            if (phaseFrames_ >= kTidyFrames) std::printf("monkey: could not tidy up %s\n", screen_.c_str());
            phase_ = visitDone_ == view.visit && view.readyToPlay && playVisit_ != view.visit ? TPhase::Play
                                                                                              : TPhase::Idle;
            phaseFrames_ = 0;
            return phase_ == TPhase::Play ? TTurn::Input : TTurn::Pass;
        case TPhase::Play: {
            // The visit's PLAY, pressed once by the monkey; the run's hands come back after.
            pointer_.BeforeFrame();
            if (pointer_.Busy()) return TTurn::Input;
            const TPanelPtr panel = gVillage ? gVillage->Panel : nullptr;
            if (playVisit_ != visit_ && panel && Usable(panel->Button_PLAY) && pointer_.Click(panel->Button_PLAY)) {
                playVisit_ = visit_;
                std::printf("monkey: frame %d PLAY at visit %d, coins %d\n", frame_, visit_,
                            gPlayer ? gPlayer->money : 0);
                playFrames_ = 0;
                playRequests_ = gDialogVillageRequests.size();
                ++playsChecked;
                return TTurn::Input;
            }
            phase_ = TPhase::Idle;
            return TTurn::Pass;
        }
    }
    return TTurn::Pass;
}

// ---- checks ---------------------------------------------------------------

void TMonkey::Check() {
    TrackButtons();
    CheckClaw();
    CheckButton();
    CheckPlay();
    CheckClose();
}

// Where each button stands, frame by frame: a button is clicked once still.
void TMonkey::TrackButtons() {
    std::map<const TButtonWidget*, std::pair<std::pair<float, float>, int>> now;
    if (gWidgetManager)
        for (const TWidgetPtr& w : gWidgetManager->WidgetsList) {
            const auto b = std::dynamic_pointer_cast<TButtonWidget>(w);
            if (!b || !b->Visible) continue;
            auto& place = now[b.get()];
            place.first = {b->_x, b->_y};
            const auto was = still_.find(b.get());
            place.second = was != still_.end() && was->second.first == place.first ? was->second.second + 1 : 0;
        }
    still_ = std::move(now);
}

void TMonkey::CheckClaw() {
    const auto handle = gGame && gGame->Visible && gPlayer ? gPlayer->Handle : nullptr;
    float angle = 0, mx = 0, my = 0;
    if (!handle || !handle->LeftClaw || !handle->RightClaw || !handle->Pose(angle, mx, my)) {
        clawBad_ = false;
        return;
    }
    const bool bad = std::fabs(angle) >= 90 || handle->LeftClaw->x >= handle->RightClaw->x;
    if (bad && !clawBad_) {
        char what[160];
        std::snprintf(what, sizeof what, "the claw turned over: pose %.0f degrees, tips x %.0f and %.0f, level %d",
                      angle, handle->LeftClaw->x, handle->RightClaw->x, gGame->Level);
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

void TMonkey::CheckPlay() {
    if (gDialogVillageRequests.size() < requestsSeen_) requestsSeen_ = playRequests_ = 0;  // the village started afresh
    for (; requestsSeen_ < gDialogVillageRequests.size(); ++requestsSeen_) {
        if (gDialogVillageRequests[requestsSeen_].id != 1007) continue;
        const auto& dialog = gVillage ? gVillage->State.UpgradeDialog : nullptr;
        if (dialog && dialog->CheckUpgrades()) continue;
        Breach("play", "PLAY asks for a building this visit while nothing can be bought (coins " +
                           std::to_string(gPlayer ? gPlayer->money : 0) + ", visit " + std::to_string(visit_) + ")");
        playFrames_ = -1;
    }
    if (playFrames_ < 0) return;
    const bool villageGone = !gVillage || !gVillage->Visible || (gGame && gGame->Visible);
    if (villageGone || gDialogVillageRequests.size() > playRequests_) {
        playFrames_ = -1;
        return;
    }
    if (++playFrames_ > kPlayAnswerFrames) {
        Breach("play", "PLAY did nothing at visit " + std::to_string(visit_));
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

// ---- input ----------------------------------------------------------------

bool TMonkey::WantStretch(const TGuestView& view) {
    // The village: once the visit's script is about to press PLAY, a stretch, then the monkey's own PLAY.
    if (view.visit > 0) {
        if (!view.readyToPlay || view.visit == visitDone_ || screen_.rfind("village", 0) != 0) return false;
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
    if (!listed || screenFrames_ != 80 || !Chance(0.8)) return false;
    stretchLeft_ = Rand(60, 300);
    return true;
}

void TMonkey::ClampToSafe(int& x, int& y) const {
    x = std::max(0, std::min(799, x));
    y = std::max(0, std::min(599, y));
    const auto q = Question();
    if (q && Inside(q->Button_1, x, y)) {
        x = q->Button_2 ? static_cast<int>(q->Button_2->_x) + q->Button_2->_width / 2 : 10;
        y = q->Button_2 ? static_cast<int>(q->Button_2->_y) + q->Button_2->_height / 2 : 10;
    }
}

void TMonkey::Feed() {
    if (steps_.empty()) return;
    const TStep step = steps_.front();
    steps_.pop_front();
    for (TEvent e : step) {
        switch (e.kind) {
            case TEvent::Move:
                if (!Playing()) ClampToSafe(e.a, e.b);
                x_ = e.a, y_ = e.b;
                InjectMouseMove(e.a, e.b);
                break;
            case TEvent::Down:
                // (Checked again at the press: a question may have come since the move.)
                if (!Playing()) {
                    int x = x_, y = y_;
                    ClampToSafe(x, y);
                    if (x != x_ || y != y_) x_ = x, y_ = y, InjectMouseMove(x, y);
                }
                if (e.c == 1) leftHeld_ = true;
                InjectMouseButton(e.c, true, x_, y_);
                break;
            case TEvent::Up:
                if (e.c == 1) leftHeld_ = false;
                InjectMouseButton(e.c, false, x_, y_);
                break;
            case TEvent::Key:
                // Enter answers a question with Yes.
                InjectKeyPress(e.a == KEY_RETURN && Question() ? KEY_SPACE : e.a);
                break;
            case TEvent::Focus:
                InjectFocus(e.a != 0);
                break;
            case TEvent::Quit:
                // Not over a question: a second close would answer it Yes.
                if (TopmostShown<TMessageBox>()) break;
                InjectQuit();
                // With an unsaved purchase the game asks before it closes; otherwise it closes
                // (here into the headless run's stand-in, which goes on).
                if (StageHasUnsavedPurchases()) closeFrames_ = 0;
                break;
        }
    }
}

void TMonkey::Glide(int tx, int ty, int speed) {
    // In play the pointer is put back in the middle after every frame: the
    // claw follows each frame's move from there.
    const bool relative = Playing();
    int x = relative ? 400 : x_, y = relative ? 300 : y_;
    const float dx = static_cast<float>(tx - x), dy = static_cast<float>(ty - y);
    const float length = std::sqrt(dx * dx + dy * dy);
    const int n = std::max(1, std::min(120, static_cast<int>(length / static_cast<float>(speed))));
    for (int i = 1; i <= n; ++i) {
        if (relative) {
            const int sx = static_cast<int>(dx / length * static_cast<float>(speed));
            const int sy = static_cast<int>(dy / length * static_cast<float>(speed) * 0.2f);
            steps_.push_back({{TEvent::Move, 400 + sx, 300 + sy}});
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
            steps_.push_back({{TEvent::Move, 400 + dir * step, 300}});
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
    const int weights[] = {3, play ? 5 : 1, 3, 2, 1, 1, 1, 2, 1, play ? 1 : 4, closeable ? 1 : 0, 1};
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
        default:
            for (int i = Rand(5, 40); i > 0; --i) steps_.push_back({});
            break;
    }
    // A few quiet frames between gestures, as a hand pauses.
    for (int i = Rand(0, 6); i > 0; --i) steps_.push_back({});
}

// A button of the screen in front, standing still and uncovered, clicked in
// its middle with a press and release in the same instant, between frames;
// the click must reach its listener.
void TMonkey::PressButtonWatched() {
    if (witness_ || leftHeld_ || !gWidgetManager) return;
    std::vector<TButtonWidgetPtr> ready;
    const auto question = Question();
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) {
        const auto b = std::dynamic_pointer_cast<TButtonWidget>(w);
        if (!b || !Usable(b) || b->_width <= 2 || b->_height <= 2 || !b->Listener.lock()) continue;
        if (question && b == question->Button_1) continue;
        const auto place = still_.find(b.get());
        const int mx = static_cast<int>(b->_x) + b->_width / 2, my = static_cast<int>(b->_y) + b->_height / 2;
        // A hand reaches only what the screen shows: a panel slid half out
        // keeps buttons past the screen's edge.
        const bool onScreen = mx >= 0 && mx < kScreenW && my >= 0 && my < kScreenH;
        if (onScreen && place != still_.end() && place->second.second >= kStillFrames &&
            gWidgetManager->WidgetAt(mx, my) == b)
            ready.push_back(b);
    }
    if (ready.empty()) {
        // Looked again over the next frames, until the buttons have settled.
        for (int i = 0; i < kStillFrames + 1; ++i) steps_.push_back({});
        return;
    }
    const TButtonWidgetPtr b = ready[static_cast<size_t>(Rand(0, static_cast<int>(ready.size()) - 1))];
    witness_ = std::make_shared<TClickWitness>();
    witness_->target = b->Listener;
    witness_->button = b;
    b->Listener = witness_;
    witnessFrames_ = 0;
    witnessWhat_ = "button " + std::to_string(b->ID) + (b->Label.empty() ? "" : " \"" + b->Label + "\"") + " at (" +
                   std::to_string(static_cast<int>(b->_x)) + "," + std::to_string(static_cast<int>(b->_y)) + ")";
    const int mx = static_cast<int>(b->_x) + b->_width / 2, my = static_cast<int>(b->_y) + b->_height / 2;
    Tap(mx, my, 1, 0);
    for (int i = 0; i < kClickAnswerFrames; ++i) steps_.push_back({});
}

// One step of putting back what the stretch opened: questions answered No,
// dialogs closed, the level resumed. True once nothing is left open.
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
    if (screen_ == "scroll") {
        pointer_.Click(400, 300);
        return false;
    }
    return true;
}
