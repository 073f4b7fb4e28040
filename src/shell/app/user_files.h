// Reading and writing the files a player's progress lives in, so that a
// damaged file never stops the game and never loses what it held: it is
// logged and kept beside as <file>.bad before anything overwrites it, and
// every write replaces a file wholly or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/stream.h"

enum class TFileRead {
    Missing,     // no file of that name
    Read,        // the bytes are in `bytes`
    NotAFile,    // a folder, link or device by that name: left alone (logged)
    Unreadable,  // too long or not readable: logged and moved beside as .bad
};

// Where a damaged file's bytes were kept, or why they could not be.
struct TKeptCopy {
    std::string path;  // the copy, "" when none holds the bytes
    bool full = false; // every name a copy may take holds other bytes, or more
                       // of them are alike than one search compares
    int error = 0;     // otherwise the errno of the write that failed (0: unknown)
    bool made = false; // the copy was written now, not found from an earlier start
    explicit operator bool() const { return !path.empty(); }
};

// Reads a whole file of at most maxSize bytes. A file that is too long or
// cannot be read is moved aside (MoveDamagedFile); `moved`, when given, then
// says where it went or why it could not.
TFileRead ReadUserFile(const std::string& path, int64_t maxSize, std::vector<uint8_t>& bytes,
                       TKeptCopy* moved = nullptr);

// The log line for a file that could not be read as it should.
void LogDamagedFile(const std::string& path, const std::string& problem);
// Keeps a copy of the damaged file's bytes beside it, under the first free
// name of <path>.bad, <path>.bad2 ... <path>.bad99 (a file name too long to
// take the ending cut first); a copy that already holds the same bytes (kept
// on an earlier start) is kept as it is, wherever it is among them. Nothing
// is ever written over, so a distinct copy is never lost. The search for an
// earlier copy reads at most 64 MiB of them: when the copies before the
// first free name are too many alike to tell, none is made. A failure is
// logged. With `sync` false the copy is not flushed to the disk on its own:
// for many copies at once, while each damaged file stays where it is, which
// the caller flushes together (SyncFolder).
TKeptCopy KeepDamagedFile(const std::string& path, const std::vector<uint8_t>& bytes, bool sync = true);
// Moves the damaged file itself to the first free one of those names, never
// over another file. When every name holds a file, one of them holding the
// same bytes (the file kept before, found within the same bounded read)
// keeps them and the file itself goes; no distinct copy is ever lost. A
// failure is logged.
TKeptCopy MoveDamagedFile(const std::string& path);

// Writes path through WriteFileAtomic. A failure is logged and returned (the
// result says why), and the old file stays as it was.
TFileWrite WriteUserFile(const std::string& path, const std::function<void(TStream&)>& writer);

// Why a file at `path` could not be written, from the errno of the write (0
// when its content could not be put together), in the player's words.
std::string WriteFailureReason(int error, const std::string& path);

// Writes one of the files the game keeps for the player besides the saves
// (the high scores, the level records, the last player) through
// WriteUserFile. A failure is told to the player in the system's message
// box (Notify), in words naming the file and the cause, as a failed save
// is: the log may lie in the folder that refused the file. Told once: while
// the file keeps failing, later failures are only logged, until a write of
// it goes through again.
TFileWrite WritePlayerFile(const std::string& path, const std::function<void(TStream&)>& writer);

// Forgets which files the player has been told about.
void ResetUserFileGlobals();
