// Statics that move along paths. STAND-IN: created by the start-up, nothing
// more yet.
#pragma once

#include <memory>

class TStaticPath {
public:
    static std::shared_ptr<TStaticPath> Create() { return std::make_shared<TStaticPath>(); }
};

extern std::shared_ptr<TStaticPath> gStaticPath;
