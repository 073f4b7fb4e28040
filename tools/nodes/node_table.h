// The readable form of a walk graph and its byte layout (the game's graph
// files nodes1.dat and nodes2.dat). Plain C++: the data generator and
// lumo-nodes share it without the game's libraries.
//
// Text form, one item per line, '#' starts a comment:
//   node <id> <x> <y> <radius> <cost> [<building name>]
//   edge <id>-<id> [<id>-<id> ...]
// Ids run 1, 2, 3 ... in order. A name holds no blanks: "", "hut01",
// "hut01_door" or "hut01,hut02".
//
// The byte layout: "nodes" CR LF, u8 count, per node int32 x, int32 y,
// int32 radius, float32 cost and the name with CR LF, then one (u8, u8) pair
// per connection and always a closing 255, which a graph inside the archive
// needs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TNodeRow {
    int id = 0;
    int x = 0, y = 0;
    int radius = 0;
    float cost = 1;
    std::string name;
};

struct TNodeTable {
    std::vector<TNodeRow> nodes;
    std::vector<std::pair<int, int>> edges;  // each connection once, in first-seen order
};

// Largest graph the layout can name: ids are one byte and 255 ends the pairs.
constexpr int kMaxGraphNodes = 254;

// Parses the text form. False with the line and reason in error.
bool ParseNodeTable(const std::string& text, TNodeTable& out, std::string& error);
// The text form; ParseNodeTable of it gives the table back.
std::string FormatNodeTable(const TNodeTable& table);
// The byte layout, ending with 255. False (with the reason) for more than
// kMaxGraphNodes nodes, ids out of order, an edge naming no node, or a name
// with a line break.
bool PackNodeTable(const TNodeTable& table, std::vector<uint8_t>& out, std::string& error);
// Reads the byte layout back: nodes, then pairs up to 255 or the end, each
// connection once whichever order or how often it was written. False for a
// wrong header or data ending inside a record.
bool UnpackNodeTable(const std::vector<uint8_t>& bytes, TNodeTable& out, std::string& error);
