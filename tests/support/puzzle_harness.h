// The puzzle's test bench: a game clock set by hand, random draws given in
// advance, and records of what the game asked for: sounds, emitters (by
// effect id), flying letters, labels and other visual effects, log lines.
//
// One TPuzzleHarness per test (a member of the fixture): it puts every game
// global back to its start value, makes fresh puzzle singletons, and undoes
// its seams when it goes. Everything runs headless: no display, no audio.
//
//   TPuzzleHarness h;
//   h.ScriptRand({350, 2});          // the next two Rand draws
//   h.Advance(400);                  // gTime moves on 400 ms
//   EXPECT_EQ(h.Played("SOUND_CHEST"), 1);
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/effects/particles.h"
#include "platform/list.h"
#include "puzzle/blocks/block.h"
#include "shell/visuals/visuals.h"
#include "support/test_env.h"

class TDataSetScope;

// A height for boxes well below the critical line.
constexpr float kLowRow = 400;

class TPuzzleHarness {
public:
    // gTime when a harness starts (the game clock never starts at 0).
    static constexpr int kStart = 100000;

    struct TSoundCall {
        std::string id;     // as the game wrote it
        int allowDuplicate;
        int stop;           // 1 for StopSound
    };

    // Resets the game's globals; gTime = kStart; fresh gGame, gPlayer and
    // gWorld; a fresh resource manager that knows every id of the
    // generated program folder (effects are blank stand-ins, so emitters can
    // be told apart by id without reading effect files); the log open in a
    // temporary folder.
    TPuzzleHarness();
    ~TPuzzleHarness();
    TPuzzleHarness(const TPuzzleHarness&) = delete;
    TPuzzleHarness& operator=(const TPuzzleHarness&) = delete;

    // ---- Clock ----
    int Now() const;
    void SetTime(int ms);
    void Advance(int ms);

    // ---- Random ----
    // The next Rand draws return these values, in order (a value outside the
    // draw's range is clamped into it and counted in RandMisfits); once they
    // are used up, draws come from the generator seeded with `seed`.
    void ScriptRand(std::initializer_list<int> values);
    void ScriptRand(const std::vector<int>& values);
    int ScriptLeft() const { return static_cast<int>(script_.size()); }
    int RandMisfits() const { return misfits_; }
    // Every draw's bounds, in order.
    const std::vector<std::pair<int, int>>& RandRanges() const { return ranges_; }
    void Seed(uint32_t seed);

    // ---- Sounds ----
    const std::vector<TSoundCall>& Sounds() const { return sounds_; }
    // PlaySound requests of that id (compared without regard to case).
    int Played(const std::string& id) const;
    int Stopped(const std::string& id) const;
    // The played ids in order.
    std::vector<std::string> PlayedIds() const;

    // ---- Emitters and effects ----
    // The id ("EFFECT_COINS") of the effect an emitter was made from; "" for
    // an effect the resource manager did not give out.
    std::string EffectId(const TEffectPtr& effect) const;
    std::vector<std::string> EmitterIds(const TList<TEmitter>& emitters) const;
    // The ids of the emitters the game interface holds (those handed to it
    // and not yet dropped), in the order they were handed over.
    std::vector<std::string> InterfaceEmitters() const;
    int CountOf(const std::vector<std::string>& ids, const std::string& id) const;

    // ---- Visual effects (gVisualsList) ----
    template <class T>
    std::vector<std::shared_ptr<T>> Visuals() const {
        std::vector<std::shared_ptr<T>> out;
        for (const TVisualsPtr& v : gVisualsList)
            if (auto t = std::dynamic_pointer_cast<T>(v)) out.push_back(t);
        return out;
    }
    // Texts of the floating labels ("+10"), oldest first.
    std::vector<std::string> Labels() const;
    // The letters of every flying text still in flight, joined in the order
    // they were made (falling copies left out): "Too high!".
    std::string FlyingText() const;

    // ---- Log ----
    // Everything written to the log so far.
    std::string LogText() const;

    // Forgets the sounds and draws recorded so far (the script stays).
    void ClearRecords();

private:
    int Draw(int lo, int hi);

    TFakeClockScope clock_;
    TTempDir logDir_;
    std::unique_ptr<TDataSetScope> data_;
    std::deque<int> script_;
    std::vector<std::pair<int, int>> ranges_;
    std::vector<TSoundCall> sounds_;
    int misfits_ = 0;
    std::mt19937 generator_{12345};
};

// ---- Boxes on the pile ----
// A few boxes in the world's engine, without gravity, so they stay where a
// test puts them: boxes whose centres lie kGap apart (side by side or one
// above the other) touch, boxes twice as far apart do not. Frame runs what
// the game screen runs each frame for the pile: a physics step (the contacts),
// the box update, then the clock moves on.
class TBoxScene {
public:
    static constexpr float kGap = 100;
    static constexpr int kFrameMs = 18;

    // A fresh world engine; the critical line at 200.
    explicit TBoxScene(TPuzzleHarness& harness);

    // A released box of that kind centred on (x, y) (released 0: a box not
    // yet on the pile, like the one in the claw).
    TBlockPtr Box(int cls, float x, float y, int released = 1);
    TBlockPtr Bonus(int bonusClass, float x, float y);
    TBlockPtr Boss(int bossClass, int armor, float x, float y);

    // n frames of dt; the clock moves kFrameMs (or stepMs) after each.
    void Frame(int n = 1, float dt = 1.0f, int stepMs = kFrameMs);
    // Frames until the clock has moved at least ms.
    void Run(int ms, float dt = 1.0f, int stepMs = kFrameMs);
    // Moves a box by (dx, dy) without touching anything on the way.
    void Shift(const TBlockPtr& box, float dx, float dy);
    static bool Listed(const TBlockPtr& box);

private:
    TPuzzleHarness& h_;
};

// The puzzle screen's parts over the generated data set, as a level opens
// them: the Init resources bound, a fresh game, player, world, red line,
// thermometer and in-game interface, in the desert. The caller has entered
// the data set (TDataSetScope).
void OpenPuzzleHud();
// Lets go of what OpenPuzzleHud made (and of a game interface the test
// added) and of the bound resources.
void ClosePuzzleHud();
