// The level's pile of boxes: one "block" line per box (kind with its armour
// as a power of ten, boss and bonus kinds, coins, size, trolley), each
// followed by the five lines that place its particles.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/text/log.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/round_state.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/tag_line.h"
#include "puzzle/world/trolleys.h"

namespace {

int IntAttr(const std::string& line, const char* name) {
    const std::string v = GetLineAttribute(line, name);
    return v.empty() ? 0 : std::atoi(v.c_str());
}

float FloatAttr(const std::string& line, const char* name) {
    const std::string v = GetLineAttribute(line, name);
    return v.empty() ? 0.0f : static_cast<float>(std::strtod(v.c_str(), nullptr));
}

int BossArmour(int bossClass, int decoded) {
    switch (bossClass) {
        case TBlock::PARAZ: return 16;
        case TBlock::YETI:
        case TBlock::EVIL_YETI: return 20;
        case TBlock::ELITE: return 32;
        case TBlock::BROWNIE_FULL: return 17;
        case TBlock::BROWNIE: return 52;
        case TBlock::SMALL_ELITE: return 6;
        default: return decoded;
    }
}

// A few levels swap their time-freeze bonus for another box when the level
// played before ended as a plain clearing level (its game type is still the
// screen's while the boxes load).
void ReplaceTimeFreeze(TBlock& b) {
    if (RoundState().GameType != 1) return;
    switch (RoundState().Level) {
        case 50: b.class_ = TBlock::RED; b.armor = 1; break;
        case 51: b.class_ = TBlock::GREEN; b.armor = 1; break;
        case 56:
            b.class_ = TBlock::BONUS;
            b.bonus_class = TBlock::CHEST_01;
            b.Money = 100;
            b.armor = 1;
            break;
        case 61: b.class_ = TBlock::BLUE; b.armor = 2; break;
        default: return;
    }
    b.max_armor = b.armor;
    if (b.Group) b.Group->class_ = b.class_;
}

// The first box size when a line gives none: a size of 0 would shrink the
// body to nothing and stall the physics.
constexpr float kDefaultScale = 0.55f;
// The side of a box's body at size 1, from corner to corner particle.
constexpr double kBoxSide = 64;

void ReadBlockLine(TBlock& b, const std::string& line, int lineNo) {
    b.class_ = IntAttr(line, "class");
    if (!b.SetClass()) {
        LogWrite("[TBlock WARNING : LoadBlocks] Line " + std::to_string(lineNo) + ": the box is read as red",
                 LOG_WARNING);
        b.class_ = TBlock::RED;
        b.armor = b.max_armor = 0;
    }
    if (b.class_ == TBlock::BOSS) {
        b.boss_class = IntAttr(line, "boss_class");
        b.armor = b.max_armor = BossArmour(b.boss_class, b.armor);
        if (b.boss_class == TBlock::BROWNIE) gBrownieBoss = b.shared_from_this();
    }
    b.Money = IntAttr(line, "money");
    if (b.class_ == TBlock::BONUS) {
        b.bonus_class = IntAttr(line, "bonus_class");
        if (b.bonus_class == TBlock::TIME_FREEZE) ReplaceTimeFreeze(b);
    }
    b.scale = FloatAttr(line, "scale");
    if (!(b.scale > 0) || !std::isfinite(b.scale)) {
        LogWrite("[TBlock WARNING : LoadBlocks] Line " + std::to_string(lineNo) +
                     ": no usable scale, the box keeps its default size",
                 LOG_WARNING);
        b.scale = kDefaultScale;
    } else {
        // Scaled past the bound, a box's particles outgrow every scene's and
        // the pile bursts out of the field before play; far below it, boxes
        // pass by each other untouched.
        b.scale = WithinPackRange(b.scale, kPackBoxScale, "a box's scale");
    }
    const int trolley = IntAttr(line, "trolley");
    if (trolley != 0) TTrolley::AddTrolleyBlock(trolley, b.shared_from_this());
    if (b.Group) {
        b.Group->Scale(b.scale);
        b.Group->Released = 1;
        b.Group->class_ = b.class_;
        b.Group->boss_class = b.boss_class;
    }
    b.Released = 1;
}

TPhysParticlePtr CornerOf(TBlock& b, const std::string& tag) {
    if (tag == "upright") return b.UpRight;
    if (tag == "upleft") return b.UpLeft;
    if (tag == "downright") return b.DownRight;
    if (tag == "downleft") return b.DownLeft;
    if (tag == "center") return b.Center;
    return nullptr;
}

// Two boxes of one place (the field, or one trolley) whose centres lie
// nearer than a quarter of their mean side sit on top of each other: the
// engine throws such a pair apart at the first step, and a few hundred
// boxes stacked on one spot spend every frame pushing each other. Boxes
// touching or partly over each other (a level's boxes grown to twice their
// size overlap their neighbours by half) are pushed apart and play.
// False, with a log line naming the first such pair, when the file has one.
bool BoxesApart(const std::vector<TBlockPtr>& boxes) {
    std::vector<int> places;
    for (const TBlockPtr& b : boxes) places.push_back(TTrolley::TrolleyBlock(b));
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TBlock& a = *boxes[i];
        if (!a.Center) continue;
        for (size_t j = 0; j < i; ++j) {
            const TBlock& b = *boxes[j];
            if (!b.Center || places[j] != places[i]) continue;
            const double reach = kBoxSide * (static_cast<double>(a.scale) + b.scale) / 8;
            const double dx = static_cast<double>(a.Center->x) - b.Center->x;
            const double dy = static_cast<double>(a.Center->y) - b.Center->y;
            if (dx * dx + dy * dy < reach * reach) {
                LogPackRefusal("boxes placed on top of each other (its box " + std::to_string(j + 1) + " and box " +
                               std::to_string(i + 1) + ")");
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int TBlock::LoadBlocks(const std::string& url) {
    const TPackMemberScope member(url);
    return LoadBlocks(TPak::PakSmall(url));
}

int TBlock::LoadBlocks(const TStreamPtr& stream) {
    if (!stream) {
        LogWrite("[LoadBlocks ERROR] Failed to load the specified path!", LOG_ERROR);
        return 0;
    }
    std::vector<TBlockPtr> placed;  // the boxes whose centre the file gives
    try {
        if (GetLineTag(ReadTagLine(stream)) != "blocks") {
            LogWrite("[TBlock ERROR : LoadBlocks] The file does not begin with a blocks tag!", LOG_ERROR);
            stream->Close();
            return 0;
        }
        TBlockPtr current;
        int lineNo = 1, boxes = 0;
        double cover = 0;  // square pixels of the boxes' bodies
        for (std::string line = ReadTagLine(stream); !line.empty(); line = ReadTagLine(stream)) {
            ++lineNo;
            const std::string tag = GetLineTag(line);
            bool stop = false;
            if (tag == "block") {
                if (++boxes > kPackMaxBoxes) {
                    LogPackLimit("boxes", kPackMaxBoxes);
                    ClearBlocks();
                    stream->Close();
                    return 0;
                }
                current = Create(0, 0, 0, 0);
                ReadBlockLine(*current, line, lineNo);
                // Each box within its size, and all of them together within
                // the screen: hundreds of boxes of the largest size cost
                // several frames' time to draw and throw the pile out.
                const double side = kBoxSide * current->scale;
                cover += side * side;
                if (cover > static_cast<double>(kPackMaxBoxCover)) {
                    LogPackLimit("square pixels of boxes", kPackMaxBoxCover);
                    ClearBlocks();
                    stream->Close();
                    return 0;
                }
            } else if (tag == "upright" || tag == "upleft" || tag == "downright" || tag == "downleft" ||
                       tag == "center") {
                if (current) {
                    if (TPhysParticlePtr p = CornerOf(*current, tag)) {
                        p->static_ = IntAttr(line, "static");
                        p->Position(FloatAttr(line, "x"), FloatAttr(line, "y"));
                        if (tag == "center" && (placed.empty() || placed.back() != current)) placed.push_back(current);
                    }
                }
            } else {
                stop = true;
            }
            if (current && current->Group)
                for (TPhysEngine_Particle* p = current->Group->frstp.get(); p; p = p->nxt.get()) p->WaterDrop = 1;
            if (stop) break;
        }
    } catch (const std::exception& e) {
        LogWrite(std::string("[TBlock ERROR : LoadBlocks] The file is damaged: ") + e.what(), LOG_ERROR);
    }
    stream->Close();
    if (!BoxesApart(placed)) {
        ClearBlocks();
        return 0;
    }
    return 1;
}
