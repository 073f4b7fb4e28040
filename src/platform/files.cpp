#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

int FileType(const std::string& path) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return FILETYPE_NONE;
    if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
    return FILETYPE_FILE;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSize(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool CreateDir(const std::string& path, bool recurse) {
    if (path.empty() || ThroughUserFolderLink(path)) return false;
    if (FileType(path) == FILETYPE_DIR) return true;
    if (recurse) {
        std::string parent = ExtractDir(path);
        if (!parent.empty() && parent != path && FileType(parent) != FILETYPE_DIR) CreateDir(parent, true);
    }
    return mkdir(path.c_str(), 0755) == 0 || FileType(path) == FILETYPE_DIR;
}

bool DeleteFile(const std::string& path) { return !ThroughUserFolderLink(path) && std::remove(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    return !ThroughUserFolderLink(from) && !ThroughUserFolderLink(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

bool RenameFileNoReplace(const std::string& from, const std::string& to, int* error) {
    const auto fail = [error](int why) {
        if (error) *error = why;
        return false;
    };
    if (ThroughUserFolderLink(from) || ThroughUserFolderLink(to)) return fail(ELOOP);
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return fail(errno);
    // A file system without the flag: a second name that cannot replace
    // anything, then the first name goes.
    if (link(from.c_str(), to.c_str()) != 0) return fail(errno);
    unlink(from.c_str());
    return true;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat st;
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to) {
    auto in = ReadStream(from);
    if (!in) return false;
    std::vector<uint8_t> bytes = ReadAllBytes(*in);
    in->Close();
    // Written whole or not at all, and never through a link in its place.
    return WriteFileAtomic(to, [&](TStream& out) {
               if (out.Write(bytes.data(), bytes.size()) != bytes.size()) throw TStreamError("short write");
           }).ok;
}

std::string CurrentDir() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return std::string();
    return buf;
}

bool ChangeDir(const std::string& path) { return chdir(path.c_str()) == 0; }

std::vector<std::string> LoadDir(const std::string& path) {
    std::vector<std::string> out;
    DIR* d = opendir(path.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") out.push_back(name);
    }
    closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

std::string StripDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StripExt(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string ExtractDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ExtractExt(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string LowerCase(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

// The folder the program was started in (NoteStartFolder); empty until
// noted, and then the current folder stands for it.
std::string gStartFolder;

std::string StartFolder() { return gStartFolder.empty() ? CurrentDir() : gStartFolder; }

// The per-user folder's path, not created. A relative LUMO_HOME is taken
// from the start folder (the current one when none was noted; ignored when
// neither can be known); a relative XDG_DATA_HOME counts as unset, as the
// XDG base directory rules have it.
std::string UserDataFolderPath() {
    std::string dir;
    const char* home = std::getenv("LUMO_HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (home && *home == '/') {
        dir = home;
    } else if (home && *home && !StartFolder().empty()) {
        dir = JoinPath(StartFolder(), home);
    } else if (xdg && *xdg == '/') {
        dir = JoinPath(xdg, "lumo");
    } else {
        const char* h = std::getenv("HOME");
        dir = JoinPath(JoinPath(h && *h ? h : "/tmp", ".local/share"), "lumo");
    }
    return dir;
}

// mkstemp's six characters after WriteFileAtomic's ".tmp".
bool IsAtomicTempName(const std::string& name) {
    const size_t at = name.rfind(".tmp");
    return name.size() > 1 && name[0] == '.' && at != std::string::npos && at > 1 && name.size() - at == 10;
}

}  // namespace

void NoteStartFolder() { gStartFolder = CurrentDir(); }

std::string UserDataFolder() {
    const std::string dir = UserDataFolderPath();
    CreateDir(dir, true);
    return dir;
}

bool InUserDataFolder(const std::string& path) {
    std::string dir = UserDataFolderPath();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

bool ThroughUserFolderLink(const std::string& path) {
    if (!InUserDataFolder(path)) return false;
    std::string dir = UserDataFolderPath();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    for (size_t at = dir.size() + 1, slash; (slash = path.find('/', at)) != std::string::npos; at = slash + 1)
        if (slash > at && IsSymbolicLink(path.substr(0, slash))) return true;
    return false;
}

int RemoveInterruptedSaves(const std::string& folder) {
    // A folder reached through a link lies elsewhere: nothing there is ours.
    if (ThroughUserFolderLink(JoinPath(folder, "x"))) return 0;
    int removed = 0;
    for (const std::string& name : LoadDir(folder)) {
        if (!IsAtomicTempName(name)) continue;
        const std::string path = JoinPath(folder, name);
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

namespace {

// A fresh temporary file beside path (".name.tmpXXXXXX", which
// RemoveInterruptedSaves clears should the game end before its rename):
// its descriptor, or -1 with errno set; its name in tmp.
int MakeTempBeside(const std::string& path, std::string& tmp) {
    const std::string dir = ExtractDir(path);
    tmp = JoinPath(dir.empty() ? "." : dir, "." + StripDir(path) + ".tmpXXXXXX");
    return mkstemp(tmp.data());
}

}  // namespace

TStreamPtr WriteStreamInPlaceOf(const std::string& path) {
    if (ThroughUserFolderLink(path)) {
        errno = ELOOP;
        return nullptr;
    }
    std::string tmp;
    const int fd = MakeTempBeside(path, tmp);
    if (fd < 0) return nullptr;
    fchmod(fd, 0644);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        close(fd);
        std::remove(tmp.c_str());
        errno = error;
        return nullptr;
    }
    return TFileStream::Adopt(fd);
}

TFileWrite WriteFileAtomic(const std::string& path, const std::function<void(TStream&)>& writer, bool replace,
                           bool sync) {
    if (ThroughUserFolderLink(path)) return {false, ELOOP};
    if (!replace && (FileType(path) != FILETYPE_NONE || IsSymbolicLink(path))) return {false, EEXIST};
    std::string tmp;
    const int fd = MakeTempBeside(path, tmp);
    if (fd < 0) return {false, errno};
    // The writer writes straight into the temporary file: a save of
    // megabytes is never held whole in memory on its way out.
    const std::shared_ptr<TFileStream> out = TFileStream::Adopt(fd);
    int failure = out ? 0 : (errno ? errno : EIO);  // errno of the first step that failed
    bool contentFailed = false;
    if (out) {
        try {
            writer(*out);
        } catch (const std::exception&) {
            // A write the file system refused, or the content itself.
            if (out->Failed()) failure = out->Error();
            else contentFailed = true;
        }
        if (sync && !failure && !contentFailed && !out->Sync()) failure = out->Error();
        out->Close();
        if (!failure && out->Failed()) failure = out->Error();
    }
    if (!failure && !contentFailed) {
        fchmodat(AT_FDCWD, tmp.c_str(), 0644, 0);
        if (!replace)
            RenameFileNoReplace(tmp, path, &failure);
        else if (std::rename(tmp.c_str(), path.c_str()) != 0)
            failure = errno;
    }
    const bool ok = failure == 0 && !contentFailed;
    if (!ok) std::remove(tmp.c_str());
    return {ok, contentFailed ? 0 : failure};  // 0: the content, not the file system, failed
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncfs(fd) == 0;
    close(fd);
    return synced;
}
