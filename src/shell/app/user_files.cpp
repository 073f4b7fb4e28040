#include "shell/app/user_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "framework/text/log.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/text/language.h"

namespace {

// Entries of the main text table for a file that could not be written.
constexpr int kTextDiskFull = 62, kTextFolderReadOnly = 63, kTextFolderGone = 64, kTextContentUnmade = 65,
              kTextWriteRefused = 66, kTextFileUnwritten = 78;

// The player's files whose last write failed and was told.
std::set<std::string> gToldUnwritten;

// A damaged file keeps at most this many copies beside it.
constexpr int kMostKeptCopies = 99;
// What one search for a copy kept on an earlier start may read, in bytes of
// the file and its copies together: a damaged file beside many copies of its
// size, each alike up to its last bytes, would otherwise be read in full
// against every one of them at every start.
constexpr int64_t kMostBytesCompared = int64_t{64} << 20;

// The n-th name a damaged file can be kept under: <path>.bad, <path>.bad2 ...
// A file name too long to take the ending (and to be written under it) is
// cut first, on a character's boundary, so that the bytes of a damaged file
// are kept whatever its name.
std::string KeptName(const std::string& path, int n) {
    const std::string ending = ".bad" + (n > 1 ? std::to_string(n) : "");
    const size_t nameAt = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    size_t keep = path.size() - nameAt;
    if (keep + ending.size() > kMostWrittenNameBytes) {
        keep = kMostWrittenNameBytes - ending.size();
        while (keep > 0 && (static_cast<uint8_t>(path[nameAt + keep]) & 0xC0) == 0x80) --keep;
    }
    return path.substr(0, nameAt + keep) + ending;
}

enum class TSame { Yes, No, Unknown };

// Whether `copy` is a plain file holding exactly the `size` bytes `source`
// holds from its start, read a piece at a time: a damaged file may be far
// longer than the game's files. What is read of both counts against
// `budget`; Unknown when it runs out before the answer.
TSame HoldsSame(const std::string& copy, TStream& source, int64_t size, int64_t& budget) {
    if (!IsRegularFile(copy) || FileSize(copy) != size) return TSame::No;
    TStreamPtr in = ReadStream(copy);
    if (!in || !source.Seek(0)) return TSame::No;
    constexpr int64_t kPiece = 1 << 16;
    std::vector<uint8_t> pieceA(kPiece), pieceB(kPiece);
    TSame same = TSame::Yes;
    try {
        for (int64_t left = size; left > 0 && same == TSame::Yes;) {
            const int64_t n = std::min(left, kPiece);
            if (budget < 2 * n) {
                same = TSame::Unknown;
                break;
            }
            budget -= 2 * n;
            const size_t bytes = static_cast<size_t>(n);
            if (in->Read(pieceA.data(), bytes) != bytes || source.Read(pieceB.data(), bytes) != bytes ||
                !std::equal(pieceA.begin(), pieceA.begin() + n, pieceB.begin()))
                same = TSame::No;
            left -= n;
        }
    } catch (const std::exception&) {
        same = TSame::No;
    }
    in->Close();
    return same;
}

// The log line for a search for an earlier copy that ran out of its budget.
void LogTooManyAlike(const std::string& path) {
    LogWrite("the damaged file " + path + " has more kept copies alike than a start compares; no copy is made " +
                 "and the file stays as it is",
             LOG_ERROR, "profiles");
}

}  // namespace

TFileRead ReadUserFile(const std::string& path, int64_t maxSize, std::vector<uint8_t>& bytes, TKeptCopy* moved) {
    bytes.clear();
    if (moved) *moved = TKeptCopy{};
    if (FileType(path) == FILETYPE_NONE && !IsRegularFile(path)) return TFileRead::Missing;
    if (!IsRegularFile(path)) {
        LogWrite(path + " is not a plain file and is left alone", LOG_WARNING, "profiles");
        return TFileRead::NotAFile;
    }
    const int64_t size = FileSize(path);
    TStreamPtr in = size >= 0 && size <= maxSize ? ReadStream(path) : nullptr;
    if (in) {
        try {
            bytes = ReadAllBytes(*in);
        } catch (const std::exception&) {
            in = nullptr;
        }
    }
    if (in) {
        in->Close();
        return TFileRead::Read;
    }
    LogDamagedFile(path, size > maxSize ? "too long to be one of the game's files" : "it cannot be read");
    const TKeptCopy kept = MoveDamagedFile(path);
    if (moved) *moved = kept;
    return TFileRead::Unreadable;
}

void LogDamagedFile(const std::string& path, const std::string& problem) {
    LogWrite(path + " is damaged (" + problem + ")", LOG_ERROR, "profiles");
}

namespace {

// Why no copy was kept, for the log: every copy name taken, or the system's
// reason, or `otherwise` when it gave none.
std::string KeptCopyFailure(const TKeptCopy& kept, const char* otherwise) {
    if (kept.full) return "its " + std::to_string(kMostKeptCopies) + " kept copies hold other files";
    return kept.error ? std::strerror(kept.error) : otherwise;
}

}  // namespace

TKeptCopy KeepDamagedFile(const std::string& path, const std::vector<uint8_t>& bytes, bool sync) {
    TKeptCopy kept;
    kept.full = true;
    TByteViewStream source(bytes);
    int64_t budget = kMostBytesCompared;
    for (int n = 1; n <= kMostKeptCopies; ++n) {
        const std::string bad = KeptName(path, n);
        const TSame same = HoldsSame(bad, source, static_cast<int64_t>(bytes.size()), budget);
        if (same == TSame::Yes) return TKeptCopy{bad};  // kept before, on an earlier start
        if (same == TSame::Unknown) {
            // One of the copies not compared may hold these bytes: a new
            // copy would add one at every start.
            LogTooManyAlike(path);
            return kept;
        }
        if (!kept.full) continue;  // only looking for an earlier copy now
        const TFileWrite written =
            WriteFileAtomic(bad, [&](TStream& s) { WriteBytes(s, bytes.data(), bytes.size()); }, false, sync);
        if (written) {
            LogWrite("the damaged file is kept as " + bad, LOG_MESSAGE, "profiles");
            kept = TKeptCopy{bad};
            kept.made = true;
            return kept;
        }
        if (written.error != EEXIST) {
            kept.full = false;
            kept.error = written.error;
        }
    }
    LogWrite("the damaged file " + path + " could not be kept beside itself (" +
                 KeptCopyFailure(kept, "the copy could not be written") + ")",
             LOG_ERROR, "profiles");
    return kept;
}

TKeptCopy MoveDamagedFile(const std::string& path) {
    TKeptCopy kept;
    kept.full = true;
    for (int n = 1; n <= kMostKeptCopies && kept.full; ++n) {
        const std::string bad = KeptName(path, n);
        int why = 0;
        if (RenameFileNoReplace(path, bad, &why)) {
            LogWrite("the damaged file is kept as " + bad, LOG_MESSAGE, "profiles");
            kept = TKeptCopy{bad};
            kept.made = true;
            return kept;
        }
        if (why != EEXIST) {
            kept.full = false;
            kept.error = why;
        }
    }
    // Every name is taken: one may hold these very bytes, moved there
    // before and the file put back since.
    TStreamPtr in = kept.full && IsRegularFile(path) ? ReadStream(path) : nullptr;
    const int64_t size = FileSize(path);
    int64_t budget = kMostBytesCompared;
    for (int n = 1; n <= kMostKeptCopies && in; ++n) {
        const std::string bad = KeptName(path, n);
        const TSame same = HoldsSame(bad, *in, size, budget);
        if (same == TSame::No) continue;
        in->Close();
        in = nullptr;
        if (same == TSame::Unknown) {
            LogTooManyAlike(path);
            return kept;
        }
        if (!DeleteFile(path)) break;
        LogWrite("the damaged file " + path + " is kept already as " + bad + "; the file goes", LOG_MESSAGE,
                 "profiles");
        return TKeptCopy{bad};
    }
    if (in) in->Close();
    LogWrite("the damaged file " + path + " could not be moved aside (" +
                 KeptCopyFailure(kept, "it could not be renamed") + ")",
             LOG_ERROR, "profiles");
    return kept;
}

TFileWrite WriteUserFile(const std::string& path, const std::function<void(TStream&)>& writer) {
    const TFileWrite written = WriteFileAtomic(path, writer);
    if (!written)
        LogWrite(path + " could not be written (" +
                     (written.error ? std::string(std::strerror(written.error)) : "its content could not be put together") +
                     "); the old file is left as it was",
                 LOG_ERROR, "profiles");
    return written;
}

std::string WriteFailureReason(int error, const std::string& path) {
    const std::string folder = ExtractDir(path).empty() ? "." : ExtractDir(path);
    switch (error) {
        case 0: return gStringText[kTextContentUnmade];
        case ENOSPC:
        case EDQUOT: return gStringText[kTextDiskFull];
        case EROFS:
        case EACCES:
        case EPERM: return FillText(gStringText[kTextFolderReadOnly], {folder});
        case ENOENT:
        case ENOTDIR: return FillText(gStringText[kTextFolderGone], {folder});
        default: return gStringText[kTextWriteRefused];
    }
}

TFileWrite WritePlayerFile(const std::string& path, const std::function<void(TStream&)>& writer) {
    const TFileWrite written = WriteUserFile(path, writer);
    if (written) {
        gToldUnwritten.erase(path);
    } else if (gToldUnwritten.insert(path).second) {
        Notify(FillText(gStringText[kTextFileUnwritten], {path, WriteFailureReason(written.error, path)}), true);
    }
    return written;
}

void ResetUserFileGlobals() { gToldUnwritten.clear(); }
