#include "puzzle/world/player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/core/clamped_numbers.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/round_state.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/pushers.h"
#include "puzzle/world/ray.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/chain_lights.h"

std::shared_ptr<TPlayer> gPlayer;

namespace {

constexpr float kMiddle = 390;  // where the claw rests when the mouse lets go

bool CountsNewBoxes(int type) { return type == 1 || type == 10 || type == 100 || type == 4 || type == 6; }
bool WaveType(int type) { return type == 2 || type == 4 || type == 20 || type == 200; }

// A box that left the field while the claw held it (the round reset deletes
// every box) is let go: the claw never holds a box the field no longer has.
void ForgetRemovedBox(std::shared_ptr<TBlock>& box) {
    if (box && !gBlockList.FindLink(box)) box = nullptr;
}

// The length of the group's link between two of its particles: the shape
// it is held to (for a box just scaled, before its particles have followed);
// 0 without one.
float LinkLength(const TPhysGroupPtr& group, const TPhysParticlePtr& a, const TPhysParticlePtr& b) {
    if (!group || !a || !b) return 0;
    for (const TPhysEngine_Constraint* c = group->frstc.get(); c; c = c->nxt.get())
        if ((c->p1 == a && c->p2 == b) || (c->p1 == b && c->p2 == a)) return c->length;
    return 0;
}

}  // namespace

void TPlayer::ShowLampColor(int c) {
    if (c < 1 || c > 7 || !Handle) return;
    Handle->Color = TBlock::ColorOfClass(c);
}

int TPlayer::Load() {
    x = 270;
    y = 32;
    maxSpeed = 14;
    MaxX = 540;
    MinX = 238;
    time = gTime;
    Handle = THandle::Create(270, 32);
    Handle->Translate(120, 0);
    Aim = ResImage("IMAGE_AIM");
    return 0;
}

namespace {

int AddWithin(int value, int add, int most) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) + add, 0, most));
}

}  // namespace

void TPlayer::AddScores(int points) { scores = AddWithin(scores, points, kMaxPlayerScores); }

void TPlayer::AddMoney(int coins) { money = AddWithin(money, coins, kMaxPlayerMoney); }

int TPlayer::Init() {
    ForgetRemovedBox(box);
    if (!box) NewBox();
    return 0;
}

int TPlayer::Update(float dt) {
    ForgetRemovedBox(box);
    const TPhysParticlePtr connector = Handle ? Handle->Connector : nullptr;
    // Claw speed.
    const float old = speed;
    if (enabled || enable_hover) {
        speed += (gMouse ? gMouse->dx : 0) / 5;
    } else if (connector) {
        // Back to the middle; the cable's end follows the connector.
        if (std::fabs(connector->x - kMiddle) < 3) {
            const float snap = kMiddle - connector->x;
            connector->Translate(snap, 0);
            if (Handle->RightCablePart) Handle->RightCablePart->Translate(snap, 0);
        }
        speed = connector->x < kMiddle ? 3.0f : connector->x > kMiddle ? -3.0f : 0.0f;
    }
    if (speed == old) speed /= 1.6f;
    const float limit = static_cast<float>(maxSpeed);
    if (speed > limit) speed = limit;
    if (speed < -limit) speed = -limit;
    if (connector && (connector->x + speed > static_cast<float>(MaxX) || connector->x + speed < static_cast<float>(MinX)))
        speed = 0;
    if (Handle) Handle->Move(speed, 0);

    const bool rayHeld = Handle && Handle->Ray;
    if (rayHeld) Handle->Ray->Update(dt);

    // Right click: the held box swaps between the current and the next colour.
    if (gMouse && gMouse->Bt2Hit && box) {
        if (box->class_ == CurrentBlockClass) {
            box->class_ = NextBlockClass;
            ShowLampColor(CurrentBlockClass);
        } else if (box->class_ == NextBlockClass) {
            box->class_ = CurrentBlockClass;
            ShowLampColor(NextBlockClass);
        }
        if (box->Group) box->Group->class_ = box->class_;
    }

    HoldBox();

    if (gMouse && gMouse->Bt1Hit && gTime > time + 600 && enabled) {
        if (Handle && Handle->Ray) Handle->Ray->state = 1;
        ReleaseBox(dt);
    }
    // The ray lasts while the button is held: released, or let go as the
    // window lost the focus.
    if (Handle && Handle->Ray && gMouse && !gMouse->Bt1Down && Handle->Ray->state != 0) {
        Handle->Ray->state = 0;
        PlaySound("SOUND_RAY_END");
    }
    if (gTime > time + 500 && respawned == 0 && !(Handle && Handle->Ray)) NewBox();
    if (WaveType(GameType())) WaveBoxes();
    if (enabled && gMouse) gMouse->Center();
    return 0;
}

void TPlayer::HoldBox() {
    if (!box || !Handle || !Handle->LeftClaw || !Handle->RightClaw) return;
    if (!box->Center || !box->UpLeft || !box->UpRight) return;
    const TPhysEngine_Particle& L = *Handle->LeftClaw;
    const TPhysEngine_Particle& R = *Handle->RightClaw;
    const float mx = (L.x + R.x) / 2, my = (L.y + R.y) / 2;
    box->Center->Position(static_cast<float>(TruncToPixel(mx)), static_cast<float>(TruncToPixel(my) + 80));
    if (heldJaw_ <= 0 || heldSide_ <= 0 || !box->DownLeft || !box->DownRight) {
        box->UpLeft->Position(L.x + 13, L.y + 60);
        box->UpRight->Position(R.x - 13, R.y + 60);
    } else {
        // The box hangs upright below the tips' midpoint, its upper corners
        // 60 below the tips and 13 in from them as under a claw hanging
        // level, and its lower corners held with them. Placed after each tip,
        // it would stretch with a jaw that a hard swing stretches for a
        // moment, shear with a tilted claw and fold with one turned over;
        // held by their links alone, the lower corners would trail behind.
        const float half = heldJaw_ / 2 - 13;
        box->UpLeft->Position(mx - half, my + 60);
        box->UpRight->Position(mx + half, my + 60);
        box->DownLeft->Position(mx - half, my + 60 + heldSide_);
        box->DownRight->Position(mx + half, my + 60 + heldSide_);
    }
    box->UpLeft->mass = 0.1f;
    box->Center->mass = 4.0f;
    box->UpRight->mass = 0.1f;
}

void TPlayer::NewBox() {
    if (!Handle || !Handle->LeftClaw || !Handle->RightClaw || !Handle->Connector) return;
    auto b = std::make_shared<TBlock>();
    b->class_ = TBlock::GenerateClass();
    if (CurrentBlockClass != 0) b->class_ = CurrentBlockClass;
    if (NextBlockClass != 0) b->class_ = NextBlockClass;
    CurrentBlockClass = b->class_;
    NextBlockClass = TBlock::GenerateClass();
    ShowLampColor(NextBlockClass);

    b->Load(OpenResourceStream("data/world/box.xml"));
    const TPhysEngine_Particle& L = *Handle->LeftClaw;
    const TPhysEngine_Particle& R = *Handle->RightClaw;
    if (b->Group) {
        b->Group->Rotate(static_cast<float>(TruncToInt(std::atan2(R.y - L.y, R.x - L.x) * 180 / 3.14159265358979)));
        b->Group->class_ = b->class_;
    }
    b->Position(Handle->Connector->x, Handle->Connector->y + 80, 0);
    if (b->Group) b->Group->Scale(0.55f);
    // The shapes the hold keeps: the box's side and the claw's jaw at rest.
    heldSide_ = LinkLength(b->Group, b->UpLeft, b->DownLeft);
    heldJaw_ = LinkLength(Handle->Group, Handle->LeftClaw, Handle->RightClaw);
    if (b->Center) b->Center->static_ = 1;
    if (b->UpLeft) {
        b->UpLeft->Position(L.x + 12, L.y + 60);
        b->UpLeft->static_ = 1;
    }
    if (b->UpRight) {
        b->UpRight->Position(R.x - 12, R.y + 60);
        b->UpRight->static_ = 1;
    }
    // The lower corners are held as well (see HoldBox).
    for (const TPhysParticlePtr& p : {b->DownLeft, b->DownRight})
        if (p && heldSide_ > 0 && heldJaw_ > 0) p->static_ = 1;
    box = b;
    Handle->ElectroBlock = b;
    gBlockList.AddLast(b);
    respawned = 1;
    if (CountsNewBoxes(GameType()) && gBlockReleasedCount != 0 && gWorld) gWorld->CreaturesToRelease += 1;
}

void TPlayer::WaveBoxes() {
    const int r = Rand(1, 90);
    if (!GamePaused() && Generate == 0 && r == 1 && gTime > LastGenTime + RoundState().GenTime) {
        Generate = 1;
        GenerateTime = gTime;
        TChainLights::Go();
    }
    if (GamePaused() || Generate != 1 || !(gTime > GenerateTime + RoundState().GenTime)) return;
    Generate = 0;
    LastGenTime = gTime;
    const int type = GameType();
    int c = Rand(1, 5);
    if (type == 200) c = Rand(1, 7);
    if (type == 20) c = Rand(1, 6);
    if (Rand(1, 2) == 1 && RoundState().parazite) c = TBlock::PARAZITE;
    int bonus = 0;
    const TRoundState& round = RoundState();
    if (round.Stage == 34 || round.Stage == 35) {
        if (Rand(1, 7) == 1) c = TBlock::BONUS, bonus = TBlock::EXPLOSION;
        if (round.Level == 67 && Rand(1, 6) == 1) c = TBlock::BONUS, bonus = TBlock::EXPLOSION;
    }
    auto b = std::make_shared<TBlock>();
    b->class_ = c;
    if (bonus) b->bonus_class = bonus;
    b->Load(OpenResourceStream("data/world/box.xml"));
    if (b->Group) b->Group->class_ = c;
    b->Position(650, 20, 0);
    gBlockList.AddLast(b);
    if (b->Group) {
        b->Group->Reset();
        b->Group->Released = 1;
    }
    const int mx = Rand(0, 0);
    b->Move(static_cast<float>(mx), static_cast<float>(Rand(1, 2)));
    if (b->Group) b->Group->Scale(0.55f);
    b->Released = 1;
    b->ReleaseTime = gTime;
    for (const auto& p : gPusherList) {
        p->Ready = 1;
        p->Time = gTime;
    }
}

int TPlayer::ReleaseBox(float dt) {
    if (!box) return 0;
    PlaySound("SOUND_BLOCK_RELEASE");
    if (box->class_ == CurrentBlockClass) CurrentBlockClass = 0;
    else NextBlockClass = 0;
    time = gTime;
    respawned = 0;
    for (const TPhysParticlePtr& p : {box->Center, box->Align, box->UpLeft, box->UpRight, box->DownLeft})
        if (p) p->static_ = 0;
    if (box->Group) box->Group->Reset();
    if (box->UpLeft) box->UpLeft->mass = 1.0f;
    if (box->Center) box->Center->mass = 0.8f;
    if (box->UpRight) box->UpRight->mass = 1.0f;
    box->Move(speed / 4 * dt, 5);
    box->Released = 1;
    if (box->Group) {
        box->Group->Active = 1;
        box->Group->Released = 1;
    }
    box->ReleaseTime = gTime;
    box->Dropped = 1;
    box->Blur = 1;
    box->BlurAlpha = 0.7f;
    if (gCurrentTrolley) gCurrentTrolley->AddBlock(box);
    box = nullptr;
    return 0;
}

int TPlayer::Draw() {
    if (Handle) Handle->Draw();
    return 0;
}

void ResetPlayerGlobals() { gPlayer = nullptr; }
