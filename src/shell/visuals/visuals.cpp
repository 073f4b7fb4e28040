/*
 * Updates, draws and clears the shared list of live effects, and runs the black full-screen veils.
 * UpdateVisuals moves entries and drops the dead ones, the three layer calls draw them by their
 * flags, and ClearVisuals strips the list to its constant entries. The global fade is one of those
 * entries, so it needs no calls of its own, while the holder of a TFade2 must step and draw it.
 */
#include "shell/visuals/visuals.h"

#include "framework/core/graphics_state.h"
#include "framework/core/screen_size.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "platform/graphics.h"
#include "shell/visuals/chain_lights.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/fade_ends.h"

// Must stay above gFade: globals in one source file are constructed from top to bottom, and making
// the fade appends to this list.
TList<TVisuals> gVisualsList;
int gFadeWidth = 0;
int gFadeHeight = 0;
int gFade2Width = 0;
int gFade2Height = 0;

namespace {

TFadePtr MakeGlobalFade() {
    auto fade = std::make_shared<TFade>();
    // Without this ClearVisuals would take the fade off the list, and it would no longer be
    // stepped or drawn.
    fade->Constant = 1;
    gVisualsList.AddLast(fade);
    return fade;
}

// The veil's step, shared by both fades.
void StepVeil(float& alpha, float speed, float max_alpha, float delta) {
    alpha += speed * delta;
    // From 0.99 a step of 0.02 gives 1.01, which is held at exactly 1 when max_alpha is 1.
    if (alpha > max_alpha) alpha = max_alpha;
    if (alpha < 0) alpha = 0;
}

void DrawVeil(float alpha, int width, int height) { DrawScreenTint(alpha, width, height, ALPHABLEND, 0, 0, 0); }

// Draws the drawable entries that pick accepts, in list order. An entry with both Under and Over
// set is refused by all three layers and so is not drawn.
template <class Pick>
int DrawLayer(Pick pick) {
    for (auto it = gVisualsList.begin(); it != gVisualsList.end(); ++it) {
        TVisualsPtr v = *it;
        if (v->Drawable && pick(*v)) v->Draw();
    }
    return 0;
}

}  // namespace

void DrawScreenTint(float alpha, int width, int height, int blend, int r, int g, int b) {
    PushGraphicsState();
    // The origin and scale are reset so that an offset in force can't shift the cover. An 800 x
    // 600 screen is covered from -10 to 810 across and -10 to 610 down.
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetBlend(blend);
    SetColor(r, g, b);
    SetAlpha(alpha);
    DrawRect(-10, -10, static_cast<float>(width + 20), static_cast<float>(height + 20));
    PopGraphicsState();
}

TFadePtr gFade = MakeGlobalFade();

namespace {

// The director's fading changes pass through the global fade.
const bool kVeilBound = [] {
    // The three callbacks start a fade, tell whether it is black and mark it as acted on. They
    // look gFade up on each call, so they still work after a reset replaces it. Without a fade the
    // second answers true, so nobody waits for a veil that can't darken.
    BindScreenVeil({[](float step) {
                        if (gFade) gFade->Init(0, step, 1.0f);
                    },
                    [] { return !gFade || FadeIsBlack(*gFade); },
                    [] {
                        if (gFade) gFade->set = 0;
                    }});
    return true;
}();

}  // namespace

int TVisuals::UpdateVisuals(float delta) {
    TChainLights::UpdateLights();
    TElectro::UpdateElectro();
    for (auto it = gVisualsList.begin(); it != gVisualsList.end(); ++it) {
        // The copy keeps the effect alive through its update and the Death test, even if the
        // update itself takes it off the list.
        TVisualsPtr v = *it;
        v->Update(delta);
        // Removing the current entry relies on the list's iterator being able to move on from a
        // removed link.
        if (v->Death) gVisualsList.RemoveLink(it.link());
    }
    return 0;
}

int TVisuals::DrawVisuals() {
    TChainLights::DrawLights();
    return DrawLayer([](const TVisuals& v) { return !v.Under && !v.Over; });
}

int TVisuals::DrawVisuals_Under() {
    return DrawLayer([](const TVisuals& v) { return v.Under && !v.Over; });
}

int TVisuals::DrawVisuals_Over() {
    return DrawLayer([](const TVisuals& v) { return v.Over && !v.Under; });
}

int TVisuals::ClearVisuals() {
    TElectro::Clear();
    TChainLights::Clear();
    for (auto it = gVisualsList.begin(); it != gVisualsList.end(); ++it)
        if (!(*it)->Constant) gVisualsList.RemoveLink(it.link());
    // A shake cleared away mid-swing would leave every widget drawn off its
    // hit area until the next shake.
    gWidgetOffsetX = 0;
    gWidgetOffsetY = 0;
    return 0;
}

int TFade::Update(float delta) {
    if (pause) return 0;
    StepVeil(alpha, speed, max_alpha, delta);
    return 0;
}

int TFade::Draw() {
    if (pause || alpha <= 0) return 0;
    DrawVeil(alpha, gFadeWidth, gFadeHeight);
    return 0;
}

int TFade::Init(float alpha_, float speed_, float max_alpha_) {
    alpha = alpha_;
    speed = speed_;
    Over = 1;
    gFadeWidth = kScreenW;
    gFadeHeight = kScreenH;
    pause = 0;
    set = 1;
    max_alpha = max_alpha_;
    return 0;
}

// These three start the same transition as Init; only the sign of the speed decides whether the
// veil darkens or clears.
int TFade::InitOut(float a, float s, float m) { return Init(a, s, m); }
int TFade::InitMenuIn(float a, float s, float m) { return Init(a, s, m); }
int TFade::InitMenuOut(float a, float s, float m) { return Init(a, s, m); }

TFadePtr TFade::Create(float alpha, float speed, float max_alpha) {
    auto fade = std::make_shared<TFade>();
    fade->Init(alpha, speed, max_alpha);
    return AddVisual(fade);
}

int TFade::SetPaused(int flag) {
    // A second 1 must not save again, or it would overwrite the held state with that of a
    // transition started since. Saving does not stop the veil; the live fields go on being used
    // until 0 restores the old ones.
    if (flag == paused) return 0;
    if (flag == 1) {
        _alpha = alpha;
        _speed = speed;
        _over = Over;
        _pause = pause;
        _set = set;
        _max_alpha = max_alpha;
    } else if (flag == 0) {
        alpha = _alpha;
        speed = _speed;
        Over = _over;
        pause = _pause;
        set = _set;
        max_alpha = _max_alpha;
    }
    paused = flag;
    return 0;
}

int TFade2::Init(float alpha_, float speed_, float max_alpha_) {
    alpha = alpha_;
    speed = speed_;
    gFade2Width = kScreenW;
    gFade2Height = kScreenH;
    pause = 0;
    set = 1;
    max_alpha = max_alpha_;
    return 0;
}

TFade2Ptr TFade2::Create(float alpha, float speed, float max_alpha) {
    auto fade = std::make_shared<TFade2>();
    fade->Init(alpha, speed, max_alpha);
    return fade;
}

int TFade2::Draw() {
    if (pause || alpha <= 0) return 0;
    DrawVeil(alpha, gFade2Width, gFade2Height);
    return 0;
}

int TFade2::Update(float delta) {
    if (pause) return 0;
    StepVeil(alpha, speed, max_alpha, delta);
    return 0;
}

void ResetVisualsGlobals() {
    // The list is emptied before the new fade is made, because making it appends it and it has to
    // be the first entry.
    gVisualsList.Clear();
    gFade = MakeGlobalFade();
    gFadeWidth = gFadeHeight = 0;
    gFade2Width = gFade2Height = 0;
}
