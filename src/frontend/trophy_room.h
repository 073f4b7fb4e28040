// The trophy room and the trophies. STAND-IN: a screen that can be sized and
// hidden, and the empty trophy list.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"
#include "platform/list.h"

class TTrophyRoom : public TWidget {
public:
    int SetHided(int hidden) override;
};

class TTrophy {};

extern std::shared_ptr<TTrophyRoom> gTrophyRoom;
extern TList<TTrophy> gTrophyList;

void ResetTrophyRoomGlobals();
