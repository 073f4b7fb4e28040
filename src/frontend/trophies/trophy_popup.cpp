/*
 * Runs the pop-up as two widgets whose states drive each other. The frame slides in and, once its
 * slide has stopped, moves the picture from WAITING to POP_IN; the picture bounces, rests in SHOWN
 * until ReleaseTrophyWidget sets skip, then rises, falls and trails off. The frame watches the
 * picture's scale during the rise to begin its own slide out. Each widget takes itself off the
 * widget manager when done, so the picture usually outlives its frame's part in the scene.
 */
#include "frontend/trophies/trophy_popup.h"

#include <algorithm>
#include <vector>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/trophies/trophy.h"
#include "puzzle/game/game.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/visuals/effects_widget.h"
#include "shell/visuals/impulse.h"
#include "village/scenes/portal_effect.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"

namespace {

// The pop-up's slide: horizontal, from x 1000 to 560 and back, no sounds.
std::shared_ptr<TWidgetUpdater> PopupSlide(const TWidgetPtr& popup) {
    auto u = TWidgetUpdater::Create(popup, 0);
    u->x = 1;
    u->pos0 = TTrophyWidget::SHOWN_X;
    u->pos1 = TTrophyWidget::HIDDEN_X;
    u->accel0 = 0.5f;
    u->accel1 = 1.0f;
    // The hidden end lies to the right here; the trophy room's frame, hidden to the left, uses 1.
    u->Dir = -1;
    return u;
}

}  // namespace

// ---- the picture ----

TTrophyImagePtr TTrophyImage::Create(const std::string& name) {
    auto t = std::make_shared<TTrophyImage>();
    t->image = ResImage(name);
    // A missing picture is still listed: Draw skips it, but its states run on, so FlightEnded
    // still reaches the village.
    if (!t->image) LogWrite("Trophy picture missing: " + name, LOG_WARNING, "trophies");
    t->name = name;
    // Full screen but transparent to the mouse: the village below keeps its input.
    t->MouseSensetive = 0;
    t->Resize(0, 0, 800, 600);
    if (gWidgetManager) gWidgetManager->AddWidget(t);
    return t;
}

int TTrophyImage::AddedToManager() {
    gTrophyImageShowing = 1;
    Effects = TEffectsWidget::Create();
    Effects->MouseSensetive = 0;
    Glow = ResImage("DIALOG_GLOW");
    glow_speed = 0.009f;
    // The start is (628 + 83, 170 + 150) = (711, 320), the centre of the well once the frame is at
    // rest. The picture does not follow the slide; it stays undrawn in WAITING until the frame has
    // arrived.
    x = TTrophyWidget::SHOWN_X + TTrophyWidget::WELL_X;
    y = TTrophyWidget::TOP_Y + TTrophyWidget::WELL_Y;
    shadow = 2.0f;
    scale_speed = 0;
    angle_speed = 4.0f;
    // The rise ends 20 px left of and 30 px above the well; the fall (120
    // units of dt) then ends over the panel's TROPHY button, around (746, 450).
    dx = 0.45f;
    dy = 1.3f;
    return 0;
}

int TTrophyImage::RemovedFromManager() {
    // Cleared away (the village hid) or at the end of its own flight: either
    // way the flight's ends may not run after this.
    ended_ = true;
    image = nullptr;
    Glow = nullptr;
    if (impulse) impulse->Death = 1;
    impulse = nullptr;
    Stars = nullptr;
    if (Effects && gWidgetManager) gWidgetManager->RemoveWidget(Effects);
    Effects = nullptr;
    // The fall's end has already cleared this in a full flight; here it covers a picture removed
    // earlier.
    gTrophyImageShowing = 0;
    return 0;
}

// State 1 climbs to 1 in about 111 units of dt from 0, state 2 sinks to 0.4 in 60, and the two
// alternate as a pulse. The limit is tested before the step, so a value may pass it for one call
// and is set back on the next.
void TTrophyImage::UpdateGlow(float dt) {
    switch (glow_state) {
        case 0:
            if (glow_alpha >= 0) glow_alpha -= 0.02f * dt;
            if (glow_alpha < 0) glow_alpha = 0;
            break;
        case 1:
            if (glow_alpha < 1) {
                glow_alpha += glow_speed * dt;
            } else {
                glow_alpha = 1;
                glow_state = 2;
            }
            break;
        case 2:
            if (glow_alpha > 0.4f) {
                glow_alpha -= 0.01f * dt;
            } else {
                glow_alpha = 0.4f;
                glow_state = 1;
            }
            break;
        default:
            break;
    }
}

int TTrophyImage::Update(float dt) {
    auto keep = shared_from_this();  // it removes itself at the end
    UpdateGlow(dt);
    switch (state) {
        case POP_IN:
            scale += 0.05f * dt;
            if (scale >= 1) {
                scale = 1;
                impulse = TImpulse::CreateImpulse(0.05f, 0.3f, 0.08f, 1);
                state = BOUNCE;
                glow_state = 1;
            }
            break;
        case BOUNCE:
            if (impulse) {
                impulse->Update(dt);
                scale = 1 + impulse->impulse_strength;
            }
            if (!impulse || impulse->Death) {
                if (impulse) impulse->Death = 1;
                impulse = nullptr;
                scale = 1;
                state = SHOWN;
            }
            break;
        case SHOWN:
            // skip may be set at any time before this, but it is read only here, so an early
            // release still lets the pop-in and the bounce finish.
            if (skip) state = RISE;
            break;
        case RISE:
            // Runs once per flight, so only one emitter is made. Without the effect Stars stays
            // null and TRAIL_END finishes at once.
            if (!rising_) {
                rising_ = true;
                TEffectPtr effect = gResManager ? gResManager->GetEffect("EFFECT_TROPHY_STAR_01") : nullptr;
                if (effect) {
                    Stars = TEmitter::Create(x, y, effect, 0);
                    if (Effects) Effects->AddEmitter(Stars);
                } else {
                    LogWrite("Trophy effect missing: EFFECT_TROPHY_STAR_01; the picture flies without stars",
                             LOG_WARNING, "trophies");
                }
                // From full strength the glow is gone after 1 / 0.02 = 50 units of dt, halfway
                // through the rise.
                glow_state = 0;
            }
            // The scale sets the length of the rise: 0.2 / 0.002 = 100 units of dt, which carries
            // the picture from (711, 320) to (691, 290) while its shadow offset grows from 2 to
            // about 72.
            scale += 0.002f * dt;
            x -= 0.2f * dt;
            y -= 0.3f * dt;
            if (Stars) {
                Stars->x = x;
                Stars->y = y;
            }
            shadow += 0.7f * dt;
            if (scale >= 1.2f) {
                scale = 1.2f;
                state = FALL;
                if (gVillage && gVillage->Panel && gVillage->Panel->Button_TROPHY)
                    gVillage->Panel->Button_TROPHY->blink = 1;
                if (CurrentStage() == 4) TDialogVillage::Create(1015, 3000, 0);
            }
            break;
        case FALL:
            // Shrinking from 1.2 to 0 takes 120 units of dt, in which the picture turns 4 x 120 =
            // 480 degrees.
            scale -= 0.01f * dt;
            angle += angle_speed * dt;
            x += dx * dt;
            y += dy * dt;
            if (Stars) {
                Stars->x = x;
                Stars->y = y;
            }
            if (shadow >= 2) shadow -= 0.2f * dt;
            if (scale <= 0) {
                state = TRAIL_END;
                // Cleared before the stars have died out, so the panel's TROPHY button answers
                // again while the trail is still fading.
                gTrophyImageShowing = 0;
            }
            break;
        case TRAIL_END:
            if (Stars) Stars->GenerationStop = 1;
            if (!Stars || Stars->Death) {
                // Read before the removal because RemovedFromManager sets ended_ too; read
                // afterwards, it could keep FlightEnded from running.
                const bool first = !ended_;
                if (gWidgetManager) gWidgetManager->RemoveWidget(keep);
                ended_ = true;
                if (first) FlightEnded();
            }
            break;
        default:
            break;
    }
    return 0;
}

void TTrophyImage::FlightEnded() {
    // name is the picture's image id, not the key of a trophy in gTrophyList.
    if (gVillage) gVillage->TrophyLanded(name);
}

int TTrophyImage::Draw() {
    if (state == WAITING || !image) return 0;
    PushGraphicsState();
    // The shadow is 0.2 smaller than the picture and its offset shrinks with it: at scale 1.2 it
    // is drawn at 1.0, and at 0.2 or less not at all.
    const float s = std::clamp(scale - 0.2f, 0.0f, 1.0f);
    SetScale(s, s);
    ApplyColor(gColorNight);
    SetAlpha(0.3f);
    SetRotation(angle);
    if (s > 0) DrawImage(image, x + shadow * s, y + shadow * s);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetScale(scale, scale);
    if (scale > 0) DrawImage(image, x, y);
    if (Glow) {
        SetScale(1.4f, 1.4f);
        SetAlpha(glow_alpha);
        SetBlend(LIGHTBLEND);
        DrawImage(Glow, x - 115, y - 113);
    }
    PopGraphicsState();
    return 0;
}

// ---- the frame ----

int TTrophyWidget::AddedToManager() {
    Frame = ResImage("DIALOG_FRAME_04");
    // name must be set before the pop-up is listed, as ShowTrophyWidget does, because the picture
    // is loaded from it here.
    Trophy = TTrophyImage::Create(name);
    return 0;
}

// Trophy is kept: the picture is a widget of its own and may still be in flight when the frame
// goes.
int TTrophyWidget::RemovedFromManager() {
    Frame = nullptr;
    Updater = nullptr;
    return 0;
}

int TTrophyWidget::StartShow() {
    Updater = PopupSlide(shared_from_this());
    Updater->StartShow(4, 0.8f, 0.12f);
    return 0;
}

int TTrophyWidget::StartHiding() {
    // The rise asks for this every frame: the one slide starts over, rather
    // than a new one each time.
    if (!Updater) Updater = PopupSlide(shared_from_this());
    Updater->StartHiding();
    return 0;
}

int TTrophyWidget::Update(float dt) {
    auto keep = shared_from_this();
    if (Updater) Updater->Update(dt);
    // 1.1 is reached about 50 units of dt into the rise, so the frame leaves while the picture is
    // still lifting off it.
    if (Trophy && Trophy->state == TTrophyImage::RISE && Trophy->scale >= 1.1f) StartHiding();
    if (Updater && Updater->IsShowing() && Updater->Accel && Updater->Accel->Stopped && Trophy &&
        Trophy->state == TTrophyImage::WAITING) {
        Trophy->state = TTrophyImage::POP_IN;
        if (!sound) {
            PlaySound("SOUND_BRICK_FALL", 0, 1);
            sound = 1;
        }
    }
    if (Updater && Updater->IsHiding() && Updater->IsDeath() && gWidgetManager) gWidgetManager->RemoveWidget(keep);
    return 0;
}

int TTrophyWidget::Draw() {
    SetColor(255, 255, 255);
    DrawImage(Frame, 0, 0);
    return 0;
}

// Gathers the widgets first, since removing them while walking WidgetsList would change the list
// under the loop. Pictures are looked for separately because one may still be flying after its
// frame has gone; their removal does not run FlightEnded.
int TTrophyWidget::Clear() {
    if (!gWidgetManager) return 0;
    std::vector<TWidgetPtr> frames, pictures;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) {
        if (std::dynamic_pointer_cast<TTrophyWidget>(w)) frames.push_back(w);
        if (std::dynamic_pointer_cast<TTrophyImage>(w)) pictures.push_back(w);
    }
    for (const TWidgetPtr& w : frames) gWidgetManager->RemoveWidget(w);
    for (const TWidgetPtr& w : pictures) gWidgetManager->RemoveWidget(w);
    return 0;
}

TTrophyWidgetPtr ShowTrophyWidget(const std::string& imageId) {
    auto popup = std::make_shared<TTrophyWidget>();
    popup->name = imageId;
    popup->MouseSensetive = 0;
    if (gWidgetManager) gWidgetManager->AddWidget(popup);
    // The frame's picture is loaded when the pop-up is listed, so its size can be read only after
    // AddWidget; without a picture the size is 0 x 0.
    const int w = popup->Frame ? popup->Frame->width : 0, h = popup->Frame ? popup->Frame->height : 0;
    popup->Resize(TTrophyWidget::HIDDEN_X, TTrophyWidget::TOP_Y, w, h);
    popup->StartShow();
    return popup;
}

// Takes any widget or null. It only raises the flag; the picture acts on it once it is in SHOWN.
void ReleaseTrophyWidget(const TWidgetPtr& popup) {
    auto p = std::dynamic_pointer_cast<TTrophyWidget>(popup);
    if (p && p->Trophy) p->Trophy->skip = 1;
}
