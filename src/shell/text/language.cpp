#include "shell/text/language.h"

#include "framework/core/string_fields.h"
#include "platform/random.h"

TTextTable gStringText;
TTextTable gTrophyText;
TTextTable gUpgradeText;
TStringsPtr gStrings = std::make_shared<TStrings>();

namespace {

const char kLangFolder[] = "data/lang/";

// The byte offset just past the first n code points of s.
size_t SkipCodePoints(const std::string& s, size_t n) {
    size_t pos = 0;
    while (n-- > 0 && pos < s.size()) NextCodePoint(s, pos);
    return pos;
}

std::string TrimControls(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

void LoadTable(TTextTable& table, const std::string& file) {
    std::string path = kLangFolder + file;
    TTextStreamPtr in = TextFileReader::CreateStream(path, 1, 0);
    if (!in) {
        ReportLanguageFault("Language file not found: " + path);
        return;
    }
    ReadTextTable(*in, table, path);
}

std::string Pick(const std::vector<std::string>& list, const char* name) {
    if (list.empty()) {
        ReportLanguageFault(std::string("Word list ") + name + " is empty");
        return std::string();
    }
    return list[static_cast<size_t>(Rand(0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

void ReadTextTable(TTextStream& in, TTextTable& table, const std::string& name) {
    struct TEntry {
        int number;
        std::string text;
    };
    std::vector<TEntry> entries;
    int largest = 0;
    while (!in.Eof()) {
        std::string line = in.ReadLine();
        if (in.LineCut())
            ReportLanguageFault(name + ": a line longer than " + std::to_string(TTextStream::kMaxLineBytes) +
                                " bytes is cut there");
        size_t digits = SkipCodePoints(line, 3);
        int number = StringToInt(line.substr(0, digits));
        if (number < 0) {
            ReportLanguageFault(name + ": negative entry number in \"" + line + "\", line skipped");
            continue;
        }
        if (number > largest) largest = number;
        entries.push_back({number, TrimControls(line.substr(SkipCodePoints(line, 4)))});
    }
    if (largest + 1 > table.Size()) table.Resize(largest + 1);
    for (const TEntry& e : entries) table.Set(e.number, e.text);
}

std::vector<std::string> ReadWordList(TTextStream& in) {
    std::vector<std::string> lines;
    while (!in.Eof()) lines.push_back(in.ReadLine());
    return lines;
}

void LoadLanguageTexts() {
    LoadTable(gStringText, "string.dat");
    LoadTable(gTrophyText, "trophy.dat");
    LoadTable(gUpgradeText, "upgrades.dat");
}

void TStrings::Load(std::vector<std::string>& list, const std::string& name) {
    std::string path = kLangFolder + name + ".dat";
    TTextStreamPtr in = TextFileReader::CreateStream(path, 1, 0);
    if (!in) {
        ReportLanguageFault("Word list not found: " + path);
        return;
    }
    std::vector<std::string> lines = ReadWordList(*in);
    list.insert(list.end(), lines.begin(), lines.end());
}

void TStrings::LoadStrings() {
    Load(RedArray, "reds");
    Load(YellowArray, "yellows");
    Load(BlueArray, "blues");
    Load(GreenArray, "greens");
    Load(PurpleArray, "purples");
    Load(BrownArray, "browns");
    Load(SkyArray, "skyes");
    Load(HappyArray, "happy");
    Load(UnhappyArray, "unhappy");
    Load(HomeArray, "home");
    Load(SleepArray, "sleep");
    Load(BeerArray, "beer");
    Load(TreesArray, "trees");
    Load(EmptyArray, "empty");
    Load(LoadArray, "load");
    Load(QuestArray, "quest");
    Load(MagicArray, "magic");
    Load(SchoolArray, "school");
    Load(MarketArray, "market");
    Load(TelescopeArray, "telescope");
    Load(SnowballArray, "yeti");
    Load(NamesArray, "names");
}

std::string TStrings::GetLoad() { return Pick(gStrings->LoadArray, "load"); }

std::string TStrings::GetThought(int kind) {
    const TStrings& s = *gStrings;
    switch (kind) {
    case 0: return Pick(s.EmptyArray, "empty");
    case 1: return Pick(s.HappyArray, "happy");
    case 2: return Pick(s.HomeArray, "home");
    case 3: return Pick(s.QuestArray, "quest");
    case 4: return Pick(s.BeerArray, "beer");
    case 5: return Pick(s.TreesArray, "trees");
    case 6: return Pick(s.UnhappyArray, "unhappy");
    case 7: return Pick(s.MarketArray, "market");
    case 8: return Pick(s.SchoolArray, "school");
    case 9: return Pick(s.TelescopeArray, "telescope");
    case 10: return Pick(s.MagicArray, "magic");
    case 11: return Pick(s.SnowballArray, "yeti");
    case 12: return Pick(s.SleepArray, "sleep");
    default: return std::string();
    }
}

std::string TStrings::GetName(int colour) {
    const TStrings& s = *gStrings;
    switch (colour) {
    case 1: return Pick(s.RedArray, "reds");
    case 2: return Pick(s.GreenArray, "greens");
    case 3: return Pick(s.BlueArray, "blues");
    case 4: return Pick(s.YellowArray, "yellows");
    case 5: return Pick(s.PurpleArray, "purples");
    case 6: return Pick(s.BrownArray, "browns");
    case 7: return Pick(s.SkyArray, "skyes");
    default: return std::string();
    }
}

std::string TStrings::GetScoresName() { return Pick(gStrings->NamesArray, "names"); }

void ResetLanguage() {
    gStringText.Clear();
    gTrophyText.Clear();
    gUpgradeText.Clear();
    gStrings = std::make_shared<TStrings>();
}
