/*
 * Compresses packed RGB pixels into a JPEG file with libjpeg, one row at a time, so no second copy
 * of the picture is needed.
 */
#include "core/jpeg_writer.h"

#include <jpeglib.h>

#include <cstddef>
#include <cstdio>

bool WriteRgbJpeg(const std::string& path, const unsigned char* rgb, int w, int h, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before the compressor is created, as creation can already
    // report errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Picks its defaults from in_color_space, so the input fields are set first and the quality
    // afterwards.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. With w = 100, row 2 starts
    // at byte 600.
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg reads the row without writing to it.
        JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<size_t>(cinfo.next_scanline) * w * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}
