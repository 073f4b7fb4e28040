/*
 * Runs the queue of trolleys that bring boxes to the player. Loading fills gTrolleyList, Reset
 * lengthens it with copies, hides the whole queue and starts the first; from then on Update drives
 * a trolley in, lets it stand for its StayTime and drives it out, while Depart starts the next one
 * by its ID. When a trolley is gone, del renumbers the rest and the queue may be refilled with
 * copies. A hidden trolley has its statics and box groups out of the physics, and Search finds
 * only hidden ones. The position is read from TrolleyFloor, which moves with the other statics.
 */
#include "puzzle/world/trolleys.h"

#include <cmath>

#include "framework/core/color.h"
#include "framework/core/geometry.h"
#include "framework/core/main_loop.h"
#include "framework/core/string_fields.h"
#include "framework/effects/sector_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/text/xml.h"
#include "platform/files.h"
#include "puzzle/blocks/block.h"
#include "puzzle/effects/flying_letters.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/game/round_state.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/thermometer.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/tag_line.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/language.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/light.h"

TList<TTrolley> gTrolleyList;
// Both the number of trolleys and the last ID given out, which is why del sets it to 0 and counts
// up again.
int gTrolleyCount = 0;
TTrolleyPtr gCurrentTrolley;
int gTrolleyTimeShift = 0;
int gTrolleyWarningShown = 0;

// Arrival, warning and departure are measured on this clock, so raising the shift holds the stays
// back by the same amount.
int TrolleyTime() { return gTime - gTrolleyTimeShift; }

void ResetTrolleyGlobals() {
    gTrolleyList.Clear();
    gTrolleyCount = 0;
    gCurrentTrolley = nullptr;
    gTrolleyTimeShift = 0;
    gTrolleyWarningShown = 0;
}

namespace {


constexpr float kStartX = -400, kStartY = -20;
constexpr int kStandX = 405;      // distance driven in when it stops
constexpr int kLeaveX = 800;      // distance driven when it is gone
constexpr float kFullGauge = 308;  // of 309: a full thermometer holds the trolley
constexpr int kEmptiedText = 27;  // "trolley emptied" in the main text table

// The thermometer's filled height, 0..309.
float GaugeHeight() { return gThermometer ? gThermometer->percent : 0; }
void Dust(int x, int y) { EmitDust(x, y, 0); }
void FlyEmptiedText(const std::string& text) {
    TFlyingChar::CreateFlyingText(text, 280, 260, 1100, 0.02f, gResManager ? gResManager->GetBMFont("FONT_02") : nullptr,
                                  0, 0, 0);
}
void PauseBoxEffects(TBlock& box) {
    if (box.EvilSmoke) box.EvilSmoke->Pause(1);
    if (box.FreezeEffect) box.FreezeEffect->Pause(1);
}

bool ScreenRunning() { return RoundState().Paused == 0 && RoundState().Complete == 0; }

std::shared_ptr<TImpulse> NewImpulse() { return TImpulse::CreateImpulse(1.5f, 0.8f, 0.12f, 0); }

// Takes a box out of the world for good: its body, its light, the box list.
void DeleteBox(const TBlockPtr& box) {
    box->Del();
    box->Light = nullptr;
    gBlockList.Remove(box);
}

// A stay read from a trolley file, brought into 0..kPackMaxTrolleyStayMs
// with a log line, so that the Relaxed doubling and the departure time
// (arrival plus stay) stay inside an int.
int StayTimeRead(int ms) {
    if (ms >= 0 && ms <= kPackMaxTrolleyStayMs) return ms;
    const int kept = ms < 0 ? 0 : kPackMaxTrolleyStayMs;
    LogError("[TTrolley WARNING : Load] A stay of " + std::to_string(ms) + " ms lies outside 0.." +
             std::to_string(kPackMaxTrolleyStayMs) + ": " + std::to_string(kept) + " is used", "Level");
    return kept;
}

}  // namespace

TTrolley::TTrolley() { ID = ++gTrolleyCount; }

TTrolleyPtr TTrolley::Create(const std::string&) {
    auto t = std::make_shared<TTrolley>();
    t->Load(kStartX, kStartY);
    t->Impulse = NewImpulse();
    if (gResManager) {
        t->Clock = gResManager->GetImage("IMAGE_TROLLEY_CLOCK");
        t->ClockPip = gResManager->GetImage("IMAGE_CLOCK_PIP");
        t->ClockArrow = gResManager->GetImage("IMAGE_CLOCK_ARROW");
        t->clockPos_ = CreateVector(216, 296);
        t->ClockShadow = TSectorImage::Create(gResManager->GetImage("IMAGE_TROLLEY_CLOCK_SHADOW"), t->clockPos_);
        t->ClockShadow->SetDrawSector(0, 0);
    }
    // The new trolley goes to the end of the queue, and Copy relies on that to keep the order.
    gTrolleyList.AddLast(t);
    return t;
}

int TTrolley::Load(float ox, float oy) {
    auto segment = [&](float x1, float y1, float x2, float y2) {
        return TPhysEngine_Static::Create(x1, y1, x2, y2, 0.1f, 1.0f, 1, WorldPhysics());
    };
    // With the start offset of -400, -20 the floor runs from x -185 to 137 at y 545. After the
    // drive of 405 pixels it stands at about 220 to 542.
    TrolleyFloor = segment(215 + ox, 565 + oy, 537 + ox, 565 + oy);
    if (TrolleyFloor) Static.AddLast(TrolleyFloor);
    auto trunc = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    if (auto s = segment(trunc(192 + ox), trunc(410 + oy), trunc(215 + ox), trunc(565 + oy))) Static.AddLast(s);
    if (auto s = segment(trunc(560 + ox), trunc(410 + oy), trunc(537 + ox), trunc(565 + oy))) Static.AddLast(s);
    StayTime = 10000;
    state = PARKED;
    velocity = CreateVector(1, 0);
    accel = CreateVector(0.1f, 0);
    return 0;
}

int TTrolley::Add(float x1, float y1, float x2, float y2) {
    if (auto s = TPhysEngine_Static::Create(x1, y1, x2, y2, 0.1f, 1.0f, 1, WorldPhysics())) Static.AddLast(s);
    return 0;
}

int TTrolley::Move(float dx, float dy) {
    // x and y are the distance driven since creation, not a screen position; the stop and leave
    // limits are compared with x.
    x += dx;
    y += dy;
    for (const auto& s : Static) s->Move(dx, dy);
    return 0;
}

int TTrolley::AddBlock(const std::shared_ptr<TBlock>& block) {
    if (deleted || !block) return 0;
    Blocks.AddLast(block);
    return 0;
}

int TTrolley::AddTrolleyBlock(int id, const std::shared_ptr<TBlock>& block) {
    for (const auto& t : gTrolleyList)
        if (t->ID == id) return t->AddBlock(block);
    return 0;
}

int TTrolley::TrolleyBlock(const std::shared_ptr<TBlock>& block) {
    for (const auto& t : gTrolleyList)
        if (t->Blocks.Contains(block)) return t->ID;
    // Here 0 means that no trolley holds the box.
    return 0;
}

TTrolleyPtr TTrolley::Search(int id) {
    if (id <= 0) return nullptr;
    for (const auto& t : gTrolleyList)
        if (t->hided == 1 && t->ID == id) return t;
    return nullptr;
}

int TTrolley::Set(int id) {
    TTrolleyPtr t = Search(id);
    // With no such trolley waiting, gCurrentTrolley stays as it was, even if that trolley is
    // leaving.
    if (!t) return 0;
    // Unhiding also sets ARRIVING, and that is what starts the drive in.
    if (t->hided) t->unhide();
    gCurrentTrolley = t;
    if (!t->Impulse) t->Impulse = NewImpulse();
    return 0;
}

TTrolleyPtr TTrolley::Copy() {
    // Create already puts the copy in the queue under a fresh ID. It is not hidden yet, so callers
    // hide it before Search has to find it.
    TTrolleyPtr t = Create("");
    for (const auto& b : Blocks)
        if (TBlockPtr copy = b->Copy()) t->Blocks.AddLast(copy);
    t->StayTime = StayTime;
    return t;
}

int TTrolley::Reset() {
    if (gTrolleyList.IsEmpty()) return 0;
    const int n = gTrolleyCount;
    // A snapshot, because Copy appends to the list. The first trolley is not repeated: a queue of
    // A, B, C becomes A, B, C, B, C.
    const auto originals = gTrolleyList.ToVector();
    for (int i = 2; i <= n && static_cast<size_t>(i) <= originals.size(); ++i) originals[i - 1]->Copy();
    // Hiding comes before Set, since Set finds hidden trolleys only and the copies were made
    // visible.
    for (const auto& t : gTrolleyList) t->hide();
    return Set(1);
}

int TTrolley::hide() { return SetHidden(1); }

int TTrolley::unhide() { return SetHidden(0); }

int TTrolley::SetHidden(int hide) {
    for (const auto& s : Static) hide ? s->Remove() : s->Add();
    for (const auto& b : Blocks) {
        b->hided = hide;
        // The boxes' bodies leave and enter the physics together with the trolley's walls, so
        // waiting cargo neither falls nor collides.
        if (b->Group) hide ? b->Group->Detach() : b->Group->Attach();
    }
    hided = hide;
    state = hide ? PARKED : ARRIVING;
    return 0;
}

int TTrolley::del() {
    if (deleted) return 0;
    deleted = 1;
    velocity = nullptr;
    accel = nullptr;
    TrolleyFloor = nullptr;
    // Emptied rather than dropped: a gone trolley that is still current reads
    // as holding no boxes.
    Blocks.Clear();
    for (const auto& s : Static) s->Remove();
    Static.Clear();
    gTrolleyList.Remove(shared_from_this());
    gTrolleyCount = 0;
    // The rest are numbered from 1 again in queue order, so an ID kept from before this call may
    // now name another trolley.
    for (const auto& t : gTrolleyList) t->ID = ++gTrolleyCount;
    // The flag is shared by the whole queue; clearing it lets the next trolley give its own
    // warning.
    gTrolleyWarningShown = 0;
    Clock = nullptr;
    ClockShadow = nullptr;
    ClockPip = nullptr;
    ClockArrow = nullptr;
    ClockLight = nullptr;
    return 0;
}

int TTrolley::Clear() {
    for (const auto& t : gTrolleyList) {
        // The boxes go first, because del only empties the trolley's list and would leave them in
        // the world.
        for (const auto& b : t->Blocks) DeleteBox(b);
        t->Blocks.Clear();
        t->del();
    }
    gCurrentTrolley = nullptr;
    return 0;
}

int TTrolley::CurrentBlockCount() {
    return gCurrentTrolley ? static_cast<int>(gCurrentTrolley->Blocks.Count()) : 0;
}

int TTrolley::RemoveCurrentBlock(const std::shared_ptr<TBlock>& block) {
    if (gCurrentTrolley) gCurrentTrolley->Blocks.Remove(block);
    return 0;
}

int TTrolley::UpdateTrolley(float dt) {
    for (const auto& t : gTrolleyList) t->Update(dt);
    return 0;
}

int TTrolley::DrawTrolleyBack() {
    for (const auto& t : gTrolleyList) t->DrawBack();
    return 0;
}

int TTrolley::DrawTrolleyFront() {
    for (const auto& t : gTrolleyList) t->DrawFront();
    return 0;
}

int TTrolley::Depart(int emptied) {
    if (emptied) FlyEmptiedText(gStringText[kEmptiedText]);
    dust = 1;
    velocity->x = 1;
    accel->x = 0.1f;
    state = LEAVING;
    PlaySound("SOUND_TROLLEY_OUT");
    // The next trolley sets off while this one is still leaving. This has to happen before del,
    // while ID + 1 still names the follower.
    return Set(ID + 1);
}

int TTrolley::CarryOff() {
    int carried = 0;
    for (const auto& b : Blocks) {
        PauseBoxEffects(*b);
        // A box stays in the world until it is past x 600 or below y 650. One left behind in the
        // play area is therefore not deleted.
        if (b->RenderX <= 600 && b->RenderY <= 650) continue;
        DeleteBox(b);
        // Out of the trolley too, so the box is counted once.
        Blocks.Remove(b);
        if (gPlayer && gPlayer->ReleasedCreatures > 0) gPlayer->ReleasedCreatures -= 0.05f;
        ++carried;
    }
    return carried;
}

int TTrolley::Update(float dt) {
    // A deleted trolley has no velocity or accel any more, so it must not get past this line.
    if (state == PARKED || deleted) return 0;
    const int t = TrolleyTime();
    angle = std::fmod(angle + 2 * velocity->x, 360.0f);
    Move(velocity->x, velocity->y);
    velocity->x += accel->x * dt;
    if (ClockLight) ClockLight->Update(dt);
    if (velocity->x != 0 || velocity->y != 0)
        for (const auto& b : Blocks)
            if (b->Center && b->Center->y >= 517) b->Translate(velocity->x, velocity->y);
    if (dust == 1 && t >= dust_time + 10 && TrolleyFloor) {
        const float x1 = TrolleyFloor->x1, y1 = TrolleyFloor->y1;
        Dust(static_cast<int>(x1 + 50), static_cast<int>(y1 + 58));
        Dust(static_cast<int>(x1 + 270), static_cast<int>(y1 + 58));
        dust_time = t;
    }
    switch (state) {
    case ARRIVING:
        dust = 1;
        if (x >= kStandX) {
            // The stay counts from the stop, so the length of the drive in does not shorten it.
            InTime = t;
            state = STANDING;
            dust = 0;
            velocity->x = 0;
        }
        break;
    case STANDING: {
        // A stay of 0 is allowed by StayTimeRead and would divide by zero here. With a stay of
        // 10000 ms the hand is at 90 degrees 2500 ms after arrival.
        if (ScreenRunning() && StayTime != 0) {
            ClockAngle = 360.0f * static_cast<float>(t - InTime) / static_cast<float>(StayTime);
            ClockAngle = std::max(0.0f, std::min(360.0f, ClockAngle));
        }
        // While the impulse lives, its strength is used as the speed and rocks the stopped
        // trolley. Once it dies the speed is set to 0 and the trolley stands still.
        if (Impulse && Impulse->Death) {
            velocity->x = 0;
            Impulse = nullptr;
            accel->x = 0;
        } else if (Impulse) {
            Impulse->started = 1;
            velocity->x = Impulse->impulse_strength;
            accel->x = 0;
        }
        // With the screen paused or the level complete, neither the warning nor the departure may
        // start.
        if (!ScreenRunning()) break;
        const bool full = GaugeHeight() >= kFullGauge;
        // The light comes on 5 seconds before departure: with a stay of 10000 ms, from 5000 ms
        // after arrival.
        if (!full && t >= InTime + StayTime - 5000 && gTrolleyWarningShown == 0) {
            gTrolleyWarningShown = 1;
            ClockLight = std::make_shared<TLight>();
            ClockLight->Init2(0, 0, MakeColor(200, 30, 50), 1.6f, 1);
        }
        const int n = static_cast<int>(Blocks.Count());
        // A full thermometer holds back both ways of leaving, the spent time and the empty
        // trolley. An empty one otherwise leaves at once, without waiting for its time.
        if (!full && (t >= InTime + StayTime || n == 0)) Depart(n == 0);
        break;
    }
    case LEAVING:
        CarryOff();
        if (x >= kLeaveX) state = GONE;
        break;
    case GONE:
        // Refills the queue before it runs out. With 3 trolleys left, 3 / 2 gives 1, so the
        // departure of number 1 leaves two, and copying the second makes three again. The loop
        // starts at 2 because Depart has already sent the first of the rest on its way. The copies
        // are hidden so that Search can find them later.
        if (ID == gTrolleyCount / 2) {
            del();
            const int m = gTrolleyCount;
            const auto queue = gTrolleyList.ToVector();
            for (int i = 2; i <= m && static_cast<size_t>(i) <= queue.size(); ++i) queue[i - 1]->Copy()->hide();
        } else {
            del();
        }
        break;
    default:
        break;
    }
    return 0;
}

int TTrolley::DrawBack() {
    if (!TrolleyFloor) return 0;
    DrawImage(gImageTrolleyBack, TrolleyFloor->x1 - 34, TrolleyFloor->y1 - 150, 0);
    return 0;
}

int TTrolley::DrawFront() {
    if (!TrolleyFloor) return 0;
    const float x1 = TrolleyFloor->x1, y1 = TrolleyFloor->y1;
    DrawImage(gImageTrolleyFront, x1 - 34, y1 - 150, 0);
    // The wheels are drawn twice: first dark and half transparent, 3 pixels right and 2 down, as a
    // shadow, then in full colour on top.
    SetRotation(angle);
    ApplyColor(gColorNight);
    SetAlpha(0.4f);
    DrawImage(gImageTrolleyWheel, x1 + 53, y1 + 32, 0);
    DrawImage(gImageTrolleyWheel, x1 + 273, y1 + 32, 0);
    SetColor(255, 255, 255);
    SetAlpha(1);
    DrawImage(gImageTrolleyWheel, x1 + 50, y1 + 30, 0);
    DrawImage(gImageTrolleyWheel, x1 + 270, y1 + 30, 0);
    SetRotation(0);
    DrawImage(Clock, x1 + 164, y1 + 21, 0);
    const int hand = static_cast<int>(ClockAngle);
    if (ClockShadow) {
        clockPos_->x = x1 + 163;
        clockPos_->y = y1 + 22;
        ClockShadow->SetDrawSector(0, hand);
        ClockShadow->Draw();
    }
    if (ClockLight) {
        ClockLight->x = x1 + 163;
        ClockLight->y = y1 + 22;
        ClockLight->Draw(0.45f);
    }
    SetScale(0.8f, 0.8f);
    SetRotation(static_cast<float>(hand));
    DrawImage(ClockArrow, x1 + 163, y1 + 22, 0);
    SetRotation(0);
    DrawImage(ClockPip, x1 + 163, y1 + 22, 0);
    SetScale(1, 1);
    return 0;
}

int TTrolley::LoadTrolley(const std::string& url) { return LoadTrolley(TPak::PakSmall(url)); }

int TTrolley::LoadTrolley(const TStreamPtr& source) {
    if (!source) {
        LogError("[TTrolley ERROR : Load] Failed to load the specified path!", "Level");
        return 0;
    }
    try {
        const std::string first = ReadTagLine(*source);
        if (GetLineTag(first) != "trolleys") {
            LogError("[TTrolley ERROR : Load] The file does not begin with a trolleys tag!", "Level");
            CloseStream(source);
            return 0;
        }
        const bool relaxed = RoundState().GameMode == TRoundState::RELAXED;
        int count = 0;
        // The first line that is not a trolley tag ends the reading, so entries behind it are not
        // loaded.
        for (std::string line = ReadTagLine(*source); GetLineTag(line) == "trolley"; line = ReadTagLine(*source)) {
            if (++count > kPackMaxTrolleys) {
                // The trolleys already made stay: the level plays with them.
                LogPackLimit("trolleys", kPackMaxTrolleys);
                break;
            }
            TTrolleyPtr t = Create("");
            // The file's ID replaces the one Create counted out. Reset starts number 1 and Depart
            // looks for ID + 1, so the file has to number its trolleys from 1 without gaps.
            t->ID = StringToInt(GetLineAttribute(line, "id"));
            // The limit is applied before the doubling, so a relaxed game may reach twice
            // kPackMaxTrolleyStayMs.
            t->StayTime = StayTimeRead(StringToInt(GetLineAttribute(line, "time")));
            if (relaxed) t->StayTime *= 2;
        }
    } catch (const std::exception& e) {
        // An error in the middle of the file keeps the trolleys read so far, and the stream is
        // still closed below.
        LogError(std::string("[TTrolley ERROR : Load] Damaged trolley file: ") + e.what(), "Level");
    }
    CloseStream(source);
    return 0;
}

int TTrolley::LoadTrolleyNew(const std::string& url) {
    const nxXMLnodePtr root = PakSmallXml(url, "trolleys", "TTrolley ERROR : Load", "Level");
    if (!root) return 0;
    int count = 0;
    for (nxXMLnodePtr child = root->firstchild; child; child = child->NextNode) {
        // Other tags are skipped here and do not end the loading or count toward the limit.
        if (LowerCase(child->Tag) != "trolley") continue;
        if (++count > kPackMaxTrolleys) {
            LogPackLimit("trolleys", kPackMaxTrolleys);
            break;
        }
        TTrolleyPtr t = Create("");
        // A missing id reads as 0, which Search refuses, so such a trolley cannot be started until
        // del renumbers the queue.
        t->ID = XMLGetAttrInt(child, "id", 0);
        t->StayTime = StayTimeRead(XMLGetAttrInt(child, "time", 0));
    }
    return 0;
}
