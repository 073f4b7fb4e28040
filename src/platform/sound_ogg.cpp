// Ogg Vorbis samples, decoded whole by vorbisfile from memory.
#include <algorithm>
#include <cstring>
#include <utility>

#include <vorbis/vorbisfile.h>

#include "platform/audio_internal.h"

namespace {

struct TOggSource {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

// Follows fread: whole items only, counted in items. With size 4 and 10 bytes left, n is at most
// 2, pos moves by 8 and the last 2 bytes stay unread. A zero size returns early because it would
// divide by zero.
size_t OggRead(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* src = static_cast<TOggSource*>(source);
    if (size == 0) return 0;
    size_t left = src->bytes->size() - src->pos;
    size_t n = std::min(nmemb, left / size);
    if (n > 0) std::memcpy(ptr, src->bytes->data() + src->pos, n * size);
    src->pos += n * size;
    return n;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* src = static_cast<TOggSource*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(src->pos)
                                                                    : static_cast<ogg_int64_t>(src->bytes->size());
    ogg_int64_t to = base + offset;
    // The end itself is a valid target, since vorbisfile seeks there to learn the length. A
    // refused seek leaves pos where it was.
    if (to < 0 || to > static_cast<ogg_int64_t>(src->bytes->size())) return -1;
    src->pos = static_cast<size_t>(to);
    return 0;
}

long OggTell(void* source) { return static_cast<long>(static_cast<TOggSource*>(source)->pos); }

}  // namespace

bool DecodeOgg(const std::vector<uint8_t>& bytes, TSound& sound, std::string& error) {
    TOggSource src{&bytes};
    // No close callback: the bytes belong to the caller, and src has to outlive vf.
    ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&src, &vf, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? static_cast<int>(info->rate) : 0;
    std::vector<float> pcm;
    if (ov_seekable(&vf)) {
        ogg_int64_t total = ov_pcm_total(&vf, -1);
        // Room is set aside only for a believable total, below 2^28 frames; the loop appends
        // whatever really decodes.
        if (total > 0 && total < (ogg_int64_t(1) << 28)) pcm.reserve(static_cast<size_t>(total) * channels);
    }
    bool ok = channels > 0;
    int link = 0;
    while (ok) {
        float** chunk = nullptr;
        long n = ov_read_float(&vf, &chunk, 4096, &link);
        if (n == 0) break;
        if (n == OV_HOLE) continue;  // a gap in the data: carry on after it
        if (n < 0) {
            error = "damaged Ogg Vorbis data";
            ok = false;
            break;
        }
        vorbis_info* now = ov_info(&vf, link);
        // The samples are interleaved under one channel count and rate, so a link with another
        // layout cannot be appended. ok stays true, and what was decoded before it becomes the
        // sound.
        if (!now || now->channels != channels || now->rate != rate) break;  // keep the first link's part
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) pcm.push_back(chunk[c][i]);
    }
    // Reached from every exit of the loop, so the decoder's memory is freed on failure too.
    ov_clear(&vf);
    if (!ok) {
        if (error.empty()) error = "Ogg Vorbis file without audio";
        return false;
    }
    return ConvertToMixFormat(std::move(pcm), channels, rate, sound, error);
}
