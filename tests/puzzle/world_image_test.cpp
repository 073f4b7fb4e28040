// Decorative level layers: mask companions, pictures outside the data
// folder, list numbering and the floor link's arithmetic.
#include "framework/text/log.h"
#include "platform/graphics.h"
#include "platform/files.h"
#include "puzzle/level/world_image.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/world.h"
#include "support/program_folder.h"
#include "support/test_screen.h"

namespace {

// A 4 x 2 picture of one colour.
void WritePicture(const std::string& path, uint32_t argb) {
    CreateDir(ExtractDir(path), true);
    TPixmapPtr p = CreatePixmap(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) p->WritePixel(x, y, argb);
    // A failed assertion in a void helper leaves just the helper. The calling test runs on, and
    // its own checks then meet the lacking picture.
    ASSERT_TRUE(SavePixmapPNG(p, path));
}

// Runs in a fresh program folder with its log open.
class WorldImage : public ::testing::Test {
protected:
    // The globals are reset on both sides of a test: here so that counts and IDs start afresh, and
    // in TearDown so that images do not reach the next test.
    void SetUp() override {
        ResetWorldImageGlobals();
        LogOpen(logDir_.Path());
    }
    void TearDown() override {
        // The log is closed while its folder still exists; logDir_ is destroyed after TearDown,
        // with the fixture's other members.
        LogClose();
        ResetWorldImageGlobals();
    }
    std::string Log() { return TakeLog(logDir_.Path()); }
    // Pixels are ARGB, so shifting right by 24 leaves the opacity, 0 to 255. The top row is enough
    // here because the test pictures vary by column alone.
    static uint32_t Alpha(const TWorldImagePtr& img, int x) { return LockImage(img->Image, 0)->ReadPixel(x, 0) >> 24; }

    TProgramFolder folder_;
    TTempDir logDir_;
};

TEST_F(WorldImage, AMaskCompanionGivesThePictureItsOpacity) {
    WritePicture("data/img/levels/rock.png", 0xFFC08040u);
    TWorldImagePtr plain = TWorldImage::Create("data/img/levels/rock.png", 5, 6);
    ASSERT_TRUE(plain);
    EXPECT_EQ(Alpha(plain, 0), 255u);

    TPixmapPtr mask = CreatePixmap(4, 2);
    // The companion has the picture's name with an underscore before the extension. Its columns 0
    // and 1 are white and 2 and 3 black, both with full alpha, so the opacity must come from the
    // mask's brightness and not from its own alpha channel.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) mask->WritePixel(x, y, x < 2 ? 0xFFFFFFFFu : 0xFF000000u);
    ASSERT_TRUE(SavePixmapPNG(mask, "data/img/levels/rock_.png"));
    TWorldImagePtr masked = TWorldImage::Create("data/img/levels/rock.png", 0, 0);
    ASSERT_TRUE(masked);
    EXPECT_EQ(Alpha(masked, 0), 255u);
    EXPECT_EQ(Alpha(masked, 3), 0u);
    EXPECT_EQ(masked->name, "rock.png");
    EXPECT_FLOAT_EQ(masked->scale, 1);
    EXPECT_FLOAT_EQ(masked->alpha, 1);

    // A damaged companion is a log line; the picture comes without it.
    ASSERT_TRUE(WriteTextFile("data/img/levels/rock_.png", "not a picture"));
    TWorldImagePtr damaged = TWorldImage::Create("data/img/levels/rock.png", 0, 0);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(Alpha(damaged, 3), 255u);
    EXPECT_NE(Log().find("Damaged mask data/img/levels/rock_.png"), std::string::npos);
    // Plain, masked and damaged all stay listed: a bad mask costs the picture its opacity, not its
    // place.
    EXPECT_EQ(gWorldImageList.Count(), 3u);
}

TEST_F(WorldImage, PicturesOutsideTheDataFolderAreRefused) {
    WritePicture("data/img/a.png", 0xFF102030u);
    // This file really exists, so its refusal below is due to where it lies and not to a failed
    // load.
    WritePicture("outside.png", 0xFF102030u);
    // The paths leave the data folder in different ways: no folder, an absolute path, parent steps
    // at the start or in the middle, backslashes, a drive letter and nothing at all. Those that
    // begin with data/ show that comparing the prefix is not enough; the parent steps have to be
    // followed.
    const char* refused[] = {"outside.png",         "/tmp/outside.png",    "../outside.png",
                             "data/../outside.png", "data/img/../../outside.png",
                             "data\\..\\outside.png", "c:/outside.png",    ""};
    for (const char* path : refused) {
        EXPECT_FALSE(TWorldImage::Create(path, 0, 0)) << path;
        EXPECT_NE(Log().find(std::string("outside the data folder: ") + path), std::string::npos) << path;
    }
    // Inside the data folder a missing file gets another message, which keeps a refused path and a
    // failed load apart in the log.
    EXPECT_FALSE(TWorldImage::Create("data/img/missing.png", 0, 0));
    EXPECT_NE(Log().find("Cannot load the picture data/img/missing.png"), std::string::npos);
    EXPECT_TRUE(TWorldImage::Create("data/img/a.png", 0, 0));
    // Refused and failed calls return null and add nothing to the list, so the one good picture is
    // its sole entry.
    EXPECT_EQ(gWorldImageList.Count(), 1u);
}

TEST_F(WorldImage, ImagesAreNumberedInListOrderAndClearedAtALevelLoad) {
    WritePicture("data/img/a.png", 0xFF102030u);
    TWorldImagePtr a = TWorldImage::Create("data/img/a.png", 0, 0);
    TWorldImagePtr b = TWorldImage::Create("data/img/a.png", 0, 0);
    TWorldImagePtr c = TWorldImage::Create("data/img/a.png", 0, 0);
    EXPECT_EQ(c->ID, 3);
    // Del takes the image out of the list and lets go of its picture, even though the test still
    // holds b. Those behind it move up, so c goes from 3 to 2 and the next one created gets 3
    // again. An ID is therefore a position in the list and must not be kept as a lasting handle.
    b->Del();
    EXPECT_FALSE(b->Image);
    EXPECT_EQ(a->ID, 1);
    EXPECT_EQ(c->ID, 2);
    EXPECT_EQ(TWorldImage::Create("data/img/a.png", 0, 0)->ID, 3);
    TWorldImage::Clear();
    EXPECT_TRUE(gWorldImageList.IsEmpty());
    EXPECT_EQ(TWorldImage::Create("data/img/a.png", 0, 0)->ID, 1);
}

// Layers on the headless screen: only the asked layer, hidden images left
// out, opacity and scale applied.
TEST_F(WorldImage, DrawingALayerShowsItsVisibleImages) {
    if (!OpenTestScreen(20, 40, 60)) GTEST_SKIP() << "no display";
    struct Entry {
        uint32_t colour;
        float x, y, scale, alpha;
        int layer, hided;
    } entries[] = {
        {0xFFE04020u, 40, 40, 1, 1, 0, 0},     // layer 0, opaque
        {0xFF20C040u, 160, 40, 2, 1, 0, 0},    // twice the size
        {0xFFFFFFFFu, 400, 40, 1, 0.5f, 0, 0}, // half transparent white
        {0xFF4060FFu, 40, 200, 1, 1, 1, 0},    // another layer
        {0xFFFFFF00u, 160, 200, 1, 1, 0, 1},   // hidden
    };
    // The entries are put together by hand and appended directly, so no picture files are needed
    // and the fields hold exactly the table's values.
    for (const Entry& e : entries) {
        auto img = std::make_shared<TWorldImage>();
        img->Image = SolidImage(40, 40, e.colour);
        img->x = e.x;
        img->y = e.y;
        img->scale = e.scale;
        img->alpha = e.alpha;
        img->layer = e.layer;
        img->hided = e.hided;
        gWorldImageList.AddLast(img);
    }
    TWorldImage::Draw(0);
    TPixmapPtr screen = GrabScreen();
    ASSERT_TRUE(screen);
    SavePixmapPNG(screen, ArtefactPath("world_image_layer0.png"));
    EXPECT_EQ(Rgb(screen, 60, 60), 0xE04020u);
    // The image starts at (160, 40) and is 40 wide, so unscaled it would end at (200, 80). Doubled
    // it reaches (240, 120), which takes in this point.
    EXPECT_EQ(Rgb(screen, 230, 110), 0x20C040u);  // inside the doubled square only
    const uint32_t half = Rgb(screen, 420, 60);
    // Rgb carries no alpha, so a shift by 16 leaves red: half of white's 255 plus half of the
    // background's 20 is about 137, with 3 allowed for rounding.
    EXPECT_NEAR(static_cast<int>(half >> 16), (255 + 20) / 2, 3);
    // 0x14283C is the background 20, 40, 60 that the screen was opened with.
    EXPECT_EQ(Rgb(screen, 60, 220), 0x14283Cu);   // layer 1 not drawn
    EXPECT_EQ(Rgb(screen, 180, 220), 0x14283Cu);  // hidden
    // The screen is not cleared in between, so layer 1 is added over layer 0, and the point that
    // showed background now shows the image.
    TWorldImage::Draw(1);
    EXPECT_EQ(Rgb(GrabScreen(), 60, 220), 0x4060FFu);
    // The drawing state is as it was.
    EXPECT_FLOAT_EQ(GetAlpha(), 1);
}

// A picture a level turns at several times the screen's size (the largest
// scale a description keeps) is turned by the drawing layer itself, only
// where it shows, with the renderer's own pixels.
TEST_F(WorldImage, APictureTurnedLargerThanTheScreenIsTurnedWhereItShows) {
    if (!OpenTestScreen(20, 40, 60)) GTEST_SKIP() << "no display";
    // The two shots are compared for equality, which is expected of the software renderer alone.
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
    TImagePtr dune = CreateImage(320, 90, 1, FILTEREDIMAGE);
    TPixmapPtr px = LockImage(dune, 0);
    // Red rises with x from 0 to 254 and green with y from 0 to 178, so a shifted or wrongly
    // turned copy changes the colours; one flat colour would hide it.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 320; ++x) px->WritePixel(x, y, 0xFF000000u | (x * 255 / 320) << 16 | (y * 2) << 8 | 0x50);
    UnlockImage(dune, 0);
    auto img = std::make_shared<TWorldImage>();
    img->Image = dune;
    // At this scale the picture measures 2000 by 562.5 before it is turned by 30 degrees.
    img->x = 100, img->y = 80, img->alpha = 1, img->scale = 6.25f, img->angle = 30;
    gWorldImageList.AddLast(img);
    TPixmapPtr shots[2];
    int turned[2] = {0, 0};
    // Pass 0 draws with turned copies switched off as the reference, pass 1 with them on. The
    // counters are taken once before Draw and that result dropped, so the second reading covers
    // this Draw alone.
    for (int ours = 0; ours < 2; ++ours) {
        SetTurnedCopies(ours == 1);
        Cls();
        TakeDrawCounters();
        TWorldImage::Draw(0);
        turned[ours] = TakeDrawCounters().turnedCopies;
        shots[ours] = GrabScreen();
    }
    SetTurnedCopies(true);
    SavePixmapPNG(shots[1], ArtefactPath("world_image_turned_larger_than_the_screen.png"));
    EXPECT_EQ(turned[0], 0);
    EXPECT_EQ(turned[1], 1) << "turned by the drawing layer";
    // No channel may differ at all: switching turned copies on must not change the picture.
    EXPECT_EQ(MaxChannelDiff(shots[0], shots[1]), 0);
    EXPECT_NE(Rgb(shots[1], 400, 300), 0x14283Cu) << "the picture covers the middle";
}

TEST_F(WorldImage, FloorLinkedImagesKeepTheirDistanceToTheFloor) {
    gWorld = std::make_shared<TWorld>();
    gWorld->MovingFloor = std::make_shared<TFloor>();
    TPhysStaticPtr segment = TPhysEngine_Static::Create(0, 500, 100, 400, 1, 1, 0, gWorld->Physics.get());
    gWorld->MovingFloor->Static.AddLast(segment);
    auto linked = std::make_shared<TWorldImage>(), still = std::make_shared<TWorldImage>();
    linked->y = still->y = 350;
    linked->moving_floor = 1;
    gWorldImageList.AddLast(linked);
    gWorldImageList.AddLast(still);
    TWorldImage::Init();
    // Init stores the distance from the image to the floor's second end point: 400 - 350 = 50.
    EXPECT_FLOAT_EQ(linked->floor_dy, 50);
    segment->y2 = 350;
    segment->y1 = 900;  // the first end point plays no part
    // The stored distance is taken off the floor's new height: 350 - 50 = 300. The unlinked image
    // ignores the floor and stays at 350.
    EXPECT_FLOAT_EQ(linked->DrawY(1, segment->y2), 300);
    EXPECT_FLOAT_EQ(still->DrawY(1, segment->y2), 350);
    EXPECT_FLOAT_EQ(linked->DrawY(0, 0), 350);  // no floor: where it was put
    // The fixture does not look after gWorld, so the test lets it go itself.
    gWorld.reset();
}

TEST_F(WorldImage, PathImagesTravelWithTheirPathsStatics) {
    gWorld = std::make_shared<TWorld>();
    TPhysEngine* engine = gWorld->Physics.get();
    TPhysStaticPtr a = TPhysEngine_Static::Create(400, 300, 500, 300, 1, 1, 1, engine);
    TPhysStaticPtr b = TPhysEngine_Static::Create(400, 340, 500, 340, 1, 1, 1, engine);
    TPhysEngine_Static::Create(0, 540, 800, 540, 1, 1, 1, engine);  // the floor stays put
    a->path = b->path = 2;
    auto platform = std::make_shared<TWorldImage>(), lost = std::make_shared<TWorldImage>(),
         still = std::make_shared<TWorldImage>();
    platform->follow = 2;
    lost->follow = 5;  // no static travels on path 5
    for (const auto& img : {platform, lost, still}) gWorldImageList.AddLast(img);
    TWorldImage::Init();
    // The anchor is the middle of the statics on path 2: x (400 + 500) / 2 = 450, y (300 + 340) /
    // 2 = 320. The floor segment is not on that path and must not pull the average.
    EXPECT_FLOAT_EQ(platform->follow_x, 450);
    EXPECT_FLOAT_EQ(platform->follow_y, 320);
    // Init sets follow to 0 when no static has the path, so the image later stays where it is.
    EXPECT_EQ(lost->follow, 0);
    // Both statics move alike, so their middle moves by the same (30, -20), which PathShift must
    // report.
    a->Move(30, -20);
    b->Move(30, -20);
    struct Case {
        TWorldImagePtr img;
        float dx, dy;
    } cases[] = {{platform, 30, -20}, {lost, 0, 0}, {still, 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1 shows that PathShift writes both outputs even when the shift is 0.
        float dx = -1, dy = -1;
        c.img->PathShift(dx, dy);
        EXPECT_FLOAT_EQ(dx, c.dx);
        EXPECT_FLOAT_EQ(dy, c.dy);
    }
    gWorld.reset();
}

}  // namespace
