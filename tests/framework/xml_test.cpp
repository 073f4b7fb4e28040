/*
 * Checks the XML reader, the path lookups, the tree editing and writing functions, and the
 * registers that list live instances. Text goes through Parse into a tree, and Dump turns a tree
 * back into one compact string, so a whole shape is compared at once and a failure prints it.
 * Nodes, attributes and search items are counted in global registers shared by the tests, so leak
 * checks mostly compare with a count taken beforehand and not with zero. Where size is the point,
 * trees are built by loops or by hand and are not dumped.
 */
#include "framework/text/xml.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/test_env.h"

namespace {

// The text is copied byte for byte into a memory stream, so bytes such as 0xFF reach the reader
// unchanged and take the route of a stream, not of a file name.
nxXMLnodePtr Parse(const std::string& text) {
    TMemoryStream s(std::vector<uint8_t>(text.begin(), text.end()));
    return XMLLoad(s);
}

// A compact picture of a tree: Tag{name=value|...}'Value'[child,child].
std::string Dump(const nxXMLnodePtr& n) {
    // A null tree gets a text of its own, so input that yields no root can stand in the same table
    // as the others.
    if (!n) return "null";
    std::string out = n->Tag + "{";
    // The attributes form a singly linked chain through sibattr, in reading order. Values are
    // printed raw, so a value holding '|' or '}' makes the picture ambiguous to the eye but still
    // comparable.
    for (auto a = n->firstattr; a; a = a->sibattr) out += (a == n->firstattr ? "" : "|") + a->name + "=" + a->Value;
    out += "}";
    // An element with no text and one with an empty text print alike.
    if (!n->Value.empty()) out += "'" + n->Value + "'";
    if (n->firstchild) {
        out += "[";
        // One nested call per level of depth: fit for shallow trees only, which is why the tests
        // with deep chains walk the links instead.
        for (auto c = n->firstchild; c; c = c->NextNode) out += (c == n->firstchild ? "" : ",") + Dump(c);
        out += "]";
    }
    return out;
}

struct TParseCase {
    const char* what;
    std::string input;
    const char* tree;
};

TEST(XmlReader, BuildsTheTreeTheByteRulesGive) {
    // In the second row the bare value takes "1>" up to the line break, so the tag is never closed
    // and <b/> does not become a child. In the comment row "<b>" opens an element, " -->" becomes
    // its text and <a/> its child. In the first-text row the carriage return and the line feed
    // each become one blank, hence two between the words.
    const TParseCase cases[] = {
        {"quoted and bare values, empty child", "<a x=\"1\" y=2 ><b/></a>", "a{x=1|y=2}[b{}]"},
        {"bare value swallows '>' up to a blank", "<a x=1>\n<b/>\n</a>", "a{x=1>}"},
        {"blank before '=' joins the name, blank after ends the value", "<a x = \"v\">", "a{x =}"},
        {"attribute without '=' swallows the rest", "<a flag><b/></a>", "a{}"},
        {"quoted value needs no blank after it", "<a x=\"1\"y=\"2\"/>", "a{x=1|y=2}"},
        {"names start with a letter; single quotes are plain", "<a 1x=\"2\" y='3' >", "a{x=2|y='3'}"},
        {"declaration and comment skipped", "<?xml version=\"1.0\"?>\n<!-- c -->\n<a/>", "a{}"},
        {"'<' inside a comment opens an element", "<!-- see <b> --><a/>", "b{}' -->'[a{}]"},
        {"only the first text is kept, breaks become blanks", "<a>hello\r\nthere<b/>world</a>",
         "a{}'hello  there'[b{}]"},
        {"any end tag closes the open element", "<a><b></x><c/></a>", "a{}[b{},c{}]"},
        {"end tag with nothing open is ignored", "</x>junk<a/>", "a{}"},
        {"the last top-level element is the root", "<a/><b/>", "b{}"},
        {"elements left open stay in the tree", "<a><b>", "a{}[b{}]"},
        {"byte 255 ends the input", "<a><b/>\xff<c/></a>", "a{}[b{}]"},
        {"FF FE at the start gives no root", "\xff\xfe<a/>", "null"},
        {"bytes are Latin-1 characters", "<a n=\"caf\xe9\"/>", "a{n=caf\xc3\xa9}"},
        {"entities stay as written", "<a t=\"&amp;\">x &lt; y</a>", "a{t=&amp;}'x &lt; y'"},
        {"empty input", "", "null"},
        {"text only", "no markup at all", "null"},
        {"truncated inside a value", "<level name=\"three\" size=\"1", "level{name=three}"},
    };
    // EXPECT lets the remaining rows run after a failure, and the row's description tells which
    // one broke.
    for (const auto& c : cases) EXPECT_EQ(Dump(Parse(c.input)), c.tree) << c.what;
}

TEST(XmlReader, SetsPathsParentsAndCounts) {
    auto root = Parse("<a><b><c/></b><d/></a>");
    ASSERT_TRUE(root);
    // A path names the ancestors and leaves out the element itself: "/" for the root, "/a/" for
    // its child b, "/a/b/" for c below that.
    EXPECT_EQ(root->path(), "/");
    EXPECT_EQ(root->childcount, 2);
    auto b = root->firstchild;
    auto c = b->firstchild;
    EXPECT_EQ(b->path(), "/a/");
    EXPECT_EQ(c->path(), "/a/b/");
    EXPECT_EQ(XMLNodeParent(c), b);
    // lastchild is a raw pointer while the sibling links are shared ones, so it is turned into a
    // shared pointer before the comparison.
    EXPECT_EQ(XMLNextNode(b), root->lastchild->shared_from_this());
    EXPECT_EQ(XMLPrevNode(XMLNextNode(b)), b);
    EXPECT_EQ(XMLNodeParent(root), nullptr);
    // An element closed by a separate end tag keeps that tag's text, slash included.
    EXPECT_EQ(b->endtag, "/b");
    EXPECT_EQ(c->endtag, "c");  // self-closing: the tag, then what followed the "/"
}

TEST(XmlReader, LoadsFilesAndStreams) {
    // The fake clock fixes the time, so the file id, which is taken from it at loading, is known
    // beforehand.
    TFakeClockScope clock(1234567);
    auto root = XMLLoad(FixturePath("xml/sheet.xml"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Tag, "Sheet");
    EXPECT_EQ(gXMLFileId, 1234567);
    EXPECT_EQ(root->fileid, 1234567);
    EXPECT_EQ(XMLGetPathValue(root, "anim/"), "loop");

    auto stream = ReadStream(FixturePath("xml/sheet.xml"));
    auto again = XMLLoad(stream);
    // The two loads build separate nodes, so the trees are compared by their pictures and not by
    // pointer.
    EXPECT_EQ(Dump(again), Dump(root));

    // An empty file, a missing file and a null stream all end in a null root, so callers have one
    // failure to check for.
    EXPECT_EQ(XMLLoad(FixturePath("xml/empty.xml")), nullptr);
    EXPECT_EQ(XMLLoad(FixturePath("xml/no-such-file.xml")), nullptr);
    EXPECT_EQ(XMLLoad(TStreamPtr()), nullptr);
    EXPECT_EQ(Dump(XMLLoad(FixturePath("xml/truncated.xml"))), "level{name=three}");
}

TEST(XmlReader, ReadsAHandEditedFileAsTheRulesSay) {
    // The comment's "<note>" opens the root; the blank-less "flag" swallows up
    // to the next "="; control bytes are blanks; "</scene>" closes <open>.
    EXPECT_EQ(Dump(XMLLoad(FixturePath("xml/tolerant.xml"))),
              "note{}' below --> '["
              "scene{w=800|h=600|title=Night  sky|flag >   <layer 9id=3|z='top'|alpha=0.5},"
              "stray{}'text with control   '[open{}' ']]");
}

TEST(XmlReader, StopsAtTheEndMark) {
    // The mark is the fifth byte. Position 5 afterwards shows that it was consumed and that <b/>
    // behind it was left unread.
    TMemoryStream s(std::vector<uint8_t>{'<', 'a', '/', '>', 0xFF, '<', 'b', '/', '>'});
    EXPECT_EQ(Dump(XMLLoad(s)), "a{}");
    EXPECT_EQ(s.Pos(), 5);  // just past the mark
}

TEST(XmlLookup, IgnoresCaseAndNeedsTheFinalSlash) {
    auto root = Parse("<Root><a/><a><B Frames=\"3\" v=\"x\"/></a><IMAGE frames=\"7\"/></Root>");
    // The path given to the attribute getters starts below the node passed in ("image/"), while
    // the path for XMLFindNode starts with that node's own tag ("root/a/b/"). Mixing the two finds
    // nothing.
    EXPECT_EQ(XMLGetPathAttrInt(root, "image/", "FRAMES", 0), 7);
    EXPECT_EQ(XMLGetPathAttrInt(root, "Image", "frames", -1), -1);  // no final "/"
    // The first <a> has no <b>; the search goes on to the second.
    EXPECT_EQ(XMLGetPathAttr(root, "A/b/", "v", "none"), "x");
    EXPECT_EQ(XMLGetPathAttr(root, "a/c/", "v", "none"), "none");
    EXPECT_EQ(XMLFindNode(root, "root/a/b/")->Tag, "B");
    EXPECT_EQ(XMLFindNode(root, "root/a/b"), nullptr);
    // A null node is accepted by the lookups and simply gives null, so calls can be chained
    // without a check between them.
    EXPECT_EQ(XMLFindAttr(nullptr, "x"), nullptr);
    EXPECT_EQ(XMLFindPath(nullptr, "a/"), nullptr);
}

TEST(XmlLookup, TypedGettersAndTheirDefaults) {
    auto n = Parse("<a e=\"\" h=\"$10\" bin=\"%101\" s=\" 12abc\" neg=\"-7\" junk=\"x\" f=\"2.5e1\" "
                   "v=\"  1.5   -2 \" one=\"4\" c=\"10  20 30 255\"><p>-2.7</p><q>$1F</q></a>");
    ASSERT_TRUE(n);
    struct {
        // The default 5 is used only when the attribute is missing; an empty or unreadable one
        // reads 0. "$10" is hexadecimal, giving 16, and "%101" is binary, giving 5. For " 12abc"
        // the leading blank is skipped and reading stops at the first letter, giving 12.
        const char* name;
        int value;
    } ints[] = {{"missing", 5}, {"e", 0}, {"h", 16}, {"bin", 5}, {"s", 12}, {"neg", -7}, {"junk", 0}};
    for (const auto& c : ints) EXPECT_EQ(XMLGetAttrInt(n, c.name, 5), c.value) << c.name;
    EXPECT_FLOAT_EQ(XMLGetAttrFloat(n, "f", 1), 25.0f);
    EXPECT_FLOAT_EQ(XMLGetAttrFloat(n, "missing", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(XMLGetAttrFloat(n, "junk", 1.5f), 0.0f);
    EXPECT_EQ(XMLGetAttr(n, "missing", "dflt"), "dflt");
    // An attribute that is present but empty wins over the default.
    EXPECT_EQ(XMLGetAttr(n, "e", "dflt"), "");
    EXPECT_EQ(XMLGetAttrText(n, "missing"), "");
    EXPECT_EQ(XMLGetPathValueInt(n, "q/"), 31);
    // This getter reads "-2.7" as -2, so a fraction kept in an element's text is lost here, unlike
    // one kept in an attribute.
    EXPECT_EQ(XMLGetPathValueFloat(n, "p/"), -2);  // truncated toward zero
    // The value getters take no default: a path that leads nowhere reads as an empty text or 0,
    // while the attribute getter below returns the default passed to it.
    EXPECT_EQ(XMLGetPathValue(n, "zz/"), "");
    EXPECT_EQ(XMLGetPathValueInt(n, "zz/"), 0);
    EXPECT_FLOAT_EQ(XMLGetPathAttrFloat(n, "zz/", "x", 9.5f), 9.5f);

    auto v = XMLGetAttrVector(n, "v", nullptr);
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->x, 1.5f);
    EXPECT_FLOAT_EQ(v->y, -2.0f);
    // Reading a vector changes the tree, since the trimmed text is written back to the attribute.
    // The check therefore has to follow the vector call above.
    EXPECT_EQ(XMLGetAttrText(n, "v"), "1.5 -2");  // stored text collapsed
    auto one = XMLGetAttrVector(n, "one", nullptr);
    EXPECT_FLOAT_EQ(one->y, 0.0f);  // a missing field reads 0
    auto defVec = CreateVector(3, 4);
    // The default comes back as the very object passed in, not as a copy, so a caller that changes
    // the result changes its default too.
    EXPECT_EQ(XMLGetAttrVector(n, "missing", defVec), defVec);

    // The doubled blank in "10  20 30 255" counts as one separator. The fourth number is kept as
    // 255 and not scaled down to 1.
    auto c = XMLGetAttrColor(n, "c", nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->r, 10);
    EXPECT_EQ(c->g, 20);
    EXPECT_EQ(c->b, 30);
    EXPECT_FLOAT_EQ(c->a, 255.0f);
    EXPECT_EQ(c->UseAlpha, 1);
    EXPECT_EQ(XMLGetAttrColor(n, "missing", gColorWhite), gColorWhite);
    EXPECT_EQ(XMLGetAttrInt(nullptr, "x", 3), 3);
}

TEST(XmlLookup, FindNodesInDocumentOrder) {
    auto root = Parse("<r><i id=\"1\"><i id=\"2\"/></i><j><i id=\"3\"/></j><i id=\"4\"/></r>");
    // Joins the ids of the found elements, so order, gaps and duplicates all show in one string.
    auto ids = [](const nxXMLnodelistPtr& head) {
        std::string out;
        for (auto e = head; e; e = e->NextNode) out += XMLGetAttr(e->NODE, "id", "?");
        return out;
    };
    // A path matches the end of an element's full path, itself included: "i/" fits at any depth,
    // "r/i/" only an <i> directly below <r>. With 1 as the last argument the search goes into
    // children; with 0 it stays on the level of the node given, so ids 2 and 3, which lie deeper,
    // are left out.
    EXPECT_EQ(ids(XMLFindNodes(root, "i/", 1)), "1234");
    EXPECT_EQ(ids(XMLFindNodes(root->firstchild, "i/", 0)), "14");
    EXPECT_EQ(ids(XMLFindNodes(root, "J/I/", 1)), "3");
    EXPECT_EQ(ids(XMLFindNodes(root, "r/i/", 1)), "14");
    EXPECT_EQ(XMLFindNodes(root, "i", 1), nullptr);
    // The search's own working items must be gone once it returns, whether it found something or
    // not.
    EXPECT_EQ(gXMLWorkItems.Count(), 0);

    auto head = XMLFindNodes(root, "i/", 1);
    // Counted just before freeing, so lists left from the searches above do not matter. The
    // variable head still refers to its first item, yet the count falls by all four: freeing takes
    // the items out of the register without waiting for the last reference.
    int before = gXMLResultItems.Count();
    XMLFreeNodeList(head);
    EXPECT_EQ(gXMLResultItems.Count(), before - 4);
}

TEST(XmlTree, TreesAreFreedWhenDropped) {
    const int nodes = gXMLNodes.Count(), attrs = gXMLAttrs.Count();
    // A weak pointer keeps nothing alive, so it expires only if dropping the root really frees the
    // child. A child holding a strong reference to its parent would make a cycle and fail here.
    std::weak_ptr<nxXMLnode> watch;
    {
        auto root = Parse("<a x=\"1\"><b y=\"2\"/><c/></a>");
        watch = root->firstchild;
        EXPECT_EQ(gXMLNodes.Count(), nodes + 3);
        EXPECT_EQ(gXMLAttrs.Count(), attrs + 2);
        // The register walks instances in creation order.
        EXPECT_EQ(root->After(), root->firstchild);
        EXPECT_EQ(root->firstchild->Before(), root);
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(gXMLNodes.Count(), nodes);
    EXPECT_EQ(gXMLAttrs.Count(), attrs);
}

TEST(XmlTree, HugeTreesNeitherOverflowNorLeak) {
    const int nodes = gXMLNodes.Count();
    const int n = 200000;
    std::string deep, wide = "<r>", attrs = "<r";
    // These elements are never closed, so the text nests exactly as deep as the reader allows.
    for (int i = 0; i < kXMLMaxDepth; ++i) deep += "<a>";
    for (int i = 0; i < n; ++i) wide += "<a/>";
    for (int i = 0; i < n; ++i) attrs += " x=\"1\"";
    attrs += "/>";
    for (const std::string* text : {&deep, &wide, &attrs}) {
        auto root = Parse(*text);
        ASSERT_TRUE(root);
        // Only the attribute text holds no <a>, so the search must fail for that one and succeed
        // for the other two.
        EXPECT_EQ(XMLFindNodes(root, "a/", 1) != nullptr, text != &attrs);
    }
    EXPECT_EQ(gXMLNodes.Count(), nodes);
    // A very deep chain (built by hand: parsed paths grow with the depth) is
    // released without one nested destructor call per level.
    {
        // Only the root is held by a shared pointer here; each node owns the next through
        // firstchild. Leaving the block drops the root and with it the whole chain of 200,000.
        auto root = std::make_shared<nxXMLnode>();
        nxXMLnode* at = root.get();
        for (int i = 0; i < n; ++i) {
            at->firstchild = std::make_shared<nxXMLnode>();
            at = at->firstchild.get();
        }
    }
    EXPECT_EQ(gXMLNodes.Count(), nodes);
}

TEST(XmlReader, RefusesNestingDeeperThanAnyGameFile) {
    const int nodes = gXMLNodes.Count();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(XMLLoad(FixturePath("xml/too_deep.xml")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("XML refused: elements nested deeper than 256 levels"),
              std::string::npos);
    // A refusal comes in the middle of building, so the nodes made up to then have to be released
    // as well.
    EXPECT_EQ(gXMLNodes.Count(), nodes);
    // Siblings and closed elements do not add up: only the open ones count.
    std::string flat;
    // With a limit of 256 this makes 512 pairs, yet no more than three elements are open at a
    // time: r, a and b.
    for (int i = 0; i < 2 * kXMLMaxDepth; ++i) flat += "<a><b/></a>";
    EXPECT_TRUE(Parse("<r>" + flat + "</r>"));
}

// Input past kXMLMaxBytes is refused before a byte of it is read (the tree
// would take about 73 times its size), naming the file; input of just the
// bound reads as usual.
TEST(XmlReader, RefusesInputLongerThanAnyGameFile) {
    TTempDir dir;
    const std::string path = dir.File("big.xml");
    const std::string root = "<r x=\"1\"/>";
    // The two sizes lie on either side of the limit: 4194304 bytes are read, one more is refused.
    for (const int64_t size : {kXMLMaxBytes, kXMLMaxBytes + 1}) {
        TStreamPtr out = WriteStream(path);
        ASSERT_TRUE(out);
        // Blanks after the root fill the file to the exact size and add nothing to the tree, so
        // the picture stays "r{x=1}".
        WriteString(*out, root + std::string(size - root.size(), ' '));
        CloseStream(out);
        testing::internal::CaptureStderr();
        const nxXMLnodePtr read = XMLLoad(path);
        // The capture is ended in both rounds; the accepted size must print nothing at all.
        const std::string said = testing::internal::GetCapturedStderr();
        if (size == kXMLMaxBytes) {
            EXPECT_EQ(Dump(read), "r{x=1}");
            EXPECT_EQ(said, "");
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(said, "XML refused: " + path + " holds 4194305 bytes, more than the 4194304 an XML file may hold\n");
        }
    }
}

// Paths, searches and the writer cost memory in proportion to the tree, not
// to the square of its depth: a chain 100,000 deep once needed gigabytes.
TEST(XmlTree, DeepChainsStayLinear) {
    const int depth = 100000;
    auto root = XMLAddNode(nullptr, "r");
    nxXMLnodePtr at = root;
    for (int i = 1; i < depth; ++i) at = XMLAddNode(at, i == depth - 1 ? "Leaf" : "a");
    // The leaf's ancestors are r and 99,998 elements called a. "/r/" has 3 characters and each
    // "a/" adds 2, which makes 199,999.
    EXPECT_EQ(at->path().size(), std::string("/r/").size() + 2u * (depth - 2));  // "/r/a/...a/"
    auto found = XMLFindNodes(root, "A/leaf/", 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->NODE, at);
    EXPECT_FALSE(found->NextNode);
    XMLFreeNodeList(found);
    // A leading slash ties the path to the root, so every level must be named. The leaf lies far
    // deeper than the eight levels listed, while "/r/a/" fits the root's direct child.
    EXPECT_FALSE(XMLFindNodes(root, "/r/a/a/a/a/a/a/leaf/", 1));
    EXPECT_TRUE(XMLFindNodes(root, "/r/a/", 1));

    // The deepest tree the reader takes is written and read back unchanged.
    auto deep = XMLAddNode(nullptr, "d");
    at = deep;
    // Starting at 1 counts the root as the first level, so the tree has exactly the depth the
    // reader accepts; one level more would be refused.
    for (int i = 1; i < kXMLMaxDepth; ++i) at = XMLAddNode(at, "d");
    at->Value = "x";
    TMemoryStream out;
    XMLWriteNode(out, deep, "");
    // Writing leaves the stream at its end, so it is set back to the start before reading.
    out.Seek(0);
    auto back = XMLLoad(out);
    ASSERT_TRUE(back);
    nxXMLnodePtr last = back;
    while (last->firstchild) last = last->firstchild;
    EXPECT_EQ(last->path(), at->path());
    // Only the first character is compared, because layout the writer puts after a text can read
    // back as blanks at its end.
    EXPECT_EQ(last->Value.substr(0, 1), "x");
}

TEST(XmlTree, BuildDeleteAndWrite) {
    TTempDir dir;
    auto root = XMLAddNode(nullptr, "Root");
    XMLAddAttr(root, "Name", "x y");
    auto first = XMLAddNode(root, "Child");
    auto middle = XMLAddNode(root, "T");
    middle->Value = "text";
    auto gone = XMLAddNode(middle, "Gone");
    XMLAddAttr(gone, "a", "1");
    auto last = XMLAddNode(middle, "Deep");
    XMLAddAttr(last, "n", "caf\xc3\xa9");
    EXPECT_EQ(last->path(), "/Root/T/");

    ASSERT_TRUE(XMLSave(dir.File("out.xml"), root));
    // Attribute names are written in lower case while tags keep theirs, and the é becomes the
    // single byte E9. The layout reads back as text: after <Root> come a line break of two bytes
    // and two blanks, giving four blanks, and "text" gains six in the same way.
    EXPECT_EQ(ReadFileText(dir.File("out.xml")),
              "<?xml version=\"1.0\" ?>\r\n"
              "<Root name=\"x y\">\r\n"
              "  <Child/>\r\n"
              "  <T>text\r\n"
              "    <Gone a=\"1\"/>\r\n"
              "    <Deep n=\"caf\xe9\"/>\r\n"
              "  </T>\r\n"
              "</Root>\r\n");
    // What the writer wrote reads back as the same tree.
    EXPECT_EQ(Dump(XMLLoad(dir.File("out.xml"))), "Root{name=x y}'    '[Child{},T{}'text      '[Gone{a=1},Deep{n=caf\xc3\xa9}]]");

    const int nodes = gXMLNodes.Count();
    // The test still holds this node, yet the count drops at once: deleting takes a node out of
    // the register without waiting for the last reference.
    XMLDeleteNode(gone);
    EXPECT_EQ(gXMLNodes.Count(), nodes - 1);
    EXPECT_EQ(middle->childcount, 1);
    EXPECT_EQ(middle->firstchild, last);
    XMLDeleteNode(middle);
    EXPECT_EQ(root->childcount, 1);
    // Removing the last child must move lastchild back to the one before and clear that one's
    // NextNode, or later additions would hang on a deleted node.
    EXPECT_EQ(root->lastchild, first.get());
    EXPECT_EQ(first->NextNode, nullptr);
    EXPECT_EQ(Dump(root), "Root{Name=x y}[Child{}]");
    EXPECT_EQ(gXMLNodes.Count(), nodes - 3);  // the subtree went with it
    // The deleted element's own children were deleted too, not left hanging.
    EXPECT_EQ(middle->childcount, 0);
    EXPECT_EQ(middle->firstchild, nullptr);
    EXPECT_EQ(middle->lastchild, nullptr);
    // A child that somebody still holds is cut loose from its deleted parent.
    EXPECT_EQ(XMLNodeParent(last), nullptr);

    // Missing folders are not created; saving just reports failure.
    EXPECT_FALSE(XMLSave(dir.File("no/such/folder/out.xml"), root));

    // Deleting through the parent's own link.
    auto tree = XMLLoad(FixturePath("xml/sheet.xml"));
    XMLDeleteNode(tree->firstchild);
    // After the first deletion the former second child is the first, so this removes the original
    // third and leaves the middle one alone.
    XMLDeleteNode(tree->firstchild->NextNode);
    EXPECT_EQ(Dump(tree), "Sheet{name=title|Frames=4}'    '[Anim{speed=0.5}'loop']");
    EXPECT_EQ(tree->lastchild, tree->firstchild.get());
}

TEST(XmlTree, ReadSizedString) {
    TMemoryStream s;
    WriteInt(s, 3);
    WriteString(s, "ab\xe9");
    WriteInt(s, 0);
    WriteInt(s, 1048576);
    WriteString(s, "zz");
    s.Seek(0);
    EXPECT_EQ(ReadSizedString(s), "ab\xc3\xa9");
    EXPECT_EQ(ReadSizedString(s), "");
    EXPECT_EQ(ReadSizedString(s), "");
    // Three lengths of 4 bytes and one text of 3 make 15. The length 1048576 is refused, so "zz"
    // stays unread.
    EXPECT_EQ(s.Pos(), 15);  // nothing read after a bad length
}

struct TLkItem : TLkType {
    explicit TLkItem(int i) : id(i) {}
    int id;
};

// Follows the raw links from the first member. The cast holds because the test below enrols only
// TLkItem objects.
std::string Members(const TLkList& list) {
    std::string out;
    for (TLkType* p = list.First(); p; p = p->_link.next) out += std::to_string(static_cast<TLkItem*>(p)->id);
    return out;
}

TEST(XmlTree, InstanceRegisterOperations) {
    TLkList list, other;
    std::vector<std::shared_ptr<TLkItem>> items;
    for (int i = 0; i < 6; ++i) items.push_back(std::make_shared<TLkItem>(i));
    for (int i = 0; i < 4; ++i) items[i]->Add(&list);
    EXPECT_EQ(Members(list), "0123");
    // An item not yet enrolled joins the register of the item it is placed next to.
    items[4]->InsertBefore(items[1].get());
    items[5]->InsertAfter(items[3].get());
    EXPECT_EQ(Members(list), "041235");
    // Item 0 is first taken out of 041235, leaving 41235, and then put behind 2, giving 412035.
    items[0]->InsertAfter(items[2].get());  // moves within the register
    EXPECT_EQ(Members(list), "412035");
    items[2]->Remove();
    items[2]->Remove();  // not enrolled: nothing
    EXPECT_EQ(Members(list), "41035");
    items[1]->Add(&other);  // enrolling elsewhere leaves the first register
    EXPECT_EQ(Members(list), "4035");
    EXPECT_EQ(Members(other), "1");
    items[2]->InsertBefore(items[2].get());  // not enrolled itself, other is itself: nothing
    EXPECT_EQ(items[2]->_list, nullptr);

    // The argument only tells which register is meant: its first member goes, not the item passed.
    // 4035 becomes 035, and the next call makes it 03.
    DeleteFirstOfType(items[3].get());
    DeleteLastOfType(items[3].get());
    EXPECT_EQ(Members(list), "03");
    DeleteFirstOfType(nullptr);
    DeleteEachOfType(items[0].get());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(items[0]->_list, nullptr);
    // The register never owned them: every member lives on, and one that
    // dies leaves its register by itself.
    for (const auto& it : items) EXPECT_EQ(it.use_count(), 1);
    items[1].reset();
    EXPECT_EQ(other.Count(), 0);

    auto shared = std::make_shared<int>(7);
    EXPECT_EQ(HandleToObject(shared), shared);
    // The handle is the object's address as a number, so it means something only while the object
    // lives.
    EXPECT_EQ(ObjectHandle(shared), reinterpret_cast<intptr_t>(shared.get()));
}

}  // namespace
