/*
 * Groups the world's static segments and decoration images by a shared obstacle number, wears the
 * groups down as boxes are removed nearby, and takes broken ones out of the level. Load fills
 * gObstacleList from the physics engine and gWorldImageList, so both must be read in before it
 * runs. Hit then lowers hit points, hides the intact picture once damage should show, and calls
 * Remove when they run out. Draw works from the same hit points: Stage turns them into a frame of
 * the damage strip. Segments and images are shared with the world, so Remove has to detach them
 * there as well as here.
 */
#include "puzzle/world/obstacles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/core/geometry.h"
#include "framework/core/graphics_state.h"
#include "framework/core/screen_size.h"
#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "puzzle/game/round_state.h"
#include "puzzle/level/world_image.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "puzzle/world/wall_effects.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/world.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/impulse.h"

TList<TObstacle> gObstacleList;
int gObstacleCount = 0;

namespace {

constexpr int kObstacleStartHp = 10;

// Segments and images both come through here, so whichever names a number first makes the obstacle
// and later ones join it.
TObstaclePtr SearchOrCreate(int id) {
    TObstaclePtr o = TObstacle::Search(id);
    return o ? o : TObstacle::Create(id);
}

// Int(hp - damage), held within what an int holds; damage that is no number
// takes nothing.
int HpAfterDamage(int hp, float damage) {
    // A double holds every int exactly, so large hit points lose nothing in the subtraction. The
    // cast drops the fraction: 10 hp less 9.5 damage gives 0, which counts as broken.
    const double left = static_cast<double>(hp) - static_cast<double>(damage);
    if (std::isnan(left)) return hp;
    // The clamp must come before the cast, because converting a value outside int's range is
    // undefined.
    return static_cast<int>(std::clamp(left, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// Int(parts * hp / whole), reckoned wide so that no hit points overflow it.
int ShareOfHp(int hp, int parts, int whole) { return static_cast<int>(int64_t(parts) * hp / whole); }

}  // namespace

std::string ObstacleStripPath(const std::string& imagePath) {
    if (!IsDataFolderPath(imagePath)) return "";
    const size_t slash = imagePath.find_last_of("/\\");
    const size_t dot = imagePath.rfind('.');
    // A dot before the last slash belongs to a folder, not an extension: "a.b/rock" becomes
    // "a.b/rock_anim".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return imagePath + "_anim";
    return imagePath.substr(0, dot) + "_anim" + imagePath.substr(dot);
}

TObstaclePtr TObstacle::Search(int id) {
    for (const auto& o : gObstacleList)
        if (o->id == id) return o;
    return nullptr;
}

TObstaclePtr TObstacle::Create(int id) {
    auto o = std::make_shared<TObstacle>();
    o->id = id;
    o->hp = kObstacleStartHp;
    o->max_hp = kObstacleStartHp;
    gObstacleList.AddLast(o);
    return o;
}

int TObstacle::Clear() {
    gObstacleList.Clear();
    return 0;
}

// Results go into gObstacleList; the return value is always null. It adds to what the list already
// holds, so a second run without Clear would attach the same segments twice.
TObstaclePtr TObstacle::Load() {
    if (gWorld && gWorld->Physics) {
        for (const auto& s : gWorld->Physics->Statics) {
            if (s->obstacle <= 0) continue;
            TObstaclePtr o = SearchOrCreate(s->obstacle);
            o->Statics.AddLast(s);
            // Zero means the segment sets no hit points. When several segments of one obstacle set
            // them, the last in the engine's order wins.
            if (s->hp != 0) o->hp = o->max_hp = s->hp;
            if (s->Parazite) o->Parazite = 1;
        }
    }
    for (const auto& w : gWorldImageList) {
        if (w->obstacle <= 0) continue;
        SearchOrCreate(w->obstacle)->Image = w;
    }
    // Strips wait until both passes are done, since the frame size comes from the image and the
    // frame count from the Parazite flag.
    for (const auto& o : gObstacleList) {
        if (!o->Image || !o->Image->Image) continue;
        const std::string strip = ObstacleStripPath(o->Image->path);
        if (strip.empty()) {
            LogWrite("[TObstacle ERROR : Load] Refused the damage strip of " + o->Image->path +
                         ": only paths inside the data folder are opened",
                     LOG_ERROR, "Puzzle");
            continue;
        }
        TStreamPtr s = OpenResourceStream(strip);
        if (!s) continue;  // an obstacle without a strip shows only its picture
        try {
            o->Anim = LoadAnimImage(*s, o->Image->Image->width, o->Image->Image->height, 0, o->Parazite ? 4 : 2);
        } catch (const std::exception& e) {
            // A strip that fails to load leaves the obstacle working: it still takes damage and
            // breaks, but keeps its intact picture until then.
            o->Anim = nullptr;
        }
        CloseStream(s);
        if (!o->Anim)
            LogWrite("[TObstacle ERROR : Load] The damage strip " + strip + " is damaged or too small", LOG_ERROR,
                     "Puzzle");
    }
    return nullptr;
}

// Remove does not touch the flag, so after the last nest breaks it stays 1 until the next Update,
// which Draw runs.
int TObstacle::Update() {
    gObstacleCount = 0;
    for (const auto& o : gObstacleList)
        if (o->Parazite) {
            gObstacleCount = 1;
            break;
        }
    return 0;
}

int TObstacle::Draw(int layer) {
    Update();
    PushGraphicsState();
    for (const auto& o : gObstacleList) o->DrawObstacle(layer);
    PopGraphicsState();
    return 0;
}

std::string TObstacle::DebrisEffect() const {
    if (Parazite) return "EFFECT_BRICK3";
    const int level = RoundState().Level;
    if ((level == 60 && id == 6) || level == 66) return "EFFECT_BRICK1";
    return "EFFECT_BRICK2";
}

int TObstacle::Hit(float x, float y, float radius, float damage) {
    for (const auto& o : gObstacleList) {
        for (const auto& s : o->Statics) {
            if (!(x + radius > s->minx && x - radius < s->maxx && y + radius > s->miny && y - radius < s->maxy))
                continue;
            // Damage is charged per overlapping segment, so at damage 3 an obstacle of 10 hp with
            // two segments in reach drops to 4. Boxes that merely touch edges do not count.
            o->hp = HpAfterDamage(o->hp, damage);
            if (o->Anim && o->Image) {
                // For a plain obstacle this is the bound where Stage leaves 0: with max_hp 10 the
                // limit is 6, so at 5 the picture hides and the first damage frame takes over.
                // Without a strip the picture stays, as nothing would replace it.
                const int limit = o->Parazite ? ShareOfHp(o->max_hp, 3, 4) : ShareOfHp(o->max_hp, 2, 3);
                if (o->hp < limit) o->Image->hided = 1;
            }
            TVector p1(s->x1, s->y1), p2(s->x2, s->y2);
            // Debris needs the circle to meet the segment itself, so a slanted segment can lose
            // hit points by its bounding box without showing any.
            if (TVectorPtr at = CircleSegmentIntersection(TVector(x, y), radius, p1, p2))
                WallEmitter(o->DebrisEffect(), at->x, at->y, 1);
            if (o->hp <= 0) {
                o->Remove();
                break;  // a removed obstacle takes no further part in this hit
            }
        }
    }
    return 0;
}

TPhysStaticPtr TObstacle::RayHit(float limitY) {
    if (!gPlayer || !gPlayer->Handle || !gPlayer->Handle->Connector) return nullptr;
    return RayHitAt(gPlayer->Handle->Connector->x, limitY);
}

TPhysStaticPtr TObstacle::RayHitAt(float cx, float limitY) {
    TPhysStaticPtr best;
    const TVector top(cx, 0), bottom(cx, kScreenH);
    for (const auto& o : gObstacleList)
        for (const auto& s : o->Statics) {
            if (!SegmentIntersection(top, bottom, TVector(s->x1, s->y1), TVector(s->x2, s->y2))) continue;
            const float mid = (s->y1 + s->y2) / 2;
            if (mid < limitY) {
                // Lowering the limit with each find leaves the highest segment at the end: from
                // 500, mid-heights 400 then 300 yield the one at 300. Equal heights keep the first
                // found. Slanted segments rank by their middle, not by where the line crosses
                // them.
                limitY = mid;
                best = s;
            }
        }
    return best;
}

int TObstacle::AddStatic(float x1, float y1, float x2, float y2) {
    TPhysEngine* engine = gWorld && gWorld->Physics ? gWorld->Physics.get() : nullptr;
    if (TPhysStaticPtr s = TPhysEngine_Static::Create(x1, y1, x2, y2, 0.1f, 1.0f, 1, engine)) Statics.AddLast(s);
    return 0;
}

int TObstacle::UpdateObstacle(float) { return 0; }

int TObstacle::Stage() const {
    if (Parazite) {
        const float h = static_cast<float>(hp), m = static_cast<float>(max_hp);
        if (h > 0.8f * m) return 0;
        if (h > 0.6f * m) return 1;
        if (h > 0.4f * m) return 2;
        if (h > 0.2f * m) return 3;
        return 4;
    }
    // With max_hp 10 the whole-number shares are 6 and 3: 6 and up is whole, 4 or 5 is stage 1,
    // and 3 or less is stage 2.
    if (hp >= ShareOfHp(max_hp, 2, 3)) return 0;
    if (hp > ShareOfHp(max_hp, 1, 3)) return 1;
    return 2;
}

int TObstacle::DrawObstacle(int layer) {
    if (!Anim || !Image || Image->layer != layer) return 0;
    const int k = Stage();
    if (k == 0) return 0;  // the decoration picture shows the whole obstacle
    SetAlpha(Image->alpha);
    SetScale(Image->scale, Image->scale);
    SetRotation(Image->angle);
    const TPhysStaticPtr floor =
        gWorld && gWorld->MovingFloor ? gWorld->MovingFloor->Static.First() : nullptr;
    const float y = Image->DrawY(floor ? 1 : 0, floor ? floor->y2 : 0);
    // Stage 1 is frame 0, as the strip has no intact frame. The upper bound keeps a strip with
    // fewer frames on its last one.
    DrawImage(Anim, Image->x, y, std::min(k - 1, Anim->Frames() - 1));
    return 0;
}

int TObstacle::Remove() {
    TObstaclePtr self = shared_from_this();  // keeps it alive while it leaves the list
    TScreenShake::CreateScreenShake(4, 0.5f);
    PlaySound("SOUND_BRICK_EXPLOSION");
    const std::string debris = DebrisEffect();
    // Debris is placed from the segments' coordinates, so this runs before they are detached and
    // the list is emptied.
    for (const auto& s : Statics) {
        WallEmitter(debris, (s->x1 + s->x2) / 2, (s->y1 + s->y2) / 2, 1);
        WallEmitter(debris, s->x1, s->y1, 1);
        WallEmitter(debris, s->x2, s->y2, 1);
    }
    if (Image) {
        Image->Del();
        Image = nullptr;
    }
    for (const auto& s : Statics) s->Remove();
    Statics.Clear();
    gObstacleList.Remove(self);
    return 0;
}

void ResetObstacleGlobals() {
    TObstacle::Clear();
    // Clear empties the list but leaves this flag, which would otherwise still report a nest.
    gObstacleCount = 0;
}
