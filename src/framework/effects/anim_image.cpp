/*
 * Plays animation strips on the game clock and mirrors them on demand. Load2 copies the frame
 * count and size from the strip resource into a new animation, and Update and Draw then both
 * advance it through Step, differing only in where a finished one-shot comes to rest.
 * ToggleAnimMirror swaps just the image pointer, so the frame and timing carry on undisturbed.
 */
#include "framework/effects/anim_image.h"

#include <algorithm>

#include "framework/text/log.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/pixmap.h"

namespace {

// The cast gives null for a resource of another kind, so callers treat a wrong id like a missing
// one.
std::shared_ptr<TResAnimImage> FindStrip(const std::string& id) {
    if (!gResManager) return nullptr;
    return std::dynamic_pointer_cast<TResAnimImage>(gResManager->GetRes(id));
}

// Each frame flipped left to right. The handle is mirrored too, so the
// mirrored strip turns about the same point as the original.
TImagePtr BuildMirror(const TImagePtr& strip) {
    TImagePtr mirror = CreateImage(strip->width, strip->height, strip->Frames(), DEFAULT_IMAGE_FLAGS);
    if (!mirror) return nullptr;
    for (int f = 0; f < strip->Frames(); ++f) {
        TPixmapPtr src = strip->frames[static_cast<size_t>(f)];
        TPixmapPtr dst = LockImage(mirror, f);
        if (src && dst) {
            TPixmapPtr flipped = XFlipPixmap(src);
            // Copying only the common area keeps both rows in bounds should the sizes differ.
            int w = std::min(flipped->Width(), dst->Width());
            int h = std::min(flipped->Height(), dst->Height());
            for (int y = 0; y < h; ++y) {
                const uint32_t* in = flipped->Row(y);
                uint32_t* out = dst->Row(y);
                for (int x = 0; x < w; ++x) out[x] = in[x];
            }
            dst->Touch();
        }
        UnlockImage(mirror, f);
    }
    // A strip 100 wide with its handle at 30 gets 70.
    SetImageHandle(mirror, static_cast<float>(strip->width) - strip->handleX, strip->handleY);
    return mirror;
}

}  // namespace

TAnimImagePtr TAnimImage::Load2(const std::string& id, int speed) {
    auto anim = std::make_shared<TAnimImage>();
    anim->ResName = id;
    anim->UpdTime = gTime;
    anim->AnimSpeed = speed;
    if (auto res = FindStrip(id)) {
        anim->Image = res->Data.As<TImage>();
        // A count of 0 goes with a missing image, and CheckComplete then reports 1 at once (0 >=
        // -1).
        anim->Frames = anim->Image ? res->FramesNum : 0;
        anim->FrameWidth = res->FrameWidth;
        anim->FrameHeight = res->FrameHeight;
        if (speed == -1) anim->AnimSpeed = res->AnimSpeed;
    }
    return anim;
}

int TAnimImage::CheckComplete() const { return Frame >= Frames - 1 ? 1 : 0; }

void TAnimImage::Step(bool rewindAtEnd) {
    // Tested before the increment, so a one-shot pauses on the call after its last frame is
    // reached and does not wrap.
    if (OneShoot && Frame == Frames - 1) {
        Paused = 1;
        if (rewindAtEnd) Frame = 0;
    }
    // With AnimSpeed 40 and a step at 1000, the next comes at 1041 or later.
    if (AnimSpeed > 0 && gTime > UpdTime + AnimSpeed && !Paused) {
        ++Frame;
        if (Frame >= Frames) Frame = 0;
        UpdTime = gTime;
    }
}

void TAnimImage::Update() { Step(true); }

void TAnimImage::Draw(float x, float y) {
    Step(false);
    // Frames comes from the resource, so the index is checked against the image itself.
    if (Image && Frame >= 0 && Frame < Image->Frames()) DrawImage(Image, x, y, Frame);
}

void DrawAnim(const TAnimImagePtr& anim, float x, float y) {
    if (anim) anim->Draw(x, y);
}

TAnimImagePtr ToggleAnimMirror(const TAnimImagePtr& anim) {
    if (!anim) return nullptr;
    auto res = FindStrip(anim->ResName);
    if (!res) return nullptr;
    TImagePtr strip = res->Data.As<TImage>();
    if (!strip) return nullptr;
    // Going back needs only the original strip; going to the mirror finds null until the first
    // build.
    TImagePtr target = anim->Mirrored ? strip : res->MirrorImage;
    if (target) {
        anim->Image = target;
        anim->Mirrored = anim->Mirrored ? 0 : 1;
        return nullptr;
    }
    res->MirrorImage = BuildMirror(strip);
    if (!res->MirrorImage) return nullptr;
    anim->Image = res->MirrorImage;
    LogWrite("Create mirror image for: " + anim->ResName, LOG_MESSAGE);
    anim->Mirrored = 1;
    return anim;
}
