// How many statics may reach one spot where a box can be: a box corner
// pushed from static to static there is thrown out of the field, which then
// counts as cleared. Statics that travel (a level's moving paths) are
// counted at every place they may be carried to.
#pragma once

#include <functional>
#include <vector>

#include "puzzle/physics/phys_engine.h"

// The places a group of statics may be carried to, the whole group moving
// as one. A shift is how far from where the group's statics stand now; the
// group may stand at every shift within the hull of each piece's shifts (a
// piece of one shift is a place, of two a leg between them).
struct TStaticTravel {
    struct TShift {
        float x, y;
    };
    std::vector<std::vector<TShift>> pieces;
};

// The travel of the group a static belongs to, the same object for every
// static of the group; null for a static that stays where it stands.
using TStaticTravels = std::function<const TStaticTravel*(const TPhysEngine_Static& s)>;

// Whether more than kPackMaxStaticsAtOneSpot statics may reach one spot of
// the field where boxes play (logged), each group counted wherever its
// travel may carry it (none given: every static where it stands). Groups
// may meet anywhere along their travels, so they count together; the
// statics of one group keep their places among themselves, so a group
// counts at most as many at a spot as crowd one spot where it stands.
bool StaticsCrowded(const TPhysEngine& e, const TStaticTravels& travels = nullptr);
