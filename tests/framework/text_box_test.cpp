// Text boxes: forced breaks, word wrapping and alignment, checked on the
// positions the layout gives each character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/bmfont.h"
#include "framework/text/text_box.h"
#include "support/test_env.h"

namespace {

// Widths in the fixture font (advance + padding 3 + 5): ' ' 12, A 18, V 16,
// B 14; line pitch 26.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TBMFont::Load(FixturePath("fonts/fixture.xml"))); }
    void TearDown() override { SetBMFont(nullptr); }
};

struct Placed {
    char ch;
    int x, y;
};

std::string Describe(const std::vector<TTextBoxGlyph>& glyphs) {
    std::string s;
    for (const auto& g : glyphs)
        s += std::string(1, static_cast<char>(g.code)) + "(" + std::to_string(g.x) + "," +
             std::to_string(g.y) + ") ";
    return s;
}

std::string Describe(const std::vector<Placed>& glyphs) {
    std::string s;
    for (const auto& g : glyphs)
        s += std::string(1, g.ch) + "(" + std::to_string(g.x) + "," + std::to_string(g.y) + ") ";
    return s;
}

struct Case {
    const char* name;
    const char* text;
    int x, width, align;
    int height;
    std::vector<Placed> glyphs;  // y relative to the box top at 0
};

}  // namespace

TEST_F(TextBoxTest, LayoutTable) {
    const Case cases[] = {
        {"empty text is one line", "", 0, 100, 0, 26, {}},
        {"backslash-n breaks", "AB\\nBA", 0, 1000, 0, 52, {{'A', 0, 0}, {'B', 18, 0}, {'B', 0, 26}, {'A', 14, 26}}},
        {"carriage return breaks", "A\rB", 0, 1000, 0, 52, {{'A', 0, 0}, {'B', 0, 26}}},
        {"leading break gives an empty first line", "\\nA", 0, 1000, 0, 52, {{'A', 0, 26}}},
        {"other control characters are skipped", "A\tB", 0, 1000, 0, 26, {{'A', 0, 0}, {'B', 18, 0}}},
        {"spaces are placed and measured", "A B", 0, 1000, 0, 26, {{'A', 0, 0}, {' ', 18, 0}, {'B', 30, 0}}},
        // Line 1 "AA " reaches 48; "B" makes 62 + 14 >= 80, so "BB" moves; the
        // new line is measured from the second B on, so it holds 26 after
        // "B ", and the second A makes 62 + 18 >= 80.
        {"words wrap at the box width", "AA BB AA", 0, 80, 0, 78,
         {{'A', 0, 0}, {'A', 18, 0}, {'B', 0, 26}, {'B', 14, 26}, {'A', 0, 52}, {'A', 18, 52}}},
        {"the first word on a line never moves", "AAAAAA B", 0, 30, 0, 52,
         {{'A', 0, 0}, {'A', 18, 0}, {'A', 36, 0}, {'A', 54, 0}, {'A', 72, 0}, {'A', 90, 0}, {'B', 0, 26}}},
        // The second V moves "VV" (62 + 16 >= 67); the new line's measure
        // starts at that V, so "V " is 28 there and "B " (54 + 12 < 67)
        // stays on it. Measured from the first V it would have moved too.
        {"the walk resumes after a moved word's first character", "A VV B", 0, 67, 0, 52,
         {{'A', 0, 0}, {'V', 0, 26}, {'V', 16, 26}, {' ', 32, 26}, {'B', 44, 26}}},
        // After a forced break the line starts empty: the long word stays,
        // and the following word wraps by the new line's width.
        {"a forced break starts an empty line", "A\\nVVVVVV", 0, 40, 0, 52,
         {{'A', 0, 0}, {'V', 0, 26}, {'V', 16, 26}, {'V', 32, 26}, {'V', 48, 26}, {'V', 64, 26}, {'V', 80, 26}}},
        {"a word after a forced break wraps by its own line", "A\\nVV B", 0, 60, 0, 78,
         {{'A', 0, 0}, {'V', 0, 26}, {'V', 16, 26}, {'B', 0, 52}}},
        {"a break inside a word ends the line there", "AA\\nBB AA", 0, 80, 0, 78,
         {{'A', 0, 0}, {'A', 18, 0}, {'B', 0, 26}, {'B', 14, 26}, {'A', 0, 52}, {'A', 18, 52}}},
        // Centred on x + width / 2 = 60: "AB" is 32 wide.
        {"centred", "AB", 10, 100, 1, 26, {{'A', 44, 0}, {'B', 62, 0}}},
        {"centred on an odd width truncates", "A", 0, 101, 1, 26, {{'A', 41, 0}}},
        {"right-aligned", "AB", 10, 100, 2, 26, {{'A', 78, 0}, {'B', 96, 0}}},
        {"each wrapped line is aligned on its own", "AA BB", 0, 50, 2, 52,
         {{'A', 14, 0}, {'A', 32, 0}, {'B', 22, 26}, {'B', 36, 26}}},
        {"unknown alignment aligns left", "A", 5, 100, 7, 26, {{'A', 5, 0}}},
    };
    for (const auto& c : cases) {
        std::vector<TTextBoxGlyph> got;
        int h = LayoutTextBox(c.x, 0, c.text, c.width, c.align, got);
        EXPECT_EQ(h, c.height) << c.name;
        EXPECT_EQ(Describe(got), Describe(c.glyphs)) << c.name;
        EXPECT_EQ(DrawTextBox(c.x, 0, c.text, c.width, c.align, 0), c.height) << c.name;
    }
}

TEST_F(TextBoxTest, LayoutStartsAtTheBoxTop) {
    std::vector<TTextBoxGlyph> got;
    EXPECT_EQ(LayoutTextBox(3, 40, "A\\nB", 100, 0, got), 52);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].y, 66);
    EXPECT_EQ(got[1].x, 3);
}

TEST_F(TextBoxTest, NonAsciiCharactersAreOneCharacterEach) {
    std::vector<TTextBoxGlyph> got;
    EXPECT_EQ(LayoutTextBox(0, 0, "\xC3\xA9" "A", 100, 0, got), 26);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, 0xE9);
    EXPECT_EQ(got[1].x, 15);
}

TEST_F(TextBoxTest, CharacterWrapTable) {
    const Case cases[] = {
        {"empty", "", 0, 50, 0, 26, {}},
        // A, A fit (36); the third A would make 54 > 50; B fits exactly (50).
        {"breaks at the character that overflows", "AAAAB", 0, 50, 0, 52,
         {{'A', 0, 0}, {'A', 18, 0}, {'A', 0, 26}, {'A', 18, 26}, {'B', 36, 26}}},
        {"a character wider than the box stays", "AA", 0, 10, 0, 52, {{'A', 0, 0}, {'A', 0, 26}}},
        {"forced breaks", "A\\nB", 0, 100, 0, 52, {{'A', 0, 0}, {'B', 0, 26}}},
        {"right-aligned", "AAA", 0, 40, 2, 52, {{'A', 4, 0}, {'A', 22, 0}, {'A', 22, 26}}},
    };
    for (const auto& c : cases) {
        std::vector<TTextBoxGlyph> got;
        int h = LayoutTextBoxChars(c.x, 0, c.text, c.width, c.align, got);
        EXPECT_EQ(h, c.height) << c.name;
        EXPECT_EQ(Describe(got), Describe(c.glyphs)) << c.name;
        EXPECT_EQ(DrawTextBoxChars(c.x, 0, c.text, c.width, c.align, 0), c.height) << c.name;
    }
}
