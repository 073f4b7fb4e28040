/*
 * Turns walk graphs from a readable table into the bytes of a graph file and back, with TNodeTable
 * as the form in between: ParseNodeTable then PackNodeTable one way, UnpackNodeTable then
 * FormatNodeTable the other. The graph file stores no ids: a node's id is its place in the list
 * counted from 1, which the parser and the packer both insist on. A call that fails gives the
 * reason in error and may leave its output partly filled.
 */
#include "node_table.h"

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// Lowest byte first on any machine: 258 becomes 2, 1, 0, 0.
void PutLE32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Has no bounds check: the caller makes sure that four bytes from at on lie within b.
uint32_t GetLE32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// Nine significant digits bring a finite float back exactly, which the stream's default of six may
// not: 0.1f prints as 0.100000001.
std::string FormatCost(float cost) {
    std::ostringstream s;
    s.precision(9);
    s << cost;
    return s.str();
}

// Each half must be a whole number: "3-7x" fails, and so does "-3-7", whose dash comes first.
// "3--7" passes as 3 and -7 and is left to PackNodeTable's range check. stoi throws when it finds
// no digits or too large a number, which counts as a bad edge too.
bool ParseEdge(const std::string& word, std::pair<int, int>& e) {
    const size_t dash = word.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= word.size()) return false;
    try {
        size_t used = 0;
        e.first = std::stoi(word.substr(0, dash), &used);
        if (used != dash) return false;
        e.second = std::stoi(word.substr(dash + 1), &used);
        return used == word.size() - dash - 1;
    } catch (...) {
        return false;
    }
}

void AddEdgeOnce(TNodeTable& t, std::set<std::pair<int, int>>& seen, int a, int b) {
    // The ordered key makes 3-7 and 7-3 the same edge; the list keeps the direction met first.
    const std::pair<int, int> key(std::min(a, b), std::max(a, b));
    if (seen.insert(key).second) t.edges.emplace_back(a, b);
}

}  // namespace

bool ParseNodeTable(const std::string& text, TNodeTable& out, std::string& error) {
    out = TNodeTable();
    std::set<std::pair<int, int>> seen;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (kind == "node") {
            TNodeRow n;
            if (!(words >> n.id >> n.x >> n.y >> n.radius >> n.cost)) {
                error = where + "a node needs id, x, y, radius and cost";
                return false;
            }
            // The name is optional: when it is missing, this read fails, n.name stays empty and
            // the read of extra fails as well.
            words >> n.name;
            std::string extra;
            if (words >> extra) {
                error = where + "a building name holds no blanks";
                return false;
            }
            if (n.id != static_cast<int>(out.nodes.size()) + 1) {
                error = where + "node " + std::to_string(n.id) + " is out of order (ids run 1, 2, 3 ...)";
                return false;
            }
            out.nodes.push_back(n);
        } else if (kind == "edge") {
            std::string word;
            while (words >> word) {
                std::pair<int, int> e;
                if (!ParseEdge(word, e)) {
                    error = where + "\"" + word + "\" is not an edge like 3-7";
                    return false;
                }
                // Whether the two nodes exist is left to PackNodeTable, so edge rows may stand
                // before the nodes they name.
                AddEdgeOnce(out, seen, e.first, e.second);
            }
        } else {
            error = where + "unknown item \"" + kind + "\"";
            return false;
        }
    }
    return true;
}

std::string FormatNodeTable(const TNodeTable& t) {
    std::ostringstream s;
    s << "# id x y radius cost [building]\n";
    for (const TNodeRow& n : t.nodes) {
        s << "node " << n.id << ' ' << n.x << ' ' << n.y << ' ' << n.radius << ' ' << FormatCost(n.cost);
        if (!n.name.empty()) s << ' ' << n.name;
        s << '\n';
    }
    // Ten edges a line: 23 edges make lines of 10, 10 and 3.
    for (size_t i = 0; i < t.edges.size(); i += 10) {
        s << "edge";
        for (size_t j = i; j < t.edges.size() && j < i + 10; ++j)
            s << ' ' << t.edges[j].first << '-' << t.edges[j].second;
        s << '\n';
    }
    return s.str();
}

bool PackNodeTable(const TNodeTable& t, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    // The count and each edge end take one byte and 255 closes the edges, so kMaxGraphNodes must
    // stay below 255.
    if (static_cast<int>(t.nodes.size()) > kMaxGraphNodes) {
        error = "a graph holds at most " + std::to_string(kMaxGraphNodes) + " nodes";
        return false;
    }
    const char header[] = "nodes\r\n";
    // Seven bytes: the text without its closing zero.
    out.insert(out.end(), header, header + 7);
    out.push_back(static_cast<uint8_t>(t.nodes.size()));
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const TNodeRow& n = t.nodes[i];
        if (n.id != static_cast<int>(i) + 1) {
            error = "node " + std::to_string(n.id) + " is out of order";
            return false;
        }
        // A line break ends the name in the file, so one inside it would make the reader take the
        // rest for the next node.
        if (n.name.find_first_of("\r\n") != std::string::npos) {
            error = "node " + std::to_string(n.id) + ": a name cannot hold a line break";
            return false;
        }
        PutLE32(out, static_cast<uint32_t>(n.x));
        PutLE32(out, static_cast<uint32_t>(n.y));
        PutLE32(out, static_cast<uint32_t>(n.radius));
        uint32_t bits;
        std::memcpy(&bits, &n.cost, 4);
        PutLE32(out, bits);
        out.insert(out.end(), n.name.begin(), n.name.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    const int count = static_cast<int>(t.nodes.size());
    for (const auto& e : t.edges) {
        // Must come before the casts to a byte, which would turn 258 into 2.
        if (e.first < 1 || e.first > count || e.second < 1 || e.second > count) {
            error = "edge " + std::to_string(e.first) + "-" + std::to_string(e.second) + " names no node";
            return false;
        }
        out.push_back(static_cast<uint8_t>(e.first));
        out.push_back(static_cast<uint8_t>(e.second));
    }
    out.push_back(255);
    return true;
}

bool UnpackNodeTable(const std::vector<uint8_t>& b, TNodeTable& out, std::string& error) {
    out = TNodeTable();
    size_t at = 0;
    // Takes the bytes up to the next '\n', leaves out any '\r' and moves at past the break; false
    // when the data ends first.
    auto line = [&](std::string& text) {
        text.clear();
        while (at < b.size() && b[at] != '\n') {
            if (b[at] != '\r') text.push_back(static_cast<char>(b[at]));
            ++at;
        }
        if (at >= b.size()) return false;
        ++at;
        return true;
    };
    std::string text;
    if (!line(text) || text != "nodes") {
        error = "the file does not begin with \"nodes\"";
        return false;
    }
    if (at >= b.size()) {
        error = "the file ends before its node count";
        return false;
    }
    const int count = b[at++];
    for (int i = 0; i < count; ++i) {
        TNodeRow n;
        n.id = i + 1;
        // The four numbers are read by length, not by line, since one of their bytes may be 10,
        // the same as '\n'.
        if (at + 16 > b.size()) {
            error = "the file ends inside node " + std::to_string(n.id);
            return false;
        }
        n.x = static_cast<int32_t>(GetLE32At(b, at));
        n.y = static_cast<int32_t>(GetLE32At(b, at + 4));
        n.radius = static_cast<int32_t>(GetLE32At(b, at + 8));
        const uint32_t bits = GetLE32At(b, at + 12);
        std::memcpy(&n.cost, &bits, 4);
        at += 16;
        if (!line(n.name)) {
            error = "the file ends inside the name of node " + std::to_string(n.id);
            return false;
        }
        out.nodes.push_back(n);
    }
    std::set<std::pair<int, int>> seen;
    // Edges are byte pairs, ended by a 255 in either place or by the end of the data; a last byte
    // without a partner is dropped. The ids are not compared with count here.
    while (at < b.size()) {
        const int a = b[at++];
        if (a == 255 || at >= b.size()) break;
        const int c = b[at++];
        if (c == 255) break;
        AddEdgeOnce(out, seen, a, c);
    }
    return true;
}
