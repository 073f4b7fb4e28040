// The twelve trophies the village's story awards, and the flags a save file
// keeps of them. The room draws them and the pop-up announces them; this is
// the list they share.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/list.h"

class TTrophy {
public:
    std::string name;  // the key, lower case ("key", "stone_01", ...)
    int id = 0;        // 1 << creation number; also its collision layer in the room
    int x = 0, y = 0;  // place in the room, from the frame's left edge and the screen top
    std::string Info;  // its description (trophy text table)
    TImagePtr Image;   // its picture in the room
    int enabled = 0;   // 1 once won
    int hide = 0;      // 1 while left out of the room

    // Every listed trophy back to a new game: none won (the key neither),
    // "stone_02" and "stone_03" hidden, all others shown. Returns 0.
    static int LoadClear();
    // Empties the list and restarts the creation count. Returns 0.
    static int Clear();
    // Clear, then the twelve trophies in their fixed order. Returns 0.
    static int LoadTrophies();
    // Appends a trophy with the next creation number and the fixed data of
    // its name (picture, place, text); a name outside the twelve gets none of
    // it. Only "key" starts won; the second and third stones start hidden.
    // Returns 0.
    static int Create(const std::string& name);
    // The first listed trophy of that name, compared without regard to case;
    // null when none.
    static std::shared_ptr<TTrophy> Get(const std::string& name);
    // Wins the trophy of that name (nothing when none): the stones show one
    // at a time, so winning the second hides the first and winning the third
    // hides the second. Returns 0.
    static int Enable(const std::string& name);
    // The room's trophies, their places shifted by offsetX (the room's frame):
    // every collision layer emptied, then each shown trophy with its shadow,
    // won ones in full colour, the others as dark silhouettes, the hovered
    // one a little larger; each picture's shape as drawn goes into the
    // collision layer of its id. A trophy without a picture is skipped.
    static int Draw(float offsetX);
    // The won, shown trophy under the mouse in the layers the last Draw
    // stored (the one created last where several overlap) becomes
    // gHoveredTrophy; the previous one is kept in gPrevHoveredTrophy.
    static int Update(float dt);
};
using TTrophyPtr = std::shared_ptr<TTrophy>;

extern TList<TTrophy> gTrophyList;
extern int gTrophyCounter;  // trophies created since the last Clear
extern TTrophyPtr gHoveredTrophy;      // the won trophy under the mouse in the room, or null
extern TTrophyPtr gPrevHoveredTrophy;  // gHoveredTrophy before the last Update
// 1 from the moment a trophy pop-up's picture is listed until its flight
// ends; the village panel ignores TROPHY meanwhile. Two pictures at once:
// the first to end clears it.
extern int gTrophyImageShowing;

// The list emptied, the count at 0, nothing hovered, no picture showing.
void ResetTrophyGlobals();
