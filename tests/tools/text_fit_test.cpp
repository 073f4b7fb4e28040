// The data checker's text-fit check: phrases are laid out as the story
// bubble lays them out, and one that runs past the bubble is named with its
// overflow.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "frontend/persistence/scores_file.h"
#include "support/data_set.h"
#include "text_fit.h"

namespace {

std::vector<std::string> Problems(const std::string& script) {
    std::vector<std::string> problems;
    CheckStoryBubbles(script, std::string(LUMO_GAME_DIR) + "/data/fonts/font_comic.xml",
                      [&](const std::string& p) { problems.push_back(p); });
    return problems;
}

// The generated font file of a font id: FONT_POPUP is data/fonts/font_popup.xml.
std::string FontFile(const char* id) {
    std::string file(id);
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(LUMO_GAME_DIR) + "/data/fonts/" + file + ".xml";
}

// The ids of the texts the check reports as overflowing the box.
std::vector<std::string> Overflowing(const TLaidBox& box, const std::vector<TFitText>& texts) {
    std::vector<std::string> ids;
    CheckLaidTexts(box, texts, FontFile(box.box.font), [&](const std::string& p) {
        const std::string head = "text fit: ";
        ids.push_back(p.substr(head.size(), p.find(" overflows") - head.size()));
    });
    return ids;
}

TLaidBox TutorialHint(int pointer) {
    for (const TLaidGroup& g : TutorialHintBoxes())
        if (g.name == "tutorial hint " + std::to_string(pointer)) return g.laid;
    ADD_FAILURE() << "no tutorial hint " << pointer;
    return kMessageBox;
}

// The program folder's file of a resource id, read from its res.xml.
std::string GameFile(const std::string& id) {
    std::ifstream in(std::string(LUMO_GAME_DIR) + "/res.xml");
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    if (!std::regex_search(xml, m, std::regex("id=\"" + id + "\" path=\"([^\"]+)\""))) return "";
    return std::string(LUMO_GAME_DIR) + "/" + m[1].str();
}

// A PNG's size from its header.
bool PngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    return true;
}

// What CheckPlacedFigures reports, with pictures read as `grow` times their size.
std::vector<std::string> PlacedProblems(const std::string& grown, int grow) {
    std::vector<std::string> problems;
    CheckPlacedFigures(
        GameFile,
        [&](const std::string& path, int& w, int& h) {
            if (!PngSize(path, w, h)) return false;
            if (!grown.empty() && path.find(grown) != std::string::npos) w *= grow, h *= grow;
            return true;
        },
        [&](const std::string& p) { problems.push_back(p); });
    return problems;
}

}  // namespace

TEST(TextFit, TooLongPhraseIsNamedWithItsOverflow) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    std::vector<std::string> problems = Problems(std::string(LUMO_FIXTURES) + "/text_fit/dialogs.dat");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("dialog 1001 phrase 2 (Redrice)"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("story bubble"), std::string::npos);
    EXPECT_NE(problems[0].find("px down"), std::string::npos);
}

TEST(TextFit, ShippedDialogsFitAndMissingFilesAreReported) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    EXPECT_EQ(Problems(std::string(LUMO_GAME_DIR) + "/data/lang/dialogs.dat"), std::vector<std::string>{});
    EXPECT_EQ(Problems("no/such/dialogs.dat").size(), 1u);
}

// Message boxes and the loading hint: the same layout the game draws with,
// checked against the box's inner area.
TEST(TextFit, LaidTextsAreMeasuredAgainstTheirBox) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    const std::string fonts = std::string(LUMO_GAME_DIR) + "/data/fonts/";
    const std::string longWord(60, 'W');
    struct Case {
        const TLaidBox* box;
        std::string font;
        std::string text;
        const char* expected;  // part of the report, or nullptr when it fits
    } cases[] = {
        {&kMessageBox, "font_popup.xml", "Do you really want to leave?", nullptr},
        {&kMessageBox, "font_popup.xml", longWord, "px across"},
        {&kMessageBox, "font_popup.xml",
         "One line.\\nTwo lines.\\nThree lines.\\nFour lines.\\nFive lines are more than the box holds.", "px down"},
        {&kLoadingHint, "font_comics.xml", "Tip: a short hint.", nullptr},
        {&kLoadingHint, "font_comics.xml",
         "Tip: a hint that goes on and on about crates, colours, coins, lumlings, huts, villages and parasites "
         "until it needs three lines on the loading screen, which leaves it below the bottom edge.",
         "px down"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        CheckLaidTexts(*c.box, {{"fixture", c.text}}, fonts + c.font,
                       [&](const std::string& p) { problems.push_back(p); });
        if (!c.expected) {
            EXPECT_TRUE(problems.empty()) << c.text << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find("fixture overflows the " + std::string(c.box->box.name)), std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

TEST(TextFit, NumberedTextsNameMissingEntries) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    std::vector<std::string> problems;
    auto report = [&](const std::string& p) { problems.push_back(p); };
    std::vector<TFitText> texts =
        NumberedTexts(std::string(LUMO_GAME_DIR) + "/data/lang/string.dat", {23, 9999}, report);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].id, "string.dat 23");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no text 9999"), std::string::npos);
    EXPECT_TRUE(ListTexts("no/such/load.dat", report).empty());
    EXPECT_EQ(problems.size(), 2u);
}

// Each interface box, measured as it is drawn, names exactly the fixture
// texts that do not fit it: a question of three lines in the message box, a
// hint too long for the room left of the build dialog's arrow, a loading
// hint that wraps to a second line.
TEST(TextFit, EachBoxNamesTheFixtureTextsThatOverflowIt) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    const std::string fixtures = std::string(LUMO_FIXTURES) + "/text_fit/";
    auto report = [](const std::string& p) { ADD_FAILURE() << p; };
    const struct Case {
        const char* what;
        TLaidBox box;
        std::vector<TFitText> texts;
        std::vector<std::string> overflowing;
    } cases[] = {
        {"message box", kMessageBox, NumberedTexts(fixtures + "string.dat", {23, 56}, report), {"string.dat 56"}},
        {"build dialog hint", TutorialHint(4), NumberedTexts(fixtures + "string.dat", {22}, report), {"string.dat 22"}},
        {"PLAY hint", TutorialHint(1), NumberedTexts(fixtures + "string.dat", {11}, report), {}},
        {"loading hint", kLoadingHint, ListTexts(fixtures + "load.dat", report), {"load.dat line 2"}},
        {"change-player link", kChangePlayerLink,
         {{"fits", "Change player"}, {"too wide", "Change player, or make a brand new one today"}},
         {"too wide"}},
        {"level select's note", kLevelPickNote,
         {{"fits", "Pick a level to see its records."},
          {"too tall", "Pick a level to see its records, its best players, their scores and how long each took"}},
         {"too tall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Overflowing(c.box, c.texts), c.overflowing);
    }
}

// The shipped interface texts fit every box they are drawn in.
TEST(TextFit, ShippedInterfaceTextsFitTheirBoxes) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    auto report = [](const std::string& p) { ADD_FAILURE() << p; };
    const std::vector<TBoxTexts> boxes = InterfaceTextBoxes(std::string(LUMO_GAME_DIR) + "/data/lang", report);
    for (const TBoxTexts& b : boxes) {
        SCOPED_TRACE(b.box.box.name);
        EXPECT_FALSE(b.texts.empty());
        EXPECT_EQ(Overflowing(b.box, b.texts), std::vector<std::string>{});
    }
}

// The coin figure in its plate, the skips left on the game-over sign, the
// story board's text beside its portraits and the trophy pop-up beside the
// board fit as shipped; a picture that grows past its box is named with the
// box.
TEST(TextFit, PlacedFiguresFitTheirBoxesAndAMisfitNamesItsBox) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    EXPECT_EQ(PlacedProblems("", 1), std::vector<std::string>{});
    const struct {
        const char* grown;
        const char* named;
    } cases[] = {{"skip2.png", "skips left (IMAGE_SKIP2)"},
                 {"frame_02.png", "text column"},
                 {"frame_04.png", "trophy pop-up"}};
    for (const auto& c : cases) {
        const std::vector<std::string> problems = PlacedProblems(c.grown, 3);
        ASSERT_FALSE(problems.empty()) << c.grown;
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
    }
}

// A villager's thought on the paper its scroll unrolls for it: every shipped
// thought fits, the tails of its last line above the lower roll; a paper a
// few pixels short of the thought, or a word wider than the paper, is named.
TEST(TextFit, ThoughtsFitTheVillagersScroll) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(GameFile("IMAGE_GUI_SCROLL_TOP"), w, h));
    auto report = [](const std::string& p) { ADD_FAILURE() << p; };
    const std::vector<TFitText> thoughts = ThoughtTexts(std::string(LUMO_GAME_DIR) + "/data/lang", report);
    EXPECT_GT(thoughts.size(), 13u) << "every list of thoughts is read";
    const TLaidBox scroll = VillagerScrollBox(w);
    EXPECT_EQ(Overflowing(scroll, thoughts), std::vector<std::string>{});

    const std::vector<TFitText> two = {{"two lines", "Where will I sleep tonight? Under the stars again?"}};
    TLaidBox shortPaper = scroll;
    shortPaper.grow = [](int height, int) { return height - 5; };
    EXPECT_EQ(Overflowing(shortPaper, two), std::vector<std::string>{"two lines"});
    EXPECT_EQ(Overflowing(scroll, {{"too wide", std::string(40, 'W')}}), std::vector<std::string>{"too wide"});
}

// The high scores' ranks stand clear of the names as shipped; a rank column
// that runs up to the names' x is named rank by rank.
TEST(TextFit, HighScoreRanksStandClearOfTheNames) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
    std::vector<std::string> problems;
    auto report = [&](const std::string& p) { problems.push_back(p); };
    const std::string font = FontFile("FONT_HIGH_SCORES");
    EXPECT_EQ(CheckScoreRanks(font, TScores::kRankX, TScores::kRankWidth, TScores::kNameX, report), 0);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(CheckScoreRanks(font, TScores::kNameX - 24, 24, TScores::kNameX, report), 8);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("rank 1 ends at x"), std::string::npos) << problems[0];
}
