// Group matching, tickets, removal and scoring of the boxes: the operations
// are TBlock's (block.h); their bodies live in matching.cpp.
#pragma once

#include "puzzle/blocks/block.h"
