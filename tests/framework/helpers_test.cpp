/*
 * Pins down the small helpers for text fields, numbers, easing, random picks, stacks and saved
 * strings. Most tests walk a table or a few literal calls, chosen at the limits where a result
 * changes. The saved-string tests write to a memory stream, rewind it with Seek(0) and read it
 * back, since reading starts at the stream's current position. One of them compares raw bytes
 * instead, so a change that reader and writer share is noticed too.
 */
#include "framework/core/helpers.h"

#include <gtest/gtest.h>

#include "framework/core/save_strings.h"
#include "framework/core/stack.h"
#include "framework/core/string_fields.h"
#include "support/test_env.h"

namespace {

TEST(StringFields, FieldsAndCollapsing) {
    EXPECT_EQ(FieldOf(1, "10 20 30", " "), "10");
    EXPECT_EQ(FieldOf(2, "10 20 30", " "), "20");
    EXPECT_EQ(FieldOf(3, "10 20 30", " "), "30");
    // Fields are numbered from 1. A number past the end and an empty field both give an empty
    // string, so only FieldCount tells them apart. It returns separators plus one, which makes 1
    // for empty text.
    EXPECT_EQ(FieldOf(4, "10 20 30", " "), "");
    EXPECT_EQ(FieldOf(2, "a::b::c", "::"), "b");
    EXPECT_EQ(FieldOf(2, "a,,b", ","), "");
    EXPECT_EQ(FieldCount("10 20 30", " "), 3);
    EXPECT_EQ(FieldCount("", " "), 1);
    EXPECT_EQ(FieldCount("a,,b", ","), 3);

    // Runs of the separator shrink to one, and white space at the ends goes, tabs and line ends
    // included. Other separators stay at the ends: "abababx" keeps its leading "ab".
    EXPECT_EQ(CollapseSeparators("  1   2 ", " "), "1 2");
    EXPECT_EQ(CollapseSeparators("\t1     2\r\n", " "), "1 2");
    EXPECT_EQ(CollapseSeparators("a,,,,,b,c", ","), "a,b,c");
    EXPECT_EQ(CollapseSeparators("abababx", "ab"), "abx");
    EXPECT_EQ(CollapseSeparators("   ", " "), "");
}

TEST(StringFields, NumberReading) {
    // Reading skips leading spaces and stops at the first character that does not fit: "%102"
    // reads binary 10 and gives 2. A leading $ means hexadecimal, also after a sign. 4294967297 is
    // 2^32 + 1 and wraps to 1.
    struct {
        const char* text;
        int value;
    } ints[] = {{"42", 42}, {"  -17", -17}, {"+5", 5}, {"$ff", 255}, {"$1G", 1}, {"%1011", 11},
                {"%102", 2}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-$10", -16}, {"4294967297", 1}};
    for (const auto& c : ints) EXPECT_EQ(StringToInt(c.text), c.value) << c.text;
    EXPECT_FLOAT_EQ(StringToFloat(" 1.25x"), 1.25f);
    EXPECT_FLOAT_EQ(StringToFloat("-3e2"), -300.0f);
    EXPECT_FLOAT_EQ(StringToFloat("x1"), 0.0f);
}

TEST(Helpers, FormatThousands) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. It also
    // has no positive counterpart, so formatting cannot simply negate it.
    struct {
        int n;
        const char* text;
    } cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                 {1234567, "1,234,567"}, {100000, "100,000"}, {-1234, "-1,234"},
                 {2147483647, "2,147,483,647"}, {-2147483647 - 1, "-2,147,483,648"}};
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.n), c.text) << c.n;
}

TEST(Helpers, SmallMaths) {
    EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(PointDistance(1, 1, 4, 5), 5);
    EXPECT_EQ(ColorRed(0x80FF4020), 0xFF);
    EXPECT_EQ(ColorGreen(0x80FF4020), 0x40);
    EXPECT_EQ(ColorBlue(0x80FF4020), 0x20);
    EXPECT_FLOAT_EQ(EaseToward(0, 10, 4), 2.5f);
    // Approach covers a quarter of the remaining distance when the divisor is 4: 10 + (0 - 10) / 4
    // = 7.5.
    EXPECT_FLOAT_EQ(Approach(0, 10, 4), 2.5f);
    EXPECT_FLOAT_EQ(Approach(10, 0, 4), 7.5f);
    EXPECT_FLOAT_EQ(Approach(7, 7, 4), 7);  // already there: stays at the target
    EXPECT_FLOAT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Clamp(-5, 0, 3), 0);
    // The limits differ between the two: a width of 10 puts x = 10 out of bounds here, while
    // PointInRect still counts 10 as inside.
    EXPECT_EQ(IsOutOfBounds(0, 0, 10, 10), 0);
    EXPECT_EQ(IsOutOfBounds(10, 0, 10, 10), 1);
    EXPECT_EQ(IsOutOfBounds(0, -1, 10, 10), 1);
    EXPECT_EQ(PointInRect(10, 5, 0, 0, 10, 10), 1);  // edges included
    EXPECT_EQ(PointInRect(11, 5, 0, 0, 10, 10), 0);
}

TEST(Helpers, RiseToAndFallToStopAtTheBoundAndSayWhenThere) {
    struct Case {
        bool rise;
        float start, step, bound;
        float after;
        bool there;
    } cases[] = {
        {true, 0.5f, 0.25f, 1, 0.75f, false},
        {true, 0.9f, 0.25f, 1, 1, true},  // overshoot stops on the bound
        {true, 1, 0, 1, 1, true},         // already there
        {false, 0.5f, 0.25f, 0, 0.25f, false},
        {false, 0.1f, 0.25f, 0, 0, true},
    };
    for (const Case& c : cases) {
        // The value is changed through a reference, so each row works on its own copy and both the
        // result and the changed value are checked.
        float v = c.start;
        const bool there = c.rise ? RiseTo(v, c.step, c.bound) : FallTo(v, c.step, c.bound);
        EXPECT_EQ(there, c.there) << c.start;
        EXPECT_FLOAT_EQ(v, c.after) << c.start;
    }
}

TEST(Helpers, RandomShortcutsStayInRange) {
    SeedTestRandom();
    bool sawPlus = false, sawMinus = false, sawZero = false;
    for (int i = 0; i < 500; ++i) {
        int s = RandSign();
        EXPECT_TRUE(s == 1 || s == -1);
        (s > 0 ? sawPlus : sawMinus) = true;
        // The third argument divides both ends of the range, 10 / 2 to 20 / 2; a scale of 0, as
        // used for RndScaled below, leaves the range as it is.
        int v = RandScaled(10, 20, 2);  // Rand(5, 10)
        EXPECT_GE(v, 5);
        EXPECT_LE(v, 10);
        float f = RndScaled(10, 20, 0);
        EXPECT_GE(f, 10);
        EXPECT_LE(f, 20);
        int c = RandChance(1, 3);
        sawZero = sawZero || c == 0;
        EXPECT_LE(c, 3);
    }
    EXPECT_TRUE(sawPlus && sawMinus && sawZero);

    std::vector<std::shared_ptr<int>> items{std::make_shared<int>(1), std::make_shared<int>(2), nullptr};
    // Null entries are passed over. With one null among three, 50 plain picks would miss it by
    // luck about twice in a billion runs. A list with nothing but nulls gives null.
    for (int i = 0; i < 50; ++i) EXPECT_NE(RandomElement(items), nullptr);
    EXPECT_EQ(RandomElement(std::vector<std::shared_ptr<int>>{nullptr}), nullptr);
}

TEST(Stacks, LifoAndQueue) {
    LIFO<int> lifo;
    EXPECT_EQ(lifo.IsEmpty(), 1);
    EXPECT_EQ(lifo.Pop(), nullptr);
    for (int i = 1; i <= 3; ++i) lifo.Push(std::make_shared<int>(i));
    // Peek counts from the item that Pop would return next: the newest in LIFO, the oldest in
    // LILO. Past the last item it returns null.
    EXPECT_EQ(*lifo.Peek(0), 3);
    EXPECT_EQ(*lifo.Peek(2), 1);
    EXPECT_EQ(lifo.Peek(3), nullptr);
    EXPECT_EQ(*lifo.Pop(), 3);
    EXPECT_EQ(*lifo.Pop(), 2);
    lifo.Clear();
    EXPECT_EQ(lifo.IsEmpty(), 1);

    LILO<int> queue;
    for (int i = 1; i <= 3; ++i) queue.Push(std::make_shared<int>(i));
    EXPECT_EQ(*queue.Peek(0), 1);
    EXPECT_EQ(*queue.Pop(), 1);
    EXPECT_EQ(*queue.Pop(), 2);
    EXPECT_EQ(*queue.Pop(), 3);
    EXPECT_EQ(queue.First, nullptr);  // emptied: the tail goes too
    // Pushing after the queue ran empty checks that the new item becomes the head and is not hung
    // on a node already removed.
    queue.Push(std::make_shared<int>(4));
    EXPECT_EQ(*queue.Pop(), 4);
    EXPECT_EQ(queue.Pop(), nullptr);

    // A long stack is released without deep recursion.
    LIFO<int> big;
    // The number of nodes is what matters here, so null items will do. The release happens when
    // the test's scope ends.
    for (int i = 0; i < 300000; ++i) big.Push(nullptr);
}

std::string Bytes(const TMemoryStream& s) { return std::string(s.Data().begin(), s.Data().end()); }

// The layout is a four-byte length, low byte first, then two bytes per unit for wide strings or
// one for byte strings. The expected strings are given explicit sizes because they contain zero
// bytes.
TEST(SaveStrings, ExactBytes) {
    TMemoryStream wide, narrow;
    WriteWideString(wide, "Ab");
    WriteByteString(narrow, "Ab");
    EXPECT_EQ(Bytes(wide), std::string("\x02\0\0\0A\0b\0", 8));
    EXPECT_EQ(Bytes(narrow), std::string("\x02\0\0\0Ab", 6));
    TMemoryStream empty;
    WriteWideString(empty, "");
    EXPECT_EQ(Bytes(empty), std::string("\0\0\0\0", 4));
    TMemoryStream latin;
    WriteByteString(latin, "\xc3\xa9");  // e acute: one byte, its low 8 bits
    EXPECT_EQ(Bytes(latin), std::string("\x01\0\0\0\xe9", 5));
}

TEST(SaveStrings, RoundTrips) {
    const std::string texts[] = {"", "Ab", "Zo\xc3\xab", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd",
                                 "\xf0\x9f\x98\x80 smile"};
    for (const auto& t : texts) {
        TMemoryStream s;
        WriteWideString(s, t);
        s.Seek(0);
        // The text must come back as the same UTF-8, including the emoji, which takes two UTF-16
        // units. Reaching the end shows that the stored length covered all of it.
        EXPECT_EQ(ReadWideString(s), t);
        EXPECT_TRUE(s.Eof());
    }
    // Byte strings keep Latin-1 text.
    TMemoryStream s;
    WriteByteString(s, "caf\xc3\xa9");
    WriteByteString(s, "");
    s.Seek(0);
    // The second read starts where the first stopped, so a wrong length in the first string would
    // spoil the second.
    EXPECT_EQ(ReadByteString(s), "caf\xc3\xa9");
    EXPECT_EQ(ReadByteString(s), "");
}

TEST(SaveStrings, DamagedLengthsFailCleanly) {
    struct {
        const char* what;
        int32_t length;
        int payload;  // bytes after the length
    } cases[] = {
        {"negative", -1, 16},
        {"longer than the data left", 5, 8},
        {"huge", 0x7FFFFFFF, 16},
        {"over the cap", kMaxSavedStringLength + 1, 16},
    };
    // Length 5 over 8 bytes separates the two formats: a wide string needs 10 bytes and must
    // throw, a byte string needs 5 and fits, so it is skipped.
    for (const auto& c : cases) {
        for (bool wide : {true, false}) {
            TMemoryStream s;
            WriteInt(s, c.length);
            for (int i = 0; i < c.payload; ++i) WriteByte(s, 'x');
            s.Seek(0);
            if (wide)
                EXPECT_THROW(ReadWideString(s), TStreamError) << c.what;
            else if (c.length <= c.payload && c.length >= 0)
                continue;  // a byte string of that length fits
            else
                EXPECT_THROW(ReadByteString(s), TStreamError) << c.what;
        }
    }
    // Two bytes cannot hold the four-byte length, so the failure comes before any text is read.
    TMemoryStream truncated(std::vector<uint8_t>{2, 0});
    EXPECT_THROW(ReadWideString(truncated), TStreamError);
    TMemoryStream odd(std::vector<uint8_t>{0, 0xD8, 'A', 0});  // lone surrogate
    TMemoryStream loneSurrogate;
    WriteInt(loneSurrogate, 2);
    WriteBytes(loneSurrogate, odd.Data().data(), 4);
    loneSurrogate.Seek(0);
    // The unpaired unit 0xD800 becomes U+FFFD, the bytes ef bf bd, and the "A" after it is kept.
    // The literal is split because "\xbdA" would be read as one longer hex escape.
    EXPECT_EQ(ReadWideString(loneSurrogate), "\xef\xbf\xbd" "A");
}

}  // namespace
