#include "puzzle/level/static_path.h"

std::shared_ptr<TStaticPath> gStaticPath;
