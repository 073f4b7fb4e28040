// Box pictures: each image is stretched over the quadrilateral of the box's
// four corner particles (the body turns and squashes freely, so it is not a
// rotated sprite), scaled about the centre particle.
#include "puzzle/blocks/block_draw.h"

#include <algorithm>

#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/effects/state_effects.h"
#include "shell/app/resource_binding.h"

namespace {

// The frame animations TBlock::Init loads; shared by every box of a kind.
struct TBlockAnims {
    TAnimImagePtr colour[7];  // RED .. SKY
    TAnimImagePtr steel, gold;
    TAnimImagePtr bonus[9];  // by bonus kind; ICE is the ice box
};
// Boxes of a kind share one strip, so its Frame field holds good only until the next box of that
// kind is drawn.
TBlockAnims gAnims;

// Indexed by class_ - 1, so the order here must follow the kinds from RED to SKY.
const char* const kColourIds[7] = {"IMAGE_BLOCK_RED",    "IMAGE_BLOCK_GREEN", "IMAGE_BLOCK_BLUE", "IMAGE_BLOCK_ORANGE",
                                   "IMAGE_BLOCK_PURPLE", "IMAGE_BLOCK_BROWN", "IMAGE_BLOCK_SKY"};
// Indexed by bonus_class itself. Slot 0 stays empty because 0 is no bonus, and both Init and
// ChooseLayers start at 1.
const char* const kBonusIds[9] = {nullptr,
                                  "IMAGE_BONUS_EXPLOSION",
                                  "IMAGE_CHEST_01",
                                  "IMAGE_CHEST_02",
                                  "IMAGE_BONUS_PARABOMB",
                                  "IMAGE_BLOCK_ICE",
                                  "IMAGE_BONUS_FREEZE",
                                  "IMAGE_BONUS_RESIZE",
                                  "IMAGE_BONUS_RAY"};

// An unknown boss kind gives null, and Draw then paints no picture for it.
TImagePtr BossImage(int bossClass, bool blink) {
    switch (bossClass) {
        case TBlock::PARAZ: return blink ? gImageBlockBoss01Blink : gImageBlockBoss01;
        case TBlock::YETI: return blink ? gImageBlockBossYetiBlink : gImageBlockBossYeti;
        case TBlock::EVIL_YETI: return blink ? gImageBlockEvilYetiBlink : gImageBlockEvilYeti;
        case TBlock::ELITE: return blink ? gImageBlockBossEliteBlink : gImageBlockBossElite;
        case TBlock::BROWNIE_FULL: return blink ? gImageBlockBrownieFullBlink : gImageBlockBrownieFull;
        case TBlock::BROWNIE: return blink ? gImageBlockBrownieBlink : gImageBlockBrownie;
        case TBlock::SMALL_ELITE: return blink ? gImageBlockSmallEliteBlink : gImageBlockSmallElite;
        default: return nullptr;
    }
}

// A frame inside the strip, whatever the data set gives.
int ClampFrame(const TAnimImagePtr& anim, int frame) {
    // With 4 frames, a frame of 9 becomes 3 and -2 becomes 0; a null or empty strip gives 0.
    if (!anim || anim->Frames <= 0) return 0;
    return std::max(0, std::min(frame, anim->Frames - 1));
}

void SetAnimFrame(const TAnimImagePtr& anim, int frame) {
    if (anim) anim->Frame = ClampFrame(anim, frame);
}

// The frame of a chest or ice box: the lower the armour, the later the frame.
int ArmourFrame(int armour, int frames) {
    // With 3 frames, armour 3 or 2 gives frame 0, armour 1 gives 1 and armour 0 gives 2. Armour
    // below zero runs past the end, and ClampFrame in ChooseLayers brings it back to the last
    // frame.
    const int f = frames - 1 - armour;
    return f < 0 ? 0 : f;
}

// The picture layers of one box, after the blink rule.
struct TLayers {
    // A box has either plain or anim, never both. Both stay null for an unknown kind, so Draw must
    // test each layer before using it.
    TImagePtr plain;
    TAnimImagePtr anim;
    int frame = 0;
    TAnimImagePtr overlay;
};

TLayers ChooseLayers(TBlock& b) {
    TLayers l;
    if (b.class_ >= TBlock::RED && b.class_ <= TBlock::SKY) {
        l.anim = gAnims.colour[b.class_ - 1];
        l.frame = b.State;
        // A blink replaces the current expression, but not OUCH: a box in pain keeps its face.
        if (b.Blink && b.State != TBlock::OUCH) l.frame = TBlock::EYES_BLINK;
    } else if (b.class_ == TBlock::PARAZITE) {
        l.plain = b.Blink ? gImageBlockGreyBlink : gImageBlockGrey;
    } else if (b.class_ == TBlock::BONUS) {
        // The range check keeps an odd bonus_class from reading outside the table; such a box has
        // no strip and is not painted.
        if (b.bonus_class >= 1 && b.bonus_class <= 8) l.anim = gAnims.bonus[b.bonus_class];
        switch (b.bonus_class) {
            case TBlock::CHEST_01: l.frame = ArmourFrame(b.armor, 2); break;
            case TBlock::CHEST_02:
            case TBlock::ICE: l.frame = ArmourFrame(b.armor, 3); break;
            default: l.frame = b.BonusAnimFrame; break;
        }
    } else if (b.class_ == TBlock::BOSS) {
        l.plain = BossImage(b.boss_class, b.Blink != 0);
    }
    // Parasites do get the armour overlay: one captured beside the brownie starts with armour 2
    // and so wears gold. Armour 0, or above 3, shows none.
    if (b.class_ != TBlock::BONUS && b.class_ != TBlock::BOSS) {
        if (b.armor == 1) l.overlay = gAnims.steel;
        else if (b.armor == 2 || b.armor == 3) l.overlay = gAnims.gold;
    }
    l.frame = ClampFrame(l.anim, l.frame);
    // The clamped frame is also stored in the shared strip, because the blur in Draw reads it from
    // there rather than from the layers.
    SetAnimFrame(l.anim, l.frame);
    return l;
}

// BlockQuad overwrites this for one box just before that box is drawn, so nothing may rely on its
// contents afterwards.
std::vector<float> gQuad;  // reused by every box

}  // namespace

bool BlockQuad(const TBlock& box, float s, float d, std::vector<float>& xyuv) {
    if (!box.Center || !box.UpLeft || !box.UpRight || !box.DownLeft || !box.DownRight) return false;
    const float cx = box.Center->x, cy = box.Center->y;
    struct Corner {
        const TPhysEngine_Particle* p;
        float u, v;
    } corners[4] = {{box.UpRight.get(), 1, 0}, {box.UpLeft.get(), 0, 0}, {box.DownLeft.get(), 0, 1},
                    {box.DownRight.get(), 1, 1}};
    xyuv.resize(16);
    for (int i = 0; i < 4; ++i) {
        // With the centre at 100 and a corner at 132, s = 1.5 and d = 0 put the vertex at 148; the
        // shadow's 1.6 and 5 put it at 156.2.
        xyuv[i * 4 + 0] = cx + s * (corners[i].p->x - cx) + d;
        xyuv[i * 4 + 1] = cy + s * (corners[i].p->y - cy) + d;
        xyuv[i * 4 + 2] = corners[i].u;
        xyuv[i * 4 + 3] = corners[i].v;
    }
    return true;
}

bool BossBarRect(int bossClass, TBossBar& bar) {
    switch (bossClass) {
        case TBlock::PARAZ:
        case TBlock::ELITE:
        case TBlock::BROWNIE_FULL:
        case TBlock::BROWNIE: bar = {-40, -50, 80, 6}; return true;
        case TBlock::YETI:
        case TBlock::EVIL_YETI: bar = {-45, -50, 80, 6}; return true;
        case TBlock::SMALL_ELITE: bar = {-12, -20, 30, 3}; return true;
        default: return false;
    }
}

TBarFill BossBarFill(float ratio, float fullWidth) {
    TBarFill f{20, 20, 20, 0};
    // The tests run upwards and the last one that holds wins. A ratio of 0.5 over a width of 80
    // ends as (222, 201, 24), 40 wide; exactly 0.3 still has the colour below.
    if (ratio > 0) f = {182, 19, 34, 0};
    if (ratio > 0.3f) f = {222, 201, 24, 0};
    if (ratio > 0.6f) f = {20, 150, 20, 0};
    f.width = ratio > 0 ? ratio * fullWidth : 0;
    return f;
}

// Has to run before the boxes are drawn, and again after ResetBlockDrawGlobals. Until then the
// strips are null and Draw leaves out those layers.
int TBlock::Init() {
    for (int i = 0; i < 7; ++i) gAnims.colour[i] = TAnimImage::Load2(kColourIds[i], -1);
    gAnims.steel = TAnimImage::Load2("IMAGE_BLOCK_STEEL", -1);
    gAnims.gold = TAnimImage::Load2("IMAGE_BLOCK_GOLD", -1);
    for (int i = 1; i <= 8; ++i) gAnims.bonus[i] = TAnimImage::Load2(kBonusIds[i], -1);
    return 0;
}

// Changes the picture and not the body: a box of size 0.55 has its corners 35.2 apart and is drawn
// 52.8 wide at 1.5.
float TBlock::PictureScale() const {
    if (class_ != BOSS) return 1.5f;
    switch (boss_class) {
        case PARAZ: return 1.6f;
        case YETI: return 2.0f;
        case EVIL_YETI: return 2.3f;
        case ELITE: return 1.7f;
        case BROWNIE_FULL: return 1.7f;
        case BROWNIE: return 1.6f;
        case SMALL_ELITE: return 1.7f;
        default: return 1.5f;
    }
}

namespace {

// The drawing state a pass over every box starts from.
void StartBoxPass(float alpha) {
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetAlpha(alpha);
}

}  // namespace

int TBlock::DrawBlockLights() {
    StartBoxPass(0.8f);
    for (const TBlockPtr& b : gBlockList) b->DrawLight();
    return 0;
}

int TBlock::DrawBlocks() {
    StartBoxPass(1);
    for (const TBlockPtr& b : gBlockList) b->Draw();
    // The bars wait for a second loop, so that a box later in the list cannot cover the bar of a
    // boss before it.
    for (const TBlockPtr& b : gBlockList) b->DrawOver();
    return 0;
}

int TBlock::DrawLight() {
    if (hided) return 0;
    if (BlockQuad(*this, 1.6f, 5, gQuad)) DrawImageQuad(gImageShadow, gQuad, 0);
    return 0;
}

int TBlock::Draw() {
    if (hided) return 0;
    const TLayers l = ChooseLayers(*this);
    if (!BlockQuad(*this, PictureScale(), 0, gQuad)) return 0;
    if (Light) {
        Color = KindColor();
        Light->Color = Color;
    }
    if (Blur && BlurAlpha > 0) {
        // The fade follows the game clock and not the frame rate, though a slow frame still takes
        // a single step. From an alpha of 1 it lasts 17 steps of more than 20 ms.
        if (gTime > Blurtime + 20) {
            BlurAlpha -= 0.06f;
            Blurtime = gTime;
        }
        SetRotation(Angle);
        SetAlpha(BlurAlpha);
        SetScale(0.85f, 0.85f);
        const float vx = Center->x - Center->ox, vy = Center->y - Center->oy;
        if (l.plain) DrawBlur(RenderX, RenderY, vx, vy, l.plain, 0);
        else if (l.anim) DrawBlur(RenderX, RenderY, vx, vy, l.anim->Image, l.anim->Frame);
        // StartBoxPass runs once for the whole pass, so the neutral state must be put back here or
        // the box's own picture and the boxes after it would inherit the blur's settings.
        SetRotation(0);
        SetScale(1, 1);
        SetAlpha(1);
    }
    // Each box is a picture of its own: drawn as a turned copy where its
    // corners allow (see DrawImageQuad), which the software renderer does
    // far faster than two triangles.
    if (class_ == BONUS) {
        if (l.anim) DrawImageQuad(l.anim->Image, gQuad, l.frame);
        return 0;
    }
    if (l.plain) DrawImageQuad(l.plain, gQuad, 0);
    if (l.anim) DrawImageQuad(l.anim->Image, gQuad, l.frame);
    // The overlay runs on its own counter from UpdateBoxBlink, not on the face's frame, and is
    // clamped because its strip may be shorter.
    if (l.overlay) DrawImageQuad(l.overlay->Image, gQuad, ClampFrame(l.overlay, BoxBlinkFrame));
    if (EvilSmoke) EvilSmoke->Update2();
    if (FreezeEffect) FreezeEffect->Update2();
    return 0;
}

int TBlock::DrawOver() {
    if (hided || class_ != BOSS) return 0;
    TBossBar bar{};
    // A boss without a known kind or without armour at load has no bar to
    // measure against.
    if (max_armor <= 0 || !BossBarRect(boss_class, bar)) return 0;
    // Both sides are cast first, since 5 / 16 in whole numbers would give 0 instead of 0.3125 and
    // show an empty bar.
    const float r = static_cast<float>(armor) / static_cast<float>(max_armor);
    const float x = RenderX + bar.x, y = RenderY + bar.y;
    SetAlpha(0.4f);
    ApplyColor(gColorNight);
    DrawRect(x + 2, y + 2, bar.width, bar.height);
    SetAlpha(1);
    SetColor(20, 20, 20);
    DrawRect(x, y, bar.width, bar.height);
    const TBarFill fill = BossBarFill(r, bar.width);
    SetColor(fill.r, fill.g, fill.b);
    if (fill.width > 0) DrawRect(x, y, fill.width, bar.height);
    // Back to white, so that the colour of the bar does not tint what is drawn next.
    SetColor(255, 255, 255);
    return 0;
}

int TBlock::UpdateBoxBlink() {
    if (armor == 0) return 0;
    if (gTime > BoxBlinkTime + 100) {
        BoxBlinkTime = gTime;
        if (++BoxBlinkFrame > 3) {
            BoxBlinkFrame = 0;
            // Pushing the time into the future makes the shine rest on frame 0. With a
            // BoxBlinkSpeed of 2000, a wrap at 5000 lets the next step come after 7100.
            BoxBlinkTime += BoxBlinkSpeed;
        }
    }
    return 0;
}

int TBlock::BlinkUpdate() {
    const int step = bonus_class == TIME_FREEZE ? 200 : 100;
    if (gTime > BonusAnimTime + step) {
        BonusAnimTime = gTime;
        // The last frame of the cycle, so the bomb has 9 frames, the time freeze 4 and the others
        // 8.
        const int last = bonus_class == PARABOMB ? 8 : bonus_class == TIME_FREEZE ? 3 : 7;
        if (++BonusAnimFrame > last) BonusAnimFrame = 0;
    }
    if (gTime > BlinkTime && Rand(0, 15) == 0 && Blink == 0) Blink = 1;
    if (gTime > BlinkTime + gBlinkLength && Blink == 1) {
        Blink = 0;
        // The eyes stay open for at least 2 to 6 seconds, and the random test above then adds a
        // wait of its own.
        BlinkTime = gTime + Rand(2000, 6000);
    }
    return 0;
}

int TBlock::StateUpdate() {
    if (gTime > StateTime + StateLifeTime) {
        State = Rand(0, 1) != 0 ? Rand(1, 4) : 0;
        // StateTime lies in the future, so an expression lasts StateLifeTime plus 1 to 3 seconds.
        StateTime = gTime + Rand(1000, 3000);
    }
    return 0;
}

int DrawBlur(float x, float y, float vx, float vy, const TImagePtr& image, int frame) {
    // Three copies lie along the line of motion, two behind and one slightly ahead: for vx = 10
    // they stand at x - 12, x - 5 and x + 2.
    DrawImage(image, x - 1.2f * vx, y - 1.2f * vy, frame);
    DrawImage(image, x - 0.5f * vx, y - 0.5f * vy, frame);
    DrawImage(image, x + 0.2f * vx, y + 0.2f * vy, frame);
    return 0;
}

void ResetBlockDrawGlobals() {
    // Lets go of the shared strips; BlockQuad sizes the emptied vertex buffer again when it is
    // next used.
    gAnims = {};
    gQuad.clear();
}
