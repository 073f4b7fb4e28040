/*
 * Reads a small, forgiving form of XML byte by byte into a tree of nodes and attributes, looks
 * elements up by slash-separated paths, converts their values and writes the tree back. A node
 * owns its first child and its next sibling, while links to the parent and the previous sibling
 * are weak, so whoever holds the root holds the tree. Nodes, attributes and search entries also
 * enter global registers when constructed; XMLDeleteNode and XMLFreeNodeList take them out again.
 * Walks over the tree mostly use explicit lists, so that deep or long input does not use up the
 * call stack.
 */
#include "framework/text/xml.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framework/core/string_fields.h"
#include "framework/text/log.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_stream.h"

TLkList gXMLNodes;
TLkList gXMLAttrs;
TLkList gXMLResultItems;
TLkList gXMLWorkItems;
// XMLAddNode stamps this on each node it makes. The XMLLoad functions set it from the clock before
// parsing; XMLParseStream leaves it as it is.
int gXMLFileId = 0;

namespace {

// Folds A to Z alone, whatever the locale. The bytes of a UTF-8 character beyond ASCII have to
// match exactly, and folding never changes a length, so unequal sizes settle it at once.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Text as the writer puts it on disk: one byte per character (its low 8
// bits), characters below 32 dropped.
std::string ToFileBytes(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        int cp = NextCodePoint(s, pos);
        // U+00E9 becomes the single byte E9, which the parser reads back as the same character.
        if (cp >= 32) out += static_cast<char>(cp & 0xFF);
    }
    return out;
}

// Releases a chain held by `next` links one link at a time, so that a long
// chain does not unwind through one destructor call per link.
template <class T, class Next>
void ReleaseChain(std::shared_ptr<T> head, Next next) {
    // A link that someone else also holds ends the walk: what follows it still belongs to that
    // holder. The next link is moved out before the present one is dropped, so each destructor
    // runs with nothing behind it.
    while (head && head.use_count() == 1) {
        std::shared_ptr<T> following = std::move(next(*head));
        head = std::move(following);
    }
}

}  // namespace

// ---- Node classes ----

nxXMLnode::nxXMLnode() { Add(&gXMLNodes); }

// Attributes go first, then the subtree. Both are taken apart in loops, because the default member
// destruction would nest one call per sibling and per level.
nxXMLnode::~nxXMLnode() {
    ReleaseChain(std::move(firstattr), [](nxXMLattr& a) -> nxXMLattrPtr& { return a.sibattr; });
    // Dismantle the subtree without recursion: an element nobody else holds
    // hands its children and following sibling to the pending list first.
    std::vector<nxXMLnodePtr> pending;
    if (firstchild) pending.push_back(std::move(firstchild));
    lastchild = nullptr;
    while (!pending.empty()) {
        nxXMLnodePtr n = std::move(pending.back());
        pending.pop_back();
        // Held elsewhere as well: letting go of our reference is enough, and its children and
        // following siblings stay with it.
        if (n.use_count() != 1) continue;
        // With both links moved out, the element's own destructor finds no subtree when `n` goes
        // at the end of this round.
        if (n->NextNode) pending.push_back(std::move(n->NextNode));
        if (n->firstchild) pending.push_back(std::move(n->firstchild));
        n->lastchild = nullptr;
    }
}

// The tags of the ancestors, root first, without the node's own: for c inside b inside a this is
// "/a/b/", and for a root "/". The walk climbs from child to parent, hence the reversed output.
std::string nxXMLnode::path() const {
    std::vector<const nxXMLnode*> above;
    for (auto p = parent.lock(); p; p = p->parent.lock()) above.push_back(p.get());
    std::string out = "/";
    for (auto it = above.rbegin(); it != above.rend(); ++it) out += (*it)->Tag + "/";
    return out;
}

nxXMLattr::nxXMLattr() { Add(&gXMLAttrs); }

// Needed for a chain whose head is an attribute released on its own; when a node dies, its
// destructor has already moved the links out.
nxXMLattr::~nxXMLattr() {
    ReleaseChain(std::move(sibattr), [](nxXMLattr& a) -> nxXMLattrPtr& { return a.sibattr; });
}

nxXMLnodelist::nxXMLnodelist() { Add(&gXMLResultItems); }

nxXMLnodelist::~nxXMLnodelist() {
    ReleaseChain(std::move(NextNode), [](nxXMLnodelist& e) -> nxXMLnodelistPtr& { return e.NextNode; });
}

// Entering this register is how a match reaches XMLFindNodes, which empties the register rather
// than reading the returned vector.
nxXMLworklist::nxXMLworklist() { Add(&gXMLWorkItems); }

// ---- Building ----

nxXMLnodePtr XMLAddNode(const nxXMLnodePtr& parent, const std::string& tag) {
    auto node = std::make_shared<nxXMLnode>();
    node->Tag = tag;
    node->fileid = gXMLFileId;
    XMLAttachNode(parent, node);
    return node;
}

// Appends the node as the last child. Links the node may have to an earlier parent or siblings are
// not undone here, so it has to come in detached. With a null parent it simply becomes a root.
void XMLAttachNode(const nxXMLnodePtr& parent, const nxXMLnodePtr& nodeRef) {
    if (!nodeRef) return;
    const nxXMLnodePtr node = nodeRef;  // the caller's reference may be a link changed here
    if (parent) {
        if (parent->lastchild) {
            // `lastchild` is a plain pointer, so a shared reference is regained from the object
            // itself before the back link is set.
            auto last = parent->lastchild->weak_from_this().lock();
            node->PrevNode = std::static_pointer_cast<nxXMLnode>(last);
            parent->lastchild->NextNode = node;
        } else {
            parent->firstchild = node;
        }
        parent->lastchild = node.get();
        ++parent->childcount;
    }
    node->parent = parent;
}

// Appends at the tail, so the writer puts attributes out in the order they were added. Names are
// not compared with those present; of two equal names XMLFindAttr returns the earlier.
nxXMLattrPtr XMLAddAttr(const nxXMLnodePtr& node, const std::string& name, const std::string& value) {
    if (!node) return nullptr;
    auto attr = std::make_shared<nxXMLattr>();
    attr->name = name;
    attr->Value = value;
    attr->parent = node;
    if (node->lastattr)
        node->lastattr->sibattr = attr;
    else
        node->firstattr = attr;
    node->lastattr = attr.get();
    ++node->attrcount;
    return attr;
}

// Works in two stages: first the subtree is dismantled, then the node is unlinked from its parent
// and siblings. The node's own outer links are left alone in the first stage because the second
// needs them.
void XMLDeleteNode(const nxXMLnodePtr& nodeRef) {
    if (!nodeRef) return;
    // Hold our own reference: the caller's may be one of the links undone
    // below (XMLDeleteNode(parent->firstchild)).
    const nxXMLnodePtr node = nodeRef;
    // Withdraw the subtree from the registers and take it apart: every
    // element below loses its links, so one still held elsewhere stands
    // alone. Kept on an explicit list (no recursion), which also keeps each
    // element alive until it has been taken apart.
    std::vector<nxXMLnodePtr> todo{node};
    while (!todo.empty()) {
        nxXMLnodePtr n = std::move(todo.back());
        todo.pop_back();
        // The attributes leave the register but stay on their node, so an element held elsewhere
        // can still be asked for its values.
        for (nxXMLattr* a = n->firstattr.get(); a; a = a->sibattr.get()) a->Remove();
        n->Remove();
        nxXMLnodePtr c = std::move(n->firstchild);
        n->lastchild = nullptr;
        n->childcount = 0;
        while (c) {
            // The sibling link is taken before the child is moved to the list; afterwards `c` is
            // empty and the rest of the row would be lost.
            nxXMLnodePtr next = std::move(c->NextNode);
            c->PrevNode.reset();
            c->parent.reset();
            todo.push_back(std::move(c));
            c = std::move(next);
        }
    }
    // Unlink from the parent.
    auto parent = node->parent.lock();
    auto prev = node->PrevNode.lock();
    // A reference of its own, since the links that hold the next sibling are rewritten below.
    // Deleting B from A, B, C leaves A followed by C and C preceded by A; deleting an only child
    // leaves both ends of the parent null.
    nxXMLnodePtr next = node->NextNode;
    if (parent) {
        if (parent->firstchild == node) parent->firstchild = next;
        if (parent->lastchild == node.get()) parent->lastchild = prev.get();
        --parent->childcount;
    }
    if (prev) prev->NextNode = next;
    if (next) next->PrevNode = prev;
    node->NextNode.reset();
    node->PrevNode.reset();
    node->parent.reset();
}

// ---- Navigation ----

nxXMLnodePtr XMLNodeParent(const nxXMLnodePtr& node) { return node ? node->parent.lock() : nullptr; }
nxXMLnodePtr XMLNextNode(const nxXMLnodePtr& node) { return node ? node->NextNode : nullptr; }
nxXMLnodePtr XMLPrevNode(const nxXMLnodePtr& node) { return node ? node->PrevNode.lock() : nullptr; }

// ---- Parser ----

namespace {

// Text collects an element's value up to the next '<'. After an end tag the state is Outside,
// where characters are passed over, so in <a>x<b/>y</a> the value of a is "x".
enum class TParseState { Outside, TagOpen, TagName, InTag, AttrName, AttrValue, QuotedValue, EndTag, Text };

// One parse, one object: the state lives in members, so a tag or value may be split between two
// chunks of input. `root_` has to be held throughout, as parent links are weak and `current_`
// alone would not keep its ancestors alive. A later top-level element replaces `root_`.
class TXMLParser {
public:
    nxXMLnodePtr Run(TStream& stream);

private:
    // False at a byte 255: the input ends there.
    bool Feed(int c);
    void AddPendingAttr() { XMLAddAttr(current_, attrName_, attrValue_); }

    TParseState state_ = TParseState::Outside;
    int depth_ = 0;  // open elements, current_ included
    // Tells the two reasons for which Feed returns false apart: too deep, or end mark.
    bool tooDeep_ = false;
    nxXMLnodePtr root_;
    nxXMLnodePtr current_;
    std::string attrName_, attrValue_;
};

// Tools read XML with no log open: a refusal goes to stderr too.
void RefuseXML(const std::string& text) {
    LogWrite(text, LOG_ERROR);
    std::fprintf(stderr, "%s\n", text.c_str());
}

nxXMLnodePtr TXMLParser::Run(TStream& stream) {
    uint8_t buf[4096];
    for (;;) {
        // Taken before the read, as the stream moves on by a whole chunk. For a chunk starting at
        // 100 with the end mark at i = 5, the stream is set back to 106, where data after the XML
        // can be read.
        int64_t chunkStart = stream.Pos();
        size_t n = stream.Read(buf, sizeof buf);
        if (n == 0) break;
        for (size_t i = 0; i < n; ++i) {
            if (!Feed(buf[i])) {
                if (tooDeep_) {
                    RefuseXML("XML refused: elements nested deeper than " + std::to_string(kXMLMaxDepth) +
                              " levels");
                    return nullptr;
                }
                // Leave the stream just past the end mark, as a byte reader would.
                stream.Seek(chunkStart + static_cast<int64_t>(i) + 1);
                return root_;
            }
        }
    }
    // Input that runs out without an end mark is accepted too; elements still open stay in the
    // tree as far as they were read.
    return root_;
}

// Each byte is one character: bytes 128..255 are the Latin-1 characters of
// the same code, stored as UTF-8. False at the end mark, or once the input
// nests too deep.
bool TXMLParser::Feed(int c) {
    // Tested before the state, so the mark ends the input even inside a quoted value.
    if (c == 255) return false;
    // Tabs and line breaks become blanks, so the states below need to test for one separator.
    if (c < 32) c = 32;
    switch (state_) {
        case TParseState::Outside:
            if (c == '<') state_ = TParseState::TagOpen;
            break;
        case TParseState::TagOpen:
            // Declarations are not kept: Outside passes over the rest up to the next '<'.
            if (c == '?' || c == '!') {
                state_ = TParseState::Outside;
            } else if (c == '/') {
                // The name is appended in EndTag, so </item> leaves "/item" here. It is not
                // compared with the tag: an end tag closes the innermost open element.
                if (current_) current_->endtag = "/";
                state_ = TParseState::EndTag;
            } else {
                if (!current_) depth_ = 0;
                // Counted before the node is made, so an element beyond the limit never enters the
                // tree.
                if (++depth_ > kXMLMaxDepth) {
                    tooDeep_ = true;
                    return false;
                }
                std::string tag;
                AppendUtf8(tag, c);
                auto node = XMLAddNode(current_, tag);
                // Has to come before `current_` is set, since an empty `current_` is what marks a
                // top-level element.
                if (!current_) root_ = node;
                current_ = node;
                state_ = TParseState::TagName;
            }
            break;
        case TParseState::TagName:
            if (c == ' ') {
                state_ = TParseState::InTag;
            } else if (c == '/') {
                current_->endtag = current_->Tag;
                state_ = TParseState::EndTag;
            } else if (c == '>') {
                state_ = TParseState::Text;
            } else {
                AppendUtf8(current_->Tag, c);
            }
            break;
        case TParseState::InTag:
            // An attribute name starts with an ASCII letter. Blanks, digits and other marks
            // between attributes are skipped.
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
                attrName_.assign(1, static_cast<char>(c));
                state_ = TParseState::AttrName;
            } else if (c == '>') {
                current_->Value.clear();
                state_ = TParseState::Text;
            } else if (c == '/') {
                current_->endtag = "/";
                state_ = TParseState::EndTag;
            }
            break;
        case TParseState::AttrName:
            if (c == '=') {
                attrValue_.clear();
                state_ = TParseState::AttrValue;
            } else {
                AppendUtf8(attrName_, c);
            }
            break;
        case TParseState::AttrValue:
            if (c == '"') {
                state_ = TParseState::QuotedValue;
            } else if (c <= 32) {
                AddPendingAttr();
                state_ = TParseState::InTag;
            } else {
                AppendUtf8(attrValue_, c);
            }
            break;
        case TParseState::QuotedValue:
            // Inside quotes nothing but the closing quote is special, so blanks, '/' and '>'
            // belong to the value. References are not decoded: &amp; stays five characters, and
            // the writer puts them out unchanged.
            if (c == '"') {
                AddPendingAttr();
                state_ = TParseState::InTag;
            } else {
                AppendUtf8(attrValue_, c);
            }
            break;
        case TParseState::EndTag:
            if (c == '>') {
                // Null for an end tag with no element open; it is passed over and the depth stays
                // as it is.
                if (current_) {
                    current_ = current_->parent.lock();
                    --depth_;
                }
                state_ = TParseState::Outside;
            } else if (current_) {
                AppendUtf8(current_->endtag, c);
            }
            break;
        case TParseState::Text:
            if (c == '<')
                state_ = TParseState::TagOpen;
            else
                AppendUtf8(current_->Value, c);
            break;
    }
    return true;
}

// The parse of what is left of the stream; `name` names it in a refusal.
nxXMLnodePtr ParseWithin(TStream& stream, const std::string& name) {
    // Measured from the present position, so data already read from the same stream does not
    // count, while whatever follows the XML does. The check comes before the first byte is parsed.
    const int64_t left = stream.Size() - stream.Pos();
    if (left > kXMLMaxBytes) {
        RefuseXML("XML refused: " + (name.empty() ? std::string() : name + " holds ") + std::to_string(left) +
                  " bytes, more than the " + std::to_string(kXMLMaxBytes) + " an XML file may hold");
        return nullptr;
    }
    TXMLParser parser;
    return parser.Run(stream);
}

}  // namespace

nxXMLnodePtr XMLParseStream(TStream& stream) { return ParseWithin(stream, ""); }

nxXMLnodePtr XMLLoad(TStream& stream) {
    gXMLFileId = static_cast<int>(CurrentMillis());
    return XMLParseStream(stream);
}

nxXMLnodePtr XMLLoad(const TStreamPtr& stream) { return stream ? XMLLoad(*stream) : nullptr; }

nxXMLnodePtr XMLLoad(const std::string& path) {
    // A file that cannot be opened gives null without a message, unlike a refused one. This
    // overload closes the stream it opened; the stream overloads leave that to the caller.
    TStreamPtr stream = ReadStream(path);
    if (!stream) return nullptr;
    gXMLFileId = static_cast<int>(CurrentMillis());
    nxXMLnodePtr root = ParseWithin(*stream, path);
    CloseStream(stream);
    return root;
}

// ---- Writer ----

namespace {

// The start line of an element; true when it needs an end line (it has text
// or children).
bool WriteStartLine(TStream& stream, const nxXMLnode& node, const std::string& indent) {
    // Attribute names are written in lower case, the tag as it stands. An element "Item" with
    // attribute ID of 5 and neither text nor children becomes <Item id="5"/>.
    std::string line = indent + "<" + node.Tag;
    for (nxXMLattr* a = node.firstattr.get(); a; a = a->sibattr.get())
        line += " " + LowerCase(a->name) + "=\"" + a->Value + "\"";
    const bool closes = !node.Value.empty() || node.firstchild;
    line += closes ? ">" + node.Value : "/>";
    WriteLine(stream, ToFileBytes(line));
    return closes;
}

void WriteEndLine(TStream& stream, const nxXMLnode& node, const std::string& indent) {
    WriteLine(stream, ToFileBytes(indent + "</" + node.Tag + ">"));
}

}  // namespace

// Writes `top` and what lies below it, but not the siblings of `top`.
void XMLWriteNode(TStream& stream, const nxXMLnodePtr& top, const std::string& indent) {
    if (!top) return;
    // Depth first without recursion; one indent grows and shrinks by two
    // blanks a level, and `open` holds the elements still to be closed.
    std::string pad = indent;
    std::vector<const nxXMLnode*> open;
    const nxXMLnode* n = top.get();
    for (;;) {
        const bool closes = WriteStartLine(stream, *n, pad);
        if (n->firstchild) {
            open.push_back(n);
            pad += "  ";
            n = n->firstchild.get();
            continue;
        }
        if (closes) WriteEndLine(stream, *n, pad);
        // After the last child of a row, climbs and closes parents until one has a following
        // sibling. For a with children b and c: b leads on to c, c has no sibling, so a is closed
        // and the walk ends. Testing `open` first is what keeps the walk from going on to a
        // sibling of `top`.
        while (!open.empty() && !n->NextNode) {
            n = open.back();
            open.pop_back();
            pad.resize(pad.size() - 2);
            WriteEndLine(stream, *n, pad);
        }
        if (open.empty()) break;
        n = n->NextNode.get();
    }
}

// A null root gives a file with just the declaration and still returns true.
bool XMLSave(const std::string& path, const nxXMLnodePtr& root) {
    TStreamPtr stream = WriteStream(path);
    if (!stream) return false;
    bool ok = true;
    try {
        WriteLine(*stream, "<?xml version=\"1.0\" ?>");
        XMLWriteNode(*stream, root, "");
        // Flushed here so that a failure of buffered output shows in the result rather than at
        // closing.
        ok = stream->Flush();
    } catch (const TStreamError&) {
        ok = false;
    }
    CloseStream(stream);
    return ok;
}

// ---- Lookups ----

nxXMLattrPtr XMLFindAttr(const nxXMLnodePtr& node, const std::string& name) {
    if (!node) return nullptr;
    for (nxXMLattrPtr a = node->firstattr; a; a = a->sibattr)
        if (SameName(a->name, name)) return a;
    return nullptr;
}

// Looks among `start` and its following siblings, using up one path step per level, so the
// recursion is as deep as the path is long. The path has to end in '/': "menu/item/" finds an item
// in a menu, while "menu/item" comes down to "item" without a slash and gives null.
nxXMLnodePtr XMLFindNode(const nxXMLnodePtr& start, const std::string& path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos) return nullptr;
    const std::string head = path.substr(0, slash);
    const bool last = slash + 1 == path.size();
    for (nxXMLnodePtr n = start; n; n = n->NextNode) {
        if (!SameName(n->Tag, head)) continue;
        if (last) return n;
        if (n->firstchild) {
            // A failed branch does not end the search: if the first menu has no item, the next
            // menu in the row is tried.
            if (auto found = XMLFindNode(n->firstchild, path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// Puts the node's own tag in front so that the search starts at the node itself: "item/" on a menu
// becomes "menu/item/", and an empty path finds the node. Following siblings with the same tag are
// searched as well.
nxXMLnodePtr XMLFindPath(const nxXMLnodePtr& node, const std::string& relpath) {
    if (!node) return nullptr;
    return XMLFindNode(node, node->Tag + "/" + relpath);
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the element's path + Tag + "/" ends with `want` (lower case),
// compared from the end through the parent links: the cost follows the
// length of `want`, not the depth of the element.
bool PathEndsWith(const nxXMLnode& node, const std::string& want) {
    // Counts the characters of `want` not yet matched; pieces are compared from its end. For an
    // item in a menu the full text is "/menu/item/". The match goes by characters, not by steps,
    // so "tem/" fits too, while "/item/" demands the whole name.
    size_t left = want.size();
    // Compares one piece backwards; false on a mismatch.
    auto piece = [&](const std::string& text) {
        for (size_t i = text.size(); i > 0 && left > 0; --i, --left)
            if (LowerAscii(text[i - 1]) != want[left - 1]) return false;
        return true;
    };
    // Holds the locked parent while `n` points at it, as the parent link itself is weak.
    std::shared_ptr<const nxXMLnode> keep;
    for (const nxXMLnode* n = &node; n && left > 0;) {
        if (!piece("/") || !piece(n->Tag)) return false;
        keep = n->parent.lock();
        n = keep.get();
    }
    if (left > 0 && !piece("/")) return false;  // the path's leading "/"
    // Anything left over means that `want` is longer than the element's whole path.
    return left == 0;
}

}  // namespace

std::vector<nxXMLworklistPtr> XMLCollectMatches(const nxXMLnodePtr& start, const std::string& path,
                                                int recursive) {
    std::vector<nxXMLworklistPtr> matches;
    if (path.find('/') == std::string::npos) return matches;
    const std::string want = LowerCase(path);
    // Depth first, a node before its children, children before the next
    // sibling; kept on an explicit stack so deep trees cannot exhaust the
    // call stack.
    std::vector<nxXMLnode*> stack;
    // The search covers `start`, its following siblings and, with `recursive` non-zero, everything
    // below them.
    if (start) stack.push_back(start.get());
    while (!stack.empty()) {
        nxXMLnode* n = stack.back();
        stack.pop_back();
        if (PathEndsWith(*n, want)) {
            auto item = std::make_shared<nxXMLworklist>();
            item->NODE = std::static_pointer_cast<nxXMLnode>(n->shared_from_this());
            matches.push_back(item);
        }
        // The sibling is pushed before the child because the last one pushed is taken first; this
        // keeps the matches in document order.
        if (n->NextNode) stack.push_back(n->NextNode.get());
        if (recursive && n->firstchild) stack.push_back(n->firstchild.get());
    }
    return matches;
}

nxXMLnodelistPtr XMLFindNodes(const nxXMLnodePtr& start, const std::string& path, int recursive) {
    // Keeps this call's entries alive while the loop below takes them from the register and reads
    // them.
    std::vector<nxXMLworklistPtr> work = XMLCollectMatches(start, path, recursive);
    nxXMLnodelistPtr head;
    nxXMLnodelist* tail = nullptr;
    // Every entry of the work list, from its start, becomes a result entry.
    while (TLkType* first = gXMLWorkItems.First()) {
        auto* item = dynamic_cast<nxXMLworklist*>(first);
        // Taken out at once, even when the entry is of another type: the loop asks for the first
        // entry again and would otherwise never end.
        first->Remove();
        if (!item) continue;
        auto entry = std::make_shared<nxXMLnodelist>();
        entry->NODE = item->NODE;
        if (tail) {
            tail->NextNode = entry;
            entry->PrevNode = std::static_pointer_cast<nxXMLnodelist>(tail->shared_from_this());
        } else {
            head = entry;
        }
        tail = entry.get();
    }
    return head;
}

// Takes the entries out of the register and no more. The links between them stay, so the list
// lasts as long as its head is held.
void XMLFreeNodeList(const nxXMLnodelistPtr& head) {
    for (nxXMLnodelist* e = head.get(); e; e = e->NextNode.get()) e->Remove();
}

// ---- Typed getters ----

std::string XMLGetAttr(const nxXMLnodePtr& node, const std::string& name, const std::string& def) {
    auto a = XMLFindAttr(node, name);
    return a ? a->Value : def;
}

// An absent attribute and an empty one look the same here; XMLGetAttr with a default tells them
// apart.
std::string XMLGetAttrText(const nxXMLnodePtr& node, const std::string& name) {
    return XMLGetAttr(node, name, std::string());
}

// The default stands for a missing attribute or a null node, not for a value that is present but
// holds no number.
int XMLGetAttrInt(const nxXMLnodePtr& node, const std::string& name, int def) {
    auto a = XMLFindAttr(node, name);
    return a ? StringToInt(a->Value) : def;
}

float XMLGetAttrFloat(const nxXMLnodePtr& node, const std::string& name, float def) {
    auto a = XMLFindAttr(node, name);
    return a ? StringToFloat(a->Value) : def;
}

std::string XMLGetPathAttr(const nxXMLnodePtr& node, const std::string& relpath,
                           const std::string& name, const std::string& def) {
    // A path that leads nowhere gives a null node, which XMLGetAttr answers with the default, so
    // no check is needed between the two.
    return XMLGetAttr(XMLFindPath(node, relpath), name, def);
}

int XMLGetPathAttrInt(const nxXMLnodePtr& node, const std::string& relpath, const std::string& name,
                      int def) {
    return XMLGetAttrInt(XMLFindPath(node, relpath), name, def);
}

float XMLGetPathAttrFloat(const nxXMLnodePtr& node, const std::string& relpath,
                          const std::string& name, float def) {
    return XMLGetAttrFloat(XMLFindPath(node, relpath), name, def);
}

std::string XMLGetPathValue(const nxXMLnodePtr& node, const std::string& relpath) {
    auto n = XMLFindPath(node, relpath);
    return n ? n->Value : std::string();
}

int XMLGetPathValueInt(const nxXMLnodePtr& node, const std::string& relpath) {
    auto n = XMLFindPath(node, relpath);
    return n ? StringToInt(n->Value) : 0;
}

// Returns a whole number, cut towards zero: "2.9" gives 2 and "-2.7" gives -2. Text without a
// number gives 0, as does a missing element.
int XMLGetPathValueFloat(const nxXMLnodePtr& node, const std::string& relpath) {
    auto n = XMLFindPath(node, relpath);
    if (!n) return 0;
    double v = std::strtod(n->Value.c_str(), nullptr);
    // Out-of-range and NaN values have no integer; they read as 0.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(std::trunc(v));
}

TVectorPtr XMLGetAttrVector(const nxXMLnodePtr& node, const std::string& name, const TVectorPtr& def) {
    auto a = XMLFindAttr(node, name);
    if (!a) return def;
    // The collapsed text is stored back into the attribute, so this getter changes the tree and a
    // later save writes the new form.
    a->Value = CollapseSeparators(a->Value, " ");
    return CreateVector(StringToFloat(FieldOf(1, a->Value, " ")), StringToFloat(FieldOf(2, a->Value, " ")));
}

TColorPtr XMLGetAttrColor(const nxXMLnodePtr& node, const std::string& name, const TColorPtr& def) {
    auto a = XMLFindAttr(node, name);
    if (!a) return def;
    a->Value = CollapseSeparators(a->Value, " ");
    // The first three fields are the colour parts, the fourth the alpha. Alpha is read as an
    // integer before it becomes a float, so a fraction in it is not kept.
    return MakeColorA(StringToInt(FieldOf(1, a->Value, " ")), StringToInt(FieldOf(2, a->Value, " ")),
                      StringToInt(FieldOf(3, a->Value, " ")),
                      static_cast<float>(StringToInt(FieldOf(4, a->Value, " "))));
}

std::string ReadSizedString(TStream& stream) {
    int32_t n = ReadInt(stream);
    // Checked before the length is used to read. Outside 1 to 1048575 the result is empty and the
    // stream stands just behind the length.
    if (n < 1 || n > 1048575) return std::string();
    std::string bytes = ReadString(stream, n);
    std::string out;
    // Each byte is taken as a Latin-1 character, so the result can be longer than n: the byte E9
    // becomes two bytes. The unsigned type keeps bytes from 128 up from turning negative.
    for (unsigned char c : bytes) AppendUtf8(out, c);
    return out;
}
