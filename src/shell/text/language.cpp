/*
 * Turns the language files into numbered text tables and word lists, and hands out random lines
 * from those lists. Files are opened with byte-order-mark detection on; one that cannot be opened
 * is reported and leaves its target untouched. The static getters read gStrings and not an object
 * of the caller's, so LoadStrings has to run on the object gStrings points to before they have
 * lines to pick from. After ResetLanguage the lists are empty and must be loaded again.
 */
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

// Works on bytes. The casts matter where char is signed: the bytes of a non-ASCII UTF-8 character
// are 128 or more and would otherwise compare as negative and be trimmed. A text of blanks alone
// gives an empty string.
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
    // Has to come first: with no lines the upper bound passed to Rand would be -1 and the index
    // would fall outside the list.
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
        // For "120 Title" the first three code points give 120 and the text starts after the
        // fourth, leaving "Title"; the separator itself is not checked.
        size_t digits = SkipCodePoints(line, 3);
        int number = StringToInt(line.substr(0, digits));
        if (number < 0) {
            ReportLanguageFault(name + ": negative entry number in \"" + line + "\", line skipped");
            continue;
        }
        if (number > largest) largest = number;
        entries.push_back({number, TrimControls(line.substr(SkipCodePoints(line, 4)))});
    }
    // Only lengthens: a table that is already longer keeps its size, and its entries whose numbers
    // do not occur in the file stay as they were.
    if (largest + 1 > table.Size()) table.Resize(largest + 1);
    for (const TEntry& e : entries) table.Set(e.number, e.text);
}

std::vector<std::string> ReadWordList(TTextStream& in) {
    std::vector<std::string> lines;
    while (!in.Eof()) lines.push_back(in.ReadLine());
    return lines;
}

// Searches the original text and never the result, which is why an "%s" inside a value survives.
// For "%s of %s" with 3 and 5, the first match at 0 gives "3" and moves from to 2, the second at 6
// gives "3 of 5" and moves it to 8, the end.
std::string FillText(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        out += text.substr(from, at - from) + value;
        from = at + 2;
    }
    return out + text.substr(from);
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
    // Appends, so loading twice into the same object doubles its lines.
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

namespace {

// A list of TStrings and the file it is read from.
struct TNamedList {
    // A pointer to member names the list without tying it to one object; PickListed applies it to
    // whatever gStrings holds at the time of the call.
    std::vector<std::string> TStrings::*list;
    const char* name;
};

// The thoughts by kind (0 to 12) and the names by colour (1 to 7).
const TNamedList kThoughts[] = {
    {&TStrings::EmptyArray, "empty"},     {&TStrings::HappyArray, "happy"},   {&TStrings::HomeArray, "home"},
    {&TStrings::QuestArray, "quest"},     {&TStrings::BeerArray, "beer"},     {&TStrings::TreesArray, "trees"},
    {&TStrings::UnhappyArray, "unhappy"}, {&TStrings::MarketArray, "market"}, {&TStrings::SchoolArray, "school"},
    {&TStrings::TelescopeArray, "telescope"}, {&TStrings::MagicArray, "magic"}, {&TStrings::SnowballArray, "yeti"},
    {&TStrings::SleepArray, "sleep"},
};
// The index is the colour number less one, so the order must stay: colour 4 reads index 3, the
// yellows.
const TNamedList kColourNames[] = {
    {&TStrings::RedArray, "reds"},       {&TStrings::GreenArray, "greens"}, {&TStrings::BlueArray, "blues"},
    {&TStrings::YellowArray, "yellows"}, {&TStrings::PurpleArray, "purples"}, {&TStrings::BrownArray, "browns"},
    {&TStrings::SkyArray, "skyes"},
};

// A random line of the list numbered n in a table numbered from `first`, ""
// when n is outside the table.
template <size_t N>
std::string PickListed(const TNamedList (&table)[N], int n, int first) {
    if (n < first || n - first >= static_cast<int>(N)) return std::string();
    const TNamedList& e = table[n - first];
    return Pick((*gStrings).*e.list, e.name);
}

}  // namespace

std::string TStrings::GetThought(int kind) { return PickListed(kThoughts, kind, 0); }

std::vector<std::string> TStrings::ThoughtLists() {
    std::vector<std::string> names;
    for (const TNamedList& e : kThoughts) names.push_back(e.name);
    return names;
}

std::string TStrings::GetName(int colour) { return PickListed(kColourNames, colour, 1); }

std::string TStrings::GetScoresName() { return Pick(gStrings->NamesArray, "names"); }

void ResetLanguage() {
    gStringText.Clear();
    gTrophyText.Clear();
    gUpgradeText.Clear();
    // Code still holding the earlier pointer keeps the old lists; the getters use the new ones.
    gStrings = std::make_shared<TStrings>();
}
