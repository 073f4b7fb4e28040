/*
 * Keeps a wall of bricks as a grid of columns, with row 0 at the top, and loads, updates, draws,
 * damages and saves it. A loader fills the wall with start bricks through CreateWall, then
 * ApplyNode overwrites the cells its file names. Hit sets a broken brick's cell to null, and the
 * next UpdateBricks lets the bricks above drop into the gap. A brick marked empty is no gap: it is
 * not drawn in play, yet fills its cell and holds up those above.
 */
#include "puzzle/world/bricks.h"

#include <algorithm>
#include <limits>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/text/xml.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/tag_line.h"
#include "puzzle/world/wall_effects.h"
#include "shell/audio/sound_manager.h"
#include "shell/shell_hooks.h"
#include "shell/village_type.h"

std::vector<std::vector<TBrickPtr>> gBrickWall;
// One slot per column, null while nothing bounces there; Update indexes it by wall_x, so it must
// be as long as gBrickWall.
std::vector<TImpulsePtr> gBrickImpulses;
int gBrickWallWidth = 0, gBrickWallHeight = 0;
int gBrickCellWidth = 0, gBrickCellHeight = 0;
namespace {
// Where a wall stands when its level does not say: shared by the
// definition and ResetBrickGlobals.
constexpr int kOriginX = 185, kOriginY = 208;
}  // namespace
int gBrickOriginX = kOriginX, gBrickOriginY = kOriginY;
int gBrickCount = 0;
unsigned char gBrickWallActive = 0;
TBrickPtr gSelectedBrick;

namespace {

constexpr int kWallSize = 8;       // the bricks file names cells 0-7
constexpr int kCell = 48;          // cell size once the first brick exists
constexpr int kBrickStartHp = 40;
constexpr int kHitMargin = 5;      // a hit reaches this far past a cell's edge
constexpr int kPuffs = 11;


bool WallEmpty() { return gBrickWall.empty(); }

// Gives null both for a cell outside the wall and for a gap, so callers with coordinates from a
// file need only one test.
TBrickPtr Cell(int c, int r) {
    if (c < 0 || r < 0 || c >= static_cast<int>(gBrickWall.size())) return nullptr;
    const auto& column = gBrickWall[c];
    if (r >= static_cast<int>(column.size())) return nullptr;
    return column[r];
}

// Bricks of any other village type (none loaded yet, say) use the desert
// strips: the wall must show something.
std::string StripFor(uint8_t villageType) {
    if (villageType == VILLAGE_SNOW) return "IMAGE_BRICK_ICE";
    return Rand(1, 2) == 1 ? "IMAGE_BRICK_01" : "IMAGE_BRICK_02";
}

// One node of a bricks file, whichever form it was read from. Hit points
// past the limit either way are brought to it, so that hits never take them
// past what an int holds.
void ApplyNode(int x, int y, int hp, int empty) {
    TBrickPtr b = Cell(x, y);
    if (!b) return;  // outside the wall
    if (hp > kPackMaxBrickHp || hp < -kPackMaxBrickHp) {
        const int kept = hp > 0 ? kPackMaxBrickHp : -kPackMaxBrickHp;
        LogError("[TBrick WARNING : Load] A brick's " + std::to_string(hp) + " hit points lie past " +
                 std::to_string(kPackMaxBrickHp) + ": " + std::to_string(kept) + " are used", "Puzzle");
        hp = kept;
    }
    // Taking max_hp from the file as well makes DamageFrame measure wear against this brick's own
    // figure, not the start value of 40.
    b->empty = empty;
    b->hp = hp;
    b->max_hp = hp;
}

// Reads a leading number, so "12px" gives 12; other text gives 0. An exception that got out to
// Load would end the reading of all later nodes.
int ToInt(const std::string& s) {
    try {
        return s.empty() ? 0 : std::stoi(s);
    } catch (...) {
        return 0;
    }
}

void RecountActive() {
    for (const auto& column : gBrickWall)
        for (const auto& b : column)
            if (b && !b->empty) {
                gBrickWallActive = 1;
                return;
            }
    gBrickWallActive = 0;
}

}  // namespace

// Replaces any old wall. The grid and the bounce slots get their full length before any brick is
// made; a negative size counts as zero.
int TBrick::CreateWall(int w, int h) {
    Clear();
    gBrickWallWidth = w;
    gBrickWallHeight = h;
    gBrickWall.assign(std::max(w, 0), std::vector<TBrickPtr>(std::max(h, 0)));
    gBrickImpulses.assign(std::max(w, 0), nullptr);
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r) gBrickWall[c][r] = CreateBrick(c, r, kBrickStartHp, 0);
    gBrickWallActive = 1;
    return 0;
}

TBrickPtr TBrick::CreateBrick(int x, int y, int hp, int empty) {
    auto b = std::make_shared<TBrick>();
    b->Anim = TAnimImage::Load2(StripFor(gShellHooks.VillageType()), -1);
    b->hp = hp;
    b->max_hp = hp;
    b->empty = empty;
    b->wall_x = x;
    b->wall_y = y;
    // Cell (2, 3) with the origin at 185, 210 lands at 2 * 48 + 185 = 281 and 3 * 48 + 210 = 354.
    // The cell size is still 0 for the very first brick, which does no harm as CreateWall starts
    // with cell (0, 0).
    b->x = static_cast<float>(x * gBrickCellWidth + gBrickOriginX);
    b->y = static_cast<float>(y * gBrickCellHeight + gBrickOriginY);
    b->angle = static_cast<float>(Rand(-2, 2));
    gBrickCellWidth = kCell;
    gBrickCellHeight = kCell;
    if (!empty) ++gBrickCount;
    return b;
}

// Leaves the sizes, the origin, gBrickCount and the selection alone; ResetBrickGlobals puts those
// back.
int TBrick::Clear() {
    gBrickWall.clear();
    gBrickImpulses.clear();
    gBrickWallActive = 0;
    return 0;
}

int TBrick::Load(const std::string& url) {
    TStreamPtr s = TPak::PakSmall(url);
    if (!s) {
        LogError("[TBrick ERROR : Load] Failed to load the specified path! (" + url + ")", "Puzzle");
        return 0;
    }
    return Load(s);
}

// Returns 0 on success and failure alike, so the result tells a caller nothing. A stream that is
// not null is closed before returning.
int TBrick::Load(const TStreamPtr& stream) {
    if (!stream) {
        LogError("[TBrick ERROR : Load] Failed to load the specified path!", "Puzzle");
        return 0;
    }
    try {
        if (GetLineTag(ReadTagLine(stream)) != "bricks") {
            LogError("[TBrick ERROR : Load] The file does not begin with a bricks tag!", "Puzzle");
            CloseStream(stream);
            return 0;
        }
        // The origin has to be set before CreateWall, because CreateBrick works it into each
        // brick's position.
        gBrickOriginX = 185;
        gBrickOriginY = 210;
        CreateWall(kWallSize, kWallSize);
        for (;;) {
            std::string line = ReadTagLine(stream);
            if (line.empty() || GetLineTag(line) != "node") break;
            ApplyNode(ToInt(GetLineAttribute(line, "x")), ToInt(GetLineAttribute(line, "y")),
                      ToInt(GetLineAttribute(line, "hp")), ToInt(GetLineAttribute(line, "empty")));
        }
    } catch (const std::exception& e) {
        LogError(std::string("[TBrick ERROR : Load] The bricks file is damaged: ") + e.what(), "Puzzle");
    }
    // A file that marks every cell empty leaves no wall to play against.
    RecountActive();
    CloseStream(stream);
    return 0;
}

// Passes over foreign tags, where Load stops at them. A file that gives no root leaves the present
// wall standing.
int TBrick::LoadNew(const std::string& url) {
    const nxXMLnodePtr root = PakSmallXml(url, "bricks", "TBrick ERROR : LoadNew", "Puzzle");
    if (!root) return 0;
    gBrickOriginX = 185;
    gBrickOriginY = 210;
    CreateWall(kWallSize, kWallSize);
    for (nxXMLnodePtr n = root->firstchild; n; n = n->NextNode) {
        if (LowerCase(n->Tag) != "node") continue;
        ApplyNode(XMLGetAttrInt(n, "x", 0), XMLGetAttrInt(n, "y", 0), XMLGetAttrInt(n, "hp", 0),
                  XMLGetAttrInt(n, "empty", 0));
    }
    RecountActive();
    return 0;
}

// Returns 1 when the wall is written or there is none to write, and 0 when the target cannot be
// opened.
int TBrick::Save(const std::string& path) {
    if (WallEmpty()) return 1;
    std::string target = path.find('.') == std::string::npos ? path + ".xml" : path;
    TStreamPtr s = WriteStream(target);
    if (!s) {
        LogError("[TBrick ERROR : Save] Failed to create/overwrite the specified path!", "Puzzle");
        return 0;
    }
    auto attr = [](const char* name, int v) { return std::string(" ") + name + "=\"" + std::to_string(v) + "\""; };
    WriteLine(*s, "<bricks>");
    for (int c = static_cast<int>(gBrickWall.size()) - 1; c >= 0; --c)
        for (int r = static_cast<int>(gBrickWall[c].size()) - 1; r >= 0; --r) {
            const TBrickPtr& b = gBrickWall[c][r];
            if (!b) continue;
            WriteLine(*s, "   <node" + attr("x", c) + attr("y", r) + attr("hp", b->hp) + attr("empty", b->empty) + "/>");
        }
    WriteLine(*s, "</bricks>");
    CloseStream(s);
    return 1;
}

int TBrick::UpdateBricks(float dt) {
    if (WallEmpty()) return 0;
    gBrickCount = 0;
    // Cells are read as the loop reaches them: a brick that has just dropped
    // into the row below is met again there in the same pass.
    for (size_t c = 0; c < gBrickWall.size(); ++c)
        for (size_t r = 0; r < gBrickWall[c].size(); ++r)
            if (TBrickPtr b = gBrickWall[c][r]) b->Update(dt);
    return 0;
}

// Moves the brick down the grid at once, then lets its drawn y catch up over the following
// updates. So wall_y is where the brick belongs and y is where it is seen.
int TBrick::Update(float dt) {
    if (empty) return 0;
    ++gBrickCount;
    if (wall_x < 0 || wall_x >= static_cast<int>(gBrickWall.size())) return 0;
    auto& column = gBrickWall[wall_x];
    // Dropping into the gap below; the fall itself starts next time.
    if (wall_y + 1 < static_cast<int>(column.size()) && !column[wall_y + 1]) {
        TBrickPtr self = column[wall_y];
        column[wall_y + 1] = self;
        column[wall_y] = nullptr;
        ++wall_y;
        dy = 1.35f;
        return 0;
    }
    // A reference to the column's shared slot, so a bounce begun or ended here counts for the
    // column's other bricks too.
    TImpulsePtr& bounce = gBrickImpulses[wall_x];
    const float target = static_cast<float>(wall_y * kCell + gBrickOriginY);
    if (y < target) {
        // The speed grows by 6% per update whatever dt is: 1.35, 1.431, 1.517 and so on, reaching
        // the cap of 10 at the 35th step. Only the distance is scaled by dt.
        dy = std::min(dy * 1.06f, 10.0f);
        y += dy * dt;
        if (y > target) {
            // A brick landing while the column still bounces joins that bounce, with no new dust
            // or sound.
            if (!bounce) {
                bounce = TImpulse::CreateImpulse(dy, 1.0f, 0.12f, 1);
                for (int i = 0; i < kPuffs; ++i) {
                    WallDust(static_cast<int>(x + Rand(5, 43)), static_cast<int>(y + 48), 1);
                    PlaySound("SOUND_BRICK_FALL");
                }
            }
            y = target;
            impulse_flag = 1;
        }
    }
    if (bounce) {
        imp = bounce->impulse_strength;
        // Ends the bounce for the whole column; this brick keeps its last offset until its next
        // update sets it to 0.
        if (bounce->Death) bounce = nullptr;
    } else {
        imp = 0;
        impulse_flag = 0;
    }
    // Only bricks whose flag a landing has set move with the bounce; the others in the column stay
    // put.
    if (!impulse_flag) imp = 0;
    return 0;
}

// Whole-number thirds of max_hp set the steps: for 40 they are 26 and 13, so 26 and up gives frame
// 0, 14 to 25 frame 1, and 13 or less frame 2.
int TBrick::DamageFrame() const {
    if (hp >= 2 * max_hp / 3) return 0;
    if (hp > max_hp / 3) return 1;
    return 2;
}

int TBrick::Draw() {
    if (!Anim || !Anim->Image) return 0;
    int frame = std::min(DamageFrame(), Anim->Image->Frames() - 1);
    DrawImage(Anim->Image, x, y + imp, frame);
    return 0;
}

int TBrick::DrawBricks() {
    if (WallEmpty()) return 0;
    for (int c = static_cast<int>(gBrickWall.size()) - 1; c >= 0; --c)
        for (int r = static_cast<int>(gBrickWall[c].size()) - 1; r >= 0; --r)
            if (TBrickPtr b = gBrickWall[c][r]; b && !b->empty) b->Draw();
    return 0;
}

// Tests the point against each brick's x and y, so a falling brick is hit where it is seen.
// Margins overlap, so one hit can damage neighbours: bricks at x 281 and 329 reach 276 to 334 and
// 324 to 382, and both take a hit at 330. A brick marked empty loses points but is not removed.
int TBrick::Hit(int hx, int hy, int damage) {
    if (WallEmpty()) return 0;
    const int village = gShellHooks.VillageType();
    for (auto& column : gBrickWall)
        for (auto& cell : column) {
            TBrickPtr b = cell;
            if (!b) continue;
            if (hx < b->x - kHitMargin || hx > b->x + gBrickCellWidth + kHitMargin) continue;
            if (hy < b->y - kHitMargin || hy > b->y + gBrickCellHeight + kHitMargin) continue;
            // Hit points stop at what an int holds rather than wrap.
            b->hp = static_cast<int>(std::clamp<int64_t>(int64_t(b->hp) - damage, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
            if (b->hp > 0 || b->empty) continue;
            PlaySound("SOUND_BRICK_EXPLOSION");
            const int cx = static_cast<int>(b->x + 24), cy = static_cast<int>(b->y + 24);
            WallEmitter(village == VILLAGE_SNOW ? "EFFECT_BRICK2" : "EFFECT_BRICK", static_cast<float>(cx),
                        static_cast<float>(cy), 1);
            for (int i = 0; i < kPuffs; ++i) {
                int oy = Rand(-10, 10);
                int ox = Rand(-10, 10);
                WallDust(cx + ox, cy + oy, 1);
            }
            cell = nullptr;
        }
    RecountActive();
    return 0;
}

// ---- Wall editing (no part of the game flow calls these) ----

int TBrick::DrawBricks_debug() {
    if (WallEmpty()) return 0;
    PushGraphicsState();
    for (int c = static_cast<int>(gBrickWall.size()) - 1; c >= 0; --c)
        for (int r = static_cast<int>(gBrickWall[c].size()) - 1; r >= 0; --r) {
            TBrickPtr b = gBrickWall[c][r];
            if (!b) continue;
            if (b->empty) {
                SetColor(gColorNight->r, gColorNight->g, gColorNight->b);
                SetAlpha(0.4f);
                DrawRect(b->x, b->y, static_cast<float>(gBrickCellWidth), static_cast<float>(gBrickCellHeight));
                // Back to plain white, or the next brick would be drawn dim.
                SetColor(255, 255, 255);
                SetAlpha(1);
                continue;
            }
            SetRotation(b->angle);
            b->Draw();
            SetRotation(0);
        }
    if (gSelectedBrick && gSelectedBrick->Anim && gSelectedBrick->Anim->Image) {
        SetBlend(LIGHTBLEND);
        SetColor(gColorCream->r, gColorCream->g, gColorCream->b);
        SetAlpha(0.6f);
        gSelectedBrick->Draw();
    }
    PopGraphicsState();
    return 0;
}

// The search runs on after a match, so where margins overlap the lowest column wins, then the
// lowest row. Bricks marked empty can be picked too, which lets RemoveSelected bring them back.
int TBrick::SelectBrick(int mx, int my) {
    gSelectedBrick = nullptr;
    for (int c = static_cast<int>(gBrickWall.size()) - 1; c >= 0; --c)
        for (int r = static_cast<int>(gBrickWall[c].size()) - 1; r >= 0; --r) {
            TBrickPtr b = gBrickWall[c][r];
            if (!b) continue;
            if (mx >= b->x - kHitMargin && mx <= b->x + gBrickCellWidth + kHitMargin && my >= b->y - kHitMargin &&
                my <= b->y + gBrickCellHeight + kHitMargin)
                gSelectedBrick = b;
        }
    return 0;
}

// Toggles the mark instead of clearing the cell, so the bricks above do not fall.
int TBrick::RemoveSelected() {
    if (!gSelectedBrick) return 0;
    gSelectedBrick->empty = gSelectedBrick->empty ? 0 : 1;
    gSelectedBrick = nullptr;
    return 0;
}

int TBrick::Input_MOUSEDOWN(int button, int mx, int my) {
    if (button == 1) SelectBrick(mx, my);
    return 0;
}

int TBrick::Input_KEYDOWN(int key) {
    if (key == 46 && gSelectedBrick) RemoveSelected();
    return 0;
}

// The origin returns to 185, 208, not to the 185, 210 that the loaders set.
void ResetBrickGlobals() {
    TBrick::Clear();
    gBrickWallWidth = gBrickWallHeight = 0;
    gBrickCellWidth = gBrickCellHeight = 0;
    gBrickOriginX = kOriginX;
    gBrickOriginY = kOriginY;
    gBrickCount = 0;
    gSelectedBrick = nullptr;
}
