/*
 * Drives the tutorial pointer: an arrow that slides in with a line of text to its left and, when
 * asked for, a pulsing ring. TTutorial::Create starts an arrow; TTutorial::Update then picks text
 * and button by id, and sets the button blinking once it exists. The arrow carries hint and ring
 * along in its own updates and takes both out of the widget manager when it leaves, whether it
 * slid out, faded or was removed at once by SetHided.
 */
#include "village/tutorial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/geometry.h"
#include "framework/core/graphics_state.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/core/color.h"
#include "framework/text/text_box.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget_manager.h"
#include "shell/app/resource_binding.h"
#include "shell/text/language.h"
#include "village/buildings/build_dialog.h"
#include "village/village_state.h"

std::shared_ptr<TTutorial> gTutorial;

namespace {
void AddToManager(const TWidgetPtr& w) {
    if (gWidgetManager && w) gWidgetManager->AddWidget(w);
}
void RemoveFromManager(const TWidgetPtr& w) {
    if (gWidgetManager && w) gWidgetManager->RemoveWidget(w);
}
}  // namespace

// ---- the ring ----

TCirclePtr TCircle::Create(const TImagePtr& image, int x, int y, int add) {
    auto c = std::make_shared<TCircle>();
    c->Image = image;
    // The box is twice the image each way, which leaves room for the pulse: a 100 wide image gets
    // a 200 wide box, and Draw puts it at 50.
    c->Resize(x, y, ImageWidth(image) * 2, ImageHeight(image) * 2);
    if (add == 1) AddToManager(c);
    return c;
}

// Scale and alpha swing independently, each with its own direction flag. Scale is clamped where it
// turns, so a large dt cannot carry it beyond 0.9 or 1.1.
int TCircle::Update(float dt) {
    if (scale_state == 0) {
        scale += scale_speed * dt;
        if (scale > 1.1f) {
            scale = 1.1f;
            scale_state = 1;
        }
    } else {
        scale -= scale_speed * dt;
        if (scale < 0.9f) {
            scale = 0.9f;
            scale_state = 0;
        }
    }
    if (alpha_state == 0) {
        alpha += alpha_speed * dt;
        if (alpha > 1) alpha_state = 1;
    } else {
        alpha -= alpha_speed * dt;
        if (alpha < 0.5f) alpha_state = 0;
    }
    return 0;
}

int TCircle::Draw() {
    if (!Image) return 0;
    const float cx = static_cast<float>(ImageWidth(Image) / 2), cy = static_cast<float>(ImageHeight(Image) / 2);
    PushGraphicsState();
    SetScale(scale, scale);
    if (over) SetAlpha(over_alpha);
    DrawImage(Image, cx, cy);
    SetBlend(LIGHTBLEND);
    // The second pass lays the pulse over the steady image. During a fade both factors count:
    // over_alpha 0.5 with alpha 0.8 gives 0.4.
    SetAlpha(over ? over_alpha * alpha : alpha);
    DrawImage(Image, cx, cy);
    PopGraphicsState();
    return 0;
}

// ---- the hint line ----

int TArrowHint::TextWidth(int boxWidth) { return std::max(1, boxWidth - 2 * kBandPad - kBandCap); }

int TArrowHint::Draw() {
    if (text.empty() || alpha <= 0 || !font) return THelpText::Draw();
    SetBMFont(font);
    const int columnX = kBandPad + kBandCap, columnW = TextWidth(_width);
    const int height = LayoutTextBox(columnX, 0, text, columnW, align, glyphs_);
    // These start inverted, so text that yields no glyphs keeps right below left and no band is
    // drawn.
    int left = _width, right = 0;
    for (const TTextBoxGlyph& g : glyphs_) {
        const TBMCharPtr c = font->FindChar(g.code);
        left = std::min(left, g.x);
        right = std::max(right, g.x + (c ? c->xadvance : 0));
    }
    if (right > left) {
        // One shape, so that the half-transparent band is nowhere drawn twice:
        // the rectangle, then its rounded left end from the bottom round to the top.
        const float x0 = static_cast<float>(left - kBandPad), x1 = static_cast<float>(right + kBandPad);
        const float h = static_cast<float>(height + 4);
        band_.assign({x0, 0, x1, 0, x1, h, x0, h});
        constexpr int kCapSteps = 10;
        // Steps 0 and 10 are left out because they are corners of the rectangle already. Step 5
        // has an angle of pi, the leftmost point: x0 - kBandCap at half height.
        for (int i = 1; i < kCapSteps; ++i) {
            const float a = kPi / 2 + kPi * static_cast<float>(i) / kCapSteps;
            band_.push_back(x0 + kBandCap * std::cos(a));
            band_.push_back(h / 2 + h / 2 * std::sin(a));
        }
        SetAlpha(alpha * kBandAlpha);
        SetColor(gColorNight->r, gColorNight->g, gColorNight->b);
        DrawPoly(band_);
    }
    DrawText(columnX, columnW);
    return 0;
}

// ---- the arrow ----

TArrowPtr TArrow::Create(int x, int y, int circle) {
    auto a = std::make_shared<TArrow>();
    a->HelpText = std::make_shared<TArrowHint>();
    a->HelpText->MouseSensetive = 0;
    a->HelpText->shadow = 1;
    a->HelpText->align = 2;
    a->HelpText->font = gFontHelp;
    a->HelpText->color = MakeColor(50, 220, 50);
    a->HelpText->Resize(-kHintWidth, y + 30, kHintWidth, 60);
    a->HelpText->SetText("");
    AddToManager(a->HelpText);
    a->Anim = TAnimImage::Load2("IMAGE_GUI_ARROW", -1);
    if (a->Anim) a->Anim->Paused = 1;
    const int w = a->Anim ? a->Anim->FrameWidth : 0, h = a->Anim ? a->Anim->FrameHeight : 0;
    a->tx = x;
    a->ty = y;
    a->alpha_speed = 0.04f;
    // A negative x asks for a mirrored arrow that rests 120 further right: x = -100 gives tx = 20.
    if (x < 0) {
        ToggleAnimMirror(a->Anim);
        a->tx = x + 120;
    }
    if (circle != 0)
        a->Circle = TCircle::Create(ResImage("IMAGE_GUI_CIRCLE"), x, y, 1);
    a->Resize(-w, y, w, h);
    AddToManager(a);
    // Needs the Resize above, since the slide's start comes from _width, and a shared pointer
    // already holding the arrow, for shared_from_this.
    a->StartShow();
    return a;
}

int TArrow::StartShow() {
    Updater = TWidgetUpdater::Create(shared_from_this(), 0);
    Updater->Init(1, 0, 0.8f, 1.5f);
    Updater->pos0 = static_cast<float>(tx);
    Updater->pos1 = static_cast<float>(-_width);
    Updater->Dir = 1;
    Updater->StartShow(4.0f, 0.6f, 0.15f);
    return 0;
}

int TArrow::StartHiding() {
    Updater = TWidgetUpdater::Create(shared_from_this(), 0);
    Updater->Init(1, 0, 0.8f, 0.8f);
    Updater->pos0 = static_cast<float>(tx);
    Updater->pos1 = static_cast<float>(800 + _width);
    Updater->Dir = -1;
    Updater->StartHiding();
    return 0;
}

// Fades in place rather than sliding: Update takes alpha_speed * dt off alpha, so with 0.04 and dt
// 1 the arrow goes after about 25 updates.
int TArrow::StartHiding2() {
    state = 1;
    alpha = 1;
    return 0;
}

int TArrow::Hide() {
    // Keeps Update from removing the arrow when the slide ends, so that Show can bring it back.
    hided = 1;
    if (HelpText) HelpText->SetText("");
    return StartHiding();
}

int TArrow::Show() {
    hided = 0;
    if (HelpText) HelpText->SetText(text);
    return StartShow();
}

int TArrow::RemoveSelf() {
    RemoveFromManager(shared_from_this());
    return 0;
}

int TArrow::Update(float dt) {
    if (state == 1) {
        alpha -= alpha_speed * dt;
        if (HelpText) HelpText->alpha = alpha;
        if (Circle) {
            Circle->over = 1;
            Circle->over_alpha = alpha;
        }
        if (alpha < 0) return RemoveSelf();
    }
    if (HelpText) {
        const int width = HintWidth();
        HelpText->Resize(static_cast<int>(_x - width - 10), static_cast<int>(_y + 30), width, HelpText->_height);
    }
    if (Circle) {
        // Mirrored arrows have tx below 120, since Create adds 120 to a negative x, and get the
        // ring on their left.
        const float cx = tx < 120 ? _x - 83 : _x + 50;
        Circle->Resize(static_cast<int>(cx), static_cast<int>(_y - 20), Circle->_width, Circle->_height);
    }
    if (Updater) {
        Updater->Update(dt);
        if (Updater->IsShowing() && Updater->Accel && Updater->Accel->IsDeath() && Anim) Anim->Paused = 0;
        if (Updater->IsHiding() && Updater->IsDeath() && !hided) return RemoveSelf();
    }
    return 0;
}

// Update puts the hint's left edge at arrowX - width - 10, so while there is room this keeps it at
// kHintMargin or further right. An arrow too far left gets width 1, never zero or less.
int TArrow::HintWidthAt(int arrowX) { return std::clamp(arrowX - 10 - kHintMargin, 1, kHintWidth); }

int TArrow::Draw() {
    if (only_text || !Anim) return 0;
    PushGraphicsState();
    if (state == 1) SetAlpha(alpha);
    Anim->Draw(0, 0);
    PopGraphicsState();
    return 0;
}

int TArrow::RemovedFromManager() {
    RemoveFromManager(HelpText);
    RemoveFromManager(Circle);
    return 0;
}

// ---- the controller ----

int TTutorial::Create(int newId, int px, int py, int circle) {
    x = px;
    y = py;
    state = 0;
    id = newId;
    Arrow = TArrow::Create(px, py, circle);
    return 0;
}

int TTutorial::Update(float) {
    int textId = 0;
    std::shared_ptr<TButtonWidget> control;
    switch (id) {
    case TUTORIAL_PLAY:
        textId = 18;
        control = VillageState().Button_PLAY;
        break;
    case TUTORIAL_BUILD:
        textId = 21;
        control = VillageState().Button_BUILD;
        break;
    case TUTORIAL_UPGRADE:
        textId = 22;
        if (VillageState().UpgradeDialog) control = VillageState().UpgradeDialog->Build;
        break;
    case TUTORIAL_TROPHY:
        textId = 26;
        break;
    default:
        return 0;
    }
    // Without its panel or dialog a village pointer waits.
    if (id != TUTORIAL_TROPHY && !control) return 0;
    // Runs once for each Create. While the button is missing, the function has returned above with
    // state still 0, so the setup is tried again on the next update.
    if (state == 0) {
        const std::string& text = gStringText[textId];
        if (Arrow) {
            if (Arrow->HelpText) Arrow->HelpText->SetText(text);
            // Kept on the arrow too, because Hide blanks the hint and Show fills it again from
            // here.
            Arrow->text = text;
        }
        if (control) control->blink = 1;
        state = 1;
    } else if (state == 2 && control) {
        control->blink = 0;
    }
    return 0;
}

int TTutorial::StartHiding() {
    if (Arrow) Arrow->StartHiding();
    state = 2;
    return 0;
}

int TTutorial::StartHiding2() {
    if (Arrow) Arrow->StartHiding2();
    state = 2;
    return 0;
}

int TTutorial::SetHided(int hided) {
    if (!hided || !gWidgetManager) return 0;
    // Every arrow goes, not only the current one: an arrow left standing by
    // a Create without a hiding call would otherwise stay on the screens
    // that follow.
    std::vector<TWidgetPtr> arrows;
    // Gathered first and removed afterwards, because removing an arrow also removes its hint and
    // ring and would change the list during the walk.
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (std::dynamic_pointer_cast<TArrow>(w)) arrows.push_back(w);
    for (const TWidgetPtr& w : arrows) RemoveFromManager(w);
    return 0;
}

int TTutorial::Hide() { return Arrow ? Arrow->Hide() : 0; }

int TTutorial::Show() { return Arrow ? Arrow->Show() : 0; }

// From here on the story script's pointer steps do nothing, as they test gTutorial first.
void ResetTutorialGlobals() { gTutorial = nullptr; }
