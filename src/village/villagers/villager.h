// Villagers: the small hopping creatures of the village. Ordinary
// villagers, the parasites of the raids and the story characters are all a
// TVillageCreature in gCreatureList.
//
// A villager stands on a node of the walk graph or walks a route from
// waypoint to waypoint, hopping all the time; it turns toward where it goes,
// grows and shrinks with its depth on the screen and shows a bubble of what
// it wants or feels. Eight needs rise and fall with time and place; when one
// passes 70 the villager queues an activity (go home, to the tavern,
// stroll...), walks to the right door, goes in, stays until the need has
// fallen and comes out happy, or gives up unhappy when there is nowhere to
// go. During a raid a parasite walks to a villager, rides it, and after five
// seconds the villager becomes a parasite itself.
//
// The village screen calls UpdateCreatures every frame it runs and
// DrawCreatures every frame it draws; coordinates are village coordinates.
// Each shown frame, drawn or not, re-sorts gCreatureList by depth first (the
// screen's DrawStep), so every other use of the list sees the order of the
// last drawing.
//
// Files: villager.cpp (model, list, creation, frame update, hiding),
// villager_walk.cpp (walking and walk-end actions), villager_raid.cpp
// (parasites), villager_needs.cpp (needs, activities, homes, moods),
// villager_draw.cpp (depth sort and drawing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/geometry.h"
#include "platform/graphics.h"
#include "platform/list.h"

class TAnimImage;
class TEmitter;
class TNode;
class TPath;
class TVillageDrawView;
class TUpgrade;
class TCreatureScroll;
class TVillageEvilSmoke;
class TVillageCreature;
using TVillageCreaturePtr = std::shared_ptr<TVillageCreature>;

// Activity kinds; the same numbers name the bubbles and the thoughts. A
// scoped type of its own, so that an activity can never index the village's
// building flags (UPGRADE_FLAG_TAVERN is 0, the tavern activity 4).
enum class TActivity : uint8_t {
    EMPTY = 0,
    HAPPY = 1,
    HOME = 2,
    QUEST = 3,
    TAVERN = 4,
    TREES = 5,
    UNHAPPY = 6,
    MARKET = 7,
    SCHOOL = 8,
    TELESCOPE = 9,
    MAGIC = 10,
    SLEEP = 12,
};

// One queued activity of a villager.
class TCreatureNeed {
public:
    static constexpr uint8_t WAITING = 0;     // started at the next decision
    static constexpr uint8_t PROCEEDING = 1;  // under way
    static constexpr uint8_t FAILURE = 2;     // declared, never given
    static constexpr uint8_t IMPOSSIBLE = 3;  // given up
    static constexpr uint8_t DONE = 4;        // completed

    uint8_t status = WAITING;
    int birthtime = 0;  // gTime when queued
    int lifetime = 0;   // ms after which an activity without a completion rule expires
    TActivity id = TActivity::EMPTY;
    std::weak_ptr<TUpgrade> target;  // the building it heads for

    int Init(TActivity kind, int life);
};
using TCreatureNeedPtr = std::shared_ptr<TCreatureNeed>;

class TVillageCreature : public std::enable_shared_from_this<TVillageCreature> {
public:
    // Colours (creature_color).
    static constexpr int RED = 1, GREEN = 2, BLUE = 3, YELLOW = 4, PURPLE = 5, BROWN = 6, SKY = 7;
    static constexpr int PARAZITE = 8, ORBUS = 9, NAMELESSONE = 10;
    static constexpr int MECHANICUS = 11, YETI = 11;  // the hunter of the raids
    static constexpr int BROWNIE_FULL = 12, ELITE = 13, BROWNIE = 14, BROWNIE_GOOD = 15;
    // Story characters' IDs; ordinary villagers have IDs below 1000.
    static constexpr int Red_id = 1000, Ell_id = 2000, Nameless_id = 3000, Orbus_id = 4000, Yeti_id = 5000,
                         Brownie_id = 6000, Elite1_id = 7000, Elite2_id = 8000;
    static constexpr int MALE = 1, FEMALE = 2;
    // Rows of all_needs.
    static constexpr int ENTERTAIN_NEED = 0, BEER_NEED = 1, HOME_NEED = 2, MARKET_NEED = 3, SCHOOL_NEED = 4,
                         TELESCOPE_NEED = 5, MAGIC_NEED = 6, SLEEP_NEED = 7, NEED_COUNT = 8;

    int ID = 0;
    std::string name;
    int creature_color = 0;
    std::weak_ptr<TVillageCreature> Target;         // of a parasite: the villager it walks to or rides
    TVillageCreaturePtr ParaziteOnBoard;            // of a villager: the parasite riding it
    int ParaziteTime = 0;
    int LastClickTime = 0;
    int Clicks = 0;
    int ClickTime = 300;
    std::shared_ptr<TEmitter> click_effect;
    std::shared_ptr<TPath> Path;
    std::shared_ptr<TNode> TargetNode;
    std::shared_ptr<TAnimImage> CreatureAnim;       // eight frames, one per facing
    TList<TNode>::LinkPtr CurrentNodeLink, MidNodeLink, NextNodeLink;
    std::shared_ptr<TNode> CurrentNode;             // last reached or stood on
    std::shared_ptr<TNode> MidNode;                 // the waypoint being walked to
    std::shared_ptr<TNode> NextNode;                // the one after it
    TVector Velocity, CurrentVelocity, MidVelocity;
    int Sex = 0;
    float jump_h = 0;            // hop height, negative upward
    float jump_impulse = 0;      // vertical hop speed
    float def_jump_impulse = 0;  // hop start speed at scale 1
    int jump_state = 0;          // 0 landed, 1 in the air, 2 carried
    float g_force = 0;
    float def_g_force = 0;
    std::shared_ptr<TCreatureScroll> scroll;
    float x = 0, y = 0;          // the feet
    float tx = 0, ty = 0;        // the point being walked to
    float angle = 0;             // heading in degrees, 0 right, 90 down
    float angle_speed = 10;      // degrees per frame, not scaled by dt
    float scale = 1;             // depth scale
    float jump_scale = 1;        // vertical body scale during a hop
    float speed_coef = 0.8f;     // walking speed per unit of dt
    float speed = 0;             // drawn at creation and saved; walking uses speed_coef
    int Moving = 0;
    int Turning = 0;
    float TurnAngle = 0;
    int in_da_house = 0;
    std::weak_ptr<TUpgrade> house;       // the building it is inside
    std::weak_ptr<TUpgrade> sweet_home;  // its home
    int hover_time = 0;
    int info_time = 1000;
    int show_info = 0;
    int last_descision_time = 0;
    int descision_time = 0;
    int avg_descision_time = 0;
    int descision_rand = 0;
    std::string current_thought;
    int Emotion = 0;             // activity kind of the bubble shown; 0 none
    int Emotion_frame = 0;
    int Emotion_upd_time = 0;
    float Emotion_alpha = 1;
    float Emotion_scale = 1;
    int Emotion_time = 0;
    int Emotion_generate_time = 0;
    float Emotion_dy = 0;
    TImagePtr EmotionImage;      // the bubble's picture, looked up when the bubble is set
    int ConstantMove[3] = {0, 0, 0};  // standing destination: flag, x, y
    TList<TCreatureNeed> needs;       // queued activities, current first
    float all_needs[NEED_COUNT][2] = {};  // [n][0] level 0..100, [n][1] rate per unit of dt
    int home_impossible = 0;
    int Brainless = 0;
    int hided = 0;
    int unhide_flag = 0, unhide_time = 0, unhide_emo = 0;
    int hide_flag = 0, hide_time = 0;
    int homeless_time = 0;
    int homeless_max = 0;
    int OnStopCode = 0;
    int OnTurnCode = 0;
    int settled = 0;
    std::shared_ptr<TVillageEvilSmoke> Parazite_effect;
    int HighLighted = 0;
    TImagePtr HighLight_Img;

    TVillageCreature();

    // ---- the list ----
    // gCreatureList and gParaziteList become new empty lists.
    static int Init();
    // Counters and quest state to 0; both lists emptied and null.
    static int Clear();
    int Remove();
    static TVillageCreaturePtr SearchByID(int id);
    static TVillageCreaturePtr SearchByColor(int colour);
    // Villagers of colour PARAZITE.
    static int ParaziteCount();

    // ---- creation ----
    // A villager at x, y walking at a pace near `speed` (within a quarter
    // either way, and always a finite number), appended to the list; null,
    // with a log line, when the village already holds kMaxSavedVillagers.
    static TVillageCreaturePtr Create(float x, float y, float speed, int colour);
    // A newcomer on a random walkable node; colour 0 picks one by the story
    // stage; a non-empty name replaces the random one. Null when the village
    // is full.
    static TVillageCreaturePtr CreateRandom(int colour, const std::string& name);

    // ---- the frame ----
    static int UpdateCreatures(float dt);
    static int DrawCreatures(const TVillageDrawView& view);  // skips what the view finds off the clip
    // 1 when a lies lower on the screen than b (is drawn later).
    static int SortCreatures(const TVillageCreaturePtr& a, const TVillageCreaturePtr& b);
    // Re-sorts gCreatureList by ascending y, keeping the order of equal ones
    // (the village screen's DrawStep; needs no renderer).
    static int SortCreatureList();
    int Update(float dt);
    int Draw();
    int DebugDraw();

    // ---- appearance ----
    int Hide(int delay);
    int Unhide(int delay, int emotion);
    int HighLight(int on);
    // 1 when the village point is walkable on gWalkability.
    static int CheckWalkability(float x, float y);

    // ---- walking ----
    int MoveTo(int x, int y);
    int FindPath(const std::shared_ptr<TNode>& start, const std::shared_ptr<TNode>& goal);
    int NextStep();
    int ProceedPath(float dt);
    int Turn(float a);
    int StopMoving();
    int OnStopMoving();
    int OnStopTurning();
    // Puts every villager with a standing destination there at once.
    static int SkipMove();

    // ---- raids ----
    int AddParazite(const TVillageCreaturePtr& parazite);
    int StartParazite(const TVillageCreaturePtr& parazite);
    int RemoveParazite();

    // ---- the player's hand (villager_input.cpp) ----
    // One frame of mouse input on the villagers: hover, pick up, put down,
    // quest clicks and parasite clicks. Returns 0.
    static int UserInput();
    // Puts the carried villager down where it is when the ground there is
    // walkable: 1, else 0 (it stays carried). The caller clears gDraggedCreature.
    int Drop();
    // Puts it down where it is whatever the ground, and clears gDraggedCreature.
    int ForceDrop();

    // ---- needs, homes and moods ----
    int AI(float dt);
    TCreatureNeedPtr AddNeed(TActivity kind, int lifetime, int mode);
    int ProceedNeeds(float dt);
    int HomeProceed(const TCreatureNeedPtr& need);
    int BuildingProceed(const TCreatureNeedPtr& need, const std::string& cls);
    int EmptyProceed(const TCreatureNeedPtr& need);
    int TreesProceed(const TCreatureNeedPtr& need);
    int HappyProceed(const TCreatureNeedPtr& need);
    int UnhappyProceed(const TCreatureNeedPtr& need);
    // 0 refused, 1 entered, 2 entered and settled there.
    int IntoHouse(const std::shared_ptr<TUpgrade>& building);
    int OuttaHouse();
    int SetEmotion(TActivity kind);

    // Parasites and the hunter: no needs, quick decisions.
    bool IsRaider() const { return creature_color == PARAZITE || creature_color == YETI; }

private:
    void Hop(float dt);
    void AnimateBubble(float dt);
    void PairParazite();
    void Capture();
    void FollowHover();
    void RedrawDecisionTime();
    void ChangeNeedLevels(float dt);
};

extern std::shared_ptr<TList<TVillageCreature>> gCreatureList;  // null before Init and after Clear
extern std::shared_ptr<TList<TVillageCreature>> gParaziteList;
extern int gLastPairingTime;
extern TVillageCreaturePtr gDraggedCreature;
extern TVillageCreaturePtr gHoveredCreature;
extern int gCreatureIDCounter;
extern uint8_t gQuestPending;
extern int gQuestClicks;
extern int gRefusalTextTime;
extern int gCaptureDialogShown;
extern TVillageCreaturePtr gHunterTarget;
extern int gLastHuntTime;

// Node IDs where homeless villagers gather, per village type.
bool IsGatheringNode(int villageType, int nodeId);

// The story stage of the puzzle game (0 without a game screen).
int CurrentStage();

// Back to the state before the village first loaded: no villagers, lists
// null, counters 0, nothing hovered or carried, the screen's shared state
// reset.
void ResetVillagerGlobals();
