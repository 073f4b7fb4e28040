// The typewriter: what a phrase prints, when each character shows, where it
// stands after wrapping, which colour span covers it, and the player's name.
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/core/main_loop.h"
#include "frontend/persistence/profile.h"
#include "puzzle/world/player.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/visuals.h"
#include "support/fixed_font.h"
#include "support/test_env.h"

namespace {

// Prints phrases with a font whose characters are all 10 pixels wide and whose lines are 20 apart,
// so the expected positions can be worked out by hand. A fresh player takes the place of the
// global one during each test.
class Typewriter : public ::testing::Test {
protected:
    void SetUp() override {
        BindHooks();  // the game's wiring: these read the village and the profile
        gTime = 5000;
        font_ = MakeFixedWidthFont();
        savedPlayer_ = gPlayer;
        gPlayer = std::make_shared<TPlayer>();
    }
    void TearDown() override {
        gPlayer = savedPlayer_;
        gVisualsList.Clear();
        SetBMFont(nullptr);
    }
    void SetName(const std::string& name) {
        gPlayer->Profile = std::make_shared<TProfile>();
        gPlayer->Profile->name = name;
    }
    // The printer writes the text it really prints and the resulting time back into the phrase, so
    // the phrase is kept in phrase_ for the tests to read. Each call replaces the phrase of the
    // call before.
    TDialogPrinterPtr Print(const std::string& content, int width = 1000, int delay = 0, int centred = 0) {
        phrase_ = TDialogPhrase::Create(content, "Ello");
        return TDialogPrinter::Create(0, 0, phrase_, width, centred, font_, delay);
    }
    // Copies the list so that characters can be reached by index. The pointers are shared: a time
    // changed through the result is changed for the printer as well.
    static std::vector<TDialogCharPtr> Chars(const TDialogPrinterPtr& p) {
        std::vector<TDialogCharPtr> v;
        for (auto it = p->chars.FirstLink(); it; it = it->NextLink()) v.push_back(it->Value());
        return v;
    }
    // The printed characters, with "|" where a new line starts.
    static std::string Lines(const TDialogPrinterPtr& p) {
        std::string s;
        // Starting from 0 matches the printer's own top, so the first line gets no "|" before it.
        int y = 0;
        for (const auto& c : Chars(p)) {
            if (c->y != y) s += "|";
            y = c->y;
            s += c->Char;
        }
        return s;
    }
    // The characters a colour span covers.
    static std::string Covered(const TDialogPrinterPtr& p, int mode) {
        // A span holds the ids from pos_in up to but not including pos_out; a span over characters
        // 1 and 2 has a pos_out of 3. Breaks are not characters, so they never appear in the
        // result.
        std::string s;
        for (auto t = p->tags.FirstLink(); t; t = t->NextLink())
            if (t->Value()->mode == mode)
                for (const auto& c : Chars(p))
                    if (c->id >= t->Value()->pos_in && c->id < t->Value()->pos_out) s += c->Char;
        return s;
    }

    TBMFontPtr font_;
    TDialogPhrasePtr phrase_;
    std::shared_ptr<TPlayer> savedPlayer_;
};

TEST_F(Typewriter, PhraseTimeAndCharacterTimes) {
    // The time is 1000 plus 70 for each printed character, the closing space included, plus 800
    // for each pause. "A<Pause>B" gives 1000 + 3 * 70 + 800 = 2010. Characters come 40 apart after
    // the delay, and a pause moves the ones behind it: B is due at 80 + 800 = 880. The accented
    // letter is two bytes but counts as one character.
    struct TCase {
        std::string content;
        int delay;
        std::string printed;
        int time;
        std::vector<int> charTimes;
    } cases[] = {
        {"Hi", 300, "Hi ", 1210, {340, 380, 420}},
        {"A<Pause>B", 0, "AB ", 2010, {40, 880, 920}},
        // One pause per character: the second adds to the phrase's time only.
        {"A<Pause><Pause>B", 0, "AB ", 2810, {40, 880, 920}},
        {"<Red>ab</Red>", 0, "ab ", 1210, {40, 80, 120}},
        // A written break counts in the phrase's time but takes no typing time.
        {"x\\ny", 0, "x\ry ", 1280, {40, 80, 120}},
        {"", 0, " ", 1070, {40}},
        {"caf\xC3\xA9", 0, "caf\xC3\xA9 ", 1350, {40, 80, 120, 160, 200}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.content);
        TDialogPrinterPtr p = Print(c.content, 1000, c.delay);
        EXPECT_EQ(phrase_->Content, c.printed);
        EXPECT_EQ(phrase_->Time, c.time);
        std::vector<int> times;
        for (const auto& ch : Chars(p)) times.push_back(ch->time);
        EXPECT_EQ(times, c.charTimes);
    }
}

TEST_F(Typewriter, CharactersShowOnTheClockAndDoneFollows) {
    TDialogPrinterPtr p = Print("Hi", 1000, 300);
    auto chars = Chars(p);
    p->Update(1);
    EXPECT_EQ(p->done, 0);
    gTime += 340;
    p->Update(1);
    EXPECT_EQ(chars[0]->visible, 0);  // due strictly after its time
    gTime += 1;
    p->Update(1);
    EXPECT_EQ(chars[0]->visible, 1);
    EXPECT_EQ(chars[1]->visible, 0);
    // The clock is now 421 past the start, just beyond the 420 of the closing space.
    gTime += 80;
    p->Update(1);
    EXPECT_EQ(chars[2]->visible, 1);
    EXPECT_EQ(p->done, 0);
    // done is not set by the update that shows the last character but by the one after it.
    p->Update(1);
    EXPECT_EQ(p->done, 1);
}

TEST_F(Typewriter, HurriedCharactersShowTogether) {
    TDialogPrinterPtr p = Print(std::string(100, 'a'));
    auto chars = Chars(p);
    ASSERT_EQ(chars[99]->time, 4000);
    // The same quartering that skipping a phrase does. The times are multiples of 40, so nothing
    // is lost in the cut to int.
    for (const auto& c : chars) c->time = static_cast<int>(c->time * 0.25f);
    EXPECT_EQ(chars[99]->time, 1000);
    // The closing space is the 101st character; it was due at 4040 and is now due at 1010.
    gTime += 1011;  // past the closing space too
    p->Update(1);
    for (const auto& c : chars) EXPECT_EQ(c->visible, 1);
}

TEST_F(Typewriter, WrapsWordByWordAndKeepsPositions) {
    // A word goes to a new line when the line with it and its space would reach the width. In the
    // first case "aaa bbb " takes 80 of 100, and "ccc " would make it 120. A word wider than the
    // line is neither split nor given an empty line before it.
    struct TCase {
        std::string content;
        int width;
        std::string lines;
    } cases[] = {
        {"aaa bbb ccc", 100, "aaa bbb|ccc "},
        // A word is measured with its space: "aaaa bbbb" reaches the limit.
        {"aaaa bbbb", 100, "aaaa|bbbb "},
        {"a\\nbb cc", 60, "a|bb|cc "},
        {"abcdefghijklmnop qr", 50, "abcdefghijklmnop|qr "},
        {"abcdefghijklmnop", 50, "abcdefghijklmnop "},
    };
    for (const TCase& c : cases) EXPECT_EQ(Lines(Print(c.content, c.width)), c.lines) << c.content;

    // Positions skip the breaks, written or made by wrapping.
    TDialogPrinterPtr p = Print("aaa bbb c\\nd", 70);
    // At width 70 the first line breaks after "aaa", since "aaa bbb " needs 80. The break takes
    // the place of the space and gets no id, so the first b is number 4 and the ids run on without
    // a gap.
    std::vector<int> ids;
    for (const auto& ch : Chars(p)) ids.push_back(ch->id);
    EXPECT_EQ(Lines(p), "aaa|bbb c|d ");
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    auto chars = Chars(p);
    EXPECT_EQ(chars[3]->x, 0);
    EXPECT_EQ(chars[3]->y, 20);
    EXPECT_EQ(chars[8]->x, 0);
    EXPECT_EQ(chars[8]->y, 40);
}

TEST_F(Typewriter, SpansColourExactlyTheirCharactersAcrossWraps) {
    // In the first case the line breaks between "bbb" and "ccc", and the space there becomes the
    // break, so it is missing from the covered text. The span must still take in both words and
    // stop before "d".
    struct TCase {
        std::string content;
        int width;
        int mode;
        std::string covered;
    } cases[] = {
        {"aaa <Red>bbb ccc</Red> d", 100, DIALOG_TAG_RED, "bbbccc"},
        {"<Sky>a<Pause>b</Sky>c", 1000, DIALOG_TAG_SKY, "ab"},
        {"x <Green>long word</Green>", 60, DIALOG_TAG_GREEN, "longword"},
        // Spans do not nest: the inner tags are printed.
        {"<Red>a<Blue>b</Blue></Red>", 1000, DIALOG_TAG_RED, "a<Blue>b</Blue>"},
        {"<Red>abc", 1000, DIALOG_TAG_RED, ""},
        {"<red>a</red>", 1000, DIALOG_TAG_RED, ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(Covered(Print(c.content, c.width), c.mode), c.covered) << c.content;
    // An unclosed tag colours nothing but is not printed either, whereas a tag in lower case is
    // not known as a tag and is printed as it stands.
    EXPECT_EQ(Lines(Print("<Red>abc", 1000)), "abc ");
    EXPECT_EQ(Lines(Print("<red>a</red>", 1000)), "<red>a</red> ");

    int r, g, b;
    // Mode 0 stands for text outside any span.
    DialogTagColor(0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{20, 20, 20}));
    DialogTagColor(DIALOG_TAG_YELLOW, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 150, 0}));
}

TEST_F(Typewriter, CentredLinesStandAroundTheMiddle) {
    // "ab " and "cdef " together need 80 of the 70 pixels, so they stand on two lines.
    TDialogPrinterPtr p = Print("ab cdef", 70, 0, 1);
    auto chars = Chars(p);
    // Lines "ab" (20 px) and "cdef " (50 px) centred on 35.
    EXPECT_EQ(Lines(p), "ab|cdef ");
    // Half of each line is taken from the middle: 35 - 10 = 25 and 35 - 25 = 10. The closing space
    // counts as part of the last line's width.
    EXPECT_EQ(chars[0]->x, 25);
    EXPECT_EQ(chars[2]->x, 10);
}

TEST_F(Typewriter, PlayerNameIsPrintedAsText) {
    // A name is put in as plain characters, so tags, pauses and breaks inside it have no effect
    // and are not replaced again. The time shows it: "<Pause>\n" typed as a name adds nine
    // characters at 70 each and no 800 for a pause.
    struct TCase {
        std::string name;
        std::string printed;
        int time;
    } cases[] = {
        {"Bob", "Hi Bob! ", 70 * 8 + 1000},
        {"", "Hi ! ", 70 * 5 + 1000},
        {"<Red>x</Red>", "Hi <Red>x</Red>! ", 70 * 17 + 1000},
        {"<Pause>\\n", "Hi <Pause>\\n! ", 70 * 14 + 1000},
        {"<Name>", "Hi <Name>! ", 70 * 11 + 1000},
    };
    for (const TCase& c : cases) {
        SetName(c.name);
        TDialogPrinterPtr p = Print("Hi <Name>!");
        EXPECT_EQ(phrase_->Content, c.printed) << c.name;
        EXPECT_EQ(phrase_->Time, c.time) << c.name;
        EXPECT_TRUE(p->tags.IsEmpty()) << c.name;
    }
    // Without a player the name is empty, as with an empty name in the profile.
    gPlayer = nullptr;
    Print("Hi <Name>!");
    EXPECT_EQ(phrase_->Content, "Hi ! ");
}

TEST_F(Typewriter, VeryLongPhrasePrintsWhole) {
    // 14000 words of five characters make 70000; "end" and the closing space bring it to 70004.
    // Wrapping puts breaks in place of spaces, so it does not change the count, and the span at
    // the very end must still find its letters beyond position 65535.
    std::string content;
    for (int i = 0; i < 14000; ++i) content += "word ";
    content += "<Red>end</Red>";
    TDialogPrinterPtr p = Print(content, 220);
    EXPECT_EQ(phrase_->Time, 70 * 70004 + 1000);
    EXPECT_EQ(Covered(p, DIALOG_TAG_RED), "end");
}

TEST_F(Typewriter, PrinterIsAnEffectItsOwnerDrawsAndRetires) {
    TDialogPrinterPtr p = Print("Hi");
    EXPECT_TRUE(gVisualsList.Contains(p));
    // Not drawable keeps the printer out of the general drawing passes although it is on the list
    // and gets its updates there.
    EXPECT_EQ(p->Drawable, 0);
    EXPECT_EQ(p->Over, 1);
    p->Death = 1;
    TVisuals::UpdateVisuals(1);
    EXPECT_FALSE(gVisualsList.Contains(p));
}

TEST_F(Typewriter, PhrasesAreNumberedFromTheCounter) {
    // The counter is raised before it is used, so starting from 0 the first phrase is number 1.
    gPhraseCounter = 0;
    auto a = TDialogPhrase::Create("abc", "Ello");
    auto b = TDialogPhrase::Create("d", "Redrice");
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    // No printer has been made, so there is no closing space yet: 70 * 3 + 1000.
    EXPECT_EQ(a->Time, 1210);
    EXPECT_EQ(b->Author, "Redrice");
}

TEST(Speakers, SlotsAreFilledByInit) {
    TAuthor::Init();
    // The first three slots keep -146 as their first number while the second rises by 146 from
    // -111; the last three keep -146 as their second number while the first rises by 146 from 0.
    const int expected[6][2] = {{-146, -111}, {-146, 35}, {-146, 181}, {0, -146}, {146, -146}, {292, -146}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gAuthorSlots[i][0], expected[i][0]);
        EXPECT_EQ(gAuthorSlots[i][1], expected[i][1]);
    }
    auto a = TAuthor::Create("Orbus");
    EXPECT_EQ(a->name, "Orbus");
    EXPECT_EQ(a->x, 0);
}

}  // namespace
