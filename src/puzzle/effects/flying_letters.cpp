/*
 * Flies a text in letter by letter: each character becomes its own visual, which curves in from
 * beyond a screen corner, shakes on landing, hovers for its hang time and then bursts. Update
 * carries a letter through these stages, using t for the flight, impulsed for the landing and
 * phase for the hover. With xPlode 1 the burst creates a second letter in mode 2, which skips the
 * stages and just falls while fading.
 */
#include "puzzle/effects/flying_letters.h"

#include <cmath>

#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/effects/particles.h"
#include "framework/text/bmfont.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "puzzle/hud/game_interface.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/flash.h"

namespace {

// Splits UTF-8 text into characters, so that a letter outside ASCII flies as
// one glyph. A stray continuation byte counts as a character of its own.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // Stops at the first byte that is not a continuation, so a cut-off sequence gives a
        // shorter piece and never swallows the next letter. At least one byte is taken, so the
        // loop always advances.
        size_t end = i + 1;
        while (end < text.size() && end < i + n && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

}  // namespace

TFlyingCharPtr TFlyingChar::CreateFlyingText(const std::string& text, int x, int y, int hangTime, float velocity,
                                             const std::shared_ptr<TBMFont>& font, int xPlode, int delay,
                                             int sound) {
    // BMTextWidth takes no font of its own, so this must be set before the letters are placed.
    SetBMFont(font);
    std::string before;
    for (const std::string& ch : Characters(text)) {
        const int px = static_cast<int>(x + BMTextWidth(before) + Rand(-2, 2));
        const int py = y + Rand(-2, 2);
        // Spreads the departures: 1000 ms with xPlode 1 becomes 900 to 1100, and 1200 ms with
        // xPlode 0 becomes 900 to 1500.
        const int hang = hangTime + (xPlode == 0 ? Rand(-300, 300) : Rand(-100, 100));
        CreateFlyingChar(ch, px, py, velocity, hang, font, xPlode, delay);
        before += ch;
    }
    if (sound) PlaySound("SOUND_FLYING_TEXT");
    // The letters live on as visuals; the caller gets null whatever was created.
    return nullptr;
}

TFlyingCharPtr TFlyingChar::CreateFlyingChar(const std::string& letter, int tx, int ty, float velocity,
                                             int hangTime, const std::shared_ptr<TBMFont>& font, int xPlode,
                                             int delay) {
    auto c = std::make_shared<TFlyingChar>();
    const int sx = Rand(1, 2) == 1 ? Rand(-20, 0) : Rand(kScreenW, kScreenW + 20);
    const int sy = Rand(1, 2) == 1 ? Rand(-20, 0) : Rand(kScreenH, kScreenH + 20);
    // A third of the straight distance, used on both axes to set the curve's two control points.
    // From (0, 0) to (300, 400) it is about 166.7, so before the random shift they are (166, 166)
    // and (133, 233).
    const float d = std::hypot(static_cast<float>(tx - sx), static_cast<float>(ty - sy)) / 3.0f;
    c->Coords[0] = sx;
    c->Coords[1] = sy;
    c->Coords[2] = static_cast<int>(sx < tx ? sx + Rand(-200, 200) + d : sx + Rand(-200, 200) - d);
    c->Coords[3] = static_cast<int>(sy < ty ? sy + Rand(-200, 200) + d : sy + Rand(-200, 200) - d);
    c->Coords[4] = static_cast<int>(sx < tx ? tx + Rand(-200, 200) - d : tx + Rand(-200, 200) + d);
    c->Coords[5] = static_cast<int>(sy < ty ? ty + Rand(-200, 200) - d : ty + Rand(-200, 200) + d);
    c->Coords[6] = tx;
    c->Coords[7] = ty;
    c->x = static_cast<float>(sx);
    c->y = static_cast<float>(sy);
    c->velocity = velocity;
    c->Char = letter;
    c->HangTime = hangTime;
    c->Font = font;
    c->xPlode = xPlode;
    c->t = 0;
    c->WaitTime = gTime + delay;
    // A falling letter starts at the target itself, thrown upwards and to either side; its curve
    // points go unused.
    if (xPlode == 2) {
        c->x = static_cast<float>(tx);
        c->y = static_cast<float>(ty);
        c->_dx = Rand(0, 1) ? static_cast<float>(Rnd(-5, -3)) : static_cast<float>(Rnd(3, 5));
        c->_dy = static_cast<float>(Rnd(-5, -3));
    }
    return AddVisual(c);
}

int TFlyingChar::Update(float dt) {
    if (gTime < WaitTime) return 0;
    if (xPlode == 2) {
        _dy += 0.2f;
        x += _dx * dt;
        y += _dy * dt;
        alpha -= 0.015f * dt;
        if (y > 650) {
            Death = 1;
            Remove();
        }
        return 0;
    }
    if (!impulsed && t < 1) {
        // Capped at exactly 1, because the landing test below compares for equality. At velocity
        // 0.02 and dt 1 the flight takes about 50 updates.
        t = std::min(1.0f, t + velocity * dt);
        // The position before the last step tells the landing which way the letter was moving.
        oldX = x;
        oldY = y;
        const float u = 1 - t;
        // Weights of a cubic Bezier curve, which add up to 1; at t = 0.5 they are 0.125, 0.375,
        // 0.375 and 0.125.
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * t * t * u, e = t * t * t;
        x = a * Coords[0] + b * Coords[2] + c * Coords[4] + e * Coords[6];
        y = a * Coords[1] + b * Coords[3] + c * Coords[5] + e * Coords[7];
    }
    if (t == 1 && !impulsed) {
        impulse = TImpulse::CreateImpulse(2.0f, 0.5f, 0.18f, 1);
        x = static_cast<float>(Coords[6]);
        y = static_cast<float>(Coords[7]);
        ImpulseX = x;
        ImpulseY = y;
        impulsed = 1;
        // The shake pushes on in the direction of arrival: a letter that came from the left gets
        // dx = 1.
        dx = oldX < x ? 1.0f : -1.0f;
        dy = oldY < y ? 1.0f : -1.0f;
    }
    // Still in flight: the impulse exists only from the landing on.
    if (!impulse) return 0;
    if (!impulse->Death) {
        x = ImpulseX + dx * impulse->impulse_strength;
        y = ImpulseY + dy * impulse->impulse_strength;
        return 0;
    }
    if (phase == 0) {
        // The hang time counts from the end of the shake, not from creation. From here dx and dy
        // are the hover's slow drift instead of the shake's signs.
        BirthTime = gTime;
        x = ImpulseX;
        y = ImpulseY;
        dx = static_cast<float>(Rnd(-0.05, 0.05));
        dy = static_cast<float>(Rnd(-0.1, 0.1));
        phase = 1;
    } else if (gTime > BirthTime + HangTime) {
        if (xPlode == 1) {
            // The replacement returns early in Update, so it never gets here to create another.
            CreateFlyingChar(Char, static_cast<int>(x), static_cast<int>(y), 0.02f, 0, Font, 2, 0);
            TFlash::CreateFlash(static_cast<int>(x), static_cast<int>(y), 2.2f, 0.4f, MakeColor(255, 255, 255),
                                1.0f, 0);
        } else {
            // Particles need both the effect and the interface, while the flash appears without
            // them.
            if (gEffectFlyingtext && gGameInterface)
                gGameInterface->AddEmitter(TEmitter::Create(x, y + 10, gEffectFlyingtext));
            TFlash::CreateFlash(static_cast<int>(x), static_cast<int>(y + 10), 1.5f, 0.35f,
                                MakeColor(255, 255, 255), 1.0f, 0);
        }
        Death = 1;
        Remove();
        return 0;
    } else {
        x += dx * dt;
        y += dy * dt;
    }
    // Turns the drift round once it is more than 2 pixels from the landing point, so the letter
    // hovers about its place.
    if (std::fabs(x - ImpulseX) > 2) dx = -dx;
    if (std::fabs(y - ImpulseY) > 2) dy = -dy;
    return 0;
}

int TFlyingChar::Draw() {
    if (gTime < WaitTime) return 0;
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    SetBMFont(Font);
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    BMDrawText(Char, x, y);
    return 0;
}

int TFlyingChar::Remove() {
    // Only releases the impulse; Update sets Death itself before calling this.
    impulse.reset();
    return 0;
}
