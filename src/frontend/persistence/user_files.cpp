#include "frontend/persistence/user_files.h"

#include <cerrno>
#include <cstring>

#include "framework/text/log.h"
#include "platform/files.h"

TFileRead ReadUserFile(const std::string& path, int64_t maxSize, std::vector<uint8_t>& bytes) {
    bytes.clear();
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
    const std::string bad = path + ".bad";
    const bool kept = RenameFile(path, bad);
    LogWrite(path + (size > maxSize ? " is too long to be one of the game's files" : " cannot be read") +
                 (kept ? "; it is kept as " + bad : "; it could not be moved aside"),
             LOG_ERROR, "profiles");
    return TFileRead::Unreadable;
}

void LogDamagedFile(const std::string& path, const std::string& problem) {
    LogWrite(path + " is damaged (" + problem + ")", LOG_ERROR, "profiles");
}

bool KeepDamagedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string bad = path + ".bad";
    if (WriteFileAtomic(bad, [&](TStream& s) { WriteBytes(s, bytes.data(), bytes.size()); })) {
        LogWrite("the damaged file is kept as " + bad, LOG_MESSAGE, "profiles");
        return true;
    }
    LogWrite("the damaged file could not be kept as " + bad, LOG_ERROR, "profiles");
    return false;
}

namespace {

// What stopped a write, from the errno WriteFileAtomic left.
std::string WriteFailure(int error, const std::string& path) {
    const std::string dir = ExtractDir(path).empty() ? "." : ExtractDir(path);
    switch (error) {
        case 0: return "its content could not be put together";
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EROFS:
        case EACCES:
        case EPERM: return "the folder " + dir + " is read-only";
        case ENOENT:
        case ENOTDIR: return "the folder " + dir + " is gone";
        default: return std::strerror(error);
    }
}

}  // namespace

bool WriteUserFile(const std::string& path, const std::function<void(TStream&)>& writer, std::string* why) {
    if (WriteFileAtomic(path, writer)) return true;
    const std::string reason = WriteFailure(errno, path);
    LogWrite(path + " could not be written (" + reason + "); the old file is left as it was", LOG_ERROR,
             "profiles");
    if (why) *why = reason;
    return false;
}
