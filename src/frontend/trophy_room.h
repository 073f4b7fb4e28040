// The trophy room for its callers outside the front end's trophies room.
#pragma once

#include "frontend/trophies/trophy_room.h"
