/*
 * Keeps a list of emitters, advancing and drawing them as one widget. Update looks for expired
 * firework particles before it advances each emitter, and Burst adds their follow-up emitters to
 * the same list. TintedEffect supplies the private recolouring that each burst needs.
 */
#include "shell/visuals/effects_widget.h"

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "shell/visuals/flash.h"

namespace {

// A firework particle at the end of its life bursts into an emitter of its
// follow-up effect, in a random colour, with a flash.
void Burst(TEffectsWidget& layer, const TParticle& p) {
    TEffectPtr effect = gResManager ? gResManager->GetEffect(p.SaluteEmitter) : nullptr;
    if (!effect) {
        LogWrite("Firework effect not found: " + p.SaluteEmitter, LOG_WARNING, "Effects");
        return;
    }
    // One colour serves as both start and end, so a burst keeps its hue and only its alpha runs.
    const int r = Rand(80, 220), g = Rand(80, 220), b = Rand(80, 220);
    layer.AddEmitter(TEmitter::Create(p.x, p.y, TintedEffect(effect, r, g, b, r, g, b), 0));
    // Speed 12 takes 0.108 off the alpha per update, so a flash starting at 0.2 is gone after two.
    TFlash::CreateFlash(static_cast<int>(p.x), static_cast<int>(p.y), 2.0f, 0.2f, gColorWhite, 12.0f, 0);
}

}  // namespace

TEffectPtr TintedEffect(const TEffectPtr& effect, int r0, int g0, int b0, int r1, int g1, int b1) {
    if (!effect) return nullptr;
    auto copy = std::make_shared<TEffect>(*effect);
    // The new colour goes in before its ends are set, so those writes do not touch a colour shared
    // with `effect`.
    copy->Color = MakeColorA(r0, g0, b0, effect->alpha[0]);
    copy->Color->StartColor(r0, g0, b0, effect->alpha[0]);
    copy->Color->EndColor(r1, g1, b1, effect->alpha[1]);
    return copy;
}

int TEffectsWidget::Update(float dt) {
    particles = 0;
    for (auto it = Emitters.begin(); it != Emitters.end(); ++it) {
        // This copy holds the emitter while bursts add links to the list and its own link may be
        // removed.
        TEmitterPtr e = *it;
        for (const auto& p : e->Particles) {
            ++particles;
            // Expiry is strict: a particle started at 1000 with a lifetime of 500 bursts from 1501
            // on. Burst adds to Emitters, not to the Particles list being walked here.
            if (p->Salute != 0 && !p->SaluteEmitter.empty() && p->Hidden == 0 && gTime > p->TimeStart + p->Lifetime)
                Burst(*this, *p);
        }
        e->Update(dt);
        if (e->Death != 0) Emitters.RemoveLink(it.link());
    }
    return 0;
}

int TEffectsWidget::Draw() {
    PushGraphicsState();
    for (const auto& e : Emitters)
        if (e->DrawUnder == 0) e->Draw(1.0f);
    PopGraphicsState();
    return 0;
}

int TEffectsWidget::RemovedFromManager() {
    // The first link is fetched afresh each time, because RemoveParticle takes the previous one
    // away.
    for (const auto& e : Emitters) {
        while (auto link = e->Particles.FirstLink()) e->RemoveParticle(link);
    }
    Emitters.Clear();
    return 0;
}

int TEffectsWidget::AddEmitter(const TEmitterPtr& emitter) {
    if (emitter) Emitters.AddLast(emitter);
    return 0;
}

TEffectsWidgetPtr TEffectsWidget::Create() {
    auto w = std::make_shared<TEffectsWidget>();
    w->Fadeable = 0;
    w->Modal = 0;
    w->Resize(0, 0, 800, 600);
    // Without a widget manager the layer is still returned, but it is registered nowhere.
    if (gWidgetManager) gWidgetManager->AddWidget(w);
    return w;
}
