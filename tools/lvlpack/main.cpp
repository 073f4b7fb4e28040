// lumo-lvlpack: packs and lists level packs (puzzle/level/level_pack.h).
//
//   lumo-lvlpack pack <root> <pack> [<member>...]
//       writes the pack <root>/<pack>. Members are paths relative to root,
//       stored as the game asks for them ("data/levels/level001_world.xml").
//       Without members, the level's own members beside the pack are taken:
//       <pack without .lvl> + ".xml", "_world.xml", "_floor.xml",
//       "_bricks.xml", "_trolley.xml", "_blocks.xml", "_path.dat", those
//       that exist.
//   lumo-lvlpack list <pack>
//       prints "size offset name" per member, in directory order.
//   lumo-lvlpack build <level sources> <program folder> <work folder>
//       packs every levelNNN.xml of the sources with its companions into
//       <program folder>/data/levels/levelNNN.lvl (see level_build.h); the
//       path text levelNNN_path.txt becomes the binary "_path.dat" member.
//       Removes packs whose sources are gone. Exits 1 naming each damaged
//       file.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/resources/archive.h"
#include "level_build.h"
#include "platform/files.h"
#include "puzzle/level/level_pack.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-lvlpack pack <root> <pack> [<member>...]\n"
                 "       lumo-lvlpack list <pack>\n"
                 "       lumo-lvlpack build <level sources> <program folder> <work folder>\n");
    return 2;
}

int Pack(const std::string& root, const std::string& pack, std::vector<std::string> members) {
    if (!ChangeDir(root)) {
        std::fprintf(stderr, "lumo-lvlpack: cannot enter %s\n", root.c_str());
        return 1;
    }
    if (members.empty()) {
        const std::string base = pack.size() > 4 && LowerCase(pack.substr(pack.size() - 4)) == ".lvl"
                                     ? pack.substr(0, pack.size() - 4)
                                     : pack;
        for (const std::string& suffix : LevelMemberSuffixes())
            if (FileType(base + suffix) == FILETYPE_FILE) members.push_back(base + suffix);
    }
    if (members.empty()) {
        std::fprintf(stderr, "lumo-lvlpack: nothing to pack for %s\n", pack.c_str());
        return 1;
    }
    for (const auto& m : members) {
        if (FileType(m) != FILETYPE_FILE) {
            std::fprintf(stderr, "lumo-lvlpack: no file %s under %s\n", m.c_str(), root.c_str());
            return 1;
        }
        if (m.size() > PAK_NAME_LENGTH) {
            std::fprintf(stderr, "lumo-lvlpack: member name longer than %d characters: %s\n", PAK_NAME_LENGTH,
                         m.c_str());
            return 1;
        }
        TFile::AddFile(m);
    }
    if (TFile::Pack(pack) != 0) {
        std::fprintf(stderr, "lumo-lvlpack: cannot write %s\n", pack.c_str());
        return 1;
    }
    return 0;
}

int List(const std::string& pack) {
    TStreamPtr s = ReadStream(pack);
    if (!s) {
        std::fprintf(stderr, "lumo-lvlpack: cannot open %s\n", pack.c_str());
        return 1;
    }
    std::vector<TPakFilePtr> dir;
    std::string error;
    if (!ReadPakDirectoryFrom(*s, dir, error)) {
        std::fprintf(stderr, "lumo-lvlpack: %s refused: %s\n", pack.c_str(), error.c_str());
        return 1;
    }
    for (const auto& e : dir) {
        std::string name = e->FileName;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        std::printf("%d %d %s\n", e->Size, e->Offset, name.c_str());
    }
    return 0;
}

int Build(const std::string& sources, const std::string& program, const std::string& work) {
    const TLevelBuild b = BuildLevelPacks(sources, program, work);
    for (const std::string& r : b.removed) std::printf("lumo-lvlpack: removed %s\n", r.c_str());
    for (const std::string& e : b.errors) std::fprintf(stderr, "lumo-lvlpack: %s\n", e.c_str());
    if (!b.errors.empty()) {
        std::fprintf(stderr, "lumo-lvlpack: %zu problem(s); the level packs are not up to date\n", b.errors.size());
        return 1;
    }
    std::printf("lumo-lvlpack: %zu level pack(s) built\n", b.built.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "pack")
        return Pack(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 4 && args[0] == "build") return Build(args[1], args[2], args[3]);
    return Usage();
}
