// The one-tag-per-line reader: which lines a reader sees, tags and attributes.
#include "puzzle/level/tag_line.h"
#include "support/test_env.h"

namespace {

// Collects what ReadTagLine returns, in order, from a memory stream holding the text's bytes
// unchanged, so "\r\n" and "\n" endings reach the reader exactly as the test wrote them.
std::vector<std::string> AllLines(const std::string& text) {
    TMemoryStream s(std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<std::string> out;
    // An empty string is the end mark, so a blank line handed back by the reader would stop the
    // loop early and the lines after it would be missing from the result.
    for (std::string l = ReadTagLine(s); !l.empty(); l = ReadTagLine(s)) out.push_back(l);
    return out;
}

TEST(TagLine, ReaderSkipsBlankLinesCommentsAndClosingTags) {
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n"
        "\t<world gravity=\"100\">\r\n"
        "\n   \r\n"
        "<!-- one line comment -->\n"
        "<!-- a comment over\n"
        "two lines -->\n"
        "  </group>  \n"
        "<static x1=\"1\"/>";  // the last line has no line end
    // Each line is judged by itself: the one-line comment is dropped, but the comment over two
    // lines comes back as two ordinary lines. Tabs, spaces and "\r" around a line are gone.
    EXPECT_EQ(AllLines(text), (std::vector<std::string>{"<?xml version=\"1.0\"?>", "<world gravity=\"100\">",
                                                        "<!-- a comment over", "two lines -->",
                                                        "<static x1=\"1\"/>"}));
    // Text made up only of skipped lines reads the same as an empty stream.
    EXPECT_TRUE(AllLines("").empty());
    EXPECT_TRUE(AllLines("\n\n</a>\n").empty());
}

TEST(TagLine, TagIsTheLowerCasedNameAfterTheBracket) {
    struct Case {
        const char* line;
        const char* tag;
    } cases[] = {
        {"<World gravity=\"1\">", "world"},
        {"<?xml version=\"1.0\"?>", "?xml"},
        {"<level>", "level"},
        {"<Box/>", "box/"},
        {"<params num=\"1\"/>", "params"},
        {"params num=\"1\"", ""},
        {"<params", ""},
        {"", ""},
    };
    // The name needs an opening bracket and something that ends it: "<level>" gives "level", while
    // "<params" gives nothing. A slash or question mark touching the name stays in it, as in
    // "box/".
    for (const auto& c : cases) EXPECT_EQ(GetLineTag(c.line), c.tag) << c.line;
}

TEST(TagLine, AttributesReadBackAsWrittenBetweenTheirQuotes) {
    const std::string stat = "<static x1=\"10\" y1=\"20.5\" x2=\"-3\" y2=\"4\"/>";
    struct Case {
        std::string line, name, value;
    } cases[] = {
        {stat, "x1", "10"},
        {stat, "y2", "4"},  // the last one, before "/>"
        {stat, "X1", ""},   // not in the line as written
        {stat, "x", ""},    // no attribute called x
        {"<a X=\"5\"/>", "x", ""},
        {"<a X=\"5\" xtra=\"6\"/>", "x", "5"},  // found literally in "xtra", matched without case
        {"<a path=\"a=b\"/>", "path", "a=b"},
        {"<a x=\"1\"  y=\"2\">", "y", "2"},
        {"<a x=\"1\"  y=\"2\">", "x", "1"},
        {"<a x=\"\" y=\"2\">", "x", ""},
        {"<a x=1 y=\"2\">", "x", ""},  // unquoted: does not read back
        {"<a t=\"two words\" y=\"2\">", "t", "tw"},
        {"<a x=\"1\"", "x", ""},  // not a whole tag
        {"<a name=\"box\">", "name", "box"},
        {"<a>", "a", ""},
    };
    // An empty result does not tell a missing attribute from an empty or unquoted one. Several
    // rows share a line, so a failure prints the name too.
    for (const auto& c : cases) EXPECT_EQ(GetLineAttribute(c.line, c.name), c.value) << c.line << " / " << c.name;
}

}  // namespace
