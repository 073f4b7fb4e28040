#include "puzzle/world/claw.h"

#include <algorithm>
#include <cmath>

#include "framework/core/clamped_numbers.h"
#include "framework/core/geometry.h"
#include "framework/effects/particles.h"
#include "framework/effects/textured_poly.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/world/ray.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/flash.h"

namespace {

constexpr float kLinkRange = 130;  // beyond this the arcs let go of a falling box
constexpr float kCableHalfWidth = 4;
// How far the claw may swing either way on its connector, in degrees.
constexpr float kSwingLimit = 30;


TPhysParticlePtr Part(const TPhysGroupPtr& g, const char* name) {
    return g ? TPhysEngine_Particle::Find(g, name) : nullptr;
}

// An emitter of the effect at (x, y), handed to the game interface; with a
// speed range of its own when one is given.
void Emit(const char* id, float x, float y, const float* speedX = nullptr) {
    if (!gResManager || !gGameInterface) return;
    TEffectPtr effect = gResManager->GetEffect(id);
    if (!effect) return;
    TEmitterPtr e = TEmitter::Create(x, y, effect, 0);
    if (speedX) e->SetSpeedXRange(speedX[0], speedX[1]);
    gGameInterface->AddEmitter(e);
}

void Flash(float x, float y, float scale, float alpha, const TColorPtr& color, float speed) {
    TFlash::CreateFlash(TruncToPixel(x), TruncToPixel(y), scale, alpha, color, speed, 0);
}

// The joint angle between two segments: the mean taken the short way round,
// so a cable looping back across 180 degrees does not fold over.
float MeanAngle(float a, float b) {
    float d = b - a;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return a + d / 2;
}

}  // namespace

std::shared_ptr<THandle> THandle::Create(float x, float y) {
    auto h = std::make_shared<THandle>();
    h->Load();
    h->Position(x, y);
    h->LimitSwing();
    h->Color = gColorWhite;
    return h;
}

int THandle::Load() {
    TPhysEngine* engine = WorldPhysics();
    if (!engine) return 0;
    Cable = engine->LoadGroup(OpenResourceStream("data/world/cable.xml"), "");
    LeftCablePart = Part(Cable, "particle");
    RightCablePart = Part(Cable, "particle(11)");
    if (!LeftCablePart || !RightCablePart)
        LogError("[THandle ERROR : Load] data/world/cable.xml lacks its end particles", "Claw");
    if (LeftCablePart) LeftCablePart->static_ = 1;
    if (RightCablePart) RightCablePart->static_ = 1;
    if (Cable) Cable->Position(350, 15, 0);
    if (LeftCablePart) LeftCablePart->Position(200, 0);

    Group = engine->LoadGroup(OpenResourceStream("data/world/handle.xml"), "");
    LeftClaw = Part(Group, "particle(2)");
    RightClaw = Part(Group, "particle");
    Connector = Part(Group, "particle(3)");
    if (!LeftClaw || !RightClaw || !Connector) {
        LogError("[THandle ERROR : Load] data/world/handle.xml lacks the claw's particles", "Claw");
        LeftClaw = RightClaw = Connector = nullptr;
    }
    auto arcAt = [](const TPhysParticlePtr& tip) {
        const int tx = tip ? TruncToPixel(tip->x) : 0, ty = tip ? TruncToPixel(tip->y) : 0;
        return TElectro::Create(tx, ty, tx, ty + 100, 4);
    };
    LeftElectro = arcAt(LeftClaw);
    RightElectro = arcAt(RightClaw);
    if (Connector) Connector->static_ = 1;
    CableTex = ResImage("Image_Cable_Tex");
    return 0;
}

void THandle::LimitSwing() {
    TPhysEngine* engine = WorldPhysics();
    if (!engine || !Group || !Connector) return;
    // A claw that stops dead at full speed (at a limit of the rail, or turned
    // back at once, as a hand shaking the mouse does) would swing on over the
    // top of its connector, or fold until its tips cross, and hang turned
    // over with its box. Each tip has its own stop: a pinned point on the
    // line from the connector through the tip's place at rest, moved with the
    // connector, and a link from there that only holds the tip from going
    // further. The point lies where that link meets the tip's arm square on
    // at kSwingLimit degrees either way, so that at the limit the link turns
    // the tip back along its swing rather than pulling it in towards the
    // connector (which the arm, relaxed in the same pass, would undo); and a
    // tip that strays to the other side of the claw is far beyond its reach
    // and is pulled back to its own side. The point is light, so that the
    // tip takes all but a hundredth of the correction.
    LeftRestX = LeftClaw->x - Connector->x;
    LeftRestY = LeftClaw->y - Connector->y;
    RightRestX = RightClaw->x - Connector->x;
    RightRestY = RightClaw->y - Connector->y;
    // Tips that hang on one line with the connector have no sides to keep.
    if (!(std::fabs(RightRestX * LeftRestY - RightRestY * LeftRestX) > 0)) {
        LogError("[THandle ERROR : LimitSwing] the claw's tips hang in line with its connector", "Claw");
        return;
    }
    const float out = 1 / std::cos(kSwingLimit * kDegToRad), reach = std::tan(kSwingLimit * kDegToRad);
    struct TSide {
        TPhysParticlePtr& stop;
        const TPhysParticlePtr& tip;
        float x, y;
    };
    for (const TSide& side : {TSide{LeftSwingStop, LeftClaw, LeftRestX, LeftRestY},
                              TSide{RightSwingStop, RightClaw, RightRestX, RightRestY}}) {
        side.stop = TPhysEngine_Particle::Create(Group, Connector->x + side.x * out, Connector->y + side.y * out, engine);
        if (!side.stop) continue;
        side.stop->static_ = 1;
        side.stop->mass = 0.01f;
        side.stop->Rename("swing stop");
        TPhysConstraintPtr link = TPhysEngine_Constraint::Create(Group, side.stop, side.tip, engine);
        if (!link) continue;
        link->ctype = TPhysEngine::PULL;
        link->length = std::hypot(side.x, side.y) * reach;
        link->Rename("swing stop");
    }
}

void THandle::PlaceSwingStops() {
    if (!Connector) return;
    const float out = 1 / std::cos(kSwingLimit * kDegToRad);
    if (LeftSwingStop) LeftSwingStop->Position(Connector->x + LeftRestX * out, Connector->y + LeftRestY * out);
    if (RightSwingStop) RightSwingStop->Position(Connector->x + RightRestX * out, Connector->y + RightRestY * out);
}

void THandle::RightItself() {
    // Only a claw with its stops knows how it hangs at rest.
    if (!LeftSwingStop || !RightSwingStop || !Connector || !LeftClaw || !RightClaw) return;
    const float lx = LeftClaw->x - Connector->x, ly = LeftClaw->y - Connector->y;
    const float rx = RightClaw->x - Connector->x, ry = RightClaw->y - Connector->y;
    // Seen from the connector the tips keep the order they hang in at rest,
    // and neither swings a quarter turn from its place, three times what its
    // stop allows. Written so that a tip at no number at all counts as turned.
    const bool inOrder = (rx * ly - ry * lx) * (RightRestX * LeftRestY - RightRestY * LeftRestX) > 0;
    const bool leftSide = lx * LeftRestX + ly * LeftRestY > 0, rightSide = rx * RightRestX + ry * RightRestY > 0;
    if (inOrder && leftSide && rightSide) return;
    LeftClaw->Position(Connector->x + LeftRestX, Connector->y + LeftRestY);
    RightClaw->Position(Connector->x + RightRestX, Connector->y + RightRestY);
}

int THandle::Remove() {
    if (Group) Group->Remove();
    if (Cable) Cable->Remove();
    Group = Cable = nullptr;
    Connector = LeftClaw = RightClaw = LeftCablePart = RightCablePart = nullptr;
    LeftSwingStop = RightSwingStop = nullptr;
    if (LeftElectro) gElectroList.Remove(LeftElectro);
    if (RightElectro) gElectroList.Remove(RightElectro);
    LeftElectro = RightElectro = nullptr;
    return 0;
}

int THandle::Position(float x, float y) {
    if (Group) Group->Position(x, y, 0);
    if (RightCablePart) RightCablePart->Position(x, y);
    return 0;
}

int THandle::Translate(float dx, float dy) {
    if (Group) Group->Translate(dx, dy);
    if (RightCablePart) RightCablePart->Translate(dx, dy);
    return 0;
}

bool THandle::Pose(float& angle, float& mx, float& my) const {
    if (!LeftClaw || !RightClaw) return false;
    angle = std::atan2(RightClaw->y - LeftClaw->y, RightClaw->x - LeftClaw->x) / kDegToRad;
    mx = (LeftClaw->x + RightClaw->x) / 2;
    my = (LeftClaw->y + RightClaw->y) / 2;
    return true;
}

int THandle::Move(float dx, float dy) {
    if (Connector) Connector->Move(dx, dy);
    if (RightCablePart) RightCablePart->Move(dx, dy);
    // Wherever the connector went (the player may also have set it in place).
    PlaceSwingStops();
    RightItself();
    Sparks(dx);
    if (Ray) return 0;  // the ray hides the arcs
    UpdateArcs();
    return 0;
}

void THandle::Sparks(float dx) {
    const float speed = std::fabs(dx);
    bool spark = Rand(1, 20) == 1 && speed >= 5;
    if (!spark) spark = Rand(1, 9) == 1 && speed >= 10;
    if (!spark || !LeftClaw || !RightClaw) return;
    const float sx = (LeftClaw->x + RightClaw->x) / 2;
    const float range[2] = {-dx / 20, -dx / 10};  // sparks fly against the motion
    Emit("EFFECT_SPARKING", sx, 15, range);
    Flash(sx, 15, 2.0f, 0.25f, gColorCream, 3.0f);
}

void THandle::UpdateArcs() {
    float a, mx, my;
    if (!Pose(a, mx, my) || !LeftElectro || !RightElectro) return;
    const float across = (a + 90) * kDegToRad;
    const int arx = TruncToPixel(mx + 58 * std::cos(across) + 30 * std::cos(a * kDegToRad));
    const int ary = TruncToPixel(my + 58 * std::sin(across) + 30 * std::sin(a * kDegToRad) - 20);
    const int alx = TruncToPixel(mx + 58 * std::cos(across) + 28 * std::cos((a + 180) * kDegToRad));
    const int aly = TruncToPixel(my + 58 * std::sin(across) + 28 * std::sin((a + 180) * kDegToRad) - 20);

    // A box whose particles are gone (never built, or a damaged box) holds no arcs.
    const TBlock* b = ElectroBlock.get();
    if (b && (!b->Center || !b->UpLeft || !b->UpRight)) {
        ElectroBlock = nullptr;
        b = nullptr;
    }
    if (!b) {
        LeftElectro->Position(alx, aly, TruncToPixel(mx + 10), TruncToPixel(my + 40));
        RightElectro->Position(arx, ary, TruncToPixel(mx - 10), TruncToPixel(my + 40));
        LeftElectro->radius = RightElectro->radius = 4;
        return;
    }
    const TPhysEngine_Particle& c = *b->Center;
    const TPhysEngine_Particle& ul = *b->UpLeft;
    const TPhysEngine_Particle& ur = *b->UpRight;
    const float d = std::hypot(c.x - mx, c.y - my);
    LeftElectro->Position(alx, aly, TruncToPixel(ul.x), TruncToPixel(ul.y + 10));
    RightElectro->Position(arx, ary, TruncToPixel(ur.x), TruncToPixel(ur.y + 10));
    LeftElectro->radius = RightElectro->radius = 7 * d / kLinkRange;
    if (Rand(1, 10) == 1) {
        Flash(ur.x, ur.y, 1.0f, 0.2f, gColorWhite, 4.0f);
        Flash(ul.x, ul.y, 1.0f, 0.2f, gColorWhite, 4.0f);
    }
    if (d > kLinkRange) {
        Flash(ur.x, ur.y, 1.5f, 0.3f, gColorWhite, 2.0f);
        Flash(ul.x, ul.y, 1.5f, 0.3f, gColorWhite, 2.0f);
        Emit("EFFECT_ELECTRO", ur.x, ur.y);
        Emit("EFFECT_ELECTRO", ul.x, ul.y);
        ElectroBlock = nullptr;
    }
}

int THandle::DrawCable() {
    if (!Cable || !Cable->frstc) return 0;
    std::vector<TPhysEngine_Constraint*> chain;
    for (TPhysEngine_Constraint* c = Cable->frstc.get(); c; c = c->nxt.get())
        if (c->p1 && c->p2) chain.push_back(c);
    if (chain.empty()) return 0;
    auto angleOf = [](const TPhysEngine_Constraint* c) {
        return std::atan2(c->p2->y - c->p1->y, c->p2->x - c->p1->x) / kDegToRad;
    };
    if (CableTex) MidHandleImage(CableTex);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    SetRotation(0);
    const float w = kCableHalfWidth;
    float a0 = angleOf(chain[0]);
    std::vector<float> quad(16);
    for (size_t i = 0; i < chain.size(); ++i) {
        const TPhysEngine_Particle& p1 = *chain[i]->p1;
        const TPhysEngine_Particle& p2 = *chain[i]->p2;
        const float own = angleOf(chain[i]);
        const float a1 = i + 1 < chain.size() ? MeanAngle(own, angleOf(chain[i + 1])) : own;
        if (i == 0) a0 = own;
        const float s0 = std::sin(a0 * kDegToRad), c0 = std::cos(a0 * kDegToRad);
        const float s1 = std::sin(a1 * kDegToRad), c1 = std::cos(a1 * kDegToRad);
        const float A[2] = {p1.x + w * s0, p1.y - w * c0}, C[2] = {p1.x - w * s0, p1.y + w * c0};
        const float B[2] = {p2.x + w * s1, p2.y - w * c1}, D[2] = {p2.x - w * s1, p2.y + w * c1};
        // Flat shadow, shifted down and right.
        SetColor(20, 20, 20);
        SetAlpha(0.4f);
        DrawPoly({B[0] + 3, B[1] + 3, A[0] + 3, A[1] + 3, C[0] + 3, C[1] + 3, D[0] + 3, D[1] + 3});
        SetColor(255, 255, 255);
        SetAlpha(1);
        quad = {B[0], B[1], 1, 0, A[0], A[1], 0, 0, C[0], C[1], 0, 1, D[0], D[1], 1, 1};
        DrawTexturedPoly(CableTex, quad, 0);
        a0 = a1;
    }
    return 0;
}

int THandle::Draw() {
    const TImagePtr& hover = gImageHover;
    SetColor(255, 255, 255);
    float a = 0, mx = 0, my = 0;
    if (!Ray) {
        if (Pose(a, mx, my)) {
            SetRotation(a);
            if (hover) DrawImage(hover, mx, my - 50, 0);
            if (const TImagePtr& lamp = gImageHoverLamp) {
                ApplyColor(Color ? Color : gColorWhite);
                SetAlpha(0.8f);
                DrawImage(lamp, mx, my - 50, 0);
            }
            SetColor(255, 255, 255);
        }
    } else if (Connector && hover) {
        SetRotation(0);
        DrawImage(hover, Connector->x, Connector->y - 15, 0);
    }
    SetRotation(0);
    SetAlpha(1);
    if (Ray) Ray->Draw();
    return 0;
}
