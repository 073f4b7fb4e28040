// The game's words: the three numbered text tables and the word lists the
// villagers, the loading screen and the score tables draw from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/text/dialog_script.h"

// The interface texts (entry 53 is the game's title), the trophies' texts
// and the buildings' names and descriptions.
extern TTextTable gStringText;
extern TTextTable gTrophyText;
extern TTextTable gUpgradeText;

// Fills the three tables from data/lang/string.dat, trophy.dat and
// upgrades.dat, in that order. A missing file leaves its table as it was,
// with a log line.
void LoadLanguageTexts();

// A text of a table with each "%s" in turn replaced by the next of `values`
// (an "%s" beyond them is left as it is). A value is put in as it is: an
// "%s" inside a value is not filled.
std::string FillText(const std::string& text, const std::vector<std::string>& values);

// The numbered-table reader. Each line holds a three-digit number, one
// separator character and the text, trimmed of blanks and control
// characters at both ends; the table is as long as the largest number plus
// one, numbers that do not occur are empty, and a later line replaces an
// earlier one of the same number. A line that does not begin with a number
// is entry 0; a line whose number is negative is skipped with a log line.
void ReadTextTable(TTextStream& in, TTextTable& table, const std::string& name);

// Every line of a word list in file order, an empty line included, unchanged.
std::vector<std::string> ReadWordList(TTextStream& in);

class TStrings {
public:
    std::vector<std::string> RedArray, YellowArray, BlueArray, GreenArray, PurpleArray, BrownArray, SkyArray;
    std::vector<std::string> HappyArray, UnhappyArray, HomeArray, SleepArray, TreesArray, BeerArray, EmptyArray;
    std::vector<std::string> LoadArray, QuestArray, MagicArray, SchoolArray, TelescopeArray, MarketArray;
    std::vector<std::string> SnowballArray, NamesArray;

    // Reads data/lang/<name>.dat into list; a missing file leaves it empty,
    // with a log line.
    void Load(std::vector<std::string>& list, const std::string& name);
    // Loads all 22 lists.
    void LoadStrings();

    // A random line of a list of gStrings, each line equally likely. An
    // empty list gives "" with a log line.
    static std::string GetLoad();
    // Villagers' thoughts by kind: 0 empty, 1 happy, 2 home, 3 quest, 4 beer,
    // 5 trees, 6 unhappy, 7 market, 8 school, 9 telescope, 10 magic,
    // 11 yeti, 12 sleep; any other kind gives "".
    static std::string GetThought(int kind);
    // The lists the thoughts come from (data/lang/<name>.dat), by kind.
    static std::vector<std::string> ThoughtLists();
    // Villager names by colour: 1 red, 2 green, 3 blue, 4 yellow, 5 purple,
    // 6 brown, 7 sky; any other colour gives "".
    static std::string GetName(int colour);
    // A default name for the score tables.
    static std::string GetScoresName();
};
using TStringsPtr = std::shared_ptr<TStrings>;

extern TStringsPtr gStrings;

// The tables back to one empty entry and gStrings to a new, empty TStrings.
void ResetLanguage();
