/*
 * Backs the tests' temporary folders, file reading and process counters. Both folder classes make
 * their folder through MakeTempDir and drop it through RemoveTree; a folder that could not be made
 * has an empty path, which RemoveTree passes over.
 */
#include "support/test_env.h"

#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/core/main_loop.h"
#include "platform/audio.h"
#include "platform/random.h"

namespace {

// mkdtemp writes the chosen name over the X's in place, so it needs this writable string.
std::string MakeTempDir(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

}  // namespace

TTempHome::TTempHome() {
    const char* prev = std::getenv("LUMO_HOME");
    previous_ = prev ? prev : "";
    path_ = MakeTempDir("lumo-home-");
    setenv("LUMO_HOME", path_.c_str(), 1);
}

TTempHome::~TTempHome() {
    RemoveTree(path_);
    // A variable that was unset and one that was empty look the same here; both end up unset.
    if (previous_.empty()) unsetenv("LUMO_HOME");
    else setenv("LUMO_HOME", previous_.c_str(), 1);
}

TTempDir::TTempDir() : path_(MakeTempDir("lumo-tmp-")) {}

TTempDir::~TTempDir() { RemoveTree(path_); }

void SeedTestRandom(uint32_t seed) { SeedRnd(seed); }

std::string FixturePath(const std::string& name) { return std::string(LUMO_FIXTURES) + "/" + name; }

std::string ArtefactPath(const std::string& name) {
    std::error_code ec;
    // The error code keeps a failure from throwing; it would show only when the picture is saved.
    std::filesystem::create_directories(LUMO_ARTEFACTS, ec);
    return std::string(LUMO_ARTEFACTS) + "/" + name;
}

std::string ReadFileText(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    if (!s) return "<missing>";
    const std::vector<uint8_t> bytes = ReadAllBytes(*s);
    CloseStream(s);
    return std::string(bytes.begin(), bytes.end());
}

TStreamPtr TextStream(const std::string& text) {
    return CreateMemoryStream(std::vector<uint8_t>(text.begin(), text.end()));
}

int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

int64_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = -1;
    // Reads pairs of a name with its colon and a number, until rchar turns up.
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

void RemoveTree(const std::string& path) {
    if (path.empty()) return;
    // Destructors call this, so errors go into the code and are dropped rather than thrown.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void StopGameThreads() {
    CloseAudio();
    StopFrameworkThreads();
}
