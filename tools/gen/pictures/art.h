// The picture generator: every image of the program folder, drawn with Cairo.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/gen_entry.h"
#include "pictures/paint.h"

// One generated picture (a plain image or an animation strip of frames laid
// out left to right).
struct TPicture {
    std::string id;
    std::string group;
    std::string path;       // relative to the program folder
    int fw = 0, fh = 0;     // frame size
    int frames = 0;         // 0: plain image; otherwise an animimage strip
    int animspeed = -1;     // ms per frame, -1 when the user decides
    bool midhandle = false;
    int hx = 0, hy = 0;     // handle when not centred
    bool opaque = false;    // written without alpha
    std::function<void(cairo_t*, int frame, double w, double h)> draw;
};

// Every picture, in a fixed order.
std::vector<TPicture> AllPictures();

// Draws each picture into the program folder and returns its index entries.
// `sheet` receives (id, file) pairs for the contact sheet.
std::vector<TGenEntry> WritePictures(const std::string& programDir, const std::vector<TPicture>& pictures);

// Writes a contact sheet of the given pictures (loaded back from disk).
bool WriteContactSheet(const std::string& programDir, const std::vector<TPicture>& pictures,
                       const std::string& sheetPath);

// Pictures opened by file name: level-select thumbnails, the game-complete
// screen and the villages' walkability maps.
void WriteLoosePictures(const std::string& programDir);

// The breakable scenery of the levels and the damage strips beside it.
void WriteObstaclePictures(const std::string& programDir);

// The scenery the level descriptions place by file name (the obstacles
// aside), with the masks of the JPEG ones.
void WriteLevelDecorations(const std::string& programDir);

// The splash logo (screenbranding/lumo_logo.png) and the window icon lumo.png.
void WriteBrandingPictures(const std::string& programDir);
