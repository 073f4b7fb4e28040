// Trolleys: mine carts that bring boxes in under the pile, stand for their
// stay time with a clock on their side, and drive off to the right carrying
// whatever boxes are still in them; then the next one in the queue comes.
//
// A trolley is three static segments of the world's engine (floor and two
// slanted walls) plus the boxes that belong to it. Every trolley of the level
// lives in gTrolleyList in queue order; gCurrentTrolley is the one standing
// (or last come) under the pile. Its clock runs on gTime - gTrolleyTimeShift,
// so pauses and time freezes do not count.
#pragma once

#include <memory>
#include <string>

#include "framework/core/geometry.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "platform/stream.h"
#include "puzzle/physics/phys_engine.h"

class TBlock;
class TImpulse;
class TLight;
class TSectorImage;
class TTrolley;
using TTrolleyPtr = std::shared_ptr<TTrolley>;

class TTrolley : public std::enable_shared_from_this<TTrolley> {
public:
    // States of a trolley.
    static constexpr int PARKED = -1;
    static constexpr int ARRIVING = 0;
    static constexpr int STANDING = 1;
    static constexpr int LEAVING = 2;
    static constexpr int GONE = 3;

    // Takes the next queue number (gTrolleyCount + 1).
    TTrolley();
    virtual ~TTrolley() = default;

    TList<TBlock> Blocks;                   // the boxes that belong to this trolley
    float angle = 0;                        // wheel rotation, degrees 0..360
    std::shared_ptr<TImpulse> Impulse;      // the bounce at arrival
    TList<TPhysEngine_Static> Static;       // floor, left wall, right wall
    TPhysStaticPtr TrolleyFloor;            // its first end point anchors every drawing
    float x = 0, y = 0;                     // distance travelled since creation
    TVectorPtr velocity;                    // motion per frame (only x changes)
    TVectorPtr accel;                       // change of velocity.x per frame at dt 1
    int state = ARRIVING;
    int hided = 0;                          // 1 while out of the engine (parked)
    int ID = 0;                             // queue position, 1 = first
    int InTime = 0;                         // trolley-clock time of the arrival
    int StayTime = 0;                       // ms it stands
    int dust = 0;                           // 1 while the wheels raise dust
    int dust_time = 0;                      // trolley-clock time of the last puff
    TImagePtr Clock;
    std::shared_ptr<TSectorImage> ClockShadow;
    TImagePtr ClockPip;
    TImagePtr ClockArrow;
    float ClockAngle = 0;                   // 0 at arrival, 360 when the stay is over
    std::shared_ptr<TLight> ClockLight;     // the red light of the last 5 s
    // 1 once del() ran. A deleted trolley may still be gCurrentTrolley (the
    // last trolley of a level): it then has no boxes and accepts none.
    int deleted = 0;

    // A new parked trolley holding a copy of each of this one's boxes, with
    // the same stay time.
    virtual TTrolleyPtr Copy();
    // The first parked (hidden) trolley with this ID; null for id <= 0.
    static TTrolleyPtr Search(int id);
    // A new trolley built at (-400, -20), appended to gTrolleyList. The name
    // is not used.
    static TTrolleyPtr Create(const std::string& name);
    static int UpdateTrolley(float dt);
    static int DrawTrolleyBack();
    static int DrawTrolleyFront();
    // The level's trolley file (one tag per line): a level-pack member name
    // or a stream. Makes one trolley per "trolley" line; the Relaxed mode
    // doubles the stay. Returns 0; bad input is logged and makes nothing.
    static int LoadTrolley(const std::string& url);
    static int LoadTrolley(const TStreamPtr& source);
    // The same from the XML tree form; the stay is never doubled.
    static int LoadTrolleyNew(const std::string& url);
    // The ID of the first trolley holding the box, 0 when none.
    static int TrolleyBlock(const std::shared_ptr<TBlock>& block);
    // After the level load: copies trolleys 2..N once, parks all, calls the first.
    static int Reset();
    // Takes the trolley out of the world and the list and renumbers the queue.
    // Its boxes are not deleted. Harmless when repeated.
    virtual int del();
    // Segments and box bodies out of the engine; parked.
    virtual int hide();
    // Segments and box bodies back into the engine; arriving.
    virtual int unhide();
    // Calls the parked trolley with this ID and makes it current; nothing
    // when there is none.
    static int Set(int id);
    // Gives the box to the first trolley with this ID; nothing when none.
    static int AddTrolleyBlock(int id, const std::shared_ptr<TBlock>& block);
    // Deletes every trolley and the boxes they hold; no current trolley after.
    static int Clear();
    // Builds the three segments at the offset; stay 10000 ms, parked.
    virtual int Load(float ox, float oy);
    virtual int Add(float x1, float y1, float x2, float y2);
    // Appends the box; a deleted trolley takes none.
    virtual int AddBlock(const std::shared_ptr<TBlock>& block);
    virtual int Move(float dx, float dy);
    virtual int Update(float dt);
    virtual int DrawBack();
    virtual int DrawFront();

    // Number of boxes of the current trolley; 0 when there is none or it is gone.
    static int CurrentBlockCount();
    // Takes the box out of the current trolley's list, if there is one.
    static int RemoveCurrentBlock(const std::shared_ptr<TBlock>& block);

private:
    TVectorPtr clockPos_;  // where the clock shadow's sector is drawn
    int CarryOff();
    int Depart(int emptied);
    // hide (1) or unhide (0).
    int SetHidden(int hide);
};

extern TList<TTrolley> gTrolleyList;
extern int gTrolleyCount;
extern TTrolleyPtr gCurrentTrolley;
// ms subtracted from gTime to give the trolley clock.
extern int gTrolleyTimeShift;
extern int gTrolleyWarningShown;

// The trolley clock: gTime - gTrolleyTimeShift.
int TrolleyTime();

void ResetTrolleyGlobals();
