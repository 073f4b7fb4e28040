// Text read from a byte stream, decoded by its byte-order mark:
// UTF-16LE, UTF-16BE, UTF-8, else Latin-1. Lines come back as UTF-8.
// A stream opened by detection skips the mark; one opened with a given
// encoding decodes every byte from where it starts, a mark included (as the
// character U+FEFF).
// The text stream reads its stream ahead in blocks: once it has been used,
// the stream's own position is past the characters handed out.
#pragma once

#include "stream.h"

enum class TTextEncoding { Latin1, Utf8, Utf16LE, Utf16BE };

class TTextStream {
public:
    // Reads the byte-order mark at the stream's current position.
    explicit TTextStream(TStreamPtr stream);
    // Decodes in the given encoding from the stream's current position.
    TTextStream(TStreamPtr stream, TTextEncoding encoding);
    TTextEncoding Encoding() const { return encoding_; }
    // The next code point, or -1 at the end.
    int ReadChar();
    // Characters up to LF, NUL or the end; CR dropped. Never throws. At most
    // kMaxLineBytes of UTF-8 are kept: the rest of a longer line is read
    // past and dropped, and LineCut says so until the next line.
    std::string ReadLine();
    bool LineCut() const { return cut_; }
    static constexpr size_t kMaxLineBytes = 65536;
    bool Eof() const;

private:
    int ReadUnit();
    // The next byte, or -1 at the end.
    int NextByte() {
        if (next_ == end_ && !Refill()) return -1;
        return block_[next_++];
    }
    bool Refill();
    TStreamPtr stream_;
    uint8_t block_[4096];
    size_t next_ = 0, end_ = 0;  // bytes read ahead but not yet decoded
    TTextEncoding encoding_ = TTextEncoding::Latin1;
    int pending_ = -1;
    bool cut_ = false;
};

// The encoding a byte-order mark at the stream's current position names
// (Latin-1 without one); the position is left where it was.
TTextEncoding DetectTextEncoding(TStream& stream);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, int codepoint);
// Decodes the code point at pos and moves pos past it (invalid bytes read as Latin-1).
int NextCodePoint(const std::string& s, size_t& pos);
std::vector<int> Utf8ToCodePoints(const std::string& s);
