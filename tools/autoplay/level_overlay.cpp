/*
 * Fills a scratch program folder with the levels of another folder. One pass over that folder
 * copies finished packs straight across and reads loose members into memory, grouped by level
 * number; a second pass hands each group to the scratch folder to be packed. The first failure
 * ends the work with its reason in the error text, and what was built so far stays until Remove or
 * the next Make.
 */
#include "autoplay/level_overlay.h"

#include <filesystem>
#include <map>
#include <regex>
#include <vector>

#include "platform/files.h"
#include "platform/stream.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"

namespace fs = std::filesystem;

bool TLevelOverlay::Make(const std::string& gameDir, const std::string& levelsDir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(levelsDir, ec)) {
        error = "no folder " + levelsDir;
        return false;
    }
    folder_ = std::make_unique<TLevelFolder>(gameDir);
    if (folder_->Path().empty()) {
        error = "no scratch folder for the levels";
        return false;
    }
    const fs::path levels = fs::path(folder_->Path()) / "data" / "levels";
    // Packs are taken as they are; loose members are gathered by level.
    const std::regex pack("level[0-9]{3}\\.lvl");
    // The empty alternative lets the plain levelNNN.xml match too, with an empty second group.
    const std::regex member("level([0-9]{3})(|_world|_floor|_bricks|_trolley|_blocks|_path)\\.(xml|dat)");
    std::map<int, std::vector<TLevelFolder::TMember>> loose;
    for (const auto& e : fs::directory_iterator(levelsDir, ec)) {
        const std::string name = e.path().filename().string();
        std::smatch m;
        if (std::regex_match(name, pack)) {
            if (!fs::copy_file(e.path(), levels / name, ec)) {
                error = "cannot copy " + e.path().string();
                return false;
            }
        } else if (std::regex_match(name, m, member)) {
            // Read as the game reads a loose member: within its size limit.
            const std::string path = e.path().string();
            // A path that is no regular file goes in as null, so it ends in the same error as an
            // oversized one.
            TStreamPtr in = WithinMemberLimit(IsRegularFile(path) ? ReadStream(path) : nullptr, path);
            if (!in) {
                error = path + " is no plain file of at most " + std::to_string(kPackMaxMemberBytes) +
                        " bytes, the most a level member may hold";
                return false;
            }
            std::vector<uint8_t> bytes;
            try {
                bytes = ReadAllBytes(*in);
            } catch (const TStreamError& ex) {
                error = "cannot read " + path + ": " + ex.what();
                return false;
            }
            CloseStream(in);
            // level007_world.xml is filed under 7 as "_world.xml", level007.xml as ".xml".
            loose[std::stoi(m[1])].push_back({m[2].str() + "." + m[3].str(), std::string(bytes.begin(), bytes.end())});
        }
    }
    // Packing waits for the whole scan, since a directory lists its entries in no set order and a
    // level's members may lie apart.
    for (auto& [n, members] : loose) {
        if (!folder_->AddLevel(n, members)) {
            error = "the level members of " + levelsDir + " could not be packed";
            return false;
        }
    }
    return true;
}

void TLevelOverlay::Remove() { folder_.reset(); }
