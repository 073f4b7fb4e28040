#include "puzzle/level/level.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "framework/core/clamped_numbers.h"
#include "framework/core/screen_size.h"
#include "framework/core/string_fields.h"
#include "framework/effects/poly_anim.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "platform/input.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/static_path.h"
#include "puzzle/level/tag_line.h"
#include "puzzle/level/world_image.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/player.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/water.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/village_type.h"
#include "shell/visuals/count.h"
#include "shell/visuals/visuals.h"

std::shared_ptr<TLevel> gLevel;
int gLevelCount = 0;
int gLevelInfo[LEVEL_INFO_ROWS][2] = {};

namespace {

// The level whose island is desert whatever its description says.
constexpr int kDesertOverrideLevel = 32;

// The water surface lies on the 600-pixel-high playfield; the bubbles' life
// and the fish are figured from its height.
constexpr int kLowestWaterLevel = 0, kHighestWaterLevel = 600;

// The pack path without ".lvl": the stem every member name starts with.
std::string PackBase(const std::string& pack) { return pack.substr(0, pack.size() - 4); }

// Makes pack the current small pack; a different pack's directory is read
// again on its first member lookup.
void SelectPack(const std::string& pack) {
    if (gSmallPakName != pack) gSmallPakLoaded = 0;
    gSmallPakName = pack;
}

// The stage now being played, 0 before the game screen exists.

int VillageTypeOf(const std::string& tileset) {
    std::string t = tileset;
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "desert") return VILLAGE_DESERT;
    if (t == "snow") return VILLAGE_SNOW;
    return VILLAGE_NONE;
}

// The "params" line of level n's description, which the catalogue reads
// right after the "level" line; "" when there is none. When loud, failures
// are logged as the stage lookup logs them.
std::string ReadParamsLine(int n, bool loud) {
    const std::string pack = LevelPackPath(n);
    SelectPack(pack);
    TStreamPtr s = TPak::PakSmall(PackBase(pack) + ".xml");
    if (!s) {
        if (loud) LogWrite("[GetStage ERROR] Failed to load the specified url!", LOG_MESSAGE);
        return "";
    }
    std::string params;
    if (GetLineTag(ReadTagLine(s)) != "level") {
        if (loud) LogWrite("[Level ERROR] The file does not begin with a level tag!", LOG_MESSAGE);
    } else {
        const std::string line = ReadTagLine(s);
        if (GetLineTag(line) == "params") params = line;
    }
    CloseStream(s);
    return params;
}

void ReadParams(TLevel& level, const std::string& line) {
    auto number = [&line](const char* name) { return StringToInt(GetLineAttribute(line, name)); };
    level.num = number("num");
    level.stage = number("stage");
    level.time = number("time");
    level.GenTime = number("gentime");
    level.parazite = number("parazite");
    level.gametype = number("gametype");
    level.blocks = number("blocks");
    level.water = number("water");
    level.waterlevel = number("waterlevel");
    if (level.waterlevel < kLowestWaterLevel || level.waterlevel > kHighestWaterLevel) {
        const int kept = level.waterlevel < kLowestWaterLevel ? kLowestWaterLevel : kHighestWaterLevel;
        LogWrite("[Level WARNING] The water level " + std::to_string(level.waterlevel) + " lies outside " +
                     std::to_string(kLowestWaterLevel) + ".." + std::to_string(kHighestWaterLevel) + ": " +
                     std::to_string(kept) + " is used",
                 LOG_WARNING);
        level.waterlevel = kept;
    }
    level.tileset = GetLineAttribute(line, "tileset");
    if (gGame && gGame->GameMode == TGame::RELAXED)
        level.GenTime = TruncToInt(level.GenTime * 1.5);  // a pack's limit near the int range stays in it
    const int village = VillageTypeOf(level.tileset);
    if (village != 0) gPuzzleHooks.LoadVillage(village);
}

void ReadImage(const std::string& line) {
    TWorldImagePtr img = TWorldImage::Create(GetLineAttribute(line, "path"), 0, 0);
    if (!img) return;
    auto number = [&line](const char* name) { return StringToInt(GetLineAttribute(line, name)); };
    auto real = [&line](const char* name) { return StringToFloat(GetLineAttribute(line, name)); };
    img->layer = number("layer");
    img->moving_floor = number("floor");
    img->x = static_cast<float>(number("x"));
    img->y = static_cast<float>(number("y"));
    img->scale = real("scale");
    img->alpha = real("alpha");
    img->angle = real("angle");
    img->obstacle = number("obstacle");
    img->follow = number("follow");
    if (!img->KeepDrawable()) img->Del();
}

// Level-select play that has run past the player's saved progress.
bool PastSavedProgress(int level) {
    if (!gGame || !gGame->CustomLevel) return false;
    const TGameProgress* progress = gPuzzleHooks.Progress();
    if (!progress) return true;
    // The last level of a completed game leads back too: there is no level
    // after it to start.
    if (progress->GameCompleted) return level >= gLevelCount;
    return level >= progress->Level;
}

// Hands over to the village between stages.
void GoToVillage() {
    if (gFade) gFade->pause = 1;
    RequestScreen(kScreenVillage, kScreenGame);
}

// The released boxes the level starts with, and which colours they show.
void CountReleasedBlocks() {
    gBlockReleasedCount = 0;
    for (int& present : gBlockColorsPresent) present = 0;
    for (const TBlockPtr& b : gBlockList) {
        if (!b->Released) continue;
        ++gBlockReleasedCount;
        if (b->class_ >= 1 && b->class_ <= 8) gBlockColorsPresent[b->class_ - 1] = 1;
    }
}

// The level's water surface with its bubbles, which rise from the bottom to
// the surface.
void MakeWater(int level) {
    gWorld->Water = TWater::Create(TWater::WaterArray(156, 29, 16), level);
    TPolyAnim::Load("data/img/levels/desert/polyanim_water.xml");
    if (!gWorld->Water || !gEffectWaterBubble) return;
    gWorld->Water->Effect = TEmitter::Create(330, kScreenH, gEffectWaterBubble, 0);
    gEffectWaterBubble->Lifetime[0] = (kScreenH - level) * 20;
    gEffectWaterBubble->Lifetime[1] = (kScreenH - level) * 25;
}

// Level n cannot be played: what of it was read goes again, with a log line
// naming the member that failed. Returns 0, Load's refusal.
int Refuse(int n, const std::string& what) {
    LogWrite("level " + std::to_string(n) + " refused: " + what + " cannot be read", LOG_ERROR, "Level");
    TWorldImage::Clear();
    TBlock::ClearBlocks();
    TBrick::Clear();
    if (gWorld) gWorld->Clear();
    return 0;
}

// Trolleys bring a trolley level's boxes in. A trolley that brings none
// would stand under the pile already emptied: the first such would count
// the field as cleared before a box was dropped, and any other would leave
// at once, the next copy of it after it, without end. It is not built; a
// level whose trolleys all bring none is played as its own game type's rule
// sets out.
void DropEmptyTrolleys(int n) {
    if (gTrolleyList.IsEmpty()) return;
    std::vector<TTrolleyPtr> empty;
    for (const auto& t : gTrolleyList)
        if (t->Blocks.IsEmpty()) empty.push_back(t);
    if (empty.empty()) return;
    if (empty.size() == gTrolleyList.Count()) {
        LogWrite("level " + std::to_string(n) + ": its trolleys carry none of its boxes: played without them",
                 LOG_WARNING, "Level");
        TTrolley::Clear();
        return;
    }
    LogWrite("level " + std::to_string(n) + ": " + std::to_string(empty.size()) + " of its " +
                 std::to_string(gTrolleyList.Count()) + " trolleys carry none of its boxes: played without them",
             LOG_WARNING, "Level");
    for (const auto& t : empty) t->del();  // the others are numbered again in their order
}

}  // namespace

std::string LevelPackPath(int n) {
    std::string number = std::to_string(n);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return "data/levels/level" + number + ".lvl";
}

std::string LevelBackgroundId(int n) {
    if (n < 21) return "IMAGE_BACK";
    if (n < 32) return "IMAGE_BACK_EVIL";
    if (n < 47) return "IMAGE_SNOW_BACK";
    if (n < 66) return "IMAGE_SNOW_BACK2";
    return "IMAGE_SNOW_BACK_EVIL";
}

float LevelTimeRatio(int netMs, int lengthMs) {
    if (!LevelHasClock(lengthMs)) return 1.0f;
    const float r = static_cast<float>(netMs) / static_cast<float>(lengthMs);
    return std::isfinite(r) ? r : 1.0f;
}

float NextSkill(float skill, int netMs, int lengthMs) {
    if (!std::isfinite(skill)) skill = 0;
    if (!LevelHasClock(lengthMs)) return skill;
    const float r = LevelTimeRatio(netMs, lengthMs);
    return skill <= 0 ? r : (skill + r) / 2;
}

int TLevel::CountLevels() {
    gLevelCount = 1;
    for (;;) {
        TStreamPtr probe = OpenResourceStream(LevelPackPath(gLevelCount));
        if (!probe) break;
        CloseStream(probe);
        ++gLevelCount;
    }
    for (int n = 1; n <= LEVEL_INFO_FILLED; ++n) {
        gLevelInfo[n][0] = GetStage(n);
        gLevelInfo[n][1] = GetIsland(n);
    }
    return gLevelCount;
}

int TLevel::GetStage(int n) {
    if (n < 1) return -1;
    if (n >= gLevelCount) return CurrentStage() + 1;
    const std::string params = ReadParamsLine(n, true);
    if (params.empty()) return 0;
    // The stage is counted on from and saved: a pack's own is held within
    // what a save keeps.
    const TPackMemberScope member(PackBase(LevelPackPath(n)) + ".xml");
    return WithinPackRange(StringToInt(GetLineAttribute(params, "stage")), 0, kPackMaxStage, "a stage");
}

int TLevel::GetIsland(int n) {
    if (n == kDesertOverrideLevel) return 1;
    if (n < 1 || n > gLevelCount) return 0;
    const std::string params = ReadParamsLine(n, false);
    return params.empty() ? 0 : VillageTypeOf(GetLineAttribute(params, "tileset"));
}

int TLevel::GetInfo(int n, int what) {
    // Rows past the table read as the unfilled rows do.
    auto row = [](int n, int column) { return n < LEVEL_INFO_ROWS ? gLevelInfo[n][column] : 0; };
    if (what == 0) {
        if (n < 1) return -1;
        if (n >= gLevelCount) return CurrentStage() + 1;
        return row(n, 0);
    }
    if (what == 1) {
        if (n == kDesertOverrideLevel) return 1;
        if (n < 1 || n > gLevelCount) return 0;
        return row(n, 1);
    }
    return 0;
}

int TLevel::LoadLevel(const TStreamPtr& stream) {
    if (!stream) {
        LogWrite("[LoadLevel ERROR] Failed to load the specified url!", LOG_MESSAGE);
        return 0;
    }
    if (GetLineTag(ReadTagLine(stream)) != "level") {
        LogWrite("[Level ERROR] The file does not begin with a level tag!", LOG_MESSAGE);
        CloseStream(stream);
        return 0;
    }
    int images = 0;
    const TLevelPicturesScope pictures;
    for (;;) {
        const std::string line = ReadTagLine(stream);
        const std::string tag = GetLineTag(line);
        if (tag == "params") {
            ReadParams(*this, line);
        } else if (tag == "image") {
            if (++images > kPackMaxImages) {
                // The pictures already made stay: the level is playable
                // with its first decorations.
                LogPackLimit("image lines", kPackMaxImages);
                break;
            }
            ReadImage(line);
        } else {
            break;  // any other tag, or the end, ends the description
        }
    }
    CloseStream(stream);
    return 1;
}

int TLevel::Load(int n) {
    const std::string pack = LevelPackPath(n);
    const std::string base = PackBase(pack);
    SelectPack(pack);
    TPak::Init();
    TWorldImage::Clear();
    TBlock::ClearBlocks();
    {
        const TPackMemberScope member(base + ".xml");
        if (!LoadLevel(TPak::PakSmall(base + ".xml"))) return 0;
    }
    // A level whose world or boxes cannot be read is no level: played, it
    // would be an empty field that counts as won at once. It is refused
    // whole, as an unreadable description is.
    bool world = false;
    {
        const TPackMemberScope member(base + "_world.xml");
        world = gWorld && gWorld->LoadOld(TPak::PakSmall(base + "_world.xml"));
    }
    if (gWorld && !world) return Refuse(n, "its world");
    if (world) {
        // Floor, bricks and trolleys are members only of the levels that use
        // them: an absent one leaves the world without it and is no error
        // (the readers would log it as one).
        {
            const TPackMemberScope member(base + "_floor.xml");
            const TStreamPtr floor = TPak::PakSmall(base + "_floor.xml");
            gWorld->MovingFloor = floor ? TFloor::Load(floor) : nullptr;
        }
        TBrick::Clear();
        {
            const TPackMemberScope member(base + "_bricks.xml");
            if (const TStreamPtr bricks = TPak::PakSmall(base + "_bricks.xml")) TBrick::Load(bricks);
        }
        {
            const TPackMemberScope member(base + "_trolley.xml");
            if (const TStreamPtr trolley = TPak::PakSmall(base + "_trolley.xml")) TTrolley::LoadTrolley(trolley);
        }
        TObstacle::Load();
    }
    TWorldImage::Init();
    if (!TBlock::LoadBlocks(base + "_blocks.xml")) return Refuse(n, "its boxes");
    CountReleasedBlocks();
    DropEmptyTrolleys(n);
    TTrolley::Reset();
    TPolyAnim::ClearPoly();
    TPolyAnim::Load("data/img/levels/desert/polyanim_ingame.xml");
    if (water != 0 && gWorld) MakeWater(waterlevel);
    if (!gStaticPath) gStaticPath = TStaticPath::Create();
    {
        const TPackMemberScope member(base + "_path.dat");
        gStaticPath->Load(TPak::PakSmall(base + "_path.dat"));
        // The paths move their statics from the first frame on: counted
        // wherever they may be carried, not where the world file put them.
        if (gWorld && gStaticPath->CrowdedAlongPaths(*gWorld->Physics)) return Refuse(n, "its paths");
    }
    if (gGame) {
        gGame->GenTime = GenTime;
        gGame->parazite = parazite;
        gGame->GameType = gametype;
        if (gWorld) {
            const int t = gGame->GameType;
            gWorld->CreaturesToRelease =
                static_cast<float>(t == 1 || t == 10 || t == 100 ? gBlockReleasedCount - 1 : blocks);
        }
    }
    return 1;
}

int TLevel::SetLevel(int n) {
    if (!gGame) return 0;
    gGame->Level = n;
    gGame->Stage = GetInfo(n, 0);
    if (gInGameInterface && gResManager) gInGameInterface->Back = gResManager->GetImage(LevelBackgroundId(n));
    const int stage = gGame->Stage;
    auto same = [stage](int level) { return GetInfo(level, 0) == stage; };
    if (!same(n - 1))
        gGame->Round = 1;
    else if (!same(n - 2))
        gGame->Round = 2;
    else if (!same(n - 3))
        gGame->Round = 3;
    if (gStartLevel > 1 || gGame->CustomLevel) {
        const int island = GetInfo(n, 1);
        if (island != 0) gPuzzleHooks.LoadVillage(island);
    }
    return 0;
}

int TLevel::NextLevel() {
    if (!gGame) return 0;
    const int previous = gGame->Level;
    SetLevel(previous + 1);
    const int level = gGame->Level;
    if (PastSavedProgress(level)) {
        // Level-select play has run past the saved progress.
        gGame->LeaveToMainMenu();
    } else if (level > gLevelCount) {
        GoToVillage();
    } else if (!gGame->CustomLevel && level >= 2 && GetInfo(level, 0) > GetInfo(previous, 0)) {
        GoToVillage();
    } else {
        if (gGame->CustomLevel) {
            // A level played from level select counts on its own.
            if (gPlayer) gPlayer->scores = gPlayer->money = 0;
            if (gGameInterface && gGameInterface->Points) {
                gGameInterface->Points->Ammount = 0;
                gGameInterface->Points->StartAmmount = gGameInterface->Points->TargetAmmount = 0;
            }
            gGame->PlayTime = 0;
            gGame->PausedTime = 0;
        }
        gGame->Start();
    }
    return 0;
}

int TLevel::PrevLevel() {
    if (!gGame) return 1;
    int level = gGame->Level;
    if (gGame->CustomLevel) return level;
    while (level > 1 && GetInfo(level - 1, 0) == GetInfo(level, 0)) --level;
    return level;
}

void ResetLevelGlobals() {
    gLevel = nullptr;
    gLevelCount = 0;
    std::memset(gLevelInfo, 0, sizeof gLevelInfo);
}
