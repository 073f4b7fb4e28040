// The story dialogs: frames, buttons and the speakers' portraits.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"

namespace {

void Portrait(cairo_t* cr, double w, double h, TRgb c, int frame, int horns) {
    // Frames: 0 the face, 1 and 2 the blink, 3 the grey likeness the
    // dialog lays over a speaker who is silent; then repeats.
    double cx = w / 2, cy = h * 0.55;
    const int f = frame % 4;
    if (f == 3) c = Hex(0xD8D8D8);
    Creature(cr, cx, cy, w * 0.36, h * 0.34, c, 0, 0, f == 1 || f == 2 ? 3 : 0);
    if (horns) Boss(cr, 0, 0, c, false, 0, false);
}

}  // namespace

void AddDialogPictures(TPictureTable& t) {
    // ---- Story dialogs.
    t.Enter("Init", "data/img/dialogs");
    // The trophy pop-up, narrow enough to stand right of a resting story
    // board: the picture turns in the round well centred at (83, 150)
    // (TTrophyWidget's WELL_X, WELL_Y), under the caption.
    t.Add("DIALOG_FRAME_04", "frame_04.png", 166, 260, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        cairo_arc(cr, 83, 150, 70, 0, 2 * M_PI);
        FillRadial(cr, 83, 140, 76, Hex(0xFFF6D8), Hex(0xE8C27A), 1, 1, true);
        Stroke(cr, 3, Darker(pal::Brown, 0.2));
        cairo_arc(cr, 83, 150, 63, 0, 2 * M_PI);
        Stroke(cr, 1.5, pal::Gold, 0.8);
        Caption(cr, "New trophy!", w / 2, 38, 22, pal::Cream, pal::DarkBrown, 3);
    });
    // The village story's board: its text from (50, 50), 340 wide, Skip and
    // Close at (310, 160) and (350, 160).
    t.Add("DIALOG_FRAME_01", "frame_01.png", 440, 210, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        Inset(cr, 36, 36, w - 72, h - 86, 10);
    });
    // A portrait's round frame; the portrait's glow widget sits 10 pixels
    // above and left of it.
    t.Add("DIALOG_FRAME_02", "frame_02.png", 140, 140, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        Inset(cr, 14, 14, w - 28, h - 28, (w - 28) / 2);
    });
    // The strip behind the portraits, 80 pixels left of the board.
    t.Add("DIALOG_FRAME_03", "frame_03.png", 120, 212, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
    });
    // Top-left: the portraits draw it at their corner, the trophy pop-up
    // around its picture.
    t.Add("DIALOG_GLOW", "glow.png", 164, 162,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE9A0), 0.8); });
    // Round icons: the puzzle's talk sets them 35 pixels apart beside the
    // speech cloud, the village board 40 and the comics 32 pixels apart in a corner.
    t.Anim("DIALOG_BT_SKIP", "bt_skip.png", 32, 32, 3, -1,
           [](cairo_t* cr, int f, double w, double h) { RoundButton(cr, w, h, "right", pal::Teal, f); });
    t.Anim("DIALOG_BT_CLOSE", "bt_close.png", 32, 32, 3, -1,
           [](cairo_t* cr, int f, double w, double h) { RoundButton(cr, w, h, "cross", pal::Leaf, f); });
    t.Anim("DIALOG_BT_CLOSE_LOCKED", "bt_close_locked.png", 32, 32, 3, -1,
           [](cairo_t* cr, int, double w, double h) { RoundButton(cr, w, h, "cross", pal::Leaf, 3); });
    struct {
        const char* id;
        const char* file;
        uint32_t c;
    } speakers[] = {{"DIALOG_REDRICE", "redrice", 0xE0503A},      {"DIALOG_ELLO", "ello", 0xF2C230},
                    // The nameless one is a green villager: his portrait is his sprite's green.
                    {"DIALOG_NAMELESSONE", "nameless", 0x4DBB3A}, {"DIALOG_ORBUS", "orbus", 0x3FA39A},
                    {"DIALOG_BROWNIE_FULL", "brownie_full", 0x8A5A34}, {"DIALOG_BROWNIE", "brownie", 0xA87448},
                    {"DIALOG_BROWNIE_GOOD", "brownie_good", 0xC89A5A}, {"DIALOG_YETI", "yeti", 0xE9F1F8},
                    {"DIALOG_MECHANICUS", "mechanicus", 0x8C9AA6}, {"DIALOG_PARAZITE", "parazite", 0x8C8F96}};
    for (auto& s : speakers) {
        TRgb c = Hex(s.c);
        t.Anim(s.id, std::string("portrait_") + s.file + ".png", 112, 112, 4, 150,
               [c](cairo_t* cr, int f, double w, double h) { Portrait(cr, w, h, c, f, 0); });
    }
    t.Anim("IMAGE_GUI_DIALOG_REDRICE_BIG", "redrice_big.png", 160, 160, 10, 120,
           [](cairo_t* cr, int f, double w, double h) { Portrait(cr, w, h, Hex(0xE0503A), f % 4, 0); });
}
