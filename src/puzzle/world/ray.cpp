/*
 * Runs the claw's laser from charging to burn-out. The state set on TRay from outside asks for
 * idle or charging; Update then waits for the muzzle glow to reach its held state before it moves
 * on to firing by itself. While firing, Fire books the time used, picks one target under the claw
 * and passes it to HitBox or HitSegment, which need kHitCycle of beam before they do damage.
 * RayTime on a box or segment is the gTime when the beam first touched it, with 0 meaning
 * untouched. When the firing time is used up, Remove ends the ray and gives the claw its arcs
 * back.
 */
#include "puzzle/world/ray.h"

#include <algorithm>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/resources/res_manager.h"
#include "puzzle/blocks/block.h"
#include "puzzle/world/claw.h"
#include "puzzle/level/world_image.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/player.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/wall_effects.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/impulse.h"

namespace {

constexpr int kHitCycle = 500;    // ms of beam on a target per hit
constexpr int kSparkCycle = 200;  // ms between spark bursts at the target
constexpr float kBeamBottom = 650;
constexpr int kMaxCharge = 100;   // ms of firing time one update may use

// The claw's connector: where the emitter hangs.
bool ConnectorAt(float& cx, float& cy) {
    // On false cx and cy are left as they were, so callers set them to 0 first.
    if (!gPlayer || !gPlayer->Handle || !gPlayer->Handle->Connector) return false;
    cx = gPlayer->Handle->Connector->x;
    cy = gPlayer->Handle->Connector->y;
    return true;
}

const TColorPtr& Cream() { return gColorCream; }

void CreamFlash(float x, float y, float alpha) {
    TFlash::CreateFlash(static_cast<int>(x), static_cast<int>(y), 3.0f, alpha, Cream(), 3.0f, 0);
}

}  // namespace

// ---- TRayLight ----

TRayLightPtr TRayLight::Create(int lightClass) {
    auto l = std::make_shared<TRayLight>();
    l->MaxScale = 2.0f;
    l->Scale = 0;
    l->CurrentScale = 0;
    l->class_ = lightClass;
    return l;
}

int TRayLight::Update(float dt) {
    if (class_ == 0) {
        switch (state) {
        case 1:
            // The muzzle grows to MaxScale, stays full for 800 ms and then holds in state 3, where
            // the beam may start. It leaves state 3 only when TRay::Update sets 4 to fade it.
            Scale += ScaleSpeed * dt;
            if (Scale > MaxScale) {
                Scale = MaxScale;
                state = 2;
                UpdTime = gTime;
            }
            break;
        case 2:
            if (gTime > UpdTime + 800) state = 3;
            break;
        case 4:
            Scale -= ScaleSpeed * dt;
            if (Scale < 0) {
                Scale = 0;
                state = 0;
            }
            break;
        default:
            break;
        }
    } else if (class_ == 1) {
        // State 0 wipes both scales, so a glow that spends one update here grows again from
        // nothing. The hit point grows at twice the muzzle's rate.
        if (state == 0) {
            Scale = 0;
            CurrentScale = 0;
        } else if (state == 1) {
            Scale += 2 * ScaleSpeed * dt;
            if (Scale > MaxScale) {
                Scale = MaxScale;
                state = 2;
                UpdTime = gTime;
            }
        }
    }
    // The drawn size swings around Scale and turns at 10 percent to either side: with Scale 2 it
    // moves between about 1.8 and 2.2.
    CurrentScale += PulseState ? Speed * dt : -Speed * dt;
    if (CurrentScale < 0.9f * Scale) PulseState = 1;
    if (CurrentScale > 1.1f * Scale) PulseState = 0;
    return 0;
}

int TRayLight::Draw() {
    if (state == 0 || !gImageLight) return 0;
    PushGraphicsState();
    SetBlend(LIGHTBLEND);
    SetAlpha(0.5f);
    SetScale(CurrentScale, CurrentScale);
    SetColor(160, 160, 255);
    DrawImage(gImageLight, x, y);
    SetAlpha(0.7f);
    SetScale(CurrentScale / 2, CurrentScale / 2);
    SetColor(220, 220, 255);
    DrawImage(gImageLight, x, y);
    PopGraphicsState();
    return 0;
}

// ---- TRay ----

TRayPtr TRay::Create() {
    float cx = 0, cy = 0;
    ConnectorAt(cx, cy);
    auto r = std::make_shared<TRay>();
    r->Image = TAnimImage::Load2("IMAGE_LAZER", -1);
    r->Electro = TElectro::Create(static_cast<int>(cx), static_cast<int>(cy + 100), static_cast<int>(cx),
                                  static_cast<int>(kBeamBottom), 20);
    r->Electro->radius = 8.0f;
    r->Electro->width = 4.0f;
    r->Electro->ray = 1;
    r->Electro->hide();
    r->Drawable = 0;
    r->RayLifeTime = LIFE_TIME;
    r->Light = TRayLight::Create(0);
    r->Light2 = TRayLight::Create(1);
    if (gPlayer && gPlayer->Handle) {
        if (gPlayer->Handle->LeftElectro) gPlayer->Handle->LeftElectro->hide();
        if (gPlayer->Handle->RightElectro) gPlayer->Handle->RightElectro->hide();
    }
    // The box the claw held makes way for the emitter.
    if (gPlayer && gPlayer->box) {
        // This local reference keeps the box alive while it is taken out of the box list, the
        // trolley and the player. Leaving it in the trolley would make the trolley count a box
        // that is gone.
        TBlockPtr box = gPlayer->box;
        gPlayer->ReleasedCreatures += 1;
        box->Del();
        box->Light = nullptr;
        gPlayer->respawned = 0;
        gBlockList.Remove(box);
        if (gCurrentTrolley) gCurrentTrolley->Blocks.Remove(box);
        gPlayer->box = nullptr;
    }
    return r;
}

int TRay::Update(float dt) {
    float cx = 0, cy = 0;
    if (Death || !Light || !Light2 || !ConnectorAt(cx, cy)) return 0;  // ended, or no claw to hang from
    if (Effect) {
        // Elements 1 and 2 of the magnet are its x and y; rewriting them each update makes the
        // sparkles follow the claw.
        if (Effect->Magnet) {
            (*Effect->Magnet)[1] = cx;
            (*Effect->Magnet)[2] = cy + 50;
        }
        if (Effect->Death) Effect = nullptr;
    }
    Light->Update(dt);
    Light2->Update(dt);
    Light->x = cx;
    Light->y = cy + 105;
    switch (state) {
    case 0:
        // Letting go of the button wipes the burn times, so a half-burned box starts its 500 ms
        // over at the next shot.
        for (const auto& b : gBlockList)
            if (b->RayTime != 0) {
                b->RayApply = 0;
                b->RayTime = 0;
            }
        Light2->state = 0;
        StopSound("SOUND_RAY_START");
        StopSound("SOUND_RAY");
        if (Electro) Electro->hide();
        // Only a held glow starts to fade. One released while still growing or full runs on to
        // state 3 first, and a later idle update then fades it.
        if (Light->state == 3) Light->state = 4;
        break;
    case 1:
        // A new charge waits until an earlier glow has faded to state 0. Pressing again while the
        // glow still grows simply carries that charge on.
        if (Light->state == 0) {
            Light->state = 1;
            PlaySound("SOUND_RAY_START");
        }
        if (Light->state == 3) {
            state = 2;
            // Firing time is counted from here, so charging costs nothing.
            RayUpdTime = gTime;
            TScreenShake::CreateScreenShake(4, 0.5f);
            WallEmitter("EFFECT_SPARKING2", cx, cy + 110, 0);
            TFlash::CreateFlash(static_cast<int>(cx), static_cast<int>(cy + 110), 3.0f, 0.3f, Cream(), 3.0f, 0);
        }
        break;
    case 2:
        Fire(cx, cy);
        break;
    default:
        break;
    }
    return 0;
}

int TRay::Fire(float cx, float cy) {
    PlaySound("SOUND_RAY");  // not restarted while it still plays
    // At most one long frame's worth per update: time the puzzle screen spent
    // paused (its menu opened with the button still held) is not firing.
    RayTime += std::min(std::max(gTime - RayUpdTime, 0), kMaxCharge);
    // Moved up to now even when the cap cut the time: after a gap of 3000 ms only 100 are charged
    // and the other 2900 are forgotten.
    RayUpdTime = gTime;
    if (RayTime > RayLifeTime) {
        // The claw may hold the only reference: keep this ray alive until
        // its update returns.
        TRayPtr keep = gPlayer && gPlayer->Handle ? gPlayer->Handle->Ray : nullptr;
        Remove();
        if (gPlayer && gPlayer->Handle) gPlayer->Handle->Ray = nullptr;
        return 0;
    }
    if (Electro) {
        Electro->unhide();
        Electro->Position(static_cast<int>(cx), static_cast<int>(cy + 100), static_cast<int>(cx),
                          static_cast<int>(kBeamBottom));
    }
    // The topmost visible box under the beam; on equal heights the later one.
    TBlockPtr target;
    float bound = 10000;
    for (const auto& b : gBlockList) {
        if (b->hided || !b->Center) continue;
        const auto& c = *b->Center;
        // The box's reach is widened by 10 pixels on both sides: a centre at x 300 with radius 25
        // is hit while cx lies between 265 and 335, ends excluded.
        if (static_cast<int>(c.x - c.radius - 10) < cx && cx < static_cast<int>(c.x + c.radius + 10) &&
            c.y <= bound) {
            bound = c.y;
            target = b;
        }
    }
    // Burn time does not carry over: a box that had 400 ms of beam and then stops being the target
    // needs the full 500 again.
    for (const auto& b : gBlockList)
        if (b != target) {
            b->RayApply = 0;
            b->RayTime = 0;
        }
    // The target's height goes in as the limit, so that an obstacle above the box takes the beam
    // in its place. Without a box the limit is 10000, far below the screen.
    TPhysStaticPtr segment = TObstacle::RayHit(target ? target->Center->y : 10000.0f);
    if (segment) {
        // Hitting the segment may remove its obstacle: the walk goes on safely.
        for (const auto& o : gObstacleList)
            for (const auto& s : o->Statics) {
                if (s != segment) {
                    s->RayApply = 0;
                    s->RayTime = 0;
                } else {
                    HitSegment(*o, *s, cx);
                }
            }
    } else if (target) {
        HitBox(target);
    } else {
        Light2->state = 0;
    }
    return 0;
}

void TRay::SparkAt(float x, float y) {
    // One timer serves boxes and segments alike, so changing targets does not bring the sparks
    // sooner.
    if (gTime > UpdTime + kSparkCycle) {
        WallEmitter("EFFECT_SPARKING3", x, y, 0);
        UpdTime = gTime;
        CreamFlash(x, y, 0.3f);
    }
}

void TRay::HitSegment(TObstacle& o, TPhysEngine_Static& s, float cx) {
    // The beam is taken as a vertical line at cx over the screen's height. Where it misses the
    // segment there is no point to burn and the hit is dropped.
    TVectorPtr p = SegmentIntersection(TVector(cx, 0), TVector(cx, kScreenH), TVector(s.x1, s.y1), TVector(s.x2, s.y2));
    if (!p) return;
    if (s.RayTime == 0) {
        s.RayTime = gTime;
        Light2->state = 0;
    }
    s.RayApply = 1;
    if (Light2->state == 0) Light2->state = 1;
    Light2->x = p->x;
    Light2->y = p->y;
    SparkAt(p->x, p->y);
    if (gTime > s.RayTime + kHitCycle) {
        Light2->state = 0;
        CreamFlash(p->x, p->y, 0.4f);
        WallEmitter("EFFECT_SPARKING4", p->x, p->y, 0);
        s.RayApply = 0;
        // Back to untouched, so the next damage to this segment needs another full cycle of beam.
        s.RayTime = 0;
        o.hp -= 2;
        // With max_hp 9 the limit is 6: going from 9 to 7 keeps the image, and the next hit, to 5,
        // hides it.
        if (o.Anim && o.Image && o.hp < 2 * o.max_hp / 3) o.Image->hided = 1;
        WallEmitter("EFFECT_BRICK2", p->x, p->y, 1);
        if (o.hp <= 0) o.Remove();
    }
}

void TRay::HitBox(const TBlockPtr& b) {
    const float x = b->Center->x, y = b->Center->y;
    b->RayApply = 1;
    if (Light2->state == 0) Light2->state = 1;
    Light2->x = x;
    Light2->y = y;
    if (b->RayTime == 0) {
        // State 0 is set after the check above, not before it, so it lasts until the next Light2
        // update, which clears the scale. The hit after that starts the glow from nothing on the
        // new box.
        b->RayTime = gTime;
        Light2->state = 0;
    }
    SparkAt(x, y);
    if (gTime > b->RayTime + kHitCycle) {
        Light2->state = 0;
        CreamFlash(x, y, 0.4f);
        WallEmitter("EFFECT_SPARKING4", x, y, 0);
        b->RayApply = 0;
        b->RayTime = 0;
        b->TakeTicket();
        // The caller's target still holds the box, so b stays valid while it leaves the world.
        TBlock::Remove(b);
    }
}

int TRay::Remove() {
    StopSound("SOUND_RAY_START");
    StopSound("SOUND_RAY");
    PlaySound("SOUND_RAY_END");
    // Death makes Update return at once, which matters because the lights it would use are dropped
    // below.
    Death = 1;
    Image = nullptr;
    Light = nullptr;
    Light2 = nullptr;
    TElectro::Clear();  // every arc of the game goes with the beam
    Electro = nullptr;
    if (gPlayer && gPlayer->Handle) {
        auto& h = *gPlayer->Handle;
        auto arc = [](const TPhysParticlePtr& tip) {
            // A missing claw tip puts its arc at 0, 0 instead of failing.
            const int x = tip ? static_cast<int>(tip->x) : 0, y = tip ? static_cast<int>(tip->y) : 0;
            return TElectro::Create(x, y, x, y + 100, 4);
        };
        h.LeftElectro = arc(h.LeftClaw);
        h.RightElectro = arc(h.RightClaw);
    }
    return 0;
}

int TRay::Draw() {
    float cx = 0, cy = 0;
    if (!ConnectorAt(cx, cy)) return 0;
    if (Image && Image->Image) {
        if (Light && Light->state != 0) Image->Draw(cx, cy + 76);
        else DrawImage(Image->Image, cx, cy + 76, 0);
    }
    if (Light) Light->Draw();
    if (Light2) Light2->Draw();
    DrawOver();
    return 0;
}

void TRay::BarFill(float f, int& r, int& g, int& b) {
    r = g = b = 20;
    // The later tests override the earlier ones, so they must stay in rising order: 0.5 passes the
    // first two and ends yellow.
    if (f > 0) r = 182, g = 19, b = 34;
    if (f > 0.3f) r = 222, g = 201, b = 24;
    if (f > 0.6f) r = 20, g = 150, b = 20;
}

int TRay::DrawOver() {
    float cx = 0, cy = 0;
    if (!ConnectorAt(cx, cy)) return 0;
    // After 15000 of 30000 ms f is 0.5 and the bar is 30 of 60 pixels wide. RayTime can pass the
    // lifetime, so f may drop below 0, and then no fill is drawn.
    const float f = 1.0f - static_cast<float>(RayTime) / static_cast<float>(RayLifeTime);
    SetAlpha(0.4f);
    SetColor(10, 10, 30);
    DrawRect(cx - 29, cy + 47, 60, 6);
    SetAlpha(1);
    SetColor(20, 20, 20);
    DrawRect(cx - 31, cy + 45, 60, 6);
    int r, g, b;
    BarFill(f, r, g, b);
    SetColor(r, g, b);
    if (f > 0) DrawRect(cx - 31, cy + 45, f * 60, 6);
    SetColor(255, 255, 255);
    return 0;
}
