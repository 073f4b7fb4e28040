// The village story dialog now lives in dialog_village.h; this name stays
// for the code written against it.
#pragma once

#include "village/story/dialog_village.h"
