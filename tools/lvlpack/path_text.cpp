/*
 * Parses the waypoint text line by line and builds the game's path object from it, which then
 * saves itself in binary. SplitTag checks the shape of a line, ReadNode checks and converts its
 * values, and ReadPathText checks what depends on the whole file: the heading, the numbering and
 * the links. Nodes are gathered as plain values first and become path nodes only after all checks
 * have passed. ConvertPathText adds the reading and writing of files around this.
 */
#include "path_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/files.h"
#include "platform/stream.h"
#include "puzzle/level/tag_line.h"

namespace {

// The order is tied to the ints table in ReadNode, which is read with the same index. A new
// attribute needs an entry in both.
const char* const kNodeAttributes[] = {"id", "x", "y", "speed", "turn", "path", "next", "prev"};

// Everything up to code 32 counts as blank, so the carriage return of a Windows line ending goes
// too.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// Splits "<tag a="1" b="2"/>" into its tag and attributes. False (with why
// set) unless the line has exactly that shape: one blank before each
// attribute, lower-case names, double-quoted values without blanks, each
// name once.
bool SplitTag(const std::string& line, std::string& tag, std::map<std::string, std::string>& attrs, std::string& why) {
    attrs.clear();
    if (line.size() < 3 || line.front() != '<' || line.back() != '>') {
        why = "not a tag line";
        return false;
    }
    std::string inner = line.substr(1, line.size() - 2);
    // The slash is optional, so "<path>" and "<path/>" give the same tag.
    if (!inner.empty() && inner.back() == '/') inner.pop_back();
    size_t pos = inner.find(' ');
    // With no blank pos is npos: the whole inner text is the tag and the loop is skipped.
    tag = inner.substr(0, pos);
    while (pos != std::string::npos) {
        const size_t start = pos + 1;
        const size_t eq = inner.find('=', start);
        if (eq == std::string::npos || eq + 1 >= inner.size() || inner[eq + 1] != '"') {
            why = "an attribute is not written name=\"value\"";
            return false;
        }
        const size_t close = inner.find('"', eq + 2);
        if (close == std::string::npos) {
            why = "an attribute value has no closing quote";
            return false;
        }
        const std::string name = inner.substr(start, eq - start), value = inner.substr(eq + 2, close - eq - 2);
        if (name.empty() || name.find_first_of(" \t\"") != std::string::npos || value.find_first_of(" \t") != std::string::npos) {
            why = "an attribute is not written name=\"value\"";
            return false;
        }
        if (attrs.count(name)) {
            why = "attribute " + name + " is written twice";
            return false;
        }
        attrs[name] = value;
        // After the closing quote comes either the end of the tag or the blank before the next
        // attribute. A blank with nothing behind it is refused, as in <node id="1" />, because the
        // next round finds no equals sign.
        pos = close + 1;
        if (pos == inner.size()) break;
        if (inner[pos] != ' ') {
            why = "attributes must be separated by one blank";
            return false;
        }
    }
    return true;
}

bool ToInt(const std::string& s, int& out) {
    // Needed because strtol reads nothing from an empty string and leaves end on its terminator,
    // which would pass as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole value has to be a number, so "12px" fails. The limits fit in an int, so the cast
    // below keeps the value even where long is wider.
    if (*end != '\0' || errno != 0 || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

bool ToFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // A value too large for a float comes back as infinity and is refused here, as is "nan".
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

struct TNodeText {
    // Kept because links are checked only after the last line is read, and the error still has to
    // name the node's own line.
    int line = 0;
    int id = 0, x = 0, y = 0, turn = 0, path = 0, next = 0, prev = 0;
    float speed = 0;
};

// Reads one node line into n; false with why set when it is damaged.
bool ReadNode(const std::map<std::string, std::string>& attrs, TNodeText& n, std::string& why) {
    // Unknown names are refused first; the loop further down then asks for each known one.
    // Together they accept exactly the eight attributes, with no defaults.
    for (const auto& [name, value] : attrs) {
        bool known = false;
        for (const char* a : kNodeAttributes) known |= name == a;
        if (!known) {
            why = "unknown attribute " + name;
            return false;
        }
    }
    // The null slot marks speed, the one value read as a float.
    int* const ints[] = {&n.id, &n.x, &n.y, nullptr, &n.turn, &n.path, &n.next, &n.prev};
    for (size_t i = 0; i < sizeof kNodeAttributes / sizeof kNodeAttributes[0]; ++i) {
        const std::string name = kNodeAttributes[i];
        const auto it = attrs.find(name);
        if (it == attrs.end()) {
            why = "the node has no " + name;
            return false;
        }
        const bool ok = ints[i] ? ToInt(it->second, *ints[i]) : ToFloat(it->second, n.speed);
        if (!ok) {
            why = name + "=\"" + it->second + "\" is not a number";
            return false;
        }
    }
    if (n.speed <= 0) {
        why = "speed must be above 0";
        return false;
    }
    return true;
}

}  // namespace

bool ReadPathText(const std::string& text, const std::string& fileName, TStaticPath& path, std::string& error) {
    path.Clear();
    std::vector<TNodeText> nodes;
    bool headSeen = false;
    int lineNo = 0;
    size_t at = 0;
    // Every failure goes through here, which keeps the message format in one place and the path
    // empty.
    auto fail = [&](int line, const std::string& why) {
        error = fileName + ":" + std::to_string(line) + ": " + why;
        path.Clear();
        return false;
    };
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(at, end - at));
        // For a last line without a line break this lands one past the end, which also ends the
        // loop.
        at = end + 1;
        ++lineNo;
        // At least 7 characters, so that the opening and closing marks cannot share any: "<!-->"
        // is not a comment. A comment has to open and close on the same line.
        if (line.empty() || (line.rfind("<!--", 0) == 0 && line.size() >= 7 &&
                             line.compare(line.size() - 3, 3, "-->") == 0))
            continue;
        if (line.rfind("</", 0) == 0 && line.back() == '>') continue;
        std::string tag, why;
        std::map<std::string, std::string> attrs;
        if (!SplitTag(line, tag, attrs, why)) return fail(lineNo, why);
        if (!headSeen) {
            if (tag != "path" || !attrs.empty()) return fail(lineNo, "the file must begin with <path>");
            headSeen = true;
            continue;
        }
        if (tag != "node") return fail(lineNo, "<" + tag + "> where a <node> line belongs");
        TNodeText n;
        n.line = lineNo;
        if (!ReadNode(attrs, n, why)) return fail(lineNo, why);
        // Ids without gaps mean that node id k sits at index k - 1, which the linking at the end
        // relies on.
        const int expected = static_cast<int>(nodes.size()) + 1;
        if (n.id != expected)
            return fail(lineNo, "node id " + std::to_string(n.id) + " where " + std::to_string(expected) +
                                    " is expected (nodes are numbered 1, 2, ... in file order)");
        nodes.push_back(n);
    }
    if (!headSeen) return fail(lineNo == 0 ? 1 : lineNo, "the file must begin with <path>");
    const int count = static_cast<int>(nodes.size());
    // Has to wait for the full count, since a node may point forward: next="2" on the first node
    // is read before node 2 exists.
    for (const TNodeText& n : nodes) {
        if (n.next < 0 || n.next > count)
            return fail(n.line, "next=\"" + std::to_string(n.next) + "\" names no node");
        if (n.prev < 0 || n.prev > count)
            return fail(n.line, "prev=\"" + std::to_string(n.prev) + "\" names no node");
    }
    std::vector<TStaticNodePtr> made;
    for (const TNodeText& n : nodes) {
        TStaticNodePtr node = path.CreateNode(n.x, n.y, n.speed, n.turn, n.path);
        node->_id = n.id;
        made.push_back(node);
    }
    // A second pass, because a link can only be set once the node it points to has been made. A 0
    // sets nothing.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].next) made[i]->nxt = made[nodes[i].next - 1];
        if (nodes[i].prev) made[i]->prev = made[nodes[i].prev - 1];
    }
    return true;
}

bool ConvertPathText(const std::string& textFile, const std::string& datFile, std::string& error) {
    TStaticPath path;
    // An empty name is a level without a path and no error; a name that cannot be opened is one.
    if (!textFile.empty()) {
        TStreamPtr in = ReadStream(textFile);
        if (!in) {
            error = textFile + ": cannot be read";
            return false;
        }
        const std::vector<uint8_t> bytes = ReadAllBytes(*in);
        CloseStream(in);
        if (!ReadPathText(std::string(bytes.begin(), bytes.end()), textFile, path, error)) return false;
    } else {
        path.Clear();
    }
    if (path.Save(datFile) != 0) {
        error = datFile + ": cannot be written";
        return false;
    }
    path.Clear();
    return true;
}
