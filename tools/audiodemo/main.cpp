// Plays a looping music track and a sound effect for a few seconds, so that
// the audio path can be heard (or checked with SDL_AUDIODRIVER=disk).
//
//   lumo-audiodemo [seconds]
//   lumo-audiodemo --write-ogg <file> <seconds> <rate> <channels>
//
// Both the track and the effect are synthesised here; the track is encoded
// to a temporary Ogg Vorbis file with libvorbisenc.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/stop_signal.h"
#include "platform/stream.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A soft tune of four notes per second; every channel gets the same signal.
float TuneSample(int frame, int rate) {
    // Eight notes at four per second last two seconds. The demo's track is exactly that long, so
    // it loops at the end of the tune; in longer files the index wraps round.
    static const double notes[] = {392.0, 440.0, 523.25, 440.0, 349.23, 392.0, 440.0, 329.63};
    double t = static_cast<double>(frame) / rate;
    int note = static_cast<int>(t * 4.0);
    double within = t * 4.0 - note;
    // Each note rises from silence to full level in its first twentieth, 12.5 ms, and sinks
    // towards 0.4 by its end. The rise softens its start.
    double env = std::min(1.0, within * 20.0) * (1.0 - 0.6 * within);
    double f = notes[note % 8];
    // The second sine is an octave higher. The sum stays below 0.35 * 1.3 = 0.455, well inside the
    // range of -1 to 1.
    return static_cast<float>(0.35 * env * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)));
}

// Writes `frames` frames of the tune as Ogg Vorbis; false when the file
// cannot be written.
bool WriteOgg(const std::string& path, int frames, int rate, int channels) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Fails when the encoder has no mode for this rate and number of channels. The file is open by
    // then, so an empty one stays behind.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.2f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4c756d6f);  // fixed serial: the same input gives the same file
    ogg_page og;
    ogg_packet op;
    // Once a write has failed this stays false and the later pages are no longer written, though
    // the encoder still runs to its end and is cleared up.
    bool ok = true;
    auto writePage = [&]() {
        ok = ok && std::fwrite(og.header, 1, og.header_len, out) == static_cast<size_t>(og.header_len);
        ok = ok && std::fwrite(og.body, 1, og.body_len, out) == static_cast<size_t>(og.body_len);
    };
    {
        // A Vorbis stream has to begin with these three header packets in this order. The flush
        // after them ends the page even if it is not full, because the audio must start on a page
        // of its own.
        ogg_packet h, hc, hcode;
        vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
        ogg_stream_packetin(&os, &h);
        ogg_stream_packetin(&os, &hc);
        ogg_stream_packetin(&os, &hcode);
        while (ogg_stream_flush(&os, &og)) writePage();
    }
    // Takes out whatever blocks the encoder has ready after new samples. Only pages that are full
    // are written here; the rest waits in the stream for a later round or the last flush.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) writePage();
            }
        }
    };
    // Feeds the samples in pieces of up to 1024 frames. With a frame count of zero or less the
    // loop is skipped, and the file holds no samples.
    for (int done = 0; done < frames;) {
        int n = std::min(1024, frames - done);
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i) {
            float v = TuneSample(done + i, rate);
            for (int c = 0; c < channels; ++c) buf[c][i] = v;
        }
        vorbis_analysis_wrote(&vd, n);
        drain();
        done += n;
    }
    // A count of 0 tells the encoder that the input is over. The drain after it is needed to get
    // the last blocks out, with the end of the stream marked.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) writePage();
    // The block and the encoder state go before the vorbis_info they were set up from, which must
    // be cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose stands first so that it runs even after a failed write. It also reports errors that
    // show only when the buffered rest is written.
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

// A short falling chirp as a 16-bit mono WAV file in memory.
std::vector<uint8_t> ChirpWav() {
    // A fifth of a second: 4410 frames of two bytes each.
    const int rate = 22050, frames = rate / 5;
    TMemoryStream s;
    WriteString(s, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so of the 44 header bytes 36 count, plus
    // 8820 bytes of samples: 8856.
    WriteInt(s, 36 + frames * 2);
    WriteString(s, "WAVEfmt ");
    // The format block has 16 bytes: plain PCM, one channel, the rate, the bytes per second, the
    // bytes per frame and the bits per sample. With 16-bit mono a frame is 2 bytes, so the values
    // have to change together.
    WriteInt(s, 16);
    WriteShort(s, 1);
    WriteShort(s, 1);
    WriteInt(s, rate);
    WriteInt(s, rate * 2);
    WriteShort(s, 2);
    WriteShort(s, 16);
    WriteString(s, "data");
    WriteInt(s, frames * 2);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / frames;
        // The pitch falls from 1400 Hz to 500 Hz, so the phase is summed up step by step;
        // multiplying the current pitch by the time would give a wrong sweep.
        phase += 2 * kPi * (1400.0 - 900.0 * t) / rate;
        // The volume falls to nothing along with the pitch. The mask keeps the low 16 bits of a
        // negative sample, so -1 is passed on as 65535.
        WriteShort(s, static_cast<int16_t>(12000 * (1.0 - t) * std::sin(phase)) & 0xffff);
    }
    return s.Data();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--write-ogg") {
        int rate = std::atoi(argv[4]), channels = std::atoi(argv[5]);
        int frames = static_cast<int>(std::atof(argv[3]) * rate);
        if (!WriteOgg(argv[2], frames, rate, channels)) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
    InstallStopSignals();

    if (!SetAudioDriver("DirectSound")) {
        std::fprintf(stderr, "no audio device\n");
        return 1;
    }
    // The process id keeps two demos running at once from writing to the same file.
    std::string track = (std::filesystem::temp_directory_path() /
                         ("lumo-audiodemo-" + std::to_string(getpid()) + ".ogg")).string();
    if (!WriteOgg(track, 44100 * 2, 44100, 2)) {
        std::fprintf(stderr, "cannot write %s\n", track.c_str());
        return 1;
    }
    RemoveWhenStopped(track);
    TAudioStreamPtr music = CreateAudioStream(track, true, false);
    SetStreamVolume(music, 0.7f);
    TMemoryStream wav(ChirpWav());
    TSoundPtr chirp = LoadSound(wav);
    std::printf("music %s, effect %s (%d frames at %d Hz)\n", music ? "playing" : "missing",
                chirp ? "loaded" : "missing", SoundFrames(chirp), SoundRate(chirp));

    // Decides the exit code only; the demo runs its time even when one of the two is missing.
    const bool ok = music && chirp;
    uint32_t start = CurrentMillis(), nextChirp = start;
    // The difference of two unsigned times stays right even if the millisecond counter wraps round
    // during the run.
    while (CurrentMillis() - start < static_cast<uint32_t>(seconds * 1000) && !StopSignal()) {
        if (CurrentMillis() >= nextChirp) {
            // The volume is set between cueing and resuming, so the effect is heard at that level
            // from its first sample.
            TChannelPtr ch = CueSound(chirp);
            SetChannelVolume(ch, 0.8f);
            ResumeChannel(ch);
            // Counts on from the planned time and not from the present one, so the 10 ms sleeps do
            // not add up to a drift. The first effect is due at once.
            nextChirp += 700;
        }
        DelayMillis(10);
    }
    // The stream is stopped and released before the audio is closed, and the track it plays from
    // is deleted after that.
    StopStream(music);
    music.reset();
    CloseAudio();
    std::filesystem::remove(track);
    // Comes after the clearing up, so a stopped run also leaves no track behind.
    if (StopSignal()) EndByStopSignal();
    return ok ? 0 : 1;
}
