// The opening of the portal at stage 11, once the third stone is found:
// lightning between the stones, lights, particles, growing screen shakes and
// a fade to black, after which the portal stands open and dialog 1032 goes
// on with the story. A full-screen widget over the village; the village
// beneath keeps running with its input off.
#pragma once

#include <array>
#include <memory>

#include "framework/widgets/widget.h"
#include "platform/graphics.h"
#include "shell/visuals/visuals.h"

class TEffectsWidget;
class TElectro;
class TEmitter;
class TLight;

class TPortalEffect : public TWidget {
public:
    std::shared_ptr<TEffectsWidget> Effects;  // its particle layer while it is in the manager
    TImagePtr Stones;                          // the glowing stones; dropped once the portal is open
    float Alpha = 0;                           // pulse of the stones, 0..1
    int PulseState = 0;                        // 1 while Alpha rises
    std::shared_ptr<TLight> Ambient, Flash;
    std::shared_ptr<TEmitter> Em1, Em2;
    int BirthTime = 0;  // start of the current phase
    int ShakeTime = 0;  // time of the last shake
    int state = 0;      // phase 0..9
    int dx = 0;         // the scene's x offset, from the village scroll at its start
    float Shake = 0;    // strength of the shakes, 1 growing to 7
    int StartTime = 0;  // gTime at creation
    TFade2Ptr Fade2;    // its own black veil
    std::array<std::shared_ptr<TElectro>, 3> Electro;   // arcs between the stones
    std::array<std::shared_ptr<TElectro>, 3> Electro2;  // arcs rising to the sky

    int Update(float dt) override;
    int Draw() override;
    int AddedToManager() override;
    int RemovedFromManager() override;

    // Stops the music and adds the scene to the widget manager.
    static std::shared_ptr<TPortalEffect> Create();
    // Takes a running scene out of the widget manager (the village is being
    // hidden); nothing when none runs.
    static void RemoveRunning();

private:
    void Step(float dt);
    void DropArcs();
};
using TPortalEffectPtr = std::shared_ptr<TPortalEffect>;
