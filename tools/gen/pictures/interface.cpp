// The shared interface: the loading screen, pointers, message box, options
// and sliders, the in-game menu, the trophies and the front end's shared
// pictures.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"
#include "manifest/manifest.h"

namespace {

void Cursor(cairo_t* cr, double w, double h, TRgb c, bool hand) {
    if (hand) {
        cairo_move_to(cr, 4, 2);
        Symbol(cr, "hammer", w / 2, h / 2, w * 0.8, c);
        return;
    }
    Polygon(cr, {{2, 2}, {2, h * 0.8}, {w * 0.25, h * 0.62}, {w * 0.42, h * 0.95}, {w * 0.55, h * 0.88},
                 {w * 0.4, h * 0.57}, {w * 0.7, h * 0.55}});
    FillVertical(cr, 0, h, Lighter(c, 0.4), Darker(c, 0.15), 1, true);
    Stroke(cr, 1.8, pal::Ink);
}

}  // namespace

void AddLoadingPictures(TPictureTable& t) {
    // ---- Loading screen (drawn at fixed places: the empty bar's slot lies
    // where the full bar is drawn).
    t.Enter("Init", "data/img/gui/loading");
    t.Add("IMAGE_LOADING_EMPTY", "loading_empty.png", 406, 120, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        Inset(cr, 101, 56, 204, 28, 12);
        Caption(cr, "Lumo", w / 2, 32, 28, pal::Orange, pal::DarkBrown, 4);
    });
    t.Add("IMAGE_LOADING_FULL", "loading_full.png", 200, 24, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 0, 0, w, h, 11);
        FillVertical(cr, 0, h, Lighter(pal::Leaf, 0.4), pal::Moss, 1, true);
        Stroke(cr, 1.5, Darker(pal::Moss, 0.4));
        RoundRect(cr, 6, 3, w - 12, h * 0.35, 5);
        SetColor(cr, pal::White, 0.4);
        cairo_fill(cr);
    });
    t.Label("IMAGE_LOADING_TEXT", "loading_text.png", 188, 40, "Loading...", pal::Cream, 0.7, 10);
}

void AddInterfacePictures(TPictureTable& t) {
    // ---- Shared interface: pointers, message box, options, sliders.
    t.Enter("Init", "data/img/gui");
    t.Add("IMAGE_GUI_CURSOR_01", "cursor_01.png", 32, 32,
          [](cairo_t* cr, int, double w, double h) { Cursor(cr, w, h, pal::Honey, false); }).hx = 2;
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
            Caption(cr, text, x + CaptionWidth(cr, text, 20) / 2, y, 20, pal::DarkBrown, pal::Cream, 0.0);
        };
        for (auto& l : labels) left(l.text, 57, l.y);
        left("Full screen", 92, 321);
        left("Game pointer", 92, 366);
    });
    t.Button("IMAGE_GUI_BT_OK", "bt_ok.png", 120, 44, "OK", pal::Leaf);
    t.Button("IMAGE_GUI_BT_CANCEL", "bt_cancel.png", 120, 44, "Cancel", pal::Terracotta);
    t.Button("IMAGE_GUI_BT_CREDITS", "bt_credits.png", 100, 36, "Credits", pal::Teal);
    t.Face("IMAGE_GUI_BT_CREDITS_OFF", "bt_credits_off.png", 100, 36, "Credits", pal::Teal, 3);
    t.Button("IMAGE_GUI_BT_YES", "bt_yes.png", 120, 44, "Yes", pal::Leaf);
    t.Button("IMAGE_GUI_BT_NO", "bt_no.png", 120, 44, "No", pal::Terracotta);
    t.Add("IMAGE_GUI_SCROLL_EMPTY", "scroll_empty.png", 230, 16, [](cairo_t* cr, int, double w, double h) {
        Inset(cr, 1, 1, w - 2, h - 2, 7);
    });
    t.Add("IMAGE_GUI_SCROLL_FULL", "scroll_full.png", 230, 16, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 7);
        FillVertical(cr, 0, h, Lighter(pal::Orange, 0.3), pal::Terracotta, 1, true);
        Stroke(cr, 1.5, pal::DarkBrown);
    });
    for (int on = 0; on < 2; ++on) {
        t.Add(on ? "IMAGE_GUI_SCROLL_MARKER_ON" : "IMAGE_GUI_SCROLL_MARKER_OFF",
              on ? "scroll_marker_on.png" : "scroll_marker_off.png", 28, 30, [on](cairo_t* cr, int, double w, double h) {
                  RoundButton(cr, w, h, "", on ? pal::Gold : pal::Honey, on ? 1 : 0);
              });
    }
    for (int on = 0; on < 2; ++on) {
        t.Add(on ? "IMAGE_GUI_CHECKBOX_ON" : "IMAGE_GUI_CHECKBOX_OFF", on ? "checkbox_on.png" : "checkbox_off.png", 32,
              32, [on](cairo_t* cr, int, double w, double h) {
                  Inset(cr, 3, 3, w - 6, h - 6, 7);
                  if (on) Symbol(cr, "tick", w / 2, h / 2, w * 0.8, pal::Leaf);
              });
    }
    // The story and tutorial bubble. The dialog prints 20 px in from its top
    // left corner, 220 px wide; the body (148 px high) holds five lines of
    // its font above the tail (the data checker's text-fit check).
    t.Add("IMAGE_GUI_DIALOG_CLOUD", "dialog_cloud.png", 260, 176, [](cairo_t* cr, int, double w, double h) {
        const double bh = 148;
        cairo_new_path(cr);
        RoundRect(cr, 2, 2, w - 4, bh - 2, 22);
        cairo_move_to(cr, w * 0.22, bh - 2);
        cairo_line_to(cr, w * 0.14, h - 3);
        cairo_line_to(cr, w * 0.4, bh - 2);
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        FillVertical(cr, 0, h, pal::White, pal::Cream, 1, true);
        Stroke(cr, 2.5, pal::DarkBrown);
        // The tail opens into the body: no border across its mouth.
        Polygon(cr, {{w * 0.22 + 3, bh - 4}, {w * 0.4 - 5, bh - 4}, {w * 0.4 - 7, bh + 1.5}, {w * 0.22 + 2, bh + 1.5}});
        FillVertical(cr, 0, h, pal::White, pal::Cream);
    });
    t.Add("IMAGE_GUI_HIGHLIGHT", "highlight.png", 64, 64,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, pal::Gold, 0.8); }).midhandle = true;
    t.Add("IMAGE_GUI_RED_SCREEN", "red_screen.png", 800, 600, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, w * 0.65);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.1, 0.05, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.1, 0.05, 0.6);
        FillWith(cr, p);
    });
}

namespace {

// The help page: a title band, five illustrated rows, a footer, and room at
// the bottom for the OK button.
void HelpPage(cairo_t* cr, double w, double h) {
    Board(cr, w, h, "");
    Caption(cr, "How to play", w / 2, 38, 30, pal::Honey, pal::DarkBrown, 4);
    struct {
        const char* symbol;
        uint32_t colour;
        const char* line1;
        const char* line2;
    } rows[] = {
        {"down", 0xEB7D2F, "Steer the claw with the mouse;", "a left click drops the crate."},
        {"back", 0x2FA39A, "A right click swaps the colour of the crate", "in the claw with the next one's."},
        {"star", 0xF7CB3A, "Three or more touching crates of a colour", "pop and set their lights free."},
        {"heart", 0xE85D6A, "Clear the pit of every crate, brick and nest", "to win; some levels first want a full meter."},
        {"bolt", 0xD04030, "Crates above the red line for 8 seconds lose", "the level. Normal mode also has a clock."},
        {"gem", 0x5FD0A8, "Bonus crates: blasts, treasure, bombs,", "ice, time freeze, resize and the ray."},
    };
    constexpr int kRows = sizeof(rows) / sizeof(rows[0]);
    for (int i = 0; i < kRows; ++i) {
        const double top = 66 + i * 66, mid = top + 30;
        RoundRect(cr, 34, top, w - 68, 60, 10);
        SetColor(cr, pal::White, 0.35);
        cairo_fill(cr);
        cairo_arc(cr, 70, mid, 24, 0, 2 * M_PI);
        FillRadial(cr, 64, mid - 7, 32, pal::Cream, pal::Parchment, 1, 1, true);
        Stroke(cr, 2, pal::Brown);
        Symbol(cr, rows[i].symbol, 70, mid, 34, Hex(rows[i].colour));
        const double textX = (110 + w - 40) / 2;  // between the symbol and the row's end
        Caption(cr, rows[i].line1, textX, mid - 11, 15, pal::Ink, pal::White, 1, true);
        Caption(cr, rows[i].line2, textX, mid + 11, 15, pal::Ink, pal::White, 1, true);
    }
    // Dark on the parchment, plain, to read as easily as the rows.
    Caption(cr, "Coins build the village between levels", w / 2, 482, 18, pal::DarkBrown, pal::DarkBrown, 0);
}

// The room's window, clear inside (screen coordinates).
constexpr double kWinX = 440, kWinY = 90, kWinW = 320, kWinH = 331;

void TrophyRoomWall(cairo_t* cr, double w, double h) {
    // Warm plaster with a faint diamond pattern, the window cut out of it.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, kWinX + kWinW, kWinY, -kWinW, kWinH);  // reversed: a hole
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex(0xE9C98E), Hex(0xCFA36A));
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 22; ++col) {
            const double cx = col * 40 + (row % 2) * 20, cy = row * 40;
            Polygon(cr, {{cx, cy - 6}, {cx + 6, cy}, {cx, cy + 6}, {cx - 6, cy}});
            SetColor(cr, Hex(0xB9834A), 0.18);
            cairo_fill(cr);
        }
    // A wainscot of dark boards under the window, where the description reads.
    Planks(cr, -10, 452, w + 20, h - 452 + 10, 0, Hex(0x7A4A26), 9, true);
    cairo_rectangle(cr, 0, 446, w, 10);
    FillVertical(cr, 446, 456, Hex(0x9A6233), Hex(0x5E3518));
    cairo_restore(cr);
    // The window's casing, its sill and two tied-back curtains.
    const double b = 14;
    RoundRect(cr, kWinX - b, kWinY - b, kWinW + 2 * b, kWinH + 2 * b, 8);
    cairo_rectangle(cr, kWinX + kWinW, kWinY, -kWinW, kWinH);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, kWinY - b, kWinY + kWinH + b, Hex(0xA8703C), Hex(0x6E4220), 1.0, true);
    Stroke(cr, 2, pal::DarkBrown);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    RoundRect(cr, kWinX - 26, kWinY + kWinH + 6, kWinW + 52, 16, 5);
    FillVertical(cr, kWinY + kWinH + 6, kWinY + kWinH + 22, Hex(0xB47A42), Hex(0x6E4220), 1.0, true);
    Stroke(cr, 1.5, pal::DarkBrown);
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? kWinX + kWinW + b : kWinX - b, dir = side ? -1 : 1;
        cairo_move_to(cr, x0 - dir * 18, kWinY - b - 6);
        cairo_line_to(cr, x0 + dir * 58, kWinY - b - 6);
        cairo_curve_to(cr, x0 + dir * 40, kWinY + 90, x0 + dir * 10, kWinY + 150, x0 + dir * 16, kWinY + 210);
        cairo_curve_to(cr, x0 + dir * 30, kWinY + 260, x0 + dir * 10, kWinY + 320, x0 - dir * 6, kWinY + kWinH + 20);
        cairo_line_to(cr, x0 - dir * 18, kWinY + kWinH + 20);
        cairo_close_path(cr);
        FillVertical(cr, kWinY - b, kWinY + kWinH + 20, Hex(0xC8413A), Hex(0x8E2A2A), 1.0, true);
        Stroke(cr, 1.5, Hex(0x5E1A1A));
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, x0 - dir * 8 + dir * k * 12, kWinY - b);
            cairo_curve_to(cr, x0 + dir * k * 8, kWinY + 100, x0 + dir * k * 3, kWinY + 200, x0 - dir * 4,
                           kWinY + kWinH + 10);
            Stroke(cr, 1.2, Hex(0x6E1E1E), 0.5);
        }
        cairo_arc(cr, x0 + dir * 14, kWinY + 212, 7, 0, 2 * M_PI);  // the tie
        FillRadial(cr, x0 + dir * 12, kWinY + 210, 8, pal::Gold, Darker(pal::Gold, 0.4));
    }
    // The curtain rail across the top.
    RoundRect(cr, kWinX - 60, kWinY - b - 14, kWinW + 120, 10, 5);
    FillVertical(cr, kWinY - b - 14, kWinY - b - 4, Hex(0xD9B25A), Hex(0x8A6420), 1.0, true);
    Stroke(cr, 1, pal::DarkBrown);
}

void TrophyFrame(cairo_t* cr, double w, double h) {
    // A carved border 26 pixels wide with a clear inside, and a broad rail
    // along the bottom that carries Back (left) and a name plate (right).
    const double b = 26, rail = 96;
    RoundRect(cr, 2, 2, w - 4, h - 4, 18);
    RoundRect(cr, b, b, w - 2 * b, h - b - rail, 10);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, 0, h, Hex(0xB07636), Hex(0x7A4A22), 1.0, true);
    Stroke(cr, 3, pal::DarkBrown);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Carving: a bead along the outer and the inner edge, leaves at the corners.
    RoundRect(cr, 9, 9, w - 18, h - 18, 13);
    Stroke(cr, 2, Hex(0xE0A860), 0.6);
    RoundRect(cr, b - 6, b - 6, w - 2 * b + 12, h - b - rail + 12, 12);
    Stroke(cr, 2, Hex(0x4E2A10), 0.7);
    for (int i = 0; i < 4; ++i) {
        const double cx = (i % 2) ? w - 16 : 16, cy = (i / 2) ? h - 16 : 16;
        Symbol(cr, "clover", cx, cy, 22, Hex(0xD9A04E));
    }
    for (int i = 0; i < 14; ++i) {  // notches along the sides
        const double y = b + 20 + i * 32;
        for (double x : {8.0, w - 8.0}) {
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            SetColor(cr, Hex(0x4E2A10), 0.6);
            cairo_fill(cr);
        }
    }
    // The name plate.
    const double px = 150, py = h - rail + 6, pw = w - px - 22, ph = rail - 30;
    RoundRect(cr, px, py, pw, ph, 10);
    FillRadial(cr, px + pw / 2, py + ph / 2, pw * 0.6, Hex(0xF6D77A), Hex(0xB8862E), 1, 1, true);
    Stroke(cr, 2, Hex(0x6E4A10));
    Caption(cr, "Trophies", px + pw / 2, py + ph / 2, 26, Hex(0x6E3A10), Hex(0xFFF2C0), 2);
}

void TrophyView(cairo_t* cr, double w, double h, bool snow) {
    // Only the land: the room draws the day's sky and clouds above it.
    const TRgb far = snow ? Hex(0xB9D2E8) : Hex(0xE2A868), mid = snow ? Hex(0xE2EEF8) : Hex(0xEFBE72),
               near = snow ? Hex(0xFAFDFF) : Hex(0xF6D08A), shade = snow ? Hex(0x9BB8D2) : Hex(0xC0803E);
    cairo_move_to(cr, 0, h * 0.52);
    for (int i = 0; i <= 8; ++i) {  // distant hills
        const double x = w * i / 8.0, y = h * (0.46 + 0.1 * Hash01(i, 1, snow ? 5 : 3));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.4, h, far, shade, 0.9);
    cairo_move_to(cr, 0, h * 0.7);
    cairo_curve_to(cr, w * 0.25, h * 0.58, w * 0.5, h * 0.78, w * 0.75, h * 0.64);
    cairo_curve_to(cr, w * 0.88, h * 0.58, w * 0.95, h * 0.62, w, h * 0.66);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.58, h, mid, shade);
    cairo_move_to(cr, 0, h * 0.86);
    cairo_curve_to(cr, w * 0.3, h * 0.78, w * 0.6, h * 0.92, w, h * 0.82);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.78, h, near, mid);
    // A few trees on the middle ridge: palms in the desert, firs in the snow.
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.12 + 0.24 * i + 0.06 * Hash01(i, 2, 9)), y = h * (0.66 + 0.04 * Hash01(i, 3, 9));
        if (snow) {
            Polygon(cr, {{x, y - 34}, {x + 14, y}, {x - 14, y}});
            FillVertical(cr, y - 34, y, Hex(0x3E7A5A), Hex(0x2A5A40));
            Polygon(cr, {{x, y - 34}, {x + 6, y - 20}, {x - 6, y - 20}});
            SetColor(cr, pal::White, 0.9);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 2, y - 14, x + 6, y - 24, x + 4, y - 34);
            Stroke(cr, 3, Hex(0x8A5A2A));
            for (int k = 0; k < 5; ++k) {
                const double a = -M_PI + k * M_PI / 4;
                cairo_move_to(cr, x + 4, y - 34);
                cairo_curve_to(cr, x + 4 + 8 * std::cos(a), y - 40, x + 4 + 14 * std::cos(a), y - 34 + 6 * std::sin(a) + 8,
                               x + 4 + 16 * std::cos(a), y - 30);
                Stroke(cr, 3, Hex(0x3F8A3A));
            }
        }
    }
}

}  // namespace

void AddGameMenuPictures(TPictureTable& t) {
    // ---- In-game menu.
    t.Enter("Init", "data/img/gui/gamemenu");
    // The five buttons stand 47 pixels in from the left, from 45 to 311
    // pixels down: the board frames them evenly, with no title to cover.
    t.Add("IMAGE_GAMEMENU_MESSAGE_BOX", "gamemenu_box.png", 294, 356,
          [](cairo_t* cr, int, double w, double h) { Board(cr, w, h, ""); });
    t.Button("IMAGE_GAMEMENU_BT_RESUME", "bt_resume.png", 200, 46, "Resume", pal::Leaf);
    t.Button("IMAGE_GAMEMENU_BT_OPTIONS", "bt_options.png", 200, 46, "Options", pal::Teal);
    t.Button("IMAGE_GAMEMENU_BT_TOISLAND", "bt_toisland.png", 200, 46, "To the island", pal::Orange);
    t.Face("IMAGE_GAMEMENU_BT_TOISLAND_LOCKED", "bt_toisland_locked.png", 200, 46, "To the island", pal::Orange, 3);
    t.Button("IMAGE_GAMEMENU_BT_HELP", "bt_help.png", 200, 46, "Help", pal::Honey);
    t.Button("IMAGE_GAMEMENU_BT_MAINMENU", "bt_mainmenu.png", 200, 46, "Main menu", pal::Terracotta);
    t.Add("IMAGE_GAMEMENU_HELP_FRAME", "help_frame.png", 544, 570,
          [](cairo_t* cr, int, double w, double h) { HelpPage(cr, w, h); });
}

void AddTrophyPictures(TPictureTable& t) {
    // ---- Trophies (shown in the puzzle, the village and the trophy room).
    t.Enter("Init", "data/img/trophies");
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
    for (auto& tr : trophies) {
        std::string sym = tr.sym;
        TRgb c = Hex(tr.c);
        t.Add(tr.id, std::string(tr.file) + ".png", 96, 96, [sym, c](cairo_t* cr, int, double w, double h) {
            Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFF2B0), 0.6);
            Symbol(cr, sym, w / 2, h / 2, w * 0.7, c);
        }).midhandle = true;
    }
}

void AddFrontEndPictures(TPictureTable& t) {
    // ---- Shared front-end pictures used by several screens.
    t.Enter("Init", "data/img/gui");
    t.Round("IMAGE_GUI_ARROWL", "arrow_l.png", 48, 48, "left", pal::Orange, 0);
    t.Round("IMAGE_GUI_ARROWL_ON", "arrow_l_on.png", 48, 48, "left", pal::Orange, 1);
    t.Round("IMAGE_GUI_ARROWR", "arrow_r.png", 48, 48, "right", pal::Orange, 0);
    t.Round("IMAGE_GUI_ARROWR_ON", "arrow_r_on.png", 48, 48, "right", pal::Orange, 1);
    t.Round("IMAGE_GUI_Cross", "cross.png", 40, 40, "cross", pal::Terracotta, 0);
    t.Round("IMAGE_GUI_Cross_ON", "cross_on.png", 40, 40, "cross", pal::Terracotta, 1);
    // The trophy room: a wall with a window onto the village (clear, so the
    // sky and the backdrop show through), a carved frame over the trophies
    // with a clear inside and Back on its bottom rail, and the two views.
    t.Add("IMAGE_GUI_TROPHY_ROOM", "trophy_room.png", 800, 600,
          [](cairo_t* cr, int, double w, double h) { TrophyRoomWall(cr, w, h); });
    t.Add("IMAGE_GUI_TROPHY_FRAME", "trophy_frame.png", 400, 600,
          [](cairo_t* cr, int, double w, double h) { TrophyFrame(cr, w, h); });
    t.Add("IMAGE_GUI_TROPHY_BACK_01", "trophy_back_01.png", 320, 232,
          [](cairo_t* cr, int, double w, double h) { TrophyView(cr, w, h, false); });
    t.Add("IMAGE_GUI_TROPHY_BACK_02", "trophy_back_02.png", 320, 232,
          [](cairo_t* cr, int, double w, double h) { TrophyView(cr, w, h, true); });
    t.Button("IMAGE_GUI_BUTTON_BACK", "bt_back.png", 120, 44, "Back", pal::Teal);
    // The tally: its counts are right-aligned to x 290 on rows whose tops are
    // 99, 133, 169, 207 and 329, the labels are drawn about their centres at
    // the left of those rows, the clock's face covers (219..293, 259..333) and
    // OK stands at y 395. The coin row reaches down to 275, below the clock's
    // top, so one inset holds every row and the groove between the counts and
    // the time bonus stops short of the clock.
    t.Add("IMAGE_COMPLETE_FRAME", "complete_frame.png", 332, 488, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Level complete!");
        Inset(cr, 22, 90, w - 44, 280, 12);
        cairo_move_to(cr, 34, 278);
        cairo_line_to(cr, 206, 278);
        Stroke(cr, 1.5, Darker(pal::Parchment, 0.45));
        cairo_move_to(cr, 34, 279.5);
        cairo_line_to(cr, 206, 279.5);
        Stroke(cr, 1.5, Lighter(pal::Parchment, 0.5));
    });
    struct {
        const char* id;
        const char* file;
        const char* text;
    } rows[] = {{"IMAGE_SCORE", "label_score.png", "Score"},
                {"IMAGE_COMBOS", "label_combos.png", "Combos"},
                {"IMAGE_MAX_COMBO", "label_max_combo.png", "Max combo"},
                {"IMAGE_ORBICS", "label_orbics.png", "Lights"},
                {"IMAGE_TIME_BONUS", "label_time_bonus.png", "Time bonus"},
                {"IMAGE_TOTAL_SCORE", "label_total_score.png", "Total"}};
    for (auto& l : rows) t.Label(l.id, l.file, 130, 32, l.text, pal::Honey).midhandle = true;
    // Drawn about its centre at 330 less its width: 100 wide, "No" stands
    // centred at x 280, clear of the inset's right edge at 310.
    t.Label("IMAGE_NO", "label_no.png", 100, 32, "No", pal::Terracotta).midhandle = true;
    // The coin stands 14 pixels below the picture's centre, level with the
    // coin count beside it.
    t.Add("IMAGE_COINS", "label_coins.png", 40, 68, [](cairo_t* cr, int, double w, double h) {
        Glow(cr, w / 2, h / 2 + 14, w / 2, pal::Gold, 0.35);
        Symbol(cr, "coin", w / 2, h / 2 + 14, w * 0.85, pal::Gold);
    }).midhandle = true;
    t.Label("IMAGE_HURRY", "label_hurry.png", 420, 90, "Hurry up!", pal::Honey).midhandle = true;
    t.Add("IMAGE_STAR", "star.png", 32, 32, [](cairo_t* cr, int, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, pal::Gold, 0.5);
        Symbol(cr, "star", w / 2, h / 2, w * 0.85, pal::Gold);
    }).midhandle = true;
    // The stamp across a finished island on the map.
    t.Add("IMAGE_COMPLETED", "label_completed.png", 220, 72, [](cairo_t* cr, int, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.12);
        RoundRect(cr, -w * 0.44, -h * 0.3, w * 0.88, h * 0.6, 8);
        SetColor(cr, pal::Cream, 0.85);
        cairo_fill_preserve(cr);
        Stroke(cr, 4, pal::Terracotta);
        RoundRect(cr, -w * 0.41, -h * 0.24, w * 0.82, h * 0.48, 6);
        Stroke(cr, 1.5, pal::Terracotta);
        Caption(cr, "COMPLETED", 0, 0, h * 0.3, pal::Terracotta, pal::Cream, 2);
        cairo_restore(cr);
    }).midhandle = true;
    // The game-over sign hangs in the middle of a clear screen; RETRY and
    // SKIP sit on its lower edge, the skips left under SKIP.
    t.Add("IMAGE_GAMEOVER", "gameover.png", 800, 600, [](cairo_t* cr, int, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, 130, 60);
        Board(cr, 540, 520, "Game over");
        Creature(cr, 270, 230, 70, 64, Hex(0x5FA8E0), 0, 0.3, 2);
        cairo_restore(cr);
        for (int s = -1; s <= 1; s += 2) {
            cairo_rectangle(cr, w / 2 + s * 200 - 3, 0, 6, 64);
            FillVertical(cr, 0, 64, Hex(0xC8A070), pal::Brown);
        }
    });
    // Said for every way a level can be lost: the clock and the red line.
    t.Label("IMAGE_GAMEOVER_TEXT_01", "gameover_text_01.png", 480, 80, "The lights got away!", pal::Honey)
        .midhandle = true;
    for (const std::string& m : IdFamily("IMAGE_SKIP").members)
        t.Label("IMAGE_SKIP" + m, "skip" + m + ".png", 110, 30, m + " left", pal::Cream).midhandle = true;
}
