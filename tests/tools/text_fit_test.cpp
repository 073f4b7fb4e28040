// The data checker's text-fit check: phrases are laid out as the story
// bubble lays them out, and one that runs past the bubble is named with its
// overflow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/data_set.h"
#include "text_fit.h"

namespace {

std::vector<std::string> Problems(const std::string& script) {
    std::vector<std::string> problems;
    CheckStoryBubbles(script, std::string(LUMO_GAME_DIR) + "/data/fonts/font_comic.xml",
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
