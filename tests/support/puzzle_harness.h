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
#include "shell/visuals/visuals.h"
#include "support/test_env.h"

class TDataSetScope;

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
