// The finale after the last level. STAND-IN: hands straight over to the
// level's completion; the village replaces the insides, keeping the name.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TBrownieTransform : public TWidget {
public:
    // Starts the finale; when it is over the game screen's LevelComplete runs.
    static std::shared_ptr<TBrownieTransform> Create();
};
