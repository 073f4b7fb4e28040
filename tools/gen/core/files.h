// Files of the program folder: written only when their content changes, so
// that timestamps stay put, with every missing folder created first.
#pragma once

#include <string>
#include <vector>

// The lower-case form of an id or a file name: the index and the program
// folder spell every path in lower case.
std::string Lower(std::string s);

// Creates every missing folder of a file path (a path ending in '/' creates
// the folder itself).
void MakeParentDirs(const std::string& path);

// Writes `data` to `path` unless the file already holds exactly that.
// False when the file could not be written.
bool WriteText(const std::string& path, const std::string& data);
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& data);

// Copies every file below `from` to `to`, lower-casing names; folders named
// in `skip` (first level only) are left out. False when a file could not be
// written.
bool CopyTree(const std::string& from, const std::string& to, const std::vector<std::string>& skip = {});

// The regular files below `dir`, relative to it, folders walked in name order.
std::vector<std::string> ListTree(const std::string& dir);
