// STAND-IN for the portal scene the third stone's flight starts at stage 11:
// lightning, lights, shakes and a fade, then the open portal. Until the
// scene arrives, Create logs the request and lists an invisible widget that
// takes no input and leaves the list three seconds later.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TPortalEffect : public TWidget {
public:
    int StartTime = 0;  // gTime when created

    int Update(float dt) override;
    int Draw() override { return 0; }
    // The scene, 800 x 600 at (0, 0), added to the widget manager.
    static std::shared_ptr<TPortalEffect> Create();
};
