// A program folder for a run on levels of its own: a temporary folder that
// links every entry of the generated program folder except its level packs,
// and holds level packs written with the level-pack writer from level
// sources. The folder goes with the object, and with the process when a
// stop signal ends it. Header-only, so benchmarks can use it without the
// test framework.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/stop_signal.h"
#include "platform/stream.h"
#include "puzzle/level/level.h"
#include "puzzle/level/level_pack.h"

class TLevelFolder {
public:
    // One member of a level pack: the suffix after "levelNNN" and its bytes.
    using TMember = std::pair<std::string, std::string>;

    explicit TLevelFolder(const std::string& gameDir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "lumo-levels-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        RemoveWhenStopped(path_);
        const fs::path game = fs::absolute(gameDir, ec);
        for (const auto& entry : fs::directory_iterator(game, ec)) {
            if (entry.path().filename() == "data") continue;
            fs::create_symlink(entry.path(), fs::path(path_) / entry.path().filename(), ec);
        }
        // One folder at a time inside the scratch folder, never the scratch
        // folder itself: once a stop signal has removed it, nothing here
        // makes it again.
        fs::create_directory(fs::path(path_) / "data", ec);
        fs::create_directory(fs::path(path_) / "data" / "levels", ec);
        for (const auto& entry : fs::directory_iterator(game / "data", ec)) {
            if (entry.path().filename() == "levels") continue;
            fs::create_symlink(entry.path(), fs::path(path_) / "data" / entry.path().filename(), ec);
        }
    }
    ~TLevelFolder() {
        std::error_code ec;
        if (path_.empty()) return;
        std::filesystem::remove_all(path_, ec);  // links go, their targets stay
        ForgetWhenStopped(path_);
    }
    TLevelFolder(const TLevelFolder&) = delete;
    TLevelFolder& operator=(const TLevelFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }

    // An empty moving-path member: its header and a count of 0.
    static std::string EmptyPath() { return std::string("path\r\n\0\0\0\0", 10); }

    // Writes level n's pack "data/levels/levelNNN.lvl" from its members
    // (an empty path member is added when none is given). True when packed.
    bool AddLevel(int n, std::vector<TMember> members) {
        if (path_.empty()) return false;
        bool hasPath = false;
        for (const auto& m : members) hasPath = hasPath || m.first == "_path.dat";
        if (!hasPath) members.push_back({"_path.dat", EmptyPath()});
        const std::string previous = CurrentDir();
        if (!ChangeDir(path_)) return false;
        const std::string pack = LevelPackPath(n);
        const std::string base = pack.substr(0, pack.size() - 4);
        bool ok = true;
        std::vector<std::string> loose;
        for (const auto& [suffix, bytes] : members) {
            const std::string name = base + suffix;
            TStreamPtr out = WriteStream(name);
            if (!out) {
                ok = false;
                break;
            }
            WriteString(*out, bytes);
            CloseStream(out);
            loose.push_back(name);
            TFile::AddFile(name);
        }
        ok = ok && TFile::Pack(pack) == 0;
        for (const std::string& name : loose) DeleteFile(name);
        ChangeDir(previous);
        return ok;
    }

private:
    std::string path_;
};
