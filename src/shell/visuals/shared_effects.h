// The effects several screens share, one header per effect.
#pragma once

#include "shell/visuals/chain_lights.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/count.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/light.h"
#include "shell/visuals/visuals.h"
