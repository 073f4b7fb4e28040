// The XML reader and writer every data file of the game goes through.
//
// The reader is small and tolerant, not a conforming parser: it reads the
// input byte by byte (bytes 128..255 become the Latin-1 characters U+0080..
// U+00FF, stored as UTF-8; control bytes become blanks; a byte 255 ends the
// input) and never fails: malformed input gives whatever tree it built. What
// data files must look like to read as intended:
//   - double-quote every value, with no blank on either side of "=";
//   - an unquoted value ends only at a blank, so "<a x=1/>" gives x the value
//     "1/>..." up to the next blank;
//   - entities stay as written;
//   - a comment is skipped only up to the next "<";
//   - only the text right after a start tag is kept (Value);
//   - any end tag closes the open element; with several top-level elements
//     the last one is the root.
//
// A tree is owned by its root: children, attributes and siblings are held
// forwards, parents and previous siblings weakly. Drop the root when done.
//
// Lookups ignore case. Paths are tags each followed by "/", relative to a
// node through its children: XMLGetPathAttrInt(root, "Image/", "frames", 1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/color.h"
#include "framework/core/geometry.h"
#include "framework/text/lk_type.h"
#include "platform/stream.h"

class nxXMLnode;
class nxXMLattr;
class nxXMLnodelist;
class nxXMLworklist;
using nxXMLnodePtr = std::shared_ptr<nxXMLnode>;
using nxXMLattrPtr = std::shared_ptr<nxXMLattr>;
using nxXMLnodelistPtr = std::shared_ptr<nxXMLnodelist>;
using nxXMLworklistPtr = std::shared_ptr<nxXMLworklist>;

// An element.
class nxXMLnode : public TLkType {
public:
    nxXMLnode();
    ~nxXMLnode() override;

    std::string Tag;    // as read, case kept
    std::string Value;  // the text between the start tag and the first child or end tag
    nxXMLattrPtr firstattr;
    nxXMLattr* lastattr = nullptr;
    int attrcount = 0;
    int fileid = 0;      // gXMLFileId when the node was made
    std::string endtag;  // what the end of the element read; never compared
    nxXMLnodePtr firstchild;
    nxXMLnode* lastchild = nullptr;
    int childcount = 0;
    nxXMLnodePtr NextNode;
    std::weak_ptr<nxXMLnode> PrevNode;
    std::weak_ptr<nxXMLnode> parent;  // empty for a top-level element

    nxXMLnodePtr After() const { return LkNeighbour<nxXMLnode>(true); }
    nxXMLnodePtr Before() const { return LkNeighbour<nxXMLnode>(false); }
    // "/" then each ancestor's tag and "/"; a top-level element's is "/".
    // Worked out from the parent links when asked rather than stored per
    // element, so a deep tree costs memory in proportion to its size.
    std::string path() const;
};

class nxXMLattr : public TLkType {
public:
    nxXMLattr();
    ~nxXMLattr() override;

    std::string name;  // case kept
    std::string Value;
    nxXMLattrPtr sibattr;  // the element's next attribute
    std::weak_ptr<nxXMLnode> parent;

    nxXMLattrPtr After() const { return LkNeighbour<nxXMLattr>(true); }
    nxXMLattrPtr Before() const { return LkNeighbour<nxXMLattr>(false); }
};

// One entry of a search result chain (XMLFindNodes).
class nxXMLnodelist : public TLkType {
public:
    nxXMLnodelist();
    ~nxXMLnodelist() override;

    nxXMLnodePtr NODE;
    nxXMLnodelistPtr NextNode;
    std::weak_ptr<nxXMLnodelist> PrevNode;

    nxXMLnodelistPtr After() const { return LkNeighbour<nxXMLnodelist>(true); }
    nxXMLnodelistPtr Before() const { return LkNeighbour<nxXMLnodelist>(false); }
};

// One entry of the search work list.
class nxXMLworklist : public TLkType {
public:
    nxXMLworklist();
    nxXMLnodePtr NODE;

    nxXMLworklistPtr After() const { return LkNeighbour<nxXMLworklist>(true); }
    nxXMLworklistPtr Before() const { return LkNeighbour<nxXMLworklist>(false); }
};

// Registers of the live instances of each class, in creation order.
extern TLkList gXMLNodes;
extern TLkList gXMLAttrs;
extern TLkList gXMLResultItems;
extern TLkList gXMLWorkItems;
// The millisecond clock at the most recent XMLLoad.
extern int gXMLFileId;
// No data file of the game nests elements this deep; the reader refuses
// input that does, so a hostile file cannot make it build an endless chain.
constexpr int kXMLMaxDepth = 256;
// The reader builds about 73 bytes of tree for each byte it reads, so it
// refuses longer input before reading any: a 64 MB world would take 4.7 GB.
// The largest file the game ships (res.xml) is about 50 KB, and a level
// pack's member may hold as much as this (kPackMaxMemberBytes).
constexpr int64_t kXMLMaxBytes = int64_t(4) << 20;

// ---- Loading and saving ----
// The root element, or null when the input holds no element, nests elements
// deeper than kXMLMaxDepth, holds more than kXMLMaxBytes from its position to
// its end (both logged) or cannot be opened. A path is opened as
// a plain file (never looked up in the archive) and closed again; a stream
// passed in is read from its position to its end (or a byte 255) and left
// open.
nxXMLnodePtr XMLLoad(const std::string& path);
nxXMLnodePtr XMLLoad(const TStreamPtr& stream);
nxXMLnodePtr XMLLoad(TStream& stream);
nxXMLnodePtr XMLParseStream(TStream& stream);
// Writes '<?xml version="1.0" ?>' and the tree, two blanks of indent per
// level, CR LF lines, values unescaped. False when the file cannot be written.
// The writer walks the tree without recursion, so any depth is safe.
bool XMLSave(const std::string& path, const nxXMLnodePtr& root);
void XMLWriteNode(TStream& stream, const nxXMLnodePtr& node, const std::string& indent);

// ---- Building ----
// A new element (stamped with gXMLFileId), attached as parent's last child.
nxXMLnodePtr XMLAddNode(const nxXMLnodePtr& parent, const std::string& tag);
void XMLAttachNode(const nxXMLnodePtr& parent, const nxXMLnodePtr& node);
// Appends an attribute (duplicates allowed).
nxXMLattrPtr XMLAddAttr(const nxXMLnodePtr& node, const std::string& name, const std::string& value);
// Unlinks the element from its parent, takes its subtree apart (the element
// keeps no children; each element below loses its links) and withdraws them
// all, with their attributes, from the registers.
void XMLDeleteNode(const nxXMLnodePtr& node);

// ---- Navigation ----
nxXMLnodePtr XMLNodeParent(const nxXMLnodePtr& node);
nxXMLnodePtr XMLNextNode(const nxXMLnodePtr& node);
nxXMLnodePtr XMLPrevNode(const nxXMLnodePtr& node);

// ---- Lookups (case-insensitive) ----
nxXMLattrPtr XMLFindAttr(const nxXMLnodePtr& node, const std::string& name);
// Searches start and its following siblings for a path such as "a/b/"; the
// first match in document order wins. A path without "/" finds nothing.
nxXMLnodePtr XMLFindNode(const nxXMLnodePtr& start, const std::string& path);
// A path relative to node through its children: "Image/" is a child,
// "a/b/" a grandchild.
nxXMLnodePtr XMLFindPath(const nxXMLnodePtr& node, const std::string& relpath);
// Every element from start (and its following siblings, and with recursive
// their subtrees, a node before its children) whose full path ends with the
// given path, as a chain (head returned; null when none).
nxXMLnodelistPtr XMLFindNodes(const nxXMLnodePtr& start, const std::string& path, int recursive);
// The walk behind XMLFindNodes: the matches, in order, each also enrolled in
// gXMLWorkItems while the returned entries live.
std::vector<nxXMLworklistPtr> XMLCollectMatches(const nxXMLnodePtr& start, const std::string& path,
                                                int recursive);
// Withdraws every entry of a result chain from gXMLResultItems.
void XMLFreeNodeList(const nxXMLnodelistPtr& head);

// ---- Typed getters ----
// "Absent" is a missing attribute (or a missing element on the path); an
// attribute present with empty text reads as "" / 0. Integers follow
// StringToInt (blanks, sign, "$" hex, "%" binary, digits up to the first other
// character), floats the C library's decimal reading; 0 when nothing parses.
std::string XMLGetAttr(const nxXMLnodePtr& node, const std::string& name, const std::string& def);
std::string XMLGetAttrText(const nxXMLnodePtr& node, const std::string& name);
int XMLGetAttrInt(const nxXMLnodePtr& node, const std::string& name, int def);
float XMLGetAttrFloat(const nxXMLnodePtr& node, const std::string& name, float def);
std::string XMLGetPathAttr(const nxXMLnodePtr& node, const std::string& relpath,
                           const std::string& name, const std::string& def);
int XMLGetPathAttrInt(const nxXMLnodePtr& node, const std::string& relpath, const std::string& name,
                      int def);
float XMLGetPathAttrFloat(const nxXMLnodePtr& node, const std::string& relpath,
                          const std::string& name, float def);
// The element's Value; "" / 0 when the element is missing.
std::string XMLGetPathValue(const nxXMLnodePtr& node, const std::string& relpath);
int XMLGetPathValueInt(const nxXMLnodePtr& node, const std::string& relpath);
// NOTE: reads a decimal number and truncates it toward zero: "2.7" gives 2.
int XMLGetPathValueFloat(const nxXMLnodePtr& node, const std::string& relpath);
// "x y" as a new vector, "r g b a" as MakeColorA (all four read as integers).
// Doubled blanks are first collapsed in the stored text; a missing field is 0.
TVectorPtr XMLGetAttrVector(const nxXMLnodePtr& node, const std::string& name, const TVectorPtr& def);
TColorPtr XMLGetAttrColor(const nxXMLnodePtr& node, const std::string& name, const TColorPtr& def);

// A 32-bit little-endian length, then that many bytes as Latin-1 text when
// the length is 1..1,048,575; any other length gives "" and reads no further.
std::string ReadSizedString(TStream& stream);
