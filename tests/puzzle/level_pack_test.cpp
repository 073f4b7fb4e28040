// Level packs: writer and reader round trip, loose members, packs inside the
// archive, bounded member streams and damaged directories.
#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/physics/phys_engine.h"
#include "support/test_env.h"

namespace {

// Built from iterators, so zero bytes inside the text are kept.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string AsText(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

void WriteFile(const std::string& path, const std::string& text) {
    CreateDir(ExtractDir(path), true);
    TStreamPtr s = WriteStream(path);
    ASSERT_TRUE(s) << path;
    WriteString(*s, text);
    CloseStream(s);
}

// Reads from the current position to the end. A missing stream becomes "<null>", so a comparison
// fails with a readable message instead of dereferencing null.
std::string ReadRest(const TStreamPtr& s) { return s ? AsText(ReadAllBytes(*s)) : "<null>"; }

// Runs inside a fresh program folder with the pack globals reset.
class LevelPack : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(dir_.Path()));
        // The pack directories are globals, so what an earlier test has loaded must go before this
        // one starts.
        ResetPakDirectory();
        ResetLevelPacks();
    }
    void TearDown() override {
        ResetPakDirectory();
        ResetLevelPacks();
        // Leaves the temporary folder before dir_ is destroyed, which happens after TearDown.
        ChangeDir(previous_);
    }
    // Packs the given members (written as loose files first, then removed).
    void MakePack(const std::string& pack, const std::vector<std::pair<std::string, std::string>>& members) {
        for (const auto& [name, text] : members) {
            WriteFile(name, text);
            // AddFile lists only files that exist, so the loose file has to be written first.
            TFile::AddFile(name);
        }
        ASSERT_EQ(TFile::Pack(pack), 0);
        // The loose copies must go, but only after Pack has read them: a loose file wins over the
        // packed member and would hide what the pack returns.
        for (const auto& m : members) DeleteFile(m.first);
    }

    TTempDir dir_;
    std::string previous_;
};

const std::vector<std::pair<std::string, std::string>> kLevel5 = {
    {"data/levels/level005.xml", "<level>\n<params num=\"5\"/>\n"},
    {"data/levels/level005_world.xml", "<world gravity=\"100\">\n<static x1=\"0\"/>\n"},
    {"data/levels/level005_path.dat", std::string("path\r\n\0\0\0\0", 10)},
};

// Checks the layout byte by byte, then through the reader. A pack starts with a 4-byte count,
// followed by 108-byte entries: 100 for the name, 4 for the size, 4 for the offset.
TEST_F(LevelPack, PackedMembersSitAtTheirDirectoryPositions) {
    MakePack("data/levels/level005.lvl", kLevel5);
    TStreamPtr raw = ReadStream("data/levels/level005.lvl");
    ASSERT_TRUE(raw);
    EXPECT_EQ(ReadInt(*raw), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(raw->Seek(4 + 108 * i));
        // ReadString2 undoes the shift of the stored characters, and the result is the key form of
        // the path.
        EXPECT_EQ(TPak::ReadString2(*raw, 100), PakKey(kLevel5[i].first)) << i;
        EXPECT_EQ(ReadInt(*raw), static_cast<int>(kLevel5[i].second.size()));
    }
    ASSERT_TRUE(raw->Seek(4 + 104));
    // The first member follows the directory directly: 4 + 3 * 108 = 328.
    EXPECT_EQ(ReadInt(*raw), 328);
    ASSERT_TRUE(raw->Seek(328));
    EXPECT_EQ(ReadString(*raw, 7), "<level>");

    gSmallPakName = "data/levels/level005.lvl";
    for (const auto& [name, text] : kLevel5) EXPECT_EQ(ReadRest(TPak::PakSmall(name)), text) << name;
    EXPECT_EQ(gSmallPakLoaded, 1);
    // Lookup ignores the case of the path.
    EXPECT_EQ(ReadRest(TPak::PakSmall("DATA/Levels/Level005_World.xml")), kLevel5[1].second);
    // A name that the pack does not list gives null.
    EXPECT_FALSE(TPak::PakSmall("data/levels/level005_floor.xml"));
}

TEST_F(LevelPack, WriterShiftsEachCharacterOfTheName) {
    TMemoryStream s;
    TFile::WriteString2(s, "ab");
    // Two characters give exactly two bytes: this call adds neither a terminator nor padding to
    // the 100-byte field.
    EXPECT_EQ(s.Data(), (std::vector<uint8_t>{'a' + PAK_NAME_SHIFT, 'b' + PAK_NAME_SHIFT}));
}

TEST_F(LevelPack, ALooseMemberWinsOverThePack) {
    MakePack("data/levels/level005.lvl", kLevel5);
    WriteFile("data/levels/level005_world.xml", "<world loose=\"1\">\n");
    gSmallPakName = "data/levels/level005.lvl";
    EXPECT_EQ(ReadRest(TPak::PakSmall("data/levels/level005_world.xml")), "<world loose=\"1\">\n");
    // The loose file replaces just its own member; the others still come from the pack.
    EXPECT_EQ(ReadRest(TPak::PakSmall("data/levels/level005.xml")), kLevel5[0].second);
}

TEST_F(LevelPack, MemberStreamsEndAtTheMember) {
    // Every member of a world pack read to its end: the world's reader must
    // not see the blocks member's lines after its own.
    MakePack("data/levels/level007.lvl",
             {{"data/levels/level007_world.xml", "<world gravity=\"50\">\n<group name=\"a\">\n"},
              {"data/levels/level007_blocks.xml", "<group name=\"intruder\">\n<static x1=\"5\"/>\n"}});
    gSmallPakName = "data/levels/level007.lvl";
    TStreamPtr world = TPak::PakSmall("data/levels/level007_world.xml");
    ASSERT_TRUE(world);
    // The position counts from the start of the member, although its data begins at byte 4 + 2 *
    // 108 = 220 of the pack.
    EXPECT_EQ(world->Pos(), 0);
    TPhysEngine e;
    ASSERT_EQ(e.LoadWorldOld(world), 1);
    // Reading on into the blocks member would add the group "intruder" and a static.
    EXPECT_EQ(e.Groups.Count(), 1u);
    EXPECT_TRUE(e.Statics.IsEmpty());
    EXPECT_FLOAT_EQ(e.GRAVITY, 50);
}

TEST_F(LevelPack, APackInsideTheArchiveCountsFromItsOwnStart) {
    // The pack is the second archive member, preceded by filler, so its own
    // offsets are added to its position in the archive.
    MakePack("build.lvl", kLevel5);
    TStreamPtr packFile = ReadStream("build.lvl");
    const std::vector<uint8_t> pack = ReadAllBytes(*packFile);
    CloseStream(packFile);
    DeleteFile("build.lvl");
    CreateDir("data");
    TStreamPtr archive = WriteStream("data/data.pak");
    // The archive's own directory takes 4 + 2 * 108 = 220 bytes, so 4780 bytes of filler put the
    // pack at exactly 5000.
    const std::string filler(5000 - 4 - 2 * 108, 'x');
    WritePakArchive(*archive, {{"data/filler.bin", Bytes(filler)}, {"data/levels/level005.lvl", pack}});
    CloseStream(archive);

    gSmallPakName = "data/levels/level005.lvl";
    TPak::Init();
    EXPECT_EQ(gPakOffset, 5000);
    // The world member lies 26 bytes after the first one, at 328 + 26 = 354 in the pack and so at
    // 5354 in the archive.
    EXPECT_EQ(ReadRest(TPak::PakSmall("data/levels/level005_world.xml")), kLevel5[1].second);
    ASSERT_EQ(gSmallPakList.Count(), 3u);
    // The list keeps the offset as the pack states it; the 5000 is added on reading, not stored.
    EXPECT_EQ(gSmallPakList.First()->Offset, 328);
}

TEST_F(LevelPack, DamagedDirectoriesGiveALogLineAndNoMembers) {
    MakePack("data/levels/level005.lvl", kLevel5);
    TStreamPtr in = ReadStream("data/levels/level005.lvl");
    // 403 bytes: 328 of directory and 26 + 39 + 10 of members. The cut to 150 ends inside the
    // second entry, and the one that drops 3 bytes ends inside the last member. The changed count
    // byte claims 32515 members, and the 0x80 sets the sign bit of the first size.
    const std::vector<uint8_t> good = ReadAllBytes(*in);
    CloseStream(in);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut inside the directory", std::vector<uint8_t>(good.begin(), good.begin() + 150)},
        {"cut inside the members", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"count beyond the data", [&] { auto b = good; b[1] = 0x7F; return b; }()},
        {"negative size", [&] { auto b = good; b[4 + 100 + 3] = 0x80; return b; }()},
        {"empty file", {}},
        {"more members than a pack holds",
         [] {
             TMemoryStream many;
             // Well formed apart from being one member over the limit, so the count alone must
             // cause the refusal.
             WritePakArchive(many, std::vector<TPakMember>(kPackMaxMembers + 1, {"data/levels/level005.xml", {}}));
             return many.Data();
         }()},
    };
    for (const auto& c : cases) {
        // Without this reset the directory state of the previous case would carry over to the next
        // one.
        ResetLevelPacks();
        TTempDir logDir;
        LogOpen(logDir.Path());
        TStreamPtr out = WriteStream("data/levels/level005.lvl");
        // An empty vector may have a null data pointer, so the empty file is made by opening and
        // closing alone.
        if (!c.bytes.empty()) WriteBytes(*out, c.bytes.data(), c.bytes.size());
        CloseStream(out);
        gSmallPakName = "data/levels/level005.lvl";
        EXPECT_FALSE(TPak::PakSmall("data/levels/level005.xml")) << c.what;
        EXPECT_TRUE(gSmallPakList.IsEmpty()) << c.what;
        // The log is closed before it is read back. Its folder is new for each case, so the line
        // found belongs to this one.
        LogClose();
        EXPECT_NE(ReadRest(ReadStream(logDir.File("log.xml"))).find("level005.lvl refused"), std::string::npos)
            << c.what;
    }
    // A pack that is not there at all answers null too.
    ResetLevelPacks();
    gSmallPakName = "data/levels/level099.lvl";
    EXPECT_FALSE(TPak::PakSmall("data/levels/level099.xml"));
}

TEST_F(LevelPack, PackRefusesToWriteWhenAListedFileIsGone) {
    WriteFile("a.xml", "<a/>");
    TFile::AddFile("a.xml");
    TFile::AddFile("missing.xml");  // not listed: does not exist
    EXPECT_EQ(gPackFileList.Count(), 1u);
    DeleteFile("a.xml");
    // A listed file that has vanished fails the whole pack: no output file is left, and the list
    // is cleared so that the next pack starts empty.
    EXPECT_EQ(TFile::Pack("out.lvl"), -1);
    EXPECT_EQ(FileType("out.lvl"), FILETYPE_NONE);
    EXPECT_TRUE(gPackFileList.IsEmpty());
}

}  // namespace
