// Group matching, tickets, removal and scoring of the boxes. The operations
// are TBlock's (block.h: UpdateBlocks, MarkCollideGroup, Update,
// UpdateCollisions, GiveTicket, GiveTicketElectro, TakeTicket, CheckTicket,
// Remove, CheckOffScreen); their bodies live in matching.cpp, with these
// helpers the bonuses share.
//
// A removed box is one whose group is gone (Del). Removal is safe while
// gBlockList is being walked and may nest (a bonus removing more boxes); a
// box removed a second time is left alone, so nothing pays or counts twice.
#pragma once

#include "puzzle/blocks/block.h"

// The listed box whose physics group that is; null when none.
TBlockPtr BlockOfGroup(const TPhysGroupPtr& group);
// True once the box has left the pile (removed, thrown off, cleared).
bool BlockRemoved(const TBlock& box);
// Forgets the box's contacts of the last step: group size, closed mark and
// its four contact lists.
void ClearBlockContacts(TBlock& box);
// Takes the box off the pile without points or effects: out of the engine,
// its light dropped, out of gBlockList.
void DropBlock(const TBlockPtr& box);

// Forgets the groups a search marked. Part of ResetPuzzleGlobals().
void ResetMatchingGlobals();
