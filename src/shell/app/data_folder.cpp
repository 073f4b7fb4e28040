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
    if (FileType(folder) == FILETYPE_NONE) CreateDir(folder, true);
    return folder;
}
