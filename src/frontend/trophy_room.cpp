#include "frontend/trophy_room.h"

std::shared_ptr<TTrophyRoom> gTrophyRoom;
TList<TTrophy> gTrophyList;

void ResetTrophyRoomGlobals() {
    gTrophyRoom = nullptr;
    gTrophyList.Clear();
}
