// PNG through libpng's simplified interface: no longjmp crosses our code.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "image_codecs.h"

TPixmapPtr DecodePNG(const uint8_t* data, size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        std::fprintf(stderr, "PNG: %s\n", image.message);
        return nullptr;
    }
    if (!ImageSizeAcceptable(image.width, image.height)) {
        std::fprintf(stderr, "PNG: unreasonable size %ux%u\n", image.width, image.height);
        png_image_free(&image);
        return nullptr;
    }
    // B, G, R, A bytes in memory are the little-endian words 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    TPixmapPtr pix = TPixmap::Uninitialized(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, pix->Row(0), pix->Pitch() * 4, nullptr)) {
        std::fprintf(stderr, "PNG: %s\n", image.message);
        png_image_free(&image);
        return nullptr;
    }
    return pix;
}

std::vector<uint8_t> EncodePNG(const TPixmap& pix) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pix.Width());
    image.height = static_cast<png_uint_32>(pix.Height());
    image.format = PNG_FORMAT_BGRA;
    // Unfiltered and quickly deflated: the pictures the tools and tests take
    // come out about a fifth larger in a fraction of the time.
    image.flags = PNG_IMAGE_FLAG_FAST;
    const void* rows = pix.Row(0);
    const png_int_32 stride = pix.Pitch() * 4;
    // One pass of the encoder into a buffer of the largest size it can
    // need: sizing it first would compress the whole picture twice.
    png_alloc_size_t bytes = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rows, stride, nullptr)) {
        // A grown count names the size the picture needs after all.
        if (bytes <= out.size()) {
            std::fprintf(stderr, "PNG: %s\n", image.message);
            return {};
        }
        out.resize(bytes);
        if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rows, stride, nullptr)) {
            std::fprintf(stderr, "PNG: %s\n", image.message);
            return {};
        }
    }
    out.resize(bytes);
    return out;
}
