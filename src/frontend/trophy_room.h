// The trophy room. STAND-IN: a screen that can be sized and hidden; adding
// it to the widget manager fills the trophy list, as the room will.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"
#include "frontend/trophies/trophy.h"

class TTrophyRoom : public TWidget {
public:
    int SetHided(int hidden) override;
    int AddedToManager() override;
};

extern std::shared_ptr<TTrophyRoom> gTrophyRoom;

void ResetTrophyRoomGlobals();
