// Named handles of the resources that per-frame code draws with, bound once
// after their group has loaded, and the loading screen that shows progress
// while the menu, map, village and music groups load at start-up.
//
// A handle is named after its id: "g", the kind ("Image", "Font", "Effect"),
// then each word of the id after the kind prefix with a capital first letter
// ("IMAGE_GUI_MESSAGE_BOX" -> gImageGuiMessageBox, "FONT_02" -> gFont02). A
// handle whose resource is missing stays null; readers draw nothing for it.
// The start-up groups are never unloaded, so bound handles stay valid for the
// whole run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

class TBMFont;
class TEffect;

// ---- Images of the "Init" group ----
extern TImagePtr gImageBlockBoss01;
extern TImagePtr gImageBlockBoss01Blink;
extern TImagePtr gImageBlockBossElite;
extern TImagePtr gImageBlockBossEliteBlink;
extern TImagePtr gImageBlockBossYeti;
extern TImagePtr gImageBlockBossYetiBlink;
extern TImagePtr gImageBlockBrownie;
extern TImagePtr gImageBlockBrownieBlink;
extern TImagePtr gImageBlockBrownieFull;
extern TImagePtr gImageBlockBrownieFullBlink;
extern TImagePtr gImageBlockEvilYeti;
extern TImagePtr gImageBlockEvilYetiBlink;
extern TImagePtr gImageBlockGrey;
extern TImagePtr gImageBlockGreyBlink;
extern TImagePtr gImageBlockSmallElite;
extern TImagePtr gImageBlockSmallEliteBlink;
extern TImagePtr gImageCreature;
extern TImagePtr gImageCreature2;
extern TImagePtr gImageCreature2Back;
extern TImagePtr gImageCreature3;
extern TImagePtr gImageCreature3Back;
extern TImagePtr gImageCreature4;
extern TImagePtr gImageCreature4Back;
extern TImagePtr gImageCreature5;
extern TImagePtr gImageCreature5Back;
extern TImagePtr gImageCreature6;
extern TImagePtr gImageCreature6Back;
extern TImagePtr gImageCreature7;
extern TImagePtr gImageCreature7Back;
extern TImagePtr gImageCreature8;
extern TImagePtr gImageCreatureBack;
extern TImagePtr gImageFlash;
extern TImagePtr gImageGuiMessageBox;
extern TImagePtr gImageHover;
extern TImagePtr gImageHoverup;
extern TImagePtr gImageHoverLamp;
extern TImagePtr gImageLight;
extern TImagePtr gImageLoadingEmpty;
extern TImagePtr gImageLoadingFull;
extern TImagePtr gImageLoadingText;
extern TImagePtr gImageProgressbarFull;
extern TImagePtr gImageProgressbarHolders;
extern TImagePtr gImageProgressbarTop;
extern TImagePtr gImageRedLamp;
extern TImagePtr gImageRels;
extern TImagePtr gImageRopeTex;
extern TImagePtr gImageShadow;
extern TImagePtr gImageStone;
extern TImagePtr gImageTrolleyBack;
extern TImagePtr gImageTrolleyFront;
extern TImagePtr gImageTrolleyWheel;
extern TImagePtr gImageTruba;
extern TImagePtr gImageWaterBigTex;
extern TImagePtr gImageWaterTex;

// ---- Bitmap fonts of the "Init" group ----
extern std::shared_ptr<TBMFont> gFont02;
extern std::shared_ptr<TBMFont> gFontBlockScores;
extern std::shared_ptr<TBMFont> gFontBuild01;
extern std::shared_ptr<TBMFont> gFontBuild02;
extern std::shared_ptr<TBMFont> gFontComic;
extern std::shared_ptr<TBMFont> gFontComics;
extern std::shared_ptr<TBMFont> gFontCompleteScores;
extern std::shared_ptr<TBMFont> gFontHelp;
extern std::shared_ptr<TBMFont> gFontHi;
extern std::shared_ptr<TBMFont> gFontHighScores;
extern std::shared_ptr<TBMFont> gFontLevelSelect;
extern std::shared_ptr<TBMFont> gFontPopup;
extern std::shared_ptr<TBMFont> gFontScores;
extern std::shared_ptr<TBMFont> gFontUserlist;
extern std::shared_ptr<TBMFont> gFontVillageScores;

// ---- Particle-effect templates of the "Init" group ----
extern std::shared_ptr<TEffect> gEffectAfterBeam;
extern std::shared_ptr<TEffect> gEffectBeam;
extern std::shared_ptr<TEffect> gEffectBeamSnow;
extern std::shared_ptr<TEffect> gEffectBonusFreeze;
extern std::shared_ptr<TEffect> gEffectBoxExplode;
extern std::shared_ptr<TEffect> gEffectBoxExplodeDust;
extern std::shared_ptr<TEffect> gEffectBoxExplodeSparks;
extern std::shared_ptr<TEffect> gEffectBrick;
extern std::shared_ptr<TEffect> gEffectBrick1;
extern std::shared_ptr<TEffect> gEffectBrick2;
extern std::shared_ptr<TEffect> gEffectBrick3;
extern std::shared_ptr<TEffect> gEffectBubble;
extern std::shared_ptr<TEffect> gEffectCoins;
extern std::shared_ptr<TEffect> gEffectCoinsLight;
extern std::shared_ptr<TEffect> gEffectDust;
extern std::shared_ptr<TEffect> gEffectElectro;
extern std::shared_ptr<TEffect> gEffectExplCircle;
extern std::shared_ptr<TEffect> gEffectExplCircle2;
extern std::shared_ptr<TEffect> gEffectExplIskra;
extern std::shared_ptr<TEffect> gEffectExplIskra2;
extern std::shared_ptr<TEffect> gEffectFireBody;
extern std::shared_ptr<TEffect> gEffectFireBody2;
extern std::shared_ptr<TEffect> gEffectFireSmoke;
extern std::shared_ptr<TEffect> gEffectFireSmoke2;
extern std::shared_ptr<TEffect> gEffectFireSparks;
extern std::shared_ptr<TEffect> gEffectFireSparks2;
extern std::shared_ptr<TEffect> gEffectFloorDust;
extern std::shared_ptr<TEffect> gEffectFlyingtext;
extern std::shared_ptr<TEffect> gEffectFreeze02;
extern std::shared_ptr<TEffect> gEffectGems;
extern std::shared_ptr<TEffect> gEffectGeysir01;
extern std::shared_ptr<TEffect> gEffectGeysir02;
extern std::shared_ptr<TEffect> gEffectParaziteClick;
extern std::shared_ptr<TEffect> gEffectParaziteExplode;
extern std::shared_ptr<TEffect> gEffectParExplodeDust;
extern std::shared_ptr<TEffect> gEffectPath;
extern std::shared_ptr<TEffect> gEffectPortal01;
extern std::shared_ptr<TEffect> gEffectPortal02;
extern std::shared_ptr<TEffect> gEffectPortalSmoke;
extern std::shared_ptr<TEffect> gEffectRain;
extern std::shared_ptr<TEffect> gEffectRay;
extern std::shared_ptr<TEffect> gEffectSalute;
extern std::shared_ptr<TEffect> gEffectSmoke01;
extern std::shared_ptr<TEffect> gEffectSmoke01Village;
extern std::shared_ptr<TEffect> gEffectSmoke02;
extern std::shared_ptr<TEffect> gEffectSmoke02Village;
extern std::shared_ptr<TEffect> gEffectSmokePipeBig;
extern std::shared_ptr<TEffect> gEffectSmokePipeLittle;
extern std::shared_ptr<TEffect> gEffectSnow;
extern std::shared_ptr<TEffect> gEffectSparking;
extern std::shared_ptr<TEffect> gEffectSparking2;
extern std::shared_ptr<TEffect> gEffectSparking3;
extern std::shared_ptr<TEffect> gEffectSparking4;
extern std::shared_ptr<TEffect> gEffectStars04;
extern std::shared_ptr<TEffect> gEffectStars05;
extern std::shared_ptr<TEffect> gEffectStone01;
extern std::shared_ptr<TEffect> gEffectTimeBonus;
extern std::shared_ptr<TEffect> gEffectTrophy01;
extern std::shared_ptr<TEffect> gEffectTrophyStar01;
extern std::shared_ptr<TEffect> gEffectUpgradeBricks;
extern std::shared_ptr<TEffect> gEffectUpgradeBuild;
extern std::shared_ptr<TEffect> gEffectUpgradeBuildBefore;
extern std::shared_ptr<TEffect> gEffectUpgradeBuildBefore2;
extern std::shared_ptr<TEffect> gEffectUpgradeBuildRoad2;
extern std::shared_ptr<TEffect> gEffectUpgradeBuildSnow;
extern std::shared_ptr<TEffect> gEffectUpgradeBuildSnow2;
extern std::shared_ptr<TEffect> gEffectUpgradeBuildUnder;
extern std::shared_ptr<TEffect> gEffectWater;
extern std::shared_ptr<TEffect> gEffectWater2;
extern std::shared_ptr<TEffect> gEffectWaterfall;
extern std::shared_ptr<TEffect> gEffectWaterfall2;
extern std::shared_ptr<TEffect> gEffectWaterfall3;
extern std::shared_ptr<TEffect> gEffectWaterfall4;
extern std::shared_ptr<TEffect> gEffectWaterBubble;
extern std::shared_ptr<TEffect> gEffectZeppelinSmoke;

// The loading hint: one random line of the hint list, picked when the
// loading screen starts.
extern std::string gLoadingHint;

// One row of a binding table: the resource id, the handle's name and the
// handle itself.
template <class T>
struct THandleBinding {
    const char* id;
    const char* name;
    std::shared_ptr<T>* handle;
};
// The "Init" group's handles, in binding order.
const std::vector<THandleBinding<TImage>>& InitImageHandles();
const std::vector<THandleBinding<TBMFont>>& InitFontHandles();
const std::vector<THandleBinding<TEffect>>& InitEffectHandles();

// The handle name an id gives by the naming rule above ("" for an id without
// a known kind prefix).
std::string HandleNameForId(const std::string& id);

// Post-load steps: each asks gResManager for every id of its group and stores
// the result (null when missing) in the id's handle. Return 0.
int GetInitResources();
// The other groups' pictures are fetched by id where they are drawn, so their
// steps bind nothing; they stay as the places a group's handles would go.
int GetMenuResources();
int GetMapResources();
int GetVillageResources();
int GetVillage2Resources();
int GetMusicResources();

// Loads the groups "Menu", "Map", "Village", "Village2" and "Music" in that
// order behind the loading screen, which is redrawn before each resource with
// the progress already advanced (100 / resources per step). Runs each group's
// post-load step. The loading callback is removed afterwards. Returns 0.
int LoadGameResources();
// Draws one loading-screen frame at percent (0..100) and flips.
int DrawLoadingScreen(float percent);
// The visible width of the full bar at percent: the bar's width times
// percent / 100, in whole pixels, within 0..barWidth.
int LoadingBarWidth(float percent, int barWidth);

// Clears every handle and the hint (for runs that start the game again).
void ResetResourceBinding();
