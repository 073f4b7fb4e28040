/*
 * Loads the pictures of a level, lists them in gWorldImageList and draws them one layer at a time.
 * Create checks the path, fetches the picture with its mask and lists the image; KeepDrawable then
 * bounds the placement the description gave. Init records where the moving floor and the moving
 * paths stand, so it has to run once these exist, and Draw compares those records with where they
 * are now. The decoded pictures and the level's two budgets sit in one shared state, which limits
 * a load only while a TLevelPicturesScope is alive.
 */
#include "puzzle/level/world_image.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/core/graphics_state.h"
#include "framework/core/screen_size.h"
#include "framework/resources/archive.h"
#include "framework/resources/masked_image.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/world.h"

TList<TWorldImage> gWorldImageList;
int gWorldImageCount = 0;

bool IsDataFolderPath(const std::string& path) {
    // Backslashes become slashes in a copy first, so that "data\..\x" is split into the same parts
    // as "data/../x".
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || p[0] == '/' || p.find(':') != std::string::npos) return false;
    if (LowerCase(p.substr(0, 5)) != "data/") return false;
    size_t start = 0;
    for (;;) {
        const size_t end = p.find('/', start);
        // Compares one whole part at a time, so "data/a/../b" is refused at its third part while a
        // name such as "data/..rock.png" passes. Without a further slash the compare runs to the
        // end of the string.
        if (p.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

namespace {

// rock.png -> rock_.png
std::string MaskPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "data/v1.2/rock" counts as having no
    // extension and becomes "data/v1.2/rock_".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "_";
    return path.substr(0, dot) + "_." + path.substr(dot + 1);
}

// While a level description is read (see TLevelPicturesScope): the
// pictures decoded so far, by path (null for one that could not be loaded),
// and the pixels they hold.
struct TLevelPictures {
    int scopes = 0;
    std::map<std::string, TImagePtr> byPath;
    int64_t pixels = 0;
    int64_t cover = 0;  // screen pixels the image lines kept so far cover
};

TLevelPictures& LevelPictures() {
    static TLevelPictures pictures;
    return pictures;
}

int64_t PixelsOf(const TPixmapPtr& pix) { return pix ? int64_t(pix->Width()) * pix->Height() : 0; }

// The pixels the next picture may hold: a picture's own limit, or less once
// the level's budget runs low.
int64_t PixelsLeft() {
    if (LevelPictures().scopes == 0) return kPackMaxPicturePixels;
    // With 30 pixels left in the level's budget a picture may hold 30, even if its own limit is
    // higher; the outer bound keeps the answer from going below 0.
    return std::max<int64_t>(0, std::min(kPackMaxPicturePixels, kPackMaxLevelPixels - LevelPictures().pixels));
}

// Decodes the picture at path with its mask companion, within the level's
// budget; null, with a log line, when it cannot be loaded.
TImagePtr DecodePicture(const std::string& path) {
    const int64_t allowed = PixelsLeft();
    // A level pack names the picture: its size is checked before decoding.
    TPixmapPtr color = allowed > 0 ? LoadResourcePixmap(path, allowed) : nullptr;
    if (!color) {
        LogWrite("[TWorldImage ERROR : Create] Cannot load the picture " + path + " (missing, damaged or over " +
                     std::to_string(allowed) + " pixels" +
                     (allowed < kPackMaxPicturePixels ? ", what the pictures of the level have left" : "") + ")",
                 LOG_ERROR);
        return nullptr;
    }
    // Added outside a scope too, but without effect there: PixelsLeft reads the sum only within a
    // scope, and the outermost one starts it at 0.
    LevelPictures().pixels += PixelsOf(color);
    TImagePtr picture;
    const std::string maskPath = MaskPath(path);
    // Opening the mask first tells a picture that has none, which is normal, from one whose mask
    // cannot be used, which gets the warning.
    if (TStreamPtr probe = OpenResourceStream(maskPath)) {
        CloseStream(probe);
        const int64_t maskAllowed = PixelsLeft();
        TPixmapPtr mask = maskAllowed > 0 ? LoadResourcePixmap(maskPath, maskAllowed) : nullptr;
        LevelPictures().pixels += PixelsOf(mask);
        picture = LoadMaskedImage(color, mask);
        if (!picture)
            LogWrite("[TWorldImage WARNING : Create] Damaged mask " + maskPath + "; the picture is drawn without it",
                     LOG_WARNING);
    }
    // Nothing else holds the decoded pixels: the image takes them as they are.
    if (!picture) picture = AdoptImage(color);
    if (!picture) LogWrite("[TWorldImage ERROR : Create] Cannot load the picture " + path, LOG_ERROR);
    return picture;
}

// Each image gets its running number again, 1, 2, ... in list order.
void Renumber() {
    // The counter ends at the length of the list, so the next image Create adds goes on without a
    // gap.
    gWorldImageCount = 0;
    for (auto l = gWorldImageList.FirstLink(); l; l = l->NextLink()) l->Value()->ID = ++gWorldImageCount;
}

}  // namespace

int TWorldImage::Del() {
    gWorldImageList.Remove(shared_from_this());
    Image.reset();
    Renumber();
    return 0;
}

TWorldImagePtr TWorldImage::Create(const std::string& path, float x, float y) {
    if (!IsDataFolderPath(path)) {
        LogWrite("[TWorldImage ERROR : Create] Refused a picture outside the data folder: " + path, LOG_ERROR);
        return nullptr;
    }
    TImagePtr picture;
    if (LevelPictures().scopes == 0) {
        picture = DecodePicture(path);
    } else {
        // The key folds case and slashes, so "Data\Rock.png" and "data/rock.png" share one decoded
        // picture. The file itself is opened by the path as first written.
        std::string key = LowerCase(path);
        for (char& c : key)
            if (c == '\\') c = '/';
        auto& decoded = LevelPictures().byPath;
        auto known = decoded.find(key);
        // A null result is stored as well, so a picture that cannot be loaded is tried and logged
        // once per scope, however many lines name it.
        if (known == decoded.end()) known = decoded.emplace(key, DecodePicture(path)).first;
        picture = known->second;
    }
    if (!picture) return nullptr;
    auto img = std::make_shared<TWorldImage>();
    const size_t slash = path.find_last_of("/\\");
    img->name = slash == std::string::npos ? path : path.substr(slash + 1);
    img->path = path;
    img->Image = picture;
    img->x = x;
    img->y = y;
    img->alpha = 1;
    img->scale = 1;
    img->ID = ++gWorldImageCount;
    gWorldImageList.AddLast(img);
    return img;
}

bool TWorldImage::KeepDrawable() {
    auto keep = [this](const char* what, float& value, float kept) {
        LogWrite("[TWorldImage WARNING : Create] " + path + ": the " + what + " " + std::to_string(value) +
                     " is out of range, " + std::to_string(kept) + " is used",
                 LOG_WARNING);
        value = kept;
    };
    for (float* at : {&x, &y})
        if (std::fabs(*at) > kPackMaxCoordinate) keep("position", *at, std::clamp(*at, -kPackMaxCoordinate, kPackMaxCoordinate));
    if (!std::isfinite(alpha)) keep("alpha", alpha, 1);
    if (!std::isfinite(angle)) keep("angle", angle, 0);
    // fmod keeps the sign and the turn that is seen: 765 becomes 45 and -400 becomes -40. An
    // infinite angle has been replaced by now, as fmod gives no number for it.
    if (std::fabs(angle) > 360) keep("angle", angle, std::fmod(angle, 360.0f));
    if (!std::isfinite(scale)) keep("scale", scale, 1);
    const float side = Image ? static_cast<float>(std::max(Image->width, Image->height)) : 0;
    // A picture 500 pixels long may be scaled up to 2000 / 500 = 4; one of 4000 gets 1 instead of
    // 0.5, so it can still be shown at its own size.
    const float largest = side > 0 ? std::max(1.0f, kMaxDrawnSide / side) : 1;
    if (std::fabs(scale) > largest) keep("scale", scale, std::copysign(largest, scale));
    if (LevelPictures().scopes == 0 || !Image) return true;
    // The upright box around the drawn picture, turned as it is drawn.
    const double w = Image->width * std::fabs(double(scale)), h = Image->height * std::fabs(double(scale));
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // A picture of 100 by 50 turned by 90 degrees gives 50 * 100 = 5000; turned by 45 degrees it
    // gives about 11250.
    const double drawn = (w * c + h * s) * (w * s + h * c);
    // One picture counts for at most one full screen, and the cap also keeps the value within what
    // int64_t can hold.
    const int64_t cover = static_cast<int64_t>(std::min(drawn, double(kScreenW) * kScreenH));
    // Tested before the sum is raised, so a refused line uses up nothing of the budget.
    if (LevelPictures().cover + cover > kPackMaxLevelCover) {
        LogWrite("[TWorldImage ERROR : Create] " + path + ": the pictures of the level would cover more than " +
                     std::to_string(kPackMaxLevelCover) + " screen pixels; the image line is refused",
                 LOG_ERROR);
        return false;
    }
    LevelPictures().cover += cover;
    return true;
}

int TWorldImage::Clear() {
    for (auto l = gWorldImageList.FirstLink(); l; l = l->NextLink()) l->Value()->Del();
    gWorldImageList.Clear();
    gWorldImageCount = 0;
    return 0;
}

TLevelPicturesScope::TLevelPicturesScope() {
    TLevelPictures& pictures = LevelPictures();
    // Only the outermost scope starts afresh; an inner one goes on with the pictures and sums
    // already there.
    if (pictures.scopes++ == 0) {
        pictures.byPath.clear();
        pictures.pixels = 0;
        pictures.cover = 0;
    }
}

TLevelPicturesScope::~TLevelPicturesScope() {
    if (--LevelPictures().scopes == 0) LevelPictures() = TLevelPictures();
}

namespace {

// The second end point of the moving floor's first segment; null when the
// world has no moving floor (or it has no segment).
const TPhysEngine_Static* FloorAnchor() {
    if (!gWorld || !gWorld->MovingFloor) return nullptr;
    auto first = gWorld->MovingFloor->Static.FirstLink();
    return first ? first->Value().get() : nullptr;
}

// The centre of a moving path's statics (the mean of their midpoints, as the
// path moves them); false when the world has no static on that path.
bool PathCentre(int path, float& x, float& y) {
    if (path == 0 || !gWorld || !gWorld->Physics) return false;
    double sx = 0, sy = 0;
    int n = 0;
    for (const auto& s : gWorld->Physics->Statics) {
        if (s->path != path) continue;
        sx += (s->x1 + s->x2) / 2.0;
        sy += (s->y1 + s->y2) / 2.0;
        ++n;
    }
    if (n == 0) return false;
    x = static_cast<float>(sx / n);
    y = static_cast<float>(sy / n);
    return true;
}

}  // namespace

int TWorldImage::Init() {
    for (auto l = gWorldImageList.FirstLink(); l; l = l->NextLink()) {
        TWorldImage& img = *l->Value();
        // An image whose path has no static stops following for good, even if statics are put on
        // that path later.
        if (!PathCentre(img.follow, img.follow_x, img.follow_y)) img.follow = 0;
    }
    const TPhysEngine_Static* anchor = FloorAnchor();
    if (!anchor) return 0;
    // With the floor at 500 and the image at 440 this stores 60; once the floor is at 520, DrawY
    // gives 520 - 60 = 460. The value is stored for each image, but DrawY uses it only where
    // moving_floor is set.
    for (auto l = gWorldImageList.FirstLink(); l; l = l->NextLink()) l->Value()->floor_dy = anchor->y2 - l->Value()->y;
    return 0;
}

void TWorldImage::PathShift(float& dx, float& dy) const {
    dx = dy = 0;
    float x = 0, y = 0;
    // The centre is worked out anew on each call by going through the world's statics; if none is
    // left on the path, the shift stays (0, 0).
    if (!PathCentre(follow, x, y)) return;
    dx = x - follow_x;
    dy = y - follow_y;
}

int TWorldImage::Draw(int layer) {
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    const TPhysEngine_Static* anchor = FloorAnchor();
    for (auto l = gWorldImageList.FirstLink(); l; l = l->NextLink()) {
        const TWorldImage& img = *l->Value();
        if (img.layer != layer || img.hided || !img.Image) continue;
        SetAlpha(img.alpha);
        SetScale(img.scale, img.scale);
        SetRotation(img.angle);
        float dx = 0, dy = 0;
        img.PathShift(dx, dy);
        DrawImage(img.Image, img.x + dx, img.DrawY(anchor != nullptr, anchor ? anchor->y2 : 0) + dy, 0);
    }
    TObstacle::Draw(layer);
    PopGraphicsState();
    return 0;
}

float TWorldImage::DrawY(int hasFloor, float floorY2) const {
    return moving_floor != 0 && hasFloor ? floorY2 - floor_dy : y;
}

void ResetWorldImageGlobals() {
    gWorldImageList.Clear();
    gWorldImageCount = 0;
    // The count of open scopes goes back to 0 too, so this must not be called while a
    // TLevelPicturesScope is alive.
    LevelPictures() = TLevelPictures();
}
