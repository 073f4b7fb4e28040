// The moving paths' file of a level pack ("_path.dat") as tests write it.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/stream.h"

// One waypoint record: its number in the file, its path, where it stands,
// its turn flag, the speed statics leave it at, and the numbers of the next
// and the previous waypoint (0: none).
struct TPathFileNode {
    int fileId, pathId, x, y, turn;
    float speed;
    int next, prev;
};

// The count a path file gives: that of the records written.
constexpr int kPathFileAsListed = INT32_MIN;

// The bytes of a path file: its first line, the count and the records.
inline std::vector<uint8_t> PathFile(const std::vector<TPathFileNode>& nodes, int count = kPathFileAsListed,
                                     const char* head = "path\r\n") {
    TMemoryStream out;
    WriteString(out, head);
    WriteInt(out, count == kPathFileAsListed ? static_cast<int>(nodes.size()) : count);
    for (const TPathFileNode& n : nodes) {
        WriteInt(out, n.fileId);
        WriteInt(out, n.pathId);
        WriteInt(out, n.x);
        WriteInt(out, n.y);
        WriteInt(out, n.turn);
        WriteFloat(out, n.speed);
        WriteInt(out, n.next);
        WriteInt(out, n.prev);
    }
    return out.Data();
}
