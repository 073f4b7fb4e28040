// lumo-pak: builds the resource archive from a folder, lists one, or
// extracts one. The layout is the game's own (framework/archive.h).
//
//   lumo-pak create <archive> <root> [<path>...]
//       packs every file under root (or under the given paths, relative to
//       root); each member is named by its path relative to root, lower-cased,
//       e.g. "data/world/box.xml". The archive itself is never packed.
//   lumo-pak list <archive>
//       prints "size offset name" per member, in directory order.
//   lumo-pak extract <archive> <folder>
//       writes every member to folder/name. A member whose way into the
//       folder passes a symbolic link is not written (the link is never
//       followed); of two members of one name the first is written, the one
//       the game reads. Names are printed with control characters escaped.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/resources/archive.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-pak create <archive> <root> [<path>...]\n"
                 "       lumo-pak list <archive>\n"
                 "       lumo-pak extract <archive> <folder>\n");
    return 2;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Relative paths of the files under root/rel, sorted, so the archive is the
// same byte for byte on every run.
void CollectFiles(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    const std::string full = rel.empty() ? root : JoinPath(root, rel);
    const int type = FileType(full);
    if (type == FILETYPE_FILE) {
        out.push_back(rel);
    } else if (type == FILETYPE_DIR) {
        for (const std::string& name : LoadDir(full)) CollectFiles(root, rel.empty() ? name : rel + "/" + name, out);
    }
}

std::string TrimPadding(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// A member name is safe to extract when it stays inside the target folder.
bool SafeMemberName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (static_cast<unsigned char>(c) < 32) return false;
        start = end + 1;
    }
    return true;
}

bool ReadMembers(const std::string& archive, TStreamPtr& file, std::vector<TPakFilePtr>& dir) {
    file = ReadStream(archive);
    if (!file) {
        std::fprintf(stderr, "lumo-pak: cannot open %s\n", archive.c_str());
        return false;
    }
    std::string error;
    if (!ReadPakDirectoryFrom(*file, dir, error)) {
        std::fprintf(stderr, "lumo-pak: %s refused: %s\n", archive.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> MemberBytes(TStream& file, const TPakFile& entry) {
    std::vector<uint8_t> data(static_cast<size_t>(entry.Size));
    if (!file.Seek(entry.Offset) || (entry.Size > 0 && file.Read(data.data(), data.size()) != data.size()))
        throw TStreamError("member " + TrimPadding(entry.FileName) + " ends early");
    return data;
}

int Create(const std::string& archive, const std::string& root, std::vector<std::string> paths) {
    if (FileType(root) != FILETYPE_DIR) {
        std::fprintf(stderr, "lumo-pak: %s is not a folder\n", root.c_str());
        return 1;
    }
    if (paths.empty()) paths.push_back("");
    std::vector<std::string> files;
    for (std::string p : paths) {
        while (!p.empty() && p.back() == '/') p.pop_back();
        if (!p.empty() && FileType(JoinPath(root, p)) == FILETYPE_NONE) {
            std::fprintf(stderr, "lumo-pak: %s not found under %s\n", p.c_str(), root.c_str());
            return 1;
        }
        CollectFiles(root, p, files);
    }

    std::vector<TPakMember> members;
    std::map<std::string, std::string> keys;  // directory key -> the file that took it
    for (const std::string& rel : files) {
        const std::string full = JoinPath(root, rel);
        if (SameFile(full, archive)) continue;
        const std::string key = PakKey(rel);
        auto [it, fresh] = keys.emplace(key, rel);
        if (!fresh) {
            if (it->second == rel) continue;  // named twice on the command line
            std::fprintf(stderr, "lumo-pak: %s and %s would share one member name\n", it->second.c_str(),
                         rel.c_str());
            return 1;
        }
        if (rel.size() > static_cast<size_t>(PAK_NAME_LENGTH))
            std::fprintf(stderr, "lumo-pak: warning: %s is stored under its first %d characters\n", rel.c_str(),
                         PAK_NAME_LENGTH);
        TStreamPtr in = ReadStream(full);
        if (!in) {
            std::fprintf(stderr, "lumo-pak: cannot read %s\n", full.c_str());
            return 1;
        }
        members.push_back({LowerCase(rel), ReadAllBytes(*in)});
        CloseStream(in);
    }

    std::string error;
    const bool ok = WriteFileAtomic(archive, [&](TStream& out) {
        try {
            WritePakArchive(out, members);
        } catch (const TStreamError& e) {
            error = e.what();
            throw;
        }
    }).ok;
    if (!ok) {
        std::fprintf(stderr, "lumo-pak: cannot write %s%s%s\n", archive.c_str(), error.empty() ? "" : ": ",
                     error.c_str());
        return 1;
    }
    std::printf("%s: %zu members\n", archive.c_str(), members.size());
    return 0;
}

int List(const std::string& archive) {
    TStreamPtr file;
    std::vector<TPakFilePtr> dir;
    if (!ReadMembers(archive, file, dir)) return 1;
    for (const auto& e : dir)
        std::printf("%10d %10d %s\n", e->Size, e->Offset, TerminalText(TrimPadding(e->FileName)).c_str());
    return 0;
}

// A descriptor that closes itself.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() { Reset(-1); }
    int get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool IsLinkAt(int dir, const std::string& name) {
    struct stat st;
    return fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Writes all of data to fd and syncs it; false (errno set) when it cannot.
bool WriteAll(int fd, const std::vector<uint8_t>& data) {
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return fsync(fd) == 0;
}

// Writes data to name (a safe member name) below the open folder `root`, one
// part at a time: each folder on the way is made when missing and opened
// without following a link, and the file is written to a temporary name
// beside it and renamed over the member, which must be no link either.
// "" when written, else why not.
std::string WriteMember(int root, const std::string& name, const std::vector<uint8_t>& data) {
    TFd here(dup(root));
    std::string way;  // the folders passed, for the message
    size_t start = 0;
    for (size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string part = name.substr(start, slash - start);
        way += part + "/";
        if (mkdirat(here.get(), part.c_str(), 0755) != 0 && errno != EEXIST) return way + ": " + std::strerror(errno);
        const int next = openat(here.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int error = errno;
            if (IsLinkAt(here.get(), part)) return way + " is a link, not followed";
            return way + ": " + std::strerror(error);
        }
        here.Reset(next);
    }
    const std::string leaf = name.substr(start);
    if (IsLinkAt(here.get(), leaf)) return name + " is a link, not followed";
    const std::string tmp = "." + leaf + ".tmp" + std::to_string(getpid());
    TFd out(openat(here.get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.get() < 0) return way + tmp + ": " + std::strerror(errno);
    if (!WriteAll(out.get(), data) || renameat(here.get(), tmp.c_str(), here.get(), leaf.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        unlinkat(here.get(), tmp.c_str(), 0);
        return name + ": " + why;
    }
    return "";
}

int Extract(const std::string& archive, const std::string& folder) {
    TStreamPtr file;
    std::vector<TPakFilePtr> dir;
    if (!ReadMembers(archive, file, dir)) return 1;
    CreateDir(folder, true);
    const TFd root(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) {
        std::fprintf(stderr, "lumo-pak: cannot open the folder %s: %s\n", TerminalText(folder).c_str(),
                     std::strerror(errno));
        return 1;
    }
    int failures = 0;
    std::set<std::string> written;
    for (const auto& e : dir) {
        const std::string name = TrimPadding(e->FileName);
        const std::string shown = TerminalText(name);
        if (!SafeMemberName(name)) {
            std::fprintf(stderr, "lumo-pak: member \"%s\" skipped: not a plain relative path\n", shown.c_str());
            ++failures;
            continue;
        }
        if (!written.insert(name).second) {
            // The game's look-up stops at the first member of a name.
            std::fprintf(stderr, "lumo-pak: member \"%s\" skipped: an earlier member has its name\n",
                         shown.c_str());
            continue;
        }
        try {
            const std::string why = WriteMember(root.get(), name, MemberBytes(*file, *e));
            if (!why.empty()) {
                std::fprintf(stderr, "lumo-pak: member \"%s\" not written: %s\n", shown.c_str(),
                             TerminalText(why).c_str());
                ++failures;
            }
        } catch (const TStreamError& err) {
            std::fprintf(stderr, "lumo-pak: %s\n", TerminalText(err.what()).c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "create" && argc >= 4) return Create(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
    if (cmd == "list" && argc == 3) return List(argv[2]);
    if (cmd == "extract" && argc == 4) return Extract(argv[2], argv[3]);
    return Usage();
}
