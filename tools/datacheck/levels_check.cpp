/*
 * Puts the level packs of a program folder, in rising order, through the game's own pack, world
 * and box readers. Those work on global state, so CheckLevels first enters the folder and opens a
 * log in a temporary one, and TLevelChecker swaps in a world of its own while it reads. What the
 * readers write to the log is turned into problems by TakeLogProblems. The stage of each level is
 * carried to the next so that its rise can be judged. At the end the log is closed and removed and
 * the former working folder is put back.
 */
#include "levels_check.h"

#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "manifest/manifest.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "puzzle/blocks/block.h"
#include "puzzle/level/level.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/tag_line.h"
#include "puzzle/level/world_image.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"

namespace {

const char* const kParams[] = {"num",   "stage", "time",       "gentime", "parazite",
                               "gametype", "blocks", "water", "waterlevel", "tileset"};
const char* const kImageAttributes[] = {"path", "x", "y", "scale", "alpha", "layer"};
// Suffixes to the pack's path without its extension. The trolley member is not listed because a
// level may do without one; CheckWorldAndBlocks reads it when it is there.
const char* const kRequiredMembers[] = {".xml", "_world.xml", "_blocks.xml", "_path.dat"};
// The last desert level; snow follows.
constexpr int kLastDesertLevel = 31;

// Accepts digits with an optional leading minus; an empty text, a lone "-", "+5" and " 5" all
// fail. Callers ask it before turning a text into a number, as atoi would quietly make 0 of a
// word.
bool IsInteger(const std::string& s) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The log written since `folder` was opened, as error and warning lines;
// the log is opened afresh.
std::vector<std::string> TakeLogProblems(const std::string& folder) {
    // The log is closed before it is read and opened again afterwards for the next reader. Calling
    // this and dropping the result is how the checker discards lines that belong to an earlier
    // step.
    LogClose();
    std::vector<std::string> out;
    if (TStreamPtr s = ReadStream(folder + "/log.xml")) {
        while (!s->Eof()) {
            const std::string line = ReadLine(*s);
            if (line.find("<error>") != std::string::npos || line.find("<warning>") != std::string::npos) {
                size_t b = line.find_first_not_of("\t ");
                out.push_back(b == std::string::npos ? line : line.substr(b));
            }
        }
        CloseStream(s);
    }
    LogOpen(folder);
    return out;
}

// The member's text lines, read through the game's pack reader.
bool ReadMemberLines(const std::string& member, std::vector<std::string>& lines) {
    TStreamPtr s = TPak::PakSmall(member);
    if (!s) return false;
    // Stops at the first empty line it is given. A member without lines still returns true, so
    // callers have to test for an empty list themselves.
    for (std::string line = ReadTagLine(s); !line.empty(); line = ReadTagLine(s)) lines.push_back(line);
    CloseStream(s);
    return true;
}

// One instance serves the whole run, because lastStage_ must survive from one Check to the next.
// Check expects the levels in rising order.
class TLevelChecker {
public:
    TLevelChecker(const std::function<void(const std::string&)>& problem, const std::string& logDir)
        : problem_(problem), logDir_(logDir) {}

    // afterPrevious: level n - 1 was checked just before, so its stage is
    // the one n's stage follows.
    void Check(int n, bool afterPrevious) {
        const std::string pack = LevelPackPath(n);
        // Drops ".lvl"; the member names inside the pack start with what is left.
        base_ = pack.substr(0, pack.size() - 4);
        name_ = "level " + std::to_string(n) + " (" + pack + ")";
        // The open packs are global: the last level's go first, then the name is set, and only
        // then does Init run, so that members are looked up in this level's pack.
        ResetLevelPacks();
        gSmallPakName = pack;
        TPak::Init();
        TakeLogProblems(logDir_);
        if (gSmallPakList.IsEmpty()) {
            Problem("the pack does not open or holds no member");
            TakeLogProblems(logDir_);
            // Forgotten, so that the next level is not compared with a stage from further back.
            lastStage_ = -1;
            return;
        }
        for (const char* suffix : kRequiredMembers) {
            TStreamPtr s = TPak::PakSmall(base_ + suffix);
            if (!s) Problem("no member " + base_ + suffix);
            CloseStream(s);
        }
        // Passing -1 after a gap switches off the comparison with the level before.
        lastStage_ = CheckDescription(n, afterPrevious ? lastStage_ : -1);
        CheckWorldAndBlocks();
        ResetLevelPacks();
    }

private:
    void Problem(const std::string& text) { problem_(name_ + ": " + text); }

    // Checks the description; previous is the stage of level n - 1 (-1 when
    // not known). Returns the level's stage, -1 when it has none.
    int CheckDescription(int n, int previous) {
        std::vector<std::string> lines;
        if (!ReadMemberLines(base_ + ".xml", lines)) return -1;  // reported as a missing member
        if (lines.empty() || GetLineTag(lines[0]) != "level") {
            Problem("the description does not begin with <level>");
            return -1;
        }
        if (lines.size() < 2 || GetLineTag(lines[1]) != "params") {
            Problem("<params> must be the first line after <level>");
            return -1;
        }
        const std::string& params = lines[1];
        for (const char* p : kParams) {
            const std::string v = GetLineAttribute(params, p);
            // A param that is absent and one written empty are treated alike.
            if (v.empty())
                Problem(std::string("params does not write ") + p);
            else if (std::string(p) != "tileset" && !IsInteger(v))
                Problem(std::string("params ") + p + "=\"" + v + "\" is not a whole number");
        }
        const std::string time = GetLineAttribute(params, "time");
        // Looks only at whole numbers; any other text was already reported by the loop above.
        if (IsInteger(time) && std::atol(time.c_str()) <= 0) Problem("time must be above 0, not " + time);
        const std::string num = GetLineAttribute(params, "num");
        if (IsInteger(num) && std::atol(num.c_str()) != n) Problem("num=\"" + num + "\" in the pack of level " + std::to_string(n));
        const std::string tileset = GetLineAttribute(params, "tileset");
        // Level 31 still needs desert, level 32 is the first to need snow.
        const std::string island = n <= kLastDesertLevel ? "desert" : "snow";
        if (!tileset.empty() && tileset != island) Problem("tileset=\"" + tileset + "\" where this level needs " + island);
        const std::string stageText = GetLineAttribute(params, "stage");
        const int stage = IsInteger(stageText) ? std::atoi(stageText.c_str()) : -1;
        if (n == 1 && stage != 1 && !stageText.empty())
            Problem("stage " + stageText + " in level 1: stages start at 1");
        // After stage 2, stages 2 and 3 pass while 1 and 4 are reported. A -1 on either side means
        // unknown and skips the test.
        if (n > 1 && previous >= 0 && stage >= 0 && stage != previous && stage != previous + 1)
            Problem("stage " + stageText + " after stage " + std::to_string(previous) +
                    ": stages rise by 0 or 1 from level to level");
        for (size_t i = 2; i < lines.size(); ++i) {
            const std::string tag = GetLineTag(lines[i]);
            if (tag != "image") {
                Problem("<" + tag + "> ends the description: the game reads no line after it");
                break;
            }
            for (const char* a : kImageAttributes)
                if (GetLineAttribute(lines[i], a).empty()) Problem("an image does not write " + std::string(a) + ": " + lines[i]);
            const std::string path = GetLineAttribute(lines[i], "path");
            if (path.empty()) continue;
            // The path must match the file's name letter for letter where the file system tells
            // case apart. FileType resolves it against the working folder, which CheckLevels has
            // set to the program folder.
            if (!IsDataFolderPath(path) || LowerCase(path) != path)
                Problem("picture " + path + " is not a lower-case path under data/");
            else if (FileType(path) != FILETYPE_FILE)
                Problem("picture " + path + " is not in the program folder");
        }
        return stage;
    }

    // The world, the trolleys and the boxes go through the game's own
    // readers in the game's order (a box knows its trolley only once the
    // trolleys are read), in a world of their own; any error or warning they
    // log is a problem.
    void CheckWorldAndBlocks() {
        // Clears out what the earlier steps logged, so that the lines taken at the end come from
        // reading the world, trolleys and boxes.
        TakeLogProblems(logDir_);
        // Holds the former world alive while gWorld points at the temporary one.
        const auto savedWorld = gWorld;
        gWorld = std::make_shared<TWorld>();
        if (TStreamPtr world = TPak::PakSmall(base_ + "_world.xml")) {
            if (!gWorld->Physics->LoadWorldOld(world)) Problem("the world does not read");
        }
        // The trolleys' clock pictures are not loaded here; the index check
        // covers them.
        if (TStreamPtr trolley = TPak::PakSmall(base_ + "_trolley.xml")) {
            // Without a resource manager the trolley reader has nowhere to fetch pictures from.
            // The pointer is put back before the boxes are read.
            const TResManagerPtr resources = gResManager;
            gResManager = nullptr;
            TTrolley::LoadTrolley(trolley);
            gResManager = resources;
        }
        if (TStreamPtr blocks = TPak::PakSmall(base_ + "_blocks.xml")) TBlock::LoadBlocks(blocks);
        // Boxes and trolleys are kept in static lists, not in this scope, so they are emptied by
        // hand, while the temporary world they were read into is still the current one.
        TBlock::ClearBlocks();
        TTrolley::Clear();
        gWorld->Physics->ClearWorld();
        gWorld = savedWorld;
        for (const std::string& line : TakeLogProblems(logDir_)) Problem("reading the world and boxes logs " + line);
    }

    std::function<void(const std::string&)> problem_;
    std::string logDir_;
    std::string base_, name_;
    int lastStage_ = -1;  // of the level checked last; -1 when not known
};

}  // namespace

int CheckLevels(const std::string& dir, bool everyRequired, const std::function<void(const std::string&)>& problem) {
    const std::string previous = CurrentDir();
    if (!ChangeDir(dir)) {
        problem("cannot enter " + dir);
        return 0;
    }
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array, and
    // logDir points into it.
    char logTemplate[] = "/tmp/lumo-datacheck-XXXXXX";
    const char* logDir = mkdtemp(logTemplate);
    if (logDir) LogOpen(logDir);

    // Every pack there is, in order: while the campaign is being written its
    // levels land out of order, and each is checked all the same.
    std::set<int> present;
    for (const std::string& name : LoadDir("data/levels")) {
        // Twelve characters are the shortest name that fits: "level", three digits and ".lvl".
        if (name.size() < 12 || name.compare(0, 5, "level") != 0 || name.compare(name.size() - 4, 4, ".lvl") != 0) continue;
        // Nine characters are not digits: "level012.lvl" is 12 long, which leaves the 3 characters
        // "012" and so level 12.
        const std::string digits = name.substr(5, name.size() - 9);
        if (!IsInteger(digits) || digits[0] == '-') continue;
        const int n = std::atoi(digits.c_str());
        // Comparing with the path the game would ask for rejects the same number written with
        // other padding.
        if (n >= 1 && LevelPackPath(n) == "data/levels/" + name) present.insert(n);
    }
    TLevelChecker checker(problem, logDir ? logDir : "");
    // Counts up to the first gap: with packs 1, 2, 3 and 5 it ends at 3, and pack 5 is stranded.
    int found = 0;
    while (present.count(found + 1)) ++found;
    for (int n : present) checker.Check(n, present.count(n - 1) || n == 1);

    // Packs the game never reaches: after a gap, or past the campaign.
    const int campaign = LevelCount();
    std::vector<int> stranded;
    for (int n : present)
        if (n > found) stranded.push_back(n);
    if (!stranded.empty()) {
        const std::string text = std::to_string(stranded.size()) + " level pack(s) from level " +
                                 std::to_string(stranded.front()) + " on lie past the gap at level " +
                                 std::to_string(found + 1) + ": the game stops counting there";
        if (everyRequired)
            problem(text);
        else
            std::printf("lumo-datacheck: note: %s\n", text.c_str());
    }
    if (static_cast<int>(present.size()) > campaign || (!present.empty() && *present.rbegin() > campaign))
        problem("level packs past level " + std::to_string(campaign) + ", the campaign's last");
    else if (found < campaign && everyRequired)
        problem("only " + std::to_string(found) + " of " + std::to_string(campaign) + " levels");
    std::printf("lumo-datacheck: %d of %d levels\n", found, campaign);

    if (logDir) {
        LogClose();
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing; a left-over temporary folder
        // is no reason to fail the check.
        std::filesystem::remove_all(logDir, ec);
    }
    // The caller may have given dir as a relative path and go on using it, which works only from
    // the folder it started in.
    ChangeDir(previous);
    return found;
}
