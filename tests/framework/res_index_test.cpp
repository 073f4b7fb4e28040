// The resource index res.xml and XML members of the archive.
#include "framework/resources/archive.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/xml.h"
#include "platform/files.h"
#include "support/test_env.h"

namespace {

// Each test gets a fresh manager and runs inside a folder of its own.
class ResIndexTest : public ::testing::Test {
protected:
    // Index loading takes no manager argument and registers into the global gResManager, so a new
    // one is made for each test. Records left by an earlier test would otherwise shift the indexes
    // the tables below are compared by.
    void SetUp() override {
        previous_ = CurrentDir();
        gResManager = std::make_shared<TResManager>();
        ResetPakDirectory();
    }
    // The old folder is restored here, before dir_ is destroyed with the fixture, so the process
    // no longer stands in the temporary folder when that happens.
    void TearDown() override {
        ChangeDir(previous_);
        ResetPakDirectory();
        gResManager = std::make_shared<TResManager>();
    }
    // Registers an index given as text, read from a file as the game reads it.
    void LoadIndex(const std::string& xml) {
        // A failed ASSERT in this helper leaves only the helper, not the test that called it; that
        // test goes on with nothing registered and fails at its own checks.
        TStreamPtr s = WriteStream(dir_.File("res.xml"));
        ASSERT_TRUE(s);
        WriteString(*s, xml);
        // Closed before the next call opens the same path for reading.
        CloseStream(s);
        LoadResourceDescriptions(dir_.File("res.xml"));
    }
    // A copy in list order. The tests match it by position with tables written in the order of the
    // index.
    std::vector<TResPtr> Records() const { return gResManager->Resources.ToVector(); }

    TTempDir dir_;
    std::string previous_;
};

TEST_F(ResIndexTest, FixtureIndexRegistersEveryKindWithItsDefaults) {
    ASSERT_TRUE(ChangeDir(FixturePath("res/game")));
    LoadResourceDescriptions("res.xml");

    // Both sound_click rows are expected: the second is not dropped as a duplicate, because a
    // registration is refused only while a record with that id is loaded, and nothing is loaded
    // here.
    struct Expect {
        const char* kind;
        const char* name;
        const char* file;
        const char* scope;
    } expect[] = {
        {"image", "image_lamp", "data/gfx/lamp.png", "init"},
        {"image", "image_plain", "data/gfx/plain.png", "init"},
        {"image", "image_masked", "data/gfx/plain.png", "init"},
        {"animimage", "image_strip", "data/gfx/strip.png", "init"},
        {"animimage", "image_strip_slow", "data/gfx/strip.png", "init"},
        {"sound", "sound_click", "data/sfx/click.wav", "init"},
        {"music", "music_menu", "data/music/menu.ogg", "init"},
        {"bmfont", "font_main", "data/fonts/main.fnt", "init"},
        {"bmfont", "font_big", "data/fonts/big.fnt", "init"},
        {"effect", "effect_smoke", "data/effects/smoke.xml", "init"},
        {"image", "image_missing", "data/gfx/missing.png", "menu"},
        {"sound", "sound_click", "data/sfx/click.wav", "menu"},
    };
    auto records = Records();
    // Must stop the test on a mismatch, since the loop indexes expect by the number of records.
    ASSERT_EQ(records.size(), std::size(expect));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_STREQ(records[i]->Kind(), expect[i].kind) << i;
        EXPECT_EQ(records[i]->Name, expect[i].name) << i;
        EXPECT_EQ(records[i]->FileName, expect[i].file) << i;
        EXPECT_EQ(records[i]->Scope, expect[i].scope) << i;
        EXPECT_FALSE(records[i]->Loaded()) << i;
    }

    // Attributes and their defaults.
    EXPECT_EQ(records[0]->MidHandle, 1);
    EXPECT_EQ(records[0]->Mask, "data/gfx/0");  // no mask: the prefix and "0"
    EXPECT_EQ(records[1]->HandleX, 1);
    EXPECT_EQ(records[1]->HandleY, 2);
    EXPECT_EQ(records[1]->Mipmapped, 1);
    EXPECT_EQ(records[2]->Mask, "data/gfx/small_mask.png");
    auto strip = std::dynamic_pointer_cast<TResAnimImage>(records[3]);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->FrameWidth, 2);
    EXPECT_EQ(strip->FrameHeight, 2);
    EXPECT_EQ(strip->FramesNum, 3);
    EXPECT_EQ(strip->AnimSpeed, 40);
    EXPECT_EQ(strip->HandleX, 1);
    auto slow = std::dynamic_pointer_cast<TResAnimImage>(records[4]);
    EXPECT_EQ(slow->AnimSpeed, -1);
    EXPECT_EQ(slow->MidHandle, 1);
    // Records 5 and 11 share id and file but differ in Loop, so the attribute belongs to the
    // record and not to the file.
    EXPECT_EQ(std::dynamic_pointer_cast<TResSound>(records[5])->Loop, 1);
    EXPECT_EQ(records[7]->Size, 12);
    EXPECT_EQ(records[8]->Size, 20);
    EXPECT_EQ(std::dynamic_pointer_cast<TResSound>(records[11])->Loop, 0);
}

TEST_F(ResIndexTest, SetDefaultsPrefixRules) {
    // An absent attribute and "#NONE#" both keep the current default, while an empty string clears
    // it, each attribute on its own. So after path="" the id prefix still applies and "cleared"
    // becomes image_cleared with the bare file 4.png. Ids come out in lower case: IMAGE_ plus
    // "one" gives image_one.
    LoadIndex(R"(<r>
  <resources id="A">
    <image id="plain" path="p.png"/>
    <setdefaults path="gfx/" idprefix="IMAGE_"/>
    <image id="one" path="1.png"/>
    <setdefaults/>
    <image id="kept" path="2.png"/>
    <setdefaults path="#NONE#" idprefix="#NONE#"/>
    <image id="none" path="3.png"/>
    <setdefaults path="" />
    <image id="cleared" path="4.png"/>
    <setdefaults idprefix=""/>
    <image id="noprefix" path="5.png" mask="m.png"/>
    <image/>
  </resources>
  <resources id="B">
    <image id="fresh" path="6.png"/>
  </resources>
</r>)");
    // The path prefix goes before the mask as well, and a missing mask counts as "0", hence gfx/0
    // while the prefix is gfx/ and plain 0 without it. An image element with no attributes still
    // makes a record, with empty name and file.
    struct {
        const char* name;
        const char* file;
        const char* mask;
    } expect[] = {
        {"plain", "p.png", "0"},
        {"image_one", "gfx/1.png", "gfx/0"},
        {"image_kept", "gfx/2.png", "gfx/0"},
        {"image_none", "gfx/3.png", "gfx/0"},
        {"image_cleared", "4.png", "0"},
        {"noprefix", "5.png", "m.png"},
        {"", "", "0"},
        {"fresh", "6.png", "0"},
    };
    auto records = Records();
    ASSERT_EQ(records.size(), std::size(expect));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->Name, expect[i].name) << i;
        EXPECT_EQ(records[i]->FileName, expect[i].file) << i;
        EXPECT_EQ(records[i]->Mask, expect[i].mask) << i;
    }
}

// The three cases share one manager, so a record wrongly added by one would also fail the checks
// after it.
TEST_F(ResIndexTest, MissingOrEmptyIndexRegistersNothing) {
    LoadResourceDescriptions(dir_.File("nothing.xml"));
    EXPECT_TRUE(gResManager->Resources.IsEmpty());
    LoadIndex("");
    EXPECT_TRUE(gResManager->Resources.IsEmpty());
    // An image directly under the root, outside a resources element, is not registered.
    LoadIndex("<r><image id=\"outside\" path=\"x.png\"/></r>");
    EXPECT_TRUE(gResManager->Resources.IsEmpty());
}

TEST_F(ResIndexTest, XmlMemberOfTheArchiveParsesWithItsOwnRoot) {
    // Other members follow the XML one; read to the end, they would give a
    // later top-level element and so the wrong root.
    ASSERT_TRUE(ChangeDir(dir_.Path()));
    ASSERT_TRUE(CreateDir("data"));
    // The path is relative, so the folder has to be changed first for the archive to land in, and
    // be found from, the temporary folder.
    TStreamPtr out = WriteStream("data/data.pak");
    ASSERT_TRUE(out);
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    WritePakArchive(*out, {{"data/world/box.xml", text("<box mass=\"2\"><part/></box>")},
                           {"data/world/other.xml", text("<other/>")},
                           {"data/tail.bin", text("<tail/>")}});
    CloseStream(out);

    // No loose box.xml was written, so the stream can come only from the archive member of that
    // full name.
    TStreamPtr s = OpenResourceStream("data/world/box.xml");
    ASSERT_TRUE(s);
    nxXMLnodePtr root = XMLLoad(s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Tag, "box");
    // The fallback is 0, so 2 can come only from the attribute itself.
    EXPECT_EQ(XMLGetAttrInt(root, "mass", 0), 2);
    EXPECT_EQ(root->childcount, 1);
}

}  // namespace
