// Seams shared by the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driver/fake_clock.h"
#include "platform/stream.h"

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

// The program folder the build generated.
inline const std::string kGameDir = LUMO_GAME_DIR;

// A file's bytes as text; "<missing>" when it cannot be read.
std::string ReadFileText(const std::string& path);

// Text as a stream in memory, for the readers of text files.
TStreamPtr TextStream(const std::string& text);

// How many file descriptors the process holds open now.
int OpenDescriptors();

// Bytes every read of this process has asked for so far (its rchar); -1
// without /proc.
int64_t BytesRead();

// Stops and joins the threads the game runs beside the test's own: the
// sound device's (CloseAudio) and the framework's picture worker
// (StopFrameworkThreads). Called before a test forks a child that runs the
// game (a "fast" death test): the child gets the forking thread alone, and a
// lock another thread held at the fork would stay held in it for ever. And
// as a test program ends, so that none runs while its globals go.
void StopGameThreads();
