// Language files: the reader's encodings, the numbered tables, the word lists
// and the dialog script, from small files written by each test, and the
// shipped files as the game loads them.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/random.h"
#include "shell/text/dialog_script.h"
#include "shell/text/language.h"
#include "support/data_set.h"
#include "support/dialog_ids.h"
#include "support/test_env.h"

namespace {

// The values ending in Mark put a byte order mark in front. The reader takes a file without one as
// Latin-1, so bare UTF-8 would come back with two characters for one é.
enum class TEnc { Latin1, Utf8, Utf8Mark, Utf16LEMark, Utf16BEMark };

// Encodes UTF-8 text (only code points below 256 when Latin-1 is asked for).
std::string Encode(const std::string& utf8, TEnc enc) {
    std::string out;
    if (enc == TEnc::Utf8Mark) out = "\xEF\xBB\xBF";
    if (enc == TEnc::Utf16LEMark) out = "\xFF\xFE";
    if (enc == TEnc::Utf16BEMark) out = "\xFE\xFF";
    // Works on code points, not bytes, so that é is a single unit: E9 in Latin-1, C3 A9 in UTF-8,
    // E9 00 in little-endian and 00 E9 in big-endian UTF-16.
    for (int cp : Utf8ToCodePoints(utf8)) {
        switch (enc) {
        case TEnc::Latin1: out += static_cast<char>(cp); break;
        case TEnc::Utf8:
        case TEnc::Utf8Mark: AppendUtf8(out, cp); break;
        // Writes one 16-bit unit per code point and no surrogate pairs, so the text must stay
        // within U+FFFF.
        case TEnc::Utf16LEMark:
            out += static_cast<char>(cp & 0xFF);
            out += static_cast<char>(cp >> 8);
            break;
        case TEnc::Utf16BEMark:
            out += static_cast<char>(cp >> 8);
            out += static_cast<char>(cp & 0xFF);
            break;
        }
    }
    return out;
}

// Binary mode keeps the bytes as given. Text mode on Windows would put 0D before every 0A, which
// breaks UTF-16 and the line-end cases. The stream is a temporary, so the file is closed when the
// statement ends.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TTextStream MemoryText(const std::string& bytes) {
    return TTextStream(CreateMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

// A program folder of its own with data/lang, entered for one test.
class TLangFolder {
public:
    // The old folder is noted before the change, and the language globals are emptied so that
    // texts of an earlier test cannot pass for loaded ones.
    TLangFolder() : previous_(CurrentDir()) {
        CreateDir(dir_.Path() + "/data/lang", true);
        ChangeDir(dir_.Path());
        ResetLanguage();
        ResetDialogScript();
    }
    ~TLangFolder() {
        // Must come before the members are destroyed: the temporary folder goes with dir_, and
        // Windows does not remove a folder that is still the current one.
        ChangeDir(previous_);
        ResetLanguage();
        ResetDialogScript();
    }
    void Put(const std::string& name, const std::string& bytes) { WriteFile(dir_.File("data/lang/" + name), bytes); }

private:
    TTempDir dir_;
    std::string previous_;
};

// Copies the gaps as empty strings too, so a comparison covers the size and the numbering as well
// as the texts.
std::vector<std::string> Entries(const TTextTable& t) {
    std::vector<std::string> v;
    for (int i = 0; i < t.Size(); ++i) v.push_back(t[i]);
    return v;
}

TEST(TextFileReader, EncodingDetectorReadsTheByteOrderMark) {
    struct TCase {
        std::string bytes;
        int code;
    } cases[] = {
        {"\xFF\xFE" "A\0", TextFileReader::ENCODING_UTF16LE},
        {"\xFE\xFF\0A", TextFileReader::ENCODING_UTF16BE},
        {"\xEF\xBB\xBF" "A", TextFileReader::ENCODING_UTF8},
        {"\xEF\xBB" "A", TextFileReader::ENCODING_LATIN1},
        {"\xEF\xBB", TextFileReader::ENCODING_LATIN1},
        {"\xFF", TextFileReader::ENCODING_LATIN1},
        {"", TextFileReader::ENCODING_LATIN1},
        {"plain", TextFileReader::ENCODING_LATIN1},
    };
    TTempDir dir;
    // A mark counts only when complete: EF BB without BF, or a single FF, is taken as Latin-1, and
    // so is an empty file.
    for (const TCase& c : cases) {
        WriteFile(dir.File("f.dat"), c.bytes);
        EXPECT_EQ(TextFileReader::EncodingDetector(dir.File("f.dat")), c.code) << c.bytes.size() << " bytes";
    }
    // For a missing file the detector still answers Latin-1, so its answer does not tell that the
    // file exists. CreateStream does, by returning null.
    EXPECT_EQ(TextFileReader::EncodingDetector(dir.File("missing.dat")), TextFileReader::ENCODING_LATIN1);
    EXPECT_EQ(TextFileReader::CreateStream(dir.File("missing.dat"), 1, 0), nullptr);
}

TEST(TextFileReader, DetectedStreamSkipsTheMarkAndAGivenEncodingKeepsIt) {
    TTempDir dir;
    WriteFile(dir.File("f.dat"), Encode("Ab\r\nc", TEnc::Utf16LEMark));
    // With 1 the encoding is detected and the mark skipped; with 0, as below, the encoding passed
    // last is used as it is.
    TTextStreamPtr detected = TextFileReader::CreateStream(dir.File("f.dat"), 1, 0);
    ASSERT_TRUE(detected);
    EXPECT_EQ(detected->ReadLine(), "Ab");
    EXPECT_EQ(detected->ReadLine(), "c");
    EXPECT_TRUE(detected->Eof());
    TTextStreamPtr given = TextFileReader::CreateStream(dir.File("f.dat"), 0, TextFileReader::ENCODING_UTF16LE);
    // Read as plain UTF-16, the mark FF FE is the character U+FEFF, which is EF BB BF in UTF-8 and
    // stays in front of the first word.
    EXPECT_EQ(given->ReadLine(), "\xEF\xBB\xBF" "Ab");
}

// The same table and word list in every encoding the game reads: the mark
// never reaches the text, so the first line keeps its number and the first
// word has nothing in front.
TEST(LanguageTexts, EveryEncodingLoadsTheSameTablesAndLists) {
    // The highest number stands on the first line, right behind the mark: a mark left in the text
    // would spoil the 053. Later lines mix tab and space, trailing blanks and both kinds of line
    // end.
    const std::string table = "053 Lumo\n001\tCaf\xC3\xA9 ol\xC3\xA9  \r\n002 x\n";
    const std::string words = "Z\xC3\xA9ro\nAmy\n";
    std::vector<std::string> expected = {"", "Caf\xC3\xA9 ol\xC3\xA9", "x"};
    // The table reaches to its highest number, so 53 gives 54 entries, with empty ones from 3 to
    // 52.
    expected.resize(54);
    expected[53] = "Lumo";
    for (TEnc enc : {TEnc::Latin1, TEnc::Utf8Mark, TEnc::Utf16LEMark, TEnc::Utf16BEMark}) {
        SCOPED_TRACE(static_cast<int>(enc));
        TLangFolder folder;
        folder.Put("string.dat", Encode(table, enc));
        folder.Put("trophy.dat", Encode(table, enc));
        folder.Put("upgrades.dat", Encode(table, enc));
        folder.Put("names.dat", Encode(words, enc));
        LoadLanguageTexts();
        EXPECT_EQ(Entries(gStringText), expected);
        EXPECT_EQ(Entries(gTrophyText), expected);
        EXPECT_EQ(Entries(gUpgradeText), expected);
        gStrings->LoadStrings();
        EXPECT_EQ(gStrings->NamesArray, (std::vector<std::string>{"Z\xC3\xA9ro", "Amy"}));
    }
}

TEST(LanguageTexts, TableHasGapsLaterLinesWinAndBadNumbersAreRejected) {
    TTextTable t;
    TTextStream in = MemoryText(
        "120 last\n"
        "005|first\n"
        "005:second  \n"
        "-12 negative\n"
        "007\n"
        "no number\n"
        "$1F hex\n"
        "\n"
        "009 \t \n");
    ReadTextTable(in, t, "test");
    // Sized by the highest number, 120 + 1, although that line came first.
    EXPECT_EQ(t.Size(), 121);
    EXPECT_EQ(t[120], "last");
    // The second line for 005 replaces the first and loses its trailing blanks. The character
    // after the number is a mere separator, be it a space, a bar or a colon.
    EXPECT_EQ(t[5], "second");
    EXPECT_EQ(t[7], "");
    // A dollar sign starts a hexadecimal number: 1F is 16 + 15 = 31.
    EXPECT_EQ(t[31], "hex");
    EXPECT_EQ(t[9], "");
    EXPECT_EQ(t[0], "");  // "number" then the empty line
    EXPECT_EQ(t[6], "");
    // Reading past either end gives an empty text, never a fault.
    EXPECT_EQ(t[-12], "");
    EXPECT_EQ(t[121], "");
    EXPECT_EQ(t[100000], "");
}

TEST(LanguageTexts, MissingFilesLeaveEmptyTablesAndLists) {
    TLangFolder folder;
    LoadLanguageTexts();
    gStrings->LoadStrings();
    LoadDialogs();
    // A table whose file is missing holds one empty entry, not none, so Size cannot tell that
    // nothing was loaded.
    EXPECT_EQ(gStringText.Size(), 1);
    EXPECT_EQ(gStringText[53], "");
    EXPECT_EQ(gDialogText[3], "");
    EXPECT_EQ(TStrings::GetLoad(), "");
    EXPECT_EQ(TStrings::GetName(1), "");
    EXPECT_EQ(TStrings::GetScoresName(), "");
}

TEST(WordLists, EveryLineCountsButAFinalBreak) {
    TTextStream in = MemoryText("one\n\n  three \nfour\n");
    // Unlike the tables, word lists keep blanks around a word and take an empty line as a word.
    // Only the break after the last line adds nothing.
    EXPECT_EQ(ReadWordList(in), (std::vector<std::string>{"one", "", "  three ", "four"}));
}

// Fields, files, thought kinds and colours are numbered in three different
// orders; each kind and colour must reach its own list.
TEST(WordLists, KindsAndColoursPickTheirOwnList) {
    TLangFolder folder;
    const char* files[] = {"reds", "yellows", "blues", "greens", "purples", "browns", "skyes", "happy",
                           "unhappy", "home", "sleep", "beer", "trees", "empty", "load", "quest",
                           "magic", "school", "market", "telescope", "yeti", "names"};
    // Each file holds its own name as its single word, so the word drawn tells which file the list
    // came from, and no random choice is left.
    for (const char* f : files) folder.Put(std::string(f) + ".dat", std::string(f) + "\n");
    gStrings->LoadStrings();
    const char* thoughts[] = {"empty", "happy", "home", "quest", "beer", "trees", "unhappy",
                              "market", "school", "telescope", "magic", "yeti", "sleep"};
    for (int kind = 0; kind <= 12; ++kind) EXPECT_EQ(TStrings::GetThought(kind), thoughts[kind]) << kind;
    // Colours count from 1, and the empty text at 0 just keeps the indices in step.
    const char* colours[] = {"", "reds", "greens", "blues", "yellows", "purples", "browns", "skyes"};
    for (int colour = 1; colour <= 7; ++colour) EXPECT_EQ(TStrings::GetName(colour), colours[colour]) << colour;
    EXPECT_EQ(TStrings::GetLoad(), "load");
    EXPECT_EQ(TStrings::GetScoresName(), "names");
    // The numbers next to either end, 13 and -1 for kinds, 0 and 8 for colours, give an empty
    // text.
    EXPECT_EQ(TStrings::GetThought(13), "");
    EXPECT_EQ(TStrings::GetThought(-1), "");
    EXPECT_EQ(TStrings::GetName(0), "");
    EXPECT_EQ(TStrings::GetName(8), "");
}

TEST(WordLists, EveryLineIsDrawnIncludingAnEmptyOne) {
    ResetLanguage();
    gStrings->NamesArray = {"a", "", "c"};
    SeedTestRandom();
    std::map<std::string, int> seen;
    // With three words, 300 draws miss one of them with a chance close to zero, so a last line
    // that can't be drawn would show as a count of 2.
    for (int i = 0; i < 300; ++i) ++seen[TStrings::GetScoresName()];
    EXPECT_EQ(seen.size(), 3u);
    // The list is a global, so the made-up words must not reach the next test.
    ResetLanguage();
}

std::vector<std::string> ReadScript(const std::string& text) {
    TTextTable t;
    TTextStream in = MemoryText(text);
    ReadDialogScript(in, t);
    return Entries(t);
}

// Entry 0 of the table is dialog 1001, so 1001 and 1003 fill entries 0 and 2 with an empty one
// between. Text on the opening and closing lines is dropped and the lines between are joined with
// nothing in between: ab and cd give abcd, while ef before the closing tag is lost.
TEST(DialogScript, BodiesJoinLinesAndSkipTheirFrameLines) {
    struct TCase {
        const char* name;
        std::string script;
        std::vector<std::string> table;
    } cases[] = {
        {"gap between numbers", "<Dialog id=1001>\na\n</Dialog>\nnote\n<Dialog id=1003>\nb\n</Dialog>\n",
         {"a", "", "b"}},
        {"lines glued, closing line lost", "x <Dialog id=1001> y\nab\ncd\nef</Dialog>\n", {"abcd"}},
        {"start and end on one line", "<Dialog id=1001></Dialog>\nab\n</Dialog>\n", {"ab"}},
        {"no '>' keeps the number before",
         "<Dialog id=1002>\na\n</Dialog>\n<Dialog id=1001\nb\n</Dialog>\n", {"", "b"}},
        {"open at the end is dropped", "<Dialog id=1001>\na\n</Dialog>\n<Dialog id=1002>\nb\n", {"a"}},
        {"out of order keeps both", "<Dialog id=1003>\nc\n</Dialog>\n<Dialog id=1001>\na\n</Dialog>\n",
         {"a", "", "c"}},
        {"numbers out of range are skipped",
         "<Dialog id=1000>\nz\n</Dialog>\n<Dialog id=>\nz\n</Dialog>\n<Dialog id=-5>\nz\n</Dialog>\n"
         "<Dialog id=99999999>\nz\n</Dialog>\n<Dialog id=1002>\nb\n</Dialog>\n",
         {"", "b"}},
        {"first number without '>'", "<Dialog id=1001\nz\n</Dialog>\n", {""}},
    };
    // An opening line without '>' keeps the number read last: after 1002 its body b replaces a in
    // entry 1. With no number read before, nothing is stored. Numbers such as 1000, -5 or 99999999
    // are passed over without stretching the table.
    for (const TCase& c : cases) EXPECT_EQ(ReadScript(c.script), c.table) << c.name;
}

TEST(DialogScript, ADialogOnTheMarkedFirstLineIsFound) {
    for (TEnc enc : {TEnc::Utf8Mark, TEnc::Utf16LEMark, TEnc::Utf16BEMark}) {
        TLangFolder folder;
        // The opening tag comes right after the mark, so this first dialog would be missed if the
        // mark stayed in the line.
        folder.Put("dialogs.dat", Encode("<Dialog id=1001>\n<Ello>\xC3\xA9</Ello>\n</Dialog>\n", enc));
        LoadDialogs();
        EXPECT_EQ(gDialogText[0], "<Ello>\xC3\xA9</Ello>") << static_cast<int>(enc);
    }
}

// The shipped files as the game reads them.
TEST(LanguageTexts, ShippedFilesLoadWhole) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TDataSetScope scope(LUMO_GAME_DIR);
    // Emptied first, so the checks below see what the shipped files gave and nothing older.
    ResetLanguage();
    ResetDialogScript();
    LoadLanguageTexts();
    gStrings->LoadStrings();
    LoadDialogs();
    EXPECT_EQ(gStringText[53], "Lumo");
    EXPECT_FALSE(gTrophyText[1].empty());
    EXPECT_FALSE(gUpgradeText[1].empty());
    const TStrings& s = *gStrings;
    for (const auto* list : {&s.RedArray, &s.YellowArray, &s.BlueArray, &s.GreenArray, &s.PurpleArray,
                             &s.BrownArray, &s.SkyArray, &s.HappyArray, &s.UnhappyArray, &s.HomeArray,
                             &s.SleepArray, &s.TreesArray, &s.BeerArray, &s.EmptyArray, &s.LoadArray,
                             &s.QuestArray, &s.MagicArray, &s.SchoolArray, &s.TelescopeArray, &s.MarketArray,
                             &s.SnowballArray, &s.NamesArray}) {
        // Must stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(list->empty());
        // A mark that got through would stand in the first word of a list, so looking at the front
        // is enough.
        EXPECT_NE(list->front().compare(0, 3, "\xEF\xBB\xBF"), 0) << list->front();
    }
    auto heroPhrases = [](int id) {
        // Dialog numbers are turned into table indices by taking off the first number. An entry
        // that was not loaded reads as empty text.
        return SplitPhrases(gDialogText[id - FIRST_DIALOG_ID], {"Redrice", "Ello"}).size();
    };
    for (int id : kPuzzleDialogIds) EXPECT_GE(heroPhrases(id), 1u) << id;
    // These are lower bounds: a script may grow, but with fewer phrases the tutorial would point
    // at one that is not there.
    EXPECT_GE(heroPhrases(1004), 8u);  // the first level's tutorial points at phrases 3 to 8
    EXPECT_GE(heroPhrases(2006), 7u);  // the first snow level's at phrases 6 and 7
    // Checked for having text at all, without splitting it by the two heroes' names.
    for (int id : kVillageDialogIds) EXPECT_FALSE(gDialogText[id - FIRST_DIALOG_ID].empty()) << id;
    ResetLanguage();
    ResetDialogScript();
}

}  // namespace
