/*
 * Holds the settings of the game's particle effects and writes each as its own XML file.
 * AllEffects starts most effects from a base such as Sparks, Smoke, Dust or Water, or copies the
 * one before, then changes single fields. Xml turns a finished TFx into a document, and
 * WriteEffects saves it and returns the index entries. A field that an effect does not set keeps
 * the value of its base, so a change to a base reaches every effect built on it.
 */
#include "effects/effects.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/files.h"
#include "core/xml_writer.h"

namespace {

// The two ends of a range, written as min and max. Left unset, it is 0 to 0.
struct TRange {
    double min = 0, max = 0;
};

// The settings of one effect. The defaults matter: a field left alone is in most cases still
// written out with its default value.
struct TFx {
    std::string id;
    // Needs at least one id, because Xml reads images[0] without a check.
    std::vector<std::string> images;  // up to five picture ids
    int blend = 3;                    // 3 alpha, 4 additive
    double gen = 20;                  // particles per second
    int timeout = 0;                  // ms; 0 for continuous effects
    int delay = 0;
    TRange life{600, 900};
    TRange posx, posy;
    TRange speedx, speedy;
    TRange speed{1, 2};
    TRange dir{0, 360};
    TRange rot;
    double gravx = 0, gravy = 0;
    // A negative scale0b or scale1b stands for "same as scale0 or scale1"; Xml replaces it when
    // writing.
    double scale0 = 1, scale1 = 1, scale0b = -1, scale1b = -1;
    TRange scalex{1, 1};
    double a0 = 1, a1 = 0;
    int r0 = 255, g0 = 255, b0 = 255, r1 = 255, g1 = 255, b1 = 255;
    bool glowing = false;
    std::string child;
    std::string salute;
    bool magnet = false;
    // Written when magnet is set and ignored otherwise.
    double mx = 700, my = 40, mspeed = 10, mforce = 1.5, mtimeout = 250;
    int trajectory = 0;
    TRange animspeed, frame;
    bool shadow = false;
};

// Writes the elements in a fixed order. Optional ones appear when their field is set; the rest are
// written even at their defaults.
TXmlWriter Xml(const TFx& f) {
    TXmlWriter o;
    o.Open("effect");
    auto range = [&](const char* tag, TRange r) { o.Leaf(tag, {{"min", XmlNum(r.min)}, {"max", XmlNum(r.max)}}); };
    auto value = [&](const char* tag, const std::string& v) { o.Leaf(tag, {{"value", v}}); };
    o.Leaf("Image", {{"value", f.images[0]}, {"blend", std::to_string(f.blend)}});
    // The first picture is "Image" and the next ones count from 2, so images[1] becomes "Image2".
    // Entries after the fifth are dropped.
    for (size_t i = 1; i < f.images.size() && i < 5; ++i) value(("Image" + std::to_string(i + 1)).c_str(), f.images[i]);
    value("GenSpeed", XmlNum(f.gen));
    // A timeout of 0 leaves the element out altogether, which is how a continuous effect is
    // described.
    if (f.timeout > 0) value("TimeOut", std::to_string(f.timeout));
    if (f.delay > 0) value("TimeDelay", std::to_string(f.delay));
    range("LifeTime", f.life);
    range("PosX", f.posx);
    range("PosY", f.posy);
    range("SpeedX", f.speedx);
    range("SpeedY", f.speedy);
    range("Speed", f.speed);
    range("Dir", f.dir);
    range("Rotation", f.rot);
    range("ScaleX", f.scalex);
    // There is one scale range for both axes, so a change to scalex changes both elements.
    range("ScaleY", f.scalex);
    // animspeed decides for both elements: with its max at 0, frame is not written even if it
    // holds a range.
    if (f.animspeed.max > 0) {
        range("AnimSpeed", f.animspeed);
        range("Frame", f.frame);
    }
    // With Sparks' values, start and start2 are both 0.8. EFFECT_SNOW sets the second pair, giving
    // start 0.3 and start2 0.8.
    o.Leaf("Scale", {{"start", XmlNum(f.scale0)},
                     {"end", XmlNum(f.scale1)},
                     {"start2", XmlNum(f.scale0b < 0 ? f.scale0 : f.scale0b)},
                     {"end2", XmlNum(f.scale1b < 0 ? f.scale1 : f.scale1b)}});
    value("GravitationX", XmlNum(f.gravx));
    value("GravitationY", XmlNum(f.gravy));
    o.Leaf("Alpha", {{"start", XmlNum(f.a0)}, {"end", XmlNum(f.a1)}});
    o.Leaf("Red", {{"start", std::to_string(f.r0)}, {"end", std::to_string(f.r1)}});
    o.Leaf("Green", {{"start", std::to_string(f.g0)}, {"end", std::to_string(f.g1)}});
    o.Leaf("Blue", {{"start", std::to_string(f.b0)}, {"end", std::to_string(f.b1)}});
    if (f.glowing) o.Leaf("Glowing", {{"enabled", "1"}});
    if (f.trajectory) o.Leaf("Trajectory", {{"id", std::to_string(f.trajectory)}});
    if (!f.child.empty()) o.Leaf("Child", {{"name", f.child}});
    if (!f.salute.empty()) o.Leaf("Salute", {{"enabled", "1"}, {"emitter", f.salute}});
    if (f.shadow) o.Leaf("Shadow", {{"enabled", "1"}, {"min", "3"}, {"max", "5"}});
    if (f.magnet)
        o.Leaf("Magnet", {{"enabled", "1"},
                          {"x", XmlNum(f.mx)},
                          {"y", XmlNum(f.my)},
                          {"speed", XmlNum(f.mspeed)},
                          {"force", XmlNum(f.mforce)},
                          {"timeout", XmlNum(f.mtimeout)}});
    o.Close();
    return o;
}

// Named starting points; each effect below adjusts one of them.
TFx Sparks(const std::string& id, int timeout) {
    // Small additive particles that shrink and shift from pale yellow to orange. dir stays at the
    // default full circle, so they fly out on all sides unless an effect narrows it.
    TFx f;
    f.id = id;
    f.images = {"IMAGE_PART_SPARK"};
    f.blend = 4;
    f.gen = 60;
    f.timeout = timeout;
    f.life = {300, 600};
    f.speed = {2, 5};
    f.scale0 = 0.8;
    f.scale1 = 0.1;
    f.r0 = 255, f.g0 = 240, f.b0 = 180, f.r1 = 255, f.g1 = 140, f.b1 = 40;
    return f;
}

// Slow puffs that grow to four times their starting scale, 0.4 to 1.6, while fading to nothing.
// Directions near 0 belong to falling things such as the beam, so 160 to 200 sends the smoke
// upwards.
TFx Smoke(const std::string& id, int timeout) {
    TFx f;
    f.id = id;
    f.images = {"IMAGE_PART_SMOKE"};
    f.gen = 12;
    f.timeout = timeout;
    f.life = {1500, 2500};
    f.speed = {0.3, 0.8};
    f.dir = {160, 200};
    f.rot = {-1, 1};
    f.scale0 = 0.4;
    f.scale1 = 1.6;
    f.a0 = 0.6;
    f.a1 = 0;
    f.r0 = 220, f.g0 = 215, f.b0 = 205, f.r1 = 160, f.g1 = 155, f.b1 = 150;
    return f;
}

// The two tinted smokes, used in the puzzle and again in the village.
TFx DarkSmoke(const std::string& id) {
    // Passes a timeout of 0, so both tinted smokes are written without a TimeOut.
    TFx f = Smoke(id, 0);
    f.r0 = 120, f.g0 = 110, f.b0 = 130, f.r1 = 60, f.g1 = 55, f.b1 = 70;
    return f;
}

TFx MossSmoke(const std::string& id) {
    TFx f = Smoke(id, 0);
    f.r0 = 100, f.g0 = 120, f.b0 = 90, f.r1 = 50, f.g1 = 60, f.b1 = 45;
    return f;
}

// Short-lived growing puffs in sandy colours. a1 is not set, so they fade out through its default
// of 0.
TFx Dust(const std::string& id, int timeout) {
    TFx f;
    f.id = id;
    f.images = {"IMAGE_PART_PUFF"};
    f.gen = 40;
    f.timeout = timeout;
    f.life = {500, 900};
    f.speed = {0.5, 1.5};
    f.rot = {-2, 2};
    f.scale0 = 0.3;
    f.scale1 = 1.0;
    f.a0 = 0.6;
    f.r0 = 230, f.g0 = 205, f.b0 = 160, f.r1 = 200, f.g1 = 170, f.b1 = 120;
    return f;
}

// Drops thrown upwards within 40 degrees of 180 and bent by gravity. Colours stay at the default
// white, which leaves the picture untinted.
TFx Water(const std::string& id, int timeout) {
    TFx f;
    f.id = id;
    f.images = {"IMAGE_PART_DROP"};
    f.gen = 50;
    f.timeout = timeout;
    f.life = {500, 900};
    f.speed = {2, 4};
    f.dir = {140, 220};
    f.gravy = 0.15;
    f.scale0 = 0.8;
    f.scale1 = 0.5;
    f.a0 = 0.9;
    f.a1 = 0.2;
    return f;
}

// Lists the effects in the order in which their files are written and their index entries
// returned.
std::vector<TFx> AllEffects() {
    std::vector<TFx> v;
    // Returns a pointer into the vector, good until the next add, which may move the elements. The
    // effect is taken by value, so add(*f) copies the previous one before the vector grows.
    auto add = [&](TFx f) { v.push_back(std::move(f)); return &v.back(); };
    TFx* f;

    // Puzzle: boxes, bonuses and machinery.
    f = add(Sparks("EFFECT_BOX_EXPLODE_SPARKS", 150));
    // At 200 a second for 150 ms this makes about 30 particles.
    f->gen = 200;
    f = add(Dust("EFFECT_BOX_EXPLODE_DUST", 150));
    f->gen = 120;
    f = add(Dust("EFFECT_BOX_EXPLODE", 200));
    f->images = {"IMAGE_PART_PUFF", "IMAGE_PART_STAR"};
    f->gen = 100;
    f = add(Dust("EFFECT_PAR_EXPLODE_DUST", 200));
    f->r0 = 150, f->g0 = 150, f->b0 = 160, f->r1 = 90, f->g1 = 90, f->b1 = 100;
    f->gen = 120;
    f = add(Sparks("EFFECT_EXPL_ISKRA", 200));
    f->gen = 150;
    f->speed = {4, 8};
    f = add(Sparks("EFFECT_EXPL_ISKRA2", 300));
    f->gen = 150;
    f->speed = {3, 7};
    f->r1 = 255, f->g1 = 80, f->b1 = 60;
    // Both ids get the same ring. It stays in place and grows from 0.2 to 4; 20 a second for 60 ms
    // gives about one ring.
    for (const char* id : {"EFFECT_EXPL_CIRCLE", "EFFECT_EXPL_CIRCLE2"}) {
        f = add(TFx());
        f->id = id;
        f->images = {"IMAGE_RING"};
        f->blend = 4;
        f->gen = 20;
        f->timeout = 60;
        f->life = {400, 400};
        f->speed = {0, 0};
        f->scale0 = 0.2;
        f->scale1 = 4;
        f->a0 = 0.9;
        f->g1 = 200, f->b1 = 120;
    }
    f = add(Sparks("EFFECT_COINS", 600));
    f->images = {"IMAGE_PART_COIN_SPIN"};
    f->blend = 3;
    f->gen = 25;
    // Coins live for three seconds so that the magnet has time to draw them in; constant scale and
    // alpha keep them fully visible on the way.
    f->life = {3000, 3000};
    f->speed = {3, 6};
    f->magnet = true;
    f->scale0 = f->scale1 = 1;
    f->a0 = f->a1 = 1;
    // Changes the end colour to white; the start keeps the pale yellow of Sparks.
    f->r1 = f->g1 = f->b1 = 255;
    f->animspeed = {50, 70};
    f->frame = {0, 7};
    // The gems copy the coins' motion, magnet and timing, so later edits to the coins carry over.
    f = add(*f);
    f->id = "EFFECT_GEMS";
    f->images = {"IMAGE_PART_GEM"};
    // Sets the range back to 0, which makes Xml leave out AnimSpeed and also the Frame range
    // copied from the coins.
    f->animspeed = {};
    f = add(Sparks("EFFECT_COINS_LIGHT", 600));
    f->images = {"IMAGE_PART_DOT"};
    f->gen = 40;
    f->glowing = true;
    f = add(Sparks("EFFECT_STONE_01", 800));
    f->images = {"IMAGE_PART_STAR"};
    f->life = {3000, 3000};
    f->magnet = true;
    // Draws the stars to this point instead of the default magnet target at (700, 40).
    f->mx = 685, f->my = 553;
    f->gen = 30;
    f->scale1 = 0.6;
    f = add(Sparks("EFFECT_STARS_05", 400));
    f->images = {"IMAGE_PART_STAR"};
    f->gen = 30;
    f->gravy = 0.1;
    f = add(Sparks("EFFECT_RAY", 500));
    f->images = {"IMAGE_PART_SPARK", "IMAGE_PART_DOT"};
    f->magnet = true;
    f->life = {2000, 2000};
    f->mtimeout = 100;
    f = add(TFx());
    f->id = "EFFECT_BONUS_FREEZE";
    f->images = {"IMAGE_PART_ICE", "IMAGE_PART_SNOW"};
    f->gen = 80;
    f->timeout = 400;
    f->life = {600, 1000};
    f->speed = {2, 4};
    f->rot = {-4, 4};
    // Red falls from 255 to 180 while green and blue stay full, so the particles turn bluish.
    f->b1 = 255, f->r1 = 180;
    f = add(TFx());
    f->id = "EFFECT_FREEZE02";
    f->images = {"IMAGE_PART_SNOW"};
    f->gen = 8;
    // No timeout is set, so the default of 0 makes this a continuous effect.
    f->life = {800, 1400};
    f->posx = {-20, 20};
    f->posy = {-20, 20};
    f->speed = {0.1, 0.4};
    f->dir = {160, 200};
    f->scale0 = 0.3;
    f->scale1 = 1.0;
    f->r0 = 220, f->g0 = 245;
    // The returned pointer is not needed, as nothing is adjusted.
    add(DarkSmoke("EFFECT_SMOKE01"));
    add(MossSmoke("EFFECT_SMOKE02"));
    f = add(Sparks("EFFECT_SPARKING", 300));
    f->gen = 40;
    f = add(Sparks("EFFECT_SPARKING2", 300));
    f->images = {"IMAGE_PART_ELECTRO"};
    f = add(Sparks("EFFECT_SPARKING3", 300));
    f->r1 = 120, f->g1 = 200, f->b1 = 255;
    f = add(Sparks("EFFECT_SPARKING4", 300));
    f->images = {"IMAGE_PART_DOT"};
    f->glowing = true;
    f = add(Sparks("EFFECT_ELECTRO", 300));
    f->images = {"IMAGE_PART_ELECTRO"};
    f->r0 = 200, f->g0 = 235, f->b0 = 255, f->r1 = 80, f->g1 = 150, f->b1 = 255;
    f = add(Dust("EFFECT_FLOOR_DUST", 200));
    // Leaves out the 120 degrees around straight down, so the dust does not fly into the floor.
    f->dir = {60, 300};
    f = add(Dust("EFFECT_DUST", 200));
    f = add(Water("EFFECT_WATER", 200));
    f = add(Water("EFFECT_WATER2", 300));
    f->speed = {3, 6};
    f = add(Water("EFFECT_WATER_BUBBLE", 1500));
    f->images = {"IMAGE_PART_BUBBLE"};
    f->gen = 6;
    f->dir = {170, 190};
    f->speed = {0.5, 1.2};
    // Cancels the gravity inherited from Water, so the bubbles are not pulled back down.
    f->gravy = 0;
    f->trajectory = 1;
    f->life = {1500, 2500};
    // Four ids share one description, so a change here alters them all.
    for (const char* id : {"EFFECT_BRICK", "EFFECT_BRICK1", "EFFECT_BRICK2", "EFFECT_BRICK3"}) {
        f = add(TFx());
        f->id = id;
        f->images = {"IMAGE_PART_CHIP"};
        f->gen = 120;
        f->timeout = 150;
        f->life = {600, 1000};
        f->speed = {2, 5};
        // Up to 80 degrees either side of straight up; the gravity then brings the chips down.
        f->dir = {100, 260};
        f->gravy = 0.25;
        f->rot = {-8, 8};
        f->a1 = 0.3;
        f->shadow = true;
    }
    f = add(Sparks("EFFECT_FLYINGTEXT", 300));
    f->images = {"IMAGE_PART_LETTER"};
    f->gen = 30;
    f->speed = {0.2, 0.6};
    f = add(TFx());
    f->id = "EFFECT_BUBBLE";
    f->images = {"IMAGE_PART_BUBBLE"};
    f->gen = 5;
    f->life = {1200, 2000};
    f->posx = {-8, 8};
    f->speed = {0.6, 1.2};
    f->dir = {175, 185};
    f->scale0 = 0.3;
    f->scale1 = 0.8;
    f->a0 = 0.9;
    f->a1 = 0.2;

    // Village.
    f = add(TFx());
    f->id = "EFFECT_RAIN";
    f->images = {"IMAGE_PART_RAIN"};
    f->gen = 120;
    f->life = {900, 1100};
    // A strip 1700 wide. The drops fall at a slant of 10 to 14 degrees.
    f->posx = {-450, 1250};
    f->speed = {9, 11};
    f->dir = {10, 14};
    f->scale0 = 1.2;
    f->a0 = 0.6;
    f->a1 = 0.5;
    // Blue keeps its default of 255, which gives the rain a light blue tint.
    f->r0 = f->r1 = 190, f->g0 = f->g1 = 215;
    // Snow starts as a copy of the rain, and so keeps its wide strip of starting positions.
    f = add(*f);
    f->id = "EFFECT_SNOW";
    f->images = {"IMAGE_PART_SNOW"};
    f->gen = 40;
    // Flakes live far longer than drops, so the rate is lower: 40 a second for 5 to 7 seconds
    // still keeps 200 to 280 in the air.
    f->life = {5000, 7000};
    f->speed = {0.8, 1.4};
    f->dir = {-15, 15};
    f->trajectory = 1;
    f->scale0 = 0.3, f->scale0b = 0.8, f->scale1 = 0.3, f->scale1b = 0.8;
    f->a0 = 0.9;
    f->a1 = 0.7;
    // Removes the tint copied from the rain.
    f->r0 = f->r1 = f->g0 = f->g1 = 255;
    f = add(Sparks("EFFECT_SALUTE", 0));
    // Half a particle a second, so one rocket every two seconds.
    f->gen = 0.5;
    f->life = {1100, 1400};
    f->dir = {170, 190};
    f->speed = {5, 7};
    f->gravy = 0.06;
    // Both ids name effects defined just below. They are written as plain text with no check here,
    // so rename them together.
    f->salute = "EFFECT_SALUTE_BURST";
    f->child = "EFFECT_SALUTE_TRAIL";
    f = add(Sparks("EFFECT_SALUTE_BURST", 80));
    f->images = {"IMAGE_PART_STAR", "IMAGE_PART_SPARK"};
    // 400 a second for 80 ms makes about 32 stars a burst.
    f->gen = 400;
    f->life = {800, 1300};
    f->speed = {2, 4};
    f->gravy = 0.04;
    f->r0 = 255, f->g0 = 200, f->b0 = 120, f->r1 = 255, f->g1 = 90, f->b1 = 160;
    f = add(Sparks("EFFECT_SALUTE_TRAIL", 1000));
    f->images = {"IMAGE_PART_DOT"};
    f->gen = 30;
    f->speed = {0, 0.3};
    f->life = {200, 400};
    for (int i = 1; i <= 4; ++i) {
        // The first id has no number: EFFECT_WATERFALL, then EFFECT_WATERFALL2 to
        // EFFECT_WATERFALL4.
        std::string id = i == 1 ? "EFFECT_WATERFALL" : "EFFECT_WATERFALL" + std::to_string(i);
        f = add(Water(id, 0));
        f->gen = 30 + 5 * i;
        f->dir = {-8, 8};
        f->speed = {1.5, 2.5};
        f->gravy = 0.12;
        // Higher numbers are wider and denser: number 1 spans -6 to 6 at 35 a second, number 4
        // spans -24 to 24 at 50.
        f->posx = {-6.0 * i, 6.0 * i};
        f->images = {"IMAGE_PART_DROP", "IMAGE_PART_PUFF"};
        f->life = {700, 1100};
    }
    f = add(Smoke("EFFECT_SMOKE_PIPE_BIG", 0));
    f = add(Smoke("EFFECT_SMOKE_PIPE_LITTLE", 0));
    f->scale1 = 0.9;
    f->gen = 8;
    add(DarkSmoke("EFFECT_SMOKE01_VILLAGE"));
    add(MossSmoke("EFFECT_SMOKE02_VILLAGE"));
    f = add(Smoke("EFFECT_ZEPPELIN_SMOKE", 0));
    // Around 90 degrees, so this smoke trails sideways instead of rising.
    f->dir = {80, 100};
    f = add(Dust("EFFECT_PARAZITE_EXPLODE", 200));
    f->images = {"IMAGE_PART_PUFF", "IMAGE_PART_SPARK"};
    f->gen = 120;
    f->r0 = 160, f->g0 = 150, f->b0 = 180;
    f = add(Sparks("EFFECT_PARAZITE_CLICK", 150));
    f->gen = 100;
    f = add(Dust("EFFECT_PATH", 100));
    f->gen = 30;
    f->speed = {0.2, 0.6};
    f->r0 = f->r1 = 240, f->g0 = f->g1 = 248, f->b0 = f->b1 = 255;
    for (const char* id : {"EFFECT_PORTAL_01", "EFFECT_PORTAL_02"}) {
        f = add(Sparks(id, 0));
        f->images = {"IMAGE_PART_DOT", "IMAGE_PART_SPARK"};
        f->gen = 30;
        f->speed = {0.3, 0.8};
        f->dir = {150, 210};
        f->posx = {-30, 30};
        f->r0 = 180, f->g0 = 140, f->b0 = 255, f->r1 = 120, f->g1 = 220, f->b1 = 255;
        // Index 15 is the last character of these ids, so only EFFECT_PORTAL_02 glows. An id of
        // another length would need a different index.
        f->glowing = id[15] == '2';
    }
    f = add(Smoke("EFFECT_PORTAL_SMOKE", 0));
    f->r0 = 170, f->g0 = 150, f->b0 = 220;
    for (const char* id : {"EFFECT_FIRE_BODY", "EFFECT_FIRE_BODY2"}) {
        f = add(TFx());
        f->id = id;
        f->images = {"IMAGE_PART_FLAME"};
        f->blend = 4;
        f->gen = 40;
        f->life = {400, 700};
        f->posx = {-8, 8};
        f->speed = {0.8, 1.6};
        f->dir = {165, 195};
        // Flames shrink from 1.2 to 0.2 as they rise, turning from yellow to red.
        f->scale0 = 1.2;
        f->scale1 = 0.2;
        f->r0 = 255, f->g0 = 220, f->b0 = 120, f->r1 = 230, f->g1 = 70, f->b1 = 20;
    }
    f = add(Smoke("EFFECT_FIRE_SMOKE", 0));
    f = add(Smoke("EFFECT_FIRE_SMOKE2", 0));
    f = add(Sparks("EFFECT_FIRE_SPARKS", 0));
    f->gen = 8;
    f->dir = {160, 200};
    f->speed = {1, 2};
    f = add(Sparks("EFFECT_FIRE_SPARKS2", 0));
    f->gen = 6;
    f->dir = {160, 200};
    for (const char* id : {"EFFECT_GEYSIR_01", "EFFECT_GEYSIR_02"}) {
        f = add(Water(id, 0));
        // The puff takes the place of Water's drop as the first picture, and the drop becomes
        // Image2.
        f->images = {"IMAGE_PART_PUFF", "IMAGE_PART_DROP"};
        f->dir = {170, 190};
        f->speed = {4, 7};
        f->gravy = 0.12;
        f->gen = 40;
    }
    // Construction.
    f = add(Dust("EFFECT_UPGRADE_BUILD_BEFORE", 0));
    f->gen = 20;
    f = add(Dust("EFFECT_UPGRADE_BUILD_BEFORE2", 0));
    f->gen = 15;
    f->images = {"IMAGE_PART_CHIP"};
    f = add(Sparks("EFFECT_BEAM", 0));
    // A column of light falling from above the scene onto the building; the
    // construction cuts it off at the building's centre.
    f->images = {"IMAGE_PART_DOT", "IMAGE_PART_STAR"};
    f->dir = {-2, 2};
    f->speed = {9, 12};
    f->life = {1100, 1400};
    f->posx = {-8, 8};
    f->scale0 = 1.0;
    f->scale1 = 0.6;
    f->gen = 50;
    f->glowing = true;
    // Keeps the beam's motion, lifetime and glow, and changes just the pictures.
    f = add(*f);
    f->id = "EFFECT_BEAM_SNOW";
    f->images = {"IMAGE_PART_SNOW", "IMAGE_PART_STAR"};
    f = add(Dust("EFFECT_UPGRADE_BUILD_SNOW", 0));
    f->r0 = f->r1 = 240, f->g0 = f->g1 = 248, f->b0 = f->b1 = 255;
    f = add(Dust("EFFECT_UPGRADE_BUILD_SNOW2", 0));
    f->images = {"IMAGE_PART_SNOW"};
    f = add(Dust("EFFECT_UPGRADE_BUILD_ROAD2", 0));
    f->gen = 25;
    f = add(Sparks("EFFECT_AFTER_BEAM", 1000));
    f->images = {"IMAGE_PART_STAR"};
    f->gen = 30;
    f->gravy = 0.05;
    f = add(TFx());
    f->id = "EFFECT_UPGRADE_BRICKS";
    f->images = {"IMAGE_PART_CHIP"};
    // 15 a second for 1.5 seconds, so about 22 chips in all.
    f->gen = 15;
    f->timeout = 1500;
    f->life = {800, 1200};
    f->speed = {2, 4};
    f->dir = {150, 210};
    f->gravy = 0.15;
    f->rot = {-6, 6};
    // A burst at a finished road and at the snow gate's arrival; nothing stops it.
    f = add(Dust("EFFECT_UPGRADE_BUILD", 1500));
    f->gen = 25;
    f = add(Dust("EFFECT_UPGRADE_BUILD_UNDER", 0));
    f->gen = 15;
    // Leaves out the 160 degrees around straight down.
    f->dir = {80, 280};

    // Front end.
    f = add(Sparks("EFFECT_TIME_BONUS", 800));
    f->images = {"IMAGE_PART_STAR"};
    f->gen = 25;
    f = add(Sparks("EFFECT_STARS_04", 600));
    f->images = {"IMAGE_PART_STAR"};
    f->gen = 30;
    f->gravy = 0.08;
    // Timeout 0 here and for the next effect, so neither is written with a TimeOut.
    f = add(Sparks("EFFECT_TROPHY_01", 0));
    f->images = {"IMAGE_PART_DOT"};
    f->gen = 20;
    f->speed = {0.3, 1};
    f->glowing = true;
    f = add(Sparks("EFFECT_TROPHY_STAR_01", 0));
    f->images = {"IMAGE_PART_STAR"};
    f->gen = 6;
    f->speed = {0.2, 0.6};
    return v;
}

}  // namespace

std::vector<TGenEntry> WriteEffects(const std::string& programDir) {
    std::vector<TGenEntry> out;
    for (const TFx& f : AllEffects()) {
        // Cuts the seven characters of "EFFECT_", so each id must start with them:
        // EFFECT_BOX_EXPLODE goes to data/effects/box_explode.xml.
        std::string path = "data/effects/" + Lower(f.id.substr(7)) + ".xml";
        // One failure ends the whole step; files written before it stay in place.
        if (!WriteXml(programDir + "/" + path, Xml(f))) throw std::runtime_error("effect " + f.id + " is not written");
        // Every effect goes into the "Init" group, whichever part of the game uses it, and has no
        // further attributes.
        out.push_back({"effect", "Init", f.id, path, {}});
    }
    return out;
}
