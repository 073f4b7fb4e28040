#include "autoplay/level_overlay.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "puzzle/level/level_pack.h"
#include "puzzle/level/static_path.h"

namespace fs = std::filesystem;

namespace {

// Links every entry of from into to, except the one named skip.
void LinkAllBut(const fs::path& from, const fs::path& to, const std::string& skip) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().filename() != skip) fs::create_directory_symlink(e.path(), to / e.path().filename());
}

}  // namespace

bool TLevelOverlay::Make(const std::string& gameDir, const std::string& levelsDir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(levelsDir, ec)) {
        error = "no folder " + levelsDir;
        return false;
    }
    char pattern[] = "/tmp/lumo-autoplay-game-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "no scratch folder for the levels";
        return false;
    }
    root_ = pattern;
    const fs::path root(root_), levels = root / "data" / "levels";
    try {
        LinkAllBut(gameDir, root, "data");
        LinkAllBut(fs::path(gameDir) / "data", root / "data", "levels");
        fs::create_directories(levels);
        // Packs are taken as they are; loose members are gathered by level.
        const std::regex member("(level[0-9]{3})(|_world|_floor|_bricks|_trolley|_blocks|_path)\\.(xml|dat)");
        std::map<std::string, std::vector<std::string>> loose;
        for (const auto& e : fs::directory_iterator(levelsDir)) {
            const std::string name = e.path().filename().string();
            std::smatch m;
            if (std::regex_match(name, std::regex("level[0-9]{3}\\.lvl"))) {
                fs::copy_file(e.path(), levels / name);
            } else if (std::regex_match(name, m, member)) {
                fs::copy_file(e.path(), levels / name);
                loose[m[1]].push_back(name);
            }
        }
        const std::string cwd = fs::current_path().string();
        fs::current_path(root);
        bool packed = true;
        for (auto& [stem, names] : loose) {
            const std::string path = "data/levels/" + stem + "_path.dat";
            if (!fs::exists(path)) {
                TStaticPath::Create()->Save(path);
                names.push_back(stem + "_path.dat");
            }
            for (const std::string& n : names) TFile::AddFile("data/levels/" + n);
            if (TFile::Pack("data/levels/" + stem + ".lvl") != 0) packed = false;
            for (const std::string& n : names) fs::remove("data/levels/" + n);
        }
        fs::current_path(cwd);
        if (!packed) {
            error = "the level members of " + levelsDir + " could not be packed";
            return false;
        }
    } catch (const fs::filesystem_error& e) {
        error = e.what();
        return false;
    }
    return true;
}

void TLevelOverlay::Remove() {
    if (root_.empty()) return;
    std::error_code ec;
    // remove_all deletes links, never what they point at.
    fs::remove_all(root_, ec);
    root_.clear();
}
