// The snow village.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"
#include "pictures/village_ground.h"

void AddSnowVillagePictures(TPictureTable& t) {
    // ---- The snow village.
    t.Enter("Village2", "data/img/villages/snow");
    // Three pieces of one panorama, drawn at village x 191, 849 and 1733:
    // cut from a single wide scene so that the hills run on and there is one
    // sun. The left piece hangs 790 px left of its anchor, so that together
    // they cover everything the scroll can show (village x -599 on), and each
    // piece ends where the next begins.
    struct {
        const char* id;
        const char* file;
        int offset;  // into the panorama, which starts at village x -599
        int width;
        int handleX;
    } snowPieces[] = {{"IMAGE_SNOW_BACK_LEFT", "snow_back_left.png", 0, 1448, 790},
                      {"IMAGE_SNOW_BACK_MIDDLE", "snow_back_middle.png", 1448, 884, 0},
                      {"IMAGE_SNOW_BACK_RIGHT", "snow_back_right.png", 1448 + 884, 800, 0}};
    for (auto& piece : snowPieces) {
        const double left = 191 - 790 + piece.offset;  // the piece's left edge in village x
        t.Add(piece.id, piece.file, piece.width, 600, [left](cairo_t* cr, int, double w, double) {
             cairo_translate(cr, -left, 0);
             PaintVillageGround(cr, SnowLayout(), left, left + w);
         }).hx = piece.handleX;
    }
    t.Add("IMAGE_SNOW_BRIDGE", "snow_bridge.png", 300, 80, [](cairo_t* cr, int, double w, double h) {
        for (int i = 0; i < 12; ++i) {
            RoundRect(cr, 4 + i * (w - 8) / 12, h * 0.4, (w - 8) / 12 - 3, h * 0.3, 3);
            FillVertical(cr, h * 0.4, h * 0.7, Hex(0xC8945A), pal::Brown, 1, true);
            Stroke(cr, 1.5, pal::DarkBrown);
        }
        cairo_move_to(cr, 0, h * 0.35);
        cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.7, h * 0.5, w, h * 0.35);
        Stroke(cr, 5, pal::Snow);
    });
    for (int k = 0; k < 3; ++k) {
        const char* ids[] = {"IMAGE_SNOW_GATE_OPENED", "IMAGE_SNOW_GATE_CLOSED", "IMAGE_SNOW_GATE_BROKEN"};
        const char* files[] = {"gate_opened.png", "gate_closed.png", "gate_broken.png"};
        t.Add(ids[k], files[k], 200, 200, [k](cairo_t* cr, int, double w, double h) {
            for (int s = 0; s < 2; ++s) {
                RoundRect(cr, s ? w - 44 : 4, h * 0.1, 40, h * 0.88, 8);
                FillVertical(cr, 0, h, Lighter(pal::Stone, 0.3), Darker(pal::Stone, 0.3), 1, true);
                Stroke(cr, 2.5, pal::DarkBrown);
            }
            // Stone courses on the pillars.
            for (int s = 0; s < 2; ++s)
                for (int r = 1; r < 6; ++r) {
                    double x = s ? w - 44 : 4, y = h * 0.1 + r * h * 0.88 / 6;
                    cairo_move_to(cr, x + 3, y);
                    cairo_line_to(cr, x + 37, y);
                }
            Stroke(cr, 1.5, pal::DarkBrown, 0.35);
            auto door = [&](double x, double y, double dw, double dh) {
                // Upright boards with two iron bands.
                cairo_save(cr);
                cairo_translate(cr, x + dw, y);
                cairo_rotate(cr, M_PI / 2);
                Planks(cr, 0, 0, dh, dw, 4, Hex(0xB07840), 5, false);
                cairo_restore(cr);
                for (double by : {y + dh * 0.22, y + dh * 0.72}) {
                    cairo_rectangle(cr, x + 1, by, dw - 2, 8);
                    FillVertical(cr, by, by + 8, Hex(0x9AA2AC), Hex(0x4A525C));
                    for (double rx : {x + 8, x + dw - 8}) {
                        cairo_arc(cr, rx, by + 4, 2, 0, 2 * M_PI);
                        SetColor(cr, Hex(0xE8ECF0));
                        cairo_fill(cr);
                    }
                }
            };
            if (k == 1) {
                door(44, h * 0.2, w - 88, h * 0.78);
            } else if (k == 2) {
                // One wing hangs torn at an angle; splinters lie by the post.
                cairo_save(cr);
                cairo_translate(cr, 44, h * 0.98);
                cairo_rotate(cr, -0.5);
                door(0, -h * 0.5, w * 0.28, h * 0.5);
                cairo_restore(cr);
                for (int i = 0; i < 4; ++i) {
                    double x = w * (0.45 + 0.08 * i), y = h * 0.95;
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + 12, y - 4 - 3 * (i % 2));
                    Stroke(cr, 3, pal::Brown);
                }
            }
            cairo_move_to(cr, 0, h * 0.12);
            cairo_curve_to(cr, w * 0.3, 0, w * 0.7, 0, w, h * 0.12);
            Stroke(cr, 8, pal::Snow);
        }).midhandle = true;  // the gate stands at its centre; the cave point (290, 180) is in its doorway
    }
}
