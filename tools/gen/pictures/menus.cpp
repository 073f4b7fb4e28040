// The main menu, the scores, the level select, game over and the credits.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"

namespace {

// A sunken field in a board's parchment face.
void Well(cairo_t* cr, double x, double y, double w, double h) {
    RoundRect(cr, x, y, w, h, 10);
    FillVertical(cr, y, y + h, Hex(0x6E4A2C), Hex(0x8A623C), 1, true);
    Stroke(cr, 2, pal::DarkBrown, 0.8);
    RoundRect(cr, x + 2, y + h - 4, w - 4, 3, 1.5);
    SetColor(cr, pal::White, 0.18);
    cairo_fill(cr);
}

}  // namespace

void AddMainMenuPictures(TPictureTable& t) {
    // ---- Main menu.
    t.Enter("Menu", "data/img/gui/main_menu");
    // The foreground over the sky: clear above the hills, so the clouds and
    // the zeppelin pass behind them; light sand under the player link, a
    // shaded rock in the lower right under the eye and the version text.
    t.Add("IMAGE_MAINMENU_LAYER", "layer.png", 800, 600, [](cairo_t* cr, int, double w, double h) {
        // Far hills.
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, 360);
        cairo_curve_to(cr, 120, 320, 220, 345, 320, 350);
        cairo_curve_to(cr, 430, 356, 560, 318, 680, 335);
        cairo_curve_to(cr, 740, 343, 780, 350, w, 345);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        FillVertical(cr, 320, 460, Hex(0xB9C98A), Hex(0x8FA862));
        // Near dunes.
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, 430);
        cairo_curve_to(cr, 150, 400, 260, 440, 400, 445);
        cairo_curve_to(cr, 540, 450, 660, 410, w, 425);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        FillVertical(cr, 400, h, Hex(0xE8C27A), Hex(0xC99A52));
        for (int i = 0; i < 14; ++i) {
            const double bx = 30 + i * 57 + Hash01(i, 1, 46) * 20, by = 440 + Hash01(i, 2, 46) * 30;
            if (bx > 250 && bx < 560) continue;  // the board column stays clear
            Lump(cr, bx, by, 22, 14, 6, 0.25, 46 + i, by + 8);
            SetColor(cr, Hex(0x6E9A3E));
            cairo_fill(cr);
        }
        // Light sand under the player link.
        cairo_save(cr);
        cairo_translate(cr, 415, 585);
        cairo_scale(cr, 1, 0.22);
        cairo_arc(cr, 0, 0, 190, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, Hex(0xF6E4B8), 0.9);
        cairo_fill(cr);
        // A dark rock in the lower right corner, home of the eye.
        cairo_move_to(cr, 660, h);
        cairo_curve_to(cr, 665, 520, 700, 480, 745, 478);
        cairo_curve_to(cr, 785, 478, w, 500, w, 520);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        FillVertical(cr, 478, h, Hex(0x6A5A4E), Hex(0x3A3029));
    });
    t.Add("IMAGE_MAINMENU_ROPE", "rope.png", 32, 8, [](cairo_t* cr, int, double w, double h) {
        // u runs along the rope: twists across it.
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Hex(0xE2B878), Hex(0x8A5C30));
        for (int i = -1; i < 5; ++i) {
            cairo_move_to(cr, i * 8, h);
            cairo_line_to(cr, i * 8 + 6, 0);
        }
        Stroke(cr, 1.4, pal::DarkBrown, 0.55);
    });
    t.Add("IMAGE_MAINMENU_LIGHT", "light.png", 320, 256, [](cairo_t* cr, int, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 1, h / w);
        Glow(cr, 0, 0, w / 2, Hex(0xFFE9A0), 0.9);
        cairo_restore(cr);
    });
    TPicture& bead = t.Add("IMAGE_MAINMENU_BON", "bon.png", 32, 32, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, 20, 9, 0, 2 * M_PI);
        FillRadial(cr, w / 2 - 3, 17, 11, Hex(0xF0A060), Hex(0x9A3A1E), 1, 1, true);
        Stroke(cr, 1.5, pal::DarkBrown);
        cairo_arc(cr, w / 2 - 3, 16, 2.5, 0, 2 * M_PI);
        SetColor(cr, pal::White, 0.7);
        cairo_fill(cr);
    });
    bead.hx = 0;
    bead.hy = 20;
    // Drawn from (713, 542): 32 high, it ends above the version text at y 575.
    t.Anim("IMAGE_MAINMENU_EYE", "eye.png", 56, 32, 8, 70, [](cairo_t* cr, int f, double w, double h) {
        double open = std::fabs(std::cos(f * M_PI / 7));
        EllipsePath(cr, w / 2, h / 2, w * 0.4, h * 0.4 * std::max(0.08, open));
        SetColor(cr, pal::White);
        cairo_fill_preserve(cr);
        Stroke(cr, 2.5, pal::Ink);
        if (open > 0.3) {
            cairo_arc(cr, w / 2, h / 2, h * 0.16 * open, 0, 2 * M_PI);
            SetColor(cr, pal::Ink);
            cairo_fill(cr);
        }
    });
    t.Add("IMAGE_MAINMENU_LOGO", "logo.png", 440, 160, [](cairo_t* cr, int, double w, double h) {
        // An oval glow that fades out inside the picture's edges.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 1, h / w);
        Glow(cr, 0, 0, w * 0.49, Hex(0xFFE0A0), 0.6);
        cairo_restore(cr);
        Caption(cr, "Lumo", w / 2, h * 0.45, h * 0.62, pal::Honey, pal::DarkBrown, 8);
        Caption(cr, "the orbs of Fenwold", w / 2, h * 0.86, h * 0.14, pal::Cream, pal::DarkBrown, 3);
    });
    t.Add("IMAGE_MAINMENU_ZEPPELIN", "zeppelin.png", 200, 110,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 0.3); });
    // The sign boards: textured quads, so power-of-two frames; the board
    // fills the frame so that it lines up with its particles.
    struct {
        const char* id;
        const char* file;
        const char* text;
        uint32_t c;
    } boards[] = {{"IMAGE_MAINMENU_BUTTON_START", "bt_start.png", "Play", 0x7DBF4A},
                  {"IMAGE_MAINMENU_BUTTON_OPTIONS", "bt_options.png", "Options", 0x2FA39A},
                  {"IMAGE_MAINMENU_BUTTON_SCORES", "bt_scores.png", "Scores", 0xF4B844},
                  {"IMAGE_MAINMENU_BUTTON_QUIT", "bt_quit.png", "Quit", 0xC7532E}};
    for (auto& b : boards) t.Button(b.id, b.file, 256, 64, b.text, Hex(b.c));
    // The name box: the typed name sits centred on a sunken slot above the
    // OK button (120 wide at (70, 127)).
    t.Add("IMAGE_MAINMENU_NAME_FRAME", "name_frame.png", 260, 190, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Your name");
        Well(cr, 32, 72, w - 64, 44);
    });
    // The players: a list well 214 wide at (60, 105) for five names, the
    // arrows to its right at x 265, NEW and DELETE at y 222, OK and CANCEL
    // at y 267.
    t.Add("IMAGE_MAINMENU_USER_FRAME", "user_frame.png", 330, 340, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Players");
        Well(cr, 52, 98, 230, 120);
        RoundRect(cr, 259, 104, 48, 96, 20);
        SetColor(cr, pal::DarkBrown, 0.18);
        cairo_fill(cr);
    });
    t.Face("IMAGE_MAINMENU_BUTTON_NEW", "bt_new.png", 120, 44, "New", pal::Leaf, 0);
    t.Face("IMAGE_MAINMENU_BUTTON_DELETE", "bt_delete.png", 120, 44, "Delete", pal::Terracotta, 0);
    t.Round("IMAGE_MAINMENU_ARROW_UP", "arrow_up.png", 36, 36, "up", pal::Orange, 0);
    t.Round("IMAGE_MAINMENU_ARROW_DOWN", "arrow_down.png", 36, 36, "down", pal::Orange, 0);
    // Drawn centred on the selected name's row; 18 high, it stays clear of
    // the names in the rows above and below.
    t.Add("IMAGE_MAINMENU_SELECTOR", "selector.png", 214, 18, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 8);
        SetColor(cr, pal::Honey, 0.55);
        cairo_fill_preserve(cr);
        Stroke(cr, 2, pal::Orange);
    }).midhandle = true;
    // The mode choice: three buttons 200 wide at x 29, y 46, 96 and 146; the
    // close cross hangs on the top right corner at (220, -3).
    t.Add("IMAGE_MAINMENU_MODE_FRAME", "mode_frame.png", 258, 212, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        Caption(cr, "New game", w / 2 - 8, 28, 20, pal::Orange, pal::DarkBrown, 3);
    });
    t.Button("IMAGE_MAINMENU_BUTTON_NORMAL", "bt_normal.png", 200, 50, "Normal", pal::Orange);
    t.Button("IMAGE_MAINMENU_BUTTON_RELAXED", "bt_relaxed.png", 200, 50, "Relaxed", pal::Teal);
    t.Button("IMAGE_MAINMENU_BUTTON_LEVEL", "bt_level.png", 200, 50, "Level select", pal::Honey);
}

void AddMenuPictures(TPictureTable& t) {
    // ---- Scores, level select, game over, credits.
    t.Enter("Menu", "data/img/gui/menu");
    // The table: ranks on rows 115 to 360 from x 50 to 330, the mode caption
    // centred at (188, 100), OK at (130, 404).
    t.Add("IMAGE_SCORES_FRAME", "scores_frame.png", 380, 464, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Best scores");
        Inset(cr, 30, 112, w - 60, 285, 12);
    });
    t.Label("IMAGE_SCORES_Normal", "scores_normal.png", 160, 30, "Normal", pal::Orange).midhandle = true;
    t.Label("IMAGE_SCORES_Relaxed", "scores_relaxed.png", 160, 30, "Relaxed", pal::Teal).midhandle = true;
    t.Scene("IMAGE_LEVEL_BACK", "level_back.jpg", 800, 600, "credits2", 21);
    // The panel between the bottom pictures: the record texts above, the
    // two game-type boxes at (162, 129) and (200, 129) with their captions,
    // PLAY at (85, 171).
    t.Add("IMAGE_LEVEL_FRAME", "level_frame.png", 400, 230, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        Inset(cr, 30, 24, w - 60, 98, 10);
        Caption(cr, "Normal", 118, 145, 16, pal::Cream, pal::DarkBrown);
        Caption(cr, "Relaxed", 284, 145, 16, pal::Cream, pal::DarkBrown);
    });
    t.Add("IMAGE_LEVEL_LOCKED", "level_locked.png", 160, 160, [](cairo_t* cr, int, double w, double h) {
        // A misted-over slate with a padlock: the level behind is not open yet.
        cairo_rectangle(cr, 0, 0, w, h);
        FillRadial(cr, w / 2, h * 0.45, w * 0.7, Hex(0x5A5A78), Hex(0x2A2A40), 0.8, 0.9);
        for (int i = -8; i < 16; ++i) {
            cairo_move_to(cr, i * 28, 0);
            cairo_line_to(cr, i * 28 + h, h);
        }
        Stroke(cr, 10, pal::White, 0.05);
        double cx = w / 2, cy = h * 0.55, bw = h * 0.34, bh = h * 0.27;
        cairo_arc(cr, cx, cy - bh * 0.5, bw * 0.32, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + bw * 0.32, cy - bh * 0.3);
        cairo_move_to(cr, cx - bw * 0.32, cy - bh * 0.3);
        cairo_line_to(cr, cx - bw * 0.32, cy - bh * 0.5);
        SetColor(cr, Hex(0x3A3E44));
        cairo_set_line_width(cr, bw * 0.16);
        cairo_stroke_preserve(cr);
        Stroke(cr, bw * 0.09, Hex(0xC8CED6));
        Glow(cr, cx, cy, bw, pal::Gold, 0.25);
        RoundRect(cr, cx - bw / 2, cy - bh / 2, bw, bh, 8);
        FillVertical(cr, cy - bh / 2, cy + bh / 2, Lighter(pal::Gold, 0.35), Darker(pal::Gold, 0.35), 1, true);
        Stroke(cr, 3, pal::DarkBrown);
        cairo_arc(cr, cx, cy - bh * 0.05, bh * 0.11, 0, 2 * M_PI);
        cairo_move_to(cr, cx - bh * 0.05, cy);
        cairo_line_to(cr, cx - bh * 0.07, cy + bh * 0.28);
        cairo_line_to(cr, cx + bh * 0.07, cy + bh * 0.28);
        cairo_line_to(cr, cx + bh * 0.05, cy);
        SetColor(cr, pal::DarkBrown);
        cairo_fill(cr);
    });
    // A wooden frame round the 160 x 160 picture at (10, 10), with a tag for
    // the level number at (110, 22).
    t.Add("IMAGE_LEVEL_BORDER", "level_border.png", 180, 180, [](cairo_t* cr, int, double w, double h) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundRect(cr, 1, 1, w - 2, h - 2, 14);
        cairo_rectangle(cr, 10, 10, w - 20, h - 20);
        FillVertical(cr, 0, h, Lighter(pal::Brown, 0.25), Darker(pal::Brown, 0.2), 1, true);
        Stroke(cr, 2, pal::DarkBrown);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        RoundRect(cr, 108, 16, 48, 30, 8);
        FillVertical(cr, 16, 46, Lighter(pal::Ink, 0.2), pal::Ink, 0.75, true);
        Stroke(cr, 2, pal::Gold);
    });
    t.Add("IMAGE_LEVEL_SELECTOR", "level_selector.png", 180, 180, [](cairo_t* cr, int, double w, double h) {
        for (int i = 0; i < 4; ++i) {
            RoundRect(cr, 2 + i * 2, 2 + i * 2, w - 4 - i * 4, h - 4 - i * 4, 14);
            Stroke(cr, 3, pal::Gold, 0.9 - i * 0.2);
        }
    });
    t.Button("IMAGE_BUTTON_PLAY", "bt_play.png", 200, 52, "Play", pal::Leaf);
    t.Face("IMAGE_BUTTON_PLAY_LOCKED", "bt_play_locked.png", 200, 52, "Play", pal::Leaf, 3);
    t.Button("IMAGE_BUTTON_RANDOM", "bt_random.png", 128, 44, "Random", pal::Honey);
    t.Face("IMAGE_BUTTON_RANDOM_LOCKED", "bt_random_locked.png", 128, 44, "Random", pal::Honey, 3);
    t.Button("IMAGE_BUTTON_BACK", "bt_back.png", 190, 44, "Back", pal::Teal);
    t.Button("IMAGE_BUTTON_RETRY", "bt_retry.png", 140, 48, "Retry", pal::Orange);
    t.Button("IMAGE_BUTTON_SKIP", "bt_skip.png", 140, 48, "Skip", pal::Teal);
    t.Scene("IMAGE_CREDITS_BACK_01", "credits_back_01.jpg", 800, 600, "credits", 31);
    t.Scene("IMAGE_CREDITS_BACK_02", "credits_back_02.jpg", 800, 600, "credits2", 32);
    // Taller than the 500-pixel window it scrolls through, so that it leaves
    // the top wholly before it comes round again.
    t.Add("IMAGE_CREDITS_TEXT", "credits_text.png", 400, 1500, [](cairo_t* cr, int, double w, double h) {
        struct {
            const char* text;
            int kind;  // 0 title, 1 role, 2 name, 3 note
        } lines[] = {{"Lumo", 0},
                     {"Made by the Lumo team", 2},
                     {"", 3},
                     {"Game design", 1},
                     {"the Lumo team", 2},
                     {"Programming", 1},
                     {"the Lumo team", 2},
                     {"Physics and puzzle engine", 1},
                     {"the Lumo team", 2},
                     {"Village and story", 1},
                     {"the Lumo team", 2},
                     {"Level design", 1},
                     {"the Lumo team", 2},
                     {"Art, drawn entirely in code", 1},
                     {"the Lumo team", 2},
                     {"Sound and music, synthesised in code", 1},
                     {"the Lumo team", 2},
                     {"Writing", 1},
                     {"the Lumo team", 2},
                     {"Testing", 1},
                     {"the Lumo team", 2},
                     {"", 3},
                     {"Built with open-source", 3},
                     {"libraries and fonts", 3},
                     {"(see the licence notes)", 3},
                     {"", 3},
                     {"Thank you for playing!", 0}};
        auto advance = [](int kind) { return kind == 1 ? 40.0 : 52.0; };
        // The lines stand on a smoked plate that scrolls with them: light
        // letters read on it over either background, the sunny one too.
        double end = 60;
        for (const auto& l : lines) end += advance(l.kind);
        RoundRect(cr, 3, 22, w - 6, end - 52 + 40 - 22, 18);
        SetColor(cr, pal::Ink, 0.84);
        cairo_fill_preserve(cr);
        Stroke(cr, 2, pal::Gold, 0.7);
        double y = 60;
        for (const auto& l : lines) {
            if (*l.text) {
                const double size = l.kind == 0 ? 40 : l.kind == 1 ? 24 : 22;
                const TRgb fill = l.kind == 0 ? pal::Honey : l.kind == 1 ? pal::Gold : pal::Cream;
                double fit = size;
                while (fit > 10 && CaptionWidth(cr, l.text, fit) > w - 16) fit -= 1;
                Caption(cr, l.text, w / 2, y, fit, fill, pal::DarkBrown, 4);
            }
            y += advance(l.kind);
        }
    });
}
