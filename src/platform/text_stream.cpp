/*
 * Turns bytes into code points and code points into UTF-8. A text stream settles its encoding when
 * it is built; after that ReadLine pulls from ReadChar, ReadChar from ReadUnit, and ReadUnit takes
 * single bytes out of a block that Refill loads. Malformed input never stops the decoding: it
 * yields some value and reading goes on. The string helpers at the end work on text already in
 * memory and share no state with the stream.
 */
#include "text_stream.h"

TTextEncoding DetectTextEncoding(TStream& stream) {
    int64_t start = stream.Pos();
    uint8_t bom[3] = {0, 0, 0};
    size_t got = stream.Read(bom, 3);
    // The read moved the position by up to three bytes; going back lets the caller decide whether
    // to skip the mark.
    stream.Seek(start);
    if (got >= 2 && bom[0] == 0xFF && bom[1] == 0xFE) return TTextEncoding::Utf16LE;
    if (got >= 2 && bom[0] == 0xFE && bom[1] == 0xFF) return TTextEncoding::Utf16BE;
    if (got == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) return TTextEncoding::Utf8;
    return TTextEncoding::Latin1;
}

TTextStream::TTextStream(TStreamPtr stream) : stream_(std::move(stream)) {
    if (!stream_) return;
    encoding_ = DetectTextEncoding(*stream_);
    int64_t markBytes = encoding_ == TTextEncoding::Utf8 ? 3 : encoding_ == TTextEncoding::Latin1 ? 0 : 2;
    if (markBytes) stream_->Seek(stream_->Pos() + markBytes);
}

TTextStream::TTextStream(TStreamPtr stream, TTextEncoding encoding)
    : stream_(std::move(stream)), encoding_(encoding) {}

bool TTextStream::Refill() {
    if (!stream_) return false;
    // Both indexes are reset even when nothing is read, so next_ equals end_ at the end and
    // NextByte tries again on its next call.
    next_ = 0;
    end_ = stream_->Read(block_, sizeof block_);
    return end_ > 0;
}

int TTextStream::ReadUnit() {
    switch (encoding_) {
    case TTextEncoding::Latin1:
        return NextByte();
    case TTextEncoding::Utf8: {
        int c = NextByte();
        if (c < 0) return -1;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra == 0) return c;
        // The mask keeps the lead byte's payload: for E2 82 AC extra is 2, the mask 0x0F, and the
        // value grows from 2 to 0x82 to 0x20AC.
        int cp = c & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            int b = NextByte();
            if (b < 0) return cp;
            cp = (cp << 6) | (b & 0x3F);
        }
        return cp;
    }
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        int b0 = NextByte();
        // An odd byte left at the end counts as the end.
        int b1 = b0 < 0 ? -1 : NextByte();
        if (b1 < 0) return -1;
        return encoding_ == TTextEncoding::Utf16LE ? (b0 | (b1 << 8)) : ((b0 << 8) | b1);
    }
    }
    return -1;
}

int TTextStream::ReadChar() {
    if (pending_ >= 0) {
        int c = pending_;
        pending_ = -1;
        return c;
    }
    int c = ReadUnit();
    if ((encoding_ == TTextEncoding::Utf16LE || encoding_ == TTextEncoding::Utf16BE) && c >= 0xD800 &&
        c < 0xDC00) {
        int low = ReadUnit();
        // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (low >= 0xDC00 && low < 0xE000) return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        // The unit read in vain is handed out by the next call; at the end it is -1, which also
        // means nothing is pending.
        pending_ = low;
    }
    return c;
}

std::string TTextStream::ReadLine() {
    std::string out;
    cut_ = false;
    for (;;) {
        int c = ReadChar();
        if (c < 0 || c == '\n' || c == 0) break;
        if (c == '\r') continue;
        if (out.size() < kMaxLineBytes)
            AppendUtf8(out, c);
        else
            cut_ = true;
    }
    return out;
}

// The stream alone may be at its end while decoded or buffered input still waits here.
bool TTextStream::Eof() const { return pending_ < 0 && next_ == end_ && (!stream_ || stream_->Eof()); }

void AppendUtf8(std::string& out, int cp) {
    if (cp < 0) return;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int NextCodePoint(const std::string& s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    int c = byte(pos);
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    // A sequence needs its last byte, at pos + extra, inside the string.
    if (extra == 0 || pos + extra >= s.size()) {
        ++pos;
        return c;
    }
    int cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        int b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the bytes after it are decoded afresh.
            ++pos;
            return c;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

std::vector<int> Utf8ToCodePoints(const std::string& s) {
    std::vector<int> out;
    size_t pos = 0;
    while (pos < s.size()) out.push_back(NextCodePoint(s, pos));
    return out;
}
