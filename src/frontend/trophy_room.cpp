#include "frontend/trophy_room.h"

#include "framework/widgets/screen_switch.h"

std::shared_ptr<TTrophyRoom> gTrophyRoom;
TList<TTrophy> gTrophyList;

int TTrophyRoom::SetHided(int hidden) {
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    return TWidget::SetHided(hidden);
}

void ResetTrophyRoomGlobals() {
    gTrophyRoom = nullptr;
    gTrophyList.Clear();
}
