// Files, folders and paths. Paths use '/'.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stream.h"

enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };

int FileType(const std::string& path);
// True for a regular file reached without following a symbolic link.
bool IsRegularFile(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing
bool CreateDir(const std::string& path, bool recurse = false);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Renames without ever replacing a file already under `to`. On failure
// `error`, when given, says why (EEXIST: there is one).
bool RenameFileNoReplace(const std::string& from, const std::string& to, int* error = nullptr);
// True for a symbolic link itself (not followed), dangling or not.
bool IsSymbolicLink(const std::string& path);
bool CopyFile(const std::string& from, const std::string& to);
std::string CurrentDir();
bool ChangeDir(const std::string& path);
// Names in a folder (no "." or ".."), sorted; empty when it cannot be read.
std::vector<std::string> LoadDir(const std::string& path);

std::string StripDir(const std::string& path);   // "a/b/c.txt" -> "c.txt"
std::string StripExt(const std::string& path);   // "a/b/c.txt" -> "a/b/c"
std::string ExtractDir(const std::string& path); // "a/b/c.txt" -> "a/b"
std::string ExtractExt(const std::string& path); // "a/b/c.txt" -> "txt"
std::string JoinPath(const std::string& dir, const std::string& name);
std::string LowerCase(const std::string& s);

// Notes the current folder as the one the program was started in. A program
// that moves to another folder calls it first: a relative LUMO_HOME names a
// folder from where the player started it.
void NoteStartFolder();
// The per-user folder: $LUMO_HOME (a relative one from the folder the
// program was started in, as noted, else from the current folder), else
// $XDG_DATA_HOME/lumo (when absolute), else ~/.local/share/lumo. Created on
// first use.
std::string UserDataFolder();
// True when path lies inside the per-user folder (as UserDataFolder spells it).
bool InUserDataFolder(const std::string& path);
// True when path lies inside the per-user folder and one of the folders
// between that folder and its last part is a symbolic link. The game never
// opens, creates, renames or deletes anything through such a link: what
// lies behind it is not the player's folder.
bool ThroughUserFolderLink(const std::string& path);
// Removes the temporary files that writes cut short by the game's end left in
// folder (WriteFileAtomic's ".name.tmpXXXXXX"); returns how many. Only at
// start-up, while no write can be under way.
int RemoveInterruptedSaves(const std::string& folder);

// How a write through WriteFileAtomic ended.
struct TFileWrite {
    bool ok = false;
    // The errno of the step the file system refused; 0 when the write went
    // through, and also when the writer itself threw (the content failed).
    int error = 0;
    explicit operator bool() const { return ok; }
};

// Writes a file so that it is either wholly new or wholly old: the writer
// fills a temporary file in the same folder, which is flushed and renamed over
// the target. Fails (and leaves the old file untouched) when the writer
// throws or any step fails, and says why in the result. With `replace` false
// a file already under `path` is never replaced: the write fails with EEXIST.
// With `sync` false the new file is not flushed to the disk on its own (for
// many new files at once, which the caller then flushes with SyncFolder).
TFileWrite WriteFileAtomic(const std::string& path, const std::function<void(TStream&)>& writer,
                           bool replace = true, bool sync = true);
// Flushes to the disk everything written to the file system that holds
// `folder`: one flush for many files written without their own. False when
// the folder cannot be opened or the flush fails.
bool SyncFolder(const std::string& folder);
// Opens a new, empty file in path's place for a file written as it goes (the
// log): it is made under WriteFileAtomic's temporary name in the same folder
// and renamed over whatever stood there at once, so that a file another name
// links to (by a hard or a symbolic link) is never truncated or written.
// Null, with errno set, when it cannot be made.
TStreamPtr WriteStreamInPlaceOf(const std::string& path);
// The longest file name (in bytes) WriteFileAtomic can write: its temporary
// file ".<name>.tmpXXXXXX" must take no more than the 255 bytes a name may
// have.
constexpr size_t kMostWrittenNameBytes = 255 - 11;
