// The tally's counting number: it counts from a start to a target in steps
// sized by the distance, so every line takes about the same time, plays its
// sound while it counts and greets the target with a small star burst.
#pragma once

#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "shell/visuals/visuals.h"

class TLevelComplete;
class TCount2;
using TCount2Ptr = std::shared_ptr<TCount2>;

class TCount2 : public TVisuals {
public:
    float Progress = 0;  // share of the target reached; 1 when done
    float Ammount = 0;   // the value shown
    int StartAmmount = 0, TargetAmmount = 0;
    TBMFontPtr Font;
    int x = 0, y = 0;  // top-left of the text box, relative to the parent
    float Speed = 1;
    int UpdTime = 0;
    float CurrentStep = 0;
    int flag = 0;     // 1 once the final step has been taken
    int started = 0;  // 1 once Start has run
    int done = 0;     // 1 while the target is shown
    int Align = 0;    // 0 left, 1 centred, 2 right
    int Shadow = 0;
    std::weak_ptr<TLevelComplete> Parent;
    std::string Sound = "SOUND_SCORE_COUNT";
    int width = 0;

    int Update(float dt) override;
    int Draw() override;
    // A counter appended to the visual-effects list.
    static TCount2Ptr CreateCount(const std::shared_ptr<TLevelComplete>& parent, int x, int y, int start, int target,
                                  const TBMFontPtr& font, float speed, int align, int over, int drawable, int width);
    // Keeps `started`: a running counter given a new range counts on at once.
    virtual int Init(int x, int y, int start, int target, const TBMFontPtr& font, float speed, int align, int over,
                     int drawable, int width);
    virtual int Kill();
    virtual int Start();
    virtual int SetPosition(int x, int y);
};

// The counting step per unit of the frame factor, before the speed: the
// distance divided by 300 above a million down to 10 for a distance of 1.
float CountStep(int distance);
