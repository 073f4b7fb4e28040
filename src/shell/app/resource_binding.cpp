/*
 * Owns the global handles through which the game reaches its pictures, fonts and effects, and
 * fills them from the resource manager by string id. Three tables pair each id with the address of
 * its handle; GetInitResources walks them to fill the handles and ResetResourceBinding walks the
 * same tables to empty them. The rest runs the loading screen: LoadGameResources registers the
 * groups, installs DrawLoadingScreen as the manager's callback and loads group after group. That
 * screen draws through the same handles, so they have to be bound before it can show its pictures
 * and hint.
 */
#include "shell/app/resource_binding.h"

#include <cctype>
#include <cmath>

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/text_box.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "shell/app/startup.h"
#include "shell/text/language.h"

// Every handle starts out null and holds a shared reference once bound, which keeps the object
// alive while the handle points to it. A new handle needs a definition here and a row in the table
// of its kind: without the row it would stay null through GetInitResources and be passed over by
// ResetResourceBinding.
TImagePtr gImageBlockBoss01;
TImagePtr gImageBlockBoss01Blink;
TImagePtr gImageBlockBossElite;
TImagePtr gImageBlockBossEliteBlink;
TImagePtr gImageBlockBossYeti;
TImagePtr gImageBlockBossYetiBlink;
TImagePtr gImageBlockBrownie;
TImagePtr gImageBlockBrownieBlink;
TImagePtr gImageBlockBrownieFull;
TImagePtr gImageBlockBrownieFullBlink;
TImagePtr gImageBlockEvilYeti;
TImagePtr gImageBlockEvilYetiBlink;
TImagePtr gImageBlockGrey;
TImagePtr gImageBlockGreyBlink;
TImagePtr gImageBlockSmallElite;
TImagePtr gImageBlockSmallEliteBlink;
TImagePtr gImageCreature;
TImagePtr gImageCreature2;
TImagePtr gImageCreature2Back;
TImagePtr gImageCreature3;
TImagePtr gImageCreature3Back;
TImagePtr gImageCreature4;
TImagePtr gImageCreature4Back;
TImagePtr gImageCreature5;
TImagePtr gImageCreature5Back;
TImagePtr gImageCreature6;
TImagePtr gImageCreature6Back;
TImagePtr gImageCreature7;
TImagePtr gImageCreature7Back;
TImagePtr gImageCreature8;
TImagePtr gImageCreatureBack;
TImagePtr gImageFlash;
TImagePtr gImageGuiMessageBox;
TImagePtr gImageHover;
// The id is IMAGE_HOVERUP, one word, hence the small u; gImageHoverLamp comes from
// IMAGE_HOVER_LAMP, which is two.
TImagePtr gImageHoverup;
TImagePtr gImageHoverLamp;
TImagePtr gImageLight;
TImagePtr gImageLoadingEmpty;
TImagePtr gImageLoadingFull;
TImagePtr gImageLoadingText;
TImagePtr gImageProgressbarFull;
TImagePtr gImageProgressbarHolders;
TImagePtr gImageProgressbarTop;
TImagePtr gImageRedLamp;
TImagePtr gImageRels;
TImagePtr gImageRopeTex;
TImagePtr gImageShadow;
TImagePtr gImageStone;
TImagePtr gImageTrolleyBack;
TImagePtr gImageTrolleyFront;
TImagePtr gImageTrolleyWheel;
TImagePtr gImageTruba;
// TWater::Draw stretches this one once over the whole body of water, while gImageWaterTex is
// repeated on every segment of the crest.
TImagePtr gImageWaterBigTex;
TImagePtr gImageWaterTex;

std::shared_ptr<TBMFont> gFont02;
std::shared_ptr<TBMFont> gFontBlockScores;
std::shared_ptr<TBMFont> gFontBuild01;
std::shared_ptr<TBMFont> gFontBuild02;
std::shared_ptr<TBMFont> gFontComic;
// Not to be mixed up with gFontComic: FONT_COMICS and FONT_COMIC are separate ids, and the loading
// hint is set in this font.
std::shared_ptr<TBMFont> gFontComics;
std::shared_ptr<TBMFont> gFontCompleteScores;
std::shared_ptr<TBMFont> gFontHelp;
std::shared_ptr<TBMFont> gFontHi;
std::shared_ptr<TBMFont> gFontHighScores;
std::shared_ptr<TBMFont> gFontLevelSelect;
std::shared_ptr<TBMFont> gFontPopup;
std::shared_ptr<TBMFont> gFontScores;
std::shared_ptr<TBMFont> gFontUserlist;
std::shared_ptr<TBMFont> gFontVillageScores;

// An underscore before digits leaves no trace in a handle's name: gEffectSmoke01 belongs to
// EFFECT_SMOKE01, but gEffectStars04 to EFFECT_STARS_04. The id therefore cannot be worked out
// from the name and has to be looked up in the table.
std::shared_ptr<TEffect> gEffectAfterBeam;
std::shared_ptr<TEffect> gEffectBeam;
std::shared_ptr<TEffect> gEffectBeamSnow;
std::shared_ptr<TEffect> gEffectBonusFreeze;
std::shared_ptr<TEffect> gEffectBoxExplode;
std::shared_ptr<TEffect> gEffectBoxExplodeDust;
std::shared_ptr<TEffect> gEffectBoxExplodeSparks;
std::shared_ptr<TEffect> gEffectBrick;
std::shared_ptr<TEffect> gEffectBrick1;
std::shared_ptr<TEffect> gEffectBrick2;
std::shared_ptr<TEffect> gEffectBrick3;
std::shared_ptr<TEffect> gEffectBubble;
std::shared_ptr<TEffect> gEffectCoins;
std::shared_ptr<TEffect> gEffectCoinsLight;
std::shared_ptr<TEffect> gEffectDust;
std::shared_ptr<TEffect> gEffectElectro;
std::shared_ptr<TEffect> gEffectExplCircle;
std::shared_ptr<TEffect> gEffectExplCircle2;
std::shared_ptr<TEffect> gEffectExplIskra;
std::shared_ptr<TEffect> gEffectExplIskra2;
std::shared_ptr<TEffect> gEffectFireBody;
std::shared_ptr<TEffect> gEffectFireBody2;
std::shared_ptr<TEffect> gEffectFireSmoke;
std::shared_ptr<TEffect> gEffectFireSmoke2;
std::shared_ptr<TEffect> gEffectFireSparks;
std::shared_ptr<TEffect> gEffectFireSparks2;
std::shared_ptr<TEffect> gEffectFloorDust;
std::shared_ptr<TEffect> gEffectFlyingtext;
std::shared_ptr<TEffect> gEffectFreeze02;
std::shared_ptr<TEffect> gEffectGems;
std::shared_ptr<TEffect> gEffectGeysir01;
std::shared_ptr<TEffect> gEffectGeysir02;
std::shared_ptr<TEffect> gEffectParaziteClick;
std::shared_ptr<TEffect> gEffectParaziteExplode;
std::shared_ptr<TEffect> gEffectParExplodeDust;
std::shared_ptr<TEffect> gEffectPath;
std::shared_ptr<TEffect> gEffectPortal01;
std::shared_ptr<TEffect> gEffectPortal02;
std::shared_ptr<TEffect> gEffectPortalSmoke;
std::shared_ptr<TEffect> gEffectRain;
std::shared_ptr<TEffect> gEffectRay;
std::shared_ptr<TEffect> gEffectSalute;
std::shared_ptr<TEffect> gEffectSmoke01;
std::shared_ptr<TEffect> gEffectSmoke01Village;
std::shared_ptr<TEffect> gEffectSmoke02;
std::shared_ptr<TEffect> gEffectSmoke02Village;
std::shared_ptr<TEffect> gEffectSmokePipeBig;
std::shared_ptr<TEffect> gEffectSmokePipeLittle;
std::shared_ptr<TEffect> gEffectSnow;
std::shared_ptr<TEffect> gEffectSparking;
std::shared_ptr<TEffect> gEffectSparking2;
std::shared_ptr<TEffect> gEffectSparking3;
std::shared_ptr<TEffect> gEffectSparking4;
std::shared_ptr<TEffect> gEffectStars04;
std::shared_ptr<TEffect> gEffectStars05;
std::shared_ptr<TEffect> gEffectStone01;
std::shared_ptr<TEffect> gEffectTimeBonus;
std::shared_ptr<TEffect> gEffectTrophy01;
std::shared_ptr<TEffect> gEffectTrophyStar01;
std::shared_ptr<TEffect> gEffectUpgradeBricks;
std::shared_ptr<TEffect> gEffectUpgradeBuild;
std::shared_ptr<TEffect> gEffectUpgradeBuildBefore;
std::shared_ptr<TEffect> gEffectUpgradeBuildBefore2;
std::shared_ptr<TEffect> gEffectUpgradeBuildRoad2;
std::shared_ptr<TEffect> gEffectUpgradeBuildSnow;
std::shared_ptr<TEffect> gEffectUpgradeBuildSnow2;
std::shared_ptr<TEffect> gEffectUpgradeBuildUnder;
// TWater::Create asks the manager for EFFECT_WATER and EFFECT_WATER2 by id, so changing what these
// two handles hold does not change its splashes.
std::shared_ptr<TEffect> gEffectWater;
std::shared_ptr<TEffect> gEffectWater2;
std::shared_ptr<TEffect> gEffectWaterfall;
std::shared_ptr<TEffect> gEffectWaterfall2;
std::shared_ptr<TEffect> gEffectWaterfall3;
std::shared_ptr<TEffect> gEffectWaterfall4;
std::shared_ptr<TEffect> gEffectWaterBubble;
std::shared_ptr<TEffect> gEffectZeppelinSmoke;

// Set once by LoadGameResources, read at every redraw of the loading screen and emptied by
// ResetResourceBinding.
std::string gLoadingHint;

// Makes a table row of the id, the handle's name as text and the handle's address. Name and
// address come from the same token, so they cannot drift apart; only the id is typed separately
// and has to be checked by eye or against HandleNameForId.
#define BIND(handle, id) {id, #handle, &handle}

// The table is built on the first call and then shared by all callers. It stores addresses of the
// globals, not their values, so the same rows serve for binding and for clearing, whatever the
// handles hold at that moment.
const std::vector<THandleBinding<TImage>>& InitImageHandles() {
    static const std::vector<THandleBinding<TImage>> table = {
        BIND(gImageBlockBoss01, "IMAGE_BLOCK_BOSS_01"),
        BIND(gImageBlockBoss01Blink, "IMAGE_BLOCK_BOSS_01_BLINK"),
        BIND(gImageBlockBossElite, "IMAGE_BLOCK_BOSS_ELITE"),
        BIND(gImageBlockBossEliteBlink, "IMAGE_BLOCK_BOSS_ELITE_BLINK"),
        BIND(gImageBlockBossYeti, "IMAGE_BLOCK_BOSS_YETI"),
        BIND(gImageBlockBossYetiBlink, "IMAGE_BLOCK_BOSS_YETI_BLINK"),
        BIND(gImageBlockBrownie, "IMAGE_BLOCK_BROWNIE"),
        BIND(gImageBlockBrownieBlink, "IMAGE_BLOCK_BROWNIE_BLINK"),
        BIND(gImageBlockBrownieFull, "IMAGE_BLOCK_BROWNIE_FULL"),
        BIND(gImageBlockBrownieFullBlink, "IMAGE_BLOCK_BROWNIE_FULL_BLINK"),
        BIND(gImageBlockEvilYeti, "IMAGE_BLOCK_EVIL_YETI"),
        BIND(gImageBlockEvilYetiBlink, "IMAGE_BLOCK_EVIL_YETI_BLINK"),
        BIND(gImageBlockGrey, "IMAGE_BLOCK_GREY"),
        BIND(gImageBlockGreyBlink, "IMAGE_BLOCK_GREY_BLINK"),
        BIND(gImageBlockSmallElite, "IMAGE_BLOCK_SMALL_ELITE"),
        BIND(gImageBlockSmallEliteBlink, "IMAGE_BLOCK_SMALL_ELITE_BLINK"),
        BIND(gImageCreature, "IMAGE_CREATURE"),
        BIND(gImageCreature2, "IMAGE_CREATURE2"),
        BIND(gImageCreature2Back, "IMAGE_CREATURE2_BACK"),
        BIND(gImageCreature3, "IMAGE_CREATURE3"),
        BIND(gImageCreature3Back, "IMAGE_CREATURE3_BACK"),
        BIND(gImageCreature4, "IMAGE_CREATURE4"),
        BIND(gImageCreature4Back, "IMAGE_CREATURE4_BACK"),
        BIND(gImageCreature5, "IMAGE_CREATURE5"),
        BIND(gImageCreature5Back, "IMAGE_CREATURE5_BACK"),
        BIND(gImageCreature6, "IMAGE_CREATURE6"),
        BIND(gImageCreature6Back, "IMAGE_CREATURE6_BACK"),
        BIND(gImageCreature7, "IMAGE_CREATURE7"),
        BIND(gImageCreature7Back, "IMAGE_CREATURE7_BACK"),
        BIND(gImageCreature8, "IMAGE_CREATURE8"),
        BIND(gImageCreatureBack, "IMAGE_CREATURE_BACK"),
        BIND(gImageFlash, "IMAGE_FLASH"),
        BIND(gImageGuiMessageBox, "IMAGE_GUI_MESSAGE_BOX"),
        BIND(gImageHover, "IMAGE_HOVER"),
        BIND(gImageHoverup, "IMAGE_HOVERUP"),
        BIND(gImageHoverLamp, "IMAGE_HOVER_LAMP"),
        BIND(gImageLight, "IMAGE_LIGHT"),
        BIND(gImageLoadingEmpty, "IMAGE_LOADING_EMPTY"),
        BIND(gImageLoadingFull, "IMAGE_LOADING_FULL"),
        BIND(gImageLoadingText, "IMAGE_LOADING_TEXT"),
        BIND(gImageProgressbarFull, "IMAGE_PROGRESSBAR_FULL"),
        BIND(gImageProgressbarHolders, "IMAGE_PROGRESSBAR_HOLDERS"),
        BIND(gImageProgressbarTop, "IMAGE_PROGRESSBAR_TOP"),
        BIND(gImageRedLamp, "IMAGE_RED_LAMP"),
        BIND(gImageRels, "IMAGE_RELS"),
        BIND(gImageRopeTex, "IMAGE_ROPE_TEX"),
        BIND(gImageShadow, "IMAGE_SHADOW"),
        BIND(gImageStone, "IMAGE_STONE"),
        BIND(gImageTrolleyBack, "IMAGE_TROLLEY_BACK"),
        BIND(gImageTrolleyFront, "IMAGE_TROLLEY_FRONT"),
        BIND(gImageTrolleyWheel, "IMAGE_TROLLEY_WHEEL"),
        BIND(gImageTruba, "IMAGE_TRUBA"),
        BIND(gImageWaterBigTex, "IMAGE_WATER_BIG_TEX"),
        BIND(gImageWaterTex, "IMAGE_WATER_TEX"),
    };
    return table;
}

// The row type fixes the kind: a picture or effect handle put into this table does not compile. A
// wrong id string does compile and shows only when the font is asked for.
const std::vector<THandleBinding<TBMFont>>& InitFontHandles() {
    static const std::vector<THandleBinding<TBMFont>> table = {
        BIND(gFont02, "FONT_02"),
        BIND(gFontBlockScores, "FONT_BLOCK_SCORES"),
        BIND(gFontBuild01, "FONT_BUILD_01"),
        BIND(gFontBuild02, "FONT_BUILD_02"),
        BIND(gFontComic, "FONT_COMIC"),
        BIND(gFontComics, "FONT_COMICS"),
        BIND(gFontCompleteScores, "FONT_COMPLETE_SCORES"),
        BIND(gFontHelp, "FONT_HELP"),
        BIND(gFontHi, "FONT_HI"),
        BIND(gFontHighScores, "FONT_HIGH_SCORES"),
        BIND(gFontLevelSelect, "FONT_LEVEL_SELECT"),
        BIND(gFontPopup, "FONT_POPUP"),
        BIND(gFontScores, "FONT_SCORES"),
        BIND(gFontUserlist, "FONT_USERLIST"),
        BIND(gFontVillageScores, "FONT_VILLAGE_SCORES"),
    };
    return table;
}

// TWater and the wall effects take their effects from the manager by id, so an effect missing from
// this table can still be reached that way; the table matters only to code that uses a gEffect
// handle.
const std::vector<THandleBinding<TEffect>>& InitEffectHandles() {
    static const std::vector<THandleBinding<TEffect>> table = {
        BIND(gEffectAfterBeam, "EFFECT_AFTER_BEAM"),
        BIND(gEffectBeam, "EFFECT_BEAM"),
        BIND(gEffectBeamSnow, "EFFECT_BEAM_SNOW"),
        BIND(gEffectBonusFreeze, "EFFECT_BONUS_FREEZE"),
        BIND(gEffectBoxExplode, "EFFECT_BOX_EXPLODE"),
        BIND(gEffectBoxExplodeDust, "EFFECT_BOX_EXPLODE_DUST"),
        BIND(gEffectBoxExplodeSparks, "EFFECT_BOX_EXPLODE_SPARKS"),
        BIND(gEffectBrick, "EFFECT_BRICK"),
        BIND(gEffectBrick1, "EFFECT_BRICK1"),
        BIND(gEffectBrick2, "EFFECT_BRICK2"),
        BIND(gEffectBrick3, "EFFECT_BRICK3"),
        BIND(gEffectBubble, "EFFECT_BUBBLE"),
        BIND(gEffectCoins, "EFFECT_COINS"),
        BIND(gEffectCoinsLight, "EFFECT_COINS_LIGHT"),
        BIND(gEffectDust, "EFFECT_DUST"),
        BIND(gEffectElectro, "EFFECT_ELECTRO"),
        BIND(gEffectExplCircle, "EFFECT_EXPL_CIRCLE"),
        BIND(gEffectExplCircle2, "EFFECT_EXPL_CIRCLE2"),
        BIND(gEffectExplIskra, "EFFECT_EXPL_ISKRA"),
        BIND(gEffectExplIskra2, "EFFECT_EXPL_ISKRA2"),
        BIND(gEffectFireBody, "EFFECT_FIRE_BODY"),
        BIND(gEffectFireBody2, "EFFECT_FIRE_BODY2"),
        BIND(gEffectFireSmoke, "EFFECT_FIRE_SMOKE"),
        BIND(gEffectFireSmoke2, "EFFECT_FIRE_SMOKE2"),
        BIND(gEffectFireSparks, "EFFECT_FIRE_SPARKS"),
        BIND(gEffectFireSparks2, "EFFECT_FIRE_SPARKS2"),
        BIND(gEffectFloorDust, "EFFECT_FLOOR_DUST"),
        BIND(gEffectFlyingtext, "EFFECT_FLYINGTEXT"),
        BIND(gEffectFreeze02, "EFFECT_FREEZE02"),
        BIND(gEffectGems, "EFFECT_GEMS"),
        BIND(gEffectGeysir01, "EFFECT_GEYSIR_01"),
        BIND(gEffectGeysir02, "EFFECT_GEYSIR_02"),
        BIND(gEffectParaziteClick, "EFFECT_PARAZITE_CLICK"),
        BIND(gEffectParaziteExplode, "EFFECT_PARAZITE_EXPLODE"),
        BIND(gEffectParExplodeDust, "EFFECT_PAR_EXPLODE_DUST"),
        BIND(gEffectPath, "EFFECT_PATH"),
        BIND(gEffectPortal01, "EFFECT_PORTAL_01"),
        BIND(gEffectPortal02, "EFFECT_PORTAL_02"),
        BIND(gEffectPortalSmoke, "EFFECT_PORTAL_SMOKE"),
        BIND(gEffectRain, "EFFECT_RAIN"),
        BIND(gEffectRay, "EFFECT_RAY"),
        BIND(gEffectSalute, "EFFECT_SALUTE"),
        BIND(gEffectSmoke01, "EFFECT_SMOKE01"),
        BIND(gEffectSmoke01Village, "EFFECT_SMOKE01_VILLAGE"),
        BIND(gEffectSmoke02, "EFFECT_SMOKE02"),
        BIND(gEffectSmoke02Village, "EFFECT_SMOKE02_VILLAGE"),
        BIND(gEffectSmokePipeBig, "EFFECT_SMOKE_PIPE_BIG"),
        BIND(gEffectSmokePipeLittle, "EFFECT_SMOKE_PIPE_LITTLE"),
        BIND(gEffectSnow, "EFFECT_SNOW"),
        BIND(gEffectSparking, "EFFECT_SPARKING"),
        BIND(gEffectSparking2, "EFFECT_SPARKING2"),
        BIND(gEffectSparking3, "EFFECT_SPARKING3"),
        BIND(gEffectSparking4, "EFFECT_SPARKING4"),
        BIND(gEffectStars04, "EFFECT_STARS_04"),
        BIND(gEffectStars05, "EFFECT_STARS_05"),
        BIND(gEffectStone01, "EFFECT_STONE_01"),
        BIND(gEffectTimeBonus, "EFFECT_TIME_BONUS"),
        BIND(gEffectTrophy01, "EFFECT_TROPHY_01"),
        BIND(gEffectTrophyStar01, "EFFECT_TROPHY_STAR_01"),
        BIND(gEffectUpgradeBricks, "EFFECT_UPGRADE_BRICKS"),
        BIND(gEffectUpgradeBuild, "EFFECT_UPGRADE_BUILD"),
        BIND(gEffectUpgradeBuildBefore, "EFFECT_UPGRADE_BUILD_BEFORE"),
        BIND(gEffectUpgradeBuildBefore2, "EFFECT_UPGRADE_BUILD_BEFORE2"),
        BIND(gEffectUpgradeBuildRoad2, "EFFECT_UPGRADE_BUILD_ROAD2"),
        BIND(gEffectUpgradeBuildSnow, "EFFECT_UPGRADE_BUILD_SNOW"),
        BIND(gEffectUpgradeBuildSnow2, "EFFECT_UPGRADE_BUILD_SNOW2"),
        BIND(gEffectUpgradeBuildUnder, "EFFECT_UPGRADE_BUILD_UNDER"),
        BIND(gEffectWater, "EFFECT_WATER"),
        BIND(gEffectWater2, "EFFECT_WATER2"),
        BIND(gEffectWaterfall, "EFFECT_WATERFALL"),
        BIND(gEffectWaterfall2, "EFFECT_WATERFALL2"),
        BIND(gEffectWaterfall3, "EFFECT_WATERFALL3"),
        BIND(gEffectWaterfall4, "EFFECT_WATERFALL4"),
        BIND(gEffectWaterBubble, "EFFECT_WATER_BUBBLE"),
        BIND(gEffectZeppelinSmoke, "EFFECT_ZEPPELIN_SMOKE"),
    };
    return table;
}

#undef BIND
namespace {

// T is deduced from both arguments, so a table can only be paired with a getter that returns the
// same kind of object. The manager is used unchecked: the caller must make sure that gResManager
// is set.
template <class T>
void Bind(const std::vector<THandleBinding<T>>& table, std::shared_ptr<T> (TResManager::*get)(const std::string&)) {
    // The table is const but the handles it points to are not. Assigning drops the reference held
    // before, so binding a second time replaces the objects without a reset in between.
    for (const auto& row : table) *row.handle = ((*gResManager).*get)(row.id);
}

// Needs no resource manager, so it also works after the manager is gone. An object is freed here
// only if no one else still shares it.
template <class T>
void Clear(const std::vector<THandleBinding<T>>& table) {
    for (const auto& row : table) row.handle->reset();
}

// The groups the loading screen loads, in loading order, with their steps.
struct TLoadGroup {
    // Passed to the manager twice: to announce the scope to the loading panel and to load it.
    const char* scope;
    // Called right after the scope has been loaded; its result is not looked at.
    int (*step)();
};
// LoadGameResources walks this array twice, so its order is both the order of announcing and the
// order of loading.
const TLoadGroup kLoadGroups[] = {
    {"Menu", GetMenuResources},       {"Map", GetMapResources},         {"Village", GetVillageResources},
    {"Village2", GetVillage2Resources}, {"Music", GetMusicResources},
};

}  // namespace

// Works out the handle name that the naming rule gives an id, or an empty string when the id
// starts with none of the three prefixes. For example, "IMAGE_BLOCK_BOSS_01_BLINK" loses its
// prefix, the words become Block, Boss, 01 and Blink, and the result is "gImageBlockBoss01Blink".
// Different ids can give one name: EFFECT_SMOKE01 and EFFECT_SMOKE_01 both yield gEffectSmoke01.
std::string HandleNameForId(const std::string& id) {
    static const struct {
        const char* prefix;
        const char* kind;
    } kinds[] = {{"IMAGE_", "Image"}, {"FONT_", "Font"}, {"EFFECT_", "Effect"}};
    for (const auto& k : kinds) {
        const std::string prefix = k.prefix;
        // Compares only the start of the id, with case counting; an id shorter than the prefix
        // simply does not match.
        if (id.compare(0, prefix.size(), prefix) != 0) continue;
        std::string name = std::string("g") + k.kind;
        // True from the start, so the first letter after the prefix is a capital too.
        bool wordStart = true;
        for (size_t i = prefix.size(); i < id.size(); ++i) {
            // toupper and tolower are undefined for negative values, which a plain char above 127
            // may be.
            const unsigned char ch = static_cast<unsigned char>(id[i]);
            if (ch == '_') {
                // The underscore itself is dropped, and several in a row act like one.
                wordStart = true;
                continue;
            }
            // Digits pass through both functions unchanged but still use up the word start: in
            // "CREATURE2_BACK" the B is a capital because of the underscore, not because of the 2.
            name += static_cast<char>(wordStart ? std::toupper(ch) : std::tolower(ch));
            wordStart = false;
        }
        return name;
    }
    return std::string();
}

// Fills the handles of all three tables. Without a manager they keep what they hold, and the
// result is 0 either way, so a caller cannot tell from it whether anything was bound. Calling it
// again, for instance after ResetResourceBinding, binds everything anew.
int GetInitResources() {
    if (!gResManager) return 0;
    Bind(InitImageHandles(), &TResManager::GetImage);
    Bind(InitFontHandles(), &TResManager::GetBMFont);
    Bind(InitEffectHandles(), &TResManager::GetEffect);
    return 0;
}

// These five are the steps named in kLoadGroups. They touch no handle: the handles are filled by
// GetInitResources alone.
int GetMenuResources() { return 0; }
int GetMapResources() { return 0; }
int GetVillageResources() { return 0; }
int GetVillage2Resources() { return 0; }
int GetMusicResources() { return 0; }

// Afterwards every handle with a table row is null, so code that draws through one must not run
// until GetInitResources has been called again.
void ResetResourceBinding() {
    Clear(InitImageHandles());
    Clear(InitFontHandles());
    Clear(InitEffectHandles());
    gLoadingHint.clear();
}

// The number of pixels of the full bar to uncover, from 0 to barWidth. The fraction is cut off: 33
// percent of 250 is 82.5 and gives 82.
int LoadingBarWidth(float percent, int barWidth) {
    // Written as a negated comparison so that a percent that is not a number also gives 0 and
    // never reaches the conversion to int.
    if (barWidth <= 0 || !(percent > 0)) return 0;
    const int w = static_cast<int>(static_cast<float>(barWidth) * percent / 100.0f);
    // Progress above 100 percent stops at the full width: 120 percent of 250 would be 300 and
    // gives 250.
    return w < barWidth ? w : barWidth;
}

// Draws one complete frame of the loading screen and shows it. The manager calls it through its
// DrawLoading pointer while loading, so everything a frame normally gets from the main loop has to
// happen in here: clearing, the clock, polling and the flip.
int DrawLoadingScreen(float percent) {
    Cls();
    // Blend, colour and font are changed below; the matching pop hands the interrupted code its
    // own settings back.
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    // The main loop, which keeps the game clock, is not running yet.
    gTime = static_cast<int>(CurrentMillis());
    DrawImage(gImageLoadingText, 306, 500);
    DrawImage(gImageLoadingEmpty, 197, 242);
    // The width and height of the uncovered part come from this picture, so without it the bar is
    // left out and the rest of the screen is still drawn.
    if (gImageLoadingFull) {
        // The full bar is not scaled: the viewport, set on the bar's own corner, cuts it off at
        // the progress reached, and the empty bar drawn before shows beyond that point.
        SetViewport(300, 300, LoadingBarWidth(percent, ImageWidth(gImageLoadingFull)), ImageHeight(gImageLoadingFull));
        DrawImage(gImageLoadingFull, 300, 300);
        // Back to the whole screen, or the hint below would be cut to the strip of the bar.
        SetViewport(0, 0, kScreenW, kScreenH);
    }
    SetColor(255, 255, 255);
    SetBMFont(gFontComics);
    DrawTextBox(100, 540, gLoadingHint, 600, 1, 1);
    PopGraphicsState();
    // Loading holds up the main loop, so system events are polled here, once per redraw.
    PollSystem();
    // The observer, if one is set, is called when the frame is fully drawn but not yet flipped.
    if (gLoopFrameObserver) gLoopFrameObserver("loading");
    Flip(0);
    return 0;
}

namespace {
// One frame of a 60 Hz display.
constexpr int kLoadingRedrawMs = 16;
}  // namespace

// Loads every group with the loading screen up. GetInitResources should have run before, since the
// screen's pictures and font come from the handles it fills. Without a manager nothing happens,
// and the result is again 0.
int LoadGameResources() {
    if (!gResManager) return 0;
    // Without a string table the hint is empty and the bar still runs.
    gLoadingHint = gStrings ? TStrings::GetLoad() : std::string();
    gResManager->DrawLoading = DrawLoadingScreen;
    // The bar is redrawn at most once a display frame: a redraw for each of
    // hundreds of records shows nothing more and, on the software renderer
    // in full screen, costs more than the records themselves.
    gResManager->LoadingIntervalMs = kLoadingRedrawMs;
    // The panel is reset and told of all scopes before the first one loads, so that it knows the
    // whole job from the start and nothing is left over from an earlier run.
    gResManager->ResetLoadingPanel();
    for (const auto& group : kLoadGroups) gResManager->LoadingPanelAddScope(group.scope);
    for (const auto& group : kLoadGroups) {
        // The scope goes first, so that a group's step finds its resources loaded.
        gResManager->LoadScope(group.scope);
        group.step();
    }
    // Takes the callback out again, so that anything the manager loads later, during play, does
    // not draw the loading screen over the game.
    gResManager->DrawLoading = nullptr;
    gResManager->LoadingIntervalMs = 0;
    return 0;
}
