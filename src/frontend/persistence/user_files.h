// Reading and writing the files a player's progress lives in, so that a
// damaged file never stops the game and never loses what it held: it is
// logged and kept beside as <file>.bad before anything overwrites it, and
// every write replaces a file wholly or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/stream.h"

enum class TFileRead {
    Missing,     // no file of that name
    Read,        // the bytes are in `bytes`
    NotAFile,    // a folder, link or device by that name: left alone (logged)
    Unreadable,  // too long or not readable: logged and moved beside as .bad
};

// Reads a whole file of at most maxSize bytes.
TFileRead ReadUserFile(const std::string& path, int64_t maxSize, std::vector<uint8_t>& bytes);

// The log line for a file that could not be read as it should.
void LogDamagedFile(const std::string& path, const std::string& problem);
// Keeps a copy of the damaged file's bytes as <path>.bad. Returns false
// (logged) when the copy could not be written.
bool KeepDamagedFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes path through WriteFileAtomic. A failure is logged and returned, and
// the old file stays as it was; `why`, when given, then says in the player's
// words what stopped the write ("the disk is full", "the folder ... is
// read-only", "the folder ... is gone").
bool WriteUserFile(const std::string& path, const std::function<void(TStream&)>& writer,
                   std::string* why = nullptr);
