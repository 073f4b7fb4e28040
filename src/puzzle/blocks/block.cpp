/*
 * Builds the boxes, copies them, takes them off the pile and picks the colours the claw hands out.
 * Create makes a box of random colour, has Load build its five-particle group and bind the
 * particle fields, and appends it to gBlockList; the caller then sets the real kind, which
 * SetClass splits into kind and armour. A box's life ends with Del, which empties Group, and a
 * null Group is the mark of a removed box everywhere. GenerateClass and UpdateClawColors read the
 * presence statics, which ResetBlockGlobals returns to their start values with the rest.
 */
#include "puzzle/blocks/block.h"

#include <vector>

#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "platform/random.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/game/round_state.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"

TList<TBlock> gBlockList;

TColorPtr gColorRed, gColorGreen, gColorBlue, gColorOrange, gColorPurple, gColorBrown, gColorSky;
TColorPtr gColorOlive, gColorPale;

int gBlockColorsPresent[8] = {};
int gBlockReleasedCount = 0;
int gParasitePresent = 0;
int gBossPresent = 0;
namespace {

// The box rules' start values, shared by the definitions here and
// ResetBlockGlobals; a level may change the rules while it runs.
struct TBlockRules {
    int minGroupSize = 3;
    int redLineLimit = 8000;
    int captureTime = 15000;
    int freezeTime = 10000;
    int blinkLength = 200;
    int bossTwitchInterval = 3000;
};
// A compile-time constant, so the rule variables below have their values before any start-up code
// runs.
constexpr TBlockRules kRules;

}  // namespace

int gMinGroupSize = kRules.minGroupSize;
int gRedLineLimit = kRules.redLineLimit;
int gCaptureTime = kRules.captureTime;
int gFreezeTime = kRules.freezeTime;
int gBlinkLength = kRules.blinkLength;
int gBlockChain = 0;
int gChainTime = 0;
int gChainX = 0, gChainY = 0;
int gLastRemoveSoundTime = 0;
int gBossTwitchTime = 0, gBossTwitchInterval = kRules.bossTwitchInterval;
std::shared_ptr<TEmitter> gChestCoins, gChestCoinsLight;
TBlockPtr gBrownieBoss;

namespace {

void MakeBlockColors() {
    gColorRed = MakeColor(200, 0, 0);
    gColorGreen = MakeColor(0, 200, 0);
    gColorBlue = MakeColor(0, 0, 200);
    gColorOrange = MakeColor(200, 200, 0);
    gColorPurple = MakeColor(200, 0, 200);
    gColorBrown = MakeColor(150, 78, 0);
    gColorSky = MakeColor(0, 253, 252);
    gColorOlive = MakeColor(90, 90, 60);
    gColorPale = MakeColor(180, 250, 255);
}

// The colours exist from start-up on, before any reset runs.
const bool kColorsMade = (MakeBlockColors(), true);

}  // namespace

// The list is emptied without calling Del on its boxes. To take their groups out of the engine as
// well, ClearBlocks has to run before this.
void ResetBlockGlobals() {
    gBlockList.Clear();
    MakeBlockColors();
    for (int& c : gBlockColorsPresent) c = 0;
    gBlockReleasedCount = 0;
    gParasitePresent = 0;
    gBossPresent = 0;
    gMinGroupSize = kRules.minGroupSize;
    gRedLineLimit = kRules.redLineLimit;
    gCaptureTime = kRules.captureTime;
    gFreezeTime = kRules.freezeTime;
    gBlinkLength = kRules.blinkLength;
    gBlockChain = 0;
    gChainTime = 0;
    gChainX = gChainY = 0;
    gLastRemoveSoundTime = 0;
    gBossTwitchTime = 0;
    gBossTwitchInterval = kRules.bossTwitchInterval;
    gChestCoins = nullptr;
    gChestCoinsLight = nullptr;
    gBrownieBoss = nullptr;
}

TBlock::TBlock() {
    StateLifeTime = Rand(2000, 5000);
    TicketRemoveTime = Rand(300, 400);
    Light = std::make_shared<TLight>();
}

// Only BONUS and BOSS look at the extra arguments. A kind without a colour, such as 0 or the
// unused 10, gives null, so callers must be ready for that.
TColorPtr TBlock::ColorOfClass(int cls, int bonusClass, int bossClass) {
    switch (cls) {
        case RED: return gColorRed;
        case GREEN: return gColorGreen;
        case BLUE: return gColorBlue;
        case ORANGE: return gColorOrange;
        case PURPLE: return gColorPurple;
        case BROWN: return gColorBrown;
        case SKY: return gColorSky;
        case PARAZITE: return gColorOlive;
        case BONUS: return bonusClass == ICE ? gColorPale : gColorBrown;
        case BOSS: return (bossClass == YETI || bossClass == EVIL_YETI) ? gColorPale : gColorOlive;
        default: return nullptr;
    }
}

TBlockPtr TBlock::Create(float x, float y, float vx, float vy) {
    auto box = std::make_shared<TBlock>();
    box->class_ = Rand(1, 4);
    box->BlinkTime = gTime + Rand(2000, 6000);
    // The box's shape is built in code; no scene file is read for it.
    box->Load(nullptr);
    // The group carries its own copy of the kind. Whoever changes class_ later must change this
    // one too, or the two disagree.
    if (box->Group) box->Group->class_ = box->class_;
    box->Position(x, y, 0);
    box->Move(vx, vy);
    box->Light->Init(box, box->Color, 3.0f, 1);
    // The box is listed even when Load found no world. It then has no group, and the calls that
    // move it do nothing.
    gBlockList.AddLast(box);
    return box;
}

int TBlock::Load(const TStreamPtr& /*source*/) {
    Group = CreateBlockGroup();
    if (!Group) {
        LogWrite("[TBlock ERROR : Load] No world to build the box in!", LOG_ERROR);
        return 0;
    }
    UpLeft = TPhysEngine_Particle::Find(Group, "particle");
    UpRight = TPhysEngine_Particle::Find(Group, "particle(2)");
    DownLeft = TPhysEngine_Particle::Find(Group, "particle(3)");
    Align = TPhysEngine_Particle::Find(Group, "align");
    // The lower right corner has no particle of its own: "align" stands there, so both fields
    // point to one particle.
    DownRight = Align;
    Center = TPhysEngine_Particle::Find(Group, "center");
    MarkBoxParticles(*Group);
    return 1;
}

void MarkBoxParticles(TPhysEngine_Group& body) {
    for (TPhysEngine_Particle* p = body.frstp.get(); p; p = p->nxt.get()) {
        p->sticky = 1;
        if (p->name != "center") p->dusty = 1;
    }
}

TPhysGroupPtr TBlock::CreateBlockGroup() { return CreateBlockGroupIn(WorldPhysics()); }

// Lays out a square of side 64 around (384, 184) with unscaled sizes; Create moves it into place
// afterwards. Gives null when the engine yields no group.
TPhysGroupPtr TBlock::CreateBlockGroupIn(TPhysEngine* engine) {
    TPhysGroupPtr g = TPhysEngine_Group::Create(engine);
    if (!g) return nullptr;
    g->name = "box";
    g->docollisions = 1;
    g->selfcollision = 0;
    struct ParticleRow {
        const char* name;
        float x, y, mass, radius;
    };
    // The order matters: kLinks names the particles by their row here, 0 to 3 for the corners and
    // 4 for the centre.
    static const ParticleRow kParticles[] = {{"particle", 352, 152, 1.0f, 16},
                                             {"particle(2)", 416, 152, 1.0f, 16},
                                             {"particle(3)", 352, 216, 1.0f, 16},
                                             {"align", 416, 216, 0.8f, 16},
                                             {"center", 384, 184, 1.0f, 48}};
    TPhysParticlePtr p[5];
    for (int i = 0; i < 5; ++i) {
        const ParticleRow& r = kParticles[i];
        p[i] = TPhysEngine_Particle::Create(g, r.x, r.y, engine);
        p[i]->SetName(r.name);
        p[i]->mass = r.mass;
        p[i]->friction = 0.5f;
        p[i]->radius = r.radius;
    }
    struct LinkRow {
        const char* name;
        int a, b;
        float length;
    };
    // The ten links join every pair of the five particles, which keeps the square stiff. The
    // lengths match the start positions, so a new box is under no strain: sides 64, diagonals 64 *
    // 1.41421 = 90.5097, centre to corner half of that, 45.2548. "constraint(28)" occurs three
    // times, so a name does not identify one link.
    static const LinkRow kLinks[] = {
        {"constraint(25)", 0, 1, 64},      {"constraint(28)", 0, 2, 64},      {"constraint(28)", 0, 3, 90.5097f},
        {"constraint(21)", 0, 4, 45.2548f}, {"constraint(28)", 1, 2, 90.5097f}, {"constraint(26)", 1, 3, 64},
        {"constraint(24)", 1, 4, 45.2548f}, {"constraint(27)", 2, 3, 64},      {"constraint(23)", 2, 4, 45.2548f},
        {"constraint(22)", 3, 4, 45.2548f}};
    for (const LinkRow& l : kLinks) {
        TPhysConstraintPtr c = TPhysEngine_Constraint::Create(g, p[l.a], p[l.b], engine);
        if (!c) continue;
        c->SetName(l.name);
        c->ctype = TPhysEngine::PULLPUSH;
        c->stiffness = 1.0f;
        c->length = l.length;
    }
    return g;
}

TBlockPtr TBlock::Copy() {
    // Create also appends the copy to gBlockList and gives it a random kind, which is replaced
    // below.
    TBlockPtr b = Create(0, 0, 0, 0);
    b->class_ = class_;
    b->SetClass();
    // Must follow SetClass, which sees a kind already split (3, not 30) and so sets the armour to
    // 0. The maximum armour stays as SetClass left it.
    b->armor = armor;
    b->bonus_class = bonus_class;
    b->Money = Money;
    b->scale = scale;
    b->Released = 1;
    if (b->Group) {
        // Scaled before the particles are placed, because the loop below gives them the original's
        // exact positions and a later scaling would shift them.
        b->Group->Scale(scale);
        b->Group->Released = 1;
        b->Group->class_ = b->class_;
    }
    const TPhysParticlePtr mine[5] = {UpLeft, UpRight, DownLeft, DownRight, Center};
    const TPhysParticlePtr theirs[5] = {b->UpLeft, b->UpRight, b->DownLeft, b->DownRight, b->Center};
    for (int i = 0; i < 5; ++i) {
        // A removed original has null particles; the copy's then stay where Create put them.
        if (!mine[i] || !theirs[i]) continue;
        theirs[i]->static_ = mine[i]->static_;
        theirs[i]->Position(mine[i]->x, mine[i]->y);
    }
    if (b->Group)
        for (TPhysEngine_Particle* p = b->Group->frstp.get(); p; p = p->nxt.get()) p->WaterDrop = 1;
    return b;
}

int TBlock::SetClass() {
    const int c = class_;
    // BOSS is 11 and must leave before the split below, which would read it as kind 1 with one
    // armour. The armour is not touched here.
    if (c == BOSS) {
        if (Group) Group->class_ = c;
        return 1;
    }
    // A refused kind leaves class_ and the armour as they were.
    if (c <= 0) {
        LogWrite("[TBlock ERROR : SetClass] Refused the box kind " + std::to_string(c) + "!", LOG_ERROR);
        return 0;
    }
    // The armour is the power of ten the kind was stored with: 3, 30, 300.
    int kind = c, a = 0;
    // 300 becomes 30, then 3, with a = 2: blue with two armour. Only the first digit survives as
    // the kind, so 25 would give kind 2 with one armour.
    while (kind >= 10) {
        kind /= 10;
        ++a;
    }
    // The group's copy of the kind is not updated on this path; the caller sets Group->class_, as
    // Copy does.
    class_ = kind;
    armor = max_armor = a;
    return 1;
}

int TBlock::Position(float x, float y, int flag) { return Group ? Group->Position(x, y, flag) : 0; }
int TBlock::Translate(float dx, float dy) { return Group ? Group->Translate(dx, dy) : 0; }
int TBlock::Move(float dx, float dy) { return Group ? Group->Move(dx, dy) : 0; }

// Every step checks or clears its pointer, so a second call finds nothing to do. The light is left
// to DropBlock.
int TBlock::Del() {
    if (EvilSmoke) EvilSmoke->Kill();
    if (FreezeEffect) FreezeEffect->Kill();
    EvilSmoke = nullptr;
    FreezeEffect = nullptr;
    Center = Align = UpLeft = UpRight = DownLeft = DownRight = nullptr;
    if (Group) {
        // Moved out first, so the box already counts as removed (BlockRemoved) while the engine
        // lets go of the group.
        TPhysGroupPtr g = std::move(Group);
        Group = nullptr;
        // A group whose engine went with the world only lets go of its parts.
        if (g->Physics && g->Physics == WorldPhysics()) g->Remove();
        else g->Del();
    }
    return 0;
}

int TBlock::ClearBlocks() {
    // DropBlock unlinks the very box the loop stands on, so this relies on gBlockList allowing
    // removal during a walk.
    for (const TBlockPtr& b : gBlockList) DropBlock(b);
    gBlockList.Clear();
    return 0;
}

// The box must not be null. Unlike Del alone, this also drops the light and takes the box out of
// the list.
void DropBlock(const TBlockPtr& box) {
    box->Del();
    if (box->Light) box->Light->Remove();
    box->Light = nullptr;
    gBlockList.Remove(box);
}

TBlockPtr BlockOfGroup(const TPhysGroupPtr& group) {
    // Needed because a removed box has a null group: without this test a null argument would match
    // such a box if one were still listed.
    if (!group) return nullptr;
    for (const TBlockPtr& b : gBlockList)
        if (b->Group == group) return b;
    return nullptr;
}

bool BlockRemoved(const TBlock& box) { return !box.Group; }

void ClearBlockContacts(TBlock& box) {
    if (!box.Group) return;
    TPhysEngine_Group& g = *box.Group;
    g.CollidedObjects = 0;
    g.inClosedList = 0;
    g.CollideList.Clear();
    g.CollideList2.Clear();
    g.CollideList3.Clear();
    g.CollideListBonus.Clear();
}

bool IsParasiteLikeBoss(int bossClass) {
    return bossClass == TBlock::PARAZ || bossClass == TBlock::ELITE || bossClass == TBlock::BROWNIE_FULL ||
           bossClass == TBlock::BROWNIE || bossClass == TBlock::SMALL_ELITE;
}

int TBlock::MoveBlocks(float x, float y) {
    for (const TBlockPtr& b : gBlockList)
        if (b->Group) b->Group->Position(x, y, 1);
    return 0;
}

namespace {

// Colours a level of this type draws from.
int ColorCount(int type) {
    // The count is also the highest kind drawn: 5 ends at purple, 6 adds brown, 7 adds sky.
    if (type == 100 || type == 200) return 7;
    if (type == 10 || type == 20) return 6;
    return 5;
}

// Counts all eight entries, parasites included, so the result can be above 0 while no colour of
// the level's range is left. AnyPresentUpTo answers that second question.
int PresentCount() {
    int p = 0;
    for (int c : gBlockColorsPresent) p += c == 1;
    return p;
}

bool AnyPresentUpTo(int n) {
    for (int c = 1; c <= n; ++c)
        if (gBlockColorsPresent[c - 1] == 1) return true;
    return false;
}

// A draw can go on for a long time only by bad luck; past this many the
// first present colour of the range is taken.
constexpr int kMaxDraws = 1000;

// The brick wall lets any colour come while at most one kind is left.
int BrickWallPresent() { return gBrickWallActive != 0; }

}  // namespace

// Draws at random from the level's range and, in the restricted game types, repeats the draw until
// it hits a colour that is on the field. That way the claw does not hand out a colour with no
// partner on the pile.
int TBlock::GenerateClass() {
    const int type = GameType();
    const int n = ColorCount(type);
    int c = Rand(1, n);
    const bool restricted = type == 1 || type == 10 || type == 100 || type == 4 || type == 6;
    // Other game types, and a field with no counted box on it, take the first draw as it is.
    if (!restricted || gBlockReleasedCount == 0) return c;
    const int p = PresentCount();
    if (p == 0) return Rand(1, n);
    // The wall and the parasites lift the limit only while fewer than two kinds are present; a
    // boss lifts it however many there are.
    const bool anyColor = (p < 2 && BrickWallPresent()) || (p < 2 && gParasitePresent) || gBossPresent;
    if (!anyColor && !AnyPresentUpTo(n)) {
        // Only kinds outside the range are left (say sky boxes in a five
        // colour level): no draw could ever match, so the free draw stands.
        LogWrite("[TBlock WARNING : GenerateClass] No colour of the level's range is on the field", LOG_WARNING);
        return c;
    }
    // With red and blue present in a five-colour level, two draws in five succeed, so the loop
    // nearly always ends after a few rounds. When any colour is allowed, the first round returns.
    for (int i = 0; i < kMaxDraws; ++i) {
        c = Rand(1, n);
        if (anyColor || gBlockColorsPresent[c - 1] == 1) return c;
    }
    // Reached only after all draws missed: takes the lowest present colour.
    for (c = 1; c <= n; ++c)
        if (gBlockColorsPresent[c - 1] == 1) return c;
    return c;
}

namespace {

bool KindPresent(int kind) {
    // Only colour and parasite kinds have an entry; other kinds are left alone.
    if (kind < 1 || kind > 8) return true;
    return gBlockColorsPresent[kind - 1] == 1;
}

// Some kind left on the field lets any colour come: the fix-up waits.
bool AnyColourAllowed(int p) { return p >= 1 && (BrickWallPresent() || gParasitePresent || gBossPresent); }

// A colour of 1..n that is on the field, drawn at random; 0 when none is.
int DrawPresentColour(int n) {
    // Tested first, so that a hopeless search does not spend all its draws. 0 can stand for "none"
    // because colours start at 1.
    if (!AnyPresentUpTo(n)) return 0;
    for (int i = 0; i < kMaxDraws; ++i) {
        const int c = Rand(1, n);
        if (gBlockColorsPresent[c - 1] == 1) return c;
    }
    for (int c = 1; c <= n; ++c)
        if (gBlockColorsPresent[c - 1] == 1) return c;
    return 0;
}

void ShowNextColour(TPlayer& player) {
    const int k = player.NextBlockClass;
    // Kinds outside the seven colours leave the lamp as it was.
    if (k >= TBlock::RED && k <= TBlock::SKY && player.Handle) player.Handle->Color = TBlock::ColorOfClass(k);
}

}  // namespace

// Looks first at the held box, then at the next one, and replaces a colour that has gone from the
// field. With no player or no held box there is nothing to do and it returns 1.
int TBlock::UpdateClawColors() {
    if (!gPlayer || !gPlayer->box) return 1;
    TPlayer& player = *gPlayer;
    const int type = GameType();
    // Types 4 and 6 are restricted in GenerateClass but are not recoloured here; their boxes keep
    // the colour they were drawn with.
    const bool recolour = type == 1 || type == 10 || type == 100;
    const int n = type == 100 ? 7 : type == 10 ? 6 : 5;
    // The held box.
    if (player.NextBlockClass >= 1 && !KindPresent(player.box->class_) && gBlockReleasedCount > 0) {
        const int p = PresentCount();
        // Leaves the whole function, so the next box is not looked at in this call either.
        if (AnyColourAllowed(p)) return 0;
        if (p > 0 && recolour) {
            // Nothing of the level's range left: the box keeps its colour.
            const int c = DrawPresentColour(n);
            if (c != 0) {
                // The kind is held in three places, the box, its group and the player, and all
                // three must change together.
                player.box->class_ = c;
                if (player.box->Group) player.box->Group->class_ = c;
                player.CurrentBlockClass = c;
                // The next box is redrawn too, even if its colour was still present. GenerateClass
                // can only give a present colour here, so the check of the next box below then
                // passes.
                player.NextBlockClass = GenerateClass();
                ShowNextColour(player);
            }
        }
    }
    // The next box.
    if (player.box && player.NextBlockClass >= 1 && !KindPresent(player.NextBlockClass) &&
        gBlockReleasedCount > 0) {
        const int p = PresentCount();
        if (AnyColourAllowed(p)) return 0;
        // With nothing of a colour kind left there is nothing to draw toward.
        if (p > 0 && recolour) {
            // Only the kind to come and the lamp change here; the held box stays as it is.
            const int c = DrawPresentColour(n);
            if (c != 0) {
                player.NextBlockClass = c;
                ShowNextColour(player);
            }
        }
    }
    return 1;
}
