/*
 * Runs a moving floor: a list of physics statics shifted together each update, with pictures drawn
 * relative to the first of them. Both loaders create no statics of their own; they pick up those
 * already in the engine by their end points, so the world's statics must be there first. The speed
 * is kept twice, as the current dx and dy and as the full _dx and _dy, which lets SlowDown change
 * the first pair and Update restore it from the second.
 */
#include "puzzle/world/floors.h"

#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"
#include "framework/core/main_loop.h"
#include "framework/core/string_fields.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/text/xml.h"
#include "platform/files.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/world/world.h"
#include "puzzle/game/round_state.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/tag_line.h"
#include "puzzle/world/world.h"
#include "shell/audio/sound_manager.h"

namespace {


// The engine the level's world lives in.

// Read as the world file reads its statics, so equal texts give equal numbers.
float Number(const std::string& text) { return StringToFloat(text); }

bool Relaxed() { return RoundState().GameMode == TRoundState::RELAXED; }

// Attaches every static of the engine whose end points are exactly these;
// false, with a log line, once the floor would move more statics than a
// floor may (each line attaches every match again, so a few lines over many
// equal statics would otherwise multiply).
bool Attach(TFloor& floor, TPhysEngine* engine, float x1, float y1, float x2, float y2) {
    if (!engine) return true;
    for (const auto& s : engine->Statics) {
        if (s->x1 != x1 || s->y1 != y1 || s->x2 != x2 || s->y2 != y2) continue;
        // Tested before adding, so a floor may hold exactly the limit; only one more match fails.
        if (floor.Static.Count() >= static_cast<size_t>(kPackMaxFloorStatics)) {
            LogPackLimit("statics on the moving floor", kPackMaxFloorStatics);
            return false;
        }
        floor.Static.AddLast(s);
    }
    return true;
}

// Counts one element line; false, with a log line, past the limit.
bool TakeLine(int& lines) {
    if (++lines <= kPackMaxFloorLines) return true;
    LogPackLimit("floor elements", kPackMaxFloorLines);
    return false;
}

}  // namespace

int TFloor::Init(float ndx, float ndy) {
    dx = _dx = ndx;
    dy = _dy = ndy;
    sound = 0;
    Image = ResImage("IMAGE_FLOOR");
    Leg = ResImage("IMAGE_FLOOR_LEG");
    dust_ = gResManager ? gResManager->GetEffect("EFFECT_FLOOR_DUST") : nullptr;
    return 0;
}

// Unlike the loaders, this makes a new static in the world's engine and lets the floor carry it.
int TFloor::Add(float x1, float y1, float x2, float y2) {
    if (TPhysStaticPtr s = TPhysEngine_Static::Create(x1, y1, x2, y2, 0.1f, 1.0f, 1, WorldPhysics()))
        Static.AddLast(s);
    return 0;
}

int TFloor::Move(float mx, float my) {
    x += mx;
    y += my;
    for (const auto& s : Static) s->Move(mx, my);
    return 0;
}

// Negative dy moves the floor up, so the larger value is the slower climb: at dy -0.5, a slowDy of
// -0.1 takes effect, while -0.8 leaves dy alone. dx is replaced whatever its value. A further call
// during a slow-down restarts its time.
int TFloor::SlowDown(float slowDx, float slowDy) {
    Slow = 1;
    if (slowDy > dy) dy = slowDy;
    dx = slowDx;
    SlowStartTime = gTime;
    return 0;
}

int TFloor::Update(float dt) {
    if (RoundState().Paused) return 0;
    if (sound == 0) {
        PlaySound("SOUND_FLOOR");
        sound = 1;
    }
    if (gTime >= DustTime + 8 && dy < -0.04f) {
        // Stamped before the random draw, so a draw that yields no dust also waits out the next 8
        // units of gTime.
        DustTime = gTime;
        const TPhysStaticPtr first = Static.First();
        if (RandScaled(1, 30, dt) == 1 && first) {
            HandToInterface(TEmitter::Create(first->x2 - 5, first->y2 + 5, dust_, 0));
            HandToInterface(TEmitter::Create(first->x1 + 5, first->y1 + 5, dust_, 0));
        }
    }
    // Checked before Move, so the update that ends the slow-down already moves at full speed.
    if (Slow == 1 && gTime >= SlowStartTime + SlowLifeTime) {
        Slow = 0;
        dy = _dy;
        dx = _dx;
        PlaySound("SOUND_FLOOR");
    }
    Move(dx * dt, dy * dt);
    return 0;
}

int TFloor::Draw() {
    const TPhysStaticPtr first = Static.First();
    if (!first) return 0;
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    // x is cut to a whole pixel while y keeps its fraction: with x1 at 100.6 the leg goes to 259
    // and the floor picture to 57. The leg is drawn first, so the floor covers it where they
    // overlap.
    if (Leg) DrawImage(Leg, static_cast<float>(static_cast<int>(first->x1 + 159)), first->y1 + 70);
    if (Image) DrawImage(Image, static_cast<float>(static_cast<int>(first->x1 - 43)), first->y1 - 3);
    PopGraphicsState();
    return 0;
}

int TFloor::Remove() {
    Static.Clear();
    // Lets the next Update play the floor's sound again.
    sound = 0;
    return 0;
}

TFloorPtr TFloor::Create(float ndx, float ndy) {
    auto f = std::make_shared<TFloor>();
    f->Init(ndx, ndy);
    return f;
}

TFloorPtr TFloor::Load(const std::string& url) { return Load(TPak::PakSmall(url)); }

// Returns null for a missing source or a wrong first tag. An exception while reading elements is
// logged and the floor is returned with the statics attached before it; one thrown before Create
// leaves null.
TFloorPtr TFloor::Load(const TStreamPtr& source, TPhysEngine* engine) {
    if (!source) {
        LogError("[TFloor ERROR : Load] Failed to load the specified path!", "Level");
        return nullptr;
    }
    if (!engine) engine = WorldPhysics();
    TFloorPtr floor;
    try {
        const std::string first = ReadTagLine(*source);
        if (GetLineTag(first) != "floor") {
            LogError("[TFloor ERROR : Load] The file does not begin with a floor tag!", "Level");
            CloseStream(source);
            return nullptr;
        }
        floor = Create(0, Number(GetLineAttribute(first, "dy")));
        if (Relaxed()) {
            // Both copies are doubled, otherwise the end of a slow-down would bring back the
            // undoubled speed.
            floor->dy *= 2;
            floor->_dy *= 2;
        }
        // Past either limit the rest of the file is left unread: the floor
        // moves what it holds so far.
        int lines = 0;
        for (std::string line = ReadTagLine(*source); GetLineTag(line) == "element"; line = ReadTagLine(*source))
            if (!TakeLine(lines) ||
                !Attach(*floor, engine, Number(GetLineAttribute(line, "x1")), Number(GetLineAttribute(line, "y1")),
                        Number(GetLineAttribute(line, "x2")), Number(GetLineAttribute(line, "y2"))))
                break;
    } catch (const std::exception& e) {
        LogError(std::string("[TFloor ERROR : Load] Damaged floor file: ") + e.what(), "Level");
    }
    CloseStream(source);
    return floor;
}

TFloorPtr TFloor::LoadNew(const std::string& url) {
    const nxXMLnodePtr root = PakSmallXml(url, "floor", "TFloor ERROR : Load", "Level");
    if (!root) return nullptr;
    TFloorPtr floor = Create(0, XMLGetAttrFloat(root, "dy", 0));
    TPhysEngine* engine = WorldPhysics();
    int lines = 0;
    for (nxXMLnodePtr child = root->firstchild; child; child = child->NextNode) {
        // Other tags are skipped without counting towards the line limit, whereas the tag-line
        // loader stops at the first line that is no element.
        if (LowerCase(child->Tag) != "element") continue;
        if (!TakeLine(lines) ||
            !Attach(*floor, engine, XMLGetAttrFloat(child, "x1", 0), XMLGetAttrFloat(child, "y1", 0),
                    XMLGetAttrFloat(child, "x2", 0), XMLGetAttrFloat(child, "y2", 0)))
            break;
    }
    return floor;
}
