// The English language files: numbered text tables with every entry the game
// reads, the 22 word lists, and the dialog script with every dialog the
// puzzle, the village and the comics open. The hand-written files are checked
// where they are kept; the program folder's copies must match them.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/dialog_ids.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::string SourceLangDir() { return std::string(LUMO_FIXTURES) + "/../../data-src/lang"; }
std::string GameLangDir() { return std::string(LUMO_GAME_DIR) + "/data/lang"; }

// The score names go into scores.dat and records.dat exactly as read, a
// byte-order mark included, so that one file is plain ASCII without a mark.
bool IsMarked(const std::string& fileName) { return fileName != "names.dat"; }

// The file's lines after its UTF-8 byte-order mark (none for names.dat),
// split at LF, CR dropped; a final line break adds no empty line.
std::vector<std::string> Lines(const std::string& path) {
    std::string text = ReadTextFile(path);
    const bool marked = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    EXPECT_EQ(marked, IsMarked(fs::path(path).filename().string())) << path;
    if (marked) text.erase(0, 3);
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) return false;
        if (n > 0 && i + static_cast<size_t>(n) >= s.size()) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n + 1;
    }
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// Reads a numbered table the way the game does; every line must carry a
// three-digit number and a number must not repeat.
std::map<int, std::string> ReadTable(const std::string& path) {
    std::map<int, std::string> table;
    for (const std::string& line : Lines(path)) {
        EXPECT_TRUE(line.size() > 4 && isdigit(line[0]) && isdigit(line[1]) && isdigit(line[2]))
            << path << ": \"" << line << "\"";
        if (line.size() <= 4) continue;
        int n = std::stoi(line.substr(0, 3));
        EXPECT_TRUE(table.emplace(n, Trim(line.substr(4))).second) << path << ": entry " << n << " twice";
    }
    return table;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

const char* const kWordLists[] = {"reds",  "yellows", "blues", "greens", "purples", "browns",    "skyes", "happy",
                                  "unhappy", "home",  "sleep", "beer",   "trees",   "empty",     "load",  "quest",
                                  "magic", "school",  "market", "telescope", "yeti", "names"};

const char* const kTables[] = {"string.dat", "trophy.dat", "upgrades.dat", "dialogs.dat"};

TEST(LanguageFiles, MainTableHasEveryEntryTheGameReads) {
    std::map<int, std::string> t = ReadTable(SourceLangDir() + "/string.dat");
    EXPECT_EQ(t[53], "Lumo");
    std::vector<int> read = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                             27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 45, 46, 47, 48, 49, 50, 51, 52, 54, 55,
                             56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
    for (int n : read) EXPECT_FALSE(t[n].empty()) << "entry " << n;
    // Flying titles are drawn letter by letter on one line.
    for (int n : {3, 4, 5, 6, 7, 8, 9, 27, 46, 47, 48, 49, 50, 51, 52})
        EXPECT_EQ(t[n].find("\\n"), std::string::npos) << "entry " << n;
}

TEST(LanguageFiles, TrophyAndBuildingTablesAreComplete) {
    std::map<int, std::string> trophies = ReadTable(SourceLangDir() + "/trophy.dat");
    for (int n : Range(4, 14)) EXPECT_FALSE(trophies[n].empty()) << "trophy " << n;
    EXPECT_FALSE(trophies[1].empty());
    std::map<int, std::string> upgrades = ReadTable(SourceLangDir() + "/upgrades.dat");
    for (int n : Range(1, 24)) EXPECT_FALSE(upgrades[n].empty()) << "building text " << n;
}

TEST(LanguageFiles, EveryWordListHasCleanLines) {
    for (const char* name : kWordLists) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines = Lines(SourceLangDir() + "/" + name + ".dat");
        ASSERT_FALSE(lines.empty());
        for (const std::string& l : lines) {
            EXPECT_FALSE(l.empty()) << "an empty line would be drawn as an empty entry";
            EXPECT_EQ(l, Trim(l)) << "stray blanks: \"" << l << "\"";
        }
    }
    // Default score names go into the high-score file: plain ASCII, and short
    // enough to stand beside the scores in level select.
    const std::set<std::string> story = {"Redrice", "Ello", "Nameless", "Orbus", "Yeti", "Brownie"};
    for (const std::string& l : Lines(SourceLangDir() + "/names.dat")) {
        EXPECT_EQ(story.count(l), 0u) << l << " is a story character";
        EXPECT_LE(l.size(), 6u) << l;
        for (unsigned char c : l) EXPECT_LT(c, 128) << l;
    }
}

struct TDialog {
    std::string body;
    std::vector<std::pair<std::string, std::string>> phrases;  // speaker, text
};

// Reads the dialog script as the game does (start and end lines, bodies
// joined without separators) and splits each body into phrases.
std::map<int, TDialog> ReadDialogs(const std::string& path, std::vector<int>& order) {
    std::map<int, TDialog> dialogs;
    bool inside = false;
    int number = 0;
    std::string body;
    for (const std::string& line : Lines(path)) {
        if (!inside) {
            size_t p = line.find("<Dialog id=");
            if (p == std::string::npos) continue;
            inside = true;
            size_t q = line.find('>', p + 11);
            if (q != std::string::npos) number = std::atoi(line.substr(p + 11, q - p - 11).c_str());
        } else if (line.find("</Dialog>") != std::string::npos) {
            dialogs[number].body = body;
            order.push_back(number);
            body.clear();
            inside = false;
        } else {
            body += line;
        }
    }
    EXPECT_FALSE(inside) << "a dialog is never closed";
    for (auto& [id, d] : dialogs) {
        size_t p = 0;
        while ((p = d.body.find('<', p)) != std::string::npos) {
            size_t q = d.body.find('>', p);
            if (q == std::string::npos) break;
            std::string speaker = d.body.substr(p + 1, q - p - 1);
            std::string close = "</" + speaker + ">";
            size_t e = d.body.find(close, q);
            EXPECT_NE(e, std::string::npos) << "dialog " << id << ": <" << speaker << "> never closed";
            if (e == std::string::npos) break;
            d.phrases.push_back({speaker, d.body.substr(q + 1, e - q - 1)});
            p = e + close.size();
        }
    }
    return dialogs;
}

TEST(LanguageFiles, DialogScriptHoldsEveryDialogInAscendingOrder) {
    std::vector<int> order;
    std::map<int, TDialog> dialogs = ReadDialogs(SourceLangDir() + "/dialogs.dat", order);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << "dialog " << order[i];
    ASSERT_FALSE(order.empty());
    EXPECT_GE(order.front(), 1001);

    const std::set<std::string> speakers = {"Redrice",  "Ello",     "NamelessOne", "Orbus",      "Brownie1", "Brownie2",
                                            "Brownie3", "Snowball", "Mechanicus",  "Parazite",   "Empty"};
    const std::set<std::string> marks = {"Blue", "Red", "Yellow", "Black", "White", "Sky", "Brown", "Green"};
    for (const auto& [id, d] : dialogs) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        EXPECT_FALSE(d.phrases.empty());
        for (const auto& [speaker, text] : d.phrases) {
            EXPECT_TRUE(speakers.count(speaker)) << "unknown speaker " << speaker;
            EXPECT_TRUE(ValidUtf8(text));
            // Marks inside a phrase: colour spans that open and close, pauses and the name.
            std::string open;
            for (size_t p = 0; (p = text.find('<', p)) != std::string::npos; ++p) {
                size_t q = text.find('>', p);
                ASSERT_NE(q, std::string::npos) << text;
                std::string tag = text.substr(p + 1, q - p - 1);
                if (tag == "Pause" || tag == "Name") continue;
                if (!tag.empty() && tag[0] == '/') {
                    EXPECT_EQ(tag.substr(1), open) << text;
                    open.clear();
                } else {
                    EXPECT_TRUE(marks.count(tag)) << "unknown mark <" << tag << "> in " << text;
                    EXPECT_TRUE(open.empty()) << "colour spans do not nest: " << text;
                    open = tag;
                }
            }
            EXPECT_TRUE(open.empty()) << "span never closed: " << text;
        }
    }

    auto guidePhrases = [&](int id) {
        int n = 0;
        for (const auto& ph : dialogs[id].phrases) n += ph.first == "Redrice" || ph.first == "Ello";
        return n;
    };
    // Puzzle dialogs and comics pages: only the two guides speak there.
    for (int id : kPuzzleDialogIds) {
        EXPECT_TRUE(dialogs.count(id)) << "puzzle dialog " << id;
        EXPECT_EQ(guidePhrases(id), static_cast<int>(dialogs[id].phrases.size())) << "dialog " << id;
        EXPECT_GE(guidePhrases(id), 1) << "dialog " << id;
    }
    EXPECT_GE(guidePhrases(1004), 8);  // the first tutorial points at phrases 3 to 8
    EXPECT_GE(guidePhrases(2006), 7);  // the snow tutorial points at phrases 6 and 7
    for (int id : Range(3001, 3011)) EXPECT_GE(guidePhrases(id), 1) << "comics page " << id;

    for (int id : kVillageDialogIds) EXPECT_TRUE(dialogs.count(id)) << "village dialog " << id;
    // Trophies are handed out on the third phrase of these two.
    EXPECT_GE(dialogs[1024].phrases.size(), 3u);
    EXPECT_GE(dialogs[1047].phrases.size(), 3u);
}

TEST(LanguageFiles, FileNamesAreLowerCaseAndEncodedAsUtf8WithAMark) {
    for (const auto& e : fs::directory_iterator(SourceLangDir())) {
        std::string name = e.path().filename().string();
        for (char c : name) EXPECT_FALSE(isupper(static_cast<unsigned char>(c))) << name;
        std::string text = ReadTextFile(e.path().string());
        EXPECT_EQ(text.compare(0, 3, "\xEF\xBB\xBF") == 0, IsMarked(name)) << name;
        EXPECT_TRUE(ValidUtf8(text)) << name;
    }
    std::set<std::string> expected;
    for (const char* t : kTables) expected.insert(t);
    for (const char* w : kWordLists) expected.insert(std::string(w) + ".dat");
    for (const std::string& f : expected) EXPECT_TRUE(fs::is_regular_file(SourceLangDir() + "/" + f)) << f;
}

TEST(LanguageFiles, ProgramFolderCarriesTheSameFiles) {
    if (!fs::is_directory(GameLangDir())) GTEST_SKIP() << "no generated program folder at " << LUMO_GAME_DIR;
    for (const auto& e : fs::directory_iterator(SourceLangDir())) {
        std::string name = e.path().filename().string();
        EXPECT_EQ(ReadTextFile(GameLangDir() + "/" + name), ReadTextFile(e.path().string())) << name;
    }
}

}  // namespace
