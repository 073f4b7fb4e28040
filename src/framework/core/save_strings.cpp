/*
 * Converts the program's UTF-8 strings to and from two stored forms, UTF-16 units or single bytes,
 * each behind a 32-bit count. The writers convert first, because the count is of converted units
 * and not of UTF-8 bytes. Both readers pass the count through ReadLength before they build a
 * string.
 */
#include "framework/core/save_strings.h"

#include <cstdint>
#include <vector>

#include "platform/text_stream.h"

namespace {

// A length read from a file, checked before anything is allocated.
int32_t ReadLength(TStream& stream, int unitBytes) {
    int32_t n = ReadInt(stream);
    if (n < 0 || n > kMaxSavedStringLength)
        throw TStreamError("saved string length " + std::to_string(n) + " out of range");
    // Taken after the count was read, so only the bytes behind it are compared: 10 wide units need
    // 20.
    int64_t left = stream.Size() - stream.Pos();
    if (static_cast<int64_t>(n) * unitBytes > left)
        throw TStreamError("saved string longer than the data left");
    return n;
}

}  // namespace

void WriteWideString(TStream& stream, const std::string& s) {
    std::vector<uint8_t> units;
    units.reserve(s.size() * 2);
    auto put = [&](int u) {
        units.push_back(static_cast<uint8_t>(u & 0xFF));
        units.push_back(static_cast<uint8_t>((u >> 8) & 0xFF));
    };
    for (size_t pos = 0; pos < s.size();) {
        int cp = NextCodePoint(s, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and is stored as the units
            // D83D DE00, a count of 2.
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    WriteInt(stream, static_cast<int32_t>(units.size() / 2));
    if (!units.empty()) WriteBytes(stream, units.data(), units.size());
}

std::string ReadWideString(TStream& stream) {
    int32_t n = ReadLength(stream, 2);
    std::string out;
    // The high surrogate waiting for its low half, or -1. Whatever arrives instead of that half,
    // including another high one or the end of the text, first turns it into U+FFFD.
    int pendingHigh = -1;
    for (int32_t i = 0; i < n; ++i) {
        int u = ReadShort(stream);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (pendingHigh >= 0) AppendUtf8(out, 0xFFFD);
            pendingHigh = u;
            continue;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) {
            if (pendingHigh >= 0)
                AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
            else
                AppendUtf8(out, 0xFFFD);
            pendingHigh = -1;
            continue;
        }
        if (pendingHigh >= 0) AppendUtf8(out, 0xFFFD);
        pendingHigh = -1;
        AppendUtf8(out, u);
    }
    if (pendingHigh >= 0) AppendUtf8(out, 0xFFFD);
    return out;
}

void WriteByteString(TStream& stream, const std::string& s) {
    std::string bytes;
    bytes.reserve(s.size());
    // U+00E9 becomes the byte E9 and reads back unchanged; U+20AC keeps only AC and reads back as
    // U+00AC.
    for (size_t pos = 0; pos < s.size();) bytes += static_cast<char>(NextCodePoint(s, pos) & 0xFF);
    WriteInt(stream, static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) WriteString(stream, bytes);
}

std::string ReadByteString(TStream& stream) {
    int32_t n = ReadLength(stream, 1);
    std::string bytes = n > 0 ? ReadString(stream, n) : std::string();
    std::string out;
    out.reserve(bytes.size());
    // The unsigned type keeps bytes from 0x80 up positive, so E9 is code 233 and takes two bytes
    // in UTF-8.
    for (unsigned char c : bytes) AppendUtf8(out, c);
    return out;
}
