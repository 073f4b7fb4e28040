// A full-screen layer of particle emitters over (or beneath) a dialog or a
// scene: it updates and draws them, drops the dead ones, and bursts every
// firework particle whose life has run out into a coloured follow-up
// emitter with a white flash.
#pragma once

#include <memory>

#include "framework/effects/particles.h"
#include "framework/widgets/widget.h"
#include "platform/list.h"

class TEffectsWidget;
using TEffectsWidgetPtr = std::shared_ptr<TEffectsWidget>;

class TEffectsWidget : public TWidget {
public:
    TList<TEmitter> Emitters;
    int particles = 0;  // live particles counted in the last update

    int Update(float dt) override;
    // Every emitter not flagged to be drawn under, at zoom 1.
    int Draw() override;
    // Empties every emitter and the list.
    int RemovedFromManager() override;
    virtual int AddEmitter(const TEmitterPtr& emitter);
    // A new layer, 800 x 600 at (0, 0), added to the widget manager.
    static TEffectsWidgetPtr Create();
};

// A copy of `effect` with a colour of its own, running from (r0, g0, b0) at
// the effect's start alpha to (r1, g1, b1) at its end alpha. Emitters of the
// copy take that colour; the shared description, which other screens'
// emitters use too, keeps its own. Null for a null effect.
TEffectPtr TintedEffect(const TEffectPtr& effect, int r0, int g0, int b0, int r1, int g1, int b1);
