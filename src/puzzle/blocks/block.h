// A box of the puzzle: a square body of five particles in the world's physics
// engine that the claw drops onto the pile. Its kind (`class_`) is a colour,
// a parasite, a bonus or a boss. Every box of the level lives in
// `gBlockList`, in creation order; the type functions run over that list.
//
// Where the code lives:
//   block.cpp        model, creation, copying, kinds, next colour, clearing
//   blocks_file.cpp  LoadBlocks, the level's pile of boxes
//   block_draw.cpp   images, drawing, the picture timers
//   matching.cpp     per-frame logic, tickets, removal and scoring
//   bonuses.cpp      bonuses, bosses and parasites (bonuses.h)
//
// A removed box (Del) is out of the engine but stays readable by whoever
// still holds it: its fields keep their last values, its particle fields are
// null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/color.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "platform/stream.h"
#include "puzzle/physics/phys_engine.h"
#include "shell/visuals/light.h"

class TEmitter;
class TEvilSmoke;
class TFreezeEffect;
class TPulser;

class TBlock : public TLightAnchor, public std::enable_shared_from_this<TBlock> {
public:
    // Kinds (`class_`).
    static constexpr int RED = 1;
    static constexpr int GREEN = 2;
    static constexpr int BLUE = 3;
    static constexpr int ORANGE = 4;
    static constexpr int PURPLE = 5;
    static constexpr int BROWN = 6;
    static constexpr int SKY = 7;
    static constexpr int PARAZITE = 8;
    static constexpr int GREY = 8;
    static constexpr int BONUS = 9;
    static constexpr int BOSS = 11;  // 10 is not used

    // Bonus kinds (`bonus_class`, when the kind is BONUS).
    static constexpr int EXPLOSION = 1;
    static constexpr int CHEST_01 = 2;
    static constexpr int CHEST_02 = 3;
    static constexpr int PARABOMB = 4;
    static constexpr int ICE = 5;
    static constexpr int TIME_FREEZE = 6;
    static constexpr int RESIZE = 7;
    static constexpr int RAY = 8;

    // Boss kinds (`boss_class`, when the kind is BOSS).
    static constexpr int PARAZ = 1;
    static constexpr int YETI = 2;
    static constexpr int EVIL_YETI = 3;
    static constexpr int ELITE = 4;
    static constexpr int BROWNIE_FULL = 5;
    static constexpr int BROWNIE = 6;
    static constexpr int SMALL_ELITE = 7;

    // Eye states (`State`, the frame of a colour box's face); 0 is neutral.
    static constexpr int EYES_UP = 1;
    static constexpr int EYES_LEFT = 2;
    static constexpr int EYES_DOWN = 3;
    static constexpr int EYES_RIGHT = 4;
    static constexpr int OUCH = 5;
    static constexpr int EYES_BLINK = 6;

    // RenderX, RenderY (from TLightAnchor): the centre particle's position,
    // copied every update; effects, texts, the blur and the critical line use it.
    uint8_t RayApply = 0;  // 1 while the claw's beam rests on it
    int RayTime = 0;       // game time the beam reached it, 0 when not
    TPhysGroupPtr Group;
    TPhysParticlePtr Center;     // "center"
    TPhysParticlePtr Align;      // "align"; the angle runs from it to the centre
    TPhysParticlePtr UpLeft;     // "particle"
    TPhysParticlePtr UpRight;    // "particle(2)"
    TPhysParticlePtr DownLeft;   // "particle(3)"
    TPhysParticlePtr DownRight;  // the same particle as Align
    TColorPtr Color;             // colour of its kind, refreshed when drawn
    float Angle = 0;             // drawing angle in degrees
    int Active = 0;
    std::shared_ptr<TLight> Light;  // dropped when the box is removed
    int Released = 0;     // 1 once part of the pile
    int Dropped = 0;      // 1 for a box the player let fall from the claw
    int ReleaseTime = 0;  // game time of the release
    int RemoveTime = 0, ToRemove = 0;
    int Blur = 0;  // 1 after a drop: a fading motion blur is drawn
    float BlurAlpha = 0;
    int Blurtime = 0;
    float scale = 0.55f;  // size factor applied to the group
    int hided = 0;        // 1 while waiting hidden on a trolley
    std::shared_ptr<TEvilSmoke> EvilSmoke;
    std::shared_ptr<TFreezeEffect> FreezeEffect;
    std::shared_ptr<TEmitter> FreezeEffect2;
    int Electro = 0;
    std::shared_ptr<TPulser> Pulser;
    int BoxBlinkFrame = 0;  // armour glint frame 0-3
    int BoxBlinkTime = 0;
    int BoxBlinkSpeed = 5000;  // ms between glints
    int BonusAnimFrame = 0;
    int BonusAnimTime = 0;
    int bonus_apply = 0;
    int bonused = 0;
    uint8_t Freeze = 0;
    int State = 0;  // eye state
    int Resized = 0;
    int Blink = 0;  // 1 while the eyes are shut
    int BlinkTime = 0;
    int StateTime = 0;
    int StateLifeTime = 0;  // Rand(2000, 5000) at construction
    int CriticalTime = 0;
    int Ticket = 0;
    int TicketElectro = 0;
    int TicketTime = 0;
    int TicketRemoveTime = 0;  // Rand(300, 400) at construction
    int Money = 0;
    int armor = 0;      // hits taken before removal
    int max_armor = 0;  // armour at load, for the boss health bar
    int class_ = 0;
    int bonus_class = 0;
    int boss_class = 0;

    // The defaults above, with the random per-box delays, and a new light.
    TBlock();
    virtual ~TBlock() = default;

    // --- model and creation ---
    // A new box at (x, y) moving by (vx, vy), of a random colour 1-4, built
    // in the world's engine and appended to gBlockList. Callers set the kind.
    static std::shared_ptr<TBlock> Create(float x, float y, float vx, float vy);
    // Builds the group (the source is not read), binds the particle fields,
    // makes the centre and corners sticky and the corners dusty.
    virtual int Load(const TStreamPtr& source);
    // The box geometry in the world's engine; null when there is no world.
    static TPhysGroupPtr CreateBlockGroup();
    // The geometry in the given engine (CreateBlockGroup uses the world's).
    static TPhysGroupPtr CreateBlockGroupIn(TPhysEngine* engine);
    // A released copy for the trolleys: kind, armour, bonus kind, money and
    // scale; positions and static flags of the particles. Not the boss kind
    // nor the maximum armour.
    virtual std::shared_ptr<TBlock> Copy();
    // Splits a stored kind into kind and armour (30: blue with one armour).
    // A kind of 0 or below is refused with a log line (returns 0).
    virtual int SetClass();
    virtual int Position(float x, float y, int flag);
    virtual int Translate(float dx, float dy);
    virtual int Move(float dx, float dy);
    // Kills the smoke and ice effects, takes the group out of the engine and
    // forgets the particles. Safe to call again.
    virtual int Del();
    static int ClearBlocks();
    static int MoveBlocks(float x, float y);
    // Loads the box animations; once when the puzzle screen is added.
    static int Init();
    // The kind of the next box for the claw.
    static int GenerateClass();
    // Keeps the claw's held and next box in colours still on the field.
    // Returns 0 when it stopped early (nothing changed this frame), else 1.
    static int UpdateClawColors();
    // The colour of a kind (colours 1-7, parasites, bosses, bonuses), or null.
    static TColorPtr ColorOfClass(int cls, int bonusClass = 0, int bossClass = 0);
    TColorPtr KindColor() const { return ColorOfClass(class_, bonus_class, boss_class); }

    // --- blocks file ---
    // Adds the boxes of a blocks file to gBlockList; 1 when read, 0 when it
    // cannot be opened or does not begin with the blocks tag.
    static int LoadBlocks(const std::string& url);
    static int LoadBlocks(const TStreamPtr& stream);

    // --- per-frame logic, tickets, removal ---
    static int UpdateBlocks(float dt);
    // Adds to each listed box's group its group size: the listed boxes'
    // groups (itself included) its group reaches through the same-colour
    // contacts of the last physics step, followed as each group lists them
    // and through groups no listed box owns. One pass over the contacts.
    static void CountCollideGroups();
    virtual int Update(float dt);
    virtual int UpdateCollisions(float dt);
    virtual int GiveTicket(int fromBonus);
    virtual int GiveTicketElectro();
    virtual int TakeTicket();
    virtual int CheckTicket();
    static int Remove(const std::shared_ptr<TBlock>& box);
    virtual int CheckOffScreen();

    // --- bonuses, bosses, parasites ---
    virtual int BonusApply();
    virtual int Explode(int m);
    virtual int UpdateParaziteEffects(float dt);

    // --- drawing ---
    static int DrawBlockLights();
    static int DrawBlocks();
    virtual int DrawLight();
    virtual int Draw();
    virtual int DrawOver();
    virtual int UpdateBoxBlink();
    virtual int BlinkUpdate();
    virtual int StateUpdate();
    // The picture scale about the centre for this box.
    float PictureScale() const;
};
using TBlockPtr = std::shared_ptr<TBlock>;

// Boss kinds that count as parasites (presence, the parasite bomb).
bool IsParasiteLikeBoss(int bossClass);

// What matching and the bonuses share about a box on the pile. A removed box
// is one whose group is gone (Del). Removal (TBlock::Remove) is safe while
// gBlockList is being walked and may nest (a bonus removing more boxes); a
// box removed a second time is left alone, so nothing pays or counts twice.

// The listed box whose physics group that is; null when none.
TBlockPtr BlockOfGroup(const TPhysGroupPtr& group);
// True once the box has left the pile (removed, thrown off, cleared).
bool BlockRemoved(const TBlock& box);
// Forgets the box's contacts of the last step: group size, closed mark and
// its four contact lists.
void ClearBlockContacts(TBlock& box);
// Takes the box off the pile without points or effects: out of the engine,
// its light dropped, out of gBlockList.
void DropBlock(const TBlockPtr& box);
// Forgets the groups a matching search marked. Part of ResetPuzzleGlobals().
void ResetMatchingGlobals();

// Every box of the level, in creation order.
extern TList<TBlock> gBlockList;

// Box colours (the light and the claw's next-colour lamp).
extern TColorPtr gColorRed, gColorGreen, gColorBlue, gColorOrange, gColorPurple, gColorBrown, gColorSky;
extern TColorPtr gColorOlive;  // parasites and bosses other than the yetis
extern TColorPtr gColorPale;   // the yetis and ice boxes

// Statics shared by the box code.
extern int gBlockColorsPresent[8];  // entry k-1: a released box of kind k is on the field
extern int gBlockReleasedCount;     // released boxes that count for completion
extern int gParasitePresent;
extern int gBossPresent;
extern int gMinGroupSize;   // 3
extern int gRedLineLimit;   // 8000 ms
extern int gCaptureTime;    // 15000 ms
extern int gFreezeTime;     // 10000 ms
extern int gBlinkLength;    // 200 ms
extern int gBlockChain;
extern int gChainTime;
extern int gChainX, gChainY;
extern int gLastRemoveSoundTime;
extern int gBossTwitchTime, gBossTwitchInterval;  // 0, 3000
extern std::shared_ptr<TEmitter> gChestCoins, gChestCoinsLight;
extern TBlockPtr gBrownieBoss;

// Draws the image frame three times along the velocity (vx, vy): behind,
// half behind and a little ahead of (x, y), under the current drawing state.
int DrawBlur(float x, float y, float vx, float vy, const TImagePtr& image, int frame);

// Marks a box body's particles as every box has them: all stick to the
// pile, the four corners raise dust where they land.
void MarkBoxParticles(TPhysEngine_Group& body);

// Back to the start-up state: empty list, default statics, fresh colours.
void ResetBlockGlobals();
// Forgets the frame animations and the quad buffer the drawing keeps.
void ResetBlockDrawGlobals();
