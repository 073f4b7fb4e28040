// Bitmap fonts: reading the description and its pages, measuring, drawing
// with kerning, and refusing damaged descriptions.
#include <gtest/gtest.h>

#include "framework/resources/archive.h"
#include "framework/text/bmfont.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/text_box.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "support/data_set.h"
#include "support/screen_fixture.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// The fixture font: padding up 2, right 3, down 4, left 5; line height 20;
// glyphs ' ' (advance 4), 'A' (10, red, offset 1,2), 'V' (8, green),
// 'B' (6, blue), U+00E9 (7, white); kerning A,V -2; one 100x60 page.
TBMFontPtr LoadFixtureFont() { return TBMFont::Load(FixturePath("fonts/fixture.xml")); }

}  // namespace

TEST(BMFont, ReadsTheDescriptionAndBecomesCurrent) {
    SetBMFont(nullptr);
    TBMFontPtr font = LoadFixtureFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(gCurrentBMFont, font);
    EXPECT_EQ(font->Name, "Fixture");
    EXPECT_EQ(font->Height, 20);
    EXPECT_EQ(font->StretchHeight, 100);
    EXPECT_EQ(font->CharCount, 5);
    EXPECT_EQ(font->PageCount, 1);
    EXPECT_EQ(font->KerningCount, 1);
    EXPECT_EQ(font->Padding[0], 2);
    EXPECT_EQ(font->Padding[1], 3);
    EXPECT_EQ(font->Padding[2], 4);
    EXPECT_EQ(font->Padding[3], 5);
    EXPECT_EQ(font->Spacing[0], 1);
    EXPECT_EQ(font->Spacing[1], 2);
    // The 100x60 page is padded to power-of-two sides.
    ASSERT_TRUE(font->Pages[0]);
    EXPECT_EQ(font->Pages[0]->width, 128);
    EXPECT_EQ(font->Pages[0]->height, 64);
    EXPECT_EQ(font->PageWidth, 128);
    EXPECT_EQ(font->PageHeight, 64);
    TBMCharPtr a = font->FindChar("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->xoffset, 1);
    EXPECT_EQ(a->yoffset, 2);
    EXPECT_EQ(a->chnl, 15);
    EXPECT_EQ(font->GetKerning(a, font->FindChar("V")), -2);
    EXPECT_EQ(font->GetKerning(font->FindChar("V"), a), 0);
    EXPECT_EQ(font->GetKerning(a, nullptr), 0);
}

TEST(BMFont, MeasuresWidthAndHeight) {
    ASSERT_TRUE(LoadFixtureFont());
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"", 0},
        {"A", 18},           // 10 + 3 + 5
        {"AV", 34},          // kerning is not part of the width
        {"A?B", 32},         // a missing character adds nothing
        {"\xC3\xA9", 15},    // one code point, not two bytes
        {"A B", 18 + 12 + 14},
    };
    for (const auto& c : cases) EXPECT_EQ(BMTextWidth(c.text), c.width) << '"' << c.text << '"';
    EXPECT_EQ(BMFontHeight(), 26);  // 20 + 2 + 4
    EXPECT_EQ(BMTextHeight("A"), 18);
    EXPECT_EQ(BMTextHeight(""), 0);
    EXPECT_DOUBLE_EQ(gCurrentBMFont->StringHeight("A "), 12.0);  // (18 + 6) / 2
}

TEST(BMFont, MissingFontGivesNothingAndTextFunctionsStayQuiet) {
    EXPECT_FALSE(LoadBMFontAndSet(FixturePath("fonts/no_such_font.xml")));
    EXPECT_FALSE(gCurrentBMFont);
    EXPECT_EQ(BMTextWidth("AB"), 0);
    EXPECT_EQ(BMFontHeight(), 0);
    EXPECT_EQ(BMTextHeight("AB"), 0);
    BMDrawText("AB", 10, 10);
    EXPECT_EQ(DrawTextBox(0, 0, "A B", 100, 0, 1), 0);
}

TEST(BMFont, DamagedDescriptionIsReadWithinItsBounds) {
    // Pages before common, page ids outside the pages, a page path leaving the
    // font's folder, a glyph naming a missing page, more glyphs and kerning
    // pairs than their counts: each is refused, the rest of the font loads.
    TBMFontPtr font = TBMFont::Load(FixturePath("fonts/damaged.xml"));
    ASSERT_TRUE(font);
    ASSERT_EQ(font->Pages.size(), 1u);
    EXPECT_FALSE(font->Pages[0]);
    ASSERT_EQ(font->Chars.size(), 2u);
    EXPECT_TRUE(font->FindChar("A"));
    EXPECT_FALSE(font->FindChar("B"));
    EXPECT_FALSE(font->FindChar("C"));
    ASSERT_EQ(font->Kernings.size(), 1u);
    EXPECT_EQ(font->GetKerning(font->FindChar("A"), font->FindChar("A")), -1);
    EXPECT_EQ(font->StringWidth("ABC"), 10);
    font->DrawText("ABC", 0, 0);  // a glyph whose page is missing draws nothing
}

TEST(BMFont, KerningPairsWithNegativeIdsKeepTheirOwnAmounts) {
    TBMFontPtr font = TBMFont::Load(FixturePath("fonts/negative_kerning.xml"));
    ASSERT_TRUE(font);
    ASSERT_EQ(font->Chars.size(), 2u);
    const auto a = font->FindChar("A");
    const auto& minusOne = font->Chars[1];
    ASSERT_TRUE(a && minusOne);
    EXPECT_EQ(font->GetKerning(minusOne, a), 3);
    EXPECT_EQ(font->GetKerning(a, minusOne), 0);
    EXPECT_EQ(font->GetKerning(a, a), -1);
}

TEST(BMFont, CountOutOfRangeRefusesTheFont) {
    EXPECT_FALSE(TBMFont::Load(FixturePath("fonts/huge_count.xml")));
}

TEST(BMFont, LoadImage2PadsToPowerOfTwoSides) {
    TTempDir dir;
    struct Case {
        int w, h, pw, ph;
    } cases[] = {{100, 60, 128, 64}, {64, 32, 64, 32}, {3, 1, 4, 2}, {129, 2, 256, 2}};
    for (const auto& c : cases) {
        TPixmapPtr pix = CreatePixmap(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) pix->WritePixel(x, y, 0xFF102030);
        std::string path = dir.File("p" + std::to_string(c.w) + ".png");
        ASSERT_TRUE(SavePixmapPNG(pix, path));
        TImagePtr img = LoadImage2(path, FILTEREDIMAGE);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, c.pw) << c.w;
        EXPECT_EQ(img->height, c.ph) << c.h;
        TPixmapPtr px = LockImage(img, 0);
        ASSERT_TRUE(px);
        EXPECT_EQ(px->ReadPixel(c.w - 1, c.h - 1), 0xFF102030u);
        if (c.pw > c.w) {
            EXPECT_EQ(px->ReadPixel(c.w, 0), 0u) << "padding is transparent";
        }
        UnlockImage(img, 0);
    }
    EXPECT_FALSE(LoadImage2(dir.File("missing.png"), FILTEREDIMAGE));
}

TEST_F(ScreenTest, DrawTextPlacesGlyphsWithPaddingOffsetAndKerning) {
    ASSERT_TRUE(LoadFixtureFont());
    // "AV" at (100, 100): A at 100 + 5 + 1 = 106, top 100 + 2 + 2 = 104;
    // V at 100 + (10 + 5 + 3 - 2) + 5 = 121 (123 without the kerning).
    BMDrawText("AV", 100, 100);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rgb(s->ReadPixel(106, 104)), 0xFF0000u);
    EXPECT_EQ(Rgb(s->ReadPixel(113, 115)), 0xFF0000u);
    EXPECT_EQ(Rgb(s->ReadPixel(105, 104)), 0u);
    EXPECT_EQ(Rgb(s->ReadPixel(106, 103)), 0u);
    EXPECT_EQ(Rgb(s->ReadPixel(121, 110)), 0x00FF00u);
    EXPECT_EQ(Rgb(s->ReadPixel(128, 110)), 0x00FF00u);
    EXPECT_EQ(Rgb(s->ReadPixel(129, 110)), 0u);
}

TEST_F(ScreenTest, DrawTextAlignsAndScales) {
    ASSERT_TRUE(LoadFixtureFont());
    // Right-aligned: the text's 18-pixel advance ends at x = 200, so A's cell starts at 182.
    BMDrawText("A", 200, 100, 0, 1);
    // Centred: 300 - 18 / 2 = 291, glyph at 297.
    BMDrawText("A", 300, 100, 1, 0);
    // Scale 2: offsets and sizes double; glyph at 400 + 12 = 412, 16 pixels wide.
    SetScale(2, 2);
    BMDrawText("A", 400, 100);
    SetScale(1, 1);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rgb(s->ReadPixel(188, 110)), 0xFF0000u);
    EXPECT_EQ(Rgb(s->ReadPixel(187, 110)), 0u);
    EXPECT_EQ(Rgb(s->ReadPixel(297, 110)), 0xFF0000u);
    EXPECT_EQ(Rgb(s->ReadPixel(296, 110)), 0u);
    EXPECT_EQ(Rgb(s->ReadPixel(412, 108)), 0xFF0000u);
    EXPECT_EQ(Rgb(s->ReadPixel(427, 131)), 0xFF0000u);
    EXPECT_EQ(Rgb(s->ReadPixel(428, 131)), 0u);
}

TEST_F(ScreenTest, TextBoxDrawsAtItsLayoutPositions) {
    ASSERT_TRUE(LoadFixtureFont());
    // "A\nV": A at (50, 50), V on the next line at (50, 76); each glyph drawn
    // alone, so V sits at 50 + 5 = 55, top 76 + 4 = 80.
    EXPECT_EQ(DrawTextBox(50, 50, "A\\nV", 300, 0, 1), 52);
    EXPECT_EQ(DrawTextBox(50, 200, "A", 300, 0, 0), 26);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rgb(s->ReadPixel(56, 54)), 0xFF0000u);
    EXPECT_EQ(Rgb(s->ReadPixel(55, 80)), 0x00FF00u);
    EXPECT_EQ(Rgb(s->ReadPixel(56, 204)), 0u) << "draw 0 only measures";
}

TEST(BMFontDataSet, EveryGeneratedFontLoads) {
    const std::string game = LUMO_GAME_DIR;
    if (!TDataSetScope::Available(game)) GTEST_SKIP() << "no generated data set";
    TDataSetScope dataSet(game);
    ASSERT_TRUE(dataSet.Entered());
    InstallBMFontLoader();
    LoadResourceDescriptions("res.xml");

    int fonts = 0;
    for (const auto& res : gResManager->Resources) {
        if (std::string(res->Kind()) != "bmfont") continue;
        ++fonts;
        // Through the resource manager's loader, as the game loads them.
        res->Load();
        TBMFontPtr font = res->Data.As<TBMFont>();
        ASSERT_TRUE(font) << res->Name << " " << res->FileName;
        EXPECT_EQ(gCurrentBMFont, font) << res->Name;
        EXPECT_GT(font->PageCount, 0) << res->Name;
        for (const auto& page : font->Pages) EXPECT_TRUE(page) << res->Name;
        EXPECT_TRUE(font->FindChar("A")) << res->Name;
        EXPECT_GT(BMFontHeight(), 0) << res->Name;
        EXPECT_GT(BMTextWidth("Lumo"), 0) << res->Name;
        res->UnLoad();
    }
    EXPECT_GT(fonts, 0);
    SetBMFont(nullptr);
}
