// Decorative level layers: the pictures a level description lists ("image"
// lines), each with its position, scale, opacity, rotation and drawing layer
// (0 beneath the pile, 1 to 4 above it). A picture may follow the moving
// floor vertically, travel with the statics of a moving path, or be taken
// over by an obstacle as its own picture.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/list.h"

class TWorldImage;
using TWorldImagePtr = std::shared_ptr<TWorldImage>;

class TWorldImage : public std::enable_shared_from_this<TWorldImage> {
public:
    std::string name;      // file name of the picture without its folder
    int ID = 0;            // running number, 1, 2, ... in list order
    std::string path;      // path of the picture
    std::string savepath;  // kept empty
    TImagePtr Image;
    float x = 0, y = 0;
    float scale = 0;       // 1 from Create
    float alpha = 0;       // 1 from Create
    float angle = 0;       // degrees
    int layer = 0;         // 0 to 4
    int moving_floor = 0;  // non-zero: moves vertically with the moving floor
    float floor_dy = 0;    // floor's first segment y2 minus y, taken at load
    int obstacle = 0;      // id of the obstacle that uses the picture (0: none)
    int follow = 0;        // non-zero: travels with the statics of that moving path
    float follow_x = 0, follow_y = 0;  // that path's centre when the level was loaded
    int hided = 0;         // non-zero: not drawn

    // Takes the image out of the list and drops its picture.
    int Del();
    // Loads the picture at path (with its mask companion "name_.ext" when
    // there is one) and lists it at (x, y) with scale and alpha 1. Null,
    // with a log line, when the path leaves the data folder or no picture
    // can be loaded. Within a TLevelPicturesScope, a path named again
    // shares the picture decoded the first time, and all the pictures
    // together hold at most kPackMaxLevelPixels.
    static TWorldImagePtr Create(const std::string& path, float x, float y);
    // Keeps the placement a level description gave (x, y, scale, alpha,
    // angle) to what the screen can show, with a log line for each value
    // changed: a value that is not a number gives way to Create's, a
    // position stays within kPackMaxCoordinate of the screen, a turn within one
    // whole turn either way, and the drawn picture's longer side within
    // kMaxDrawnSide (or its own size, for a larger picture). Within a
    // TLevelPicturesScope, false (with a log line) when the line would take
    // the screen the level's pictures cover past kPackMaxLevelCover: the
    // caller drops the image.
    bool KeepDrawable();
    // Del on every listed image.
    static int Clear();
    // Links the images to the world's moving floor (floor_dy) and to their
    // moving paths (follow_x, follow_y).
    static int Init();
    // Draws one layer, then the obstacles of that layer.
    static int Draw(int layer);
    // Where an image is drawn vertically, given the moving floor's first
    // segment's y2 now (hasFloor 0: there is no moving floor).
    float DrawY(int hasFloor, float floorY2) const;
    // How far the image's moving path has carried it since the level was
    // loaded; (0, 0) for an image without a path or a path without statics.
    void PathShift(float& dx, float& dy) const;
};

// The longest side a description may scale a picture to: twice the screen's
// diagonal, more than the screen shows of it at any turn or place.
constexpr float kMaxDrawnSide = 2000;

// Lives while one level description is read: the pictures its image lines
// name count against one budget of pixels, the screen they cover against
// another (kPackMaxLevelCover), and a picture named twice is decoded once. Scopes nest; the outermost one's end forgets the pictures
// (the images made keep theirs).
class TLevelPicturesScope {
public:
    TLevelPicturesScope();
    ~TLevelPicturesScope();
    TLevelPicturesScope(const TLevelPicturesScope&) = delete;
    TLevelPicturesScope& operator=(const TLevelPicturesScope&) = delete;
};

// Level files name pictures; only a relative path under "data/" without ".."
// parts may be opened (no absolute path, no drive, no climbing out).
bool IsDataFolderPath(const std::string& path);

extern TList<TWorldImage> gWorldImageList;
extern int gWorldImageCount;

// Puts the layer globals back to their start values.
void ResetWorldImageGlobals();
