/*
 * Turns a folder of level sources into one pack per level and clears out what no longer belongs.
 * BuildLevelPacks first sorts the source names into a map of level number to suffixes, then has
 * PackLevel stage and pack each level in the work folder, and copies a pack to the program folder
 * only if it differs. The cleanup comes last and uses the same map to decide which packs stay.
 * Errors are collected along the way, so one bad level does not stop the others.
 */
#include "level_build.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "path_text.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "puzzle/level/level.h"
#include "puzzle/level/level_pack.h"

namespace {

const char* const kLevelsFolder = "data/levels";

// "levelNNN<rest>" with at least three digits: the number and the rest;
// -1 for any other name.
int SplitLevelName(const std::string& name, std::string& rest) {
    if (name.compare(0, 5, "level") != 0) return -1;
    size_t i = 5;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    // Six digits at most keeps std::stoi below within range. "level012_path.txt" gives 12 with the
    // rest "_path.txt".
    if (i - 5 < 3 || i - 5 > 6) return -1;
    rest = name.substr(i);
    return std::stoi(name.substr(5, i - 5));
}

// The stem the game asks for: "level001" for 1.
std::string LevelStem(int n) {
    // Cuts the folder and its slash off the front and the four characters of ".lvl" off the end;
    // the 5 is that slash plus the extension. Taking the stem from LevelPackPath keeps the number
    // padding the same as the game's.
    const std::string pack = LevelPackPath(n);
    return pack.substr(std::string(kLevelsFolder).size() + 1, pack.size() - std::string(kLevelsFolder).size() - 5);
}

// ok tells a file that cannot be opened from an empty one, since both give an empty string.
std::string ReadBytes(const std::string& path, bool& ok) {
    TStreamPtr s = ReadStream(path);
    ok = static_cast<bool>(s);
    if (!s) return std::string();
    const std::vector<uint8_t> b = ReadAllBytes(*s);
    CloseStream(s);
    return std::string(b.begin(), b.end());
}

// A file that cannot be opened never counts as the same, so a target that does not exist yet gets
// written.
bool SameBytes(const std::string& a, const std::string& b) {
    bool okA = false, okB = false;
    const std::string x = ReadBytes(a, okA), y = ReadBytes(b, okB);
    return okA && okB && x == y;
}

// Deletes the files at every depth but leaves the folders themselves standing.
void EmptyFolder(const std::string& dir) {
    for (const std::string& n : LoadDir(dir)) {
        const std::string p = JoinPath(dir, n);
        if (FileType(p) == FILETYPE_DIR)
            EmptyFolder(p);
        else
            DeleteFile(p);
    }
}

// Stages and packs level n into workDir/<stem>.lvl; false with errors added.
bool PackLevel(int n, const std::string& sourceDir, const std::set<std::string>& suffixes, const std::string& workDir,
               std::vector<std::string>& errors) {
    const std::string stem = LevelStem(n);
    const std::string stageRoot = JoinPath(workDir, "stage");
    const std::string stageDir = JoinPath(stageRoot, kLevelsFolder);
    CreateDir(stageDir, true);
    // All levels are staged in this one folder, so the files of the level before have to go first.
    EmptyFolder(stageDir);
    std::vector<std::string> members;
    for (const std::string& suffix : LevelMemberSuffixes()) {
        const std::string member = std::string(kLevelsFolder) + "/" + stem + suffix;
        const std::string staged = JoinPath(stageRoot, member);
        // The path member is made for every level: without a "_path.txt" the empty name makes
        // ConvertPathText write an empty path. The other members are packed only if the sources
        // have them.
        if (suffix == "_path.dat") {
            const std::string text = suffixes.count("_path.txt") ? JoinPath(sourceDir, stem + "_path.txt") : "";
            std::string error;
            if (!ConvertPathText(text, staged, error)) {
                errors.push_back(error);
                return false;
            }
        } else if (suffixes.count(suffix)) {
            const std::string source = JoinPath(sourceDir, stem + suffix);
            if (!CopyFile(source, staged)) {
                errors.push_back(source + ": cannot be copied to " + staged);
                return false;
            }
        } else {
            continue;
        }
        members.push_back(member);
    }
    const std::string previous = CurrentDir();
    // The members are named relative to the stage root, so packing has to run from there. workDir
    // must be absolute, or the pack's own path would change meaning after this step.
    if (!ChangeDir(stageRoot)) {
        errors.push_back(stageRoot + ": cannot be entered");
        return false;
    }
    // Reached only when every member has been staged, so a level that failed above adds nothing to
    // a pack.
    for (const std::string& m : members) TFile::AddFile(m);
    const int packed = TFile::Pack(JoinPath(workDir, stem + ".lvl"));
    // Goes back before the result is looked at, so success and failure both leave the caller's
    // folder as it was.
    ChangeDir(previous);
    if (packed != 0) {
        errors.push_back(JoinPath(workDir, stem + ".lvl") + ": cannot be written");
        return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& LevelMemberSuffixes() {
    static const std::vector<std::string> s = {".xml",         "_world.xml",  "_floor.xml", "_bricks.xml",
                                               "_trolley.xml", "_blocks.xml", "_path.dat"};
    return s;
}

TLevelBuild BuildLevelPacks(const std::string& sourceFolder, const std::string& programFolder,
                            const std::string& workFolder) {
    TLevelBuild result;
    // Packing enters the staging folder: every path is made absolute first.
    auto absolute = [](const std::string& p) { return !p.empty() && p[0] == '/' ? p : JoinPath(CurrentDir(), p); };
    const std::string sourceDir = absolute(sourceFolder), programDir = absolute(programFolder),
                      workDir = absolute(workFolder);
    // Level number -> the suffixes its source files carry.
    std::map<int, std::set<std::string>> sources;
    std::set<std::string> sourceSuffixes(LevelMemberSuffixes().begin(), LevelMemberSuffixes().end());
    // The sources hold the path as text, so the binary suffix is not accepted among them and the
    // text one takes its place.
    sourceSuffixes.erase("_path.dat");
    sourceSuffixes.insert("_path.txt");
    if (FileType(sourceDir) == FILETYPE_DIR) {
        for (const std::string& name : LoadDir(sourceDir)) {
            if (FileType(JoinPath(sourceDir, name)) != FILETYPE_FILE) continue;
            std::string rest;
            const int n = SplitLevelName(LowerCase(name), rest);
            if (n < 0) continue;  // notes and other files beside the levels
            // The name was split in lower case so that "Level001.xml" is reported here and not
            // passed over as some other file.
            if (LowerCase(name) != name) {
                result.errors.push_back(JoinPath(sourceDir, name) + ": level file names are lower-case");
                continue;
            }
            // Rebuilding the name catches wrong padding: "level0001.xml" splits to 1, but the stem
            // for 1 is "level001". Each level number therefore has one accepted spelling.
            if (n < 1 || LevelStem(n) + rest != name) {
                result.errors.push_back(JoinPath(sourceDir, name) + ": the game looks for level " + std::to_string(n) +
                                        " as " + (n < 1 ? std::string("nothing (levels start at 1)") : LevelStem(n) + rest));
                continue;
            }
            if (!sourceSuffixes.count(rest)) {
                result.errors.push_back(JoinPath(sourceDir, name) + ": not a level member (members end in .xml, _world.xml, "
                                        "_floor.xml, _bricks.xml, _trolley.xml, _blocks.xml or _path.txt)");
                continue;
            }
            sources[n].insert(rest);
        }
    }
    const std::string packWork = JoinPath(workDir, "levels");
    CreateDir(packWork, true);
    const std::string outDir = JoinPath(programDir, kLevelsFolder);
    CreateDir(outDir, true);
    for (const auto& [n, suffixes] : sources) {
        // A level enters the map together with a suffix, so the set is never empty and its first
        // entry can stand in the message.
        if (!suffixes.count(".xml")) {
            result.errors.push_back(JoinPath(sourceDir, LevelStem(n) + *suffixes.begin()) + ": level " +
                                    std::to_string(n) + " has no description " + LevelStem(n) + ".xml");
            continue;
        }
        if (!PackLevel(n, sourceDir, suffixes, packWork, result.errors)) continue;
        const std::string packed = JoinPath(packWork, LevelStem(n) + ".lvl");
        const std::string target = JoinPath(outDir, LevelStem(n) + ".lvl");
        if (!SameBytes(packed, target) && !CopyFile(packed, target)) {
            result.errors.push_back(target + ": cannot be written");
            continue;
        }
        // The map is walked in key order, which makes the list rise. A level whose pack was
        // already up to date is listed too.
        result.built.push_back(n);
    }
    // Packs of levels whose sources are gone, and loose members (which would
    // be read instead of the pack's).
    for (const std::string& name : LoadDir(outDir)) {
        std::string rest;
        const int n = SplitLevelName(name, rest);
        if (n < 0) continue;
        const bool pack = rest == ".lvl";
        const bool loose = std::find(LevelMemberSuffixes().begin(), LevelMemberSuffixes().end(), rest) !=
                           LevelMemberSuffixes().end();
        // A level that still has its description keeps its old pack, even if packing it failed in
        // this run. With no sources at all, no pack passes this test and they are all removed.
        // Checking count first keeps sources[n] from adding an entry.
        if (pack && sources.count(n) && sources[n].count(".xml")) continue;
        if (!pack && !loose) continue;
        const std::string path = JoinPath(outDir, name);
        if (FileType(path) == FILETYPE_FILE && DeleteFile(path)) result.removed.push_back(path);
    }
    return result;
}
