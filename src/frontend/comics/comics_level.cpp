/*
 * Runs the small physics scene of page 9, in which clicks drop stones and push the Brownie until a
 * white flash ends it. A character is a group of particles placed from a layout file, with a
 * picture stretched over its corners. The scene's state goes from 1, fading in, to 2, in play, 3,
 * whitening, and 4, over. The owner calls Update and then CheckEnd, watches for state 4 and calls
 * Clear. Missing files do not stop the scene from being built; they mark it broken, and CheckEnd
 * lets it run out by time.
 */
#include "frontend/comics/comics_level.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/core/string_fields.h"
#include "framework/effects/textured_poly.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "puzzle/level/tag_line.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/language.h"
#include "shell/visuals/impulse.h"

const char* const kComicsWorld = "data/img/comics/comics.xml";
const char* const kComicsBoxGroup = "data/world/box.xml";

namespace {

constexpr int kTextClickHint = 20;
constexpr float kBandClosed = 460, kBandOpen = 600;
constexpr int kBandWait = 2000;        // ms before the band starts opening
constexpr int kClickGap = 2000;        // ms between counted clicks
constexpr int kHintAfterOpen = 3000;   // ms of open band before the hint
constexpr int kHintAfterClick = 5000;  // ms without a counted click before the hint
constexpr float kCornerSpread = 1.6f;  // the picture reaches past the corner particles
// Layout coordinates beyond this are not screen places.
constexpr float kLayoutLimit = 100000;
constexpr int kBrownieClass = 100;

void SceneLog(const std::string& text) { LogWrite(text, LOG_WARNING, "comics"); }

// A decimal number that starts the text; false when none does or when it
// lies beyond any screen place.
bool ReadCoordinate(const std::string& text, float& out) {
    // Text after the number is ignored, so "120.5px" gives 120.5, while "px" and "1e9" are
    // refused. On false, out keeps its old value.
    const char* begin = text.c_str();
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(v) || std::fabs(v) > kLayoutLimit) return false;
    out = v;
    return true;
}

std::string Num(float v) {
    char buf[64];
    // Nine significant digits bring a float back unchanged when it is read again. The # keeps the
    // point and the zeros, so 280 becomes "280.000000".
    std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

// Reading ends at an empty line or an unknown tag, and the corners found so far are returned. A
// corner without a usable place is logged and left out without ending the read. The limit counts
// lines, so wrapper and rejected lines use it up too.
std::vector<TCornerLine> ReadCornerLayout(TStream& in, const std::string& source) {
    static const struct {
        const char* tag;
        TCornerLine::Corner corner;
    } kTags[] = {{"upright", TCornerLine::UpRight},
                 {"upleft", TCornerLine::UpLeft},
                 {"downright", TCornerLine::DownRight},
                 {"downleft", TCornerLine::DownLeft},
                 {"center", TCornerLine::Center}};
    std::vector<TCornerLine> out;
    for (int n = 0; n < kMaxCornerLines; ++n) {
        const std::string line = ReadTagLine(in);
        if (line.empty()) return out;
        const std::string tag = GetLineTag(line);
        if (tag == "block") continue;  // the wrapper Save writes
        const TCornerLine::Corner* corner = nullptr;
        for (const auto& t : kTags)
            if (tag == t.tag) corner = &t.corner;
        if (!corner) return out;
        TCornerLine c;
        c.corner = *corner;
        if (!ReadCoordinate(GetLineAttribute(line, "x"), c.x) || !ReadCoordinate(GetLineAttribute(line, "y"), c.y)) {
            SceneLog("the comics layout " + source + " has a corner without a place: " + line.substr(0, 80));
            continue;
        }
        c.static_ = StringToInt(GetLineAttribute(line, "static"));
        out.push_back(c);
    }
    SceneLog("the comics layout " + source + " is longer than " + std::to_string(kMaxCornerLines) + " lines");
    return out;
}

// ---- A block.

std::shared_ptr<TComicsBlock> TComicsBlock::Create(float x, float y, TPhysEngine* physics) {
    auto b = std::make_shared<TComicsBlock>();
    b->Physics = physics;
    b->Load();
    b->Position(x, y, 0);
    return b;
}

// Align and DownRight are the same particle, so five distinct ones make a whole block. When one is
// missing the result is false but Group is kept, so that Del can still take it out of the world.
// Without an engine, Group stays null.
bool TComicsBlock::Load() {
    Group = Physics ? Physics->LoadGroup(OpenResourceStream(kComicsBoxGroup), "") : nullptr;
    if (!Group) {
        SceneLog(std::string("the comics box ") + kComicsBoxGroup + " could not be read");
        return false;
    }
    Center = TPhysEngine_Particle::Find(Group, "center");
    Align = TPhysEngine_Particle::Find(Group, "align");
    UpLeft = TPhysEngine_Particle::Find(Group, "particle");
    UpRight = TPhysEngine_Particle::Find(Group, "particle(2)");
    DownLeft = TPhysEngine_Particle::Find(Group, "particle(3)");
    DownRight = Align;
    for (const TPhysParticlePtr& p : {Center, UpLeft, UpRight, DownLeft, DownRight})
        if (p) p->sticky = 1;
    for (const TPhysParticlePtr& p : {UpLeft, UpRight, DownLeft, DownRight})
        if (p) p->dusty = 1;
    Group->Scale(1.2f);
    if (!Whole()) {
        SceneLog(std::string("the comics box ") + kComicsBoxGroup + " lacks one of its five particles");
        return false;
    }
    return true;
}

// Corners the layout does not list keep the place they had from Create. The result is 0 only when
// the file cannot be opened; an empty layout still returns 1.
int TComicsBlock::Init(const std::string& url) {
    TStreamPtr in = OpenResourceStream(url);
    if (!in) {
        SceneLog("the comics layout " + url + " could not be opened");
        return 0;
    }
    for (const TCornerLine& c : ReadCornerLayout(*in, url)) {
        const TPhysParticlePtr* p = nullptr;
        switch (c.corner) {
            case TCornerLine::UpRight: p = &UpRight; break;
            case TCornerLine::UpLeft: p = &UpLeft; break;
            case TCornerLine::DownRight: p = &DownRight; break;
            case TCornerLine::DownLeft: p = &DownLeft; break;
            case TCornerLine::Center: p = &Center; break;
        }
        if (!p || !*p) continue;
        (*p)->static_ = c.static_;
        (*p)->Position(c.x, c.y);
        (*p)->tx = (*p)->ty = 0;
    }
    CloseStream(in);
    return 1;
}

int TComicsBlock::Save(const std::string& path) const {
    TStreamPtr out = WriteStream(path);
    if (!out) {
        SceneLog("the comics layout " + path + " could not be written");
        return 0;
    }
    WriteLine(*out, "  <block>");
    const struct {
        const char* tag;
        const TPhysParticlePtr& p;
    } rows[] = {{"UpRight", UpRight}, {"UpLeft", UpLeft}, {"DownRight", DownRight}, {"DownLeft", DownLeft},
                {"Center", Center}};
    for (const auto& r : rows) {
        if (!r.p) continue;
        WriteLine(*out, std::string("      <") + r.tag + " x=\"" + Num(r.p->x) + "\" y=\"" + Num(r.p->y) +
                            "\" static=\"" + std::to_string(r.p->static_) + "\"/>");
    }
    WriteLine(*out, "  </block>");
    CloseStream(out);
    return 1;
}

int TComicsBlock::Position(float x, float y, int reset) { return Group ? Group->Position(x, y, reset) : 0; }
int TComicsBlock::Translate(float dx, float dy) { return Group ? Group->Translate(dx, dy) : 0; }
int TComicsBlock::Move(float dx, float dy) { return Group ? Group->Move(dx, dy) : 0; }

int TComicsBlock::Del() {
    for (TPhysParticlePtr* p : {&Center, &UpLeft, &UpRight, &DownLeft}) {
        if (*p) (*p)->Remove();
        *p = nullptr;
    }
    // Two names for one particle, so both pointers are dropped together.
    Align = DownRight = nullptr;
    if (Group) {
        // The particles the file had beyond the five go with the group.
        Group->Remove();
        Group = nullptr;
    }
    return 0;
}

// The corners are pushed outward from the centre by kCornerSpread: with the centre at (400, 430),
// a corner at (440, 390) is drawn at (464, 366). A corner adds four floats, its place and its
// texture coordinates, and the four follow the outline in order; swapping two would cross the
// shape.
int TComicsBlock::Draw() const {
    if (!Image || !Whole()) return 0;
    const float cx = Center->x, cy = Center->y;
    std::vector<float> quad;
    auto corner = [&](const TPhysParticlePtr& p, float u, float v) {
        quad.push_back(cx + (p->x - cx) * kCornerSpread);
        quad.push_back(cy + (p->y - cy) * kCornerSpread);
        quad.push_back(u);
        quad.push_back(v);
    };
    corner(UpRight, 1, 0);
    corner(UpLeft, 0, 0);
    corner(DownLeft, 0, 1);
    corner(DownRight, 1, 1);
    DrawTexturedPoly(Image, quad, 0, 4);
    return 0;
}

// ---- The scene.

TComicsLevel::TComicsLevel() : Physics(std::make_unique<TPhysEngine>()) {}

TComicsLevel::~TComicsLevel() {
    // The world and the forces are emptied while the engine still exists; the unique_ptr deletes
    // it after this body.
    if (!Physics) return;
    Physics->ClearWorld();
    Physics->Forces.Clear();
}

// A block that is not whole or has no readable layout marks the scene broken but is still
// returned, so Create can use the pointer without a test.
TComicsBlockPtr TComicsLevel::Character(float x, float y, const std::string& layout, const char* picture) {
    TComicsBlockPtr b = TComicsBlock::Create(x, y, Physics.get());
    if (!b->Whole()) broken = true;
    else if (!b->Init(layout)) broken = true;
    if (gResManager) b->Image = gResManager->GetImage(picture);
    return b;
}

std::unique_ptr<TComicsLevel> TComicsLevel::Create(const std::string& world) {
    auto level = std::make_unique<TComicsLevel>();
    if (!level->Physics->LoadWorld(OpenResourceStream(world))) {
        SceneLog("the comics scene " + world + " could not be read");
        level->broken = true;
    }
    level->Ello = level->Character(280, 430, "data/img/comics/ello.xml", "IMAGE_COMICS_ELLO");
    level->Redrice = level->Character(400, 430, "data/img/comics/redrice.xml", "IMAGE_COMICS_REDRICE");
    level->Brownie = level->Character(530, 208, "data/img/comics/brownie.xml", "IMAGE_COMICS_BROWNIE");
    // CheckEnd compares this class with 200 to tell that the Brownie was hit, so the starting
    // value must differ from that.
    if (level->Brownie->Group) level->Brownie->Group->class_ = kBrownieClass;
    if (gResManager) level->Back = gResManager->GetImage("IMAGE_COMICS_INTRO_09_BACK");
    level->width = kBandClosed;
    level->width_speed = 2;
    level->width_time = gTime;
    level->state = 1;
    return level;
}

int TComicsLevel::Clear() {
    Physics->ClearWorld();
    for (TComicsBlockPtr* b : {&Ello, &Redrice, &Brownie}) {
        if (*b) (*b)->Del();
        *b = nullptr;
    }
    // The stones went with the world.
    Stone01 = Stone02 = Stone03 = nullptr;
    return 0;
}

// The clicks pass a y of -40, above the top edge of the screen. A stone gets no layout, and one
// that fails to load does not mark the scene broken.
TComicsBlockPtr TComicsLevel::Stone(float x, float y, float scale, float dx, float dy) {
    TComicsBlockPtr s = TComicsBlock::Create(x, y, Physics.get());
    if (s->Group) s->Group->Scale(scale);
    s->Move(dx, dy);
    if (gResManager) s->Image = gResManager->GetImage("IMAGE_COMICS_STONE_01");
    return s;
}

// A click within kClickGap of the last counted one gives just a light shake and the sound. It
// leaves click_time alone, so fast clicking does not put off the next counted click: after one at
// 10000, a click at 12000 is not counted and one at 12001 is.
void TComicsLevel::Click() {
    if (gTime - click_time <= kClickGap) {
        TScreenShake::CreateScreenShake(3, 0.5f);
        PlaySound("SOUND_COMICS_CLICK", 0, 1);
        return;
    }
    PlaySound("SOUND_COMICS_CLICK", 0, 1);
    ++clicks;
    click_time = gTime;
    switch (clicks) {
        case 1:
            Stone01 = Stone(10, -40, 0.1f, 1, 0);
            Stone02 = Stone(260, -40, 0.15f, -1, -6);
            if (Brownie) Brownie->Move(-5, -2);
            TScreenShake::CreateScreenShake(10, 0.5f);
            PlaySound("SOUND_COMICS_STONE_01");
            break;
        case 2:
            Stone03 = Stone(730, -40, 0.12f, -0.5f, 0);
            if (Brownie) Brownie->Move(-5, -2);
            TScreenShake::CreateScreenShake(10, 0.5f);
            PlaySound("SOUND_COMICS_STONE_02");
            break;
        case 3:
            if (Brownie) Brownie->Move(-7, -2);
            TScreenShake::CreateScreenShake(10, 0.5f);
            // Starts the clock CheckEnd uses; a Time of 0 means that the third click has not come
            // yet.
            Time = gTime;
            break;
        default: break;
    }
}

int TComicsLevel::Update(float dt) {
    if (state == 1) {
        if (RiseTo(Alpha, alpha_speed * dt, 1)) {
            state = 2;
            play_time = gTime;
        }
    } else if (state == 3) {
        if (RiseTo(white_alpha, alpha_speed * 4 * dt, 1)) state = 4;
    }

    // The exact comparison holds because a step that goes past kBandOpen is set back to that very
    // value below.
    const bool open = width == kBandOpen;
    // While the player is idle the hint pulses between states 1 and 2. A counted click renews
    // click_time, which makes this test fail and sends the hint to state 3; it has to fade out to
    // state 4 before it can start again.
    if (open && gTime - width_time > kHintAfterOpen && gTime - click_time > kHintAfterClick) {
        if (text_state == 0 || text_state == 4) text_state = 1;
    } else if (text_state == 1 || text_state == 2) {
        text_state = 3;
    }
    switch (text_state) {
        case 1:
            if (RiseTo(text_alpha, 0.02f * dt, 1)) text_state = 2;
            break;
        case 2:
            if (FallTo(text_alpha, 0.02f * dt, 0)) text_state = 1;
            break;
        case 3:
            if (FallTo(text_alpha, 0.02f * dt, 0)) text_state = 4;
            break;
        default: break;
    }

    if (width < kBandOpen && gTime - width_time > kBandWait) {
        width += width_speed * dt;
        if (width > kBandOpen) {
            width = kBandOpen;
            width_time = gTime;
        }
    }

    Physics->Update(dt);

    // Clicks before the band is fully open are ignored. A fourth counted click is still let in but
    // just plays the sound, and after it Click is no longer called.
    if (clicks <= 3 && width == kBandOpen && gMouse && gMouse->Bt1Hit) Click();
    return 0;
}

// After the third click the scene ends with the hit, once kFlashDelay has passed, or without it
// after kTimeOut. Before that click an intact scene waits for the player without limit. A broken
// one is timed from play_time instead, as the hit may not be possible.
int TComicsLevel::CheckEnd() {
    if (state != 2) return 0;
    const bool hit = Brownie && Brownie->Group && Brownie->Group->class_ == 200;
    if (Time != 0 && hit && gTime - Time > kFlashDelay) {
        state = 3;
        return 0;
    }
    // Nothing to knock the Brownie into: the story goes on without the hit.
    if (Time == 0 && !broken) return 0;
    const int since = Time != 0 ? Time : play_time;
    if (gTime - since > kTimeOut) {
        SceneLog("the comics scene ended by its time-out");
        state = 3;
    }
    return 0;
}

int TComicsLevel::Draw() {
    PushGraphicsState();
    const int w = static_cast<int>(width);
    SetViewport(0, static_cast<int>(300 - width / 2), 800, w);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(0);
    SetAlpha(Alpha);
    if (Back) DrawImage(Back, 400, 300);
    for (const TComicsBlockPtr& b : {Redrice, Ello, Brownie, Stone01, Stone02, Stone03})
        if (b) b->Draw();
    // The flash is drawn over the characters and the stones, and the hint comes after it.
    if (white_alpha != 0) {
        SetAlpha(white_alpha);
        SetBlend(LIGHTBLEND);
        SetColor(255, 255, 255);
        DrawRect(0, 0, 800, 600);
    }
    if (text_alpha > 0) {
        SetAlpha(text_alpha);
        SetBlend(ALPHABLEND);
        SetColor(255, 255, 255);
        if (gResManager) SetBMFont(gResManager->GetBMFont("FONT_COMICS"));
        const std::string& hint = gStringText[kTextClickHint];
        // Centres the hint: a text 200 wide starts at x = 300. The line at 560 lies below the
        // closed band, which ends at 530, but the hint first appears once the band is open.
        BMDrawText(hint, static_cast<float>(400 - BMTextWidth(hint) / 2), 560);
    }
    PopGraphicsState();
    return 0;
}
