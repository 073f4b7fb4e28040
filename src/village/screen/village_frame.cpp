// The village screen's frame: update order, zooms, emitters and fireworks,
// clouds, the day, the weather, the scroll, the pointer and the drawing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/particles.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/fade_ends.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/visuals.h"
#include "shell/visuals/zoom.h"
#include "village/buildings/upgrades.h"
#include "village/buildings/upgrades.h"
#include "village/effects/camp_fire.h"
#include "village/scenes/gate.h"
#include "village/scenes/zeppelin.h"
#include "village/screen/day_cycle.h"
#include "village/screen/panel.h"
#include "village/screen/scenery_cover.h"
#include "village/screen/village_screen.h"
#include "village/village_hooks.h"
#include "village/village_view.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

// Scroll runs before UpdateZooms, so a Scroll_delta set by a zoom moves the view from the next
// frame on. In the same way UserInput sees the UserInputEnable that the zooms left behind in the
// frame before.
int TVillageMode::Update(float dt) {
    auto keep = shared_from_this();  // a hide from inside this frame is applied after it
    SharePanel();
    RainUpdate(dt);
    // The gate and the raid take whole units of dt: 1.7 reaches them as 1, and anything below 1 as
    // 0.
    if (State.Gate) State.Gate->Update(static_cast<int>(dt));
    if (State.Zeppelin) State.Zeppelin->Update(dt);
    UpdateMusic(dt);
    UserInput();
    TPolyAnim::UpdateAnim(dt);
    TVisuals::UpdateVisuals(dt);
    TUpgrade::UpdateUpgrades(dt);
    Scroll(dt);
    ParaziteModeUpdate(static_cast<int>(dt));
    UpdateZooms(dt);
    UpdateEmitters(dt);
    // Pause also marks the salute as over, which keeps this block from running again on the
    // following frames. With the game complete, the end of the salute is what leaves the village.
    if (State.Salute && !State.Salute->Pause && gTime > State.SaluteUpdTime + SaluteTime) {
        State.Salute->Pause = 1;
        if (State.GameComplete) {
            RequestScreen(kScreenNone, kScreenVillage);
            gVillageHooks.ShowGameComplete();
        }
    }
    // The two draws are independent, so one tick may add both clouds, one or neither. The timer
    // restarts in each case.
    if (gTime > CloudGenTime + CloudGenSpeed) {
        if (Rand(0, 1) == 1) TCloud::Create(-350, 0, 0, 1);
        if (Rand(0, 2) == 2) TCloud::Create(-350, 0, 1, 1);
        CloudGenTime = gTime;
    }
    TVillageCreature::UpdateCreatures(dt);
    if (State.CampFire) State.CampFire->Update(dt);
    return 0;
}

// Drives both zooms through the shared Closing_scale and Closing_speed: Closing enlarges the
// village until the game screen is asked for, Showing shrinks it back to 1. Both wait while a
// ScrollTo is under way (new_scroll).
int TVillageMode::UpdateZooms(float dt) {
    // PLAY pressed before the zoom-out has ended: the zoom-in takes over, as
    // the two moving one scale in turn would hold it still.
    if (State.Closing && State.Showing) {
        State.Showing = 0;
        Scroll_delta = 0;
        Scroll_delta_flag = 0;
    }
    if (State.Closing && !new_scroll) {
        State.UserInputEnable = 0;
        // The flag lets the drift be set once per zoom. From -2 it rises by 0.008 per unit of dt
        // and reaches zero after 250 units, so the view first slides one way and then slows.
        if (!Scroll_delta_flag) {
            Scroll_delta = -2.0f;
            Scroll_delta_flag = 1;
        }
        Scroll_delta += 0.008f * dt;
        // The speed grows as well as the scale. Starting at scale 1 and speed 0.004, about 116
        // units of dt take it past 2.0, and about 50 past the snow village's 1.3.
        Closing_scale += Closing_speed * dt;
        Closing_speed += 0.00008f * dt;
        const float threshold = gVillageType == VILLAGE_SNOW ? 1.3f : 2.0f;
        // PLAY while the showing's veil is still black goes in at once.
        const bool fadeDue = gFade && ((Closing_scale > threshold && !gFade->set) || (gFade->set && FadeIsBlack(*gFade)));
        // The condition stays true on later frames, so a change already fading must not be asked
        // for again.
        if (fadeDue && !ScreenChangeFading()) {
            // Held weakly because the callback runs later: if the village is gone by then, lock()
            // gives null and nothing happens.
            std::weak_ptr<TWidget> self = weak_from_this();
            RequestScreen(kScreenGame, kScreenVillage, {0.012f}, [self] {
                if (auto village = std::dynamic_pointer_cast<TVillageMode>(self.lock())) village->ZoomedIn();
            });
        }
    }
    if (State.Showing && !new_scroll) {
        State.UserInputEnable = 0;
        Scroll_delta = std::max(0.0f, Scroll_delta - 0.008f * dt);
        Closing_scale -= Closing_speed * dt;
        // The floor of 0.005 keeps the zoom moving, so it is sure to reach 1.
        Closing_speed = std::max(0.005f, Closing_speed - 0.0001f * dt);
        if (Closing_scale <= 1.0f) {
            // Set to exactly 1, since the last step may overshoot and SceneryCoverTop compares
            // with 1.0 to see whether the village is unscaled.
            Closing_scale = 1.0f;
            Closing_speed = 0.004f;
            if (gFade) gFade->set = 0;
            new_scroll = Scroll_delta_flag = 0;
            Scroll_delta = 0;
            State.Showing = 0;
            // Comes last because ScrollTo sets new_scroll, which the lines above clear.
            if (CurrentStage() == 11) ScrollTo(-160, 0.05f);
        }
    }
    return 0;
}

// Called back from the screen request. It puts scale, speed and scroll motion back to their
// resting values, so the next zoom starts from them.
void TVillageMode::ZoomedIn() {
    Closing_scale = 1.0f;
    State.Closing = 0;
    Closing_speed = 0.004f;
    if (gGame) {
        // The start is put off until the screen changes are through. gGame is tested again inside,
        // as it may have gone in the meantime.
        RunAfterScreenChanges([] {
            if (gGame) gGame->Start();
        });
    }
    Scroll_dx = Scroll_delta = 0;
    new_scroll = Scroll_delta_flag = 0;
}

int TVillageMode::UpdateEmitters(float dt) {
    for (const auto& e : State.Emitters) {
        for (const auto& p : e->Particles) {
            // A burst is due when a visible salute particle has outlived its Lifetime.
            if (!p->Salute || p->Hidden || gTime <= p->TimeStart + p->Lifetime) continue;
            p->Salute = 0;  // one burst per particle
            TEffectPtr effect = gResManager ? gResManager->GetEffect(p->SaluteEmitter) : nullptr;
            if (!effect) {
                LogWrite("Firework burst effect missing: " + p->SaluteEmitter, LOG_ERROR, "");
                continue;
            }
            auto burst = TEmitter::Create(p->x, p->y, effect, 0);
            // The colour is set on the effect, not on the burst. The end colour repeats the
            // start's r0, g0 and b0, so the hue holds and only the alpha runs from alpha[0] to
            // alpha[1].
            effect->Color->StartColor(Rand(80, 240), Rand(80, 240), Rand(80, 240), effect->alpha[0]);
            effect->Color->EndColor(effect->Color->r0, effect->Color->g0, effect->Color->b0, effect->alpha[1]);
            AddEmitter(burst);
            TFlash::CreateFlash(static_cast<int>(p->x), static_cast<int>(p->y), 4.0f, 0.4f, gColorWhite, 3.0f, 0);
        }
        // Keeps the emitter's clock level with gTime, so that the time spent paused does not count
        // as elapsed afterwards.
        if (Paused) e->OldTime = gTime;
        e->Update(dt);
        if (e->Death) State.Emitters.Remove(e);
    }
    return 0;
}

// ---- the day ----

int TVillageMode::NextDayTime() {
    static const int kFire[7] = {-1, 2, 0, 0, 1, 1, 1};  // the camp fire's state entering phase n+1
    const int old = State.Data.DayTime;
    // A phase outside MORNING1 to NIGHT is not stepped and never indexes kFire; the colours and
    // StartTime below are renewed all the same.
    if (old >= MORNING1 && old <= NIGHT) {
        State.Data.DayTime = FollowingDayPhase(old);
        // StarsTime is what DayStarsAlpha works from, so it has to change together with the phase:
        // cleared on leaving MORNING2, stamped on leaving DAY or NIGHT.
        if (old == MORNING2) StarsTime = 0;
        if (old == DAY || old == NIGHT) StarsTime = gTime;
        if (State.CampFire) State.CampFire->state = kFire[old];
    }
    // Has to follow the table lookup, whose value it overrides during the first stage.
    if (CurrentStage() == 1 && State.CampFire) State.CampFire->state = 0;
    // Reads Data.DayTime, so it comes after the step. CalcColor(0, 1) then puts both colours at
    // the very start of the new phase.
    SetDayColor();
    StartTime = gTime;
    DayColor->CalcColor(0, 1);
    State.VillageColor->CalcColor(0, 1);
    return 0;
}

int TVillageMode::SetDayColor() {
    // Both colours are dereferenced, so they must exist before the first call.
    SetDayPhaseColors(gVillageType, State.Data.DayTime, *DayColor, *State.VillageColor);
    return 0;
}

// Called from DrawStep rather than Update. The day clock only reports that the phase is over; the
// change itself is left to NextDayTime.
int TVillageMode::AdvanceDay() {
    TDayClock clock{State.Data.DayTime, StartTime, StarsTime, TimeStop, DayLength};
    if (AdvanceDayClock(clock, gTime, gVillageType, *DayColor, *State.VillageColor)) NextDayTime();
    return 0;
}

float TVillageMode::StarsAlpha() const { return DayStarsAlpha(State.Data.DayTime, gTime, StarsTime, DayLength, TimeStop); }

// ---- the weather ----

int TVillageMode::RainUpdate(float dt) {
    const int stage = CurrentStage();
    if (stage == 17 && gVillageType == VILLAGE_DESERT && RainEffect) {
        // Stops new drops and lets go of the pointer. The emitter is still in the village's list,
        // where UpdateEmitters removes it once it is dead.
        RainEffect->GenerationStop = 1;
        RainEffect = nullptr;
        return 0;
    }
    if (stage < 3) return 0;
    if (RainEffect) {
        if (std::abs(RainAngle - RainTargetAngle) >= 1) {
            // The turn is made in whole units: a dt of 1.9 counts as 1.
            if (RainAngle < RainTargetAngle) RainAngle = RainAngle + static_cast<int>(1.0f * dt);
            if (RainAngle > RainTargetAngle) RainAngle = RainAngle - static_cast<int>(1.0f * dt);
        }
        if (RainEffect->Config) {
            // The drops fall within a fan five wide that ends at the current angle.
            RainEffect->Config->Dir[0] = static_cast<float>(RainAngle - 5);
            RainEffect->Config->Dir[1] = static_cast<float>(RainAngle);
        }
        if (gTime > RainUpdTime + RainTime) {
            // The wind shifts by at most 10 at a time and stays within 35 either way: from 30 the
            // draw is 20 to 40, and a 38 becomes 35. It then holds for a short or a long spell.
            RainTargetAngle = std::min(35, std::max(-35, Rand(RainAngle - 10, RainAngle + 10)));
            RainUpdTime = gTime;
            RainTime = Rand(0, 1) ? Rand(2, 3) * 1000 : Rand(6, 8) * 1000;
        }
        // Only the making of drops stops here. The pointer is kept until the emitter is dead, and
        // until then no new shower can begin.
        if (gTime > RainGenTime + RainLifeTime) RainEffect->GenerationStop = 1;
        if (RainEffect->Death) RainEffect = nullptr;
        return 0;
    }
    // Both spans count from RainGenTime, the start of the last shower. A shower makes drops for
    // 20000 to 50000 and the next is due after 80000 at the earliest, so at least 30000 lie
    // between them.
    if (gTime > RainGenTime + RainStartTime) {
        RainGenTime = gTime;
        RainLifeTime = Rand(2, 5) * 10000;
        RainStartTime = Rand(0, 1) ? Rand(8, 10) * 10000 : Rand(20, 24) * 10000;
        const bool snow = gVillageType == VILLAGE_SNOW;
        const TEffectPtr& effect = snow ? gEffectSnow : gEffectRain;
        if (effect) {
            RainEffect = TEmitter::Create(0, 0, effect, 0);
            AddEmitter(RainEffect);
        } else {
            // RainGenTime has already been restarted, so a missing effect is logged once per due
            // shower and not on every frame.
            LogWrite(std::string("Village effect missing: ") + (snow ? "EFFECT_SNOW" : "EFFECT_RAIN") +
                         "; the shower falls without drops",
                     LOG_ERROR, "");
        }
    }
    return 0;
}

// ---- scrolling ----

int TVillageMode::ScrollTo(float x, float maxSpeed) {
    // Returns 0 when a scroll has been started and 1 when the view is already within Scroll_speed
    // of x. The scroll buttons are hidden in both cases.
    if (Panel) {
        if (Panel->Button_SCROLL_LEFT) Panel->Button_SCROLL_LEFT->SetHided(1);
        if (Panel->Button_SCROLL_RIGHT) Panel->Button_SCROLL_RIGHT->SetHided(1);
    }
    new_scroll_x = x;
    new_scroll_max_speed = maxSpeed;
    if (std::fabs(Scroll_x - x) >= Scroll_speed) {
        new_scroll = 1;
        return 0;
    }
    return 1;
}

int TVillageMode::Scroll(float dt) {
    if (new_scroll) {
        if (gMouse) gMouse->FreeMove = 0;
        const float d = std::fabs(Scroll_x - new_scroll_x);
        // Ends the scroll once what is left is no more than the current speed, or 1. The remaining
        // Scroll_dx then runs out through the drag below.
        if (d <= std::fabs(Scroll_dx) || d <= 1.0f) {
            new_scroll = 0;
            if (gMouse) gMouse->FreeMove = 1;
        } else {
            // The push is the distance over 800, at least 0.05, with the caller's cap applied
            // last: 400 away with a cap of 0.05 gives 0.05, not 0.5. Against the drag that settles
            // at about 0.575 per unit of dt.
            const float s = std::min(std::max(d / 800, 0.05f), new_scroll_max_speed);
            Scroll_dx += Scroll_x < new_scroll_x ? s : -s;
        }
    } else if (!State.Closing && State.UserInputEnable) {
        // Past an edge and still heading outwards, the speed is braked harder. This is no clamp,
        // so the view may glide a little beyond the limit.
        if ((Scroll_x > max_scroll_x && Scroll_dx > 0) || (Scroll_x < min_scroll_x && Scroll_dx < 0)) Scroll_dx *= 0.9f;
    }
    Scroll_dx *= 0.92f;
    // Left out during a ScrollTo, whose first push from rest would be wiped out: 0.05 after the
    // drag is 0.046, below 0.2 at a dt of 1.
    if (!new_scroll && std::fabs(Scroll_dx * dt) < 0.2f) Scroll_dx = 0;
    // The zoom's drift is added apart from Scroll_dx, so the drag does not wear it down.
    Scroll_x += Scroll_dx * dt + Scroll_delta * dt;
    return 0;
}

// The raids (ParaziteModeStart, ParaziteModeUpdate, ParaziteModeEnd) are in raid.cpp.

// ---- the pointer ----

int TVillageMode::UserInput() {
    if (!gMouse) return 0;
    if (!State.UserInputEnable) {
        // Puts the plain cursor back, or the one last chosen would stay on screen while input is
        // off.
        gMouse->Init(32512, "IMAGE_GUI_CURSOR_01", 1);
        return 0;
    }
    // Comes first, so that the hovered and dragged creatures tested below are this frame's.
    TVillageCreature::UserInput();
    TNode::InputNode();
    if (gHoveredCreature || gDraggedCreature)
        gMouse->Init(32649, "IMAGE_GUI_CURSOR_02", 2);
    else
        gMouse->Init(32512, "IMAGE_GUI_CURSOR_01", 1);
    // Overrides the cursor chosen above while a villager is held over ground he cannot stand on.
    // Over a building the check is skipped.
    if (gDraggedCreature && !gHoveredUpgrade &&
        !TVillageCreature::CheckWalkability(gDraggedCreature->x, gDraggedCreature->y))
        gMouse->Init(32648, "IMAGE_GUI_CURSOR_03", 0);
    return 0;
}

// ---- drawing ----

namespace {
// The village's own origin: the scroll at the zoom, in whole pixels while
// the zoom stands still.
void VillageOrigin(const TVillageMode& v) {
    // SceneryCoverTop works out its offset by the same rule, so the two must change together: at
    // rest -12.7 becomes -12, during a zoom the fraction is kept for smooth motion.
    const float ox = (v.State.Closing || v.State.Showing) ? v.Scroll_x : std::trunc(v.Scroll_x);
    SetOrigin((ox + gWidgetOffsetX) * v.Closing_scale, gWidgetOffsetY);
}

// The first row the scenery paints over this frame (see SceneryCoverTop);
// the clip's bottom for a view without short cuts.
int CoverTop(const TVillageMode& v) {
    if (v.View->ShortCuts()) return SceneryCoverTop(v);
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    return vy + vh;
}

// Each pass sets the whole drawing state it draws with, so any pass may be
// drawn alone.
void PassState(const TVillageMode& v, const TColorPtr& color, float scale) {
    VillageOrigin(v);
    SetAlpha(1);
    if (color) color->Set();
    else SetColor(255, 255, 255);
    SetBlend(ALPHABLEND);
    SetScale(scale, scale);
}

// The sky, the stars and the clouds behind are drawn only above the rows
// the scenery paints over.
void DrawSky(TVillageMode& v) {
    DrawAboveRow(CoverTop(v), [&] {
        PassState(v, v.DayColor, v.Closing_scale);
        if (v.Sky) TileImage(v.Sky, 0, 0);
    });
}

void DrawStars(TVillageMode& v) {
    const float stars = v.StarsAlpha();
    // A negative alpha means no stars at this hour.
    if (stars < 0 || !v.Night_Sky) return;
    DrawAboveRow(CoverTop(v), [&] {
        PassState(v, v.DayColor, v.Closing_scale);
        // Replaces the scrolled origin, so the stars stay put while the village moves.
        SetOrigin(gWidgetOffsetX, gWidgetOffsetY);
        SetBlend(LIGHTBLEND);
        SetAlpha(stars);
        TileImage(v.Night_Sky, 0, 0);
    });
}

// The clouds of one layer that can reach the clip rectangle above row
// `bottom`, each turned about its middle by any angle. A cloud is drawn
// whole under the clip as it stands: a stretched copy cut at another edge
// may be sampled a pixel apart.
void DrawClouds(const TVillageDrawView& view, int layer, int bottom) {
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    const int above = std::min(vh, bottom - vy);
    if (above <= 0) return;
    const float z = VillageZoom();
    PushGraphicsState();
    for (const TVisualsPtr& visual : gVisualsList) {
        auto cloud = std::dynamic_pointer_cast<TCloud>(visual);
        if (!cloud || cloud->Over != layer) continue;
        const TImagePtr& img = cloud->image;
        if (!img) continue;
        // The farthest a turned pixel gets from the anchor, scaled.
        const float reach = (std::hypot(std::max(img->handleX, img->width - img->handleX),
                                        std::max(img->handleY, img->height - img->handleY)) + 1) *
                            std::fabs(cloud->scale * z);
        // Narrowed for the two tests only, so that a cloud lying wholly below the row is passed
        // over; the full clip is back before anything is drawn.
        SetViewport(vx, vy, vw, above);
        const bool body = view.BoxOnView(cloud->x * z, cloud->y * z, 0, 0, 0, 0, 1, 1, reach);
        // The shadow has its own height, shadow_y, and can be in view when the cloud is not.
        const bool shadow = cloud->shadow && cloud->shadow_alpha > 0 &&
                            view.BoxOnView(cloud->x * z, cloud->shadow_y * z, 0, 0, 0, 0, 1, 1, reach);
        SetViewport(vx, vy, vw, vh);
        if (body || shadow) cloud->Draw();
    }
    PopGraphicsState();
}

void DrawBackClouds(TVillageMode& v) {
    TCloud::SetCloudsColor(v.State.VillageColor);
    PassState(v, v.DayColor, v.Closing_scale);
    DrawClouds(*v.View, 0, CoverTop(v));
}

// The pieces above the covering band are blended as they stand; the band
// itself comes from its kept copy where it has held still.
void DrawScenery(TVillageMode& v) {
    const float cs = v.Closing_scale;
    PassState(v, v.State.VillageColor, cs);
    const int backs = gVillageType == VILLAGE_SNOW ? 3 : 1;
    const auto pieces = [&] {
        for (int i = 0; i < backs; ++i)
            if (v.Back[i]) DrawImage(v.Back[i], v.back_x[i] * cs, v.back_y[i] * cs);
    };
    if (!v.SceneryBand) v.SceneryBand = std::make_shared<TSceneryBand>();
    const int top = CoverTop(v);
    // After true the rows from top down are already on screen and only those above are blended.
    // After false nothing has been drawn, so the pieces are drawn in full.
    if (v.SceneryBand->Draw(v, top, pieces)) DrawAboveRow(top, pieces);
    else pieces();
}

void DrawAnimsUnder(TVillageMode& v) {
    PassState(v, v.State.VillageColor, v.Closing_scale);
    TPolyAnim::DrawAnim(0);
}

void DrawBuildings(TVillageMode& v) {
    PassState(v, v.State.VillageColor, v.Closing_scale);
    TUpgrade::DrawUpgrades(*v.View);
}

void DrawPortal(TVillageMode& v) {
    const float cs = v.Closing_scale;
    PassState(v, v.State.VillageColor, cs);
    const TImagePtr portal[5] = {nullptr, v.portal_stone_1, v.portal_stone_2, v.portal_stone_3, v.portal_broken};
    // Portal_state indexes the array directly, hence the range test; 0 draws no portal. The broken
    // one, 4, has a place of its own at (468, 455).
    if (v.State.Data.Portal_state >= 1 && v.State.Data.Portal_state <= 4 && portal[v.State.Data.Portal_state]) {
        const float px = v.State.Data.Portal_state == 4 ? 468.0f : 517.0f, py = v.State.Data.Portal_state == 4 ? 455.0f : 450.0f;
        DrawImage(portal[v.State.Data.Portal_state], px * cs, py * cs);
    }
    if (v.State.Gate) v.State.Gate->Draw();
}

void DrawCampFire(TVillageMode& v) {
    if (!v.State.CampFire) return;
    PassState(v, v.State.VillageColor, v.Closing_scale);
    v.State.CampFire->Draw();
}

void DrawVillagers(TVillageMode& v) {
    PassState(v, v.State.VillageColor, v.Closing_scale);
    TVillageCreature::DrawCreatures(*v.View);
}

void DrawShadows(TVillageMode& v) {
    const float cs = v.Closing_scale;
    PassState(v, v.State.VillageColor, cs);
    TUpgrade::DrawUpgradesShadows(*v.View);
    if (gVillageType == VILLAGE_SNOW && v.Bridge) DrawImage(v.Bridge, 733 * cs, 307 * cs);
}

void DrawAnimsOver(TVillageMode& v) {
    PassState(v, v.State.VillageColor, v.Closing_scale);
    TPolyAnim::DrawAnim(1);
}

void DrawRoofs(TVillageMode& v) {
    PassState(v, v.State.VillageColor, v.Closing_scale);
    TUpgrade::DrawOver(*v.View);
    TUpgrade::DrawRents();
}

void DrawCampFireLight(TVillageMode& v) {
    if (!v.State.CampFire) return;
    PassState(v, v.State.VillageColor, 1);
    v.State.CampFire->DrawLight();
}

void DrawEmittersUnder(TVillageMode& v) {
    // The scale stays at 1 because each emitter is handed the zoom and applies it itself.
    PassState(v, v.State.VillageColor, 1);
    for (const auto& e : v.State.Emitters)
        if (e->DrawUnder) e->Draw(v.Closing_scale);
}

void DrawZeppelin(TVillageMode& v) {
    if (!v.State.Zeppelin) return;
    PassState(v, v.State.VillageColor, 1);
    v.State.Zeppelin->Draw();
}

void DrawFrontClouds(TVillageMode& v) {
    PassState(v, v.State.VillageColor, 1);
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    // These lie over the scenery, so no row is cut off: the limit is the clip's own bottom.
    DrawClouds(*v.View, 1, vy + vh);
}

void DrawVisualsPass(TVillageMode& v) {
    PassState(v, nullptr, 1);
    TVisuals::DrawVisuals_Under();
    TVisuals::DrawVisuals();
}

void DrawEmittersOver(TVillageMode& v) {
    PassState(v, nullptr, 1);
    for (const auto& e : v.State.Emitters)
        if (!e->DrawUnder) e->Draw(v.Closing_scale);
}

void DrawVisualsOver(TVillageMode& v) {
    PassState(v, nullptr, 1);
    TVisuals::DrawVisuals_Over();
}

void DrawRedScreen(TVillageMode& v) {
    if (v.RedScreenAlpha <= 0 || !v.RedScreen) return;
    PassState(v, nullptr, 1);
    SetAlpha(v.RedScreenAlpha);
    // Cancels the scroll that is in the origin: with Scroll_x at -120 the veil is drawn at 120 and
    // lands at the left edge again.
    DrawImage(v.RedScreen, -v.Scroll_x, 0);
}

}  // namespace

const std::vector<TVillageDrawPass>& VillageDrawPasses() {
    // The order is the painting order, each pass covering those before it, so moving a row changes
    // what hides what.
    static const std::vector<TVillageDrawPass> passes = {
        {"sky", DrawSky},
        {"stars", DrawStars},
        {"clouds behind", DrawBackClouds},
        {"scenery", DrawScenery},
        {"animations under", DrawAnimsUnder},
        {"buildings", DrawBuildings},
        {"portal and gate", DrawPortal},
        {"camp fire", DrawCampFire},
        {"villagers", DrawVillagers},
        {"shadows and bridge", DrawShadows},
        {"animations over", DrawAnimsOver},
        {"roofs and rents", DrawRoofs},
        {"camp fire light", DrawCampFireLight},
        {"emitters under", DrawEmittersUnder},
        {"zeppelin", DrawZeppelin},
        {"clouds in front", DrawFrontClouds},
        {"visuals", DrawVisualsPass},
        {"emitters over", DrawEmittersOver},
        {"visuals over", DrawVisualsOver},
        {"red screen", DrawRedScreen},
    };
    return passes;
}

// Kept apart from Draw, so that drawing alone neither moves the day on nor reorders the villagers.
int TVillageMode::DrawStep() {
    AdvanceDay();
    TVillageCreature::SortCreatureList();
    return 0;
}

int TVillageMode::Draw() {
    if (State.Zeppelin) {
        // The zeppelin's width gives the height of a strip centred on row 300: at 200 the view
        // runs from row 200 to row 400. The passes read this clip when they decide what to leave
        // out.
        const int w = static_cast<int>(State.Zeppelin->width);
        SetViewport(0, 300 - w / 2, 800, w);
    } else {
        SetViewport(0, 0, 800, 600);
    }
    for (const TVillageDrawPass& pass : VillageDrawPasses()) pass.draw(*this);
    // Leaves plain state and the full view for whatever is drawn after the village.
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    SetViewport(0, 0, 800, 600);
    return 0;
}
