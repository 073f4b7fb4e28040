// TWindow: a named widget, the base of the framed dialog.
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/widget.h"

class TWindow : public TWidget {
public:
    std::string id;
};
using TWindowPtr = std::shared_ptr<TWindow>;
