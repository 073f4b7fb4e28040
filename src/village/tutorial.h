// Tutorial pointers: an arrow slides in from the left and stops next to a
// control, a green hint line stands left of it, a pulsing ring may mark the
// spot, and while a village pointer is up its control blinks. gTutorial
// drives one arrow at a time; the arrow, line and ring are widgets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/text/text_box.h"
#include "framework/widgets/image_widget.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/tutorial_pointer.h"
#include "shell/visuals/labels.h"

class TCircle : public TImageWidget {
public:
    float scale = 1, scale_speed = 0.01f;
    int scale_state = 0;  // 0 growing, 1 shrinking
    float alpha = 0.5f, alpha_speed = 0.03f;
    int alpha_state = 0;  // 0 brightening, 1 dimming
    int over = 0;         // 1 while its arrow fades out
    float over_alpha = 0;

    int Update(float dt) override;
    int Draw() override;
    static std::shared_ptr<TCircle> Create(const TImagePtr& image, int x, int y, int add);
};
using TCirclePtr = std::shared_ptr<TCircle>;

// The arrow's hint line. Its green stands on a dark band of the night
// colour, so that it reads as well on pale sand as on snow or at night. The
// band, its kBandPad pixels either side of the text and its rounded left end
// kBandCap pixels wide, stays inside the widget (which clips it): the text
// wraps to TextWidth of the widget's width.
class TArrowHint : public THelpText {
public:
    int Draw() override;
    static constexpr float kBandAlpha = 0.75f;  // of the band, at full text alpha
    static constexpr int kBandPad = 8, kBandCap = 12;
    static int TextWidth(int boxWidth);

private:
    // Reused by every draw: the laid-out letters and the band's outline.
    std::vector<TTextBoxGlyph> glyphs_;
    std::vector<float> band_;
};

class TArrow : public TAnimImageWidget {
public:
    THelpTextPtr HelpText;
    TCirclePtr Circle;
    int tx = 0, ty = 0;  // where it stands when shown; the y it was given
    TWidgetUpdaterPtr Updater;
    float alpha = 1, alpha_speed = 0.04f;
    int state = 0;  // 0 normal, 1 fading out in place
    int hided = 0;
    std::string text;
    int only_text = 0;

    int Update(float dt) override;
    int Draw() override;
    int RemovedFromManager() override;
    static std::shared_ptr<TArrow> Create(int x, int y, int circle);
    virtual int StartShow();
    // Slides out past the right edge, then removes itself.
    virtual int StartHiding();
    // Fades out where it stands, then removes itself.
    virtual int StartHiding2();
    virtual int Hide();
    virtual int Show();
    // The hint line ends 10 pixels left of the arrow and wraps to this width:
    // the room left of where the arrow stops, less kHintMargin pixels at the
    // screen's edge, at most kHintWidth; so a long hint takes more lines
    // instead of running off the screen or under the arrow.
    int HintWidth() const { return HintWidthAt(tx); }
    static int HintWidthAt(int arrowX);
    static constexpr int kHintMargin = 8;
    static constexpr int kHintWidth = 600;

private:
    int RemoveSelf();
};
using TArrowPtr = std::shared_ptr<TArrow>;

class TTutorial {
public:
    virtual ~TTutorial() = default;
    int id = TUTORIAL_NONE;  // the pointer up (TTutorialPointer)
    int state = 0;  // 0 just created, 1 text and blinking set, 2 hiding
    TArrowPtr Arrow;
    int x = 0, y = 0;

    // Pointer `id` at (x, y), with a ring when circle is not 0. The previous
    // arrow is left alone: callers hide it first.
    virtual int Create(int id, int x, int y, int circle);
    // Sets the hint and the blinking of the control the pointer stands at.
    virtual int Update(float dt);
    virtual int Draw() { return 0; }
    virtual int StartHiding();
    virtual int StartHiding2();
    // Non-zero: every arrow, with its line and ring, leaves the widget
    // manager now.
    virtual int SetHided(int hided);
    virtual int Hide();
    virtual int Show();
};

extern std::shared_ptr<TTutorial> gTutorial;

// Drops the tutorial pointer; the start-up makes a new one.
void ResetTutorialGlobals();
