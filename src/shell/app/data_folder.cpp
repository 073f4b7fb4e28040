#include "shell/app/data_folder.h"

#include "platform/files.h"

std::string ProfileFolder() {
    // UserDataFolder creates the folder on first use.
    std::string folder = UserDataFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string DataFolder() {
    const std::string folder = ProfileFolder() + "data/";
    // Nothing at all there, not even a dangling link: made now.
    if (FileType(folder) == FILETYPE_NONE && !IsSymbolicLink(ProfileFolder() + "data")) CreateDir(folder, true);
    return folder;
}

bool DataFolderIsOurs() {
    DataFolder();  // made when nothing is there
    const std::string path = ProfileFolder() + "data";
    // A folder that could not be made is no one else's: the writers report
    // their own failures then.
    return !IsSymbolicLink(path) && FileType(path) != FILETYPE_FILE;
}
