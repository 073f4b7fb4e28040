// A program folder that is the game's own but for its levels: every entry of
// the game's folder linked, except data/levels, which holds the packs of
// another folder. Loose level members there (levelNNN.xml, levelNNN_world.xml
// and so on) are packed as the build packs them; a level without a path
// member gets an empty path.
#pragma once

#include <memory>
#include <string>

#include "driver/level_folder.h"

class TLevelOverlay {
public:
    ~TLevelOverlay() { Remove(); }
    // Builds the folder from gameDir with the levels of levelsDir. False,
    // with the reason, when it cannot.
    bool Make(const std::string& gameDir, const std::string& levelsDir, std::string& error);
    const std::string& Root() const { return folder_ ? folder_->Path() : none_; }
    // Deletes the folder (never the linked game folder). Safe to repeat.
    void Remove();

private:
    std::unique_ptr<TLevelFolder> folder_;
    std::string none_;
};
