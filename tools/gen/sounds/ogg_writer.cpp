/*
 * Turns interleaved samples into a complete Ogg Vorbis file in memory. Samples pass in chunks
 * through analysis into blocks, packets and then pages, whose bytes are appended to the result.
 * Three header packets go first, and an empty write ends the stream.
 */
#include "sounds/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace sound {

std::vector<unsigned char> EncodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality,
                                     uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("Vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Lumo");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial non-negative as an int.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

    std::vector<unsigned char> out;
    ogg_page og;
    // Copies the page at once, because its pointers lead into the stream's own memory.
    auto emit = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet hdr, hdrComm, hdrCode;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
    // Vorbis requires this order of headers. The flush after them closes the page, so audio starts
    // on a new one.
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdrComm);
    ogg_stream_packetin(&os, &hdrCode);
    while (ogg_stream_flush(&os, &og) != 0) emit(og);

    // Leftover samples that don't fill a frame are ignored; channels must not be 0.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames give chunks of 1024, 1024, 452 and then 0, which signals the end.
        const size_t chunk = std::min<size_t>(1024, frames - pos);
        if (chunk == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = std::max(-1.0f, std::min(1.0f, interleaved[(pos + i) * channels + c]));
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        }
        // A chunk may complete no block or several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here, as the bitrate stage hands them out below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    emit(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (chunk == 0) {
            // Forces out a last page that is not yet full.
            while (ogg_stream_flush(&os, &og) != 0) {
                emit(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace sound
