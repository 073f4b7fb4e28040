// Pictures held once: a resource picture is decoded when first drawn or
// read, a drawn one keeps its pixels in its texture only, and gets them
// back, decoded again from its file, as soon as anything reads them or the
// texture is lost. A picture whose pixels were changed is never let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/sdl_internal.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

class ResPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenTestScreen()) GTEST_SKIP() << "no display";
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(dir_.Path()));
        // A 3x2 picture: red, green, blue / three greys.
        TPixmapPtr pic = CreatePixmap(3, 2);
        const uint32_t colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF101010, 0xFF808080, 0xFFF0F0F0};
        for (int i = 0; i < 6; ++i) pic->WritePixel(i % 3, i / 3, colours[i]);
        ASSERT_TRUE(SavePixmapPNG(pic, dir_.File("pic.png")));
        saved_ = gResManager;
        gResManager = std::make_shared<TResManager>();
        gResManager->ResLoadImage("pic.png", "PIC", "Test", 0, 0, 0, "", 0);
        gResManager->LoadScope("Test");
    }
    void TearDown() override {
        if (!previous_.empty()) ChangeDir(previous_);
        if (saved_) gResManager = saved_;
    }

    // Pictures big0.png.. over the size decoded ahead, each of one colour.
    static constexpr int kLarge = 4;
    static uint32_t LargeColour(int i) { return 0xFF000000u | static_cast<uint32_t>(0x3060 + i * 0x1111); }
    void SaveLargePictures() {
        for (int i = 0; i < kLarge; ++i) {
            TPixmapPtr pic = CreatePixmap(500 + i, 400);
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 500 + i; ++x) pic->WritePixel(x, y, LargeColour(i));
            ASSERT_TRUE(SavePixmapPNG(pic, dir_.File("big" + std::to_string(i) + ".png")));
        }
    }
    void LoadLargePictures(const std::string& scope) {
        for (int i = 0; i < kLarge; ++i)
            gResManager->ResLoadImage("big" + std::to_string(i) + ".png", scope + "_" + std::to_string(i), scope, 0,
                                      0, 0, "", 0);
        gResManager->LoadScope(scope);
    }
    // Each drawn, last first, shows its own colour and keeps its pixels only
    // in its texture.
    void ExpectLargePicturesDrawn(const std::string& scope) {
        for (int i = kLarge - 1; i >= 0; --i) {
            TImagePtr img = gResManager->GetImage(scope + "_" + std::to_string(i));
            ASSERT_TRUE(img) << scope << " " << i;
            EXPECT_EQ(img->width, 500 + i);
            Cls();
            DrawImage(img, 0, 0);
            EXPECT_EQ(GrabScreen()->ReadPixel(250, 300), LargeColour(i)) << scope << " " << i;
            EXPECT_FALSE(img->frames[0]->HasPixels()) << scope << " " << i;
        }
    }

    TTempDir dir_;
    std::string previous_;
    TResManagerPtr saved_;
};

TEST_F(ResPixelsTest, DrawnPictureLetsItsPixelsGoAndReadsThemBack) {
    TImagePtr img = gResManager->GetImage("PIC");
    ASSERT_TRUE(img);
    const TPixmapPtr& pix = img->frames[0];
    EXPECT_EQ(img->width, 3);  // known from the file's header
    EXPECT_EQ(img->height, 2);
    EXPECT_FALSE(pix->HasPixels());  // not decoded before it is needed
    DrawImage(img, 10, 10);
    EXPECT_FALSE(pix->HasPixels());  // held once, in the texture
    EXPECT_EQ(Rgb(GrabScreen(), 11, 10), 0x00FF00u);
    // A reader (a hit test, say) gets the right pixels and keeps them.
    EXPECT_EQ(pix->ReadPixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(pix->ReadPixel(1, 1), 0xFF808080u);
    DrawImage(img, 10, 10);
    EXPECT_TRUE(pix->HasPixels());
}

TEST_F(ResPixelsTest, LostTextureIsMadeAgainFromTheFile) {
    TImagePtr img = gResManager->GetImage("PIC");
    ASSERT_TRUE(img);
    DrawImage(img, 10, 10);
    ASSERT_FALSE(img->frames[0]->HasPixels());
    PlatformTexturesLost();
    Cls();
    DrawImage(img, 20, 20);
    TPixmapPtr shot = GrabScreen();
    EXPECT_EQ(Rgb(shot, 20, 20), 0xFF0000u);
    EXPECT_EQ(Rgb(shot, 22, 21), 0xF0F0F0u);
}

TEST_F(ResPixelsTest, ChangedPixelsAreNeverLetGo) {
    TImagePtr img = gResManager->GetImage("PIC");
    ASSERT_TRUE(img);
    TPixmapPtr pix = LockImage(img, 0);
    pix->WritePixel(0, 0, 0xFF123456);
    UnlockImage(img, 0);
    DrawImage(img, 10, 10);
    EXPECT_TRUE(pix->HasPixels());
    EXPECT_EQ(pix->ReadPixel(0, 0), 0xFF123456u);
    EXPECT_EQ(Rgb(GrabScreen(), 10, 10), 0x123456u);
}

// The drawing layer's own paths on the software renderer (a picture
// stretched upright, turned small or large, a polygon) read a drawn
// picture's pixels from its texture, as do tinted, faded tiles mixed in by
// our own blending: they stay let go, and the screen is
// the one the picture's own pixels, read back and held, give.
TEST_F(ResPixelsTest, OwnDrawingPathsLeaveTheDrawnPicturesPixelsInItsTexture) {
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer at its own scale";
    const struct {
        const char* path;
        float scale, angle;
        bool quad, tiles;
    } cases[] = {
        {"stretched upright", 40, 0, false, false},
        {"turned", 10, 30, false, false},
        {"turned larger than the screen's paths", 250, 30, false, false},
        {"polygon", 0, 0, true, false},
        {"tinted tiles", 1, 0, false, true},
    };
    SetScaledCopies(false);  // each drawing takes its path, never a kept copy
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TImagePtr img = gResManager->GetImage("PIC");
        ASSERT_TRUE(img);
        auto draw = [&] {
            Cls();
            if (c.quad) {
                DrawImageQuad(img, {20, 20, 0, 0, 220, 24, 1, 0, 214, 160, 1, 1, 26, 150, 0, 1});
            } else if (c.tiles) {
                SetColor(200, 150, 100);
                SetAlpha(0.5f);
                TileImage(img, 0, 0);
                SetAlpha(1);
                SetColor(255, 255, 255);
            } else {
                SetScale(c.scale, c.scale);
                SetRotation(c.angle);
                DrawImage(img, 200, 150);
                SetScale(1, 1);
                SetRotation(0);
            }
            return GrabScreen();
        };
        DrawImage(img, 10, 10);
        ASSERT_FALSE(img->frames[0]->HasPixels());
        const TPixmapPtr fromTexture = draw();
        EXPECT_FALSE(img->frames[0]->HasPixels()) << "let go after the upload, so held once";
        img->frames[0]->ReadPixel(0, 0);  // a reader: the pixels come back and stay
        const TPixmapPtr fromPixels = draw();
        EXPECT_EQ(MaxChannelDiff(fromTexture, fromPixels), 0);
        Cls();
        EXPECT_GT(MaxChannelDiff(fromTexture, GrabScreen()), 0) << "something was drawn";
        gResManager->UnLoadScope("Test");
        gResManager->LoadScope("Test");
    }
    SetScaledCopies(true);
}

// A scope of several pictures is decoded ahead on worker threads: each
// record still gets its own picture, the loading bar moves once per record,
// and a damaged picture among them is reported, not fatal.
TEST_F(ResPixelsTest, ScopeOfManyPicturesLoadsEachRightWithProgress) {
    const int kPictures = 9;
    for (int i = 0; i < kPictures; ++i) {
        TPixmapPtr pic = CreatePixmap(4 + i, 3);
        for (int x = 0; x < 4 + i; ++x) pic->WritePixel(x, 1, 0xFF000000u | static_cast<uint32_t>(i * 20));
        const std::string name = "p" + std::to_string(i) + ".png";
        ASSERT_TRUE(SavePixmapPNG(pic, dir_.File(name)));
        gResManager->ResLoadImage(name, "P" + std::to_string(i), "Many", 0, 0, 0, "", 0);
    }
    {
        TStreamPtr broken = WriteStream(dir_.File("broken.png"));
        ASSERT_TRUE(broken);
        WriteString(*broken, "\x89PNG not really");
        CloseStream(broken);
    }
    gResManager->ResLoadImage("broken.png", "BROKEN", "Many", 0, 0, 0, "", 0);
    std::vector<float> steps;
    gResManager->ResetLoadingPanel();
    gResManager->LoadingPanelAddScope("Many");
    gResManager->DrawLoading = [&](float pos) {
        steps.push_back(pos);
        return 0;
    };
    gResManager->LoadScope("Many");
    ASSERT_EQ(steps.size(), static_cast<size_t>(kPictures + 1));
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_NEAR(steps.back(), 100.0f, 0.01f);
    // With an interval the bar is still drawn first and last, in order.
    steps.clear();
    gResManager->ResetLoadingPanel();
    gResManager->LoadingPanelAddScope("Many");
    gResManager->LoadingIntervalMs = 60000;
    gResManager->LoadScope("Many");
    gResManager->LoadingIntervalMs = 0;
    gResManager->DrawLoading = nullptr;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps.front(), 100.0f / (kPictures + 1), 0.01f);
    EXPECT_NEAR(steps.back(), 100.0f, 0.01f);
    for (int i = 0; i < kPictures; ++i) {
        TImagePtr img = gResManager->GetImage("P" + std::to_string(i));
        ASSERT_TRUE(img) << i;
        EXPECT_EQ(img->width, 4 + i);
        EXPECT_EQ(img->frames[0]->ReadPixel(2, 1), 0xFF000000u | static_cast<uint32_t>(i * 20)) << i;
    }
    EXPECT_FALSE(gResManager->GetRes("BROKEN"));
}

// A strip is decoded once, for the first cell drawn; each cell drawn then
// lives in its texture, cells read keep their pixels, and the sheet's mask
// colour is transparent in every cell.
TEST_F(ResPixelsTest, StripIsDecodedOnceForItsCellsWhenFirstNeeded) {
    // Three 2x2 cells side by side: red, green, blue, each with a magenta
    // pixel at its top left.
    TPixmapPtr sheet = CreatePixmap(6, 2);
    const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y) sheet->WritePixel(x, y, (x % 2 == 0 && y == 0) ? 0xFFFF00FF : colours[x / 2]);
    ASSERT_TRUE(SavePixmapPNG(sheet, dir_.File("strip.png")));
    SetMaskColor(255, 0, 255);
    gResManager->ResLoadAnimImage("strip.png", "STRIP", 2, 2, 3, 100, 0, "Strip", 0, 0, 0);
    gResManager->LoadScope("Strip");
    TImagePtr img = gResManager->GetImage("STRIP");
    ASSERT_TRUE(img);
    ASSERT_EQ(img->Frames(), 3);
    for (const TPixmapPtr& cell : img->frames) EXPECT_FALSE(cell->HasPixels());
    DrawImage(img, 40, 40, 1);
    TPixmapPtr shot = GrabScreen();
    EXPECT_EQ(Rgb(shot, 41, 41), 0x00FF00u);
    EXPECT_EQ(Rgb(shot, 40, 40), 0x000000u);  // the mask colour is see-through
    EXPECT_FALSE(img->frames[1]->HasPixels());
    EXPECT_EQ(img->frames[2]->ReadPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(img->frames[0]->ReadPixel(0, 0), 0u);
    EXPECT_EQ(img->frames[0]->ReadPixel(1, 0), 0xFFFF0000u);
    DrawImage(img, 40, 40, 2);
    EXPECT_TRUE(img->frames[2]->HasPixels());  // read, so kept
}

// A picture whose header is sound but whose body is damaged loads (its
// size is all the loader reads) and draws as nothing when first drawn,
// without bringing the game down.
TEST_F(ResPixelsTest, DamagedBodyFoundAtFirstDrawDrawsNothing) {
    TPixmapPtr pic = CreatePixmap(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) pic->WritePixel(x, y, 0xFFFFFFFFu);
    const std::string path = dir_.File("cut.png");
    ASSERT_TRUE(SavePixmapPNG(pic, path));
    TStreamPtr in = ReadStream(path);
    ASSERT_TRUE(in);
    std::vector<uint8_t> bytes = ReadAllBytes(*in);
    CloseStream(in);
    bytes.resize(40);  // the header and a few bytes of the pixel data
    TStreamPtr out = WriteStream(path);
    ASSERT_TRUE(out);
    out->Write(bytes.data(), bytes.size());
    CloseStream(out);
    gResManager->ResLoadImage("cut.png", "CUT", "Cut", 0, 0, 0, "", 0);
    gResManager->LoadScope("Cut");
    TImagePtr img = gResManager->GetImage("CUT");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 40);
    Cls();
    DrawImage(img, 100, 100);
    EXPECT_EQ(Rgb(GrabScreen(), 110, 110), 0x000000u);
}

// The sounds of a scope are decoded on worker threads while it loads: each
// record still gets its own sound, and a damaged one among them is reported
// and left out.
TEST_F(ResPixelsTest, ScopeOfManySoundsGivesEachRecordItsOwn) {
    if (!SetAudioDriver("DirectSound")) GTEST_SKIP() << "no audio driver";
    const auto wav = [](int frames) {
        const uint32_t data = static_cast<uint32_t>(frames) * 2, rate = 22050;
        std::string b = "RIFF";
        const auto put = [&b](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        put(36 + data, 4);
        b += "WAVEfmt ";
        put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
        b += "data";
        put(data, 4);
        for (int i = 0; i < frames; ++i) put(static_cast<uint32_t>(i * 100), 2);
        return b;
    };
    const int kSounds = 6;
    for (int i = 0; i < kSounds; ++i) {
        const std::string name = "s" + std::to_string(i) + ".wav";
        TStreamPtr out = WriteStream(dir_.File(name));
        ASSERT_TRUE(out);
        WriteString(*out, wav(100 + 37 * i));
        CloseStream(out);
        gResManager->ResLoadSound(name, "S" + std::to_string(i), i % 2, "Sounds");
    }
    TStreamPtr broken = WriteStream(dir_.File("broken.wav"));
    ASSERT_TRUE(broken);
    WriteString(*broken, "RIFF....WAVE");
    CloseStream(broken);
    gResManager->ResLoadSound("broken.wav", "SBROKEN", 0, "Sounds");
    testing::internal::CaptureStderr();
    gResManager->LoadScope("Sounds");
    testing::internal::GetCapturedStderr();
    for (int i = 0; i < kSounds; ++i) {
        TSoundPtr sound = gResManager->GetSound("S" + std::to_string(i));
        ASSERT_TRUE(sound) << i;
        EXPECT_EQ(SoundFrames(sound), 100 + 37 * i) << i;
    }
    EXPECT_FALSE(gResManager->GetRes("SBROKEN"));
    CloseAudio();
}

// Large pictures are decoded in the background after their scope loads and
// wait for their first draw: each record still shows its own picture, and
// pictures let go before their turn (a scope unloaded at once) hold nothing
// up for the scope loaded after them.
TEST_F(ResPixelsTest, LargePicturesDecodedInTheBackgroundShowTheirOwnPixels) {
    SaveLargePictures();
    for (int round = 0; round < 2; ++round) {
        const std::string scope = "Big" + std::to_string(round);
        LoadLargePictures(scope);
        if (round == 0) {
            gResManager->UnLoadScope(scope);
            continue;
        }
        ExpectLargePicturesDrawn(scope);
    }
}

// The framework's threads stopped while a scope's large pictures wait for
// their turn (the game ending during a load): the worker is joined, and the
// pictures it never reached are decoded at their first draw. The next scope
// loaded starts a worker again.
TEST_F(ResPixelsTest, PicturesQueuedWhenTheThreadsStopAreDecodedAtTheirFirstDraw) {
    SaveLargePictures();
    StopFrameworkThreads();
    const size_t threads = LoadDir("/proc/self/task").size();
    LoadLargePictures("Stopped");
    EXPECT_EQ(LoadDir("/proc/self/task").size(), threads + 1) << "one worker";
    StopFrameworkThreads();
    EXPECT_EQ(LoadDir("/proc/self/task").size(), threads) << "the worker still runs";
    ExpectLargePicturesDrawn("Stopped");
    LoadLargePictures("Again");
    EXPECT_EQ(LoadDir("/proc/self/task").size(), threads + 1) << "no worker for the next scope";
    ExpectLargePicturesDrawn("Again");
}

// A game that loads, draws and leaves scopes quickly, as the thread checker
// needs it to see the picture worker and the game's thread meet on each
// field they share: pictures drawn while the worker decodes them or before
// their turn, pictures let go decoded but never drawn while it decodes
// others, and the worker stopped with pictures queued. The pictures are
// strips whose cells are drawn: a whole sheet is decoded for a small cell,
// so the game catches the worker up and meets it mid-decoding. Each cell
// drawn shows its own sheet's pixels.
TEST_F(ResPixelsTest, PicturesDrawnAndLetGoWhileTheWorkerDecodesShowTheirOwnPixels) {
    // Sheets just over the size decoded ahead.
    constexpr int kSheets = 6, kCell = 100, kCells = 4, kRounds = 8;
    const auto colour = [](int i) { return 0xFF000000u | static_cast<uint32_t>(0x204080 + i * 0x1F0F07); };
    const auto save = [&](const std::string& name, int w, int h, uint32_t argb) {
        // White diagonals, one pixel in seven: more to decode than one colour.
        std::vector<uint32_t> pattern(w + 7, argb);
        for (int x = 0; x < w + 7; x += 7) pattern[x] = 0xFFFFFFFFu;
        TPixmapPtr pic = CreatePixmap(w, h);
        for (int y = 0; y < h; ++y) std::memcpy(pic->Row(y), pattern.data() + y % 7, w * sizeof(uint32_t));
        ASSERT_TRUE(SavePixmapPNG(pic, dir_.File(name)));
    };
    for (int i = 0; i < kSheets; ++i) save("sheet" + std::to_string(i) + ".png", 400, 380, colour(i));
    const auto loadStrips = [&](const std::string& scope) {
        for (int i = 0; i < kSheets; ++i)
            gResManager->ResLoadAnimImage("sheet" + std::to_string(i) + ".png", scope + "_" + std::to_string(i), kCell,
                                          kCell, kCells, 100, 0, scope, 0, 0, 0);
        gResManager->LoadScope(scope);
    };
    // The k-th cell drawn in a round is drawn 80 pixels right of the one
    // before, so a strip of each stays in sight until the round's end. In
    // the later rounds the game rests a frame after each step, so the worker
    // also moves on (takes its next picture, sees the stop) between them.
    std::vector<uint32_t> shown;
    int frameMs = 0;
    const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    const auto draw = [&](const std::string& scope, int i) {
        TImagePtr img = gResManager->GetImage(scope + "_" + std::to_string(i));
        ASSERT_TRUE(img) << scope << " " << i;
        DrawImage(img, static_cast<float>(shown.size() * 80), 0, i % kCells);
        shown.push_back(colour(i));
        pause(frameMs);
    };
    for (int round = 0; round < kRounds; ++round) {
        const std::string a = "StressA" + std::to_string(round), b = "StressB" + std::to_string(round);
        frameMs = round < kRounds / 2 ? 0 : 8;
        Cls();
        shown.clear();
        loadStrips(a);
        switch (round % 4) {
        case 0:  // drawn at once in order: each waited for, or taken decoded
            for (int i = 0; i < kSheets; ++i) draw(a, i);
            break;
        case 1:  // last first: the last ones are drawn before their turn
            for (int i = kSheets - 1; i >= 0; --i) draw(a, i);
            break;
        case 2:  // a second scope loaded while the first decodes; the
                 // first let go, partly decoded and undrawn, a decoding
                 // later, as the second decodes and is drawn
            pause(round * 3);
            loadStrips(b);
            pause(10);
            gResManager->UnLoadScope(a);
            pause(frameMs);
            for (int i = 0; i < kSheets; ++i) draw(b, i);
            gResManager->UnLoadScope(b);
            break;
        default:  // the worker stopped mid-queue; a picture drawn meanwhile
            pause(round);
            draw(a, 1);
            StopFrameworkThreads();
            draw(a, kSheets - 1);
            break;
        }
        if (!shown.empty()) {
            const TPixmapPtr shot = GrabScreen();
            for (size_t k = 0; k < shown.size(); ++k)
                EXPECT_EQ(shot->ReadPixel(static_cast<int>(k) * 80 + 10, 10), shown[k])
                    << "round " << round << ", picture " << k;
        }
        gResManager->UnLoadScope(a);
    }
}

}  // namespace
