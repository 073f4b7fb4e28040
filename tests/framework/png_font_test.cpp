// The PNG image font: its glyph table, height and text width.
#include <gtest/gtest.h>

#include <vector>

#include "framework/text/png_font.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// Writes <name>.png (a 40x40 opaque atlas) and <name>.fnt with the given
// header and glyph records (code, x, y, width, height).
void WriteFont(const std::string& name, int spacing, int h0, int count, const std::vector<std::vector<int>>& records) {
    TPixmapPtr atlas = CreatePixmap(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) atlas->WritePixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 6) << 16);
    ASSERT_TRUE(SavePixmapPNG(atlas, name + ".png"));
    TStreamPtr s = WriteStream(name + ".fnt");
    ASSERT_TRUE(s);
    WriteInt(*s, spacing);
    WriteInt(*s, h0);
    WriteInt(*s, count);
    WriteInt(*s, 0);
    for (const auto& r : records)
        for (int v : r) WriteInt(*s, v);
    CloseStream(s);
}

}  // namespace

TEST(PNGFont, ReadsTheGlyphTable) {
    TTempDir dir;
    const std::string name = dir.File("font");
    WriteFont(name, 2, 10, 2, {{'a', 0, 0, 8, 20}, {'b', 10, 5, 9, 30}});
    TPNGFontPtr f = LoadPNGFontFile(name);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Kearning, 2);
    EXPECT_EQ(f->FHeight, 30);  // (10 + 20 + 30) / 2
    EXPECT_EQ(f->Height(), 30);
    EXPECT_EQ(f->CharToGlyph('a'), 'a');
    EXPECT_EQ(f->CharToGlyph('z'), -1);
    EXPECT_EQ(f->CharToGlyph(300), -1);
    EXPECT_EQ(f->CharToGlyph(-1), -1);
    TPNGCharPtr b = f->Characters['b'];
    EXPECT_EQ(f->LoadGlyph('b'), b);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Code, 'b');
    EXPECT_EQ(b->Advance(), 11);  // width + spacing
    ASSERT_TRUE(b->image);
    EXPECT_EQ(b->image->width, 9);
    EXPECT_EQ(b->image->height, 30);
    // The glyph's pixels come from its rectangle of the atlas.
    TPixmapPtr px = LockImage(b->image, 0);
    EXPECT_EQ(px->ReadPixel(0, 0), 0xFF000000u | 60u << 16);
    UnlockImage(b->image, 0);
    // The space is predefined: no image, a quarter of the base height wide.
    TPNGCharPtr space = f->Characters[32];
    ASSERT_TRUE(space);
    EXPECT_FALSE(space->image);
    EXPECT_EQ(space->Advance(), 2);
}

TEST(PNGFont, TextWidth) {
    TTempDir dir;
    const std::string name = dir.File("font");
    WriteFont(name, 2, 10, 2, {{'a', 0, 0, 8, 20}, {'b', 10, 0, 9, 30}});
    TPNGFontPtr f = LoadPNGFontFile(name);
    ASSERT_TRUE(f);
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"", 0},
        {"ab", 19},      // (8 + 2) + 9: the last glyph without spacing
        {"a", 8},
        {"a b", 10 + 2 + 9},
        {"ab ", 10 + 11},  // a last glyph without image adds nothing
        {"azb", 10 + 9},  // no glyph: 0
    };
    for (const auto& c : cases) EXPECT_EQ(f->TextWidth(c.text), c.width) << '"' << c.text << '"';
}

TEST(PNGFont, DamagedTablesAreRefused) {
    TTempDir dir;
    WriteFont(dir.File("none"), 2, 10, 0, {});
    EXPECT_FALSE(LoadPNGFontFile(dir.File("none"))) << "no glyphs: the height cannot be averaged";
    WriteFont(dir.File("short"), 2, 10, 3, {{'a', 0, 0, 8, 20}});
    EXPECT_FALSE(LoadPNGFontFile(dir.File("short")));
    EXPECT_FALSE(LoadPNGFontFile(dir.File("missing")));
    // A rectangle outside the atlas is dropped; the rest of the font loads.
    WriteFont(dir.File("outside"), 0, 10, 2, {{'a', 0, 0, 8, 20}, {'b', 35, 0, 9, 30}});
    TPNGFontPtr f = LoadPNGFontFile(dir.File("outside"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->CharToGlyph('a'), 'a');
    EXPECT_EQ(f->CharToGlyph('b'), -1);
}

// Spacing and heights that would overflow the sums built from them (the
// glyph widths, the average height) are refused.
TEST(PNGFont, MetricsOutOfRangeAreRefused) {
    TTempDir dir;
    const struct {
        int spacing, h0;
    } rows[] = {{2147483647, 10}, {-2147483647, 10}, {16385, 10}, {2, 2147483647}, {2, -1}, {2, 16385}};
    for (const auto& r : rows) {
        WriteFont(dir.File("odd"), r.spacing, r.h0, 2, {{'a', 0, 0, 8, 20}, {'b', 10, 5, 9, 30}});
        EXPECT_FALSE(LoadPNGFontFile(dir.File("odd"))) << r.spacing << " " << r.h0;
    }
    WriteFont(dir.File("edge"), -16384, 16384, 2, {{'a', 0, 0, 8, 20}, {'b', 10, 5, 9, 30}});
    EXPECT_TRUE(LoadPNGFontFile(dir.File("edge")));
}

TEST(PNGFont, DrawPutsEachGlyphAtThePen) {
    TTempDir dir;
    const std::string name = dir.File("font");
    WriteFont(name, 2, 10, 2, {{'a', 0, 0, 8, 20}, {'b', 10, 0, 9, 30}});
    TPNGFontPtr f = LoadPNGFontFile(name);
    ASSERT_TRUE(f);
    ASSERT_TRUE(OpenTestScreen(0, 0, 255)) << "no headless display";
    // Across: 'a' at x 100, then the pen moves on by 8 + 2, so 'b' starts at 110.
    f->Draw("ab", 100, 100, 1, 0, 0, 1);
    // Down: the pen moves by the advance times jx.
    f->Draw("ab", 300, 100, 0, 0, 1, 0);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    auto rgb = [&](int x, int y) { return s->ReadPixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(rgb(101, 105), 6u << 16);    // atlas (1, 5)
    EXPECT_EQ(rgb(108, 105), 0x0000FFu);   // the spacing shows the background
    EXPECT_EQ(rgb(111, 105), 66u << 16);   // atlas (11, 5): 'b'
    EXPECT_EQ(rgb(119, 105), 0x0000FFu);
    EXPECT_EQ(rgb(301, 105), 6u << 16);    // 'a' at (300, 100)
    EXPECT_EQ(rgb(301, 125), 66u << 16);   // 'b' at (300, 110), under 'a'
    CloseGraphics();
}
