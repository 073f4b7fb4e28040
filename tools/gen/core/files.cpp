/*
 * File helpers for the generator: lower-casing, creating folders, writing on change, listing and
 * copying trees. CopyTree ties them together: it takes the relative paths from ListTree,
 * lower-cases each one and passes the content to WriteText, which creates the folders and leaves
 * an identical file alone.
 */
#include "core/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

std::string Lower(std::string s) {
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void MakeParentDirs(const std::string& path) {
    // Starts at 1 to pass over a leading '/'. For "a/b/c.txt" it makes "a", then "a/b". The result
    // of mkdir is ignored, since it also fails for a folder that exists; a folder that is really
    // absent shows when the file is opened.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

bool WriteText(const std::string& path, const std::string& data) {
    MakeParentDirs(path);
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == data) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    out.flush();
    return static_cast<bool>(out);
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& data) {
    return WriteText(path, std::string(data.begin(), data.end()));
}

namespace {

// The entries of one folder, sorted, without "." and "..".
std::vector<std::string> SortedNames(const std::string& dir) {
    // Sorted because readdir promises no order. A folder that cannot be opened gives an empty
    // list, not an error.
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

void ListInto(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    for (const std::string& n : SortedNames(rel.empty() ? root : root + "/" + rel)) {
        std::string r = rel.empty() ? n : rel + "/" + n;
        struct stat st;
        // stat follows symbolic links, so a link counts as what it points to; an entry it cannot
        // resolve is left out.
        if (stat((root + "/" + r).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            ListInto(root, r, out);
        else if (S_ISREG(st.st_mode))
            out.push_back(r);
    }
}

}  // namespace

std::vector<std::string> ListTree(const std::string& dir) {
    std::vector<std::string> out;
    ListInto(dir, "", out);
    return out;
}

bool CopyTree(const std::string& from, const std::string& to, const std::vector<std::string>& skip) {
    bool ok = true;
    for (const std::string& rel : ListTree(from)) {
        std::string top = rel.substr(0, rel.find('/'));
        // For a path without '/', top equals rel, so a first-level file is copied even if it has
        // the name of a skipped folder.
        if (top != rel && std::find(skip.begin(), skip.end(), top) != skip.end()) continue;
        std::ifstream in(from + "/" + rel, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string dst = to + "/" + Lower(rel);
        // A file that could not be opened is reported here, and the loop goes on so that one run
        // copies the rest and names each failure.
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "lumo-gen: cannot read %s/%s\n", from.c_str(), rel.c_str());
            ok = false;
        } else if (!WriteText(dst, data)) {
            std::fprintf(stderr, "lumo-gen: cannot write %s\n", dst.c_str());
            ok = false;
        }
    }
    return ok;
}
