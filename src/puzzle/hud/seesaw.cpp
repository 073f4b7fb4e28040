/*
 * Simulates a two-ended board and two jumping heroes that drive each other in a loop. UpdateTop
 * moves the ends by dy until one reaches the ground, halts the board and marks the hero on the
 * other end for launch; UpdateCreatures flies that hero, and the speed it lands with becomes the
 * new dy. Start and Stop switch between rocking and levelling out. Init has to run before them, as
 * it sets the end positions and their limits.
 */
#include "puzzle/hud/seesaw.h"

#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/world/player.h"

namespace {

// Six puffs along the end that hit the ground, each at its own random x.
void DustAlong(int x, float y) {
    for (int i = 0; i < 6; ++i) EmitDust(x + Rand(25, 50), static_cast<int>(y + 50), 0);
}

// One hero's jump fields, so both heroes share one stepping routine.
struct THero {
    // These refer to TSwing's own fields, so StepHero can take the struct by value and still
    // change the hero; scale is a copy because it is read and not written.
    float& x;
    float& jump_h;
    float& jump_impulse;
    int& jump_state;
    float& g_force;
    float& jump_scale;
    float& scale_dy;
    float& dx;
    float scale;
};

void Recover(THero& h, float dt) {
    // At dt 1 the height climbs from 0.8 of the full scale back to 1 in about 20 updates after a
    // launch, and from 0.9 in about 10 after a landing.
    h.jump_scale += 0.01f * h.scale * dt;
    if (h.jump_scale > h.scale) h.jump_scale = h.scale;
}

// Steps one hero; true when it landed in this step.
bool StepHero(THero h, float def_jump_impulse, float def_g_force, float dt) {
    switch (h.jump_state) {
    case 0:
        // The 7 pixels of sinking set at the landing drain in about 10 updates at dt 1, in step
        // with the squash.
        h.scale_dy -= 0.7f * dt;
        if (h.scale_dy < 0) h.scale_dy = 0;
        Recover(h, dt);
        return false;
    case 1:
        // With -7, 0.3 and a scale of 0.45 the hero leaves at -3.15 and gains 0.135 per update, so
        // at dt 1 it is down again after about 47 updates.
        h.jump_impulse = def_jump_impulse * h.scale;
        h.g_force = def_g_force * h.scale;
        h.jump_state = 2;
        h.jump_h = 0;
        h.jump_scale = 0.8f * h.scale;
        // Successive jumps drift alternately left and right.
        h.dx = h.dx != 0 ? -h.dx : static_cast<float>(Rnd(-0.1, 0.1));
        return false;
    case 2: {
        h.x += h.dx * dt;
        h.jump_h += h.jump_impulse;  // a whole velocity step per update, by design
        h.jump_impulse += h.g_force * dt;
        Recover(h, dt);
        // Lands when this height and the next step's lie on either side of
        // the ground (or touch it). A sign test: comparing sums of floats for
        // equality could miss the ground for ever.
        float next = h.jump_h + h.jump_impulse;
        if (h.jump_h <= 0 && next >= 0) {
            h.jump_state = 0;
            h.jump_scale = 0.9f * h.scale;
            h.scale_dy = 7;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace

int TSwing::Init() {
    Top = ResImage("IMAGE_SWING_TOP");
    c1 = ResImage("IMAGE_REDRICE");
    c1b = ResImage("IMAGE_REDRICE_BLINK");
    c2 = ResImage("IMAGE_ELLO");
    c2b = ResImage("IMAGE_ELLO_BLINK");
    c1_BlinkTime = gTime + Rand(2000, 3000);
    c2_BlinkTime = gTime + Rand(2000, 3000);
    lx = -4;
    rx = 106;
    miny = 452;
    maxy = 475;
    ly = static_cast<float>(maxy);
    ry = static_cast<float>(miny);
    def_jump_impulse = -7;
    def_g_force = 0.3f;
    c1_x = static_cast<float>(lx + 12);
    c1_y = ly - 41;
    c2_x = static_cast<float>(rx + 12);
    c2_y = ry - 42;
    c1_jump_scale = c1_scale;
    return 0;
}

int TSwing::Start(float v) {
    float speed = gPlayer ? gPlayer->speed : 0;
    // A claw speed of 20 throws at -10; below 14 the limit of -7 takes over, so a slow claw still
    // makes the heroes jump.
    def_jump_impulse = -std::fabs(speed) / 2;
    if (def_jump_impulse > -7) def_jump_impulse = -7;
    if (state == REST || state == STOPPING) {
        // The lower end rises first, and a level board lifts its left end. While the board is
        // rocking dy is left alone, since the landings then set it.
        dy = ly >= ry ? -v : v;
        state = ROCKING;
    }
    return 0;
}

int TSwing::Stop() {
    // Comparing floats exactly works because UpdateTop assigns these very values when an end
    // reaches its limit. Once levelling has moved the ends off them, further calls change nothing.
    bool atEnd = ly == static_cast<float>(maxy) || ly == static_cast<float>(miny);
    if (atEnd && c1_jump_state == 0 && c2_jump_state == 0) {
        // Drops the push that the last landing gave, before the board has moved on it.
        dy = 0;
        state = STOPPING;
    }
    return 0;
}

int TSwing::Update(float dt) {
    UpdateTop(dt);
    UpdateCreatures(dt);
    return 0;
}

int TSwing::UpdateTop(float dt) {
    if (dy != 0) {
        ly += dy * dt;
        ry -= dy * dt;
        if (ly >= maxy) {
            ly = static_cast<float>(maxy);
            ry = static_cast<float>(miny);
            dy = 0;
            // The board now waits with dy at 0 until this hero lands. UpdateCreatures runs later
            // in the same update and takes up the launch at once.
            c2_jump_state = 1;
            DustAlong(lx, ly);
        }
        if (ly <= miny) {
            ly = static_cast<float>(miny);
            ry = static_cast<float>(maxy);
            dy = 0;
            c1_jump_state = 1;
            DustAlong(rx, ry);
        }
    }
    if (state == STOPPING) {
        // Within one step of level the two half-steps would cross and undo
        // each other for ever with a frame factor near 1: level out at once.
        if (std::fabs(ly - ry) <= dt) ly = ry;
        // From 475 and 452 the gap of 23 closes by dt per update, so levelling takes about 23
        // updates at dt 1.
        if (ly > ry) {
            ry += 0.5f * dt;
            ly -= 0.5f * dt;
        }
        if (ly < ry) {
            ly += 0.5f * dt;
            ry -= 0.5f * dt;
        }
        if (std::fabs(ly - ry) < 0.5f) {
            ly = ry;
            state = REST;
        }
    }
    // This is the height of the footing; the jump is kept apart in jump_h and added in Draw.
    c1_y = ly - 41;
    c2_y = ry - 42;
    return 0;
}

int TSwing::UpdateCreatures(float dt) {
    BlinkUpdate();
    THero h1{c1_x, c1_jump_h, c1_jump_impulse, c1_jump_state, c1_g_force, c1_jump_scale, c1_scale_dy, c1_dx, c1_scale};
    // A landing impulse is positive, meaning down, so it presses the hero's own end down. For hero
    // 2 the sign is turned because dy counts for the left end.
    if (StepHero(h1, def_jump_impulse, def_g_force, dt) && state == ROCKING) dy = c1_jump_impulse;
    THero h2{c2_x, c2_jump_h, c2_jump_impulse, c2_jump_state, c2_g_force, c2_jump_scale, c2_scale_dy, c2_dx, c2_scale};
    if (StepHero(h2, def_jump_impulse, def_g_force, dt) && state == ROCKING) dy = -c2_jump_impulse;
    return 0;
}

int TSwing::BlinkUpdate() {
    auto blink = [](int& flag, int& time) {
        if (gTime > time && Rand(0, 12) == 0 && flag == 0) flag = 1;
        // The 250 ms count from the due time and not from the moment the eyes close, so a blink
        // that begins 100 ms late lasts about 150 ms.
        if (gTime > time + 250 && flag != 0) {
            flag = 0;
            time = gTime + Rand(2000, 3000);
        }
    };
    blink(c1_Blink, c1_BlinkTime);
    blink(c2_Blink, c2_BlinkTime);
    return 0;
}

int TSwing::Draw() {
    const TImagePtr& hero1 = c1_Blink != 0 ? c1b : c1;
    const TImagePtr& hero2 = c2_Blink != 0 ? c2b : c2;
    // Both shadows are drawn before the board and the heroes so that they lie beneath them. The
    // squash changes the height alone; the width keeps the hero's scale.
    SetColor(20, 20, 20);
    SetAlpha(0.4f);
    SetScale(c1_scale, c1_jump_scale);
    if (hero1) DrawImage(hero1, c1_x + 5, c1_y + 5 + c1_jump_h + c1_scale_dy);
    SetScale(c2_scale, c2_jump_scale);
    if (hero2) DrawImage(hero2, c2_x + 5, c2_y + 5 + c2_jump_h + c2_scale_dy);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetAlpha(1);
    if (Top) {
        DrawImage(Top, static_cast<float>(lx), ly);
        DrawImage(Top, static_cast<float>(rx), ry);
    }
    SetScale(c1_scale, c1_jump_scale);
    if (hero1) DrawImage(hero1, c1_x, c1_y + c1_jump_h + c1_scale_dy);
    SetScale(c2_scale, c2_jump_scale);
    if (hero2) DrawImage(hero2, c2_x, c2_y + c2_jump_h + c2_scale_dy);
    SetScale(1, 1);
    return 0;
}
