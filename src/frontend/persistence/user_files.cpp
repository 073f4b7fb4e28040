#include "frontend/persistence/user_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/text/log.h"
#include "platform/files.h"

namespace {

// A damaged file keeps at most this many copies beside it.
constexpr int kMostKeptCopies = 99;

// The n-th name a damaged file can be kept under: <path>.bad, <path>.bad2 ...
std::string KeptName(const std::string& path, int n) { return path + ".bad" + (n > 1 ? std::to_string(n) : ""); }

// True when path is a plain file holding exactly `bytes`.
bool HoldsBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!IsRegularFile(path) || FileSize(path) != static_cast<int64_t>(bytes.size())) return false;
    TStreamPtr in = ReadStream(path);
    if (!in) return false;
    try {
        return ReadAllBytes(*in) == bytes;
    } catch (const std::exception&) {
        return false;
    }
}

// True when a and b are plain files of the same bytes, read a piece at a
// time: a damaged file may be far longer than the game's files.
bool SameFileBytes(const std::string& a, const std::string& b) {
    if (!IsRegularFile(a) || !IsRegularFile(b) || FileSize(a) != FileSize(b) || FileSize(a) < 0) return false;
    TStreamPtr inA = ReadStream(a), inB = ReadStream(b);
    if (!inA || !inB) return false;
    constexpr int64_t kPiece = 1 << 16;
    std::vector<uint8_t> pieceA(kPiece), pieceB(kPiece);
    bool same = true;
    for (int64_t left = FileSize(a); left > 0 && same;) {
        const size_t n = static_cast<size_t>(std::min(left, kPiece));
        same = inA->Read(pieceA.data(), n) == n && inB->Read(pieceB.data(), n) == n &&
               std::equal(pieceA.begin(), pieceA.begin() + static_cast<std::ptrdiff_t>(n), pieceB.begin());
        left -= static_cast<int64_t>(n);
    }
    inA->Close();
    inB->Close();
    return same;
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

TKeptCopy KeepDamagedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    TKeptCopy kept;
    kept.full = true;
    for (int n = 1; n <= kMostKeptCopies; ++n) {
        const std::string bad = KeptName(path, n);
        if (HoldsBytes(bad, bytes)) {  // kept before, on an earlier start
            kept = TKeptCopy{bad};
            return kept;
        }
        if (!kept.full) continue;  // only looking for an earlier copy now
        const TFileWrite written =
            WriteFileAtomic(bad, [&](TStream& s) { WriteBytes(s, bytes.data(), bytes.size()); }, false);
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
    for (int n = 1; n <= kMostKeptCopies && kept.full; ++n) {
        const std::string bad = KeptName(path, n);
        if (!SameFileBytes(path, bad)) continue;
        if (!DeleteFile(path)) break;
        LogWrite("the damaged file " + path + " is kept already as " + bad + "; the file goes", LOG_MESSAGE,
                 "profiles");
        return TKeptCopy{bad};
    }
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
