// The level scenery in the program folder: every picture a level may name
// loads the way a level loads it (a JPEG with its grey mask, a PNG with its
// alpha) and comes out cut from its background, and every obstacle's damage
// strip holds the frames the obstacle asks for. Saves
// build/artefacts/level_decor.png: the decorations set out on the desert and
// on the snow background.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/screen_size.h"
#include "framework/resources/res_index.h"
#include "manifest/manifest.h"
#include "platform/files.h"
#include "puzzle/level/world_image.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/world.h"
#include "support/data_set.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// The length test must come first: for an s shorter than end, the subtraction would wrap round to
// a huge position and compare would throw.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A path without a slash comes back whole: rfind gives npos, and npos + 1 wraps round to 0.
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The pictures a level description names: no masks, no damage strips.
std::vector<std::string> Placeable() {
    std::vector<std::string> v;
    // The suffixes tell the kinds apart: deco_ground.jpg stays, while a name such as
    // deco_ground_.jpg is taken for a mask and dropped. A placeable picture must therefore not end
    // in either suffix, or these tests pass over it.
    for (const std::string& p : LevelPictures())
        if (!EndsWith(p, "_.jpg") && !EndsWith(p, "_anim.png")) v.push_back(p);
    return v;
}

// The alpha is the top byte of the 32-bit pixel, 0 for see-through up to 255 for solid. The caller
// keeps x and y inside the picture.
uint32_t AlphaAt(const TPixmapPtr& p, int x, int y) { return p->ReadPixel(x, y) >> 24; }

// Obstacles and world images live in globals, so the fixture resets them on both sides of each
// test: ids or pictures left by one test would otherwise turn up in the next one's search or
// drawing.
class LevelScenery : public ::testing::Test {
protected:
    void SetUp() override {
        ResetObstacleGlobals();
        ResetWorldImageGlobals();
    }
    void TearDown() override {
        ResetObstacleGlobals();
        ResetWorldImageGlobals();
        // A new world replaces the one the obstacle test fills with a physics engine and its
        // statics.
        gWorld = std::make_shared<TWorld>();
    }
};

TEST_F(LevelScenery, EveryPictureLoadsCutOutOfItsBackground) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TDataSetScope data(LUMO_GAME_DIR);
    ASSERT_TRUE(data.Entered());
    // An empty list would let the loop below run zero times and the test pass without having
    // looked at a picture.
    ASSERT_FALSE(Placeable().empty());
    for (const std::string& path : Placeable()) {
        TWorldImagePtr img = TWorldImage::Create(path, 0, 0);
        ASSERT_TRUE(img && img->Image) << path;
        TPixmapPtr px = LockImage(img->Image, 0);
        ASSERT_TRUE(px) << path;
        const int w = px->Width(), h = px->Height();
        // A corner shows the level behind; the middle column holds the picture.
        uint32_t corner = std::min(std::min(AlphaAt(px, 0, 0), AlphaAt(px, w - 1, 0)),
                                   std::min(AlphaAt(px, 0, h - 1), AlphaAt(px, w - 1, h - 1)));
        // The smallest of the four alphas counts, so one clear corner is enough: 255, 255, 255, 0
        // gives 0 and passes, while a picture that kept its background gives 255 and fails. The
        // limit is 16 and not 0 because a mask stored as JPEG is lossy and can miss an exact 0.
        EXPECT_LT(corner, 16u) << path << " has no see-through corner";
        uint32_t solid = 0;
        for (int y = 0; y < h; ++y) solid = std::max(solid, AlphaAt(px, w / 2, y));
        // The largest alpha of the column counts, so a single nearly solid pixel at x = w / 2
        // passes; the column may have holes.
        EXPECT_GT(solid, 240u) << path << " is empty down its middle";
        UnlockImage(img->Image, 0);
    }
}

// For each obstacle picture the test sets up what a level would hold, a static and a world image
// with the same obstacle number, then lets TObstacle::Load join them and compares the damage strip
// it found with the picture.
TEST_F(LevelScenery, EachObstacleHasItsDamageFrames) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TDataSetScope data(LUMO_GAME_DIR);
    ASSERT_TRUE(data.Entered());
    gWorld = std::make_shared<TWorld>();
    // The engine must exist before the loop, since each static is created with a pointer to it.
    gWorld->Physics = std::make_shared<TPhysEngine>();
    struct Want {
        std::string path;
        int id, frames;
    };
    std::vector<Want> wants;
    for (const std::string& path : Placeable()) {
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        if (FileName(path).rfind("obstacle_", 0) != 0) continue;
        const bool nest = path.find("nest") != std::string::npos;
        // Ids run 1, 2, 3 in the order of the obstacle pictures, because wants grows by one at the
        // end of each round. The id also spaces the statics: 100 for the first, 200 for the
        // second.
        const int id = static_cast<int>(wants.size()) + 1;
        TPhysStaticPtr s = TPhysEngine_Static::Create(0, 100.f * id, 50, 100.f * id, 0.1f, 1, 1, gWorld->Physics.get());
        s->obstacle = id;
        s->Parazite = nest ? 1 : 0;
        TWorldImagePtr img = TWorldImage::Create(path, 0, 0);
        ASSERT_TRUE(img) << path;
        img->obstacle = id;
        // A nest, marked by Parazite 1 on its static, must have 4 frames; any other obstacle must
        // have 2.
        wants.push_back({path, id, nest ? 4 : 2});
    }
    // This keeps the test from passing on a folder where the prefix matches few pictures or none.
    ASSERT_GE(wants.size(), 5u);
    // Load takes no arguments and works from the globals, so it has to come after all statics and
    // images have their obstacle numbers.
    TObstacle::Load();
    for (const Want& want : wants) {
        TObstaclePtr o = TObstacle::Search(want.id);
        ASSERT_TRUE(o && o->Anim && o->Image) << want.path;
        EXPECT_EQ(o->Anim->Frames(), want.frames) << want.path;
        // The strip's width and height must equal those of the undamaged picture it belongs to.
        EXPECT_EQ(o->Anim->width, o->Image->Image->width) << want.path;
        EXPECT_EQ(o->Anim->height, o->Image->Image->height) << want.path;
    }
}

// Where each picture stands in the picture of the scenery, by file name:
// the same spot on either island.
struct Spot {
    const char* name;
    float x, y;
};
// The names carry no folder, so a picture found on both islands needs just one entry. A new
// picture needs an entry here: one without a spot makes placed fall short of listed, and a name
// entered twice makes placed too high.
const Spot kSpots[] = {
    {"deco_dune.png", 470, 440},      {"deco_drift.png", 470, 440},     {"deco_palm.png", 20, 300},
    {"deco_pine.png", 20, 300},       {"deco_cactus.png", 600, 400},    {"deco_snowman.png", 600, 400},
    {"deco_ruin.png", 720, 362},      {"deco_icicles.png", 590, 110},   {"deco_rock_big.png", 640, 452},
    {"deco_rock_small.png", 150, 500}, {"deco_ground.jpg", 180, 530},   {"deco_floor.png", 180, 568},
    {"deco_ledge.png", 200, 300},     {"deco_platform.png", 420, 250},  {"obstacle_slab.png", 380, 340},
    {"obstacle_nest.png", 230, 400},  {"obstacle_crystal.png", 200, 180},
};

TEST_F(LevelScenery, PictureOfTheSceneryOnBothIslands) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    CreateDir(LUMO_ARTEFACTS, true);
    TDataSetScope data(LUMO_GAME_DIR);
    ASSERT_TRUE(data.Entered());
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    // The sheet is two screens high: the desert fills rows 0 to kScreenH - 1 and the snow the rows
    // from kScreenH on.
    TPixmapPtr sheet = CreatePixmap(kScreenW, 2 * kScreenH);
    const struct {
        const char* back;
        const char* folder;
    } islands[] = {{"IMAGE_BACK", "/desert/"}, {"IMAGE_SNOW_BACK", "/snow/"}};
    for (int i = 0; i < 2; ++i) {
        // Without this the desert's pictures would still be there when the snow island is drawn.
        TWorldImage::Clear();
        int placed = 0;
        for (const std::string& path : Placeable()) {
            if (path.find(islands[i].folder) == std::string::npos) continue;
            for (const Spot& s : kSpots)
                if (FileName(path) == s.name) {
                    TWorldImagePtr img = TWorldImage::Create(path, s.x, s.y);
                    ASSERT_TRUE(img) << path;
                    // The layer must be the number given to TWorldImage::Draw below, or the
                    // picture is missing from the sheet.
                    img->layer = 1;
                    ++placed;
                }
        }
        // Every picture of the island has its spot.
        int listed = 0;
        for (const std::string& path : Placeable()) listed += path.find(islands[i].folder) != std::string::npos;
        EXPECT_EQ(placed, listed) << islands[i].folder;
        Cls();
        TImagePtr back = gResManager->GetImage(islands[i].back);
        ASSERT_TRUE(back) << islands[i].back;
        // The background goes down before the decorations, which would otherwise be covered, and
        // the screen is grabbed after both.
        DrawImage(back, 0, 0, 0);
        TWorldImage::Draw(1);
        TPixmapPtr shot = GrabScreen();
        ASSERT_TRUE(shot);
        // The copy forces the alpha byte to 255, so 0x00336699 is stored as 0xFF336699 and the
        // saved picture is opaque whatever alpha the grab returns.
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                sheet->WritePixel(x, y + kScreenH * i, shot->ReadPixel(x, y) | 0xFF000000u);
    }
    TWorldImage::Clear();
    EXPECT_TRUE(SavePixmapPNG(sheet, ArtefactPath("level_decor.png")));
}

}  // namespace
