/*
 * Moves and draws the title screen's zeppelin and hopping figures, with motion scaled by dt and
 * longer waits measured against gTime. A zeppelin belongs to its caller, while a figure enters the
 * shared gMenuCreatureList as it is made. UpdateCreatures decides when to make one, steps the
 * listed figures and takes out those whose Update has set death. Within a figure, Update runs a
 * small state machine over jump_state, and Draw turns the resulting height and squash into a
 * picture.
 */
#include "frontend/main_menu/menu_creatures.h"

#include <algorithm>
#include <cmath>

#include "framework/core/color.h"
#include "framework/core/geometry.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "platform/random.h"

int gMenuCreatureTime = 0;
int gMenuCreatureWait = 0;
int gMenuCreatureBurstSize = 0;
int gMenuCreatureBurst = 0;
int gMenuCreatureCount = 0;

std::shared_ptr<TMenuZeppelin> TMenuZeppelin::Create() {
    auto z = std::make_shared<TMenuZeppelin>();
    if (gResManager) z->img = gResManager->GetImage("IMAGE_MAINMENU_ZEPPELIN");
    if (Rand(0, 1) != 0) {
        z->scale = 1.0f;
        z->dx = 0.4f;
        z->radius = 4.0f;
        z->x = -100;
        z->start_y = static_cast<float>(Rand(200, 300));
    } else {
        z->scale = 0.4f;
        z->dx = 0.1f;
        z->radius = 2.0f;
        z->x = 0;
        z->start_y = static_cast<float>(Rand(100, 400));
    }
    // Here dy is the turning speed of the sway angle, not a vertical speed; at 1 to 2 degrees per
    // unit of dt a full sway takes 180 to 360 units.
    z->dy = static_cast<float>(Rnd(1.0, 2.0));
    z->y = z->start_y;
    return z;
}

int TMenuZeppelin::Update(float dt) {
    if (death) return 0;
    y = start_y - radius * std::cos(angle * kDegToRad);
    x += dx * dt;
    angle += dy * dt;
    if (angle >= 360) angle = 0;
    // A near zeppelin covers -100 to 900 in about 2500 units of dt at 0.4, a far one 0 to 900 in
    // about 9000 at 0.1. From then on Update does nothing, so the owner has to look at death.
    if (x > 900) death = 1;
    return 0;
}

int TMenuZeppelin::Draw() {
    SetScale(scale, scale);
    DrawImage(img, x, y, 0);
    SetScale(1, 1);
    return 0;
}

std::shared_ptr<TMenuCreature> TMenuCreature::Create() {
    auto c = std::make_shared<TMenuCreature>();
    c->img = TAnimImage::Load2("IMAGE_GUI_DIALOG_REDRICE_BIG", -1);
    c->def_jump_impulse = static_cast<float>(Rnd(-3.5, -3.2));
    c->x = static_cast<float>(Rand(-50, 1));
    c->dx = static_cast<float>(Rnd(1.5, 1.7));
    c->jumps_num = Rand(2, 8);
    c->StopTime = Rand(2000, 6000);
    c->jump_scale = c->scale;
    c->jump_state = 1;
    c->birth = gTime;
    c->frame_upd = gTime;
    c->BlinkTime = gTime + Rand(500, 2000);
    gMenuCreatureList.AddLast(c);
    return c;
}

int TMenuCreature::JumpBack() {
    if (jump_back) return 0;
    dx = -dx;
    jump_back = 1;
    return 0;
}

int TMenuCreature::Update(float dt) {
    if (death || gTime < birth + wait) return 0;
    switch (jump_state) {
        case 1:
            // Scaling both the impulse and gravity makes the height of a hop follow the figure's
            // size while its duration stays the same. At scale 1, dt 1 and an impulse of -3.5 the
            // figure rises about 49 in 27 steps.
            jump_impulse = def_jump_impulse * scale;
            g_force = def_g_force * scale;
            jump_h = 0;
            jump_scale = 0.8f * scale;
            jump_state = 2;
            break;
        case 2: {
            x += dx * dt;
            jump_h += jump_impulse;
            jump_impulse += g_force * dt;
            if ((!jump_back && x > 900) || (jump_back && x < -100)) {
                death = 1;
                return 0;
            }
            // The figure leaves the ground squashed to 0.8 of its height and regains the rest over
            // 20 units of dt in the air.
            jump_scale = std::min(jump_scale + 0.01f * scale * dt, scale);
            // On the way down, the next step would reach or cross the ground.
            if (jump_impulse > 0 && jump_h + jump_impulse >= 0) {
                ++jumps;
                jump_state = 1;
                jump_scale = 0.9f * scale;
                scale_dy = 7.0f;
                if (jumps >= jumps_num) {
                    jump_state = 0;
                    Stop = gTime;
                }
            }
            break;
        }
        default:
            scale_dy = std::max(scale_dy - 0.9f * dt, 0.0f);
            jump_scale = std::min(jump_scale + 0.01f * scale * dt, scale);
            if (!Blink && gTime > BlinkTime) Blink = 1;
            if (Blink && gTime > BlinkTime + BlinkLifeTime) {
                Blink = 0;
                BlinkTime = gTime + Rand(500, 2000);
            }
            if (frame == 5 && gTime > Stop + StopTime && gTime - frame_upd > frame_time) {
                jumps_num = Rand(2, 8);
                jumps = 0;
                Stop = 0;
                Blink = 0;
                frame = 6;
                frame_upd = gTime;
                jump_state = 1;
            }
            break;
    }
    return 0;
}

int TMenuCreature::Draw() {
    SetScale(scale, jump_scale);
    const int f = Blink ? 9 : frame;
    const TImagePtr strip = img ? img->Image : nullptr;
    if (gColorNight) SetColor(gColorNight->r, gColorNight->g, gColorNight->b);
    // The shadow comes first, offset by 4 both ways and mostly transparent, so that the figure
    // covers it; it follows the hop along with the figure.
    SetAlpha(0.4f);
    DrawImage(strip, x + 4, y + jump_h + scale_dy + 4, f);
    SetColor(220, 220, 220);
    SetAlpha(1.0f);
    DrawImage(strip, x, y + jump_h + scale_dy, f);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    return 0;
}

int TMenuCreature::DrawCreatures() {
    for (const auto& c : gMenuCreatureList) c->Draw();
    return 0;
}

int TMenuCreature::UpdateCreatures(float dt) {
    if (!gMenuCreatureBurst) {
        if (gTime > gMenuCreatureTime + gMenuCreatureWait) {
            gMenuCreatureBurst = 1;
            gMenuCreatureWait = Rand(1500, 2500);
            gMenuCreatureTime = gTime;
            gMenuCreatureBurstSize = 0;
            gMenuCreatureCount = 0;
        }
    } else if (gTime > gMenuCreatureTime + gMenuCreatureWait) {
        gMenuCreatureWait = Rand(1500, 2500);
        gMenuCreatureTime = gTime;
        // The test comes before Create, so the turn that ends a burst still makes its figure. With
        // the burst size of 0 set above, the first due turn already ends the burst: one figure,
        // then a rest of 15000 to 20000.
        if (gMenuCreatureCount >= gMenuCreatureBurstSize) {
            gMenuCreatureBurst = 0;
            gMenuCreatureTime = gTime;
            gMenuCreatureWait = Rand(15000, 20000);
            gMenuCreatureCount = 0;
        }
        Create();
        ++gMenuCreatureCount;
    }
    for (const auto& c : gMenuCreatureList) {
        c->Update(dt);
        if (c->death) gMenuCreatureList.Remove(c);
    }
    return 0;
}

void ResetMenuCreatureGlobals() {
    gMenuCreatureList.Clear();
    gMenuCreatureTime = gMenuCreatureWait = gMenuCreatureBurstSize = 0;
    gMenuCreatureBurst = gMenuCreatureCount = 0;
}
