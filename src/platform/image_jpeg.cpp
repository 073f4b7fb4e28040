// JPEG through libjpeg from memory. libjpeg reports fatal errors by calling
// error_exit; ours jumps back to the decoder, whose state lives on the heap
// so that nothing on the stack is left half-built.
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "image_codecs.h"

namespace {

struct TJpegDecode {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf failed;
    TPixmapPtr pix;
    std::vector<uint8_t> row;
};

void JpegFail(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    std::fprintf(stderr, "JPEG: %s\n", text);
    auto* ctx = reinterpret_cast<TJpegDecode*>(info->client_data);
    std::longjmp(ctx->failed, 1);
}

// Warnings are let pass, but for data that ends before the picture does (the
// file, or a scan cut short by the next marker): libjpeg would make up the
// rest, and a few hundred bytes claiming a huge picture would cost seconds
// and hundreds of megabytes.
void JpegWarning(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        std::fprintf(stderr, "JPEG: premature end of data\n");
        auto* ctx = reinterpret_cast<TJpegDecode*>(info->client_data);
        std::longjmp(ctx->failed, 1);
    }
}

// libjpeg calls this as it goes (as its own tools bound the scans with it);
// past the scan limit the picture is refused.
void JpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number <= kJpegMaxScans) return;
    std::fprintf(stderr, "JPEG: more than %d scans\n", kJpegMaxScans);
    auto* ctx = reinterpret_cast<TJpegDecode*>(info->client_data);
    std::longjmp(ctx->failed, 1);
}

// libjpeg's own memory: room for a whole-picture coefficient buffer of the
// largest picture we accept (a progressive file keeps one, two bytes a
// coefficient), and no more, whatever the file's markers ask.
constexpr long kJpegMemoryCap = static_cast<long>(8 * kMaxImagePixels);

}  // namespace

TPixmapPtr DecodeJPEG(const uint8_t* data, size_t size) {
    auto ctx = std::make_unique<TJpegDecode>();
    TJpegDecode* c = ctx.get();
    c->info.err = jpeg_std_error(&c->errors);
    c->errors.error_exit = JpegFail;
    c->errors.emit_message = JpegWarning;
    if (setjmp(c->failed)) {
        jpeg_destroy_decompress(&c->info);
        return nullptr;
    }
    jpeg_create_decompress(&c->info);
    c->info.client_data = c;
    c->progress.progress_monitor = JpegProgress;
    c->info.progress = &c->progress;
    c->info.mem->max_memory_to_use = kJpegMemoryCap;
    jpeg_mem_src(&c->info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&c->info, TRUE);
    // Refuse the size the header claims before libjpeg allocates for it.
    const int64_t claimedW = c->info.image_width, claimedH = c->info.image_height;
    if (!ImageSizeAcceptable(claimedW, claimedH) || (c->info.num_components != 1 && c->info.num_components != 3)) {
        std::fprintf(stderr, "JPEG: unsupported image %lldx%lld, %d components\n", static_cast<long long>(claimedW),
                     static_cast<long long>(claimedH), c->info.num_components);
        jpeg_destroy_decompress(&c->info);
        return nullptr;
    }
    c->info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c->info);
    const int w = static_cast<int>(c->info.output_width), h = static_cast<int>(c->info.output_height);
    if (!ImageSizeAcceptable(w, h) || c->info.output_components != 3) {
        std::fprintf(stderr, "JPEG: unsupported image %dx%d\n", w, h);
        jpeg_destroy_decompress(&c->info);
        return nullptr;
    }
    c->pix = std::make_shared<TPixmap>(w, h);
    c->row.resize(static_cast<size_t>(w) * 3);
    while (c->info.output_scanline < c->info.output_height) {
        int y = static_cast<int>(c->info.output_scanline);
        JSAMPROW rows[1] = {c->row.data()};
        if (jpeg_read_scanlines(&c->info, rows, 1) != 1) break;
        uint32_t* dst = c->pix->Row(y);
        const uint8_t* src = c->row.data();
        for (int x = 0; x < w; ++x, src += 3)
            dst[x] = 0xFF000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
    jpeg_finish_decompress(&c->info);
    jpeg_destroy_decompress(&c->info);
    return c->pix;
}
