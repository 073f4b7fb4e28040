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
        {"star", 0xF7CB3A, "Three or more touching crates of a colour", "pop and set their lights free."},
        {"heart", 0xE85D6A, "Fill the meter with freed lights,", "or clear the whole pile, to win."},
        {"bolt", 0xD04030, "Crates above the red line for 8 seconds lose", "the level. Normal mode also has a clock."},
        {"gem", 0x5FD0A8, "Bonus crates: blasts, treasure, bombs,", "ice, time freeze, resize and the ray."},
    };
    for (int i = 0; i < 5; ++i) {
        double top = 70 + i * 80;
        RoundRect(cr, 34, top, w - 68, 70, 10);
        SetColor(cr, pal::White, 0.35);
        cairo_fill(cr);
        cairo_arc(cr, 70, top + 35, 26, 0, 2 * M_PI);
        FillRadial(cr, 64, top + 28, 34, pal::Cream, pal::Parchment, 1, 1, true);
        Stroke(cr, 2, pal::Brown);
        Symbol(cr, rows[i].symbol, 70, top + 35, 36, Hex(rows[i].colour));
        const double textX = (110 + w - 40) / 2;  // between the symbol and the row's end
        Caption(cr, rows[i].line1, textX, top + 24, 15, pal::Ink, pal::White, 1, true);
        Caption(cr, rows[i].line2, textX, top + 47, 15, pal::Ink, pal::White, 1, true);
    }
    Caption(cr, "Coins build the village between levels", w / 2, 482, 18, pal::Cream, pal::DarkBrown, 3);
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
    t.BoardPic("IMAGE_GUI_TROPHY_ROOM", "trophy_room.png", 700, 500, "Trophies");
    t.Add("IMAGE_GUI_TROPHY_FRAME", "trophy_frame.png", 120, 120, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 4, 4, w - 8, h - 8, 14);
        FillRadial(cr, w / 2, h / 2, w * 0.6, pal::Cream, pal::Parchment, 1, 1, true);
        Stroke(cr, 4, pal::Brown);
    });
    t.Add("IMAGE_GUI_TROPHY_BACK_01", "trophy_back_01.png", 120, 120,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE9A0), 0.8); });
    t.Add("IMAGE_GUI_TROPHY_BACK_02", "trophy_back_02.png", 120, 120,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xA0D8FF), 0.8); });
    t.Button("IMAGE_GUI_BUTTON_BACK", "bt_back.png", 120, 44, "Back", pal::Teal);
    // The tally: its counts are right-aligned to x 290 on rows whose tops are
    // 99, 133, 169, 207 and 329, the labels are drawn about their centres at
    // the left of those rows, the clock sits at (228, 267) and OK at y 395.
    t.Add("IMAGE_COMPLETE_FRAME", "complete_frame.png", 332, 488, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Level complete!");
        Inset(cr, 22, 90, w - 44, 190, 12);
        Inset(cr, 22, 290, w - 44, 80, 12);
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
    t.Label("IMAGE_NO", "label_no.png", 60, 32, "No", pal::Terracotta).midhandle = true;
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
