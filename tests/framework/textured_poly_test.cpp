// Textured polygons, swaying polygon animations and sector images.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/resources/archive.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/effects/sector_image.h"
#include "framework/effects/textured_poly.h"
#include "framework/text/xml.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "support/argb_colours.h"
#include "support/data_set.h"
#include "support/screen_fixture.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// 4x4, one colour per 2x2 quadrant: red top-left, green top-right, blue
// bottom-left, white bottom-right.
TImagePtr QuadrantImage() {
    TImagePtr img = CreateImage(4, 4, 1, FILTEREDIMAGE);
    TPixmapPtr px = LockImage(img, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px->WritePixel(x, y, y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite));
    UnlockImage(img, 0);
    return img;
}

// x, y, u, v of a square with the whole texture on it.
std::vector<float> Square(float x, float y, float side) {
    // Four floats to a vertex, clockwise on screen from the top left. Square(100, 100, 40) gives
    // the corners (100,100), (140,100), (140,140) and (100,140).
    return {x, y, 0, 0, x + side, y, 1, 0, x + side, y + side, 1, 1, x, y + side, 0, 1};
}

// Replaces the global resource manager with one that knows a single image, and keeps the global
// polygon list empty between tests.
class PolyAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gResManager;
        gResManager = std::make_shared<TResManager>();
        quad_ = QuadrantImage();
        auto rec = std::make_shared<TResImage>();
        rec->Data = TResObject(quad_);
        // The polygon files name images by id, so the picture has to be registered before a file
        // is loaded.
        gResManager->ResAddData("quad.png", "IMAGE_QUAD", rec, "Test");
        // Loading appends to a shared list, so polygons left from elsewhere would upset the counts
        // and First().
        TPolyAnim::ClearPoly();
    }
    void TearDown() override {
        TPolyAnim::ClearPoly();
        gResManager = saved_;
    }
    TResManagerPtr saved_;
    TImagePtr quad_;
};

}  // namespace

// ---- Textured polygons ----

TEST_F(ScreenTest, TexturedPolyMapsTheFrameOntoThePolygon) {
    TImagePtr img = QuadrantImage();
    EXPECT_EQ(DrawTexturedPoly(img, Square(100, 100, 40)), 0);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    // Each quadrant is 20 pixels wide on screen, so 110 and 130 are quadrant centres, away from
    // the borders where filtering mixes colours. The last sample, at x 145, lies beyond the right
    // edge at 140.
    EXPECT_EQ(Rgb(s, 110, 110), 0xFF0000u);
    EXPECT_EQ(Rgb(s, 130, 110), 0x00FF00u);
    EXPECT_EQ(Rgb(s, 110, 130), 0x0000FFu);
    EXPECT_EQ(Rgb(s, 130, 130), 0xFFFFFFu);
    EXPECT_EQ(Rgb(s, 145, 120), 0u);
}

TEST_F(ScreenTest, TexturedPolyIsScaledAndTurnedAboutTheOrigin) {
    TImagePtr img = QuadrantImage();
    SetOrigin(400, 300);
    SetScale(2, 2);
    SetRotation(90);
    // The 20-pixel square becomes 40 pixels, turned a quarter clockwise about
    // (400, 300): its top edge runs down from the origin, its left edge leftwards.
    DrawTexturedPoly(img, Square(0, 0, 20));
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    // The middle of the red quadrant is (5, 5) in the square, (10, 10) once scaled and (-10, 10)
    // once turned, which puts it at (390, 310). Green goes (15, 5), (30, 10), (-10, 30) and lands
    // at (390, 330).
    EXPECT_EQ(Rgb(s, 390, 310), 0xFF0000u);
    EXPECT_EQ(Rgb(s, 390, 330), 0x00FF00u);
    EXPECT_EQ(Rgb(s, 370, 310), 0x0000FFu);
    EXPECT_EQ(Rgb(s, 370, 330), 0xFFFFFFu);
    // This point would be covered if the turn were left out, and the next one if it were a half
    // turn.
    EXPECT_EQ(Rgb(s, 410, 310), 0u);
    EXPECT_EQ(Rgb(s, 390, 290), 0u);
}

TEST_F(ScreenTest, TexturedPolyTakesTheColourAndTheVertexCount) {
    TImagePtr img = SolidImage(4, 4, kWhite, FILTEREDIMAGE);
    SetColor(255, 0, 0);
    // Frame 0 and only the first three vertices: the triangle (100,100), (140,100), (140,140). The
    // samples at (135,105) and (105,135) lie on either side of its diagonal.
    DrawTexturedPoly(img, Square(100, 100, 40), 0, 3);  // the upper-right half only
    // The colour stays set between draws; without this the hexagon would come out red.
    SetColor(255, 255, 255);
    // A 6-vertex fan (4 triangles) covers the whole hexagon.
    std::vector<float> hex;
    for (int i = 0; i < 6; ++i) {
        float a = i * 60 * 3.14159265f / 180;
        // All six vertices share the texture's centre, so the fan is filled with one colour and
        // only its shape is tested.
        hex.insert(hex.end(), {300 + 30 * std::cos(a), 300 + 30 * std::sin(a), 0.5f, 0.5f});
    }
    DrawTexturedPoly(img, hex);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rgb(s, 135, 105), 0xFF0000u);
    EXPECT_EQ(Rgb(s, 105, 135), 0u);
    // The samples lie 20 pixels out, inside the hexagon, whose sides come as near as 30 * cos 30,
    // about 26. Steps of 30 degrees test towards the corners and the middles of the sides, and
    // reach all four triangles.
    for (int a = 0; a < 360; a += 30) {
        int x = static_cast<int>(300 + 20 * std::cos(a * 3.14159265f / 180));
        int y = static_cast<int>(300 + 20 * std::sin(a * 3.14159265f / 180));
        EXPECT_EQ(Rgb(s, x, y), 0xFFFFFFu) << a;
    }
}

TEST_F(ScreenTest, TexturedPolyDrawsNothingWithoutImageOrVertices) {
    TImagePtr img = SolidImage(4, 4, kWhite, FILTEREDIMAGE);
    DrawTexturedPoly(nullptr, Square(100, 100, 40));
    // Five floats hold one whole vertex and a stray number, which is too few for a triangle.
    DrawTexturedPoly(img, {100, 100, 0, 0, 140});
    DrawTexturedPoly(img, {});
    // The data is a full square here; the count of 1 alone has to stop the drawing.
    DrawTexturedPoly(img, Square(100, 100, 40), 0, 1);
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rgb(s, 120, 120), 0u);
}

// ---- Polygon animations ----

TEST_F(PolyAnimTest, LoadsPolygonsFromTheFile) {
    TPolyAnim::Load(FixturePath("polyanim/sway.xml"));
    ASSERT_TRUE(gPolyAnimList);
    ASSERT_EQ(gPolyAnimList->Count(), 2u);
    TPolyAnimPtr a = gPolyAnimList->First();
    // Compares pointers: the id in the file was resolved to the very image registered in SetUp,
    // not to a copy.
    EXPECT_EQ(a->Image, quad_);
    EXPECT_FLOAT_EQ(a->x, 100.5f);
    EXPECT_FLOAT_EQ(a->y, 200);
    EXPECT_EQ(a->layer, 2);
    ASSERT_EQ(a->Points.Count(), 4u);
    TPointPtr p0 = a->Points.First(), p1 = a->Points.ValueAtIndex(1);
    EXPECT_FLOAT_EQ(p0->scale.x, 10);
    EXPECT_FLOAT_EQ(p0->scale.y, 5);
    EXPECT_FLOAT_EQ(p0->anim_speed, 2);
    EXPECT_FLOAT_EQ(p1->ox, 40) << "rest positions are cut to whole pixels";
    EXPECT_FLOAT_EQ(p1->oy, 0);
    EXPECT_FLOAT_EQ(p1->u, 1);

    TPolyAnimPtr b = gPolyAnimList->Last();
    EXPECT_FALSE(b->Image) << "an image id that is not loaded";
    EXPECT_EQ(b->layer, 1);
    ASSERT_EQ(b->Points.Count(), 3u);
    EXPECT_FLOAT_EQ(b->Points.Last()->ox, 5);

    // A second file is appended, not swapped in.
    TPolyAnim::Load(FixturePath("polyanim/sway.xml"));
    EXPECT_EQ(gPolyAnimList->Count(), 4u);
    TPolyAnim::Load(FixturePath("polyanim/missing.xml"));
    EXPECT_EQ(gPolyAnimList->Count(), 4u);
    // Empties the list but keeps the list object, which the next line still reads.
    TPolyAnim::ClearPoly();
    EXPECT_EQ(gPolyAnimList->Count(), 0u);
    // The test still holds this polygon, so clearing must have emptied its points too, not merely
    // dropped it from the list.
    EXPECT_EQ(a->Points.Count(), 0u);
}

TEST_F(PolyAnimTest, PointsSwayOnTheirEllipses) {
    TPolyAnim::Load(FixturePath("polyanim/sway.xml"));
    ASSERT_TRUE(gPolyAnimList);
    TPolyAnimPtr a = gPolyAnimList->First();
    TPolyAnim::UpdateAnim(45);
    // Amplitude (10, 5), 2 degrees per dt: after dt 45 the phase is 90, so
    // the point is at rest + (cos 90 * 10, sin 90 * 5) = (0, 5).
    ASSERT_EQ(a->xyuv.size(), 16u);
    // The polygon's own position is added in: 100.5 + 0 across and 200 + 5 down.
    EXPECT_NEAR(a->xyuv[0], 100.5f, 1e-4);
    EXPECT_NEAR(a->xyuv[1], 205.0f, 1e-4);
    EXPECT_FLOAT_EQ(a->xyuv[2], 0);
    EXPECT_FLOAT_EQ(a->xyuv[3], 0);
    EXPECT_NEAR(a->xyuv[4], 140.5f, 1e-4);  // no amplitude: stays at rest
    EXPECT_NEAR(a->xyuv[5], 200.0f, 1e-4);
    EXPECT_FLOAT_EQ(a->xyuv[6], 1);
    // Positions alone, two floats for each of the four points, next to the sixteen of `xyuv` that
    // carry the texture coordinates as well.
    ASSERT_EQ(a->xy.size(), 8u);
    EXPECT_NEAR(a->xy[1], 205.0f, 1e-4);

    // Phases stay within 0..360 both ways.
    TPointPtr p0 = a->Points.First(), p3 = a->Points.Last();
    EXPECT_FLOAT_EQ(p0->angle, 90);
    EXPECT_FLOAT_EQ(p3->angle, 135);  // -225 + 360
    TPolyAnim::UpdateAnim(150);
    EXPECT_FLOAT_EQ(p0->angle, 30);  // 390 mod 360
    // The point's own x leaves out the polygon's 100.5. It rests at 0, so this is cos 30 * 10,
    // about 8.66.
    EXPECT_NEAR(p0->x, std::cos(30 * 3.14159265f / 180) * 10, 1e-4);
}

TEST_F(PolyAnimTest, DrawsByLayer) {
    // This fixture opens no screen of its own, so the test opens one and closes it at the end.
    ASSERT_TRUE(OpenTestScreen());
    SetHandle(0, 0);
    TPolyAnim::Load(FixturePath("polyanim/sway.xml"));
    // Zero time moves no phase. The first point starts at phase 0 and so stands cos 0 * 10 = 10 to
    // the right of its rest, at x 110.5.
    TPolyAnim::UpdateAnim(0);
    TPolyAnim::DrawAnim(7);  // no polygon has layer 7
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rgb(s, 110, 210), 0u);
    TPolyAnim::DrawAnim(1);  // its image is missing: nothing
    TPolyAnim::DrawAnim(2);
    TPolyAnim::DebugDrawAnim();
    s = GrabScreen();
    ASSERT_TRUE(s);
    // The debug outline is translucent blue over the red top-left quadrant.
    uint32_t px = Rgb(s, 110, 210);
    // The pixel is 0xRRGGBB, and the shifts pick red, then blue, then green. Only the presence of
    // red and blue is checked, not how strongly they mix.
    EXPECT_GT(px >> 16 & 0xFF, 0u);
    EXPECT_GT(px & 0xFF, 0u);
    EXPECT_EQ(px >> 8 & 0xFF, 0u);
    CloseGraphics();
}

// ---- Sector images ----

namespace {

// Where a piece's rim vertex should be for angle a on a 64x64 picture at (cx, cy).
void ExpectRim(const std::vector<float>& piece, size_t vertex, float cx, float cy, float a, const std::string& what) {
    // Angles run clockwise from straight up, hence sine for x and minus cosine for y. At 90
    // degrees the vertex is (cx + 32, cy) with u 1 and v 0.5; 32 is half the picture's side.
    float r = a * 3.14159265f / 180;
    EXPECT_NEAR(piece[vertex * 4], cx + 32 * std::sin(r), 1e-3) << what;
    EXPECT_NEAR(piece[vertex * 4 + 1], cy - 32 * std::cos(r), 1e-3) << what;
    EXPECT_NEAR(piece[vertex * 4 + 2], (std::sin(r) + 1) / 2, 1e-4) << what;
    EXPECT_NEAR(piece[vertex * 4 + 3], (1 - std::cos(r)) / 2, 1e-4) << what;
}

}  // namespace

TEST(SectorImage, PiecesTable) {
    // Pieces are cut every 45 degrees from the start angle and the last takes what is left:
    // 30..100 gives 30..75 and 75..100. Swapped ends are put in order, an empty sector still gives
    // one flat piece, and 400 gives the same eight pieces as 360.
    struct Case {
        int from, to;
        std::vector<std::pair<int, int>> pieces;  // start and end angle of each
    } cases[] = {
        {0, 360, {{0, 45}, {45, 90}, {90, 135}, {135, 180}, {180, 225}, {225, 270}, {270, 315}, {315, 360}}},
        {30, 100, {{30, 75}, {75, 100}}},
        {90, 0, {{0, 45}, {45, 90}}},
        {0, 0, {{0, 0}}},
        {0, 400, {{0, 45}, {45, 90}, {90, 135}, {135, 180}, {180, 225}, {225, 270}, {270, 315}, {315, 360}}},
    };
    TVectorPtr pos = CreateVector(200, 150);
    TSectorImagePtr sector = TSectorImage::Create(SolidImage(64, 64, kWhite, FILTEREDIMAGE), pos);
    for (const auto& c : cases) {
        sector->SetDrawSector(c.from, c.to);
        std::string what = std::to_string(c.from) + ".." + std::to_string(c.to);
        EXPECT_FLOAT_EQ(sector->fromdegree, static_cast<float>(std::min(c.from, c.to))) << what;
        EXPECT_FLOAT_EQ(sector->angle, sector->todegree) << what;
        auto pieces = sector->Pieces();
        ASSERT_EQ(pieces.size(), c.pieces.size()) << what;
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Four vertices of four floats: the centre, the rim at the start angle, the rim at the
            // end angle, and the centre again, whose x is at index 12.
            ASSERT_EQ(pieces[i].size(), 16u);
            EXPECT_FLOAT_EQ(pieces[i][0], 200);
            EXPECT_FLOAT_EQ(pieces[i][1], 150);
            EXPECT_FLOAT_EQ(pieces[i][2], 0.5f);
            EXPECT_FLOAT_EQ(pieces[i][12], 200);
            ExpectRim(pieces[i], 1, 200, 150, static_cast<float>(c.pieces[i].first), what);
            ExpectRim(pieces[i], 2, 200, 150, static_cast<float>(c.pieces[i].second), what);
        }
    }
    // The sector follows the caller's vector.
    sector->SetDrawSector(0, 90);
    // Changed after SetDrawSector and without another call, so Pieces() has to read the shared
    // vector each time it builds.
    pos->x = 300;
    EXPECT_FLOAT_EQ(sector->Pieces()[0][0], 300);
    TSectorImagePtr none = TSectorImage::Create(nullptr, pos);
    none->SetDrawSector(0, 90);
    EXPECT_TRUE(none->Pieces().empty());
    // There is nothing to compare here; the check is that drawing without an image returns.
    none->Draw();
}

// Every 45-degree piece is drawn, checked well inside each piece: the piece's
// fan closes on the centre, and a flat closing triangle must not lose it.
TEST_F(ScreenTest, SectorImagesDrawEveryPiece) {
    struct Case {
        int from, to;
        int cx;  // centre on screen
    } cases[] = {{0, 90, 200}, {0, 360, 400}};
    std::vector<TSectorImagePtr> sectors;
    for (const auto& c : cases) {
        // The centres are 200 pixels apart and the radius is 32, so neither picture can colour the
        // other's samples.
        auto sector = TSectorImage::Create(SolidImage(64, 64, kWhite, FILTEREDIMAGE), CreateVector(static_cast<float>(c.cx), 200));
        sector->SetDrawSector(c.from, c.to);
        sector->Draw();
    }
    TPixmapPtr s = GrabScreen();
    ASSERT_TRUE(s);
    SavePixmapPNG(s, ArtefactPath("sector_pieces.png"));
    for (const auto& c : cases) {
        // The middle of each piece, 20 pixels out, clockwise from up.
        for (int mid = 22; mid < 360; mid += 45) {
            const float r = mid * 3.14159265f / 180;
            const int x = c.cx + static_cast<int>(std::lround(20 * std::sin(r)));
            const int y = 200 - static_cast<int>(std::lround(20 * std::cos(r)));
            // For 0..90 only 22 and 67 are inside; the other six samples must stay black, so a
            // sector drawn too wide fails as well.
            const bool inside = mid >= c.from && mid < c.to;
            EXPECT_EQ(Rgb(s, x, y), inside ? 0xFFFFFFu : 0u) << c.from << ".." << c.to << " at " << mid;
        }
    }
    EXPECT_EQ(Rgb(s, 240, 170), 0u) << "outside the inscribed ellipse";
}

// ---- The generated data set ----

TEST(PolyAnimDataSet, EveryPolygonAnimationLoads) {
    const std::string game = LUMO_GAME_DIR;
    // The data set is generated, so a tree without it skips the test rather than failing.
    if (!TDataSetScope::Available(game)) GTEST_SKIP() << "no generated data set";
    TDataSetScope dataSet(game);
    ASSERT_TRUE(dataSet.Entered());
    // Must come before the polygon files: the image ids they name are checked against the index
    // this fills.
    LoadResourceDescriptions("res.xml");

    const char* files[] = {
        "data/img/levels/desert/polyanim_ingame.xml", "data/img/levels/desert/polyanim_water.xml",
        "data/img/villages/desert/polyanim.xml",      "data/img/villages/snow/polyanim.xml",
        "data/img/gui/main_menu/main_menu_anim.xml",
    };
    for (const char* file : files) {
        // Loading appends, so without clearing, a file that gave no polygons would pass on those
        // of the file before it.
        TPolyAnim::ClearPoly();
        TPolyAnim::Load(file);
        ASSERT_TRUE(gPolyAnimList) << file;
        EXPECT_GT(gPolyAnimList->Count(), 0u) << file;
        // Fewer than three points enclose no area.
        for (const auto& poly : *gPolyAnimList) EXPECT_GE(poly->Points.Count(), 3u) << file;
        // Every image the file names is in the index.
        TStreamPtr s = OpenResourceStream(file);
        ASSERT_TRUE(s) << file;
        nxXMLnodePtr root = XMLLoad(*s);
        CloseStream(s);
        ASSERT_TRUE(root) << file;
        for (nxXMLnodePtr e = root->firstchild; e; e = XMLNextNode(e)) {
            // The id is put in lower case to match the names in the index. An entry without an
            // image reads as "0" and is looked up like any other id.
            std::string id = LowerCase(XMLGetPathAttr(e, "Image/", "value", "0"));
            bool found = false;
            for (const auto& res : gResManager->Resources)
                if (res->Name == id) found = true;
            EXPECT_TRUE(found) << file << " names " << id;
        }
    }
    // The list is global, so the last file's polygons are not left for later tests.
    TPolyAnim::ClearPoly();
}
