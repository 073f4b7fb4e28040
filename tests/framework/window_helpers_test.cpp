// The window helpers: the icon file reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/window_helpers.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "support/test_env.h"

namespace {

constexpr uint32_t kIconRed = 0xFFFF0000u, kIconGreen = 0xFF00FF00u, kIconBlue = 0xFF0000FFu, kIconWhite = 0xFFFFFFFFu;

// An icon file holding one image of the given bytes.
std::vector<uint8_t> IconFile(const std::vector<uint8_t>& image, int side) {
    TMemoryStream s;
    WriteShort(s, 0);
    WriteShort(s, 1);  // an icon
    WriteShort(s, 1);  // one image
    WriteByte(s, side);
    WriteByte(s, side);
    WriteShort(s, 0);
    WriteShort(s, 1);
    WriteShort(s, 32);
    WriteInt(s, static_cast<int32_t>(image.size()));
    WriteInt(s, 22);
    WriteBytes(s, image.data(), image.size());
    return s.Data();
}

// A 2x2 bitmap icon: red, green over blue, white; bits 24 or 32 (the
// 32-bit one with alpha 255 except a clear top-right pixel); the mask
// marks the top-right pixel clear.
std::vector<uint8_t> BitmapIcon(int bits) {
    TMemoryStream s;
    WriteInt(s, 40);
    WriteInt(s, 2);
    WriteInt(s, 4);  // colour and mask heights together
    WriteShort(s, 1);
    WriteShort(s, bits);
    for (int i = 0; i < 6; ++i) WriteInt(s, 0);
    const uint32_t rows[2][2] = {{kIconBlue, kIconWhite}, {kIconRed, kIconGreen}};  // bottom-up
    for (const auto& row : rows) {
        int written = 0;
        for (uint32_t c : row) {
            WriteByte(s, c & 0xFF);
            WriteByte(s, (c >> 8) & 0xFF);
            WriteByte(s, (c >> 16) & 0xFF);
            written += 3;
            if (bits == 32) {
                WriteByte(s, &row == &rows[1] && c == kIconGreen ? 0 : 255);
                ++written;
            }
        }
        for (; written % 4; ++written) WriteByte(s, 0);
    }
    WriteInt(s, 0);                        // bottom mask row: both opaque
    WriteBytes(s, "\x40\x00\x00\x00", 4);  // top row: the right pixel clear
    return s.Data();
}

std::string WriteTemp(const TTempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.File(name);
    TStreamPtr out = WriteStream(path);
    if (out) WriteBytes(*out, bytes.data(), bytes.size());
    CloseStream(out);
    return path;
}

}  // namespace

TEST(WindowHelpers, IconFilesGiveTheirFirstImage) {
    TTempDir dir;
    TPixmapPtr square = CreatePixmap(2, 2);
    square->WritePixel(0, 0, kIconRed);
    square->WritePixel(1, 0, 0x00000000u);
    square->WritePixel(0, 1, kIconBlue);
    square->WritePixel(1, 1, kIconWhite);
    ASSERT_TRUE(SavePixmapPNG(square, dir.File("square.png")));
    TStreamPtr png = ReadStream(dir.File("square.png"));
    ASSERT_TRUE(png);
    const std::vector<uint8_t> pngBytes = ReadAllBytes(*png);
    CloseStream(png);

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"24-bit bitmap with its mask", IconFile(BitmapIcon(24), 2)},
        {"32-bit bitmap with alpha", IconFile(BitmapIcon(32), 2)},
        {"PNG inside the icon", IconFile(pngBytes, 2)},
        {"a plain picture", pngBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPixmapPtr icon = LoadIconPixmap(WriteTemp(dir, "icon.ico", c.file));
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->Width(), 2);
        ASSERT_EQ(icon->Height(), 2);
        EXPECT_EQ(icon->ReadPixel(0, 0), kIconRed);
        EXPECT_EQ(icon->ReadPixel(1, 0) >> 24, 0u) << "clear";
        EXPECT_EQ(icon->ReadPixel(0, 1), kIconBlue);
        EXPECT_EQ(icon->ReadPixel(1, 1), kIconWhite);
    }

    // Damaged files give no icon.
    std::vector<uint8_t> farOffset = IconFile(BitmapIcon(24), 2);
    farOffset[18] = 0xFF;  // the image's offset points past the end
    std::vector<uint8_t> cut = IconFile(BitmapIcon(24), 2);
    cut.resize(40);
    std::vector<uint8_t> wideHeader = IconFile(BitmapIcon(24), 2);
    wideHeader[22 + 4] = 0xFF;  // a width far beyond the data
    for (const auto& bytes : {farOffset, cut, wideHeader})
        EXPECT_FALSE(LoadIconPixmap(WriteTemp(dir, "bad.ico", bytes)));
    EXPECT_FALSE(LoadIconPixmap(dir.File("missing.ico")));
}
