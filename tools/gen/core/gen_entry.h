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

// A step's entries as a file of the work folder: one entry a line, fields
// separated by tabs (element, group, id, path, then name=value pairs). False
// when a field holds a tab or a line break, or the file cannot be written.
bool WriteEntries(const std::string& path, const std::vector<TGenEntry>& entries);

// Reads a file written by WriteEntries. False, with the line in `error`,
// when the file is missing or a line is malformed.
bool ReadEntries(const std::string& path, std::vector<TGenEntry>& entries, std::string& error);
