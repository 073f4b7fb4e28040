/*
 * Checks the byte streams and the text reader on top of them, mostly on small buffers written out
 * by hand so that the expected bytes and positions can be counted. Data goes through the free read
 * and write functions into memory, file and bounded streams, and each stream keeps one position
 * that reads, writes and seeks move. The text reader takes a stream, settles its encoding from the
 * leading bytes unless it is given one, and hands back UTF-8 lines or code points. Tests that use
 * files work in a temporary folder and close the writer before they read the file back.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/stream.h"
#include "support/test_env.h"
#include "platform/text_stream.h"

TEST(Stream, LittleEndianRoundTripOfEveryType) {
    TMemoryStream s;
    WriteByte(s, 0xAB);
    WriteShort(s, 0xBEEF);
    WriteInt(s, -123456789);
    WriteFloat(s, 3.25f);
    WriteString(s, "abc");
    WriteLine(s, "line");
    const auto& d = s.Data();
    // The string adds its 3 characters with no length or terminator, while the line adds 4
    // characters and a two-byte ending, so the total is 20 bytes.
    ASSERT_EQ(d.size(), 1u + 2 + 4 + 4 + 3 + 6);
    EXPECT_EQ(d[1], 0xEF);  // low byte first
    EXPECT_EQ(d[2], 0xBE);
    EXPECT_EQ(d[d.size() - 2], '\r');
    EXPECT_EQ(d[d.size() - 1], '\n');

    s.Seek(0);
    EXPECT_EQ(ReadByte(s), 0xAB);
    EXPECT_EQ(ReadShort(s), 0xBEEF);
    EXPECT_EQ(ReadInt(s), -123456789);
    EXPECT_EQ(ReadFloat(s), 3.25f);
    EXPECT_EQ(ReadString(s, 3), "abc");
    EXPECT_EQ(ReadLine(s), "line");
    EXPECT_TRUE(s.Eof());
}

// A null pointer is accepted here because the count is zero; the stream neither grows nor fails.
TEST(Stream, EmptyWriteIntoAnEmptyMemoryStreamIsANoOp) {
    TMemoryStream s;
    EXPECT_EQ(s.Write(nullptr, 0), 0u);
    WriteString(s, "");
    EXPECT_EQ(s.Size(), 0);
}

// Fixed-size reads throw when fewer bytes are left than they need, even if some are there: 3 bytes
// cannot fill an int. The test seeks before each following read, so it does not depend on where a
// failed read leaves the position.
TEST(Stream, ReadPastTheEndThrowsButReadLineReturnsWhatItHas) {
    TMemoryStream s(std::vector<uint8_t>{1, 2, 3});
    EXPECT_THROW(ReadInt(s), TStreamError);
    s.Seek(0);
    EXPECT_THROW(ReadString(s, 4), TStreamError);
    s.Seek(3);
    EXPECT_THROW(ReadByte(s), TStreamError);

    // The carriage return is dropped with the line feed, the zero byte ends "c", and the end of
    // the data ends "d". One more call at the end gives an empty line instead of throwing, so
    // callers need Eof to tell that from a blank line.
    TMemoryStream t(std::vector<uint8_t>{'a', 'b', '\r', '\n', 'c', 0, 'd'});
    EXPECT_EQ(ReadLine(t), "ab");
    EXPECT_EQ(ReadLine(t), "c");
    EXPECT_EQ(ReadLine(t), "d");
    EXPECT_EQ(ReadLine(t), "");
    EXPECT_TRUE(t.Eof());
}

TEST(Stream, BoundedStreamNeverReadsPastItsWindow) {
    auto base = CreateMemoryStream({'x', 'h', 'e', 'l', 'l', 'o', '<', 'y'});
    TBoundedStream win(base, 1, 5);
    EXPECT_EQ(win.Size(), 5);
    std::vector<uint8_t> all = ReadAllBytes(win);
    EXPECT_EQ(std::string(all.begin(), all.end()), "hello");
    EXPECT_TRUE(win.Eof());
    EXPECT_THROW(ReadByte(win), TStreamError);
    // Positions count from the window's start, so 4 is the "o", and the line read there stops
    // before the "<" that follows in the base.
    EXPECT_FALSE(win.Seek(6));
    ASSERT_TRUE(win.Seek(4));
    EXPECT_EQ(ReadLine(win), "o");
}

TEST(Stream, BoundedStreamPastItsBaseEndsWhereTheDataEnds) {
    auto base = CreateMemoryStream({'a', 'b', '\n', 'c', 'd'});
    TBoundedStream win(base, 1, 100);  // a damaged index claims more than there is
    int lines = 0;
    // The cap of 10 turns a window that never reports its end into a failed count instead of an
    // endless loop. The 4 bytes after offset 1 hold two lines, "b" and "cd".
    while (!win.Eof() && lines < 10) {
        ReadLine(win);
        ++lines;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(win.Size(), 4);
    TBoundedStream beyond(base, 50, 10);  // starts after the base's end
    EXPECT_THROW(ReadByte(beyond), TStreamError);
    EXPECT_TRUE(beyond.Eof());
}

TEST(Stream, FileStreamsWriteAndReadBack) {
    TTempDir dir;
    std::string path = dir.File("a.bin");
    {
        auto w = WriteStream(path);
        ASSERT_TRUE(w);
        WriteInt(*w, 42);
        CloseStream(w);
    }
    EXPECT_EQ(FileSize(path), 4);
    auto r = ReadStream(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(ReadInt(*r), 42);
    EXPECT_TRUE(Eof(*r));
    EXPECT_EQ(ReadStream(dir.File("missing")), nullptr);
}

TEST(Stream, ReadWriteStreamTakesTurnsAtItsPosition) {
    TTempDir dir;
    std::string path = dir.File("rw.bin");
    {
        auto w = WriteStream(path);
        ASSERT_TRUE(w);
        WriteString(*w, "abcdef");
        CloseStream(w);
    }
    auto s = OpenStream(path, true, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadString(*s, 2), "ab");
    // Reads and writes share one position: XY replaces "cd", the read then gives "e", and Z
    // replaces "f" without growing the file. Only the "!" lands past the end and makes it 7 bytes.
    WriteString(*s, "XY");
    EXPECT_EQ(ReadString(*s, 1), "e");
    WriteString(*s, "Z");
    EXPECT_EQ(s->Size(), 6);
    WriteString(*s, "!");
    ASSERT_TRUE(SeekStream(*s, 0));
    EXPECT_EQ(ReadString(*s, 7), "abXYeZ!");
    CloseStream(s);
    EXPECT_EQ(FileSize(path), 7);
}

// One table row for both tests below: the encoding is what detection must find in the first, and
// what the reader is told in the second.
struct BomCase {
    std::vector<uint8_t> bytes;
    TTextEncoding encoding;
    std::string firstLine;  // UTF-8
};

TEST(TextStream, ByteOrderMarkTable) {
    // Without a complete mark the text is Latin-1, and the bytes of a partial mark stay in it:
    // 0xEF 0xBB comes out as two characters of two UTF-8 bytes each. Empty input also counts as
    // Latin-1.
    const BomCase cases[] = {
        {{0xFF, 0xFE, 'H', 0, 0xE9, 0, '\n', 0, 'x', 0}, TTextEncoding::Utf16LE, "H\xC3\xA9"},
        {{0xFE, 0xFF, 0, 'H', 0, 0xE9, 0, '\n'}, TTextEncoding::Utf16BE, "H\xC3\xA9"},
        {{0xEF, 0xBB, 0xBF, 'H', 0xC3, 0xA9, '\r', '\n'}, TTextEncoding::Utf8, "H\xC3\xA9"},
        {{'H', 0xE9, '\n'}, TTextEncoding::Latin1, "H\xC3\xA9"},
        {{0xEF, 0xBB, 'x'}, TTextEncoding::Latin1, "\xC3\xAF\xC2\xBBx"},
        {{0xFF}, TTextEncoding::Latin1, "\xC3\xBF"},
        {{}, TTextEncoding::Latin1, ""},
    };
    for (const auto& c : cases) {
        TTextStream t(CreateMemoryStream(c.bytes));
        EXPECT_EQ(t.Encoding(), c.encoding);
        EXPECT_EQ(t.ReadLine(), c.firstLine);
        auto probe = CreateMemoryStream(c.bytes);
        EXPECT_EQ(DetectTextEncoding(*probe), c.encoding);
        EXPECT_EQ(probe->Pos(), 0) << "detection leaves the stream where it was";
    }
}

// Opened with its encoding, a stream decodes from its first byte: the mark
// reaches the reader as U+FEFF. A NUL ends a line like a line feed.
TEST(TextStream, GivenEncodingKeepsTheMarkAndNulEndsALine) {
    // In UTF-16 only a whole zero unit ends the line; the zero half of "a" must not.
    const BomCase cases[] = {
        {{0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0}, TTextEncoding::Utf16LE, "\xEF\xBB\xBF" "a"},
        {{0xFE, 0xFF, 0, 'a', 0, 0, 0, 'b'}, TTextEncoding::Utf16BE, "\xEF\xBB\xBF" "a"},
        {{0xEF, 0xBB, 0xBF, 'a', 0, 'b'}, TTextEncoding::Utf8, "\xEF\xBB\xBF" "a"},
    };
    for (const auto& c : cases) {
        TTextStream t(CreateMemoryStream(c.bytes), c.encoding);
        EXPECT_EQ(t.Encoding(), c.encoding);
        EXPECT_EQ(t.ReadLine(), c.firstLine);
        EXPECT_EQ(t.ReadLine(), "b");
        EXPECT_TRUE(t.Eof());
    }
}

TEST(TextStream, SurrogatePairsDecodeToOneCodePoint) {
    // The units are 0xD83D and 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The mark is
    // skipped, and -1 reports the end.
    TTextStream t(CreateMemoryStream({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(t.ReadChar(), 0x1F600);
    EXPECT_EQ(t.ReadChar(), -1);
    EXPECT_EQ(Utf8ToCodePoints("a\xF0\x9F\x98\x80\xC3\xA9"), (std::vector<int>{'a', 0x1F600, 0xE9}));
}

// Lines longer than the readers' blocks, and characters split across block
// ends, read the same from a file, a window onto a file and memory.
TEST(TextStream, LinesReadTheSameFromEverySource) {
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; i < 60; ++i) {
        // Three bytes of "é€"-like text per step, so some characters straddle
        // every block boundary; every tenth line is long.
        std::string line = "line" + std::to_string(i) + ":";
        // Odd steps add a two-byte character and even steps one byte, so 400 steps make 600 bytes
        // after the prefix.
        for (int k = 0; k < (i % 10 == 0 ? 400 : 20 + i); ++k) line += k % 2 ? "\xC3\xA9" : "x";
        lines.push_back(line);
        text += line + (i % 3 ? "\r\n" : "\n");
    }
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    TTempDir dir;
    const std::string path = dir.File("lines.txt");
    {
        auto out = WriteStream(path);
        ASSERT_TRUE(out);
        WriteBytes(*out, "head", 4);
        WriteBytes(*out, bytes.data(), bytes.size());
        WriteBytes(*out, "tail", 4);
        CloseStream(out);
    }
    struct Source {
        const char* name;
        std::function<TStreamPtr()> open;
    };
    // Each call opens a fresh stream, since both readers consume theirs. The window starts at 4 to
    // leave out "head", and its length leaves out "tail".
    const Source sources[] = {
        {"file window", [&] { return CreateBoundedStream(ReadStream(path), 4, static_cast<int64_t>(bytes.size())); }},
        {"memory", [&] { return CreateMemoryStream(bytes); }},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        std::vector<std::string> byReadLine, byText;
        // The text ends with a line ending, so Eof must hold right after the last line, or an
        // extra empty one would be collected.
        auto s = source.open();
        while (!s->Eof()) byReadLine.push_back(ReadLine(*s));
        TTextStream t(source.open(), TTextEncoding::Utf8);
        while (!t.Eof()) byText.push_back(t.ReadLine());
        EXPECT_EQ(byReadLine, lines);
        EXPECT_EQ(byText, lines);
    }
    auto file = ReadStream(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadString(*file, 4), "head");
    EXPECT_EQ(ReadLine(*file), lines[0]);
    // Seeking after a line read must also discard anything read ahead, or the next line would not
    // be "tail".
    ASSERT_TRUE(file->Seek(file->Size() - 4));
    EXPECT_EQ(ReadLine(*file), "tail");
    EXPECT_TRUE(file->Eof());
}

// Both line readers keep at most their limit of a line, read past the rest
// and say that they cut it; the next line reads whole.
TEST(TextStream, LongLinesAreCutAtTheLimitAndReadPast) {
    const size_t limit = TTextStream::kMaxLineBytes;
    // A line of exactly the limit is whole, as its ending does not count; one byte more is cut.
    for (const size_t length : {limit, limit + 1, 3 * limit}) {
        const std::string text = std::string(length, 'a') + "\r\nnext\n";
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        TTextStream t(CreateMemoryStream(bytes), TTextEncoding::Latin1);
        EXPECT_EQ(t.ReadLine().size(), std::min(length, limit)) << length;
        EXPECT_EQ(t.LineCut(), length > limit) << length;
        EXPECT_EQ(t.ReadLine(), "next");
        EXPECT_FALSE(t.LineCut());
        TMemoryStream s(bytes);
        bool cut = false;
        EXPECT_EQ(ReadLine(s, limit, cut).size(), std::min(length, limit)) << length;
        EXPECT_EQ(cut, length > limit) << length;
        // After a long line the flag is still true here, so the reader has to clear it itself.
        EXPECT_EQ(ReadLine(s, limit, cut), "next");
        EXPECT_FALSE(cut);
    }
}
