/*
 * Saves the back buffer as a BMP file when F12 is pressed; BeginFrame calls the check after
 * drawing and before FinishFrame flips.
 */
#include "framework/core/screenshot.h"

#include "platform/files.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

int TakeScreenshotOnKey() {
    if (KeyHit(KEY_F12) == 0) return 0;
    CreateDir("Screenshots");  // a failure shows up as an unwritable file below
    const std::string folder = CurrentDir() + "/Screenshots/";
    std::string path;
    // Gaps are filled: with 0.bmp and 2.bmp present, the next picture is 1.bmp.
    for (int n = 0;; ++n) {
        path = folder + std::to_string(n) + ".bmp";
        if (FileType(path) == FILETYPE_NONE) break;
    }
    SaveScreenshot(path);
    return 0;
}

int SaveScreenshot(const std::string& path) {
    TImagePtr image = CreateImage(GraphicsWidth(), GraphicsHeight(), 1, DYNAMICIMAGE);
    if (!image) return 0;
    GrabImage(image, 0, 0);
    if (!path.empty()) SaveImageBMP(image, path);
    return 0;
}

int SaveImageBMP(const TImagePtr& image, const std::string& path) {
    if (!image) return 0;
    TStreamPtr out = WriteStream(path);
    // Opened before the image is locked, so this return leaves nothing to unlock.
    if (!out) return 0;
    TPixmapPtr pixels = LockImage(image, 0);
    if (pixels) {
        // Caught here so that the unlock and the close below still run after a failed write.
        try {
            WritePixmapBMP(pixels, *out);
        } catch (const TStreamError&) {
            // A full disk leaves a short file; the frame goes on.
        }
    }
    UnlockImage(image, 0);
    CloseStream(out);
    return 0;
}
