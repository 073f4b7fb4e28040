// The story dialogs: frames, buttons and the speakers' portraits.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"

namespace {

void Portrait(cairo_t* cr, double w, double h, TRgb c, int frame, int horns) {
    // Frames: 0 neutral, 1 talking, 2 blinking, 3 happy; then repeats.
    double cx = w / 2, cy = h * 0.55;
    int mood = frame % 4 == 2 ? 3 : frame % 4 == 1 ? 1 : 0;
    Creature(cr, cx, cy, w * 0.36, h * 0.34, c, 0, 0, mood);
    if (horns) Boss(cr, 0, 0, c, false, 0, false);
}

}  // namespace

void AddDialogPictures(TPictureTable& t) {
    // ---- Story dialogs.
    t.Enter("Init", "data/img/dialogs");
    // A board with the text's inset: its left edge and how much narrower
    // than the board it is (the portrait takes the rest).
    struct {
        const char* number;
        int w, h, left, narrower;
    } frames[] = {{"01", 600, 180, 150, 172}, {"02", 600, 180, 22, 172}, {"03", 600, 180, 22, 44},
                  {"04", 500, 200, 130, 152}};
    for (const auto& f : frames) {
        int left = f.left, narrower = f.narrower;
        t.Add(std::string("DIALOG_FRAME_") + f.number, std::string("frame_") + f.number + ".png", f.w, f.h,
              [left, narrower](cairo_t* cr, int, double w, double h) {
                  Board(cr, w, h, "");
                  Inset(cr, left, 22, w - narrower, h - 48, 10);
              });
    }
    t.Add("DIALOG_GLOW", "glow.png", 160, 160,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE9A0), 0.8); }).midhandle = true;
    // Round icons: the puzzle's talk sets them 35 pixels apart beside the
    // speech cloud, the comics 32 pixels apart in a corner.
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
                    {"DIALOG_NAMELESSONE", "nameless", 0x7A6AA8}, {"DIALOG_ORBUS", "orbus", 0x3FA39A},
                    {"DIALOG_BROWNIE_FULL", "brownie_full", 0x8A5A34}, {"DIALOG_BROWNIE", "brownie", 0xA87448},
                    {"DIALOG_BROWNIE_GOOD", "brownie_good", 0xC89A5A}, {"DIALOG_YETI", "yeti", 0xE9F1F8},
                    {"DIALOG_MECHANICUS", "mechanicus", 0x8C9AA6}, {"DIALOG_PARAZITE", "parazite", 0x8C8F96}};
    for (auto& s : speakers) {
        TRgb c = Hex(s.c);
        t.Anim(s.id, std::string("portrait_") + s.file + ".png", 128, 128, 4, 150,
               [c](cairo_t* cr, int f, double w, double h) { Portrait(cr, w, h, c, f, 0); });
    }
    t.Anim("IMAGE_GUI_DIALOG_REDRICE_BIG", "redrice_big.png", 160, 160, 10, 120,
           [](cairo_t* cr, int f, double w, double h) { Portrait(cr, w, h, Hex(0xE0503A), f % 4, 0); });
}
