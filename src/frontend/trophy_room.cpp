/*
 * Holds the shared trophy room and offers its show and hide requests to the screen queue first.
 */
#include "frontend/trophy_room.h"

#include "framework/widgets/screen_switch.h"

std::shared_ptr<TTrophyRoom> gTrophyRoom;

int TTrophyRoom::SetHided(int hidden) {
    // Once queued, the base SetHided is skipped for this call.
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    return TWidget::SetHided(hidden);
}

int TTrophyRoom::AddedToManager() {
    TWidget::AddedToManager();
    TTrophy::LoadTrophies();
    return 0;
}

// Drops only this reference; a room still held elsewhere lives on.
void ResetTrophyRoomGlobals() { gTrophyRoom = nullptr; }
