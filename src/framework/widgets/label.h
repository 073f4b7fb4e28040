// Text widgets: a plain label drawn in screen coordinates, and a message
// that drifts vertically, colours itself over its lifetime and removes
// itself when its time is up.
#pragma once

#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "framework/core/color.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TLabel : public TWidget {
public:
    TLabel() { Clip = 0; }
    std::string text;
    TColorPtr LabelColor = TColor::Create(200, 200, 200);
    TBMFontPtr Font;  // made the current bitmap font when set
    int id = 0;

    // Draws the text at (_x, _y) on the screen.
    int Draw() override;
};
using TLabelPtr = std::shared_ptr<TLabel>;

class TMessageLabel : public TWidget {
public:
    TMessageLabel() { MouseSensetive = 0; }
    std::string Text;
    float Height = 0;
    float TranslateY = 0;  // vertical drift per unit of dt
    float Time = 0;        // lifetime in units of dt
    float PassedTime = 0;
    TColorPtr Color;     // interpolated from its start to its end colour over Time
    TImageFontPtr Font;  // made the current image font before the text is drawn

    int Update(float dt) override;
    // Leaves the widget manager once its time has passed (after that
    // frame's drawing).
    int DrawStep() override;
    // Draws the text centred in the label's width (in the current bitmap font).
    int Draw() override;
};
using TMessageLabelPtr = std::shared_ptr<TMessageLabel>;

// A message whose text box (width wide) is centred on (x, y); not added.
TMessageLabelPtr CreateMessageLabel(const std::string& text, int x, int y, int width, int height,
                                    const TImageFontPtr& font, float translateY, float time);
