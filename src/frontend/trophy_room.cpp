#include "frontend/trophy_room.h"

std::shared_ptr<TTrophyRoom> gTrophyRoom;

int TTrophyRoom::AddedToManager() {
    TWidget::AddedToManager();
    TTrophy::LoadTrophies();
    return 0;
}
