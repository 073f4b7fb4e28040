#include "puzzle/level/level.h"

#include <string>

#include "platform/files.h"
#include "puzzle/game/game.h"

int TLevel::LevelsCount = 0;
int gCurrentLevel = 0;
std::shared_ptr<TLevel> gLevel;

int TLevel::SetLevel(int level) {
    gCurrentLevel = level;
    if (gGame) gGame->Level = level;
    return 0;
}

int TLevel::CountLevels() {
    LevelsCount = 0;
    for (;;) {
        std::string number = std::to_string(LevelsCount + 1);
        number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
        if (FileType("data/levels/level" + number + ".lvl") != FILETYPE_FILE) break;
        ++LevelsCount;
    }
    return 0;
}

int TLevel::GetInfo(int level, int field) { return 0; }
