// The generator's writers: the XML every step writes and the entries files
// the index step joins.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/gen_entry.h"
#include "core/xml_writer.h"
#include "support/test_env.h"

namespace {

TEST(XmlWriter, IndentsNestsAndEscapes) {
    TXmlWriter w(true);
    // Each call returns the writer, so the two final Close calls end "group" and then "list". The
    // attribute with an empty value must be written as empty="", not dropped.
    w.Open("list", {{"id", "Init"}})
        .Leaf("item", {{"text", "a < b & \"c\" > d"}, {"empty", ""}})
        .Open("group")
        .Leaf("x")
        .Close()
        .Close();
    ASSERT_TRUE(w.Ok()) << w.Error();
    EXPECT_EQ(w.Text(),
              "<?xml version=\"1.0\"?>\n"
              "<list id=\"Init\">\n"
              "  <item text=\"a &lt; b &amp; &quot;c&quot; &gt; d\" empty=\"\"/>\n"
              "  <group>\n"
              "    <x/>\n"
              "  </group>\n"
              "</list>\n");
}

TEST(XmlWriter, RejectsWhatCannotBeWritten) {
    // The lambdas capture nothing and therefore convert to plain function pointers; error is only
    // a fragment to look for in the full message.
    struct {
        const char* what;
        void (*build)(TXmlWriter&);
        const char* error;
    } cases[] = {
        {"tag with a blank", [](TXmlWriter& w) { w.Leaf("two words"); }, "not an element name"},
        {"tag starting with a digit", [](TXmlWriter& w) { w.Leaf("1st"); }, "not an element name"},
        {"empty attribute name", [](TXmlWriter& w) { w.Leaf("a", {{"", "v"}}); }, "not an attribute name"},
        {"attribute name with a quote", [](TXmlWriter& w) { w.Leaf("a", {{"x\"y", "v"}}); }, "not an attribute name"},
        {"line break in a value", [](TXmlWriter& w) { w.Leaf("a", {{"v", "one\ntwo"}}); }, "control character"},
        {"close without open", [](TXmlWriter& w) { w.Leaf("a").Close(); }, "without an open element"},
        {"element left open", [](TXmlWriter& w) { w.Open("a").Open("b").Close(); }, "<a> is never closed"},
    };
    for (const auto& c : cases) {
        TXmlWriter w;
        c.build(w);
        // The last case makes no wrong call: "b" is closed and "a" stays open, so the fault shows
        // only once the finished writer is asked.
        EXPECT_FALSE(w.Ok()) << c.what;
        // A failed writer gives no text at all, so half-built XML cannot be passed on.
        EXPECT_EQ(w.Text(), "") << c.what;
        EXPECT_NE(w.Error().find(c.error), std::string::npos) << c.what << ": " << w.Error();
    }
}

TEST(XmlWriter, NumbersPrintShort) {
    // Trailing zeros must go: std::to_string would give 0.500000 here.
    EXPECT_EQ(XmlNum(0.5), "0.5");
    EXPECT_EQ(XmlNum(12), "12");
    EXPECT_EQ(XmlNum(-0.25), "-0.25");
}

TEST(GenEntries, RoundTripKeepsOrderAndAttributes) {
    TTempDir tmp;
    // The value x=y holds the separator itself, so reading must split at the first "=" only. The
    // second entry covers a line that ends after its four fixed fields.
    std::vector<TGenEntry> in = {
        {"animimage", "Init", "IMAGE_A", "data/a.png", {{"width", "64"}, {"frames", "7"}, {"odd", "x=y"}}},
        {"sound", "Village", "SOUND_B", "data/b.ogg", {}},
    };
    ASSERT_TRUE(WriteEntries(tmp.File("a.entries"), in));
    std::vector<TGenEntry> out;
    std::string error;
    ASSERT_TRUE(ReadEntries(tmp.File("a.entries"), out, error)) << error;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, "IMAGE_A");
    EXPECT_EQ(out[0].attrs, in[0].attrs);
    EXPECT_EQ(out[1].group, "Village");
    EXPECT_TRUE(out[1].attrs.empty());

    // A field that would break the line format is refused, not written.
    EXPECT_FALSE(WriteEntries(tmp.File("b.entries"), {{"image", "Init", "IMAGE\tX", "data/x.png", {}}}));
}

TEST(GenEntries, DamagedFilesAreReportedByLine) {
    TTempDir tmp;
    // The first case has three fields where four are needed. The second puts an empty id behind a
    // good line, which shows that lines count from 1 and that an empty field is as bad as a
    // missing one. The third has an attribute without "=".
    struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"image\tInit\tIMAGE_A\n", ":1: an entry needs"},
        {"image\tInit\tIMAGE_A\tdata/a.png\nimage\tInit\t\tdata/b.png\n", ":2: an entry needs"},
        {"image\tInit\tIMAGE_A\tdata/a.png\tframes\n", "\"frames\" is not name=value"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before ReadEntries opens it; truncating removes the previous case.
        std::ofstream(tmp.File("bad.entries"), std::ios::trunc) << c.text;
        std::vector<TGenEntry> out;
        std::string error;
        EXPECT_FALSE(ReadEntries(tmp.File("bad.entries"), out, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::vector<TGenEntry> out;
    std::string error;
    // A file that does not exist must be an error, not an empty list of entries.
    EXPECT_FALSE(ReadEntries(tmp.File("missing.entries"), out, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
