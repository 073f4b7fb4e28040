// Pictures, strips and sounds loaded by the resource manager from the
// fixture program folder, loose and from the archive.

#include "framework/resources/archive.h"
#include "framework/text/bmfont.h"
#include "framework/resources/masked_image.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "support/test_env.h"

namespace {

const char* const kFixtureFiles[] = {"data/gfx/lamp.png",  "data/gfx/lamp_.png",       "data/gfx/plain.png",
                                     "data/gfx/strip.png", "data/gfx/small_mask.png", "data/sfx/click.wav"};

std::vector<uint8_t> FileBytes(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    return s ? ReadAllBytes(*s) : std::vector<uint8_t>{};
}

int Alpha(const TImagePtr& img, int x, int y, int frame = 0) {
    return static_cast<int>(img->frames.at(static_cast<size_t>(frame))->ReadPixel(x, y) >> 24);
}

// The fixture program folder copied into a temporary one, so a test can pack
// it, remove loose files or add its own.
class ResImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = CurrentDir();
        const std::string src = FixturePath("res/game");
        for (const char* f : kFixtureFiles) {
            CreateDir(dir_.File(ExtractDir(f)), true);
            ASSERT_TRUE(CopyFile(src + "/" + f, dir_.File(f))) << f;
        }
        ASSERT_TRUE(CopyFile(src + "/res.xml", dir_.File("res.xml")));
        ASSERT_TRUE(ChangeDir(dir_.Path()));
        ResetPakDirectory();
        gResManager = std::make_shared<TResManager>();
        // Fonts and effects have files of their own kinds; these tests look
        // at pictures and sounds only.
        saved_[0] = GetResLoader("bmfont");
        saved_[1] = GetResLoader("effect");
        SetResLoader("bmfont", [](TRes&) { return TResObject(std::make_shared<TBMFont>()); });
        SetResLoader("effect", [](TRes&) { return TResObject(std::make_shared<std::string>("effect")); });
        LoadResourceDescriptions("res.xml");
    }
    void TearDown() override {
        SetResLoader("bmfont", saved_[0]);
        SetResLoader("effect", saved_[1]);
        gResManager = std::make_shared<TResManager>();
        ResetPakDirectory();
        ChangeDir(previous_);
    }
    // Packs every fixture file into data/data.pak, then removes the loose copies.
    void PackAndRemoveLoose() {
        std::vector<TPakMember> members;
        for (const char* f : kFixtureFiles) members.push_back({f, FileBytes(f)});
        TStreamPtr out = WriteStream("data/data.pak");
        ASSERT_TRUE(out);
        WritePakArchive(*out, members);
        CloseStream(out);
        for (const char* f : kFixtureFiles) ASSERT_TRUE(DeleteFile(f));
        ResetPakDirectory();
    }
    void LoadInitQuietly() {
        testing::internal::CaptureStderr();
        gResManager->LoadScope("Init");
        messages_ = testing::internal::GetCapturedStderr();
    }

    TTempDir dir_;
    std::string previous_;
    TResLoader saved_[2];
    std::string messages_;
};

TEST_F(ResImageTest, MaskAlphaComesFromTheMaskBrightness) {
    TImagePtr img = LoadMaskedImage("data/gfx/lamp.png", "data/gfx/lamp_.png");
    ASSERT_TRUE(img);
    ASSERT_EQ(img->Frames(), 1);
    EXPECT_EQ(img->width, 4);
    EXPECT_EQ(img->height, 2);
    // The fixture mask: row 0 white, black, grey 128, 64; row 1 white, white, black, black.
    const int expect[2][4] = {{255, 0, 128, 64}, {255, 255, 0, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Alpha(img, x, y), expect[y][x]) << x << "," << y;
    // The colour channels are the colour picture's.
    EXPECT_EQ(img->frames[0]->ReadPixel(1, 1) & 0xFFFFFF, (200u << 16) | (110u << 8) | 70u);

    // A colour picture with alpha of its own, and a mask smaller than it:
    // alpha = (colour alpha XOR 255) XOR mask blue; outside the mask, black.
    TImagePtr odd = LoadMaskedImage("data/gfx/plain.png", "data/gfx/small_mask.png");
    ASSERT_TRUE(odd);
    EXPECT_EQ(Alpha(odd, 0, 0), 100);
    EXPECT_EQ(Alpha(odd, 1, 0), 255);
    EXPECT_EQ(Alpha(odd, 2, 0), 155);
    EXPECT_EQ(Alpha(odd, 1, 2), 0);
}

TEST_F(ResImageTest, MissingPicturesGiveNullWithTheirMessage) {
    struct {
        std::function<TImagePtr()> load;
        const char* message;
    } cases[] = {
        {[] { return LoadMaskedImage("data/gfx/none.png", "data/gfx/lamp_.png"); },
         "LoadMaskedImage failed: color not found"},
        {[] { return LoadMaskedImage("data/gfx/lamp.png", "data/gfx/none.png"); },
         "LoadMaskedImage failed: mask not found"},
        {[] { return LoadMaskedImageAnim("data/gfx/none.png", "data/gfx/lamp_.png", 2, 2, 0, 2); },
         "LoadMaskedImageAnim failed: color not found"},
        {[] { return LoadMaskedImageAnim("data/gfx/strip.png", "res.xml", 2, 2, 0, 2); },
         "LoadMaskedImageAnim failed: mask not found"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.load()) << c.message;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos) << c.message;
    }
}

TEST_F(ResImageTest, ScopeLoadsPicturesStripsAndHandles) {
    LoadInitQuietly();
    TResManager& rm = *gResManager;

    // A companion "_." mask is found by itself and used.
    TImagePtr lamp = rm.GetImage("IMAGE_LAMP");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(Alpha(lamp, 1, 0), 0);
    EXPECT_EQ(Alpha(lamp, 2, 0), 128);
    EXPECT_FLOAT_EQ(lamp->handleX, 2.0f);  // midhandle
    EXPECT_FLOAT_EQ(lamp->handleY, 1.0f);

    // No companion and the default mask: the picture's own alpha, its handle.
    TImagePtr plain = rm.GetImage("image_plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(Alpha(plain, 0, 0), 100);
    EXPECT_EQ(Alpha(plain, 1, 0), 255);
    EXPECT_FLOAT_EQ(plain->handleX, 1.0f);
    EXPECT_FLOAT_EQ(plain->handleY, 2.0f);

    // An explicit mask from the index.
    TImagePtr masked = rm.GetImage("IMAGE_MASKED");
    ASSERT_TRUE(masked);
    EXPECT_EQ(Alpha(masked, 2, 0), 155);

    // Strips: cells row by row, as many as the index asks for.
    TImagePtr strip = rm.GetImage("IMAGE_STRIP");
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->Frames(), 3);
    EXPECT_EQ(strip->width, 2);
    EXPECT_EQ(strip->frames[0]->ReadPixel(0, 0), 0xFFFA0A0Au);
    EXPECT_EQ(strip->frames[2]->ReadPixel(1, 1), 0xFF0A0AFAu);
    EXPECT_FLOAT_EQ(strip->handleX, 1.0f);
    auto slow = std::dynamic_pointer_cast<TResAnimImage>(rm.GetRes("IMAGE_STRIP_SLOW"));
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->Data.As<TImage>()->Frames(), 2);
    EXPECT_EQ(slow->AnimSpeed, -1);
    EXPECT_FLOAT_EQ(slow->Data.As<TImage>()->handleX, 1.0f);

    // The Menu scope's missing picture is reported when that scope loads, and
    // the rest of it still loads.
    testing::internal::CaptureStderr();
    rm.LoadScope("Menu");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("data/gfx/missing.png not found"), std::string::npos);
    EXPECT_FALSE(rm.GetImage("IMAGE_MISSING"));
    EXPECT_TRUE(rm.GetImage("IMAGE_LAMP"));
}

TEST_F(ResImageTest, MaskedStripsAndMissingIndexMasks) {
    TResManager& rm = *gResManager;
    // A strip whose picture has a "_." companion takes its alpha from it, cell by cell.
    rm.ResLoadAnimImage("data/gfx/lamp.png", "IMAGE_LAMP_STRIP", 2, 2, 2, -1, 1, "Extra", 0, 0, 0);
    // An explicit mask that does not exist: the mask message, then the picture's.
    rm.ResLoadImage("data/gfx/plain.png", "IMAGE_NO_MASK", "Extra", 0, 0, 0, "data/gfx/gone_mask.png", 0);
    testing::internal::CaptureStderr();
    rm.LoadScope("Extra");
    const std::string messages = testing::internal::GetCapturedStderr();

    TImagePtr strip = rm.GetImage("IMAGE_LAMP_STRIP");
    ASSERT_TRUE(strip) << messages;
    ASSERT_EQ(strip->Frames(), 2);
    EXPECT_EQ(strip->width, 2);
    EXPECT_FLOAT_EQ(strip->handleX, 1.0f);
    const int expect[2][2][2] = {{{255, 0}, {255, 255}}, {{128, 64}, {0, 0}}};  // [frame][y][x]
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(Alpha(strip, x, y, f), expect[f][y][x]) << f << ":" << x << "," << y;

    EXPECT_FALSE(rm.GetImage("IMAGE_NO_MASK"));
    const size_t mask = messages.find("LoadMaskedImage failed: mask not found");
    const size_t image = messages.find("data/gfx/plain.png not found");
    ASSERT_NE(mask, std::string::npos) << messages;
    ASSERT_NE(image, std::string::npos) << messages;
    EXPECT_LT(mask, image);
}

TEST_F(ResImageTest, ArchiveOnlyPicturesLoadTheSameAndLooseFilesWin) {
    LoadInitQuietly();
    TImagePtr looseLamp = gResManager->GetImage("IMAGE_LAMP");
    TImagePtr looseStrip = gResManager->GetImage("IMAGE_STRIP");
    ASSERT_TRUE(looseLamp && looseStrip);
    gResManager->UnLoadScope("Init");

    PackAndRemoveLoose();
    // A loose picture beside the archive wins over its member.
    ASSERT_TRUE(CopyFile(FixturePath("res/game/data/gfx/strip.png"), "data/gfx/plain.png"));
    LoadInitQuietly();
    EXPECT_EQ(messages_.find(".png not found"), std::string::npos) << messages_;

    TImagePtr lamp = gResManager->GetImage("IMAGE_LAMP");
    ASSERT_TRUE(lamp);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(lamp->frames[0]->ReadPixel(x, y), looseLamp->frames[0]->ReadPixel(x, y)) << x << "," << y;
    TImagePtr strip = gResManager->GetImage("IMAGE_STRIP");
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->Frames(), 3);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(strip->frames[f]->ReadPixel(1, 0), looseStrip->frames[f]->ReadPixel(1, 0));
    EXPECT_EQ(gResManager->GetImage("IMAGE_PLAIN")->width, 6);  // the loose stand-in
}

TEST_F(ResImageTest, SoundsLoadFromTheArchive) {
    if (!SetAudioDriver("DirectSound")) GTEST_SKIP() << "no audio driver";
    PackAndRemoveLoose();
    LoadInitQuietly();
    gResManager->LoadScope("Menu");
    TSoundPtr click = gResManager->GetSound("SOUND_CLICK");
    ASSERT_TRUE(click) << messages_;
    EXPECT_EQ(SoundFrames(click), 32);
    EXPECT_EQ(SoundRate(click), 22050);
    CloseAudio();
}

TEST_F(ResImageTest, HundredsOfLoadsLeaveNoFileOpen) {
    PackAndRemoveLoose();
    ASSERT_TRUE(CopyFile(FixturePath("res/game/data/gfx/plain.png"), "data/gfx/plain.png"));
    LoadInitQuietly();
    const int before = OpenDescriptors();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100; ++i) {
        gResManager->LoadScope("Init");  // 11 records each time, loose and packed
        gResManager->UnLoadScope("Init");
    }
    gResManager->LoadScope("Init");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_TRUE(gResManager->GetImage("IMAGE_LAMP"));
}

}  // namespace
