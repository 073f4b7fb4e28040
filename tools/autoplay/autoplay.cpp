#include "autoplay/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/app_reset.h"
#include "autoplay/strategy.h"
#include "driver/fake_clock.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/resources/archive.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/trophies/trophy_room.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stop_signal.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"
#include "shell/app/startup.h"
#include "shell/dialogs/game_dialog.h"
#include "shell/dialogs/story_dialog.h"
#include "village/screen/village_screen.h"

namespace {

constexpr int kFrameMs = 18;          // one frame of the 55 Hz timer
constexpr int kFollowMs = 60000;      // how long to wait for what follows a win
// Steering: the claw's speed is this share of the way to go, plus this share
// of the box's swing, at most kSteerSpeed (the claw's own limit is 14).
constexpr float kSteerGain = 0.15f;
constexpr float kSwingGain = 0.4f;
constexpr float kSteerSpeed = 8;
// A drop waits for the pile within kCalmReach of its place to settle, at
// most kCalmWait frames after the box came.
constexpr float kCalmReach = 90;
constexpr int kCalmWait = 45;
// A box that hangs this many frames is dropped where it is: a box turning in
// the claw or a pile on moving water may never look placed or settled.
constexpr int kOverdue = 600;

std::unique_ptr<TFakeClockScope> gClock;
bool gTrace = false;  // what the player sees and plans, on stderr

// One pass of the main loop; with a picture path the frame is drawn and
// saved. Frames that nobody sees are updated but not drawn, which is most of
// the cost headless.
void Frame(bool draw, const std::string& picture = "") {
    RunLoopHooks();
    const bool shown = draw || !picture.empty();
    const uint32_t start = BeginFrame(shown);
    if (!picture.empty() && !SaveScreenPNG(picture))
        std::fprintf(stderr, "lumo-autoplay: picture not written: %s\n", picture.c_str());
    FinishFrame(start, shown);
}

float HalfSide(const TBlock& b) {
    if (b.UpLeft && b.UpRight) {
        const float d = std::hypot(b.UpRight->x - b.UpLeft->x, b.UpRight->y - b.UpLeft->y);
        if (d > 4) return d / 2;
    }
    return 32 * b.scale;
}

bool StoryRunning() {
    const auto& d = gGame->Dialog;
    return d && d->Dialog && !d->Dialog->Death && gTime >= d->birthtime;
}

// The field as the strategy sees it.
TFieldView ViewField() {
    TFieldView view;
    const TBlockPtr held = gPlayer->box;
    for (const TBlockPtr& b : gBlockList) {
        if (b == held || !b->Group || !b->Center || !b->Released || b->hided || b->Ticket) continue;
        TFieldBox f;
        f.x = b->Center->x;
        f.y = b->Center->y;
        f.r = HalfSide(*b);
        f.kind = b->class_;
        f.bonus = b->bonus_class;
        f.boss = b->boss_class;
        f.armor = b->armor;
        f.high = b->CriticalTime != 0;
        view.boxes.push_back(f);
    }
    if (gWorld && gWorld->Physics) {
        for (const TPhysStaticPtr& s : gWorld->Physics->Statics) {
            view.segments.push_back({s->x1, s->y1, s->x2, s->y2, s->radius, s->Parazite != 0});
            if (s->obstacle && s->hp > 0)
                view.targets.push_back({(s->x1 + s->x2) / 2, (s->y1 + s->y2) / 2, s->Parazite ? 3.0f : 2.0f});
        }
    }
    for (const auto& row : gBrickWall)
        for (const TBrickPtr& br : row)
            if (br && !br->empty && br->hp > 0)
                view.targets.push_back({br->x + gBrickCellWidth / 2.0f, br->y + gBrickCellHeight / 2.0f, 1.0f});
    if (held && held->Center) {
        view.holdY = held->Center->y;
        view.boxR = HalfSide(*held);
    }
    view.minX = static_cast<float>(gPlayer->MinX);
    view.maxX = static_cast<float>(gPlayer->MaxX);
    view.criticalY = static_cast<float>((gWorld ? gWorld->CriticalLine : 200) + 20);
    return view;
}

// The pile is still moving (a group just went, boxes are falling).
// The pile under x is still moving (a group just went, boxes are falling).
bool PileMoving(float x) {
    for (const TBlockPtr& b : gBlockList) {
        if (b == gPlayer->box || !b->Center || !b->Released || b->hided) continue;
        if (std::fabs(b->Center->x - x) > kCalmReach) continue;
        if (b->Ticket) return true;
        if (std::fabs(b->Center->x - b->Center->ox) + std::fabs(b->Center->y - b->Center->oy) > 1.5f) return true;
    }
    return false;
}

bool CartAway() {
    return gCurrentTrolley && !gCurrentTrolley->deleted && gCurrentTrolley->state != TTrolley::STANDING;
}

}  // namespace

// The player: reads the screen's state after each frame and makes the input
// for the next one. Outside the anonymous namespace, since TAutoplayHand's
// bot is one.
class TClawBot {
public:
    int drops = 0;

    // A hand moves and presses in one go. The move goes first and the
    // buttons follow where the hand then is: the game shows a pointer move
    // that comes after a button change a frame later, as it would a
    // person's.
    void Step() {
        InjectedPointerPlace(startX_, handY_);
        handX_ = startX_;
        buttons_.clear();
        Decide();
        for (const auto& [button, down] : buttons_) InjectMouseButton(button, down, handX_, handY_);
    }

private:
    void Decide() {
        ++frame_;
        if (releaseLeft_ == frame_) Button(1, false), releaseLeft_ = -1;
        if (releaseRight_ == frame_) Button(2, false), releaseRight_ = -1;
        if (StoryRunning()) {
            if (frame_ - lastSpace_ >= 8) InjectKeyPress(KEY_SPACE), lastSpace_ = frame_;
            return;
        }
        if (gGame->Paused || !gPlayer->enabled || gGame->Complete || gGame->Over) return;
        THandle* claw = gPlayer->Handle.get();
        if (!claw || !claw->Connector || !claw->LeftClaw || !claw->RightClaw) return;
        const float mid = (claw->LeftClaw->x + claw->RightClaw->x) / 2;
        const float swing = std::fabs(mid - lastMid_);
        lastMid_ = mid;

        if (claw->Ray) {
            if (rayFrom_ < 0) rayFrom_ = frame_;
            Ray(*claw, mid, frame_ - rayFrom_ > kOverdue);
            return;
        }
        rayFrom_ = -1;
        if (rayHeld_) Button(1, false), rayHeld_ = false;

        const TBlockPtr box = gPlayer->box;
        if (!box) {
            planned_ = false;
            return;
        }
        if (box != box_) box_ = box, since_ = frame_, planned_ = false;
        const int held = box->class_;
        const int other = held == gPlayer->CurrentBlockClass   ? gPlayer->NextBlockClass
                          : held == gPlayer->NextBlockClass ? gPlayer->CurrentBlockClass
                                                            : 0;
        if (!planned_ || frame_ - planFrame_ >= 6) {
            TFieldView view = ViewField();
            view.clawX = mid;
            view.planX = planned_ && plan_.kind ? plan_.x : -1;
            plan_ = ChooseDrop(view, held, other);
            planned_ = true;
            planFrame_ = frame_;
        }
        if (plan_.kind != held && plan_.kind == other && frame_ - lastSwap_ > 4 && releaseRight_ < 0) {
            Button(2, true);
            releaseRight_ = frame_ + 1;
            lastSwap_ = frame_;
        }
        Steer(claw->Connector->x, mid, plan_.x);
        if (gTrace && frame_ % 50 == 0)
            std::fprintf(stderr, "plan x %.0f kind %d v %.0f land %.0f size %d  at %.1f mid %.1f speed %.2f held %d\n",
                         plan_.x, plan_.kind, plan_.value, plan_.landY, plan_.groupSize, claw->Connector->x, mid,
                         gPlayer->speed, held);

        // The longer the box hangs, the less exactly it is placed: a claw
        // held off its mark (a tip resting on the pile) must not wait forever.
        const float slack = std::min(3.0f + float(frame_ - since_ - 150) / 20, 40.0f);
        const bool placed = std::fabs(mid - plan_.x) < std::max(slack, 3.0f) &&
                            std::fabs(gPlayer->speed) < (slack > 6 ? 3.0f : 1.5f) && swing < std::max(slack / 5, 0.8f);
        const bool ready = gTime > gPlayer->time + 650 && frame_ - lastDrop_ > 12 && releaseLeft_ < 0;
        const bool calm = !PileMoving(plan_.x) || frame_ - since_ > kCalmWait;
        const bool overdue = frame_ - since_ > kOverdue;
        if (((placed && calm && held == plan_.kind) || overdue) && ready && !CartAway()) {
            Button(1, true);
            releaseLeft_ = frame_ + 1;
            lastDrop_ = frame_;
            ++drops;
        }
    }

    int frame_ = 0;
    int releaseLeft_ = -1, releaseRight_ = -1;
    int lastSpace_ = -100, lastSwap_ = -100, lastDrop_ = -100;
    bool planned_ = false;
    int planFrame_ = 0;
    TDropChoice plan_;
    TBlockPtr box_;
    int since_ = 0;
    float lastMid_ = 0;
    bool rayHeld_ = false;
    int rayFrom_ = -1;  // the frame the ray came
    int startX_ = 400, handY_ = 300;  // where the hand stood as this frame began
    int handX_ = 400;                  // where this frame's move left the hand
    std::vector<std::pair<int, bool>> buttons_;  // this frame's presses and releases, in order

    void Button(int button, bool down) { buttons_.emplace_back(button, down); }

    // Mouse movement that brings the claw's speed to what takes the box to
    // x. The box hangs from the claw like a pendulum: the claw follows its
    // swing, which damps it.
    void Steer(float at, float mid, float x) {
        const float kp = kSteerGain, ks = kSwingGain, vm = kSteerSpeed;
        // At either end of its run the claw cannot follow the swing (and a
        // tip may rest against the wall there).
        const bool atEnd = at <= float(gPlayer->MinX) + 1 || at >= float(gPlayer->MaxX) - 1;
        // The swing is damped on the last stretch only: on the way the box
        // lags behind, and following that lag would stall the claw.
        const float near = std::clamp(1 - std::fabs(x - at) / 40, 0.0f, 1.0f);
        const float want = std::clamp((x - at) * kp + (atEnd ? 0.0f : (mid - at) * ks * near), -vm, vm);
        const float dx = 5 * (want - gPlayer->speed);
        if (std::fabs(dx) >= 1) {
            handX_ = startX_ + static_cast<int>(std::lround(dx));
            InjectMouseMove(handX_, handY_);
        }
    }

    // The ray burns what lies under it: a boss first, then the highest box.
    // A ray that could not be brought over its mark for long burns where it is.
    void Ray(THandle& claw, float mid, bool overdue) {
        float target = -1, best = 1e9f;
        for (const TBlockPtr& b : gBlockList) {
            if (!b->Center || !b->Released || b->hided) continue;
            const float rank = b->Center->y - (b->class_ == TBlock::BOSS ? 1000 : 0);
            if (rank < best) best = rank, target = b->Center->x;
        }
        if (target < 0) return;
        target = std::clamp(target, float(gPlayer->MinX), float(gPlayer->MaxX));
        Steer(claw.Connector->x, mid, target);
        const bool over = std::fabs(mid - target) < 8 || overdue;
        if (over && !rayHeld_) Button(1, true), rayHeld_ = true;
        else if (!over && rayHeld_) Button(1, false), rayHeld_ = false;
    }
};

namespace {

// Level n from scratch: every screen but the game's hidden, no score, no
// coins, the random draws seeded for the level. False when the game refuses
// the level.
bool StartFresh(int n, const TAutoplayOptions& o) {
    // The game clock is read at the start of a frame: one frame first, so
    // the level starts at the time it shows.
    Frame(false);
    gStartLevel = n;
    // Every screen shown leaves through the director, the game first.
    for (const TScreenId id : {kScreenGame, kScreenMainMenu, kScreenVillage, kScreenMap, kScreenTrophyRoom})
        if (const TWidgetPtr screen = BoundScreen(id); screen && screen->Visible) RequestScreen(kScreenNone, id);
    gGame->GameMode = o.mode;
    gGame->CustomLevel = 0;
    gPlayer->scores = gPlayer->old_scores = 0;
    gPlayer->money = gPlayer->old_money = 0;
    SeedRnd(o.seed + static_cast<uint32_t>(n));
    TLevel::SetLevel(n);
    RequestScreen(kScreenGame, kScreenNone);
    return gGame->Start() == 0;
}

int LevelGameMs() { return gTime - gGame->PlayTime - gGame->PausedTime; }

// What is on the field, for --trace: how a boss level goes.
void TraceField() {
    int colours = 0, explosions = 0, parasites = 0, bosses = 0, bossArmour = 0;
    for (const TBlockPtr& b : gBlockList) {
        if (!b->Released || b->hided) continue;
        if (b->class_ == TBlock::PARAZITE) ++parasites;
        else if (b->class_ == TBlock::BOSS) ++bosses, bossArmour += b->armor;
        else if (b->class_ != TBlock::BONUS) ++colours;
        else if (b->bonus_class == TBlock::EXPLOSION) ++explosions;
    }
    const TBlockPtr& brownie = gBrownieBoss;
    std::fprintf(stderr,
                 "field t %d colours %d explosions %d parasites %d bosses %d armour %d brownie %d at %.0f %.0f\n",
                 LevelGameMs() / 1000, colours, explosions, parasites, bosses, bossArmour, brownie ? brownie->armor : -1,
                 brownie && brownie->Center ? brownie->Center->x : 0.0f,
                 brownie && brownie->Center ? brownie->Center->y : 0.0f);
}

std::string Picture(const TAutoplayOptions& o, int n, const char* what) {
    if (o.shots.empty()) return "";
    char name[64];
    std::snprintf(name, sizeof name, "level%03d_%s.png", n, what);
    return JoinPath(o.shots, name);
}

// After a win: runs on until the game has started what follows.
std::string Follow(TClawBot& bot, int n, const TAutoplayOptions& o) {
    const int until = gTime + kFollowMs;
    while (gTime < until && !StopSignal()) {
        // Started: its opening is over and the claw holds a box.
        if (gGame->Visible && gGame->Level == n + 1 && !gGame->Complete && !gGame->Paused && gPlayer->enabled &&
            gPlayer->box) {
            char text[32];
            std::snprintf(text, sizeof text, "level %03d", n + 1);
            Frame(false, Picture(o, n + 1, "start"));
            return text;
        }
        if (gVillage && gVillage->Visible) return "village";
        if (gGame->CompleteForm) return "tally";
        bot.Step();
        Frame(o.draw);
    }
    return "";
}

}  // namespace

bool AutoplayStartUp(const std::string& gameDir) {
    gClock = std::make_unique<TFakeClockScope>();
    NoteStartFolder();  // as the program does before it moves into its folder
    if (!ChangeDir(gameDir)) {
        std::fprintf(stderr, "lumo-autoplay: no program folder at %s\n", gameDir.c_str());
        return false;
    }
    char prog[] = "lumo-autoplay";
    char* argv[] = {prog, nullptr};
    StartUpGame(1, argv);
    // A stop signal ends the run through PlayLevel's loop, which unwinds to
    // main; the game's own exit would end the process inside a frame.
    gTerminateHook = DefaultTerminateHook;
    gStartLevel = 1;
    SetUpScreens();
    StartMainLoop();
    return true;
}

bool AutoplayRestart(const std::string& gameDir) {
    gClock.reset();  // the clock goes back to its start with the game
    ResetAllGlobals();
    return AutoplayStartUp(gameDir);
}

void AutoplayRunGame(const std::string& gameDir, std::function<void()> eachPass) {
    gClock.reset();
    ResetAllGlobals();
    gClock = std::make_unique<TFakeClockScope>();
    NoteStartFolder();  // as the program does before it moves into its folder
    if (!ChangeDir(gameDir)) {
        std::fprintf(stderr, "lumo-autoplay: no program folder at %s\n", gameDir.c_str());
        std::exit(1);
    }
    // The start-up fills the loop's hook slots before its loading frames: at
    // the first of them the idle hook is wrapped, once.
    static std::function<void()> pass;
    static bool wrapped;
    pass = std::move(eachPass);
    wrapped = false;
    gLoopFrameObserver = [](const char*) {
        if (wrapped) return;
        wrapped = true;
        gIdleHook = [idle = gIdleHook] {
            pass();
            return idle ? idle() : 0;
        };
    };
    char prog[] = "lumo-autoplay";
    char* argv[] = {prog, nullptr};
    GameStartup(1, argv);
    std::fprintf(stderr, "lumo-autoplay: the game returned from its start-up\n");
    std::exit(1);
}

bool AutoplayLevelExists(int n) {
    TStreamPtr pack = OpenResourceStream(LevelPackPath(n));
    if (!pack) return false;
    CloseStream(pack);
    return true;
}

TLevelResult PlayLevel(int n, const TAutoplayOptions& o) {
    const auto began = std::chrono::steady_clock::now();
    TLevelResult r;
    r.level = n;
    gTrace = o.trace;
    if (!StartFresh(n, o)) {
        r.refused = true;
        r.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return r;
    }
    if (gTrace)
        std::fprintf(stderr, "start t %d play %d complete %d over %d level %d count %d\n", gTime, gGame->PlayTime,
                     gGame->Complete, gGame->Over, gGame->Level, gLevelCount);
    TClawBot bot;
    bool started = false;
    int debugFrame = 0;
    int nextShot = o.shotEvery * 1000;
    const int capMs = o.capMinutes * 60000;
    for (;;) {
        if (StopSignal()) {
            r.stopped = true;
            return r;
        }
        bot.Step();
        std::string picture;
        if (!started && !gGame->Paused && gPlayer->enabled) {
            started = true;
            picture = Picture(o, n, "start");
        }
        if (started && o.shotEvery > 0 && !o.shots.empty() && LevelGameMs() >= nextShot) {
            char what[32];
            std::snprintf(what, sizeof what, "t%04d", nextShot / 1000);
            picture = Picture(o, n, what);
            nextShot += o.shotEvery * 1000;
        }
        Frame(o.draw, picture);
        if (gTrace && debugFrame % 200 == 0) TraceField();
        if (gTrace && ++debugFrame % 200 == 0)
            std::fprintf(stderr, "t %d play %d paused %d pstate %d enabled %d dialog %d box %d blocks %d\n", gTime,
                         gGame->PlayTime, gGame->Paused, gGame->PauseState, gPlayer->enabled, gGame->Dialog ? 1 : 0,
                         gPlayer->box ? 1 : 0, int(gBlockList.Count()));
        if (gGame->Complete || gGame->Over || (started && LevelGameMs() > capMs)) break;
        // A level that never opens (a dialog that never ends) is lost too.
        if (!started && gTime - gGame->PlayTime > capMs) break;
    }
    if (gTrace)
        for (const TBlockPtr& b : gBlockList)
            std::fprintf(stderr, "box %d at %.0f %.0f released %d held %d hided %d\n", b->class_,
                         b->Center ? b->Center->x : -1, b->Center ? b->Center->y : -1, b->Released, b == gPlayer->box,
                         b->hided);
    r.won = gGame->Complete && !gGame->Over;
    r.capped = !gGame->Complete && !gGame->Over;
    r.gameMs = LevelGameMs();
    r.score = gPlayer->scores;
    r.drops = bot.drops;
    Frame(o.draw, Picture(o, n, "end"));
    if (r.won && o.follow) r.next = Follow(bot, n, o);
    r.stopped = StopSignal() != 0;
    r.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return r;
}

std::string FormatResult(const TLevelResult& r) {
    char line[160];
    if (r.refused) {
        std::snprintf(line, sizeof line, "level %03d error: the game refused the level (see its log)", r.level);
        return line;
    }
    const int s = r.gameMs / 1000;
    std::snprintf(line, sizeof line, "level %03d %-4s  game %3d:%02d  score %6d  real %6.1f s  drops %4d%s", r.level,
                  r.won ? "won" : "lost", s / 60, s % 60, r.score, r.realSeconds, r.drops,
                  r.capped ? "  (time cap)" : "");
    return line;
}

struct TAutoplayHand::TBot : TClawBot {};

TAutoplayHand::TAutoplayHand() : bot_(std::make_unique<TBot>()) {}
TAutoplayHand::~TAutoplayHand() = default;
void TAutoplayHand::Step() { bot_->Step(); }
int TAutoplayHand::Drops() const { return bot_->drops; }
