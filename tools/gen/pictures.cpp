// The table of every picture the game asks for, with its drawing.
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "picture_table.h"
#include "shapes.h"

namespace {

// The index must lie between 0 and 6; it is not checked. The order matches the colours array in
// AllPictures, so a colour added or moved in one has to be added or moved in the other.
TRgb BoxColour(int i) {
    static const uint32_t c[] = {0xE23B3B, 0x4DBB3A, 0x3A7BE0, 0xF2A22C, 0xA64CD0, 0x9A5E2E, 0x34D2D8};
    return Hex(c[i]);
}

// Draws one frame of the armour. Frame 0 is the plain plate, and frames 1 to 3 add the glint. At
// 64 pixels the outer margin m is about 5 and the plate t about 10 wide.
void Metal(cairo_t* cr, double w, double h, TRgb c, int frame) {
    // An armour frame around the box: plates with rivets and a moving glint.
    double m = w * 0.08, t = w * 0.16;
    cairo_new_path(cr);
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.18);
    RoundRect(cr, m + t, m + t, w - 2 * (m + t), h - 2 * (m + t), w * 0.08);
    // Both rectangles belong to one path, and the even-odd rule leaves the inner one unfilled, so
    // the middle stays open for the box behind. With the default winding rule the hole could be
    // filled in. The rule stays set until DrawPicture restores the context after the frame.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, m, h - m, Lighter(c, 0.5), Darker(c, 0.3), 1, true);
    SetColor(cr, Darker(c, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Bit 0 of i picks left or right and bit 1 top or bottom, which places a rivet in the middle
    // of the plate at each corner, at about (10, 10) for the first one in a 64-pixel frame.
    for (int i = 0; i < 4; ++i) {
        double x = (i % 2) ? w - m - t / 2 : m + t / 2, y = (i / 2) ? h - m - t / 2 : m + t / 2;
        cairo_arc(cr, x, y, t * 0.22, 0, 2 * M_PI);
        FillRadial(cr, x - 1, y - 1, t * 0.3, pal::White, Darker(c, 0.2));
    }
    if (frame > 0) {
        cairo_save(cr);
        // The same ring is rebuilt as a clip, because the stroke above used up the path. Without
        // it the glint would also cross the open middle.
        RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.18);
        RoundRect(cr, m + t, m + t, w - 2 * (m + t), h - 2 * (m + t), w * 0.08);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        // Runs from 1/3 to 1 over frames 1 to 3, so the divisor belongs to a strip of four frames.
        // The band slants and moves right: its top left corner goes from about 0.07w in frame 1 to
        // 1.0w in frame 3, where just its lower part still crosses the plate.
        double p = frame / 3.0;
        cairo_move_to(cr, w * (p * 1.4 - 0.4), 0);
        cairo_line_to(cr, w * (p * 1.4 - 0.1), 0);
        cairo_line_to(cr, w * (p * 1.4 - 0.6), h);
        cairo_line_to(cr, w * (p * 1.4 - 0.9), h);
        cairo_close_path(cr);
        SetColor(cr, pal::White, 0.75);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void BonusBox(cairo_t* cr, double w, double h, TRgb c, const std::string& sym, int frame, int frames) {
    // A full sine turn over the strip, scaled to 0 to 1, so the last frame leads smoothly back to
    // the first. With 8 frames it starts at 0.5, peaks in frame 2 and is lowest in frame 6. The
    // frames argument must not be zero, since it is the divisor.
    double pulse = 0.5 + 0.5 * std::sin(frame * 2 * M_PI / frames);
    // At full pulse the radius is 0.53w, a little more than half the frame, so the outermost rim
    // of the glow is cut off by the clip in DrawPicture.
    Glow(cr, w / 2, h / 2, w * (0.45 + 0.08 * pulse), Lighter(c, 0.4), 0.7);
    double m = w * 0.12;
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.16);
    FillRadial(cr, w * 0.4, h * 0.35, w * 0.7, Lighter(c, 0.5), Darker(c, 0.3), 1, 1, true);
    SetColor(cr, Darker(c, 0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    // The origin moves to the centre before scaling, so the symbol grows and shrinks about its
    // middle, between 1.0 and 1.08 times its size, while the box around it holds still.
    cairo_translate(cr, w / 2, h / 2);
    double s = 1.0 + 0.08 * pulse;
    cairo_scale(cr, s, s);
    Symbol(cr, sym, 0, 0, w * 0.5, pal::Cream);
    cairo_restore(cr);
}

// The body comes first, and horns and crown are laid over it. Blinking changes nothing but the
// last argument to Creature, 3 in place of 2, so a boss and its blink picture line up exactly when
// swapped.
void Boss(cairo_t* cr, double w, double h, TRgb c, bool blink, int horns, bool crown) {
    Creature(cr, w / 2, h * 0.55, w * 0.38, h * 0.36, c, 0, 0.3, blink ? 3 : 2);
    // The step of 2 visits -1 and 1, the left and right horn, mirrored about the middle. The horns
    // value works as a flag: zero skips the loop, and any other value draws the same pair.
    for (int s = -1; s <= 1 && horns; s += 2) {
        cairo_move_to(cr, w / 2 + s * w * 0.18, h * 0.26);
        cairo_line_to(cr, w / 2 + s * w * 0.3, h * 0.06);
        cairo_line_to(cr, w / 2 + s * w * 0.3, h * 0.28);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.06, h * 0.28, pal::Cream, pal::Stone, 1, true);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    if (crown) {
        cairo_move_to(cr, w * 0.36, h * 0.22);
        cairo_line_to(cr, w * 0.36, h * 0.08);
        cairo_line_to(cr, w * 0.43, h * 0.15);
        cairo_line_to(cr, w * 0.5, h * 0.05);
        cairo_line_to(cr, w * 0.57, h * 0.15);
        cairo_line_to(cr, w * 0.64, h * 0.08);
        cairo_line_to(cr, w * 0.64, h * 0.22);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.05, h * 0.22, Lighter(pal::Gold, 0.4), Darker(pal::Gold, 0.2), 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void Cursor(cairo_t* cr, double w, double h, TRgb c, bool hand) {
    if (hand) {
        cairo_move_to(cr, 4, 2);
        Symbol(cr, "hammer", w / 2, h / 2, w * 0.8, c);
        return;
    }
    // The tip is at (2, 2), and AllPictures gives the pointer pictures the handle hx 2, hy 2.
    // Moving the tip means changing those handles too, or clicks would land beside it.
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, 2, h * 0.8);
    cairo_line_to(cr, w * 0.25, h * 0.62);
    cairo_line_to(cr, w * 0.42, h * 0.95);
    cairo_line_to(cr, w * 0.55, h * 0.88);
    cairo_line_to(cr, w * 0.4, h * 0.57);
    cairo_line_to(cr, w * 0.7, h * 0.55);
    cairo_close_path(cr);
    FillVertical(cr, 0, h, Lighter(c, 0.4), Darker(c, 0.15), 1, true);
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

void Portrait(cairo_t* cr, double w, double h, TRgb c, int frame, int horns) {
    // Frames: 0 neutral, 1 talking, 2 blinking, 3 happy; then repeats.
    double cx = w / 2, cy = h * 0.55;
    int mood = frame % 4 == 2 ? 3 : frame % 4 == 1 ? 1 : 0;
    Creature(cr, cx, cy, w * 0.36, h * 0.34, c, 0, 0, mood);
    if (horns) Boss(cr, 0, 0, c, false, 0, false);
}

// The rounded, shaded block every brick is drawn on, outlined in `rim`.
void BrickBody(cairo_t* cr, double w, double h, TRgb top, TRgb bottom, double alpha, TRgb rim) {
    // The block keeps 2 pixels free at the sides and 6 above and below, so a 48-pixel brick has a
    // body of 44 by 36. The rim is 2 wide and centred on the edge, so it reaches one pixel further
    // out. The rim colour is left set for the cracks that the callers draw next.
    RoundRect(cr, 2, 6, w - 4, h - 12, 5);
    FillVertical(cr, 6, h - 6, top, bottom, alpha, true);
    SetColor(cr, rim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Two straight cracks for each frame of damage, in the colour already set.
void StraightCracks(cairo_t* cr, double w, double h, int frame) {
    // Frame 0 adds no cracks, so it shows the whole brick. In frame 1 of a 48-pixel brick the two
    // lines run from x 12 to 21.6 and from 28.8 to 31.2. Their ends, 8 pixels from the top and
    // bottom, lie inside the block that BrickBody fills from 6 to h - 6.
    for (int k = 0; k < frame * 2; ++k) {
        cairo_move_to(cr, w * (0.25 + 0.35 * k), 8);
        cairo_line_to(cr, w * (0.45 + 0.2 * k), h - 8);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

// Builds the table in the order of the calls below. Group and folder are plain state of the table
// and are set before the pictures they are meant for, so moving an entry to another section also
// changes where it is filed. Nothing is drawn here: the drawings are stored as functions, which
// WritePictures and WriteContactSheet run later through DrawPicture.
std::vector<TPicture> AllPictures() {
    TPictureTable t;
    t.group = "Init";
    t.folder = "data/img";
    const char* colours[] = {"red", "green", "blue", "orange", "purple", "brown", "sky"};

    // ---- Boxes and bonuses (drawn as textured quadrilaterals: power-of-two frames).
    t.folder = "data/img/blocks";
    for (int i = 0; i < 7; ++i) {
        std::string name = colours[i];
        std::string upper;
        // Subtracting 32 gives upper case for the ASCII letters a to z alone, so the names in
        // colours must stay plain lower-case words without digits, hyphens or underscores.
        for (char ch : name) upper += static_cast<char>(ch - 32);
        TRgb c = BoxColour(i);
        // The colour is captured by value because the drawing runs after this loop, and this whole
        // function, has ended. The speed of -1 makes WritePictures leave out the animspeed
        // attribute.
        t.Anim("IMAGE_BLOCK_" + upper, "block_" + name + ".png", 64, 64, 7, -1,
               [c](cairo_t* cr, int f, double w, double h) { JellyBox(cr, w, h, c, f); });
    }
    // Metal divides the frame number by 3, so these two strips need exactly four frames for the
    // glint to finish its way across.
    t.Anim("IMAGE_BLOCK_STEEL", "armor_steel.png", 64, 64, 4, 100,
           [](cairo_t* cr, int f, double w, double h) { Metal(cr, w, h, Hex(0xB8C4CE), f); });
    t.Anim("IMAGE_BLOCK_GOLD", "armor_gold.png", 64, 64, 4, 100,
           [](cairo_t* cr, int f, double w, double h) { Metal(cr, w, h, pal::Gold, f); });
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
        // The same count sets the length of the strip and the period of the pulse in BonusBox, so
        // each row may have its own number of frames, such as 9 or 4, and still loop without a
        // jump.
        int n = b.frames;
        t.Anim(b.id, b.file, 64, 64, n, 100,
               [=](cairo_t* cr, int f, double w, double h) { BonusBox(cr, w, h, c, sym, f, n); });
    }
    // The fixed frame 0 of 4 holds the pulse of BonusBox at 0.5, so the chest does not throb. Its
    // two frames differ by the shade of brown alone.
    t.Anim("IMAGE_CHEST_01", "chest_01.png", 64, 64, 2, -1, [](cairo_t* cr, int f, double w, double h) {
        BonusBox(cr, w, h, f ? pal::Brown : Darker(pal::Brown, 0.2), "coin", 0, 4);
    });
    t.Anim("IMAGE_CHEST_02", "chest_02.png", 64, 64, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        // The mixing factor goes 0, 0.3, 0.6 over the three frames, so the chest turns more golden
        // with each one.
        BonusBox(cr, w, h, Mix(pal::Brown, pal::Gold, f * 0.3), "gem", 0, 4);
    });
    t.Anim("IMAGE_BLOCK_ICE", "block_ice.png", 64, 64, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        double m = w * 0.1;
        RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.12);
        FillVertical(cr, m, h - m, Lighter(pal::Ice, 0.5), pal::Ice, 0.9, true);
        SetColor(cr, pal::DeepSky);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Jagged cracks spread from the top left corner as the ice wears.
        cairo_save(cr);
        // Clips the cracks to an area 2 pixels inside the block, so that they do not run over its
        // blue outline.
        RoundRect(cr, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4, w * 0.1);
        cairo_clip(cr);
        // Two more cracks for each frame, none in frame 0. The angles start at 0.35 radians and
        // grow by 0.32, so the four of frame 2 end at 1.31. That is below a quarter turn, which
        // keeps them all heading down and to the right from the corner.
        for (int k = 0; k < f * 2; ++k) {
            double a = 0.35 + k * 0.32;
            double x = m + 4, y = m + 4;
            cairo_move_to(cr, x, y);
            for (int j = 1; j <= 4; ++j) {
                // Each crack has four pieces of 0.16w, and its points step aside by 0.04w in turn.
                // The sideways step runs along (-sin a, cos a), at right angles to the crack, so
                // the zigzag looks alike at any angle.
                double d = j * w * 0.16, jog = (j % 2 ? 1 : -1) * w * 0.04;
                cairo_line_to(cr, x + std::cos(a) * d - std::sin(a) * jog, y + std::sin(a) * d + std::cos(a) * jog);
            }
        }
        SetColor(cr, pal::DeepSky, 0.55);
        cairo_set_line_width(cr, 2.5);
        // The path is kept for a second, thinner stroke. White 1.2 over blue 2.5 leaves a blue
        // edge of about 0.65 pixels on both sides, which keeps the crack visible on pale ice.
        cairo_stroke_preserve(cr);
        SetColor(cr, pal::White, 0.95);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
        RoundRect(cr, w * 0.2, h * 0.16, w * 0.5, h * 0.12, 4);
        SetColor(cr, pal::White, 0.6);
        cairo_fill(cr);
    });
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
        // Each boss becomes two pictures of equal size, the second with _BLINK added to its id and
        // _blink to its file name.
        for (int blink = 0; blink < 2; ++blink) {
            t.Add(std::string(b.id) + (blink ? "_BLINK" : ""), std::string(b.file) + (blink ? "_blink" : "") + ".png",
                  b.size, b.size, [=](cairo_t* cr, int, double w, double h) { Boss(cr, w, h, c, blink, horns, crown); });
        }
    }
    t.Add("IMAGE_SHADOW", "shadow.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        // Eight translucent rectangles, each 1.5 pixels further in on every side, pile up into a
        // soft edge. The outermost ring has opacity 0.09, and the middle, covered by all eight,
        // reaches 1 - 0.91^8, about 0.53.
        for (int i = 0; i < 8; ++i) {
            RoundRect(cr, 4 + i * 1.5, 4 + i * 1.5, w - 8 - i * 3, h - 8 - i * 3, 14);
            SetColor(cr, {0, 0, 0}, 0.09);
            cairo_fill(cr);
        }
    });
    const char* parts[] = {"UL", "UR", "DL", "DR"};
    const char* kinds[] = {"", "STEEL", "GOLD"};
    for (int k = 0; k < 3; ++k) {
        // The order of parts, the file suffixes and the arithmetic in the drawing must agree:
        // upper left, upper right, lower left, lower right, with p % 2 meaning right and p / 2
        // meaning down.
        for (int p = 0; p < 4; ++p) {
            TRgb c = k == 0 ? Hex(0xD8D0C0) : k == 1 ? Hex(0xB8C4CE) : pal::Gold;
            std::string id = std::string("IMAGE_BOXPART") + kinds[k] + "_" + parts[p];
            std::string file = std::string("boxpart") + (k ? (k == 1 ? "steel" : "gold") : "") + "_" +
                               (p == 0 ? "ul" : p == 1 ? "ur" : p == 2 ? "dl" : "dr") + ".png";
            int q = p;
            t.Add(id, file, 32, 32, [=](cairo_t* cr, int, double w, double h) {
                // A whole box of twice the size is drawn, shifted so that the wanted quarter falls
                // into the 32-pixel frame, and the clip in DrawPicture cuts off the rest. Part 3
                // is shifted by (-32, -32). As outline and gradient come from one shape, the four
                // pieces meet without a seam.
                double x = (q % 2) ? -w : 0, y = (q / 2) ? -h : 0;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                RoundRect(cr, 3, 3, 2 * w - 6, 2 * h - 6, 12);
                FillVertical(cr, 0, 2 * h, Lighter(c, 0.4), Darker(c, 0.25), 1, true);
                SetColor(cr, Darker(c, 0.65));
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
                cairo_restore(cr);
            });
        }
    }

    // ---- Creatures and heroes of the puzzle screen.
    t.folder = "data/img/creatures";
    for (int i = 1; i <= 8; ++i) {
        // The remainder keeps the index within the seven colours: creature 8 would wrap round to
        // red and gets stone grey on the next line instead.
        TRgb c = BoxColour((i - 1) % 7);
        if (i == 8) c = pal::Stone;
        // The first creature has no number in its id but has one in its file name: IMAGE_CREATURE
        // is creature1.png, and IMAGE_CREATURE2 is creature2.png. The back views follow the same
        // pattern.
        std::string n = i == 1 ? "" : std::to_string(i);
        t.Add("IMAGE_CREATURE" + n, "creature" + (n.empty() ? "1" : n) + ".png", 48, 48,
              [c](cairo_t* cr, int, double w, double h) { Creature(cr, w / 2, h / 2, w * 0.4, h * 0.38, c, 0, 0, 0); });
        // Creatures 1 to 7 have a back view; the stone one has none.
        if (i < 8)
            t.Add("IMAGE_CREATURE" + n + "_BACK", "creature" + (n.empty() ? "1" : n) + "_back.png", 48, 48,
                  [c](cairo_t* cr, int, double w, double h) {
                      // A unit circle under an uneven scale makes the ellipse. The scale is undone
                      // before painting, because cairo keeps the path across a restore, whereas a
                      // stroke made under the scale would have an enlarged and uneven line width.
                      // The fish and the top of the gauge are built the same way.
                      cairo_save(cr);
                      cairo_translate(cr, w / 2, h / 2);
                      cairo_scale(cr, w * 0.4, h * 0.38);
                      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                      cairo_restore(cr);
                      FillRadial(cr, w * 0.6, h * 0.3, w * 0.7, Lighter(c, 0.3), Darker(c, 0.35), 1, 1, true);
                      SetColor(cr, Darker(c, 0.65));
                      cairo_set_line_width(cr, 2);
                      cairo_stroke(cr);
                  });
    }
    for (int blink = 0; blink < 2; ++blink) {
        t.Add(std::string("IMAGE_REDRICE") + (blink ? "_BLINK" : ""), blink ? "redrice_blink.png" : "redrice.png", 64,
              64, [blink](cairo_t* cr, int, double w, double h) {
                  Creature(cr, w / 2, h * 0.55, w * 0.36, h * 0.36, Hex(0xE0503A), 0.3, 0, blink ? 3 : 0);
              });
        t.Add(std::string("IMAGE_ELLO") + (blink ? "_BLINK" : ""), blink ? "ello_blink.png" : "ello.png", 64, 64,
              [blink](cairo_t* cr, int, double w, double h) {
                  Creature(cr, w / 2, h * 0.55, w * 0.36, h * 0.36, Hex(0xF2C230), -0.3, 0, blink ? 3 : 0);
              });
    }
    t.Anim("IMAGE_PIMPO", "pimpo.png", 64, 64, 8, 80, [](cairo_t* cr, int f, double w, double h) {
        // Eight steps of 45 degrees make one full bob of 3 pixels either way, so frame 7 leads
        // back to frame 0. Frame 2 is the lowest point, since y grows downward, and frame 6 the
        // highest.
        double bob = std::sin(f * M_PI / 4) * 3;
        Creature(cr, w / 2, h * 0.55 + bob, w * 0.3, h * 0.28, pal::Rose, 1, 0, f % 4 == 3 ? 1 : 0);
    });
    t.Anim("IMAGE_FISH_MOVE", "fish.png", 64, 32, 6, 90, [](cairo_t* cr, int f, double w, double h) {
        // Six steps of 60 degrees complete one beat of the tail. Just the two outer tail points
        // take the offset, at most about 5.5 pixels at this height, so the tail swings from a
        // fixed root.
        double sw = std::sin(f * M_PI / 3) * h * 0.2;
        cairo_move_to(cr, w * 0.75, h / 2);
        cairo_line_to(cr, w * 0.98, h / 2 - h * 0.35 + sw);
        cairo_line_to(cr, w * 0.98, h / 2 + h * 0.35 + sw);
        cairo_close_path(cr);
        SetColor(cr, pal::Orange);
        cairo_fill(cr);
        // The body is drawn after the tail and covers its root: it reaches 0.78w, while the tail
        // starts at 0.75w.
        cairo_save(cr);
        cairo_translate(cr, w * 0.42, h / 2);
        cairo_scale(cr, w * 0.36, h * 0.36);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillVertical(cr, 0, h, pal::Honey, pal::Orange, 1, true);
        SetColor(cr, pal::Terracotta);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.2, h * 0.42, h * 0.09, 0, 2 * M_PI);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
    });

    // ---- Light, glow and particle pictures.
    t.folder = "data/img/fx";
    t.Anim("IMAGE_FLASH", "flash.png", 64, 64, 8, 40, [](cairo_t* cr, int f, double w, double h) {
        // Fades from 1 in frame 0 to about 0.22 in frame 7. Dividing by 9 rather than by the 8
        // frames keeps the last frame faintly visible and the star's radius well above zero. The
        // glow shrinks more slowly than the star, from 32 to about 22 pixels.
        double k = 1.0 - f / 9.0;
        Glow(cr, w / 2, h / 2, w / 2 * (0.6 + 0.4 * k), pal::White, k);
        Star(cr, w / 2, h / 2, w * 0.45 * k, w * 0.06, 4, f * 0.1);
        SetColor(cr, Lighter(pal::Gold, 0.6), 0.8 * k);
        cairo_fill(cr);
    });
    t.Add("IMAGE_LIGHT", "light.png", 128, 128,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFF0C0), 0.9); });
    t.Add("IMAGE_RED_LAMP", "red_lamp.png", 64, 64,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFF4030), 1.0); });
    t.Add("IMAGE_TROPHY_LIGHT", "trophy_light.png", 256, 256, [](cairo_t* cr, int, double w, double h) {
        // Twelve wedges, one every 30 degrees and each about 13 degrees wide, leave gaps of about
        // 17. Starting at the centre makes cairo_arc add the first straight side, and closing the
        // path adds the second.
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            cairo_move_to(cr, w / 2, h / 2);
            cairo_arc(cr, w / 2, h / 2, w / 2, a, a + M_PI / 14);
            cairo_close_path(cr);
        }
        // The wedges form one path and are filled together. The opacity falls from 0.8 at the
        // centre to 0 at the frame's edge, so the beams have no hard ends.
        FillRadial(cr, w / 2, h / 2, w / 2, Hex(0xFFF2B0), Hex(0xFFF2B0), 0.8, 0.0);
        Glow(cr, w / 2, h / 2, w * 0.25, pal::White, 0.8);
    });
    t.Add("IMAGE_RAY", "ray.png", 64, 256, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        // The gradient runs across the beam and is clear at both sides, while nothing changes
        // along its length, so the beam can be stretched lengthwise without showing it.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.4, 0.3, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.9, 0.8, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.4, 0.3, 0);
        FillWith(cr, p);
    });
    t.Add("IMAGE_RING", "ring.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * M_PI);
        SetColor(cr, Hex(0xFFE9A0), 0.35);
        cairo_set_line_width(cr, w * 0.12);
        cairo_stroke(cr);
        // The circle has to be added again, because cairo_stroke clears the path. The wide faint
        // band makes a halo around the narrow bright line. At 128 pixels the halo ends about 59
        // from the centre, inside the frame.
        cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * M_PI);
        SetColor(cr, pal::White, 0.9);
        cairo_set_line_width(cr, w * 0.04);
        cairo_stroke(cr);
    });
    t.Anim("IMAGE_LAZER", "lazer.png", 64, 64, 4, 60, [](cairo_t* cr, int f, double w, double h) {
        Glow(cr, w / 2, h / 2, w * (0.35 + 0.05 * f), Hex(0xFF5A4A), 0.9);
        Glow(cr, w / 2, h / 2, w * 0.15, pal::White, 1);
    });
    // Zero frames makes WritePictures file this as a plain image, although it is added through
    // Anim; the frame argument is ignored.
    t.Anim("IMAGE_AIM", "aim.png", 64, 64, 0, -1, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * M_PI);
        SetColor(cr, pal::Gold, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Four hair lines, a quarter turn apart, cross the circle from 0.2 to 0.46 of the size.
        // They are stroked together in the gold and the width that the circle has just used.
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2;
            cairo_move_to(cr, w / 2 + w * 0.2 * std::cos(a), h / 2 + h * 0.2 * std::sin(a));
            cairo_line_to(cr, w / 2 + w * 0.46 * std::cos(a), h / 2 + h * 0.46 * std::sin(a));
        }
        cairo_stroke(cr);
    }).midhandle = true;
    // Particles are square stills, so one side length is enough and their drawings take no frame
    // number. The loop below wraps each one into the form that the picture table expects.
    struct {
        const char* id;
        const char* file;
        int s;
        std::function<void(cairo_t*, double, double)> d;
    } particles[] = {
        {"IMAGE_PART_SPARK", "spark.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE7A0), 1);
             Star(cr, w / 2, h / 2, w * 0.45, w * 0.07, 4);
             SetColor(cr, pal::White);
             cairo_fill(cr);
         }},
        {"IMAGE_PART_DOT", "dot.png", 16, [](cairo_t* cr, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, pal::White, 1); }},
        {"IMAGE_PART_PUFF", "puff.png", 64, [](cairo_t* cr, double w, double h) {
             // Five soft spots, 72 degrees apart, overlap into an uneven puff. Offset plus radius
             // is 0.47 of the width, so the puff fades out before the frame's edge. The smoke
             // below does the same with six spots and 0.44.
             for (int i = 0; i < 5; ++i) {
                 double a = i * 2 * M_PI / 5;
                 Glow(cr, w / 2 + w * 0.15 * std::cos(a), h / 2 + h * 0.15 * std::sin(a), w * 0.32, pal::White, 0.5);
             }
         }},
        {"IMAGE_PART_SMOKE", "smoke.png", 64, [](cairo_t* cr, double w, double h) {
             for (int i = 0; i < 6; ++i) {
                 double a = i * 2 * M_PI / 6 + 0.4;
                 Glow(cr, w / 2 + w * 0.14 * std::cos(a), h / 2 + h * 0.12 * std::sin(a), w * 0.3, Hex(0xB8B0A8), 0.45);
             }
         }},
        {"IMAGE_PART_DROP", "drop.png", 16, [](cairo_t* cr, double w, double h) {
             cairo_move_to(cr, w / 2, 1);
             cairo_curve_to(cr, w * 0.9, h * 0.55, w * 0.85, h - 1, w / 2, h - 1);
             cairo_curve_to(cr, w * 0.15, h - 1, w * 0.1, h * 0.55, w / 2, 1);
             FillVertical(cr, 0, h, Lighter(pal::Sky, 0.5), pal::DeepSky, 0.9);
         }},
        {"IMAGE_PART_BUBBLE", "bubble.png", 32, [](cairo_t* cr, double w, double h) {
             cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * M_PI);
             // The inside is almost clear, 0.1, and the rim denser, 0.6, so what lies behind a
             // bubble shows through its middle.
             FillRadial(cr, w / 2, h / 2, w * 0.45, pal::Sky, pal::White, 0.1, 0.6, true);
             SetColor(cr, pal::White, 0.9);
             cairo_set_line_width(cr, 1.5);
             cairo_stroke(cr);
             cairo_arc(cr, w * 0.36, h * 0.34, w * 0.1, 0, 2 * M_PI);
             SetColor(cr, pal::White);
             cairo_fill(cr);
         }},
        {"IMAGE_PART_COIN", "coin.png", 32, [](cairo_t* cr, double w, double h) { Symbol(cr, "coin", w / 2, h / 2, w * 0.95, pal::Gold); }},
        {"IMAGE_PART_GEM", "gem.png", 32, [](cairo_t* cr, double w, double h) { Symbol(cr, "gem", w / 2, h / 2, w * 0.9, Hex(0x5FD0E8)); }},
        {"IMAGE_PART_STAR", "star.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, pal::Gold, 0.6);
             Symbol(cr, "star", w / 2, h / 2, w * 0.75, pal::Gold);
         }},
        {"IMAGE_PART_CHIP", "chip.png", 16, [](cairo_t* cr, double w, double h) {
             cairo_move_to(cr, 2, 4);
             cairo_line_to(cr, w - 3, 2);
             cairo_line_to(cr, w - 2, h - 5);
             cairo_line_to(cr, 4, h - 2);
             cairo_close_path(cr);
             FillVertical(cr, 0, h, Hex(0xE0A070), pal::Terracotta, 1, true);
             SetColor(cr, pal::DarkBrown);
             cairo_set_line_width(cr, 1);
             cairo_stroke(cr);
         }},
        {"IMAGE_PART_SNOW", "snowflake.png", 16, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, pal::White, 1);
         }},
        {"IMAGE_PART_RAIN", "raindrop.png", 16, [](cairo_t* cr, double w, double h) {
             cairo_move_to(cr, w / 2, 0);
             cairo_line_to(cr, w / 2, h);
             SetColor(cr, Hex(0xBFD8F0), 0.8);
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
         }},
        {"IMAGE_PART_FLAME", "flame.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0xFF9A3A), 0.9);
             Glow(cr, w / 2, h / 2, w / 4, Hex(0xFFF0A0), 1);
         }},
        {"IMAGE_PART_LETTER", "letter_glow.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE0A0), 0.8);
         }},
        {"IMAGE_PART_ICE", "ice_shard.png", 16, [](cairo_t* cr, double w, double h) {
             Symbol(cr, "gem", w / 2, h / 2, w * 0.9, pal::Ice);
         }},
        {"IMAGE_PART_ELECTRO", "electro.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0x9FD8FF), 0.9);
             Symbol(cr, "bolt", w / 2, h / 2, w * 0.7, Hex(0xE8F6FF));
         }},
        {"IMAGE_PART_LEAF", "leaf.png", 16, [](cairo_t* cr, double w, double h) {
             cairo_move_to(cr, 2, h / 2);
             cairo_curve_to(cr, w * 0.3, 1, w * 0.7, 1, w - 2, h / 2);
             cairo_curve_to(cr, w * 0.7, h - 1, w * 0.3, h - 1, 2, h / 2);
             SetColor(cr, pal::Leaf);
             cairo_fill(cr);
         }},
    };
    t.folder = "data/img/particles";
    for (auto& p : particles) {
        // The function is copied out of the array, which is local to this call, because the stored
        // drawing runs after it is gone.
        auto d = p.d;
        t.Add(p.id, p.file, p.s, p.s, [d](cairo_t* cr, int, double w, double h) { d(cr, w, h); }).midhandle = true;
    }
    t.Anim("IMAGE_PART_COIN_SPIN", "coin_spin.png", 32, 32, 8, 60, [](cairo_t* cr, int f, double w, double h) {
        // Turning is shown by squeezing the width. The absolute cosine repeats every half turn, so
        // eight steps of 22.5 degrees loop cleanly: frame 0 is full width and frame 4 is edge-on.
        double k = std::fabs(std::cos(f * M_PI / 8));
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // The lower limit keeps the edge-on frame visible as a sliver of about 4.6 pixels, where
        // the cosine alone would squeeze the coin to nothing.
        cairo_scale(cr, std::max(0.15, k), 1);
        Symbol(cr, "coin", 0, 0, w * 0.95, pal::Gold);
        cairo_restore(cr);
    }).midhandle = true;

    // ---- Clouds.
    t.folder = "data/img/clouds";
    // Widths and heights of clouds 1 to 5, read with i - 1. A sixth cloud needs an entry in both
    // arrays.
    int cw[] = {256, 192, 160, 256, 128}, chh[] = {128, 96, 80, 112, 64};
    for (int i = 1; i <= 5; ++i) {
        int seed = i;
        t.Add("IMAGE_CLOUD_0" + std::to_string(i), "cloud_0" + std::to_string(i) + ".png", cw[i - 1], chh[i - 1],
              [seed](cairo_t* cr, int, double w, double h) { Cloud(cr, w, h, seed); });
    }

    // ---- Claw, rails, rope and water (textured polygons: power-of-two sides).
    t.folder = "data/img/game";
    t.Add("IMAGE_HOVER", "hover.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        // The two claws mirror each other through s. They are drawn before the body, which then
        // covers their upper ends.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, w / 2 + s * 8, h * 0.4);
            cairo_curve_to(cr, w / 2 + s * 26, h * 0.5, w / 2 + s * 26, h * 0.8, w / 2 + s * 14, h * 0.95);
            SetColor(cr, pal::DarkBrown);
            cairo_set_line_width(cr, 7);
            // Stroking one path twice, 7 wide in brown and then 4 wide in grey, gives the claw a
            // dark outline 1.5 pixels thick on both sides.
            cairo_stroke_preserve(cr);
            SetColor(cr, Hex(0xC0C8D0));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        RoundRect(cr, w * 0.25, h * 0.12, w * 0.5, h * 0.34, 8);
        FillVertical(cr, 0, h * 0.5, pal::Honey, pal::Orange, 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }).midhandle = true;
    t.Add("IMAGE_HOVERUP", "hover_up.png", 64, 32, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 4, 4, w - 8, h - 8, 8);
        FillVertical(cr, 0, h, Lighter(pal::Teal, 0.3), Darker(pal::Teal, 0.3), 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int i = 0; i < 2; ++i) {
            cairo_arc(cr, w * (0.3 + 0.4 * i), h / 2, 4, 0, 2 * M_PI);
            SetColor(cr, pal::Gold);
            cairo_fill(cr);
        }
    });
    t.Add("IMAGE_HOVER_LAMP", "hover_lamp.png", 32, 32,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xA0FFB0), 1); }).midhandle = true;
    t.Add("IMAGE_RELS", "rails.png", 64, 32, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, 0, h * 0.3, w, h * 0.4);
        FillVertical(cr, h * 0.3, h * 0.7, Hex(0xD8DEE4), Hex(0x6A7480));
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, w * (i + 0.5) / 4, h / 2, 2.5, 0, 2 * M_PI);
            SetColor(cr, pal::DarkBrown);
            cairo_fill(cr);
        }
    });
    // Makes a drawing for a strip of twisted rope in the given colour. The colour is captured by
    // value, because the inner function outlives this call.
    auto rope = [](TRgb c) {
        return [c](cairo_t* cr, int, double w, double h) {
            cairo_rectangle(cr, 0, 0, w, h);
            FillVertical(cr, 0, h, Lighter(c, 0.3), Darker(c, 0.3));
            // Strands are w / 8 apart and lean by w / 8 over the height, so the pattern repeats
            // evenly along the strip and its left and right ends match when laid end to end. The
            // range goes past both sides, so that strands cut by the edge are drawn as well.
            for (int i = -2; i < 10; ++i) {
                cairo_move_to(cr, i * w / 8, h);
                cairo_line_to(cr, i * w / 8 + w / 8, 0);
            }
            SetColor(cr, Darker(c, 0.6), 0.7);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        };
    };
    t.Add("IMAGE_ROPE_TEX", "rope.png", 64, 16, rope(Hex(0xC89A5A)));
    t.Add("IMAGE_CABLE_TEX", "cable.png", 64, 16, rope(Hex(0x7A8690)));
    auto water = [](TRgb c, int seed) {
        return [c, seed](cairo_t* cr, int, double w, double h) {
            cairo_rectangle(cr, 0, 0, w, h);
            FillVertical(cr, 0, h, Lighter(c, 0.3), Darker(c, 0.25), 0.8);
            // Ten ripple lines run from 0.1 to 0.82 of the height, and their opacity falls from
            // 0.25 at the top to 0.07 at the bottom, so that the deeper water looks calmer. The
            // line number and the seed shift each wave, which keeps the ripples from lining up.
            for (int i = 0; i < 10; ++i) {
                double y = h * (0.1 + 0.08 * i);
                cairo_move_to(cr, 0, y);
                // Eight straight pieces, each a quarter of a wave long, give two waves 2 pixels
                // high over the width.
                for (int k = 1; k <= 8; ++k)
                    cairo_line_to(cr, w * k / 8, y + std::sin(k * M_PI / 2 + i + seed) * 2);
                SetColor(cr, pal::White, 0.25 - i * 0.02);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        };
    };
    t.Add("IMAGE_WATER_TEX", "water.png", 128, 64, water(Hex(0x3FA8D8), 1));
    t.Add("IMAGE_WATER_BIG_TEX", "water_big.png", 256, 128, water(Hex(0x2E8FC4), 2));

    // ---- Puzzle playfield frame and machinery.
    t.Add("IMAGE_TROLLEY_BACK", "trolley_back.png", 128, 64, [](cairo_t* cr, int, double w, double h) {
        // The inside of the cart: dark boards in shadow behind the load.
        Planks(cr, 6, 10, w - 12, h - 20, 8, Darker(pal::Brown, 0.35), 3, false);
        RoundRect(cr, 6, 10, w - 12, h - 20, 8);
        FillVertical(cr, 10, h - 10, {0, 0, 0}, {0, 0, 0}, 0.0, true);
        // A shadow laid over the boards, 0.45 strong at the top and gone at the bottom, sets the
        // back of the cart behind its load.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 10, 0, h - 10);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.05, 0.02, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.05, 0.02, 0.0);
        FillWith(cr, p);
    });
    t.Add("IMAGE_TROLLEY_FRONT", "trolley_front.png", 128, 64, [](cairo_t* cr, int, double w, double h) {
        cairo_move_to(cr, 2, h * 0.35);
        cairo_line_to(cr, w - 2, h * 0.35);
        cairo_line_to(cr, w - 14, h - 8);
        cairo_line_to(cr, 14, h - 8);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.35, h, pal::Orange, pal::Terracotta, 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Five rivets, evenly spaced from x 18 to w - 18: at width 128 they sit at 18, 41, 64, 87
        // and 110.
        for (int i = 0; i < 5; ++i) {
            cairo_arc(cr, 18 + i * (w - 36) / 4, h * 0.45, 2.5, 0, 2 * M_PI);
            SetColor(cr, pal::Gold);
            cairo_fill(cr);
        }
    });
    t.Add("IMAGE_TROLLEY_WHEEL", "trolley_wheel.png", 32, 32, [](cairo_t* cr, int, double w, double h) {
        Gear(cr, w / 2, h / 2, w * 0.45, 8, 0, Hex(0x6A6460));
    }).midhandle = true;
    // One dial serves both clocks, 64 and 128 pixels wide, and they differ in the rim colour. Rim
    // and hour marks scale with the picture, whereas the marks keep a fixed line width of 2.
    auto clockFace = [](TRgb rim) {
        return [rim](cairo_t* cr, int, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * M_PI);
            FillRadial(cr, w / 2, h / 2, w / 2, pal::Cream, pal::Parchment, 1, 1, true);
            SetColor(cr, rim);
            cairo_set_line_width(cr, w * 0.06);
            cairo_stroke(cr);
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6;
                cairo_move_to(cr, w / 2 + w * 0.34 * std::cos(a), h / 2 + h * 0.34 * std::sin(a));
                cairo_line_to(cr, w / 2 + w * 0.4 * std::cos(a), h / 2 + h * 0.4 * std::sin(a));
            }
            SetColor(cr, pal::DarkBrown);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        };
    };
    t.Add("IMAGE_TROLLEY_CLOCK", "trolley_clock.png", 64, 64, clockFace(pal::Orange)).midhandle = true;
    t.Add("IMAGE_TROLLEY_CLOCK_SHADOW", "trolley_clock_shadow.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        // Passed time: a dusky veil, deeper toward the rim.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * M_PI);
        FillRadial(cr, w / 2, h / 2, w / 2, Hex(0x4A3A70), Hex(0x2A1E48), 0.42, 0.68);
    }).midhandle = true;
    t.Add("IMAGE_CLOCK_SHADOW", "clock_shadow.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        // Passed time: a dusky veil, deeper toward the rim.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * M_PI);
        FillRadial(cr, w / 2, h / 2, w / 2, Hex(0x4A3A70), Hex(0x2A1E48), 0.42, 0.68);
    }).midhandle = true;
    t.Add("IMAGE_CLOCK_PIP", "clock_pip.png", 16, 16, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * M_PI);
        FillRadial(cr, w * 0.4, h * 0.4, w * 0.5, pal::Gold, pal::Brown);
    }).midhandle = true;
    // The reference points into the table's list and is good just until the next Add, which may
    // move the elements, so the handle has to be set right after this call.
    TPicture& arrow = t.Add("IMAGE_CLOCK_ARROW", "clock_arrow.png", 16, 64, [](cairo_t* cr, int, double w, double h) {
        cairo_move_to(cr, w / 2, 2);
        cairo_line_to(cr, w * 0.85, h * 0.55);
        cairo_line_to(cr, w / 2, h * 0.62);
        cairo_line_to(cr, w * 0.15, h * 0.55);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, pal::Terracotta, pal::DarkBrown, 1, true);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    // The hand does not turn about the middle of its picture, so it gets an explicit handle in
    // place of midhandle: x 8 is half of the 16-pixel width, and y 38 lies near the lower end,
    // between the side corners at about 35 and the bottom point at about 40.
    arrow.hx = 8;
    arrow.hy = 38;
    t.Add("IMAGE_CLOCK_CAP", "clock_cap.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * M_PI);
        FillRadial(cr, w * 0.4, h * 0.35, w * 0.6, Lighter(pal::Teal, 0.4), Darker(pal::Teal, 0.3), 1, 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Symbol(cr, "moon", w / 2, h / 2, w * 0.5, pal::Cream);
    }).midhandle = true;
    t.Add("IMAGE_CLOCK_FREEZE", "clock_freeze.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.47, 0, 2 * M_PI);
        SetColor(cr, pal::Ice, 0.6);
        cairo_fill(cr);
        Symbol(cr, "flake", w / 2, h / 2, w * 0.7, pal::White);
    }).midhandle = true;
    t.Add("IMAGE_CLOCK", "clock.png", 128, 128, clockFace(pal::Brown)).midhandle = true;
    t.Add("IMAGE_FLOOR", "floor.png", 128, 32, [](cairo_t* cr, int, double w, double h) {
        Planks(cr, 1, 4, w - 2, h - 8, 6, Hex(0xA87444), 2);
        // A bright metal edge along the top, where boxes slide.
        RoundRect(cr, 3, 3, w - 6, 4, 2);
        FillVertical(cr, 3, 7, Hex(0xE8E2D6), Hex(0x8A9098));
    });
    t.Add("IMAGE_FLOOR_LEG", "floor_leg.png", 16, 64, [](cairo_t* cr, int, double w, double h) {
        // A round steel post, shaded across so that it repeats seamlessly downward.
        cairo_rectangle(cr, 4, 0, w - 8, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, w - 4, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.3, 0.32, 0.36);
        cairo_pattern_add_color_stop_rgb(p, 0.35, 0.85, 0.87, 0.9);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.28, 0.3, 0.34);
        FillWith(cr, p);
    });
    t.Add("IMAGE_TOLKALKA", "pusher.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 4, 8, w - 8, h - 16, 10);
        FillVertical(cr, 0, h, pal::Honey, pal::Terracotta, 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Symbol(cr, "right", w / 2, h / 2, w * 0.5, pal::Cream);
    }).midhandle = true;
    t.Anim("IMAGE_GEARS", "gears.png", 128, 128, 8, 60, [](cairo_t* cr, int f, double w, double h) {
        // Over the 8 frames each gear turns by exactly one tooth, so the strip loops without a
        // jump: 8 * pi / 40 is a tenth of a turn for 10 teeth, and 8 * pi / 28 is a seventh for 7.
        // The signs are opposite, as for gears in mesh. Changing the teeth or the frame count
        // means changing the angle step too.
        Gear(cr, w * 0.38, h * 0.4, w * 0.3, 10, f * M_PI / 40, Hex(0xB08850));
        Gear(cr, w * 0.72, h * 0.72, w * 0.2, 7, -f * M_PI / 28 + 0.2, Hex(0x8C9AA6));
    });
    t.Anim("IMAGE_RIGHT_GEARS", "right_gears.png", 64, 128, 8, 60, [](cairo_t* cr, int f, double w, double h) {
        // The same rule as for the other gears: steps of pi / 32 with 8 teeth and pi / 28 with 7
        // both come to one tooth over the 8 frames.
        Gear(cr, w * 0.5, h * 0.3, w * 0.38, 8, -f * M_PI / 32, Hex(0xB08850));
        Gear(cr, w * 0.45, h * 0.75, w * 0.3, 7, f * M_PI / 28, Hex(0x8C9AA6));
    });
    t.Anim("IMAGE_SWING_ROPE", "swing_rope.png", 32, 128, 4, 50, [](cairo_t* cr, int f, double w, double h) {
        cairo_move_to(cr, w / 2, 0);
        // The bend goes through -4.5, -1.5, 1.5 and 4.5 pixels over the four frames, to one side
        // above and to the other below. Both ends stay in the middle of the frame, so the rope
        // keeps its attachment points while it sways.
        cairo_curve_to(cr, w / 2 + (f - 1.5) * 3, h * 0.3, w / 2 - (f - 1.5) * 3, h * 0.7, w / 2, h);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xC89A5A));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    t.Add("IMAGE_SWING_BODY", "swing_body.png", 128, 64, [](cairo_t* cr, int, double w, double h) {
        Panel(cr, 2, 2, w - 4, h - 4, 12, pal::Orange, pal::DarkBrown, 3);
    });
    t.Add("IMAGE_SWING_PLATFORM", "swing_platform.png", 256, 80, [](cairo_t* cr, int, double w, double h) {
        // The shadow goes down first and reaches lower than the boards drawn over it, so that its
        // lower edge shows beneath the platform.
        RoundRect(cr, 3, 10, w - 6, h - 10, 14);
        SetColor(cr, {0, 0, 0}, 0.2);
        cairo_fill(cr);
        Planks(cr, 1.5, 6, w - 3, h - 10, 14, Hex(0xC6A064), 3);
        // Iron bands holding the boards together.
        for (double bx : {w * 0.2, w * 0.8}) {
            cairo_rectangle(cr, bx - 6, 7, 12, h - 12);
            FillVertical(cr, 6, h - 4, Hex(0xB8C0C8), Hex(0x5A626C), 1, true);
            SetColor(cr, Hex(0x3A3E44));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    });
    t.Add("IMAGE_SWING_BIG_WHEEL", "swing_big_wheel.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        Gear(cr, w / 2, h / 2, w * 0.46, 12, 0, Hex(0xB08850));
    }).midhandle = true;
    t.Add("IMAGE_SWING_WHEEL", "swing_wheel.png", 32, 32, [](cairo_t* cr, int, double w, double h) {
        Gear(cr, w / 2, h / 2, w * 0.46, 8, 0, Hex(0x8C9AA6));
    }).midhandle = true;
    t.Add("IMAGE_SWING_TOP", "swing_top.png", 256, 32, [](cairo_t* cr, int, double w, double h) {
        Planks(cr, 2, 8, w - 4, h - 14, 6, Hex(0xC89A64), 1);
    });
    // Makes the four side panels out of one drawing: snow picks the colours and the snow cap, and
    // right mirrors the layout so that the rounded edge faces the playfield.
    auto sidePanel = [](bool snow, bool right) {
        return [snow, right](cairo_t* cr, int, double w, double h) {
            TRgb wood = snow ? Hex(0x8FA8C0) : Hex(0xA0683A);
            // A strip 40 pixels wide on the playfield side stays free of boards, leaving 168 of
            // 208 pixels for the left panel and 200 of 240 for the right. The latter is also the
            // width of IMAGE_RIGHT_PANEL_BACK.
            double x0 = right ? 40 : 0, pw = w - 40;
            cairo_rectangle(cr, x0, 0, pw, h);
            FillVertical(cr, 0, h, Lighter(wood, 0.15), Darker(wood, 0.25));
            for (int i = 0; i < 14; ++i) {
                double y = i * h / 14;
                cairo_move_to(cr, x0, y);
                cairo_line_to(cr, x0 + pw, y + 3);
                SetColor(cr, pal::DarkBrown, 0.25);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            // The rounded edge toward the playfield.
            double ex = right ? x0 : x0 + pw;
            // The edge is a 16-pixel post centred on the end of the boards, so half of it stands
            // in the free strip. The left panel has it around x 168 and the right panel around x
            // 40.
            cairo_rectangle(cr, ex - 8, 0, 16, h);
            FillVertical(cr, 0, h, snow ? pal::Snow : pal::Honey, snow ? pal::Ice : pal::Orange);
            cairo_move_to(cr, ex - 8, 0);
            cairo_line_to(cr, ex - 8, h);
            cairo_move_to(cr, ex + 8, 0);
            cairo_line_to(cr, ex + 8, h);
            SetColor(cr, pal::DarkBrown);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            if (snow) {
                cairo_move_to(cr, x0, 0);
                // The lower edge of the snow waves between 4 and 16 pixels below the top. The step
                // of 1.3 radians gives an uneven line without random numbers, so each run draws
                // the same one.
                for (int i = 0; i <= 8; ++i) cairo_line_to(cr, x0 + pw * i / 8, 10 + 6 * std::sin(i * 1.3));
                cairo_line_to(cr, x0 + pw, 0);
                SetColor(cr, pal::White);
                cairo_fill(cr);
            }
        };
    };
    t.Add("IMAGE_LEFT_PANEL", "left_panel.png", 208, 600, sidePanel(false, false));
    t.Add("IMAGE_RIGHT_PANEL", "right_panel.png", 240, 600, sidePanel(false, true));
    t.Add("IMAGE_SNOW_LEFT_PANEL", "snow_left_panel.png", 208, 600, sidePanel(true, false));
    t.Add("IMAGE_SNOW_RIGHT_PANEL", "snow_right_panel.png", 240, 600, sidePanel(true, true));
    t.Add("IMAGE_RIGHT_PANEL_BACK", "right_panel_back.png", 200, 600, [](cairo_t* cr, int, double w, double h) {
        // Recessed boards in the shade of the panel, a touch see-through.
        cairo_push_group(cr);
        // The boards start 4 pixels outside on the left and end 4 outside on the right, so that
        // their side ends fall beyond the frame.
        Planks(cr, -4, 0, w + 8, h, 0, Hex(0x6A4430), 12, false);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.08, 0.04, 0.02, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.25, 0.08, 0.04, 0.02, 0.1);
        cairo_pattern_add_color_stop_rgba(p, 0.75, 0.08, 0.04, 0.02, 0.1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.04, 0.02, 0.55);
        FillWith(cr, p);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.9);
    });
    t.Add("IMAGE_LEVELSCORE", "level_score.png", 160, 96, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
    });
    t.Add("IMAGE_STONE", "stone.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        Symbol(cr, "gem", w / 2, h / 2, w * 0.9, Hex(0x5FD0A8));
    });
    t.Add("IMAGE_TRUBA", "pipe.png", 64, 256, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, w * 0.2, 0, w * 0.6, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(w * 0.2, 0, w * 0.8, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.3, 0.28);
        cairo_pattern_add_color_stop_rgb(p, 0.35, 0.85, 0.8, 0.72);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.25, 0.22);
        FillWith(cr, p);
        // The gradient of the rings spans the whole height of the picture rather than each ring,
        // so every ring takes a different slice of it and the lower ones are darker.
        for (int i = 0; i < 3; ++i) {
            RoundRect(cr, w * 0.12, h * (0.15 + 0.35 * i), w * 0.76, 14, 4);
            FillVertical(cr, 0, h, pal::Gold, pal::Brown);
        }
    });
    t.Add("IMAGE_PROGRESSBAR_FULL", "gauge_full.png", 40, 300, [](cairo_t* cr, int, double w, double h) {
        // The 4-pixel margins here match the cap in IMAGE_PROGRESSBAR_TOP, whose ellipse has a
        // half width of w / 2 - 4. Both come out 32 pixels wide, so the cap sits flush on the
        // column; change them together.
        RoundRect(cr, 4, 0, w - 8, h, 10);
        cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, w - 4, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 0.15, 0.1);
        cairo_pattern_add_color_stop_rgb(p, 0.4, 1.0, 0.55, 0.4);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.65, 0.1, 0.08);
        FillWith(cr, p);
    });
    t.Add("IMAGE_PROGRESSBAR_TOP", "gauge_top.png", 40, 8, [](cairo_t* cr, int, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2 - 4, h / 2 - 1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, Hex(0xFF9A80));
        cairo_fill(cr);
    });
    t.Add("IMAGE_PROGRESSBAR_HOLDERS", "gauge_holders.png", 56, 240, [](cairo_t* cr, int, double w, double h) {
        for (int i = 0; i < 4; ++i) {
            // Spreads four clamps evenly from top to bottom: at height 240 they start at 10, 80,
            // 150 and 220, and the last one ends at 232, within the picture.
            RoundRect(cr, 2, 10 + i * (h - 30) / 3, w - 4, 12, 5);
            FillVertical(cr, 0, h, Hex(0xD8DEE4), Hex(0x6A7480), 1, true);
            SetColor(cr, pal::DarkBrown);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    });
    t.Anim("IMAGE_BRICK_01", "brick_01.png", 48, 48, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        BrickBody(cr, w, h, Hex(0xE29A62), Hex(0xA8542E), 1, pal::DarkBrown);
        // Each crack has a bend at half height. No colour is set here, so the cracks take the rim
        // colour that BrickBody left behind, and that call has to come first.
        for (int k = 0; k < f * 2; ++k) {
            cairo_move_to(cr, w * (0.3 + 0.3 * k), 8);
            cairo_line_to(cr, w * (0.4 + 0.2 * k), h * 0.5);
            cairo_line_to(cr, w * (0.3 + 0.25 * k), h - 8);
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    t.Anim("IMAGE_BRICK_02", "brick_02.png", 48, 48, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        BrickBody(cr, w, h, Hex(0xD8C08A), Hex(0x9A7A48), 1, pal::DarkBrown);
        StraightCracks(cr, w, h, f);
    });
    t.Anim("IMAGE_BRICK_ICE", "brick_ice.png", 48, 48, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        BrickBody(cr, w, h, pal::Snow, pal::Ice, 0.95, pal::DeepSky);
        StraightCracks(cr, w, h, f);
    });

    // ---- Backgrounds of the puzzle screen and skies.
    t.folder = "data/img/backgrounds";
    t.Scene("IMAGE_BACK", "back_desert.png", 810, 610, "desert", 1);
    t.Scene("IMAGE_BACK_EVIL", "back_desert_evil.png", 810, 610, "desert_evil", 2);
    t.Scene("IMAGE_SNOW_BACK", "back_snow.png", 810, 610, "snow", 3);
    t.Scene("IMAGE_SNOW_BACK2", "back_snow2.png", 810, 610, "snow2", 4);
    t.Scene("IMAGE_SNOW_BACK_EVIL", "back_snow_evil.png", 810, 610, "snow_evil", 5);
    t.Scene("IMAGE_SKY", "sky.png", 256, 600, "sky", 6);
    t.Scene("IMAGE_NIGHT_SKY", "night_sky.png", 256, 256, "night", 7);

    // ---- Loading screen (drawn at fixed places: the empty bar's slot lies
    // where the full bar is drawn).
    t.folder = "data/img/gui/loading";
    t.Add("IMAGE_LOADING_EMPTY", "loading_empty.png", 406, 120, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        // The slot is 4 pixels wider and higher than the 200 by 24 bar of IMAGE_LOADING_FULL,
        // which leaves a 2-pixel border when the bar is drawn at (103, 58) within this picture. It
        // is centred: (406 - 204) / 2 = 101. Moving or resizing the slot breaks the fit.
        Inset(cr, 101, 56, 204, 28, 12);
        Caption(cr, "Lumo", w / 2, 32, 28, pal::Orange, pal::DarkBrown, 4);
    });
    t.Add("IMAGE_LOADING_FULL", "loading_full.png", 200, 24, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 0, 0, w, h, 11);
        FillVertical(cr, 0, h, Lighter(pal::Leaf, 0.4), pal::Moss, 1, true);
        SetColor(cr, Darker(pal::Moss, 0.4));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        RoundRect(cr, 6, 3, w - 12, h * 0.35, 5);
        SetColor(cr, pal::White, 0.4);
        cairo_fill(cr);
    });
    t.Label("IMAGE_LOADING_TEXT", "loading_text.png", 188, 40, "Loading...", pal::Cream, 0.7, 10);

    // ---- Shared interface: pointers, message box, options, sliders.
    t.folder = "data/img/gui";
    t.Add("IMAGE_GUI_CURSOR_01", "cursor_01.png", 32, 32,
          [](cairo_t* cr, int, double w, double h) { Cursor(cr, w, h, pal::Honey, false); }).hx = 2;
    // Add returns the new picture, but one chained assignment can set a single field, so the
    // second half of the handle goes through the end of the list. This line must directly follow
    // its Add. The handle (2, 2) is the tip of the arrow drawn by Cursor.
    t.list.back().hy = 2;
    t.Add("IMAGE_GUI_CURSOR_02", "cursor_02.png", 32, 32,
          [](cairo_t* cr, int, double w, double h) { Cursor(cr, w, h, pal::Leaf, false); }).hx = 2;
    t.list.back().hy = 2;
    t.Add("IMAGE_GUI_CURSOR_03", "cursor_03.png", 32, 32,
          [](cairo_t* cr, int, double w, double h) { Cursor(cr, w, h, pal::Rose, false); }).hx = 2;
    t.list.back().hy = 2;
    t.Add("IMAGE_CURSOR_BUSY", "cursor_busy.png", 32, 32, [](cairo_t* cr, int, double w, double h) {
        Symbol(cr, "moon", w / 2, h / 2, w * 0.8, pal::Honey);
    }).midhandle = true;
    t.Add("IMAGE_GUI_MESSAGE_BOX", "message_box.png", 400, 230, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        Inset(cr, 24, 60, w - 48, 96, 10);
    });
    t.Add("IMAGE_GUI_OPTIONS", "options.png", 340, 460, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Options");
        struct {
            const char* text;
            double y;
        } labels[] = {{"Music", 104}, {"Sound", 167}, {"Mouse speed", 232}};
        // Slider labels start where the sliders (x 55, 230 wide) start; the
        // check box labels sit right of their 32-pixel boxes at x 50.
        auto left = [&](const char* text, double x, double y) {
            // Caption places text by its middle, so half the measured width is added to make it
            // start at x: a text 100 wide with x 57 is centred at 107. The size passed to
            // CaptionWidth has to be the size passed to Caption, or the left edges no longer line
            // up.
            Caption(cr, text, x + CaptionWidth(cr, text, 20) / 2, y, 20, pal::DarkBrown, pal::Cream, 0.0);
        };
        for (auto& l : labels) left(l.text, 57, l.y);
        left("Full screen", 92, 321);
        left("Game pointer", 92, 366);
    });
    t.Button("IMAGE_GUI_BT_OK", "bt_ok.png", 120, 44, "OK", pal::Leaf);
    t.Button("IMAGE_GUI_BT_CANCEL", "bt_cancel.png", 120, 44, "Cancel", pal::Terracotta);
    t.Button("IMAGE_GUI_BT_CREDITS", "bt_credits.png", 100, 36, "Credits", pal::Teal);
    // The locked and switched-off buttons all use look 3 of the button face. This one has the size
    // of the live button above it, so one can take the place of the other without moving.
    t.Face("IMAGE_GUI_BT_CREDITS_OFF", "bt_credits_off.png", 100, 36, "Credits", pal::Teal, 3);
    t.Button("IMAGE_GUI_BT_YES", "bt_yes.png", 120, 44, "Yes", pal::Leaf);
    t.Button("IMAGE_GUI_BT_NO", "bt_no.png", 120, 44, "No", pal::Terracotta);
    t.Add("IMAGE_GUI_SCROLL_EMPTY", "scroll_empty.png", 230, 16, [](cairo_t* cr, int, double w, double h) {
        Inset(cr, 1, 1, w - 2, h - 2, 7);
    });
    t.Add("IMAGE_GUI_SCROLL_FULL", "scroll_full.png", 230, 16, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 7);
        FillVertical(cr, 0, h, Lighter(pal::Orange, 0.3), pal::Terracotta, 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    // The loop variable is captured by value, so each of the two pictures keeps its own state.
    // Both have the same size, and the marker does not shift when it lights up.
    for (int on = 0; on < 2; ++on) {
        t.Add(on ? "IMAGE_GUI_SCROLL_MARKER_ON" : "IMAGE_GUI_SCROLL_MARKER_OFF",
              on ? "scroll_marker_on.png" : "scroll_marker_off.png", 28, 30, [on](cairo_t* cr, int, double w, double h) {
                  RoundButton(cr, w, h, "", on ? pal::Gold : pal::Honey, on ? 1 : 0);
              });
    }
    for (int on = 0; on < 2; ++on) {
        t.Add(on ? "IMAGE_GUI_CHECKBOX_ON" : "IMAGE_GUI_CHECKBOX_OFF", on ? "checkbox_on.png" : "checkbox_off.png", 32,
              32, [on](cairo_t* cr, int, double w, double h) {
                  // Both states draw the same recessed box, and the tick is the one difference
                  // between them.
                  Inset(cr, 3, 3, w - 6, h - 6, 7);
                  if (on) Symbol(cr, "tick", w / 2, h / 2, w * 0.8, pal::Leaf);
              });
    }
    t.Add("IMAGE_GUI_DIALOG_CLOUD", "dialog_cloud.png", 260, 150,
          [](cairo_t* cr, int, double w, double h) { Bubble(cr, w, h, true); });
    t.Add("IMAGE_GUI_HIGHLIGHT", "highlight.png", 64, 64,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, pal::Gold, 0.8); }).midhandle = true;
    t.Add("IMAGE_GUI_RED_SCREEN", "red_screen.png", 800, 600, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        // Everything within 180 pixels of the centre stays clear, and the red then grows toward a
        // circle of radius 520. The corners of the 800 by 600 picture are 500 away and reach about
        // 0.56, while the middle of the top edge, 300 away, gets about 0.21.
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, w * 0.65);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.1, 0.05, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.1, 0.05, 0.6);
        FillWith(cr, p);
    });

    // ---- In-game menu.
    t.folder = "data/img/gui/gamemenu";
    t.Add("IMAGE_GAMEMENU_MESSAGE_BOX", "gamemenu_box.png", 300, 380,
          [](cairo_t* cr, int, double w, double h) { Board(cr, w, h, "Paused"); });
    t.Button("IMAGE_GAMEMENU_BT_RESUME", "bt_resume.png", 200, 46, "Resume", pal::Leaf);
    t.Button("IMAGE_GAMEMENU_BT_OPTIONS", "bt_options.png", 200, 46, "Options", pal::Teal);
    t.Button("IMAGE_GAMEMENU_BT_TOISLAND", "bt_toisland.png", 200, 46, "To the island", pal::Orange);
    t.Face("IMAGE_GAMEMENU_BT_TOISLAND_LOCKED", "bt_toisland_locked.png", 200, 46, "To the island", pal::Orange, 3);
    t.Button("IMAGE_GAMEMENU_BT_HELP", "bt_help.png", 200, 46, "Help", pal::Honey);
    t.Button("IMAGE_GAMEMENU_BT_MAINMENU", "bt_mainmenu.png", 200, 46, "Main menu", pal::Terracotta);
    t.Add("IMAGE_GAMEMENU_HELP_FRAME", "help_frame.png", 600, 460,
          [](cairo_t* cr, int, double w, double h) { Board(cr, w, h, "How to play"); });

    // ---- Trophies (shown in the puzzle, the village and the trophy room).
    t.folder = "data/img/trophies";
    struct {
        const char* id;
        const char* file;
        const char* sym;
        uint32_t c;
    } trophies[] = {{"TROPHY_KEY", "key", "key", 0xF7CB3A},         {"TROPHY_CLOVER", "clover", "clover", 0x7DBF4A},
                    {"TROPHY_MESSAGE", "message", "scroll", 0xF3DDA8}, {"TROPHY_STONE_01", "stone_01", "gem", 0x5FD0A8},
                    {"TROPHY_STONE_02", "stone_02", "gem", 0xE85D6A},  {"TROPHY_STONE_02_2", "stone_02_2", "gem", 0xF08A5A},
                    {"TROPHY_STONE_03", "stone_03", "gem", 0x6A8AE8},  {"TROPHY_STONE_03_2", "stone_03_2", "gem", 0xA36DE0},
                    {"TROPHY_ZEP_DRAWING", "zep_drawing", "zeppelin", 0xF3DDA8},
                    {"TROPHY_ENGINE_STONE", "engine_stone", "gem", 0xEB7D2F},
                    {"TROPHY_RETORT", "retort", "flask", 0xA9E4F5},   {"TROPHY_RING", "ring", "ring", 0xE85D6A},
                    {"TROPHY_RAY", "ray", "bolt", 0xF7CB3A},           {"TROPHY_ARMOR", "armor", "shield", 0xB8C4CE}};
    // Several rows share the gem symbol and differ by colour alone, so the colour is what tells
    // those stones apart. Symbol and colour are copied for the drawing, which runs later.
    for (auto& tr : trophies) {
        std::string sym = tr.sym;
        TRgb c = Hex(tr.c);
        t.Add(tr.id, std::string(tr.file) + ".png", 96, 96, [sym, c](cairo_t* cr, int, double w, double h) {
            Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFF2B0), 0.6);
            Symbol(cr, sym, w / 2, h / 2, w * 0.7, c);
        }).midhandle = true;
    }

    // ---- Story dialogs.
    t.folder = "data/img/dialogs";
    t.Add("DIALOG_FRAME_01", "frame_01.png", 600, 180, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        // The recessed text area leaves 150 pixels free on the left, enough for one of the
        // 128-pixel portraits below, and ends 22 pixels before the right side: 150 + 428 = 578 of
        // 600.
        Inset(cr, 150, 22, w - 172, h - 48, 10);
    });
    t.Add("DIALOG_FRAME_02", "frame_02.png", 600, 180, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        // The mirror image of the first frame: the text runs from 22 to 450, and the free 150
        // pixels are on the right.
        Inset(cr, 22, 22, w - 172, h - 48, 10);
    });
    t.Add("DIALOG_FRAME_03", "frame_03.png", 600, 180, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        // No room for a portrait here: the text area takes the full width between two 22-pixel
        // margins.
        Inset(cr, 22, 22, w - 44, h - 48, 10);
    });
    t.Add("DIALOG_FRAME_04", "frame_04.png", 500, 200, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        // A narrower frame with 130 pixels free on the left, just enough for a 128-pixel portrait;
        // the text ends at 478 of 500.
        Inset(cr, 130, 22, w - 152, h - 48, 10);
    });
    t.Add("DIALOG_GLOW", "glow.png", 160, 160,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE9A0), 0.8); }).midhandle = true;
    t.Button("DIALOG_BT_SKIP", "bt_skip.png", 100, 36, "Skip", pal::Teal);
    t.Button("DIALOG_BT_CLOSE", "bt_close.png", 100, 36, "Close", pal::Leaf);
    t.Face("DIALOG_BT_CLOSE_LOCKED", "bt_close_locked.png", 100, 36, "Close", pal::Leaf, 3);
    t.list.back().frames = 3;  // used as a button animation like the others
    // The new drawing ignores the frame number, so all three frames show the locked face. Together
    // with the frame count above, this makes WritePictures file a strip of three 100-pixel frames
    // instead of a single image.
    t.list.back().draw = [](cairo_t* cr, int, double w, double h) { ButtonFace(cr, w, h, "Close", pal::Leaf, 3); };
    struct {
        const char* id;
        const char* file;
        uint32_t c;
    } speakers[] = {{"DIALOG_REDRICE", "redrice", 0xE0503A},      {"DIALOG_ELLO", "ello", 0xF2C230},
                    {"DIALOG_NAMELESSONE", "nameless", 0x7A6AA8}, {"DIALOG_ORBUS", "orbus", 0x3FA39A},
                    {"DIALOG_BROWNIE_FULL", "brownie_full", 0x8A5A34}, {"DIALOG_BROWNIE", "brownie", 0xA87448},
                    {"DIALOG_BROWNIE_GOOD", "brownie_good", 0xC89A5A}, {"DIALOG_YETI", "yeti", 0xE9F1F8},
                    {"DIALOG_MECHANICUS", "mechanicus", 0x8C9AA6}, {"DIALOG_PARAZITE", "parazite", 0x8C8F96}};
    for (auto& s : speakers) {
        TRgb c = Hex(s.c);
        // Portrait picks the mood by the frame number modulo 4, so four frames hold exactly one
        // cycle and the strip repeats evenly.
        t.Anim(s.id, std::string("portrait_") + s.file + ".png", 128, 128, 4, 150,
               [c](cairo_t* cr, int f, double w, double h) { Portrait(cr, w, h, c, f, 0); });
    }
    // Ten frames go through the cycle of four moods two and a half times, so frames 8 and 9 repeat
    // 0 and 1 before the strip starts over.
    t.Anim("IMAGE_GUI_DIALOG_REDRICE_BIG", "redrice_big.png", 160, 160, 10, 120,
           [](cairo_t* cr, int f, double w, double h) { Portrait(cr, w, h, Hex(0xE0503A), f % 4, 0); });

    return t.list;
}

// The pictures of the front end, the map, the village and the comics.
std::vector<TPicture> MorePictures();
