// The resource archive: its directory, member streams and the loose-file rule.

#include <cstring>
#include <functional>

#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "support/test_env.h"

namespace {

// Runs the test inside a fresh folder (the program folder of the game) and
// forgets the archive directory before and after.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(dir_.Path()));
        ASSERT_TRUE(CreateDir("data"));
        ResetPakDirectory();
        // No successful open in these tests leaves -1: a loose file sets 0 and an archive member a
        // positive offset, so a stale value stands out.
        gPakOffset = -1;
    }
    void TearDown() override {
        ResetPakDirectory();
        // The working folder is restored while dir_ still exists, since the member is destroyed
        // only after TearDown.
        ChangeDir(previous_);
    }

    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    // Empty data still gives a file, just with no bytes written. A failed assert returns from this
    // helper alone, so the calling test carries on.
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
        TStreamPtr s = WriteStream(path);
        ASSERT_TRUE(s);
        if (!data.empty()) WriteBytes(*s, data.data(), data.size());
        CloseStream(s);
    }
    // The default path is the archive OpenResourceStream looks in. The directory is read once and
    // kept, so write the archive before the first open or call ResetPakDirectory after writing.
    static void WriteArchive(const std::vector<TPakMember>& members, const std::string& path = "data/data.pak") {
        TStreamPtr s = WriteStream(path);
        ASSERT_TRUE(s);
        WritePakArchive(*s, members);
        CloseStream(s);
    }
    static std::vector<uint8_t> ReadRest(const TStreamPtr& s) { return ReadAllBytes(*s); }

    TTempDir dir_;
    std::string previous_;
};

// Works on memory streams alone, so it needs neither the fixture's folder nor the global
// directory.
TEST(PakFormat, DirectoryRoundTripsThroughWriterAndReader) {
    // 129 characters, more than the 100 a stored name can hold, so the reader must give back a cut
    // name.
    const std::string longName = "data/" + std::string(120, 'x') + ".png";
    std::vector<TPakMember> members = {
        {"Data/World/Box.xml", {'<', 'a', '/', '>'}},
        {"data/empty.bin", {}},
        {longName, {1, 2, 3}},
    };
    auto out = std::make_shared<TMemoryStream>();
    WritePakArchive(*out, members);

    // The layout by hand: count, then shifted, padded, lower-cased names.
    TMemoryStream raw(out->Data());
    EXPECT_EQ(ReadInt(raw), 3);
    EXPECT_EQ(ReadPakName(raw, PAK_NAME_LENGTH), PakKey("data/world/box.xml"));
    EXPECT_EQ(out->Data()[4], static_cast<uint8_t>('d' + PAK_NAME_SHIFT));
    // Byte 103 is the last of the first name field. The name has 18 characters, so this byte is
    // padding: a space, shifted like the letters.
    EXPECT_EQ(out->Data()[4 + 99], static_cast<uint8_t>((' ' + PAK_NAME_SHIFT) & 0xFF));

    std::vector<TPakFilePtr> dir;
    std::string error;
    // The reads above left raw in the middle of the first entry. The reader goes to its base
    // offset itself, 0 by default, so no rewind is needed.
    ASSERT_TRUE(ReadPakDirectoryFrom(raw, dir, error)) << error;
    ASSERT_EQ(dir.size(), 3u);
    EXPECT_EQ(dir[0]->FileName, PakKey("data/world/box.xml"));
    EXPECT_EQ(dir[0]->Size, 4);
    // The first member's bytes follow the count and the three entries directly.
    EXPECT_EQ(dir[0]->Offset, 4 + 3 * PAK_ENTRY_SIZE);
    EXPECT_EQ(dir[1]->Size, 0);
    EXPECT_EQ(dir[2]->FileName, longName.substr(0, 100));
    // Only the first member's 4 bytes lie between them, because the empty member takes no room.
    EXPECT_EQ(dir[2]->Offset, dir[0]->Offset + 4);
    EXPECT_EQ(out->Size(), dir[2]->Offset + 3);
}

TEST_F(ArchiveTest, LooseFileWinsAndArchiveMemberIsByteIdentical) {
    std::vector<uint8_t> packed(300);
    // 7 is odd, so the byte pattern repeats only after 256 steps, and a read that starts a few
    // bytes off cannot match.
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<uint8_t>(i * 7);
    WriteArchive({{"data/world/box.xml", Bytes("<packed/>")},
                  {"data/only.bin", packed},
                  {"data/next.bin", Bytes("NEXT MEMBER")}});
    CreateDir("data/world");
    // Same name as an archive member but other content, so the bytes read tell which of the two
    // was opened.
    WriteFile("data/world/box.xml", Bytes("<loose/>"));

    TStreamPtr loose = OpenResourceStream("data/world/box.xml");
    ASSERT_TRUE(loose);
    EXPECT_EQ(ReadRest(loose), Bytes("<loose/>"));
    EXPECT_EQ(gPakOffset, 0);

    TStreamPtr member = OpenResourceStream("data/only.bin");
    ASSERT_TRUE(member);
    // The count, three entries, then the 9 bytes of "<packed/>" that lie ahead of this member.
    const int offset = 4 + 3 * PAK_ENTRY_SIZE + 9;
    EXPECT_EQ(gPakOffset, offset);
    EXPECT_EQ(member->Pos(), offset);  // positions stay absolute
    // Reading to the end stops at the member's last byte.
    EXPECT_EQ(ReadRest(member), packed);
    EXPECT_TRUE(member->Eof());
    uint8_t b;
    // "NEXT MEMBER" follows in the same file, so a stream bounded only by the file's end would
    // return 'N' here. A raw read reports 0 bytes, while the typed read throws.
    EXPECT_EQ(member->Read(&b, 1), 0u);
    EXPECT_THROW(ReadByte(*member), TStreamError);
}

TEST_F(ArchiveTest, LookupsIgnoreCaseAndCutLongPaths) {
    // 119 characters. Stored and requested names are both cut to 100, so a path that differs only
    // after that still finds the member.
    const std::string longName = "data/" + std::string(110, 'q') + ".bin";
    WriteArchive({{"data/sounds/click.ogg", Bytes("ogg")}, {longName, Bytes("long")}});
    struct Case {
        std::string path;
        std::string expect;  // "" = not found
    } cases[] = {
        {"data/sounds/click.ogg", "ogg"},
        {"DATA/Sounds/CLICK.OGG", "ogg"},
        {longName, "long"},
        {longName.substr(0, 100) + "whatever", "long"},
        {"data/sounds/click.og", ""},
        {"data/sounds/click.ogg ", "ogg"},  // the key is space padded, as stored
        {"", ""},
    };
    for (const auto& c : cases) {
        TStreamPtr s = OpenResourceStream(c.path);
        if (c.expect.empty()) {
            EXPECT_FALSE(s) << c.path;
        } else {
            ASSERT_TRUE(s) << c.path;
            EXPECT_EQ(ReadRest(s), Bytes(c.expect)) << c.path;
        }
    }
}

TEST_F(ArchiveTest, LowerCasedLooseFileIsFoundAndMissingGivesNull) {
    WriteFile("data/hello.txt", Bytes("hi"));
    // A value no open would set, to show that opening a loose file writes 0 and that a miss below
    // writes nothing.
    gPakOffset = 55;
    TStreamPtr s = OpenResourceStream("Data/HELLO.txt");
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadRest(s), Bytes("hi"));
    EXPECT_EQ(gPakOffset, 0);

    // No archive at all: only loose files open; a miss keeps gPakOffset.
    gPakOffset = 55;
    EXPECT_FALSE(OpenResourceStream("data/nothing.txt"));
    EXPECT_EQ(gPakOffset, 55);
    // The directory counts as loaded even though there was no archive to read.
    EXPECT_EQ(gPakLoaded, 1);
    EXPECT_TRUE(gPakList.IsEmpty());
}

TEST_F(ArchiveTest, DamagedDirectoriesAreRefused) {
    // A good two-member archive, then damaged copies of it.
    auto good = std::make_shared<TMemoryStream>();
    WritePakArchive(*good, {{"data/a.bin", Bytes("AAAA")}, {"data/b.bin", Bytes("BB")}});
    const std::vector<uint8_t> base = good->Data();
    // Copies the bytes because a field may lie at any alignment in the buffer.
    auto put = [](std::vector<uint8_t>& d, size_t at, int32_t v) { std::memcpy(&d[at], &v, 4); };
    // In an entry the size stands 100 bytes in, after the name, and the offset 4 bytes further.
    // Both positions are in the second entry, that of data/b.bin.
    const size_t size1 = 4 + PAK_ENTRY_SIZE + 100, offset1 = size1 + 4;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty file", [](auto& d) { d.clear(); }},
        {"count cut short", [](auto& d) { d.resize(3); }},
        {"count too large", [&](auto& d) { put(d, 0, 1000); }},
        {"count negative", [&](auto& d) { put(d, 0, -1); }},
        {"count overflowing", [&](auto& d) { put(d, 0, 0x7FFFFFFF); }},
        {"directory cut short", [](auto& d) { d.resize(4 + PAK_ENTRY_SIZE + 50); }},
        {"size negative", [&](auto& d) { put(d, size1, -5); }},
        {"size past the end", [&](auto& d) { put(d, size1, 1 << 30); }},
        {"offset past the end", [&](auto& d) { put(d, offset1, 0x7FFFFFF0); }},
        {"offset negative", [&](auto& d) { put(d, offset1, -100); }},
        {"offset inside the directory", [&](auto& d) { put(d, offset1, 8); }},
        {"data cut short", [](auto& d) { d.pop_back(); }},
        {"entries sharing bytes", [&](auto& d) { put(d, offset1, 4 + 2 * PAK_ENTRY_SIZE + 2); }},
        {"entries over one region",
         [&](auto& d) {
             // Both entries now cover the same four bytes of "AAAA". Each is within the file on
             // its own, so only a comparison between entries can refuse this.
             put(d, size1, 4);
             put(d, offset1, 4 + 2 * PAK_ENTRY_SIZE);
         }},
        {"more entries than an archive holds",
         [](auto& d) {
             // The members are empty and the writer lays them out properly, so nothing but their
             // number is wrong.
             auto many = std::make_shared<TMemoryStream>();
             WritePakArchive(*many, std::vector<TPakMember>(PAK_MAX_ENTRIES + 1, {"data/empty.bin", {}}));
             d = many->Data();
         }},
    };
    WriteFile("data/loose.txt", Bytes("still here"));
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = base;
        c.damage(bad);
        TMemoryStream s(bad);
        std::vector<TPakFilePtr> dir;
        std::string error;
        EXPECT_FALSE(ReadPakDirectoryFrom(s, dir, error)) << c.what;
        EXPECT_TRUE(dir.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;

        // The game refuses the whole archive and goes on with loose files.
        WriteFile("data/data.pak", bad);
        // Without this the directory state from the previous case would stay, and the new file
        // would never be read.
        ResetPakDirectory();
        // Many cases damage only the second entry, yet the intact first one must not be served
        // either.
        EXPECT_FALSE(OpenResourceStream("data/a.bin")) << c.what;
        EXPECT_TRUE(gPakList.IsEmpty()) << c.what;
        TStreamPtr loose = OpenResourceStream("data/loose.txt");
        ASSERT_TRUE(loose) << c.what;
        EXPECT_EQ(ReadRest(loose), Bytes("still here"));
    }
}

// Empty members lie where the next member starts, or at the archive's end,
// and share no byte with it: the writer's archives always read back.
TEST_F(ArchiveTest, EmptyMembersShareNoBytes) {
    auto out = std::make_shared<TMemoryStream>();
    WritePakArchive(*out, {{"data/a.bin", {}}, {"data/b.bin", Bytes("BB")}, {"data/c.bin", {}},
                           {"data/d.bin", Bytes("D")}, {"data/e.bin", {}}});
    TMemoryStream in(out->Data());
    std::vector<TPakFilePtr> dir;
    std::string error;
    ASSERT_TRUE(ReadPakDirectoryFrom(in, dir, error)) << error;
    ASSERT_EQ(dir.size(), 5u);
    // a.bin has no bytes, so b.bin starts at the same offset without counting as an overlap.
    EXPECT_EQ(dir[0]->Offset, dir[1]->Offset);
    EXPECT_EQ(dir[4]->Offset, static_cast<int>(out->Data().size()));
}

TEST_F(ArchiveTest, RefusedArchiveLeavesALogLine) {
    TTempDir logDir;
    WriteFile("data/data.pak", {0xE8, 0x03, 0, 0});  // 1000 entries, no directory
    // The log must be open before the first resource is asked for, as that is when the archive is
    // read and refused.
    LogOpen(logDir.Path());
    EXPECT_FALSE(OpenResourceStream("data/a.bin"));
    // Closed before reading, so the whole log is in the file.
    LogClose();
    TStreamPtr log = ReadStream(logDir.File("log.xml"));
    ASSERT_TRUE(log);
    const std::vector<uint8_t> bytes = ReadRest(log);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("archive data/data.pak refused"), std::string::npos) << text;

    // Read before the log is open, the refusal still shows on stderr.
    ResetPakDirectory();
    // The reset above makes the next open read and refuse the archive again; otherwise there would
    // be no message to capture.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenResourceStream("data/a.bin"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("archive data/data.pak refused: entry count 1000"),
              std::string::npos);
}

TEST_F(ArchiveTest, DirectoryAtAnOffsetCountsFromItsBase) {
    // A level pack stored inside another file: offsets count from its start.
    auto out = std::make_shared<TMemoryStream>();
    WriteString(*out, "HEAD");
    WritePakArchive(*out, {{"data/levels/a.xml", Bytes("<a/>")}});
    std::vector<TPakFilePtr> dir;
    std::string error;
    TMemoryStream in(out->Data());
    ASSERT_TRUE(ReadPakDirectoryFrom(in, dir, error, 4)) << error;
    ASSERT_EQ(dir.size(), 1u);
    // This 4 is the archive's own count field. The 4 added in the seek below is the length of
    // "HEAD", which the stored offset leaves out.
    EXPECT_EQ(dir[0]->Offset, 4 + PAK_ENTRY_SIZE);
    ASSERT_TRUE(in.Seek(4 + dir[0]->Offset));
    EXPECT_EQ(ReadString(in, 4), "<a/>");
}

TEST_F(ArchiveTest, HundredsOfOpensLeaveNoFileOpen) {
    std::vector<TPakMember> members;
    for (int i = 0; i < 20; ++i) members.push_back({"data/m" + std::to_string(i) + ".bin", Bytes("x")});
    WriteArchive(members);
    WriteFile("data/loose.bin", Bytes("y"));
    OpenResourceStream("data/loose.bin");  // reads the directory once
    // Counted after the first open, so whatever loading the directory does to the descriptors is
    // not taken for a leak.
    const int before = OpenDescriptors();
    // Each pass holds a member and a loose file open together and drops both at its end, 3000
    // opens in all, with each member opened 75 times.
    for (int i = 0; i < 1500; ++i) {
        TStreamPtr a = OpenResourceStream("data/m" + std::to_string(i % 20) + ".bin");
        TStreamPtr b = OpenResourceStream("data/loose.bin");
        ASSERT_TRUE(a && b) << i;
        EXPECT_EQ(ReadByte(*a), 'x');
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(ArchiveTest, PakBesideOpensAtByte500) {
    std::vector<uint8_t> data(600, 0);
    // The only byte that is not zero, so a stream starting anywhere else would read 0. No
    // level.xml exists: the path only serves to name the .pak next to it.
    data[500] = 42;
    WriteFile("data/level.pak", data);
    TStreamPtr s = OpenPakBeside("data/level.xml");
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadByte(*s), 42);
    EXPECT_FALSE(OpenPakBeside("data/missing.xml"));
}

}  // namespace
