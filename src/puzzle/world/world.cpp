/*
 * Ties the physics engine to the level's moving parts: loads a level into it, advances everything
 * once a frame and draws in two passes. Both file forms end in SetUpLevel, which runs only after a
 * successful read. The engine object outlives each level, while water and floor are dropped by
 * Clear. Optional parts are checked for null wherever they are used, since a level may lack them.
 */
#include "puzzle/world/world.h"

#include "framework/core/color.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "puzzle/blocks/rope.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/hud/thermometer.h"
#include "puzzle/level/static_path.h"
#include "puzzle/level/world_image.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/player.h"
#include "puzzle/world/pushers.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/water.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/chain_lights.h"

std::shared_ptr<TWorld> gWorld;

TPhysEngine* WorldPhysics() { return gWorld ? gWorld->Physics.get() : nullptr; }

// A box corner that hits the scenery fast raises a puff on the playfield:
// the world's engine is the one whose dust the puzzle screen shows.
TWorld::TWorld() : Physics(std::make_shared<TPhysEngine>()) { HookDust(*Physics); }

int TWorld::Load(const std::string& url) {
    // A failed read returns before SetUpLevel, so pusher, player and lights of the previous level
    // are left alone.
    if (!Physics->LoadWorld(OpenResourceStream(url))) return 0;
    return SetUpLevel();
}

int TWorld::LoadOld(const std::string& url) { return LoadOld(OpenResourceStream(url)); }

int TWorld::LoadOld(const TStreamPtr& source) {
    if (!Physics->LoadWorldOld(source)) return 0;
    return SetUpLevel();
}

int TWorld::SetUpLevel() {
    CriticalLine = 200;
    // The reader emptied the engine, and with it the old pusher's arm: a load
    // without a Clear before it must not leave a second pusher behind.
    TPusher::DeletePusher();
    TPusher::Create();
    if (gPlayer) gPlayer->Load();
    TChainLights::CreateChain(715, 17, 715, 200, 10, 5);
    TChainLights::CreateChain(691, 218, 602, 235, 5, 10);
    return 1;
}

// Movers run before Physics->Update so that the engine meets the scenery where it stands in this
// frame.
int TWorld::Update(float dt) {
    if (gStaticPath) gStaticPath->Update(dt);
    if (gTrolleyList.Count() != 0) TTrolley::UpdateTrolley(dt);
    if (Water) Water->Update(dt);
    if (MovingFloor) MovingFloor->Update(dt);
    TPusher::UpdatePusher(dt);
    Physics->Update(dt);
    if (gThermometer) gThermometer->Update(dt);
    return 0;
}

namespace {

void FrameLayer(int layer) {
    if (gInGameInterface) gInGameInterface->Draw(layer);
}

void DrawImageAt(const TImagePtr& img, float x, float y) {
    if (img) DrawImage(img, x, y, 0);
}

}  // namespace

int TWorld::Draw() {
    SetBlend(ALPHABLEND);
    // The level's back pictures and the frame's back layer lie under
    // everything else: kept composed with the scenery.
    auto under = [] {
        TWorldImage::Draw(0);
        TPolyAnim::DrawAnim(0);
        FrameLayer(-1);
    };
    // DrawScenery is given the callback and decides when to run it; without an interface the
    // layers are drawn directly.
    if (gInGameInterface) gInGameInterface->DrawScenery(under);
    else under();
    TPusher::DrawPusher();
    TBrick::DrawBricks();
    // Ropes have no list of their own here: they are the engine's groups named "rope", and one
    // whose frstc is null is skipped.
    for (const auto& g : Physics->Groups)
        if (g->name == "rope" && g->frstc) DrawRope(g, gImageRopeTex, nullptr);
    // The same picture goes down twice: a half-transparent night-coloured copy 2 pixels right and
    // 2 up, then the solid one. Colour and alpha must be restored between them.
    ApplyColor(gColorNight);
    SetAlpha(0.5f);
    DrawImageAt(gImageRels, 122, 10);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImageAt(gImageRels, 120, 12);
    if (gTrolleyList.Count() != 0) TTrolley::DrawTrolleyBack();
    return 0;
}

int TWorld::DrawOver() {
    if (gTrolleyList.Count() != 0) TTrolley::DrawTrolleyFront();
    if (Water) Water->Draw();
    if (MovingFloor) MovingFloor->Draw();
    // Interface layers and world pictures alternate, each picture layer n + 1 following interface
    // layer n, so the order of these calls is the stacking order.
    FrameLayer(0);
    SetBlend(ALPHABLEND);
    TWorldImage::Draw(1);
    FrameLayer(1);
    TWorldImage::Draw(2);
    FrameLayer(2);
    TWorldImage::Draw(3);
    if (gThermometer) gThermometer->Draw();
    FrameLayer(3);
    TWorldImage::Draw(4);
    // Every link is tested because the player may have no handle, or a handle with no connector.
    if (gPlayer && gPlayer->Handle && gPlayer->Handle->Connector)
        DrawImageAt(gImageHoverup, gPlayer->Handle->Connector->x, gPlayer->Handle->Connector->y);
    return 0;
}

int TWorld::Clear() {
    // Physics is emptied, not replaced, so pointers from WorldPhysics stay good across levels.
    Physics->ClearWorld();
    TPusher::DeletePusher();
    if (Water) Water->Remove();
    Water = nullptr;
    // Remove has to come before the reference is dropped, as it needs the object.
    if (MovingFloor) MovingFloor->Remove();
    MovingFloor = nullptr;
    TTrolley::Clear();
    return 0;
}

void ResetWorldGlobals() { gWorld = nullptr; }
