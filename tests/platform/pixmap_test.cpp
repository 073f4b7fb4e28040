// Pixmaps: decoders on tiny fixtures, windows, flips, the PNG round trip and
// the 24-bit BMP layout of screenshots.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/image_codecs.h"
#include "platform/pixmap.h"
#include "support/test_env.h"

namespace {

struct TDecodeCase {
    const char* file;
    bool keepsAlpha;
};

class PixmapDecode : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(PixmapDecode, ReadsTheSixFixturePixelsInPlace) {
    const TDecodeCase& c = GetParam();
    TPixmapPtr pix = LoadPixmap(FixturePath(std::string("images/") + c.file));
    ASSERT_TRUE(pix) << c.file;
    ASSERT_EQ(pix->Width(), 3);
    ASSERT_EQ(pix->Height(), 2);
    EXPECT_EQ(pix->ReadPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pix->ReadPixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(pix->ReadPixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(pix->ReadPixel(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pix->ReadPixel(1, 1), 0xFFFF00FFu);
    EXPECT_EQ(pix->ReadPixel(2, 1), c.keepsAlpha ? 0x80808080u : 0xFF808080u);
}

INSTANTIATE_TEST_SUITE_P(Formats, PixmapDecode,
                         ::testing::Values(TDecodeCase{"rgba.png", true}, TDecodeCase{"rgb24_bottomup.bmp", false},
                                           TDecodeCase{"argb32_topdown.bmp", true}, TDecodeCase{"rgb24.tga", false},
                                           TDecodeCase{"rgba32_rle_topdown.tga", true}));

TEST(Pixmap, DecodesJpegColoursWithinTolerance) {
    TPixmapPtr pix = LoadPixmap(FixturePath("images/halves.jpg"));
    ASSERT_TRUE(pix);
    ASSERT_EQ(pix->Width(), 16);
    ASSERT_EQ(pix->Height(), 8);
    auto near = [](uint32_t p, uint32_t want) {
        for (int shift = 0; shift < 32; shift += 8) {
            int a = (p >> shift) & 255, b = (want >> shift) & 255;
            if (std::abs(a - b) > 24) return false;
        }
        return true;
    };
    EXPECT_TRUE(near(pix->ReadPixel(2, 4), 0xFFFF0000u)) << std::hex << pix->ReadPixel(2, 4);
    EXPECT_TRUE(near(pix->ReadPixel(13, 4), 0xFF0000FFu)) << std::hex << pix->ReadPixel(13, 4);
}

TEST(Pixmap, DamagedOrUnknownDataGivesNull) {
    std::vector<uint8_t> png;
    {
        TStreamPtr s = ReadStream(FixturePath("images/rgba.png"));
        ASSERT_TRUE(s);
        png = ReadAllBytes(*s);
    }
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<uint8_t>(png.begin(), png.begin() + 40),  // truncated PNG
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16},                      // JPEG header only
        {'B', 'M', 1, 2, 3},                                  // BMP too short
    };
    // A BMP whose header asks for a picture far larger than its data.
    TStreamPtr bmp = ReadStream(FixturePath("images/rgb24_bottomup.bmp"));
    std::vector<uint8_t> huge = ReadAllBytes(*bmp);
    huge[18] = 0xFF;
    huge[19] = 0x3F;
    bad.push_back(huge);
    for (size_t i = 0; i < bad.size(); ++i) {
        TMemoryStream s(bad[i]);
        EXPECT_FALSE(LoadPixmap(s)) << "case " << i;
    }
    EXPECT_FALSE(LoadPixmap(std::string("/nonexistent/picture.png")));
}

// 504 bytes of progressive JPEG whose header claims 65000x65000: refused on
// its header, before libjpeg sets aside gigabytes for the coefficients.
TEST(Pixmap, JpegClaimingAHugeSizeIsRefusedBeforeAllocating) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadPixmap(FixturePath("images/huge_progressive.jpg")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JPEG: unsupported image 65000x65000"), std::string::npos);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "peak memory grew, in KB";
}

TEST(Pixmap, WindowSharesPixelsAndChangeCount) {
    TPixmapPtr pix = CreatePixmap(8, 6);
    TPixmapPtr view = PixmapWindow(pix, 2, 3, 4, 10);  // clipped to the pixmap
    ASSERT_EQ(view->Width(), 4);
    ASSERT_EQ(view->Height(), 3);
    const uint32_t before = pix->Version();
    view->WritePixel(1, 1, 0xFF123456u);
    EXPECT_EQ(pix->ReadPixel(3, 4), 0xFF123456u);
    EXPECT_NE(pix->Version(), before);
    // Outside reads give 0, outside writes change nothing.
    view->WritePixel(4, 0, 0xFFFFFFFFu);
    EXPECT_EQ(pix->ReadPixel(6, 3), 0u);
    EXPECT_EQ(view->ReadPixel(-1, 0), 0u);
}

TEST(Pixmap, FlipsAndConversionCopy) {
    TPixmapPtr pix = CreatePixmap(3, 2);
    pix->WritePixel(0, 0, 0xFF000001u);
    pix->WritePixel(2, 1, 0xFF000002u);
    TPixmapPtr x = XFlipPixmap(pix), y = YFlipPixmap(pix), c = ConvertPixels(pix, PF_RGBA8888);
    EXPECT_EQ(x->ReadPixel(2, 0), 0xFF000001u);
    EXPECT_EQ(x->ReadPixel(0, 1), 0xFF000002u);
    EXPECT_EQ(y->ReadPixel(0, 1), 0xFF000001u);
    EXPECT_EQ(y->ReadPixel(2, 0), 0xFF000002u);
    c->WritePixel(1, 1, 0xFFFFFFFFu);
    EXPECT_EQ(pix->ReadPixel(1, 1), 0u);  // a copy, not a view
}

TEST(Pixmap, PngRoundTripKeepsEveryChannel) {
    TPixmapPtr pix = CreatePixmap(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pix->WritePixel(x, y, (uint32_t(40 * x + 10) << 24) | (x * 50 << 16) | (y * 80 << 8) | 7);
    // Saved from a window, so that the row pitch differs from the width.
    TPixmapPtr big = CreatePixmap(9, 5);
    TPixmapPtr view = PixmapWindow(big, 2, 1, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) view->WritePixel(x, y, pix->ReadPixel(x, y));
    TMemoryStream out;
    ASSERT_TRUE(SavePixmapPNG(view, out));
    TMemoryStream in(out.Data());
    TPixmapPtr back = LoadPixmap(in);
    ASSERT_TRUE(back);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back->ReadPixel(x, y), pix->ReadPixel(x, y)) << x << "," << y;
}

// The test programs keep what they decoded (see test_main.cpp): the same
// bytes again give their own copy of the pixels, a picture that differs in
// one pixel its own pixels, and a damaged picture is refused every time.
TEST(Pixmap, APictureDecodedAgainIsACopyOfItsOwnBytes) {
    TPixmapPtr pix = CreatePixmap(4, 2);
    for (int x = 0; x < 4; ++x) pix->WritePixel(x, 1, 0xFF102030u + x);
    TMemoryStream out;
    ASSERT_TRUE(SavePixmapPNG(pix, out));
    pix->WritePixel(3, 1, 0xFF405060u);
    TMemoryStream otherOut;
    ASSERT_TRUE(SavePixmapPNG(pix, otherOut));
    std::vector<uint8_t> damaged = out.Data();
    damaged.resize(damaged.size() / 2);
    const auto load = [](const std::vector<uint8_t>& bytes) {
        TMemoryStream in(bytes);
        return LoadPixmap(in);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TPixmapPtr first = load(out.Data()), again = load(out.Data()), other = load(otherOut.Data());
        ASSERT_TRUE(first && again && other);
        EXPECT_EQ(again->ReadPixel(3, 1), 0xFF102033u);
        EXPECT_EQ(other->ReadPixel(3, 1), 0xFF405060u);
        first->WritePixel(3, 1, 0xFFFFFFFFu);
        EXPECT_EQ(again->ReadPixel(3, 1), 0xFF102033u) << "the pixels are shared";
        EXPECT_EQ(load(out.Data())->ReadPixel(3, 1), 0xFF102033u) << "a drawn-on picture is handed out";
        EXPECT_FALSE(load(damaged));
    }
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (uint32_t(d[at + 3]) << 24);
}

TEST(Pixmap, ScreenshotBmpOf800x600HasTheExactLayout) {
    TPixmapPtr pix = CreatePixmap(800, 600);
    pix->WritePixel(0, 599, 0xFF102030u);  // bottom-left: the first pixel stored
    pix->WritePixel(799, 0, 0xFF405060u);  // top-right: the last pixel stored
    TMemoryStream out;
    ASSERT_TRUE(WritePixmapBMP(pix, out));
    const std::vector<uint8_t>& d = out.Data();
    ASSERT_EQ(d.size(), 1440054u);
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    const uint32_t want[] = {1440054, 0, 54, 40, 800, 600};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Le32(d, 2 + 4 * i), want[i]) << "field " << i;
    EXPECT_EQ(d[26] | (d[27] << 8), 1);
    EXPECT_EQ(d[28] | (d[29] << 8), 24);
    const uint32_t rest[] = {0, 1440000, 2834, 2834, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Le32(d, 30 + 4 * i), rest[i]) << "field " << i + 6;
    EXPECT_EQ(d[54], 0x30);
    EXPECT_EQ(d[55], 0x20);
    EXPECT_EQ(d[56], 0x10);
    EXPECT_EQ(d[d.size() - 1], 0x40);
    EXPECT_EQ(d[d.size() - 3], 0x60);
}

TEST(Pixmap, BmpRowsArePaddedWithZerosAndReadBack) {
    TPixmapPtr pix = CreatePixmap(3, 2);  // 9 bytes a row, padded to 12
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) pix->WritePixel(x, y, 0xFF000000u | (x * 80 << 16) | (y * 90 << 8) | 200);
    TMemoryStream out;
    ASSERT_TRUE(WritePixmapBMP(pix, out));
    const std::vector<uint8_t>& d = out.Data();
    ASSERT_EQ(d.size(), 54u + 24u);
    for (size_t pad : {54 + 9, 54 + 10, 54 + 11, 54 + 21, 54 + 22, 54 + 23}) EXPECT_EQ(d[pad], 0) << pad;
    TMemoryStream in(d);
    TPixmapPtr back = LoadPixmap(in);
    ASSERT_TRUE(back);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back->ReadPixel(x, y), pix->ReadPixel(x, y));
}

}  // namespace

// A progressive JPEG of a few hundred bytes claiming 8192x8192, within the
// decoders' size limit: its data ends long before the picture does, and a
// premature end is refused rather than made up (which took seconds and
// hundreds of megabytes). A baseline JPEG cut short is refused too.
TEST(Pixmap, JpegDataEndingEarlyIsRefused) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadPixmap(FixturePath("images/short_8192_progressive.jpg")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("premature end"), std::string::npos);
    TStreamPtr s = ReadStream(FixturePath("images/halves.jpg"));
    ASSERT_TRUE(s);
    std::vector<uint8_t> jpeg = ReadAllBytes(*s);
    jpeg.resize(jpeg.size() - 12);
    TMemoryStream cut(jpeg);
    EXPECT_FALSE(LoadPixmap(cut));
}

namespace {

// The 8x8 progressive JPEG the huge fixture was patched from, with its last
// scan repeated until the file holds `scans` scans. libjpeg warns of the
// repeats and decodes each one again over the whole picture.
std::vector<uint8_t> ProgressiveWithScans(int scans) {
    TStreamPtr s = ReadStream(FixturePath("images/huge_progressive.jpg"));
    std::vector<uint8_t> jpeg = s ? ReadAllBytes(*s) : std::vector<uint8_t>();
    const uint8_t sof2[] = {0xFF, 0xC2}, sos[] = {0xFF, 0xDA};
    const auto frame = std::search(jpeg.begin(), jpeg.end(), sof2, sof2 + 2);
    if (frame == jpeg.end()) return {};
    const uint8_t size[] = {0, 8, 0, 8};  // height, then width
    std::copy(size, size + 4, frame + 5);
    // Entropy-coded data stuffs every 0xFF byte, so each 0xFF 0xDA starts a scan.
    std::vector<size_t> starts;
    for (auto at = jpeg.begin(); (at = std::search(at, jpeg.end(), sos, sos + 2)) != jpeg.end(); ++at)
        starts.push_back(static_cast<size_t>(at - jpeg.begin()));
    if (starts.empty() || static_cast<int>(starts.size()) > scans || jpeg.size() < 2) return {};
    const std::vector<uint8_t> last(jpeg.begin() + static_cast<std::ptrdiff_t>(starts.back()), jpeg.end() - 2);
    std::vector<uint8_t> out(jpeg.begin(), jpeg.end() - 2);  // without the end marker
    for (int i = static_cast<int>(starts.size()); i < scans; ++i) out.insert(out.end(), last.begin(), last.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

}  // namespace

// A progressive JPEG may hold as many scans as the limit; one more and it is
// refused, however small the file.
TEST(Pixmap, JpegScansHaveALimit) {
    for (const int scans : {kJpegMaxScans, kJpegMaxScans + 1}) {
        const std::vector<uint8_t> jpeg = ProgressiveWithScans(scans);
        ASSERT_FALSE(jpeg.empty());
        TMemoryStream in(jpeg);
        testing::internal::CaptureStderr();
        const TPixmapPtr pix = LoadPixmap(in);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pix != nullptr, scans <= kJpegMaxScans) << scans;
        if (pix) {
            EXPECT_EQ(pix->Width(), 8);
        }
        EXPECT_EQ(said.find("JPEG: more than " + std::to_string(kJpegMaxScans) + " scans") != std::string::npos,
                  scans > kJpegMaxScans)
            << said;
    }
}

// Under a pixel budget a file longer than any picture of that budget can be
// is refused unread: a picture that fits loads whatever follows its end.
TEST(Pixmap, APixelBudgetRefusesFilesLongerThanItsPictures) {
    TStreamPtr s = ReadStream(FixturePath("images/rgba.png"));
    ASSERT_TRUE(s);
    const std::vector<uint8_t> png = ReadAllBytes(*s);
    const int64_t budget = 6, longest = 4 * budget + kPictureSlackBytes;
    for (const int64_t size : {longest, longest + 1}) {
        std::vector<uint8_t> bytes = png;
        bytes.resize(static_cast<size_t>(size));
        TMemoryStream in(bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadPixmap(in, budget) != nullptr, size <= longest) << size;
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("refused a picture file of") != std::string::npos,
                  size > longest);
    }
}

// A budget refuses a picture on the size its header claims, before decoding;
// every format's header is read.
TEST(Pixmap, APixelBudgetRefusesLargerPicturesOnTheirHeader) {
    const struct {
        const char* file;
        int64_t w, h;
    } rows[] = {{"images/rgba.png", 3, 2},           {"images/halves.jpg", 16, 8},
                {"images/rgb24_bottomup.bmp", 3, 2}, {"images/argb32_topdown.bmp", 3, 2},
                {"images/rgb24.tga", 3, 2},          {"images/short_8192_progressive.jpg", 8192, 8192}};
    for (const auto& r : rows) {
        TStreamPtr s = ReadStream(FixturePath(r.file));
        ASSERT_TRUE(s) << r.file;
        const std::vector<uint8_t> bytes = ReadAllBytes(*s);
        int64_t w = 0, h = 0;
        ASSERT_TRUE(ClaimedImageSize(bytes.data(), bytes.size(), w, h)) << r.file;
        EXPECT_EQ(w, r.w) << r.file;
        EXPECT_EQ(h, r.h) << r.file;
        if (r.w * r.h > 1000) continue;
        TMemoryStream fits(bytes), over(bytes);
        EXPECT_TRUE(LoadPixmap(fits, r.w * r.h)) << r.file;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadPixmap(over, r.w * r.h - 1)) << r.file;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused a picture"), std::string::npos);
    }
}

// A header's size is taken for a picture decoded later only where the
// decoders would take it: a claim past their pixel limit is refused at once.
TEST(Pixmap, ProbedSizeStopsAtWhatTheDecodersAccept) {
    const struct {
        uint32_t w, h;
        bool taken;
    } rows[] = {{800, 600, true}, {16384, 4096, true}, {16384, 16384, false}, {16385, 1, false}, {0, 5, false}};
    for (const auto& r : rows) {
        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (uint32_t v : {r.w, r.h}) {
            for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
        }
        png.resize(64, 0);
        TMemoryStream s(png);
        int w = 0, h = 0;
        EXPECT_EQ(ProbePictureSize(s, w, h), r.taken) << r.w << "x" << r.h;
        if (r.taken) {
            EXPECT_EQ(int64_t{w} * h, int64_t{r.w} * r.h);
        }
    }
}
