// The desert village, the village panel and build dialog, and the villagers
// with their thought bubbles.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"
#include "pictures/village_ground.h"
#include "manifest/manifest.h"

namespace {

TRgb VillagerColour(int i) {
    static const uint32_t c[] = {0xE23B3B, 0x4DBB3A, 0x3A7BE0, 0xF2C230, 0xA64CD0, 0x9A5E2E, 0x34D2D8,
                                 0x8C8F96, 0x3FA39A, 0xE9F1F8, 0x8A5A34, 0x5C4A7A, 0xA87448, 0xC89A5A};
    return Hex(c[i % 14]);
}

// A villager seen from 8 directions, frame f for the heading (f - 4) * 45
// degrees on the screen as the village picks it: 0 left, 2 up (seen from
// behind, eyes shut), 4 right, 6 down, towards the viewer. Frame 6 is also
// the villager's portrait on the info scrolls, which list the villagers a
// comic-font line (21 px) apart with each portrait centred 10 px below its
// line's top: the body, about 20 px across with its rim and half a pixel
// below the picture's middle, stays within its line.
void Villager(cairo_t* cr, double w, double h, TRgb c, int f) {
    const double heading = (f - 4) * M_PI / 4;
    const double dx = std::cos(heading), dy = std::sin(heading) * 0.6;
    Creature(cr, w / 2, h * 0.51, w * 0.2, h * 0.2, c, dx, dy, f == 2 ? 3 : 0);
}

void Portal(cairo_t* cr, double w, double h, int stones, bool broken) {
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.2 + 0.3 * i);
        double hh = h * (i == 1 ? 0.8 : 0.6);
        if (i >= stones) continue;
        Polygon(cr, {{x - w * 0.09, h - 4}, {x - w * 0.06, h - 4 - hh}, {x + w * 0.06, h - 4 - hh - 6},
                     {x + w * 0.09, h - 4}});
        FillVertical(cr, h - hh, h, Lighter(pal::Stone, 0.3), Darker(pal::Stone, 0.3), 1, true);
        Stroke(cr, 2.5, pal::DarkBrown);
        if (!broken) Glow(cr, x, h - hh * 0.6, w * 0.06, Hex(0xB08AFF), 0.9);
    }
}

}  // namespace

void AddDesertVillagePictures(TPictureTable& t) {
    // ---- The desert village.
    t.Enter("Village", "data/img/villages/desert");
    // Anchored at village x 259, hanging 560 px to its left: it covers
    // village x -301 .. 1299, all the scroll can show. Painted from the
    // village's layout, with a clear sky for the day's sky and the stars.
    t.Add("IMAGE_VILLAGE_BACK", "village_back.png", 1600, 600, [](cairo_t* cr, int, double w, double) {
         const double left = 259 - 560;
         cairo_translate(cr, -left, 0);
         PaintVillageGround(cr, DesertLayout(), left, left + w);
     }).hx = 560;
    t.folder = "data/img/villages";
    for (int i = 1; i <= 3; ++i)
        t.Add("IMAGE_PORTAL_STONE_0" + std::to_string(i), "portal_stone_0" + std::to_string(i) + ".png", 200, 160,
              [i](cairo_t* cr, int, double w, double h) { Portal(cr, w, h, i, false); });
    t.Add("IMAGE_PORTAL_BROKEN", "portal_broken.png", 200, 160,
          [](cairo_t* cr, int, double w, double h) { Portal(cr, w, h, 2, true); });
    t.Add("IMAGE_RENT", "rent.png", 96, 64, [](cairo_t* cr, int, double w, double h) {
        Symbol(cr, "coin", w * 0.3, h / 2, h * 0.7, pal::Gold);
        Caption(cr, "+", w * 0.7, h / 2, h * 0.6, pal::Leaf, pal::DarkBrown, 3);
    });
    // The finale's transformation, centred on the screen's middle.
    t.Anim("IMAGE_BROWNIE_TRANSFORM", "brownie_transform.png", 256, 256, 10, 100,
           [](cairo_t* cr, int f, double w, double h) {
               TRgb c = Mix(Hex(0x8A5A34), Hex(0xC89A5A), f / 9.0);
               Glow(cr, w / 2, h / 2, w / 2 * (f / 9.0), pal::Gold, 0.8);
               Creature(cr, w / 2, h * 0.55, w * 0.34, h * 0.34, c, 0, 0, f < 5 ? 2 : 0);
           })
        .midhandle = true;
    t.Label("IMAGE_SKIP", "skip.png", 160, 44, "Skip", pal::Cream).midhandle = true;
    t.Add("IMAGE_GUI_BUILD_PROGRESS_BACK", "build_progress_back.png", 100, 14,
          [](cairo_t* cr, int, double w, double h) { Inset(cr, 1, 1, w - 2, h - 2, 6); });
    t.Add("IMAGE_GUI_BUILD_PROGRESS_FRONT", "build_progress_front.png", 100, 14, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 6);
        FillVertical(cr, 0, h, Lighter(pal::Leaf, 0.4), pal::Moss);
    });
    for (int snow = 0; snow < 2; ++snow) {
        for (int k = 0; k < 2; ++k) {
            std::string id = std::string(snow ? "IMAGE_SNOW_FIRE_PLACE" : "IMAGE_FIRE_PLACE") + (k ? "2" : "");
            std::string file = std::string(snow ? "snow_fire_place" : "fire_place") + (k ? "2" : "") + ".png";
            t.Add(id, file, 96, 64, [snow, k](cairo_t* cr, int, double w, double h) {
                for (int i = 0; i < 7; ++i) {
                    double a = i * M_PI / 6;
                    cairo_arc(cr, w / 2 + std::cos(a) * w * 0.35, h * 0.7 + std::sin(a) * h * 0.1 - 4, 7, 0, 2 * M_PI);
                    SetColor(cr, snow ? Hex(0xA8B4C4) : pal::Stone);
                    cairo_fill_preserve(cr);
                    Stroke(cr, 1.5, pal::DarkBrown);
                }
                for (int s = -1; s <= 1; s += 2) {
                    cairo_move_to(cr, w / 2 - 18 * s, h * 0.72);
                    cairo_line_to(cr, w / 2 + 14 * s, h * 0.5);
                }
                Stroke(cr, 5, pal::Brown);
                if (k == 0) {
                    cairo_arc(cr, w / 2, h * 0.62, 8, 0, 2 * M_PI);
                    SetColor(cr, Hex(0xFF9A3A), 0.8);
                    cairo_fill(cr);
                }
            }).midhandle = true;  // the flames rise from the anchor
        }
    }
    // The two rolled ends of the info scrolls. The game lays the paper from
    // the top picture's lower edge to the bottom picture's upper edge, 5
    // pixels in from the left and 6 from the right, in the paper colour: each
    // end carries that paper on to its rod's middle, so no gap shows between
    // a rod and the sheet.
    auto scrollEnd = [](bool top) {
        return [top](cairo_t* cr, int, double w, double h) {
            cairo_rectangle(cr, 5, top ? h / 2 : 0, w - 11, h / 2);
            cairo_set_source_rgb(cr, 1.0, 232 / 255.0, 153 / 255.0);
            cairo_fill(cr);
            // A rolled-up parchment end on a wooden rod with round knobs.
            RoundRect(cr, 14, 6, w - 28, h - 12, (h - 12) / 2);
            FillStops(cr, 0, 6, 0, h - 6,
                      {{0, {0.78, 0.66, 0.45}}, {0.35, {1.0, 0.96, 0.86}}, {1, {0.7, 0.55, 0.35}}}, true);
            Stroke(cr, 2, pal::DarkBrown);
            cairo_move_to(cr, 20, h / 2 + 3);
            cairo_line_to(cr, w - 20, h / 2 + 3);
            Stroke(cr, 1, pal::Brown, 0.35);
            for (double kx : {10.0, w - 10.0}) {
                cairo_arc(cr, kx, h / 2, 8, 0, 2 * M_PI);
                FillRadial(cr, kx - 2.5, h / 2 - 2.5, 11, Lighter(pal::Brown, 0.45), pal::DarkBrown, 1, 1, true);
                Stroke(cr, 1.5, pal::Ink);
            }
        };
    };
    t.Add("IMAGE_GUI_SCROLL_TOP", "scroll_top.png", 300, 40, scrollEnd(true));
    t.Add("IMAGE_GUI_SCROLL_BOTTOM", "scroll_bottom.png", 300, 40, scrollEnd(false));
    // The pointer stands left of what it shows and points right at it, its
    // tip nudging towards it; pointers at the left edge are drawn mirrored.
    // The tip's row (37) lies on both panel buttons the village points at
    // from (650, 355) and (650, 520): BUILD (y 379-425) and PLAY (524-570).
    t.Anim("IMAGE_GUI_ARROW", "tutorial_arrow.png", 64, 64, 6, 80, [](cairo_t* cr, int f, double w, double) {
        const double size = w * 0.7, nudge = (1 - std::cos(f * M_PI / 3)) * 3;
        Symbol(cr, "right", w - 3 - size * 0.4 - 6 + nudge, 37, size, pal::Honey);
    });
    t.Add("IMAGE_GUI_CIRCLE", "tutorial_circle.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * M_PI);
        Stroke(cr, 6, pal::Honey, 0.9);
    }).midhandle = true;
    t.Add("IMAGE_ZEPPELIN", "zeppelin.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 0); });
    t.Add("IMAGE_ZEPPELIN_01", "zeppelin_01.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 0.6); });
    t.Add("IMAGE_ZEPPELIN_02", "zeppelin_02.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 1.2); });
    t.Add("IMAGE_ZEPPELIN_CRUSHED", "zeppelin_crushed.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, true, 0); });
    t.Add("IMAGE_ZEPPELIN_SHADOW", "zeppelin_shadow.png", 240, 60, [](cairo_t* cr, int, double w, double h) {
        EllipsePath(cr, w / 2, h / 2, w * 0.42, h * 0.3);
        SetColor(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
    });
}

void AddVillagePanelPictures(TPictureTable& t) {
    // Village panel and build dialog.
    t.Enter("Village", "data/img/gui/village");
    t.Add("IMAGE_GUI_VILLAGE_PANEL", "village_panel.png", 108, 600, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        Inset(cr, 14, 16, w - 28, 64, 10);
        Symbol(cr, "star", 22, 36, 14, pal::Gold);
        Symbol(cr, "coin", 22, 62, 14, pal::Gold);
    });
    struct {
        const char* id;
        const char* file;
        const char* sym;
        uint32_t c;
        int state;
    } panelButtons[] = {{"IMAGE_GUI_BT_BUILD_", "bt_build.png", "hammer", 0x7DBF4A, 0},
                        {"IMAGE_GUI_BT_BUILD_ON_", "bt_build_on.png", "hammer", 0x7DBF4A, 1},
                        {"IMAGE_GUI_BT_BUILD_LOCKED_", "bt_build_locked.png", "hammer", 0x7DBF4A, 3},
                        {"IMAGE_GUI_BT_TROPHY", "bt_trophy.png", "trophy", 0xF4B844, 0},
                        {"IMAGE_GUI_BT_TROPHY_ON", "bt_trophy_on.png", "trophy", 0xF4B844, 1},
                        {"IMAGE_GUI_BT_TROPHY_LOCKED", "bt_trophy_locked.png", "trophy", 0xF4B844, 3},
                        {"IMAGE_GUI_BT_MENU", "bt_menu.png", "menu", 0x2FA39A, 0},
                        {"IMAGE_GUI_BT_MENU_ON", "bt_menu_on.png", "menu", 0x2FA39A, 1},
                        {"IMAGE_GUI_BT_PLAY", "bt_play.png", "play", 0xEB7D2F, 0},
                        {"IMAGE_GUI_BT_PLAY_ON", "bt_play_on.png", "play", 0xEB7D2F, 1},
                        {"IMAGE_GUI_BT_PLAY_LOCKED", "bt_play_locked.png", "play", 0xEB7D2F, 3},
                        {"IMAGE_GUI_Bt_Back", "bt_back.png", "back", 0x2FA39A, 0},
                        {"IMAGE_GUI_Bt_Back_ON", "bt_back_on.png", "back", 0x2FA39A, 1}};
    for (auto& b : panelButtons) {
        std::string sym = b.sym;
        TRgb c = Hex(b.c);
        int st = b.state;
        t.Add(b.id, b.file, 46, 46, [sym, c, st](cairo_t* cr, int, double w, double h) {
            RoundButton(cr, w, h, sym, c, st);
        });
    }
    t.Anim("IMAGE_GUI_SCROLL_LEFT", "scroll_left.png", 40, 80, 3, 100, [](cairo_t* cr, int f, double w, double h) {
        ButtonFace(cr, w, h, "", pal::Orange, f);
        Symbol(cr, "left", w / 2, h / 2, w * 0.7, pal::Cream);
    });
    t.Anim("IMAGE_GUI_SCROLL_RIGHT", "scroll_right.png", 40, 80, 3, 100, [](cairo_t* cr, int f, double w, double h) {
        ButtonFace(cr, w, h, "", pal::Orange, f);
        Symbol(cr, "right", w / 2, h / 2, w * 0.7, pal::Cream);
    });
    // Centred on its point, a little left of the figure it stands beside.
    t.Add("IMAGE_GUI_COINS", "coins.png", 30, 30,
          [](cairo_t* cr, int, double w, double h) { Symbol(cr, "coin", w / 2, h / 2, w * 0.9, pal::Gold); })
        .midhandle = true;
    // Room for the carousel (pictures from x 50 to 446, y 100 to 250), the
    // title and description lines (y 307 on), the price (y 402) and the Build
    // button (y 427); the dialog adds 25 pixels below for the button.
    t.Add("IMAGE_GUI_FORM_BUILD", "form_build.png", 480, 455, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Build");
        // A dark plate under the coin line ("Coins:" at (55, 91), the purse
        // from x 140, six digits from x 156; TUpgradeDialog::kCoinPlate...),
        // so that its yellow reads clearly.
        RoundRect(cr, 42, 84, 240, 32, 10);
        FillVertical(cr, 84, 116, Hex(0x4A2E18), Hex(0x2E1A0C), 1, true);
        Stroke(cr, 1.5, pal::Gold, 0.8);
        Inset(cr, 30, 118, w - 60, 178, 14);
        Inset(cr, 90, 302, 300, 92, 10);
    });
    struct {
        const char* id;
        const char* file;
        uint32_t wall, roof;
        bool snow;
    } houses[] = {{"IMAGE_GUI_U01", "u01.png", 0xF2D49A, 0xC7532E, false},
                  {"IMAGE_GUI_U02", "u02.png", 0xE8C080, 0x9A5E2E, false},
                  {"IMAGE_GUI_U03", "u03.png", 0xF4E0B0, 0x2FA39A, false},
                  {"IMAGE_GUI_U04", "u04.png", 0xEAC890, 0xEB7D2F, false},
                  {"IMAGE_GUI_U05", "u05.png", 0xD8B880, 0x7DBF4A, false},
                  {"IMAGE_GUI_U06", "u06.png", 0xF0D8A8, 0xA64CD0, false},
                  {"IMAGE_GUI_U07", "u07.png", 0xE0C898, 0x3A7BE0, false},
                  {"IMAGE_GUI_SNOW_U1", "snow_u1.png", 0xD8E4EE, 0x7A5A8E, true},
                  {"IMAGE_GUI_SNOW_U2", "snow_u2.png", 0xE0E8F0, 0x3A7BE0, true},
                  {"IMAGE_GUI_SNOW_U3", "snow_u3.png", 0xC8D8E8, 0xC7532E, true},
                  {"IMAGE_GUI_MARKET", "market.png", 0xF2D49A, 0xF4B844, false},
                  {"IMAGE_GUI_SCHOOL", "school.png", 0xF0E0C0, 0x3A7BE0, false},
                  {"IMAGE_GUI_TAVERN", "tavern.png", 0xD8A870, 0x93562C, false},
                  {"IMAGE_GUI_TELESCOPE", "telescope.png", 0xE8D8C0, 0x5C4A7A, false}};
    for (auto& hs : houses) {
        TRgb wall = Hex(hs.wall), roof = Hex(hs.roof);
        bool snow = hs.snow;
        t.Add(hs.id, hs.file, 180, 150,
              [wall, roof, snow](cairo_t* cr, int, double w, double h) { Building(cr, w, h, wall, roof, snow); });
    }
    t.Add("IMAGE_GUI_SQUARE", "square.png", 180, 150, [](cairo_t* cr, int, double w, double h) {
        // The village square: paving stones around a little well.
        double y0 = h * 0.55, ph = h * 0.35;
        RoundRect(cr, 10, y0, w - 20, ph, 12);
        FillVertical(cr, y0, y0 + ph, Hex(0xE8D0A0), Hex(0xC8A870), 1, true);
        Stroke(cr, 2, pal::DarkBrown);
        cairo_save(cr);
        RoundRect(cr, 10, y0, w - 20, ph, 12);
        cairo_clip(cr);
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 9; ++i) {
                double sx = 12 + i * 20 + (r % 2) * 10, sy = y0 + 2 + r * ph / 4;
                RoundRect(cr, sx, sy, 17, ph / 4 - 3, 4);
                SetColor(cr, Mix(Hex(0xF2DEB4), Hex(0xC8A070), Hash01(i, r, 9) * 0.8));
                cairo_fill(cr);
            }
        cairo_restore(cr);
        double cx = w / 2, cy = y0 + ph * 0.45;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, w * 0.14, 0, 2 * M_PI);
        cairo_restore(cr);
        FillVertical(cr, cy - 10, cy + 10, Hex(0xB8ACA0), Hex(0x7A6E62), 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy - 1);
        cairo_scale(cr, 1, 0.4);
        cairo_arc(cr, 0, 0, w * 0.09, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, pal::DeepSky);
        cairo_fill(cr);
    });
    t.Face("IMAGE_GUI_Bt_Build", "bt_build_wide.png", 140, 44, "Build", pal::Leaf, 0);
    t.Face("IMAGE_GUI_Bt_Build_ON", "bt_build_wide_on.png", 140, 44, "Build", pal::Leaf, 1);
    t.Face("IMAGE_GUI_BT_BUILD_LOCKED", "bt_build_wide_locked.png", 140, 44, "Build", pal::Leaf, 3);
    t.Face("IMAGE_GUI_BT_BUILD_FUNDS", "bt_build_wide_funds.png", 140, 44, "No coins", pal::Terracotta, 3);
    for (const std::string& m : IdFamily("IMAGE_GUI_N").members)
        t.Add("IMAGE_GUI_N" + m, "n" + m + ".png", 40, 40,
              [m](cairo_t* cr, int, double w, double h) {
                  cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
                  FillRadial(cr, w * 0.4, h * 0.4, w * 0.6, Lighter(pal::Rose, 0.3), Darker(pal::Rose, 0.2), 1, 1,
                             true);
                  Stroke(cr, 2, pal::DarkBrown);
                  Caption(cr, "x" + m, w / 2, h / 2, h * 0.5, pal::Cream, pal::DarkBrown, 2.5);
              });
}

void AddVillagerPictures(TPictureTable& t) {
    // Villagers (8 directions) and their thought bubbles (6 frames).
    t.Enter("Village", "data/img/villagers");
    const char* villagers[] = {"RED",    "GREEN", "BLUE",  "YELLOW",       "PURPLE", "BROWN",       "SKY",
                               "PARAZITE", "ORBUS", "YETI", "BROWNIE_FULL", "ELITE",  "BROWNIE", "BROWNIE_GOOD"};
    for (int i = 0; i < 14; ++i) {
        std::string name = villagers[i];
        std::string id = i < 7 ? "IMAGE_VILLAGE_CREATURE_" + name : "IMAGE_VILLAGE_" + name;
        std::string file = Lower(name);
        TRgb c = VillagerColour(i);
        t.Anim(id, "villager_" + file + ".png", 48, 48, 8, -1,
               [c](cairo_t* cr, int f, double w, double h) { Villager(cr, w, h, c, f); }).midhandle = true;
    }
    struct {
        const char* id;
        const char* sym;
        uint32_t c;
    } moods[] = {{"IMAGE_EM_HAPPY", "smile", 0xF7CB3A}, {"IMAGE_EM_HOME", "house", 0xEB7D2F},
                 {"IMAGE_EM_QUEST", "question", 0x2FA39A}, {"IMAGE_EM_TAVERN", "mug", 0xF4B844},
                 {"IMAGE_EM_TREES", "tree", 0x7DBF4A}, {"IMAGE_EM_UNHAPPY", "frown", 0x8CD2F0},
                 {"IMAGE_EM_MARKET", "coin", 0xF7CB3A}, {"IMAGE_EM_SCHOOL", "book", 0x3C8DC9},
                 {"IMAGE_EM_TELESCOPE", "telescope", 0x9B59B6}, {"IMAGE_EM_MAGIC", "star", 0xA64CD0},
                 {"IMAGE_EM_SLEEP", "moon", 0xF3DDA8}};
    for (auto& m : moods) {
        std::string sym = m.sym, file = Lower(std::string(m.id).substr(9));
        TRgb c = Hex(m.c);
        t.Anim(m.id, "em_" + file + ".png", 48, 48, 6, 120, [sym, c](cairo_t* cr, int f, double w, double h) {
            double k = std::min(1.0, 0.4 + f * 0.15);
            cairo_save(cr);
            cairo_translate(cr, w / 2, h);
            cairo_scale(cr, k, k);
            cairo_translate(cr, -w / 2, -h);
            Bubble(cr, w, h, true);
            Symbol(cr, sym, w / 2, h * 0.4, w * 0.5, c);
            cairo_restore(cr);
        }).midhandle = true;
    }
}
