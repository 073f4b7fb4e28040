#include "frontend/persistence/user_files.h"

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

}  // namespace

TFileRead ReadUserFile(const std::string& path, int64_t maxSize, std::vector<uint8_t>& bytes, std::string* keptAs) {
    bytes.clear();
    if (keptAs) keptAs->clear();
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
    const std::string kept = MoveDamagedFile(path);
    if (keptAs) *keptAs = kept;
    return TFileRead::Unreadable;
}

void LogDamagedFile(const std::string& path, const std::string& problem) {
    LogWrite(path + " is damaged (" + problem + ")", LOG_ERROR, "profiles");
}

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
                 (kept.full ? std::string("its ") + std::to_string(kMostKeptCopies) + " kept copies hold other files"
                            : std::string(kept.error ? std::strerror(kept.error) : "the copy could not be written")) +
                 ")",
             LOG_ERROR, "profiles");
    return kept;
}

std::string MoveDamagedFile(const std::string& path) {
    for (int n = 1; n <= kMostKeptCopies; ++n) {
        const std::string bad = KeptName(path, n);
        int why = 0;
        if (RenameFileNoReplace(path, bad, &why)) {
            LogWrite("the damaged file is kept as " + bad, LOG_MESSAGE, "profiles");
            return bad;
        }
        if (why != EEXIST) break;
    }
    LogWrite("the damaged file " + path + " could not be moved aside", LOG_ERROR, "profiles");
    return std::string();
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
