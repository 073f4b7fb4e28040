// Seams shared by the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"

// A clock the test moves by hand; Delay advances it, so timer waits finish
// at once and land exactly on their deadlines.
class TFakeClock : public TClockSource {
public:
    explicit TFakeClock(uint32_t start = 1000000) : now_(start) {}
    uint32_t Millis() override { return now_; }
    void Delay(int ms) override {
        if (ms > 0) now_ += static_cast<uint32_t>(ms);
        ++delays_;
    }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }
    int Delays() const { return delays_; }

private:
    uint32_t now_;
    int delays_ = 0;
};

// Installs a fake clock for the test's lifetime.
class TFakeClockScope {
public:
    explicit TFakeClockScope(uint32_t start = 1000000) : clock_(std::make_shared<TFakeClock>(start)) {
        SetClockSource(clock_);
    }
    ~TFakeClockScope() { SetClockSource(nullptr); }
    TFakeClock& operator*() { return *clock_; }
    TFakeClock* operator->() { return clock_.get(); }

private:
    std::shared_ptr<TFakeClock> clock_;
};

// A fresh, empty per-user folder ($LUMO_HOME) for one test; removed afterwards.
class TTempHome {
public:
    TTempHome();
    ~TTempHome();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

// A fresh temporary folder, removed afterwards.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Seeds the process-wide random generator.
void SeedTestRandom(uint32_t seed = 12345);

// The folder of small fixture files.
std::string FixturePath(const std::string& name);

// Where a test saves a picture that shows its result (build/artefacts/name).
std::string ArtefactPath(const std::string& name);

// Removes a folder and everything in it.
void RemoveTree(const std::string& path);
