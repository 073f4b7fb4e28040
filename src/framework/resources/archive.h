// The resource archive data/data.pak and the one way the game opens a data
// file: a loose file of that path first, else the archive member.
//
// Archive layout (integers 32-bit little-endian, signed):
//   0              int32  member count N
//   4 + 108*i      100    member name, each byte = character + PAK_NAME_SHIFT (mod 256);
//                         the lower-cased relative path padded with spaces (or cut) to 100
//   4 + 108*i+100  int32  member size in bytes
//   4 + 108*i+104  int32  absolute offset of the member's first byte
//   after the directory   the members' bytes
// The level packs use the same layout, with offsets counted from the pack's start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/stream.h"

// Added to every byte of a stored member name; shared by every writer and
// reader of archive and level-pack names.
constexpr int PAK_NAME_SHIFT = 77;
constexpr int PAK_NAME_LENGTH = 100;
constexpr int PAK_ENTRY_SIZE = 108;

// One directory entry.
class TPakFile {
public:
    std::string FileName;  // lower-cased path padded with spaces to 100 characters
    int Size = 0;
    int Offset = 0;  // absolute position of the member's data
};
using TPakFilePtr = std::shared_ptr<TPakFile>;

extern std::string gPakPath;        // "data/data.pak", relative to the program folder
extern TList<TPakFile> gPakList;    // the archive's directory, in directory order
extern int gPakLoaded;              // 1 once the directory has been read
// The Offset of the archive member OpenResourceStream opened last, or 0 when
// it opened a loose file. Positions in a returned member stream are absolute
// archive positions, so a reader of a pack stored inside the archive adds
// this to the offsets of its own directory.
extern int gPakOffset;

// Reads length bytes and takes PAK_NAME_SHIFT off each.
std::string ReadPakName(TStream& s, int length);
// Writes text cut or padded with spaces to length bytes, PAK_NAME_SHIFT added to each.
void WritePakName(TStream& s, const std::string& text, int length);
// The directory key of a path: padded with spaces (or cut) to 100, lower-cased.
std::string PakKey(const std::string& path);

// Entries the resource archive may hold: the game's whole data set is about
// a thousand files. Each entry costs some 200 bytes in memory, so a directory
// at the bound stays near 13 MB.
constexpr int32_t PAK_MAX_ENTRIES = 65536;

// Reads a directory that starts at position base of s. Offsets in the
// directory count from base; the entries returned hold them as stored. The
// directory is refused (false, with the reason in error) when the count is
// above maxEntries, when the count, a size or an offset points outside the
// data that follows base, when two entries share bytes, or the data ends
// early; nothing is read outside s and nothing is allocated for a refused
// count.
bool ReadPakDirectoryFrom(TStream& s, std::vector<TPakFilePtr>& out, std::string& error,
                          int64_t base = 0, int32_t maxEntries = PAK_MAX_ENTRIES);
// Reads gPakPath's directory into gPakList and sets gPakLoaded. A missing
// archive gives an empty directory; a damaged one is refused with a log line
// and also gives an empty directory. Returns the number of entries.
int ReadPakDirectory();
// Forgets the directory, so the next OpenResourceStream reads it again.
void ResetPakDirectory();

// Opens a data file for reading: the loose file at path (or at its lower-cased
// form) wins; otherwise the archive member whose name equals PakKey(path).
// An archive member's stream starts at the member's absolute offset and ends
// at the member's last byte, so a reader that reads to the end never runs
// into the next member. Null when neither exists. The stream belongs to the
// caller and closes its file when the last owner lets go.
TStreamPtr OpenResourceStream(const std::string& path);

// Opens the file of path with its extension replaced by ".pak", positioned at
// byte 500; null when it does not exist.
TStreamPtr OpenPakBeside(const std::string& path);

// One member for the writer.
struct TPakMember {
    std::string Name;  // as the game opens it: relative, '/' separated
    std::vector<uint8_t> Data;
};
// Writes an archive: the count, the directory with lower-cased names, then the
// members' bytes right after the directory in directory order. Offsets count
// from the stream position the writer starts at. Throws TStreamError when the
// stream refuses bytes or the archive would not fit 32-bit offsets.
void WritePakArchive(TStream& out, const std::vector<TPakMember>& members);
