#include "playthrough/playthrough.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cxxabi.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "autoplay/autoplay.h"
#include "driver/dialog_record.h"
#include "driver/village_chain.h"
#include "framework/core/made_counts.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/comics/comics.h"
#include "frontend/credits/credits.h"
#include "frontend/game_over/game_complete.h"
#include "frontend/game_over/game_over.h"
#include "frontend/game_select/game_select.h"
#include "frontend/high_scores/scores_box.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/save_codec.h"
#include "frontend/persistence/scores_file.h"
#include "shell/app/user_files.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/players/name_box.h"
#include "frontend/tally/level_complete.h"
#include "frontend/trophies/trophy_room.h"
#include "platform/coverage.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "playthrough/pointer.h"
#include "playthrough/state_hash.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/app/startup.h"
#include "shell/dialogs/game_dialog.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/visuals/visuals.h"
#include "village/brownie_transform.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/village_hooks.h"

namespace {

constexpr int kShotDelayMs = 1500;   // a screen's picture once its fade-in is over
constexpr int kVillageShotDelayMs = 6000;  // the village once its opening zoom is over
constexpr int kTallyShotDelayMs = 10000;   // the tally once it has counted
constexpr int kFinaleShotDelayMs = 9000;   // the finale in the brownie's transformation
constexpr int kMenuPatienceMs = 2500;  // a menu is clicked once it has settled
constexpr int kCreditsMs = 30000;    // the credits roll this long before a click closes them
constexpr int kReachDrawEvery = 499;  // with --reach: about every 9 s of play, some 1,500 frames in all
constexpr int kQuitPatiencePasses = 55 * 180;  // the way out from the main menu, at most

template <class T>
std::shared_ptr<T> Topmost() {
    std::shared_ptr<T> found;
    if (!gWidgetManager) return found;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto t = std::dynamic_pointer_cast<T>(w); t && w->Visible) found = t;
    return found;
}

bool Usable(const TButtonWidgetPtr& b) { return b && b->Visible && b->Enable && !b->locked; }

bool Shown(const TWidgetPtr& w) { return w && w->Visible && w->Enable; }

std::string Clock(int ms) {
    char text[32];
    const int s = ms / 1000;
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Resident memory now and at its peak, in MB.
void Memory(int& now, int& peak) {
    now = peak = 0;
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) now = static_cast<int>(kb / 1024);
        else if (key == "VmHWM:" && status >> kb) peak = static_cast<int>(kb / 1024);
    }
}

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The screen in front, by the name its pictures carry.
std::string ScreenName() {
    if (Topmost<TInputBox2>()) return "name_box";
    if (Topmost<TGameSelect>()) return "mode_choice";
    if (Topmost<TCredits>()) return "credits";
    if (Topmost<TGameComplete>()) return "game_complete";
    if (Topmost<TGameOver>()) return "game_over";
    // The last level's tally stays listed, slid away, under the finale.
    if (Topmost<TBrownieTransform>()) return "finale";
    if (Topmost<TLevelComplete>()) return "tally";
    if (Topmost<TComics>()) return "comics";
    if (Topmost<TLevelSelect>()) return "level_select";
    if (Topmost<TScores>()) return "scores";
    if (gTrophyRoom && gTrophyRoom->Visible) return "trophy_room";
    if (Shown(gVillage)) {
        if (gVillage->State.UpgradeDialog && gVillage->State.UpgradeDialog->Visible) return "build_dialog";
        if (Topmost<TDialogVillage>()) return "story_dialog";
        return gVillageType == VILLAGE_SNOW ? "village_snow" : "village_desert";
    }
    if (Shown(gGame)) return "level";
    if (Shown(gMapMode)) return "map";
    if (Shown(gMainMenu)) return "main_menu";
    return "none";
}

class TRun {
public:
    explicit TRun(const TPlaythroughOptions& o) : o_(o) {}

    TPlaythroughResult Go() {
        began_ = std::chrono::steady_clock::now();
        if (!AutoplayStartUp(o_.gameDir)) return Stop("start-up: the display did not open");
        WatchStageSaves();
        SeedRnd(o_.seed);
        Frame();  // the game clock is read at the start of a frame
        runStart_ = gTime;
        for (;;) {
            Look();
            if (done_) break;
            if (!GuestHasInput()) Act();
            Frame();
        }
        r_.realSeconds = Since(began_);
        r_.gameSeconds = GameMs() / 1000;
        EndStage();
        PrintStages();
        AddMadeCounts();
        return r_;
    }

private:
    const TPlaythroughOptions& o_;
    TPlaythroughResult r_;
    bool done_ = false;
    std::chrono::steady_clock::time_point began_;
    int gameMsBefore_ = 0;  // game time of the runs before a restart
    int runStart_ = 0;      // gTime when this run's game began
    TPointer pointer_;
    std::string picture_;   // taken at the end of this frame

    // The screen in front and since when.
    std::string screen_;
    int screenSince_ = 0;
    bool screenShot_ = false;
    int shotNumber_ = 0;
    int drawnFrames_ = 0;  // frames counted towards the next drawn one

    int DrawEvery() const { return o_.drawEvery > 0 ? o_.drawEvery : o_.reach ? kReachDrawEvery : 0; }

    // The level being played.
    std::unique_ptr<TAutoplayHand> hand_;
    bool levelActive_ = false;
    int level_ = 0;
    std::chrono::steady_clock::time_point levelReal_;
    std::map<int, int> losses_;
    std::set<int> won_;
    int skipping_ = 0;  // the level a SKIP was pressed for

    // The village visit, played by the village chain's script.
    TVillageChain chain_;
    std::unique_ptr<TChainVisitStep> visit_;
    int visitNo_ = 0;
    int visitFrames_ = 0;
    int visitMoney_ = 0;
    int visitStart_ = 0;
    std::chrono::steady_clock::time_point visitReal_;
    int restartedAt_ = 0;  // the visit the last restart was made at
    bool resumed_ = true;  // the visit restarted at came back and was compared
    TSavedState before_;

    // A stage: a visit and the levels after it (stage 0: the start before visit 1).
    struct TStage {
        int won = 0, retried = 0, lost = 0, skipped = 0;
        int gameMs = 0;
        double realSeconds = 0;
        int memory = 0, peak = 0;  // MB at its end
    };
    std::map<int, TStage> stages_;
    int stage_ = 0;
    int stageGame_ = 0;  // GameMs() at the stage's start
    std::chrono::steady_clock::time_point stageReal_ = std::chrono::steady_clock::now();

    bool nameTyped_ = false;
    // With the tour: 0 the high scores next, 1 level select next, 2 in
    // level select, 3 done.
    int tour_ = 0;
    bool sawGameComplete_ = false;
    bool sawCredits_ = false;
    bool creditsClicked_ = false;
    int trophy_ = 0;  // the tour's trophy room: 0 not yet, 1 opened, 2 done
    int trophyAsked_ = 0;
    bool trophySeen_ = false;

    // Adds what this run made so far to the result's counts.
    void AddMadeCounts() {
        for (const auto& [type, n] : MadeCounts(TMadeKind::Visual)) {
            int status = 0;
            char* name = abi::__cxa_demangle(type.c_str(), nullptr, nullptr, &status);
            r_.madeVisuals[status == 0 && name ? name : type] += n;
            std::free(name);
        }
        for (const auto& [id, n] : MadeCounts(TMadeKind::Effect)) r_.madeEffects[id.empty() ? "(by path)" : id] += n;
    }

    TPlaythroughResult Stop(const std::string& why) {
        r_.stoppedAt = why;
        done_ = true;
        Shot("stopped");
        Frame();
        r_.realSeconds = Since(began_);
        std::printf("stopped: %s\n", why.c_str());
        if (visit_ && gVillage) {
            // What the village was waiting for.
            const auto& panel = gVillage->Panel;
            auto state = [](const TButtonWidgetPtr& b) {
                return !b ? "none" : !b->Visible ? "hidden" : b->locked ? "locked" : "open";
            };
            std::printf(
                "  village: input %d raid %d portal %d built this visit %d coins %d BUILD %s PLAY %s "
                "offers %d; last dialogs:",
                gVillage->State.UserInputEnable, gVillage->State.ParaziteMode, gVillage->State.Data.Portal_state, gBuiltThisVisit,
                gPlayer ? gPlayer->money : 0, panel ? state(panel->Button_BUILD) : "-",
                panel ? state(panel->Button_PLAY) : "-",
                gVillage->State.UpgradeDialog ? static_cast<int>(gVillage->State.UpgradeDialog->AvailUpgrades.Count())
                                              : -1);
            const size_t n = gDialogVillageRequests.size();
            for (size_t i = n > 4 ? n - 4 : 0; i < n; ++i) std::printf(" %d", gDialogVillageRequests[i].id);
            std::printf("\n");
        } else if (gGame) {
            // What the game screen was waiting for.
            const auto& d = gGame->Dialog;
            std::printf("  game: level %d stage %d round %d complete %d over %d paused %d opening %d dialog %s "
                        "timer %+d ms fade %s alpha %.2f tally %d done %d\n",
                        gGame->Level, gGame->Stage, gGame->Round, gGame->Complete, gGame->Over, gGame->Paused,
                        gGame->PauseState,
                        !d ? "none" : !d->Dialog ? "empty" : d->Dialog->Death ? "ended" : "running",
                        gGame->Timer - gTime, gFade && gFade->set ? "set" : "off", gFade ? gFade->alpha : 0.0f,
                        gGame->CompleteForm ? 1 : 0, gGame->LevelCompleted);
            if (gWidgetManager)
                for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
                    if (const auto talk = std::dynamic_pointer_cast<TDialogGame>(w))
                        std::printf("  talk on screen: %s, born %+d ms, state %d, %s\n",
                                    talk == gGame->Dialog ? "the level's" : "not the level's",
                                    talk->birthtime - gTime, talk->state,
                                    !talk->Dialog ? "empty" : talk->Dialog->Death ? "ended" : "running");
        }
        std::fflush(stdout);
        return r_;
    }

    void Shot(const std::string& what) {
        if (o_.shots.empty() || !picture_.empty()) return;
        char name[128];
        std::snprintf(name, sizeof name, "%04d_%s.png", ++shotNumber_, what.c_str());
        picture_ = JoinPath(o_.shots, name);
    }

    void Frame() {
        pointer_.BeforeFrame();
        // Frames are not drawn unless pictured (or every n-th one with
        // --draw-every, every 499th with --reach): drawing costs most of a
        // frame headless. What drawing moves on in the game (the villagers'
        // depth order, the days, the tally's counts) the widgets' DrawStep
        // moves on in a frame that is not drawn, so the game is the same.
        const bool pictured = !picture_.empty();
        const int every = DrawEvery();
        const bool draw = pictured || (every > 0 && ++drawnFrames_ % every == 0);
        if (draw && !pictured) {
            MainLoopPass();
            return;
        }
        RunLoopHooks();
        const uint32_t start = BeginFrame(draw);
        if (!picture_.empty()) {
            if (SaveScreenPNG(picture_)) ++r_.screenshots;
            else std::fprintf(stderr, "lumo-playthrough: picture not written: %s\n", picture_.c_str());
            picture_.clear();
        }
        FinishFrame(start, draw);
    }

    // What the last frame left on the screen: new screens, levels and
    // visits begun and ended, restarts.
    void Look() {
        const std::string now = ScreenName();
        if (now != screen_) {
            if (screen_ == "credits") creditsClicked_ = false;  // the next credits get their click
            screen_ = now;
            screenSince_ = gTime;
            screenShot_ = false;
        }
        const bool village = now.rfind("village", 0) == 0;
        const int delay = village ? kVillageShotDelayMs : now == "tally" ? kTallyShotDelayMs
                                                        : now == "finale" ? kFinaleShotDelayMs
                                                                          : kShotDelayMs;
        // The village, its story dialogs and its build dialog are pictured by
        // the visit's script, at the moments it knows.
        const bool scripted = visit_ && (village || now == "story_dialog" || now == "build_dialog");
        if (!screenShot_ && gTime - screenSince_ >= delay && now != "level" && now != "none" && !scripted) {
            screenShot_ = true;
            Shot(visitNo_ > 0 && village ? now + "_visit" + Two(visitNo_) : now);
        }
        LookAtLevel();
        LookAtVisit();
        if (sawCredits_ && now == "main_menu") {
            std::printf("main menu after the credits\n");
            r_.finished = true;
            r_.endedBy = "game end";
            done_ = true;
        }
        // Only the credits that follow the game-complete picture end the
        // game; credits opened from the options dialog return to the run.
        if (now == "game_complete") sawGameComplete_ = true;
        if (now == "credits" && sawGameComplete_) sawCredits_ = true;
        // A visit that goes on and on (dialogs coming and going) is stuck too.
        // (A visit's script says itself when its visit has no way on.)
        const bool waiting = levelActive_ ? LevelMs() > o_.levelCapMinutes * 60000
                             : visit_     ? false
                                          : gTime - screenSince_ > o_.stuckMinutes * 60000;
        if (waiting && !done_)
            Stop("no way on from " + screen_ + " after " + Clock(gTime - screenSince_) + " game time");
    }

    // Game time since the first run's start, over the restarts.
    int GameMs() const { return gameMsBefore_ + gTime - runStart_; }

    void EndStage() {
        TStage& s = stages_[stage_];
        s.gameMs += GameMs() - stageGame_;
        s.realSeconds += Since(stageReal_);
        Memory(s.memory, s.peak);
        stageGame_ = GameMs();
        stageReal_ = std::chrono::steady_clock::now();
    }

    void PrintStages() const {
        std::printf("stage  won retried lost skipped     game   real s  memory MB (peak)\n");
        for (const auto& [n, s] : stages_)
            std::printf("%5d %4d %7d %4d %7d %8s %8.1f %6d (%d)\n", n, s.won, s.retried, s.lost, s.skipped,
                        Clock(s.gameMs).c_str(), s.realSeconds, s.memory, s.peak);
    }

    int LevelMs() const { return gTime - gGame->PlayTime - gGame->PausedTime; }

    void LookAtLevel() {
        const bool playing = Shown(gGame) && !gGame->Paused && gPlayer && gPlayer->enabled && !gGame->Complete &&
                             !gGame->Over && !gGame->CompleteForm;
        if (!levelActive_ && playing) {
            levelActive_ = true;
            screenSince_ = gTime;  // the wait for a way on starts again after each level
            level_ = gGame->Level;
            levelReal_ = std::chrono::steady_clock::now();
            hand_ = std::make_unique<TAutoplayHand>();
            Shot("level" + std::to_string(level_));
            return;
        }
        if (!levelActive_ || !(gGame->Complete || gGame->Over)) return;
        levelActive_ = false;
        screenSince_ = gTime;
        const bool won = gGame->Complete && !gGame->Over;
        const int lost = losses_[level_] + (won ? 0 : 1);
        losses_[level_] = lost;
        TStage& stage = stages_[stage_];
        // RETRY plays the stage again from its first level: a level won
        // before in the stage counts once.
        const bool again = won && !won_.insert(level_).second;
        if (!won) {
            ++r_.levelsLost, ++stage.lost;
        } else if (!again) {
            ++r_.levelsWon, ++stage.won;
            if (lost > 0) ++r_.levelsRetried, ++stage.retried;
        }
        char line[200];
        std::snprintf(line, sizeof line, "level %03d %-4s  game %6s  score %6d  coins %5d  real %6.1f s  drops %4d%s",
                      level_, won ? "won" : "lost", Clock(LevelMs()).c_str(), gPlayer->scores, gPlayer->money,
                      Since(levelReal_), hand_ ? hand_->Drops() : 0,
                      again           ? "  (again, the stage retried)"
                      : won && lost > 0 ? ("  (after " + std::to_string(lost) + " lost)").c_str()
                                        : "");
        std::printf("%s\n", line);
        std::fflush(stdout);
    }

    void LookAtVisit() {
        // The game-complete screen and the credits come over the last visit's
        // village; the trophy room hides it for a while.
        const bool shown =
            (Shown(gVillage) || screen_ == "trophy_room") && !Topmost<TGameComplete>() && !Topmost<TCredits>();
        if (!visit_ && shown) {
            visitNo_ = gGame ? gGame->Stage : 0;
            visit_ = std::make_unique<TChainVisitStep>(chain_, visitNo_, !o_.shots.empty());
            visitFrames_ = 0;
            visitMoney_ = gPlayer ? gPlayer->money : 0;
            visitStart_ = gTime;
            visitReal_ = std::chrono::steady_clock::now();
            if (restartedAt_ == visitNo_ && !resumed_) return;
            ++r_.visits;
            EndStage();
            stage_ = visitNo_;
        }
        if (visit_ && shown && ++visitFrames_ == 2) {
            if (restartedAt_ == visitNo_ && !resumed_) {
                Compare();
                if (o_.lastVisit == visitNo_) Finish();
                return;
            }
            if (std::find(o_.restarts.begin(), o_.restarts.end(), visitNo_) != o_.restarts.end()) {
                Restart();
                return;
            }
            if (o_.lastVisit == visitNo_) Finish();
        }
        if (visit_ && !shown) EndVisit();
    }

    void EndVisit() {
        const TChainVisit& v = visit_->Result();
        std::string bought;
        for (const std::string& b : v.bought) bought += (bought.empty() ? "" : ",") + b;
        std::printf("visit %02d %-6s coins %5d -> %5d  bought %-14s game %6s  real %6.1f s%s\n", visitNo_,
                    gVillageType == VILLAGE_SNOW ? "snow" : "desert", visitMoney_, gPlayer ? gPlayer->money : 0,
                    bought.empty() ? "-" : bought.c_str(), Clock(gTime - visitStart_).c_str(), Since(visitReal_),
                    v.parasiteClicks ? ("  raid: " + std::to_string(v.parasiteClicks) + " clicks").c_str() : "");
        // A purchase the village plan makes at this visit and the game did not allow.
        for (const std::string& m : v.missed) std::printf("  MISSED the planned purchase %s\n", m.c_str());
        r_.purchasesMissed += static_cast<int>(v.missed.size());
        std::fflush(stdout);
        visit_.reset();
    }

    void Finish() {
        std::printf("visit %02d reached\n", visitNo_);
        r_.finished = true;
        r_.endedBy = "visit";
        done_ = true;
    }

    // The program ends after the visit's stage save and starts again: every
    // global back to its start value, the start-up run again.
    void Restart() {
        before_ = TakeSavedState();
        std::printf("restart after the stage save of visit %02d  state %016llx\n", visitNo_,
                    static_cast<unsigned long long>(before_.hash));
        std::fflush(stdout);
        gameMsBefore_ += gTime - runStart_;
        AddMadeCounts();  // the restart puts the counts back to none
        visit_.reset();
        hand_.reset();
        restartedAt_ = visitNo_;
        resumed_ = false;
        ++r_.restartsDone;
        if (!AutoplayRestart(o_.gameDir)) {
            Stop("restart: the display did not open");
            return;
        }
        WatchStageSaves();
        Frame();
        runStart_ = gTime;
        screen_.clear();
        nameTyped_ = true;  // the player is on file now
    }

    // Every stage save is read back by the game's reader as soon as it is
    // written, and must hold the state the game has just saved.
    void WatchStageSaves() {
        auto save = gVillageHooks.SaveProfile;
        gVillageHooks.SaveProfile = [this, save] {
            const int written = save();
            if (written) ReadBackSave();
            return written;
        };
    }

    void ReadBackSave() {
        ++r_.savesRead;
        const TSavedState live = TakeSavedState();
        const TProfilePtr player = gPlayer ? gPlayer->Profile : nullptr;
        std::vector<uint8_t> bytes;
        TSaveFile file;
        std::string fault;
        if (!player || ReadUserFile(player->path, kMaxSaveFileSize, bytes) != TFileRead::Read) {
            fault = "the save cannot be read";
        } else {
            try {
                DecodeSaveFile(bytes, gVersionText, file);
            } catch (const std::exception& e) {
                fault = std::string("the reader refuses it: ") + e.what();
            }
        }
        const TSavedState read = fault.empty() ? SavedStateOf(file) : TSavedState();
        if (fault.empty() && read.hash == live.hash) {
            ++r_.savesMatched;
            std::printf("stage save of visit %02d  state %016llx\n", gGame ? gGame->Stage : 0,
                        static_cast<unsigned long long>(read.hash));
            std::fflush(stdout);
            return;
        }
        std::printf("the stage save of visit %02d: %s\n", gGame ? gGame->Stage : 0,
                    fault.empty() ? "DIFFERS from the game's state when read back" : fault.c_str());
        if (fault.empty()) std::printf("%s", StateDifference(live, read).c_str());
        std::fflush(stdout);
    }

    void Compare() {
        resumed_ = true;
        const TSavedState after = TakeSavedState();
        const bool same = after.hash == before_.hash;
        std::printf("visit %02d resumed  state %016llx  %s\n", visitNo_, static_cast<unsigned long long>(after.hash),
                    same ? "same as saved" : "DIFFERS from the saved state");
        if (same) ++r_.restartsMatched;
        else std::printf("%s", StateDifference(before_, after).c_str());
        std::fflush(stdout);
    }

    // The guest's turn: true while it has the input for the next frame.
    bool GuestHasInput() {
        if (!o_.guest) return false;
        const TGuestView view{screen_, visit_ ? visitNo_ : 0, visit_ && visit_->PurchasesDone(),
                              visit_ && visit_->ReadyToPlay()};
        switch (o_.guest->Take(view)) {
            case TPlaythroughGuest::TTurn::Pass: return false;
            case TPlaythroughGuest::TTurn::Input: return true;
            case TPlaythroughGuest::TTurn::End: break;
        }
        r_.finished = true;
        r_.endedBy = "guest";
        done_ = true;
        return true;
    }

    // Input for the next frame, by the screen in front.
    void Act() {
        if (done_) return;
        // The hand plays on after the level's end too: it skips the story
        // dialog some levels end with.
        if (hand_ && screen_ == "level") {
            hand_->Step();
            return;
        }
        if (visit_ && screen_ != "tally") {
            if (TrophyTour()) return;
            visit_->Step();
            // (The talk and the offer are named by their screens.)
            if (const auto& moment = visit_->PictureNext())
                Shot(ScreenName() + "_visit" + Two(visitNo_) +
                     (*moment == "" || *moment == "talk" || *moment == "build" ? "" : "_" + *moment));
            if (visit_->Done() && !visit_->Result().stuck.empty())
                Stop("visit " + std::to_string(visitNo_) + ": " + visit_->Result().stuck);
            return;
        }
        if (pointer_.Busy()) return;
        const int settled = gTime - screenSince_;
        if (screen_ == "name_box") {
            if (nameTyped_ || settled < kMenuPatienceMs) return;
            nameTyped_ = true;
            for (char c : o_.name) pointer_.Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            pointer_.Key(KEY_RETURN);
        } else if (screen_ == "mode_choice") {
            if (settled < kMenuPatienceMs) return;
            const auto choice = Topmost<TGameSelect>();
            if (tour_ == 1) tour_ = 2, pointer_.Click(choice->BUTTON_LEVEL);
            else pointer_.Click(choice->BUTTON_RELAXED);
        } else if (screen_ == "scores") {
            if (settled >= kShotDelayMs + kMenuPatienceMs) pointer_.Click(Topmost<TScores>()->Button_OK);
        } else if (screen_ == "level_select") {
            if (settled >= kShotDelayMs + kMenuPatienceMs) tour_ = 3, pointer_.Click(Topmost<TLevelSelect>()->BUTTON_BACK);
        } else if (screen_ == "comics") {
            const auto c = Topmost<TComics>();
            if (c->Level) pointer_.Click(400, 300);
            else if (!pointer_.Click(c->ButtonSkip)) pointer_.Click(c->ButtonClose);
        } else if (screen_ == "tally") {
            if (settled >= kTallyShotDelayMs + kMenuPatienceMs) pointer_.Click(Topmost<TLevelComplete>()->BUTTON_OK);
        } else if (screen_ == "game_over") {
            GameOver();
        } else if (screen_ == "game_complete") {
            if (settled >= 2 * kMenuPatienceMs) pointer_.Click(400, 300);
        } else if (screen_ == "credits") {
            // One click: each click starts the fade-out again.
            if (settled >= kCreditsMs && !creditsClicked_) creditsClicked_ = true, pointer_.Click(400, 300);
        } else if (screen_ == "map") {
            if (settled >= kMenuPatienceMs) pointer_.Click(gMapMode->Button_CONTINUE);
        } else if (screen_ == "main_menu") {
            if (sawCredits_ || settled < kMenuPatienceMs || !gMainMenu->UserInputEnabled) return;
            if (gMainMenu->Buttons.empty() || !gMainMenu->Buttons[0]->Center) return;
            // The tour looks at the high scores first.
            const bool scores = tour_ == 0 && o_.tour && gMainMenu->Buttons.size() > 2;
            if (o_.tour && tour_ == 0) tour_ = 1;
            const auto& board = gMainMenu->Buttons[scores ? 2 : 0]->Center;
            if (board) pointer_.Click(static_cast<int>(board->x), static_cast<int>(board->y));
        }
    }

    // With the tour: at the first visit from kTrophyVisit on, once the
    // village has settled before PLAY, the trophy room is opened from the
    // panel and closed again (its picture is taken as for every screen),
    // while the visit's script waits. True while the tour has the input.
    bool TrophyTour() {
        constexpr int kTrophyVisit = 30;  // the trophies won by then fill the shelves
        if (!o_.tour || trophy_ == 2 || visitNo_ < kTrophyVisit) return false;
        if (trophy_ == 0) {
            const TPanelPtr panel = gVillage ? gVillage->Panel : nullptr;
            if (!visit_->PictureTaken() || visit_->PictureNext() || !panel || !Usable(panel->Button_TROPHY) ||
                !gVillage->State.UserInputEnable || pointer_.Busy())
                return false;
            visit_->ReleaseHand();
            trophy_ = 1;
            trophyAsked_ = gTime;
            pointer_.Click(panel->Button_TROPHY);
            return true;
        }
        if (screen_ == "trophy_room") {
            trophySeen_ = true;
            if (gTime - screenSince_ >= kShotDelayMs + kMenuPatienceMs && !pointer_.Busy())
                pointer_.Click(gTrophyRoom->Back);
            return true;
        }
        if (pointer_.Busy() || (!trophySeen_ && gTime - trophyAsked_ < 10000)) return true;
        if (!trophySeen_) std::printf("the trophy room did not open at visit %02d\n", visitNo_);
        trophy_ = 2;
        return false;
    }

    // A lost level is tried again; lost a second time, it is skipped where
    // SKIP is open.
    void GameOver() {
        const auto sign = Topmost<TGameOver>();
        if (gTime - screenSince_ < kMenuPatienceMs) return;
        if (losses_[level_] >= 2 && skipping_ != level_ && Usable(sign->BUTTON_SKIP) && !TGameOver::SkipLocked()) {
            skipping_ = level_;
            ++r_.levelsSkipped, ++stages_[stage_].skipped;
            std::printf("level %03d skipped\n", level_);
            pointer_.Click(sign->BUTTON_SKIP);
        } else {
            pointer_.Click(sign->BUTTON_RETRY);
        }
    }
};

}  // namespace

TPlaythroughResult RunPlaythrough(const TPlaythroughOptions& options) { return TRun(options).Go(); }

void QuitThroughGame(const TPlaythroughOptions& options) {
    static TPointer pointer;
    static int passes = 0;
    static int step = 0;  // 0 QUIT next, 1 YES next, 2 both clicked
    static int settled = 0;  // passes the main menu has taken input for
    AutoplayRunGame(options.gameDir, [] {
        pointer.BeforeFrame();
        if (++passes > kQuitPatiencePasses) {
            std::printf("quit: no way out of the main menu (%s)\n", step == 0 ? "QUIT" : "YES");
            std::fflush(stdout);
            WriteCoverageNow();
            std::_Exit(1);
        }
        // The menu's boards swing in: QUIT is clicked once they have settled.
        const bool usable = Shown(gMainMenu) && gMainMenu->UserInputEnabled;
        settled = usable ? settled + 1 : 0;
        if (pointer.Busy()) return;
        if (step == 1) {
            if (const auto box = Topmost<TMessageBox>(); box && pointer.Click(box->Button_1)) step = 2;
        } else if (step == 0 && settled * 18 >= kMenuPatienceMs && gMainMenu->Buttons.size() > 3 &&
                   gMainMenu->Buttons[3]->Center) {
            const auto& board = gMainMenu->Buttons[3]->Center;
            pointer.Click(static_cast<int>(board->x), static_cast<int>(board->y));
            step = 1;
        }
    });
}
