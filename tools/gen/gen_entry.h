// One resource written by the data generator, as it appears in res.xml.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TGenEntry {
    std::string element;  // res.xml element: "image", "animimage", "sound", "music", "bmfont", "effect"
    std::string group;    // resource group: "Init", "Menu", "Map", "Village", "Village2", "Music", "Comics"
    std::string id;       // upper-case id with its kind prefix, e.g. "FONT_MAIN"
    std::string path;     // file path relative to the program folder, lower-case, '/'
    std::vector<std::pair<std::string, std::string>> attrs;  // further attributes, in order
};

// The lower-case form of an id or a file name: the index and the program
// folder spell every path in lower case.
std::string Lower(std::string s);

// Creates every missing folder of a file path (a path ending in '/' creates
// the folder itself).
void MakeParentDirs(const std::string& path);
