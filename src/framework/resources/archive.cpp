/*
 * Reads, searches and writes the resource archive, and opens data files from disk or from it.
 * OpenResourceStream reads the directory on first use through ReadPakDirectory, which has
 * ReadPakDirectoryFrom check every entry before gPakList is filled, and then looks a path up by
 * its PakKey. gPakList, gPakLoaded and gPakOffset are shared state: each successful
 * OpenResourceStream sets gPakOffset, so a caller that needs it must read it before opening
 * another file. WritePakArchive produces the layout that the reader accepts.
 */
#include "framework/resources/archive.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "framework/text/log.h"
#include "platform/files.h"
#include "platform/system.h"

std::string gPakPath = "data/data.pak";
TList<TPakFile> gPakList;
int gPakLoaded = 0;
int gPakOffset = 0;

std::string ReadPakName(TStream& s, int length) {
    std::string raw = ReadString(s, length);
    // The mask wraps the subtraction: a stored 21 gives -56, which becomes 200, undoing the
    // writer's 200 + 77 = 277, stored as 21.
    for (char& c : raw) c = static_cast<char>((static_cast<unsigned char>(c) - PAK_NAME_SHIFT) & 0xFF);
    return raw;
}

void WritePakName(TStream& s, const std::string& text, int length) {
    std::string bytes = text.substr(0, static_cast<size_t>(length));
    bytes.resize(static_cast<size_t>(length), ' ');
    for (char& c : bytes) c = static_cast<char>((static_cast<unsigned char>(c) + PAK_NAME_SHIFT) & 0xFF);
    WriteString(s, bytes);
}

std::string PakKey(const std::string& path) {
    // Paths that agree in their first 100 characters, ignoring case, get the same key, and the
    // lookup takes the first entry that has it.
    std::string key = path.substr(0, PAK_NAME_LENGTH);
    key.resize(PAK_NAME_LENGTH, ' ');
    return LowerCase(key);
}

bool ReadPakDirectoryFrom(TStream& s, std::vector<TPakFilePtr>& out, std::string& error,
                          int64_t base, int32_t maxEntries) {
    out.clear();
    const int64_t total = s.Size() - base;
    if (base < 0 || total < 4) {
        error = "archive too short for its entry count";
        return false;
    }
    try {
        if (!s.Seek(base)) {
            error = "archive cannot be positioned";
            return false;
        }
        const int32_t count = ReadInt(s);
        // Computed in 64 bits so a huge count cannot overflow. Two entries give 4 + 108 * 2 = 220,
        // the lowest offset a member may then have.
        const int64_t dirEnd = 4 + static_cast<int64_t>(PAK_ENTRY_SIZE) * count;
        if (count < 0 || dirEnd > total) {
            error = "entry count " + std::to_string(count) + " does not fit the archive";
            return false;
        }
        if (count > maxEntries) {
            error = std::to_string(count) + " entries, more than the " + std::to_string(maxEntries) +
                    " it may hold";
            return false;
        }
        std::vector<TPakFilePtr> entries;
        entries.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            if (!s.Seek(base + 4 + static_cast<int64_t>(PAK_ENTRY_SIZE) * i)) {
                error = "entry " + std::to_string(i) + " cannot be positioned";
                return false;
            }
            auto entry = std::make_shared<TPakFile>();
            entry->FileName = ReadPakName(s, PAK_NAME_LENGTH);
            entry->Size = ReadInt(s);
            entry->Offset = ReadInt(s);
            // Widened before adding, since the sum of two 32-bit values could overflow. An empty
            // member may sit exactly at the end of the data.
            const int64_t end = static_cast<int64_t>(entry->Offset) + entry->Size;
            if (entry->Size < 0 || entry->Offset < dirEnd || end > total) {
                error = "entry " + std::to_string(i) + " (size " + std::to_string(entry->Size) +
                        ", offset " + std::to_string(entry->Offset) + ") lies outside the archive";
                return false;
            }
            entries.push_back(std::move(entry));
        }
        // The writers lay the members back to back, so no two share a byte
        // (an empty member shares none). Entries over one region would make
        // it count many times: an extraction many times the archive's size.
        std::vector<std::pair<int64_t, size_t>> starts;  // offset, entry
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->Size > 0) starts.emplace_back(entries[i]->Offset, i);
        // Once sorted by offset, comparing neighbours is enough. A member at 220 with 10 bytes
        // ends at 230, so the next may start at 230 but not at 229.
        std::sort(starts.begin(), starts.end());
        for (size_t k = 1; k < starts.size(); ++k) {
            const TPakFile& before = *entries[starts[k - 1].second];
            if (starts[k].first < static_cast<int64_t>(before.Offset) + before.Size) {
                error = "entries " + std::to_string(starts[k - 1].second) + " and " +
                        std::to_string(starts[k].second) + " share bytes from offset " +
                        std::to_string(starts[k].first);
                return false;
            }
        }
        // Filled only after every check has passed; a refusal leaves out empty.
        out = std::move(entries);
        return true;
    } catch (const TStreamError& e) {
        error = std::string("archive directory ends early: ") + e.what();
        return false;
    }
}

int ReadPakDirectory() {
    gPakList.Clear();
    // Set before the read, so a missing or refused archive is not tried again on each open until
    // ResetPakDirectory clears the flag.
    gPakLoaded = 1;
    TStreamPtr s = ReadStream(gPakPath);
    if (!s) return 0;  // no archive: only loose files can be opened
    std::vector<TPakFilePtr> entries;
    std::string error;
    const bool ok = ReadPakDirectoryFrom(*s, entries, error);
    CloseStream(s);
    if (!ok) {
        // The directory may be read before the log is open (or in a tool
        // without one), so the refusal also goes to stderr.
        const std::string text = "archive " + gPakPath + " refused: " + error;
        LogWrite(text, LOG_ERROR);
        std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
        return 0;
    }
    for (auto& e : entries) gPakList.AddLast(e);
    return static_cast<int>(entries.size());
}

void ResetPakDirectory() {
    gPakList.Clear();
    gPakLoaded = 0;
}

TStreamPtr OpenResourceStream(const std::string& path) {
    if (!gPakLoaded) ReadPakDirectory();

    // Loose files win; the data set's paths on disk are lower-case, so the
    // lower-cased path is tried as well.
    for (const std::string& candidate : {path, LowerCase(path)}) {
        if (FileType(candidate) == FILETYPE_FILE) {
            TStreamPtr s = ReadStream(candidate);
            if (s) {
                gPakOffset = 0;
                return s;
            }
        }
    }

    // From here on a failure leaves gPakOffset at the value of the previous successful open.
    if (gPakList.IsEmpty()) return nullptr;
    const std::string key = PakKey(path);
    for (const auto& entry : gPakList) {
        // The comparison is exact and stored names are not lowered on reading, so a member stored
        // with upper-case letters is not found.
        if (entry->FileName != key) continue;
        TStreamPtr file = ReadStream(gPakPath);
        if (!file) return nullptr;
        // A window from the archive's start to the member's end: positions
        // stay absolute while reads stop at the member's last byte.
        TStreamPtr member = CreateBoundedStream(file, 0, static_cast<int64_t>(entry->Offset) + entry->Size);
        if (!member || !member->Seek(entry->Offset)) {
            CloseStream(member ? member : file);
            return nullptr;
        }
        gPakOffset = entry->Offset;
        return member;
    }
    return nullptr;
}

TStreamPtr OpenPakBeside(const std::string& path) {
    // Only a loose file on disk is considered: levels/a.xml leads to levels/a.pak. gPakOffset is
    // left alone.
    std::string pak = StripExt(path) + ".pak";
    if (FileType(pak) != FILETYPE_FILE) return nullptr;
    TStreamPtr s = ReadStream(pak);
    if (s) s->Seek(500);
    return s;
}

void WritePakArchive(TStream& out, const std::vector<TPakMember>& members) {
    const int64_t start = out.Pos();
    // Offsets are settled before anything is written, so an archive that is too big throws with
    // the stream untouched. Three members of 10, 0 and 5 bytes start at 328, 338 and 338.
    int64_t offset = 4 + static_cast<int64_t>(PAK_ENTRY_SIZE) * static_cast<int64_t>(members.size());
    std::vector<int32_t> offsets;
    offsets.reserve(members.size());
    for (const auto& m : members) {
        if (offset + static_cast<int64_t>(m.Data.size()) > std::numeric_limits<int32_t>::max())
            throw TStreamError("archive would exceed 2 GB");
        offsets.push_back(static_cast<int32_t>(offset));
        offset += static_cast<int64_t>(m.Data.size());
    }
    WriteInt(out, static_cast<int32_t>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) {
        WritePakName(out, LowerCase(members[i].Name), PAK_NAME_LENGTH);
        WriteInt(out, static_cast<int32_t>(members[i].Data.size()));
        WriteInt(out, offsets[i]);
    }
    for (size_t i = 0; i < members.size(); ++i) {
        // Offsets count from start, so start is added before comparing with the stream's position;
        // a mismatch would mean that the directory already written points at the wrong bytes.
        if (out.Pos() != start + offsets[i]) throw TStreamError("archive writer lost its place");
        if (!members[i].Data.empty()) WriteBytes(out, members[i].Data.data(), members[i].Data.size());
    }
}
