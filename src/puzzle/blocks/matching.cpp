// STAND-IN bodies until the matching is built: tickets as the box needs
// them, and a frame update that keeps the box timers and positions going.
#include "puzzle/blocks/matching.h"

#include <cmath>

#include "framework/core/main_loop.h"

int TBlock::GiveTicket(int fromBonus) {
    if (Ticket != 0) return 0;
    TicketTime = gTime;
    Ticket = 1;
    bonus_apply = fromBonus;
    gChainTime = gTime;
    gChainX = static_cast<int>(RenderX);
    gChainY = static_cast<int>(RenderY);
    State = OUCH;
    return 0;
}

int TBlock::TakeTicket() {
    TicketTime = gTime;
    Ticket = 0;
    TicketElectro = 0;
    bonus_apply = 0;
    if (Group) {
        Group->CollidedObjects = 0;
        Group->inClosedList = 0;
        Group->CollideList.Clear();
        Group->CollideList2.Clear();
        Group->CollideList3.Clear();
        Group->CollideListBonus.Clear();
    }
    return 0;
}

int TBlock::GiveTicketElectro() {
    TicketElectro = 1;
    return 0;
}

int TBlock::UpdateBlocks(float dt) {
    for (const TBlockPtr& b : gBlockList) b->Update(dt);
    return UpdateClawColors();
}

int TBlock::MarkCollideGroup(const TPhysGroupPtr&) { return 0; }

int TBlock::Update(float) {
    UpdateBoxBlink();
    BlinkUpdate();
    StateUpdate();
    if (Center && Align) {
        RenderX = Center->x;
        RenderY = Center->y;
        Angle = std::atan2(Center->y - Align->y, Center->x - Align->x) * 57.29578f + 180.0f - 45.0f;
    }
    return 0;
}

int TBlock::UpdateCollisions(float) { return 0; }
int TBlock::CheckTicket() { return 0; }
int TBlock::Remove(const TBlockPtr& box) {
    if (!box) return 0;
    box->Del();
    box->Light = nullptr;
    gBlockList.Remove(box);
    return 0;
}
int TBlock::CheckOffScreen() { return 0; }
