// Sound effects and music made from nothing but arithmetic: oscillators with
// pitch sweeps, filtered noise, FM bells and plucked strings shaped by
// envelopes. Every random choice comes from a generator seeded by the file's
// name, so the files are the same on every run. Encoding runs in parallel.
#include "sounds/sounds.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/files.h"
#include "sounds/music.h"
#include "sounds/ogg_writer.h"
#include "sounds/sound_table.h"

using namespace sound;

namespace {

// Runs the jobs on a few threads; the first failure is rethrown.
void RunParallel(std::vector<std::function<void()>>& jobs) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex lock;
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                try {
                    jobs[i]();
                } catch (...) {
                    std::lock_guard<std::mutex> g(lock);
                    if (!failure) failure = std::current_exception();
                }
            }
        });
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// "SOUND_BT_CLICK" -> "bt_click"
std::string FileStem(const std::string& id) {
    size_t p = id.find('_');
    return Lower(p == std::string::npos ? id : id.substr(p + 1));
}

void Write(const std::string& path, const std::vector<unsigned char>& data) {
    if (!WriteBytes(path, data)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::vector<TGenEntry> GenerateSounds(const std::string& programDir) {
    MakeParentDirs(programDir + "/data/sounds/");
    MakeParentDirs(programDir + "/data/music/");
    std::vector<TGenEntry> entries;
    std::vector<std::function<void()>> jobs;

    // Music first: the longest jobs start earliest.
    // The entry of an id, listed, and the file it names.
    auto add = [&](const char* element, const std::string& group, const std::string& id, const std::string& folder) {
        entries.push_back({element, group, id, "data/" + folder + "/" + FileStem(id) + ".ogg", {}});
        return programDir + "/" + entries.back().path;
    };
    for (const TTrack& tr : Tracks()) {
        std::string file = add("music", "Music", tr.id, "music");
        const TTrack* t = &tr;
        jobs.push_back([t, file] {
            std::vector<float> pcm = RenderTrack(*t);
            Write(file, EncodeOgg(pcm, 2, kMusicRate, 0.2f, HashName(t->id)));
        });
    }
    for (const TSoundDef& def : SoundDefs()) {
        std::string file = add("sound", def.group, def.id, "sounds");
        const TSoundDef* d = &def;
        jobs.push_back([d, file] {
            TMono b;
            TRng rng(HashName(d->id));
            d->make(b, rng);
            b.At(static_cast<size_t>(0.02 * b.rate) + b.s.size());  // a breath of silence at the end
            Normalize(b.s, 0.7f);
            Write(file, EncodeOgg(b.s, 1, b.rate, 0.3f, HashName(d->id)));
        });
    }
    RunParallel(jobs);
    return entries;
}
