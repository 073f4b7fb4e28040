// The puzzle's pieces: the coloured boxes, armoured and bonus boxes, the
// bosses and the creatures and heroes of the puzzle screen.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"
#include "manifest/manifest.h"

namespace {

// The seven colours repeat for larger indexes: i = 9 gives 9 % 7 = 2, the third entry. The index
// must not be negative, as % could then give a negative subscript.
TRgb BoxColour(int i) {
    static const uint32_t c[] = {0xE23B3B, 0x4DBB3A, 0x3A7BE0, 0xF2A22C, 0xA64CD0, 0x9A5E2E, 0x34D2D8};
    return Hex(c[i % 7]);
}

// Sizes follow w: at 64 px the margin m is 5.12 and the band t is 10.24, so the opening starts at
// 15.36 and is 33.28 wide. Nothing is painted in the opening, so whatever lies beneath shows
// through it.
void Metal(cairo_t* cr, double w, double h, TRgb c, int frame) {
    // An armour frame around the box: plates with rivets and a moving glint.
    double m = w * 0.08, t = w * 0.16;
    // The two rectangles below must form one path, so anything left over from earlier drawing is
    // dropped first.
    cairo_new_path(cr);
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.18);
    RoundRect(cr, m + t, m + t, w - 2 * (m + t), h - 2 * (m + t), w * 0.08);
    // Under even-odd the inner rectangle counts as a hole; with the winding rule two rectangles
    // running the same way round would fill solid.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, m, h - m, Lighter(c, 0.5), Darker(c, 0.3), 1, true);
    Stroke(cr, 1.5, Darker(c, 0.7));
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks right over left and i / 2 picks bottom over top, so i = 2 is the bottom
        // left. Half of t puts each rivet on the middle of the band.
        double x = (i % 2) ? w - m - t / 2 : m + t / 2, y = (i / 2) ? h - m - t / 2 : m + t / 2;
        cairo_arc(cr, x, y, t * 0.22, 0, 2 * M_PI);
        FillRadial(cr, x - 1, y - 1, t * 0.3, pal::White, Darker(c, 0.2));
    }
    // Frame 0 is the frame at rest, without a glint. The ring's path has to be built again here,
    // because it now serves as the clip that keeps the glint off the opening.
    if (frame > 0) {
        cairo_save(cr);
        RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.18);
        RoundRect(cr, m + t, m + t, w - 2 * (m + t), h - 2 * (m + t), w * 0.08);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        // With four frames p runs 1/3, 2/3, 1. The slanted stripe's top edge starts at 0.07w in
        // frame 1 and at 1.0w in frame 3, where only its lower part still crosses the box.
        double p = frame / 3.0;
        Polygon(cr, {{w * (p * 1.4 - 0.4), 0}, {w * (p * 1.4 - 0.1), 0}, {w * (p * 1.4 - 0.6), h},
                     {w * (p * 1.4 - 0.9), h}});
        SetColor(cr, pal::White, 0.75);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void BonusBox(cairo_t* cr, double w, double h, TRgb c, const std::string& sym, int frame, int frames) {
    // The pulse runs between 0 and 1 and takes `frames` steps for one full cycle, so the last
    // frame leads back into the first. With 8 frames it peaks at frame 2 and is lowest at frame 6.
    // `frames` must not be zero.
    double pulse = 0.5 + 0.5 * std::sin(frame * 2 * M_PI / frames);
    Glow(cr, w / 2, h / 2, w * (0.45 + 0.08 * pulse), Lighter(c, 0.4), 0.7);
    double m = w * 0.12;
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.16);
    FillRadial(cr, w * 0.4, h * 0.35, w * 0.7, Lighter(c, 0.5), Darker(c, 0.3), 1, 1, true);
    Stroke(cr, 2.5, Darker(c, 0.7));
    // The origin moves to the centre before scaling, so the symbol, drawn at 0, 0, swells in place
    // by up to 8 percent instead of drifting.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    double s = 1.0 + 0.08 * pulse;
    cairo_scale(cr, s, s);
    Symbol(cr, sym, 0, 0, w * 0.5, pal::Cream);
    cairo_restore(cr);
}

}  // namespace

// Each picture is registered with a callback that receives the frame number and the frame's size.
// Keep the order of the calls, since the sections follow the order of res.xml.
void AddBoxPictures(TPictureTable& t) {
    // ---- Boxes and bonuses (drawn as textured quadrilaterals: power-of-two frames).
    // The pictures a box is drawn with also make its motion blur, which is
    // placed on the box's centre: their handles are their centres.
    t.Enter("Init", "data/img/blocks");
    // The members are the endings that follow the prefix, and a colour's position in the list
    // picks its tint. Reordering the family would therefore recolour the boxes.
    const std::vector<std::string>& colours = IdFamily("IMAGE_BLOCK_").members;
    for (size_t i = 0; i < colours.size(); ++i) {
        TRgb c = BoxColour(static_cast<int>(i));
        // Seven frames match the states 0 to 6 that JellyBox tells apart. The tint is captured by
        // value because c ends with each turn of the loop.
        t.Anim("IMAGE_BLOCK_" + colours[i], "block_" + Lower(colours[i]) + ".png", 64, 64, 7, -1,
               [c](cairo_t* cr, int f, double w, double h) { JellyBox(cr, w, h, c, f); })
            .midhandle = true;
    }
    t.Anim("IMAGE_BLOCK_STEEL", "armor_steel.png", 64, 64, 4, 100,
           [](cairo_t* cr, int f, double w, double h) { Metal(cr, w, h, Hex(0xB8C4CE), f); });
    t.Anim("IMAGE_BLOCK_GOLD", "armor_gold.png", 64, 64, 4, 100,
           [](cairo_t* cr, int f, double w, double h) { Metal(cr, w, h, pal::Gold, f); });
    // The frame count is used twice: as the length of the animation and as the length of
    // BonusBox's pulse. Sharing one number keeps the loop seamless, for 4 frames as well as for 9.
    struct {
        const char* id;
        const char* file;
        int frames;
        const char* sym;
        uint32_t c;
    } bonuses[] = {{"IMAGE_BONUS_EXPLOSION", "bonus_explosion.png", 8, "bomb", 0xF08A3C},
                   {"IMAGE_BONUS_RESIZE", "bonus_resize.png", 8, "star", 0x58B4E8},
                   {"IMAGE_BONUS_RAY", "bonus_ray.png", 8, "bolt", 0xA36DE0},
                   {"IMAGE_BONUS_PARABOMB", "bonus_parabomb.png", 9, "bomb", 0x7A8A5A},
                   {"IMAGE_BONUS_FREEZE", "bonus_freeze.png", 4, "flake", 0x6FCFEA}};
    for (auto& b : bonuses) {
        std::string sym = b.sym;
        TRgb c = Hex(b.c);
        int n = b.frames;
        t.Anim(b.id, b.file, 64, 64, n, 100,
               [=](cairo_t* cr, int f, double w, double h) { BonusBox(cr, w, h, c, sym, f, n); })
            .midhandle = true;
    }
    // Here the frames are variants and not a pulse: BonusBox always gets frame 0 of 4, which holds
    // the pulse at 0.5, and only the colour depends on f.
    t.Anim("IMAGE_CHEST_01", "chest_01.png", 64, 64, 2, -1, [](cairo_t* cr, int f, double w, double h) {
        BonusBox(cr, w, h, f ? pal::Brown : Darker(pal::Brown, 0.2), "coin", 0, 4);
    }).midhandle = true;
    // The three frames mix 0, 0.3 and 0.6 of gold into the brown.
    t.Anim("IMAGE_CHEST_02", "chest_02.png", 64, 64, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        BonusBox(cr, w, h, Mix(pal::Brown, pal::Gold, f * 0.3), "gem", 0, 4);
    }).midhandle = true;
    t.Anim("IMAGE_BLOCK_ICE", "block_ice.png", 64, 64, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        double m = w * 0.1;
        RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.12);
        FillVertical(cr, m, h - m, Lighter(pal::Ice, 0.5), pal::Ice, 0.9, true);
        Stroke(cr, 2, pal::DeepSky);
        // Jagged cracks spread from the top left corner as the ice wears.
        cairo_save(cr);
        RoundRect(cr, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4, w * 0.1);
        cairo_clip(cr);
        // Frames 0, 1 and 2 get 0, 2 and 4 cracks. Their angles are 0.35, 0.67, 0.99 and 1.31
        // radians, all inside the quarter turn that points down and right, and a later frame keeps
        // the earlier cracks.
        for (int k = 0; k < f * 2; ++k) {
            double a = 0.35 + k * 0.32;
            double x = m + 4, y = m + 4;
            cairo_move_to(cr, x, y);
            for (int j = 1; j <= 4; ++j) {
                // Each crack has four points, d along its direction and jog to alternate sides of
                // it. At 64 px that is 10.24 px per step with a 2.56 px sideways kick.
                double d = j * w * 0.16, jog = (j % 2 ? 1 : -1) * w * 0.04;
                cairo_line_to(cr, x + std::cos(a) * d - std::sin(a) * jog, y + std::sin(a) * d + std::cos(a) * jog);
            }
        }
        SetColor(cr, pal::DeepSky, 0.55);
        cairo_set_line_width(cr, 2.5);
        // The path is kept so that a thinner white line can run down the middle of the blue one.
        cairo_stroke_preserve(cr);
        Stroke(cr, 1.2, pal::White, 0.95);
        cairo_restore(cr);
        RoundRect(cr, w * 0.2, h * 0.16, w * 0.5, h * 0.12, 4);
        SetColor(cr, pal::White, 0.6);
        cairo_fill(cr);
    }).midhandle = true;
    struct {
        const char* id;
        const char* file;
        uint32_t c;
        int horns;
        bool crown;
        int size;
    } bosses[] = {{"IMAGE_BLOCK_GREY", "parasite", 0x8C8F96, 0, false, 64},
                  {"IMAGE_BLOCK_BOSS_01", "boss_01", 0x6E7B5A, 1, false, 128},
                  {"IMAGE_BLOCK_BOSS_YETI", "boss_yeti", 0xE9F1F8, 1, false, 128},
                  {"IMAGE_BLOCK_EVIL_YETI", "evil_yeti", 0x8FA2C8, 1, true, 128},
                  {"IMAGE_BLOCK_BOSS_ELITE", "boss_elite", 0x5C4A7A, 0, true, 128},
                  {"IMAGE_BLOCK_BROWNIE_FULL", "brownie_full", 0x8A5A34, 1, false, 128},
                  {"IMAGE_BLOCK_BROWNIE", "brownie", 0xA87448, 0, false, 128},
                  {"IMAGE_BLOCK_SMALL_ELITE", "small_elite", 0x6E5A8E, 0, true, 64}};
    for (auto& b : bosses) {
        TRgb c = Hex(b.c);
        int horns = b.horns;
        bool crown = b.crown;
        // Each row yields two pictures, the second with _BLINK on its id and _blink on its file.
        // Only the blink argument of Boss differs, so the two line up when swapped.
        for (int blink = 0; blink < 2; ++blink) {
            t.Add(std::string(b.id) + (blink ? "_BLINK" : ""), std::string(b.file) + (blink ? "_blink" : "") + ".png",
                  b.size, b.size, [=](cairo_t* cr, int, double w, double h) { Boss(cr, w, h, c, blink, horns, crown); })
                .midhandle = true;
        }
    }
    t.Add("IMAGE_SHADOW", "shadow.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        // Eight nested rectangles, each 1.5 px further in, add up to a soft edge: the rim has one
        // layer of 0.09, the middle has eight, about 0.53 in all.
        for (int i = 0; i < 8; ++i) {
            RoundRect(cr, 4 + i * 1.5, 4 + i * 1.5, w - 8 - i * 3, h - 8 - i * 3, 14);
            SetColor(cr, {0, 0, 0}, 0.09);
            cairo_fill(cr);
        }
    });
    const char* parts[] = {"UL", "UR", "DL", "DR"};
    const char* kinds[] = {"", "STEEL", "GOLD"};
    for (int k = 0; k < 3; ++k) {
        for (int p = 0; p < 4; ++p) {
            TRgb c = k == 0 ? Hex(0xD8D0C0) : k == 1 ? Hex(0xB8C4CE) : pal::Gold;
            std::string id = std::string("IMAGE_BOXPART") + kinds[k] + "_" + parts[p];
            std::string file = std::string("boxpart") + (k ? (k == 1 ? "steel" : "gold") : "") + "_" +
                               (p == 0 ? "ul" : p == 1 ? "ur" : p == 2 ? "dl" : "dr") + ".png";
            int q = p;
            t.Add(id, file, 32, 32, [=](cairo_t* cr, int, double w, double h) {
                // Each part is a quarter of one box twice its size, shifted so that the wanted
                // quarter falls on the picture. For p = 3 at 32 px the shift is -32, -32, which
                // shows the lower right. The four parts therefore fit together.
                double x = (q % 2) ? -w : 0, y = (q / 2) ? -h : 0;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                RoundRect(cr, 3, 3, 2 * w - 6, 2 * h - 6, 12);
                FillVertical(cr, 0, 2 * h, Lighter(c, 0.4), Darker(c, 0.25), 1, true);
                Stroke(cr, 2.5, Darker(c, 0.65));
                cairo_restore(cr);
            });
        }
    }
}

void AddCreaturePictures(TPictureTable& t) {
    // ---- Creatures and heroes of the puzzle screen.
    t.Enter("Init", "data/img/creatures");
    // The second family holds the endings that also have a _BACK id; only those get a back view
    // below.
    const std::vector<std::string>& creatures = IdFamily("IMAGE_CREATURE").members;
    const std::vector<std::string>& backs = IdFamily("IMAGE_CREATURE", "_BACK").members;
    for (size_t k = 0; k < creatures.size(); ++k) {
        int i = static_cast<int>(k) + 1;
        // The eighth creature would repeat the first one's colour, so it gets stone instead.
        TRgb c = BoxColour((i - 1) % 7);
        if (i == 8) c = pal::Stone;
        const std::string& n = creatures[k];
        // A member may be the empty ending, whose id has no number; its file is still numbered, as
        // creature1.png.
        t.Add("IMAGE_CREATURE" + n, "creature" + (n.empty() ? "1" : n) + ".png", 48, 48,
              [c](cairo_t* cr, int, double w, double h) { Creature(cr, w / 2, h / 2, w * 0.4, h * 0.38, c, 0, 0, 0); });
        if (std::find(backs.begin(), backs.end(), n) != backs.end())
            t.Add("IMAGE_CREATURE" + n + "_BACK", "creature" + (n.empty() ? "1" : n) + "_back.png", 48, 48,
                  [c](cairo_t* cr, int, double w, double h) {
                      // The centre and radii equal those passed to Creature above, so change both
                      // together to keep front and back the same size.
                      EllipsePath(cr, w / 2, h / 2, w * 0.4, h * 0.38);
                      FillRadial(cr, w * 0.6, h * 0.3, w * 0.7, Lighter(c, 0.3), Darker(c, 0.35), 1, 1, true);
                      Stroke(cr, 2, Darker(c, 0.65));
                  });
    }
    for (int blink = 0; blink < 2; ++blink) {
        // The seesaw's heroes, drawn at 0.45 by their top-left corner: the
        // feet sit near the bottom so they stand on the board.
        t.Add(std::string("IMAGE_REDRICE") + (blink ? "_BLINK" : ""), blink ? "redrice_blink.png" : "redrice.png", 128,
              128, [blink](cairo_t* cr, int, double w, double h) {
                  Creature(cr, w / 2, h * 0.6, w * 0.34, h * 0.3, Hex(0xE0503A), 0.3, 0, blink ? 3 : 0);
              });
        t.Add(std::string("IMAGE_ELLO") + (blink ? "_BLINK" : ""), blink ? "ello_blink.png" : "ello.png", 128, 128,
              [blink](cairo_t* cr, int, double w, double h) {
                  Creature(cr, w / 2, h * 0.6, w * 0.34, h * 0.3, Hex(0xF2C230), -0.3, 0, blink ? 3 : 0);
              });
    }
    // The figures at the critical line's ends, drawn at the ends' anchors; the
    // line is drawn 9 px right of each anchor, so centring the figure there
    // (handle at its middle) puts both line ends inside the figures.
    TPicture& pimpo = t.Anim("IMAGE_PIMPO", "pimpo.png", 64, 64, 8, 80, [](cairo_t* cr, int f, double w, double h) {
        // Eight frames of an eighth of a turn make one full bob of 3 px either way. The last
        // argument of Creature is 1 in frames 3 and 7 only.
        double bob = std::sin(f * M_PI / 4) * 3;
        Creature(cr, w / 2, h * 0.55 + bob, w * 0.3, h * 0.28, pal::Rose, 1, 0, f % 4 == 3 ? 1 : 0);
    });
    // The handle is set by hand because hy, 18, is not half the height, as midhandle's centre
    // would be. The 35 matches the figure's resting centre, 64 * 0.55 = 35.2.
    pimpo.hx = 32;
    pimpo.hy = 35 - 17;
    t.Anim("IMAGE_FISH_MOVE", "fish.png", 64, 32, 6, 90, [](cairo_t* cr, int f, double w, double h) {
        // Six frames make one full sweep of the tail, whose outer corners move up to 5.5 px at a
        // height of 32.
        double sw = std::sin(f * M_PI / 3) * h * 0.2;
        // The tail comes first so that the body, which reaches 0.78w, covers its point at 0.75w.
        cairo_move_to(cr, w * 0.75, h / 2);
        cairo_line_to(cr, w * 0.98, h / 2 - h * 0.35 + sw);
        cairo_line_to(cr, w * 0.98, h / 2 + h * 0.35 + sw);
        cairo_close_path(cr);
        SetColor(cr, pal::Orange);
        cairo_fill(cr);
        EllipsePath(cr, w * 0.42, h / 2, w * 0.36, h * 0.36);
        FillVertical(cr, 0, h, pal::Honey, pal::Orange, 1, true);
        Stroke(cr, 1.5, pal::Terracotta);
        cairo_arc(cr, w * 0.2, h * 0.42, h * 0.09, 0, 2 * M_PI);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
    });
}
