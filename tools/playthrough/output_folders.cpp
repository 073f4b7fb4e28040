/*
 * Turns a folder named on the command line into a full path the tool may write to, or refuses it
 * with a reason. Both preparations first pass through the same check, which makes a missing folder
 * and turns down a link. They then differ in what may already be inside: the keep folder must be
 * empty, while the pictures folder is judged by its mark and its file names.
 */
#include "playthrough/output_folders.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

const char kShotsMark[] = ".lumo-playthrough";

namespace {

// The folder's full path; "" with `why` when it is a link or no folder.
fs::path OwnFolder(const std::string& dir, const char* what, std::string& why) {
    std::error_code ec;
    const fs::path path = fs::absolute(dir, ec);
    if (ec) {
        why = std::string(what) + " " + dir + ": " + ec.message();
        return {};
    }
    // Looks at the entry itself, so a link whose target is gone is still refused as a link.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::is_symlink(st)) {
        why = std::string(what) + " " + dir + " is a link; name the folder itself";
        return {};
    }
    if (!fs::exists(st) && (!fs::create_directories(path, ec) || ec)) {
        why = std::string(what) + " " + dir + " cannot be made" + (ec ? ": " + ec.message() : "");
        return {};
    }
    if (!fs::is_directory(fs::symlink_status(path, ec))) {
        why = std::string(what) + " " + dir + " is not a folder";
        return {};
    }
    return path;
}

// A plain file (not a link) directly in the folder.
bool PlainFile(const fs::directory_entry& e) {
    std::error_code ec;
    return fs::is_regular_file(e.symlink_status(ec));
}

}  // namespace

bool IsPlaythroughPicture(const std::string& name) {
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    const std::string tail = ".png";
    // The size test asks for at least one character between '_' and ".png": "0007_tally.png" has
    // 14, more than 4 + 1 + 4 = 9, but "0007_.png" has just 9 and fails.
    return digits >= 4 && name.size() > digits + 1 + tail.size() && name[digits] == '_' &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

bool PrepareKeepFolder(const std::string& dir, std::string& absolute, std::string& why) {
    const fs::path path = OwnFolder(dir, "--keep", why);
    if (path.empty()) return false;
    std::error_code ec;
    if (!fs::is_empty(path, ec) || ec) {
        why = "--keep needs a new or empty folder: " + dir;
        return false;
    }
    absolute = path.string();
    return true;
}

bool PrepareShotsFolder(const std::string& dir, std::string& absolute, std::string& why) {
    const fs::path path = OwnFolder(dir, "--shots", why);
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path mark = path / kShotsMark;
    // Only gathered here; removal waits until the refusals below are past, so a refused folder
    // keeps its pictures.
    std::vector<fs::path> pictures;
    bool foreign = false;
    for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) {
        const std::string name = e.path().filename().string();
        if (name == kShotsMark && PlainFile(e)) continue;
        if (PlainFile(e) && IsPlaythroughPicture(name))
            pictures.push_back(e.path());
        else
            foreign = true;
    }
    if (ec) {
        why = "--shots " + dir + " cannot be read: " + ec.message();
        return false;
    }
    // With the mark present, other files are tolerated and left alone.
    if (foreign && !fs::is_regular_file(fs::symlink_status(mark, ec))) {
        why = "--shots " + dir + " holds files lumo-playthrough did not write; name a new or empty folder";
        return false;
    }
    if (!fs::exists(fs::symlink_status(mark, ec))) {
        std::ofstream(mark) << "lumo-playthrough writes its pictures here and removes only its own\n";
    }
    for (const fs::path& p : pictures) fs::remove(p, ec);
    // Set last because main passes one string as both dir and absolute, and the messages above
    // still need dir as given.
    absolute = path.string();
    return true;
}
