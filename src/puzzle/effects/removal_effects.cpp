/*
 * Turns removed boxes and fired bonuses into short-lived visuals. Create builds and fills an
 * object and hands it to AddVisual; after that Update moves its state on, Draw shows that state,
 * and the object ends by setting its own Death. Ages are measured against gTime, while fades,
 * turns and size changes advance by dt. Box explosions share the corner pictures in gBoxParts,
 * which are fetched on first use. The time freeze also writes to the round: it raises a flag at
 * the start and pays back the frozen time at the end.
 */
#include "puzzle/effects/removal_effects.h"

#include <cmath>

#include "framework/core/color.h"
#include "framework/core/geometry.h"
#include "framework/core/graphics_state.h"
#include "framework/core/fps.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/round_state.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/trolleys.h"
#include "shell/app/resource_binding.h"

namespace {

// Corner pictures: [corner][variant], corners upper left, upper right, lower
// left, lower right; variants plain, steel, gold.
TImagePtr gBoxParts[4][3];
// Init pairs this table with gBoxParts by index, so both must keep the same corner and variant
// order.
const char* const kBoxPartIds[4][3] = {
    {"IMAGE_BOXPART_UL", "IMAGE_BOXPARTSTEEL_UL", "IMAGE_BOXPARTGOLD_UL"},
    {"IMAGE_BOXPART_UR", "IMAGE_BOXPARTSTEEL_UR", "IMAGE_BOXPARTGOLD_UR"},
    {"IMAGE_BOXPART_DL", "IMAGE_BOXPARTSTEEL_DL", "IMAGE_BOXPARTGOLD_DL"},
    {"IMAGE_BOXPART_DR", "IMAGE_BOXPARTSTEEL_DR", "IMAGE_BOXPARTGOLD_DR"},
};

float RndOf(const float (&range)[2]) { return static_cast<float>(Rnd(range[0], range[1])); }

}  // namespace

// Emptying the slots is enough to force a reload, because Init fills whichever slots are null and
// runs at the start of each TBoxExplode::Create.
void ResetRemovalEffects() {
    for (auto& corner : gBoxParts)
        for (auto& image : corner) image.reset();
}

// ---- box explosion ----

int TBoxExplode::Init() {
    for (int c = 0; c < 4; ++c)
        for (int v = 0; v < 3; ++v)
            if (!gBoxParts[c][v]) gBoxParts[c][v] = ResImage(kBoxPartIds[c][v]);
    return 0;
}

// A missing effect or box still gives a listed object, but its piece list is empty, so the first
// Update sets Death. The loop bound is inclusive: n of 2 or 3 makes three or four pieces. Each
// piece rolls its own corner, so one corner can appear twice.
std::shared_ptr<TBoxExplode> TBoxExplode::Create(const TBlockRef& box) {
    Init();
    auto e = std::make_shared<TBoxExplode>();
    e->List = std::make_shared<TList<TParticle>>();
    const TEffectPtr& t = gEffectBoxExplode;
    if (t && box) {
        const int n = Rand(2, 3);
        for (int i = 0; i <= n; ++i) {
            auto p = std::make_shared<TParticle>();
            p->TimeStart = gTime;
            p->x = box->RenderX + RndOf(t->PosX);
            p->y = box->RenderY + RndOf(t->PosY);
            p->angleSpeed = RndOf(t->Rotation);
            p->Speed = RndOf(t->Speed);
            p->Dir = RndOf(t->Dir);
            p->ScaleX = RndOf(t->ScaleX);
            p->ScaleY = p->ScaleX;
            // Scale holds its limits interleaved: entries 0 and 2 bound the starting size, 1 and 3
            // the final one. With {1, 0.2, 1.5, 0.4} a piece starts between 1 and 1.5 and ends
            // between 0.2 and 0.4.
            p->StartScale = static_cast<float>(Rnd(t->Scale[0], t->Scale[2]));
            p->EndScale = static_cast<float>(Rnd(t->Scale[1], t->Scale[3]));
            p->Lifetime = static_cast<int>(Rnd(t->Lifetime[0], t->Lifetime[1]));
            p->GravitationX = t->GravitationX;
            p->GravitationY = t->GravitationY;
            p->Color = t->Color;
            if (t->ShadowEnabled) {
                p->Shadow = 1;
                p->ShadowOffcet = Rand(static_cast<int>(t->Shadow[0]), static_cast<int>(t->Shadow[1]));
            }
            const int corner = Rand(0, 3);
            // Armour other than 1 or 2 falls back to plain, which keeps the index inside the three
            // variants.
            const int variant = box->armor == 1 ? 1 : box->armor == 2 ? 2 : 0;
            p->Image = gBoxParts[corner][variant];
            e->List->AddLast(p);
        }
    }
    return AddVisual(e);
}

int TBoxExplode::Update(float dt) {
    if (!List) return 0;
    // Below 70% of the target frame rate the pieces are dropped in one pass; for a target of 60
    // the limit is 42. Without a counter or a frame sync the check stays off.
    const bool slow = gFPSCounter && gFrameSync && gFPSCounter->averageFPS < 0.7f * gFrameSync->TargetFPS;
    for (auto it = List->begin(); it != List->end(); ++it) {
        // This copy of the pointer keeps the piece alive for its Update even when its link has
        // just left the list.
        TParticlePtr p = *it;
        if (slow) it.link()->Remove();
        p->Update(dt);
        if (p->TimeStart + p->Lifetime < gTime) it.link()->Remove();
    }
    if (List->IsEmpty()) {
        List.reset();
        Death = 1;
    }
    return 0;
}

int TBoxExplode::Draw() {
    if (!List) return 0;
    for (const TParticlePtr& p : *List) p->Draw(1.0f);
    return 0;
}

// ---- creature ----

int TCreature::Init(int px, int py, const TBlockRef& box) {
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    scale = 0.3f;
    // The side is rolled first and the speed range follows from it, so dx starts well away from
    // zero and its sign can choose the picture below.
    const bool right = Rand(0, 1) != 0;
    dx = right ? static_cast<float>(Rnd(4.5, 5.5)) : static_cast<float>(Rnd(-5.5, -4.5));
    dy = static_cast<float>(Rnd(-4.8, -4.3));
    g = static_cast<float>(Rnd(0.22, 0.27));
    angle = 0;
    angle_speed = static_cast<float>(Rnd(-0.4, 0.4));
    const bool flyingRight = dx > 0;
    const int kind = box ? box->class_ : 0;
    switch (kind) {
    case 1: image = flyingRight ? gImageCreature5 : gImageCreature5Back; break;
    case 2: image = flyingRight ? gImageCreature4 : gImageCreature4Back; break;
    case 4: image = flyingRight ? gImageCreature3 : gImageCreature3Back; break;
    case 5: image = flyingRight ? gImageCreature2 : gImageCreature2Back; break;
    case 6: image = flyingRight ? gImageCreature7Back : gImageCreature7; break;
    case 7: image = flyingRight ? gImageCreature6Back : gImageCreature6; break;
    default:
        if (kind == TBlock::BOSS && box->boss_class == TBlock::YETI) {
            // The yeti overrides the rolls: it flies right whichever side came up, and starts at
            // full size, so Update does not grow it.
            image = gImageCreature8;
            dx = 5.0f;
            scale = 1.0f;
        } else {
            image = flyingRight ? gImageCreature : gImageCreatureBack;
        }
    }
    return 0;
}

std::shared_ptr<TCreature> TCreature::Create(int x, int y, const TBlockRef& box) {
    auto c = std::make_shared<TCreature>();
    c->Init(x, y, box);
    return AddVisual(c);
}

int TCreature::Update(float dt) {
    // fmod keeps the sign of its first argument, so a creature turning backwards needs the extra
    // 360 to stay in the range from 0 to 360.
    angle = std::fmod(angle + angle_speed * dt, 360.0f);
    if (angle < 0) angle += 360.0f;
    if (scale < 1) scale += 0.002f * dt;
    // Drag pulls dx towards zero from either side; a speed of 5 is used up after about 167 units
    // of dt.
    if (dx > 0) dx -= 0.03f * dt;
    else dx += 0.03f * dt;
    // The upward start is worn down by g: with dy -4.5 and g 0.25 the climb stops after 18 units
    // of dt, and the fall then ends at y 850.
    dy += g * dt;
    x += dx;
    y += dy;
    if (y > 850) Death = 1;
    return 0;
}

int TCreature::Draw() {
    if (!image) return 0;
    SetRotation(angle);
    SetScale(scale, scale);
    SetBlend(ALPHABLEND);
    // The shadow is the same picture, dark and faint, drawn first so that the creature covers it.
    // Its offset follows the size: 6 pixels at scale 0.3, 20 at full size.
    SetColor(10, 10, 30);
    SetAlpha(0.3f);
    DrawImage(image, x + 20 * scale, y + 20 * scale);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImage(image, x, y);
    // No graphics state was pushed here, so scale and rotation are put back by hand for whatever
    // is drawn next.
    SetScale(1, 1);
    SetRotation(0);
    return 0;
}

// ---- stone ----

std::shared_ptr<TStone> TStone::Create(const std::string& imageId, int x, int y, float startScale, float endScale,
                                       int lifeTime) {
    auto s = std::make_shared<TStone>();
    s->Image = ResImage(imageId);
    s->x = static_cast<float>(x);
    s->y = static_cast<float>(y);
    s->TimeStart = gTime;
    s->LifeTime = static_cast<float>(lifeTime);
    s->StartScale = startScale;
    s->EndScale = endScale;
    // Update reads the array without a null check, so a stone always needs one. The fallback is
    // all zeros, which leaves steering off and lets the stone fly straight.
    s->Magnet = gEffectStone01 ? gEffectStone01->Magnet : std::make_shared<std::array<float, 6>>();
    return AddVisual(s);
}

int TStone::Update(float dt) {
    const auto& m = *Magnet;
    // m[0] switches steering on, m[1] and m[2] are the goal, m[3] caps the speed, m[4] scales the
    // turning and m[5] is the delay in ms after launch.
    if (m[0] != 0 && gTime > TimeStart + m[5]) {
        const float vx = Speed * std::sin(Dir * kDegToRad);
        const float vy = Speed * std::cos(Dir * kDegToRad);
        // Directions use sine for x and cosine for y, so 0 points along growing y and 90 along
        // growing x; atan2 takes x first to match. Subtracting the coming step aims from where the
        // stone will be.
        float target = std::atan2((m[1] - x) - vx * dt, (m[2] - y) - vy * dt) / kDegToRad;
        if (target < 0) target += 360.0f;
        const float distance = std::hypot(m[1] - x, m[2] - y);
        // Crossing the 0/360 seam would otherwise turn the stone the long way round. With Dir 350
        // and target 10 the target becomes 370, a turn of 20 instead of -340.
        if (Dir >= 0 && Dir <= 90 && target >= 270 && target <= 360) Dir += 360.0f;
        if (target >= 0 && target <= 90 && Dir >= 270 && Dir <= 360) target += 360.0f;
        Dir += (target - Dir) * 0.05f * m[4] * dt;
        // A stone already at its goal has arrived; no division by a zero distance.
        Speed = distance > 0 ? 1 + m[3] * 150 / distance : Speed;
        // Arrival is tested before the cap, so the uncapped speed sets the radius. With m[3] at
        // 10, a stone 40 pixels away has speed 38.5 and flies on, while at 39 it has about 39.5
        // and ends.
        if (distance < std::fabs(Speed)) Death = 1;
        if (Speed > m[3]) Speed = m[3];
    }
    x += Speed * std::sin(Dir * kDegToRad) * dt;
    y += Speed * std::cos(Dir * kDegToRad) * dt;
    angle += angleSpeed * dt;
    if (angle >= 360) angle -= 360;
    else if (angle <= -360) angle += 360;
    const float age = static_cast<float>(gTime - TimeStart);
    // LifeTime sets the pace of the resizing and does not end the stone. The size nears EndScale
    // without reaching it: from 1 to 0.5 with LifeTime 1000, it is 0.75 at age 1000 and 0.625 at
    // age 3000.
    const float span = LifeTime + age;
    Scale = span > 0 ? StartScale + (EndScale - StartScale) * age / span : StartScale;
    return 0;
}

int TStone::Draw() {
    if (!Image) return 0;
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetColor(255, 255, 255);
    SetScale(Scale, Scale);
    SetRotation(angle);
    DrawImage(Image, x, y);
    PopGraphicsState();
    return 0;
}

// ---- time freeze ----

int TTimeFreeze::Init() {
    Image = ResImage("IMAGE_CLOCK_FREEZE");
    alpha = 0;
    scale = 0;
    alpha_speed = 0.01f;
    scale_speed = 0.012f;
    BirthTime = gTime;
    LifeTime = 40000;
    state = 0;
    if (gEffectBonusFreeze && gGameInterface)
        gGameInterface->AddEmitter(TEmitter::Create(91, 205, gEffectBonusFreeze));
    // This flag stays up until state 4 in Update clears it.
    if (TRoundState* round = CurrentRound()) round->TimeFreeze = 1;
    return 0;
}

std::shared_ptr<TTimeFreeze> TTimeFreeze::Create() {
    auto f = std::make_shared<TTimeFreeze>();
    f->Init();
    return AddVisual(f);
}

int TTimeFreeze::Update(float dt) {
    if (RoundState().Paused) return 0;
    const int pausedTime = RoundState().PausedTime;
    // Only a fully shown picture can expire, and time spent paused moves the deadline back.
    if (gTime > BirthTime + LifeTime + pausedTime && state == 1) state = 2;
    switch (state) {
    case 0:
        alpha = std::min(1.0f, alpha + alpha_speed * dt);
        scale = std::min(1.0f, scale + scale_speed * dt);
        // The exact comparison works because min clamps both values to 1. Scale gets there after
        // about 83 units of dt, alpha after 100.
        if (alpha == 1 && scale == 1) state = 1;
        break;
    case 2:
        if (gEffectBonusFreeze && gGameInterface)
            gGameInterface->AddEmitter(TEmitter::Create(91, 205, gEffectBonusFreeze));
        state = 3;
        break;
    case 3:
        alpha = std::max(0.0f, alpha - alpha_speed * dt);
        // Scale shrinks at half speed, so when alpha runs out after 100 units the picture is still
        // at about 0.4 of its size.
        scale = std::max(0.0f, scale - 0.5f * scale_speed * dt);
        if (alpha == 0) state = 4;
        break;
    case 4:
        Death = 1;
        // The trolleys, the round timer and the paused total must move by the same LifeTime to
        // stay in step with each other.
        gTrolleyTimeShift += LifeTime;
        if (TRoundState* round = CurrentRound()) {
            round->Timer += LifeTime;
            round->PausedTime += LifeTime;
            round->TimeFreeze = 0;
        }
        break;
    default: break;
    }
    return 0;
}

int TTimeFreeze::Draw() {
    if (!Image) return 0;
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetScale(scale, scale);
    DrawImage(Image, 91, 228);
    PopGraphicsState();
    return 0;
}

// ---- resizer ----

std::shared_ptr<TResizer> TResizer::Create(const TBlockRef& box, float speed, float ammount) {
    auto r = std::make_shared<TResizer>();
    r->Block = box;
    r->speed = speed;
    r->ammount = ammount;
    return AddVisual(r);
}

// The field scale falls in a straight line and only decides when to stop; the group receives a
// factor per step. With speed 0.02, ammount 0.09 and dt 1 it ends on the fifth step at 0.90, while
// the factors multiply to about 0.904.
int TResizer::Update(float dt) {
    scale -= speed * dt;
    if (scale <= 1 - ammount) Death = 1;
    // A removed box keeps its group object; scaling it then changes nothing on screen.
    if (Block && Block->Group) Block->Group->Scale(1 - speed * dt);
    return 0;
}
