// lumo-nodes: the walk graphs' tool.
//
//   lumo-nodes pack <table.txt> <nodes.dat>   readable table -> graph file (ends with 255)
//   lumo-nodes dump <nodes.dat> [table.txt]   graph file -> readable table (stdout without a name)
//   lumo-nodes draw <program folder> <1|2> <picture.png>
//                                             the village of type 1 (desert) or 2 (snow)
//                                             with every building built and its graph on top
//
// Exits 0 on success, 1 when a file cannot be read, parsed or written
// (the reason on stderr), 2 for a wrong command line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "graph_picture.h"
#include "node_table.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "lumo-nodes: %s\n", what.c_str());
    return 1;
}

int Pack(const std::string& in, const std::string& out) {
    std::string text, error;
    if (!ReadFile(in, text)) return Fail("cannot read " + in);
    TNodeTable table;
    if (!ParseNodeTable(text, table, error)) return Fail(in + ": " + error);
    std::vector<uint8_t> bytes;
    if (!PackNodeTable(table, bytes, error)) return Fail(in + ": " + error);
    if (!WriteFile(out, std::string(bytes.begin(), bytes.end()))) return Fail("cannot write " + out);
    return 0;
}

int Dump(const std::string& in, const std::string& out) {
    std::string bytes, error;
    if (!ReadFile(in, bytes)) return Fail("cannot read " + in);
    TNodeTable table;
    if (!UnpackNodeTable(std::vector<uint8_t>(bytes.begin(), bytes.end()), table, error))
        return Fail(in + ": " + error);
    const std::string text = FormatNodeTable(table);
    if (out.empty()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    return WriteFile(out, text) ? 0 : Fail("cannot write " + out);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-nodes pack <table.txt> <nodes.dat>\n"
                 "       lumo-nodes dump <nodes.dat> [table.txt]\n"
                 "       lumo-nodes draw <program folder> <1|2> <picture.png>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "pack") return Pack(a[1], a[2]);
    if ((a.size() == 2 || a.size() == 3) && a[0] == "dump") return Dump(a[1], a.size() == 3 ? a[2] : "");
    if (a.size() == 4 && a[0] == "draw" && (a[2] == "1" || a[2] == "2")) {
        std::string error;
        if (!DrawVillageGraph(a[1], a[2] == "1" ? 1 : 2, a[3], error)) return Fail(error);
        return 0;
    }
    return Usage();
}
