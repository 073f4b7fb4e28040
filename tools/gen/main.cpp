// lumo-gen: builds the program folder (pictures, effects, fonts, sounds,
// texts and the resource index res.xml) deterministically.
//
//   lumo-gen <program folder> <hand-written data folder> <contact sheet png>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "art.h"
#include "effects.h"
#include "gen_entry.h"

#if __has_include("fonts.h")
#include "fonts.h"
#define LUMO_GEN_FONTS 1
#endif
#if __has_include("sounds.h")
#include "sounds.h"
#define LUMO_GEN_SOUNDS 1
#endif

std::vector<TPicture> MorePictures();

namespace {

const char* const kGroups[] = {"Init", "Menu", "Map", "Village", "Village2", "Music", "Comics"};

bool ValidAttr(const std::string& v) {
    for (char c : v)
        if (c == '"' || c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) > 126 || c < 32) return false;
    return true;
}

std::string ResXml(const std::vector<TGenEntry>& entries, bool& ok) {
    std::string s = "<resourcelist>\n";
    for (const char* g : kGroups) {
        s += "  <resources id=\"" + std::string(g) + "\">\n";
        s += "    <setdefaults path=\"\" idprefix=\"\"/>\n";
        for (const TGenEntry& e : entries) {
            if (e.group != g) continue;
            std::string line = "    <" + e.element + " id=\"" + e.id + "\" path=\"" + Lower(e.path) + "\"";
            if (!ValidAttr(e.id) || !ValidAttr(e.path)) ok = false;
            for (auto& [k, v] : e.attrs) {
                if (!ValidAttr(k) || !ValidAttr(v)) ok = false;
                line += " " + k + "=\"" + v + "\"";
            }
            s += line + "/>\n";
        }
        s += "  </resources>\n";
    }
    s += "</resourcelist>\n";
    return s;
}

// Copies every file below `from` to `to`, lower-casing names. False when a
// file could not be written.
bool CopyTree(const std::string& from, const std::string& to) {
    DIR* d = opendir(from.c_str());
    if (!d) return true;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    bool ok = true;
    for (const std::string& n : names) {
        std::string src = from + "/" + n, dst = to + "/" + Lower(n);
        struct stat st;
        if (stat(src.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            ok &= CopyTree(src, dst);
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream in(src, std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!WriteText(dst, data)) {
                std::fprintf(stderr, "lumo-gen: cannot write %s\n", dst.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: lumo-gen <program folder> <data-src folder> <contact sheet png>\n");
        return 2;
    }
    std::atexit(ReleaseFontCaches);
    std::string dir = argv[1], src = argv[2], sheet = argv[3];
    mkdir(dir.c_str(), 0755);

    std::vector<TPicture> pictures = AllPictures();
    for (TPicture& p : MorePictures()) pictures.push_back(std::move(p));

    std::vector<TGenEntry> entries = WritePictures(dir, pictures);
    for (TGenEntry& e : WriteEffects(dir)) entries.push_back(std::move(e));
#ifdef LUMO_GEN_FONTS
    for (TGenEntry& e : GenerateFonts(dir)) entries.push_back(std::move(e));
#endif
#ifdef LUMO_GEN_SOUNDS
    for (TGenEntry& e : GenerateSounds(dir)) entries.push_back(std::move(e));
#endif
    WriteFolderFiles(dir);

    // Hand-written data: data-src/<x> becomes <program folder>/data/<x>.
    bool ok = CopyTree(src, dir + "/data");

    // Every id once per group and every file present.
    std::map<std::string, std::string> seen;
    for (const TGenEntry& e : entries) {
        std::string key = e.group + "/" + Lower(e.id);
        if (seen.count(key)) {
            std::fprintf(stderr, "lumo-gen: %s listed twice in group %s\n", e.id.c_str(), e.group.c_str());
            ok = false;
        }
        seen[key] = e.path;
        struct stat st;
        if (stat((dir + "/" + e.path).c_str(), &st) != 0) {
            std::fprintf(stderr, "lumo-gen: %s: file %s was not written\n", e.id.c_str(), e.path.c_str());
            ok = false;
        }
    }
    std::string index = ResXml(entries, ok);
    if (!ok) return 1;
    if (!WriteText(dir + "/res.xml", index)) {
        std::fprintf(stderr, "lumo-gen: cannot write %s/res.xml\n", dir.c_str());
        return 1;
    }
    if (!WriteContactSheet(dir, pictures, sheet)) std::fprintf(stderr, "lumo-gen: cannot write the contact sheet\n");
    std::printf("lumo-gen: %zu resources written to %s\n", entries.size(), dir.c_str());
    return 0;
}
