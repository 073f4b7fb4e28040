#include "framework/resources/res_manager.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "framework/resources/archive.h"
#include "framework/resources/masked_image.h"
#include "framework/text/log.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/system.h"

TResManagerPtr gResManager = std::make_shared<TResManager>();

// ---- Loaders ----

namespace {

// Opens path with OpenResourceStream, hands the stream to load and closes it
// again; null when the file is missing.
template <class Load>
auto LoadFromResource(const std::string& path, Load load) -> decltype(load(std::declval<TStream&>())) {
    TStreamPtr s = OpenResourceStream(path);
    if (!s) return nullptr;
    auto loaded = load(*s);
    CloseStream(s);
    return loaded;
}

// ---- Decoding ahead ----
// While a scope loads, its sounds are decoded on worker threads ahead of
// the record the loader is at. The loader takes each one as it comes to it,
// waiting for it if need be, so the loading bar still moves record by
// record. The files are read on the loading thread; only decoding, which
// touches nothing shared, runs on the workers. The workers belong to one
// scope's loading: they are joined before LoadScope returns, however it ends.
class TDecodeAhead {
public:
    using TDecode = std::function<TResObject(TStream&)>;

    // Starts decoding each file with the decoder that makes its object.
    explicit TDecodeAhead(const std::vector<std::pair<std::string, TDecode>>& files) {
        for (const auto& [p, decode] : files) {
            if (index_.count(p)) continue;
            TStreamPtr s = OpenResourceStream(p);
            if (!s) continue;
            auto job = std::make_unique<TJob>();
            job->decode = decode;
            try {
                job->bytes = ReadAllBytes(*s);
            } catch (const std::exception&) {
                continue;  // the loader reads it again and reports it
            }
            CloseStream(s);
            index_[p] = jobs_.size();
            jobs_.push_back(std::move(job));
        }
        if (jobs_.size() < 2) {
            jobs_.clear();
            index_.clear();
            return;
        }
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const size_t workers = std::min<size_t>({4, cores - 1, jobs_.size()});
        for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] {
            Work();
            ReleaseThreadState();  // SDL's per-thread data, made by the decoders
        });
    }
    TDecodeAhead(const TDecodeAhead&) = delete;
    TDecodeAhead& operator=(const TDecodeAhead&) = delete;

    // Sounds not yet started are dropped; the ones under way are finished.
    ~TDecodeAhead() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            next_ = jobs_.size();
        }
        for (std::thread& t : workers_) t.join();
    }

    // What path decoded to when it was decoded ahead; null otherwise (the
    // caller decodes it itself).
    TResObject Take(const std::string& path) {
        auto it = index_.find(path);
        if (it == index_.end()) return nullptr;
        TJob& job = *jobs_[it->second];
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return job.done; });
        index_.erase(it);  // taken once; a second record of the file decodes its own
        return std::move(job.result);
    }

private:
    struct TJob {
        std::vector<uint8_t> bytes;
        TDecode decode;
        TResObject result;
        bool done = false;
    };

    void Work() {
        for (;;) {
            TJob* job = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (next_ >= jobs_.size()) return;
                job = jobs_[next_++].get();
            }
            TResObject result;
            try {
                TStreamPtr s = CreateMemoryStream(std::move(job->bytes));
                result = job->decode(*s);
            } catch (const std::exception&) {
                result = nullptr;  // the loader decodes it again and reports it
            }
            std::lock_guard<std::mutex> lock(mutex_);
            job->result = std::move(result);
            job->done = true;
            done_.notify_all();
        }
    }

    std::vector<std::unique_ptr<TJob>> jobs_;
    std::map<std::string, size_t> index_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable done_;
    size_t next_ = 0;
};

// The sounds decoded ahead for the scope LoadScope is loading; null outside.
TDecodeAhead* gSoundsAhead = nullptr;

// The scope's sounds decoded ahead for as long as it lives: LoadScope holds
// one while it loads, and its workers are joined as it goes.
class TSoundsAheadScope {
public:
    explicit TSoundsAheadScope(const std::vector<std::pair<std::string, TDecodeAhead::TDecode>>& files)
        : ahead_(files), outer_(std::exchange(gSoundsAhead, &ahead_)) {}
    ~TSoundsAheadScope() { gSoundsAhead = outer_; }
    TSoundsAheadScope(const TSoundsAheadScope&) = delete;
    TSoundsAheadScope& operator=(const TSoundsAheadScope&) = delete;

private:
    TDecodeAhead ahead_;
    TDecodeAhead* outer_;
};

// ---- Large pictures decoded in the background ----
// A picture is decoded when first drawn; for a large one that would stall
// the frame it first shows in (a level's background takes over 10 ms). So
// the large pictures of each scope loaded are decoded ahead, one after the
// other, on one worker thread at the side of the game, and wait decoded for
// their first draw, which then only uploads them. The pixels waiting so are
// held to a budget; a picture whose turn has not come when it is first
// drawn is decoded there as before.
constexpr int64_t kAheadPixels = 150000;                 // from about 5 ms of decoding
constexpr int64_t kAheadBudgetBytes = 16 * 1024 * 1024;  // decoded pixels waiting at most

class TPictureAhead {
    struct TShared;

public:
    // One picture's turn: its file's bytes, then its pixels until taken.
    struct TJob {
        std::vector<uint8_t> bytes;
        TPixmapPtr pixels;
        int64_t cost = 0;
        bool started = false, done = false, taken = false;
        // A picture may outlive the worker's owner (an image in another
        // global let go after it): it keeps what it settles with.
        std::shared_ptr<TShared> shared;
        ~TJob() {
            if (done && !taken) shared->Release(cost);
        }
    };
    using TJobPtr = std::shared_ptr<TJob>;

    TPictureAhead() = default;
    TPictureAhead(const TPictureAhead&) = delete;
    TPictureAhead& operator=(const TPictureAhead&) = delete;
    ~TPictureAhead() { Stop(); }

    // Reads the file now (files are read on the game's thread) and queues
    // its decoding, starting the worker when none runs; null when the file
    // cannot be read.
    TJobPtr Queue(const std::string& path, int64_t pixels) {
        TStreamPtr s = OpenResourceStream(path);
        if (!s) return nullptr;
        auto job = std::make_shared<TJob>();
        try {
            job->bytes = ReadAllBytes(*s);
        } catch (const std::exception&) {
            job = nullptr;
        }
        CloseStream(s);
        if (!job) return nullptr;
        job->cost = pixels * 4;
        job->shared = shared_;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->queue.push_back(job);
        }
        if (!worker_.joinable()) worker_ = std::thread([shared = shared_] {
            shared->Work();
            ReleaseThreadState();
        });
        shared_->wake.notify_all();
        return job;
    }

    // The job's pixels when decoded (waiting for a decoding under way);
    // null when its turn has not come (it is then not decoded here at all)
    // or it was taken before.
    static TPixmapPtr Take(const TJobPtr& job) {
        TShared& shared = *job->shared;
        std::unique_lock<std::mutex> lock(shared.mutex);
        if (job->taken) return nullptr;
        job->taken = true;
        if (!job->started) return nullptr;
        shared.done.wait(lock, [&] { return job->done; });
        shared.held -= job->cost;
        shared.wake.notify_all();
        return std::move(job->pixels);
    }

    // Stops the worker and waits for it: the picture it is decoding is
    // finished, the ones still queued are dropped (decoded at their first
    // draw). The next picture queued starts a worker again.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->stop = true;
            shared_->queue.clear();
        }
        shared_->wake.notify_all();
        if (worker_.joinable()) worker_.join();
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = false;
    }

private:
    // What the owner, its worker and the queued pictures share.
    struct TShared {
        std::deque<std::weak_ptr<TJob>> queue;
        std::mutex mutex;
        std::condition_variable wake, done;
        int64_t held = 0;
        bool stop = false;

        void Release(int64_t cost) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                held -= cost;
            }
            wake.notify_all();
        }

        void Work() {
            for (;;) {
                TJobPtr job;  // outlives the lock: see the end of the turn
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    wake.wait(lock, [&] {
                        // Pictures gone, or drawn before their turn, are
                        // passed over. A picture's last holder may let it go
                        // on the game's thread at any moment, so the first
                        // one is held while it is looked at, and let go
                        // again before the wait (a picture not started takes
                        // no lock as it goes).
                        job = nullptr;
                        while (!queue.empty()) {
                            job = queue.front().lock();
                            if (job && !job->taken) break;
                            job = nullptr;
                            queue.pop_front();
                        }
                        if (stop || (job && held + job->cost <= kAheadBudgetBytes)) return true;
                        job = nullptr;
                        return false;
                    });
                    if (stop) return;
                    queue.pop_front();
                    job->started = true;
                    held += job->cost;
                }
                TPixmapPtr pix;
                try {
                    TStreamPtr s = CreateMemoryStream(std::move(job->bytes));
                    pix = LoadPixmap(*s);
                } catch (const std::exception&) {
                    pix = nullptr;  // decoded again at first draw, which reports it
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    job->pixels = std::move(pix);
                    job->done = true;
                }
                done.notify_all();
                job = nullptr;  // outside the lock: a picture gone meanwhile releases its share here
            }
        }
    };

    const std::shared_ptr<TShared> shared_ = std::make_shared<TShared>();
    std::thread worker_;  // started and joined on the game's thread only
};

// "x.jpg" -> "x_.jpg": the mask picture that goes with a colour picture.
std::string MaskCompanion(const std::string& file) { return StripExt(file) + "_." + ExtractExt(file); }

// The probe's stream closes its file as it goes out of scope.
bool ResourceExists(const std::string& path) { return OpenResourceStream(path) != nullptr; }

// The picture's size from its file's header; false when the file is
// missing or its format names no size (it is then decoded at once).
bool ProbeResourcePicture(const std::string& path, int& width, int& height) {
    TStreamPtr s = OpenResourceStream(path);
    if (!s) return false;
    const bool known = ProbePictureSize(*s, width, height);
    CloseStream(s);
    return known;
}

// The worker's owner: the exit sequence stops it (StopFrameworkThreads)
// before the program's globals go.
TPictureAhead gPicturesAhead;

// Decodes the picture at path on the thread that asks, unless it is large:
// then it is queued to be decoded in the background and taken from there.
TPictureDecode DecodeLater(const std::string& path, int64_t pixels) {
    TPictureAhead::TJobPtr job = pixels >= kAheadPixels ? gPicturesAhead.Queue(path, pixels) : nullptr;
    return [path, job] {
        if (job)
            if (TPixmapPtr ahead = TPictureAhead::Take(job)) return ahead;
        return LoadResourcePixmap(path);
    };
}

TResObject LoadImageRecord(TRes& res) {
    const std::string companion = MaskCompanion(res.FileName);
    if (ResourceExists(companion)) return LoadMaskedImage(res.FileName, companion);
    // The index's default mask ("0" after the path prefix) has no extension.
    if (!ExtractExt(res.Mask).empty()) return LoadMaskedImage(res.FileName, res.Mask);
    const int flags = FILTEREDIMAGE | (res.Mipmapped ? MIPMAPPEDIMAGE : 0);
    // A picture is decoded when it is first drawn or read: the start-up and
    // each scope decode only what their screens show, and a picture never
    // shown costs neither time nor memory.
    int w = 0, h = 0;
    if (ProbeResourcePicture(res.FileName, w, h)) return DeferredImage(w, h, flags, DecodeLater(res.FileName, int64_t{w} * h));
    TImagePtr img = LoadFromResource(res.FileName, [&](TStream& s) { return LoadImage(s, flags); });
    // Once drawn, the picture lives in its texture; its pixels are decoded
    // again only when something reads them or the texture is lost.
    if (img && img->Frames() == 1 && img->frames[0]) img->frames[0]->SetRefill(DecodeLater(res.FileName, 0));
    return img;
}

TResObject LoadAnimImageRecord(TRes& res) {
    auto& anim = static_cast<TResAnimImage&>(res);
    const std::string companion = MaskCompanion(res.FileName);
    if (ResourceExists(companion))
        return LoadMaskedImageAnim(res.FileName, companion, anim.FrameWidth, anim.FrameHeight, 0, anim.FramesNum);
    int w = 0, h = 0;
    if (ProbeResourcePicture(res.FileName, w, h))
        return DeferredAnimImage(w, h, anim.FrameWidth, anim.FrameHeight, 0, anim.FramesNum, DEFAULT_IMAGE_FLAGS,
                                 DecodeLater(res.FileName, int64_t{w} * h));
    return LoadFromResource(res.FileName, [&](TStream& s) {
        return LoadAnimImage(s, anim.FrameWidth, anim.FrameHeight, 0, anim.FramesNum, DEFAULT_IMAGE_FLAGS);
    });
}

TResObject LoadSoundRecord(TRes& res) {
    const int loop = static_cast<TResSound&>(res).Loop;
    if (gSoundsAhead)
        if (TResObject ahead = gSoundsAhead->Take(res.FileName)) return ahead;
    return LoadFromResource(res.FileName, [&](TStream& s) { return LoadSound(s, loop); });
}

TResObject LoadMusicRecord(TRes& res) { return std::make_shared<std::string>(res.FileName); }

std::map<std::string, TResLoader>& Loaders() {
    static std::map<std::string, TResLoader> loaders = {
        {"image", LoadImageRecord},
        {"animimage", LoadAnimImageRecord},
        {"sound", LoadSoundRecord},
        {"music", LoadMusicRecord},
    };
    return loaders;
}

void SetHandle(TRes& res) {
    TImagePtr img = res.Data.As<TImage>();
    if (!img) return;
    if (res.MidHandle) MidHandleImage(img);
    else SetImageHandle(img, static_cast<float>(res.HandleX), static_cast<float>(res.HandleY));
}

}  // namespace

void StopDecodingAhead() { gPicturesAhead.Stop(); }

void SetResLoader(const std::string& kind, TResLoader loader) { Loaders()[LowerCase(kind)] = std::move(loader); }

TResLoader GetResLoader(const std::string& kind) {
    auto it = Loaders().find(LowerCase(kind));
    return it == Loaders().end() ? TResLoader() : it->second;
}

// ---- Records ----

void TRes::RunLoader() {
    TResLoader loader = GetResLoader(Kind());
    TResObject loaded;
    if (!loader) {
        LogWrite(std::string("no loader for ") + Kind() + " resources: " + FileName, LOG_ERROR);
    } else {
        // A damaged file must not stop the game: a loader that throws counts
        // as a file that could not be loaded.
        try {
            loaded = loader(*this);
        } catch (const std::exception& e) {
            LogWrite(FileName + ": " + e.what(), LOG_ERROR);
            loaded = nullptr;
        }
    }
    Data = loaded;
    if (!Data) {
        const std::string text = FileName + " not found";
        Notify(text);
        LogWrite(text, LOG_ERROR);
    }
}

void TResImage::Load() {
    RunLoader();
    SetHandle(*this);
}

void TResImageFont::Load() { RunLoader(); }

void TResEffect::Load() { RunLoader(); }

void TResAnimImage::Load() {
    // The mirrored strip belongs to the strip it was made from.
    MirrorImage = nullptr;
    RunLoader();
    SetHandle(*this);
}

void TResAnimImage::UnLoad() {
    TRes::UnLoad();
    MirrorImage = nullptr;
}

void TResSound::Load() {
    // Without an audio device every sound call does nothing, so there is
    // nothing to decode and no file to report missing.
    if (!Data && AudioEnabled()) RunLoader();
}

void TResMusic::Load() {
    if (!Data) RunLoader();
}

// ---- The manager ----

int TResManager::ResetLoadingPanel() {
    LoadingPos = 0;
    LoadingMax = 0;
    return 0;
}

int TResManager::LoadingPanelAddScope(const std::string& scope) {
    const std::string key = LowerCase(scope);
    for (const auto& r : Resources)
        if (r->Scope == key) ++LoadingMax;
    return 0;
}

int TResManager::ResAddData(const std::string& file, const std::string& id, const TResPtr& record,
                            const std::string& scope) {
    if (!record) return 0;
    record->FileName = LowerCase(file);
    record->Name = LowerCase(id);
    record->Scope = LowerCase(scope);
    auto& same = byName_[record->Name];
    for (const auto& r : same)
        if (r->Loaded()) return 0;
    same.push_back(record);
    Resources.AddLast(record);
    return 0;
}

int TResManager::LoadScope(const std::string& scope) {
    const std::string key = LowerCase(scope);
    const float step = LoadingMax > 0 ? 100.0f / static_cast<float>(LoadingMax) : 0.0f;
    std::vector<std::pair<std::string, TDecodeAhead::TDecode>> sounds;
    if (AudioEnabled())
        for (const auto& r : Resources) {
            if (r->Scope != key || r->Loaded() || std::string(r->Kind()) != "sound") continue;
            const int loop = static_cast<TResSound&>(*r).Loop;
            sounds.emplace_back(r->FileName, [loop](TStream& s) -> TResObject { return LoadSound(s, loop); });
        }
    const TSoundsAheadScope soundsAhead(sounds);
    size_t left = 0;
    for (const auto& r : Resources) left += r->Scope == key;
    bool first = true;
    uint32_t drawn = CurrentMillis();
    for (const auto& r : Resources) {
        if (r->Scope != key) continue;
        LoadingPos += step;
        --left;
        const uint32_t now = CurrentMillis();
        if (DrawLoading && (LoadingIntervalMs <= 0 || first || left == 0 ||
                            now - drawn >= static_cast<uint32_t>(LoadingIntervalMs))) {
            DrawLoading(LoadingPos);
            drawn = now;
        }
        first = false;
        r->Load();
    }
    LogWrite("load scope  \"" + key + "\" finished. ", LOG_MESSAGE);
    return 0;
}

int TResManager::UnLoadScope(const std::string& scope) {
    const std::string key = LowerCase(scope);
    for (const auto& r : Resources)
        if (r->Scope == key) r->UnLoad();
    // Unlike the load message, this one names the scope as the caller wrote it.
    LogWrite("unload scope  \"" + scope + "\" finished. ", LOG_MESSAGE);
    return 0;
}

TResObject TResManager::GetData(const std::string& id) {
    const std::string key = LowerCase(id);
    auto it = byName_.find(key);
    if (it != byName_.end()) {
        int count = 0;
        for (const auto& r : it->second)
            if (r->Loaded()) ++count;
        if (count > 0) {
            int pick = count > 1 ? Rand(0, count - 1) : 0;
            for (const auto& r : it->second)
                if (r->Loaded() && pick-- == 0) return r->Data;
        }
    }
    std::printf("Not found %s\n", key.c_str());
    return nullptr;
}

TResPtr TResManager::GetRes(const std::string& id) {
    const std::string key = LowerCase(id);
    auto it = byName_.find(key);
    if (it != byName_.end())
        for (const auto& r : it->second)
            if (r->Loaded()) return r;
    std::printf("Not found %s\n", key.c_str());
    return nullptr;
}

namespace {

// A new record of kind T for the file, id and scope, registered with m.
template <class T>
std::shared_ptr<T> Register(TResManager& m, const std::string& file, const std::string& id, const std::string& scope) {
    auto r = std::make_shared<T>();
    m.ResAddData(file, id, r, scope);
    return r;
}

// The handle and filtering both kinds of picture carry.
void SetPictureHints(TRes& r, int midhandle, int handlex, int handley, int mipmapped) {
    r.MidHandle = midhandle;
    r.HandleX = handlex;
    r.HandleY = handley;
    r.Mipmapped = mipmapped;
}

}  // namespace

int TResManager::ResLoadImage(const std::string& file, const std::string& id, const std::string& scope,
                              int midhandle, int handlex, int handley, const std::string& mask, int mipmapped) {
    auto r = Register<TResImage>(*this, file, id, scope);
    SetPictureHints(*r, midhandle, handlex, handley, mipmapped);
    r->Mask = mask;
    return 0;
}

int TResManager::ResLoadImageFont(const std::string& file, const std::string& id, const std::string& scope,
                                  int size) {
    Register<TResImageFont>(*this, file, id, scope)->Size = size;
    return 0;
}

int TResManager::ResLoadEffect(const std::string& file, const std::string& id, const std::string& scope) {
    Register<TResEffect>(*this, file, id, scope);
    return 0;
}

int TResManager::ResLoadAnimImage(const std::string& file, const std::string& id, int width, int height,
                                  int frames, int animspeed, int midhandle, const std::string& scope, int handlex,
                                  int handley, int mipmapped) {
    auto r = Register<TResAnimImage>(*this, file, id, scope);
    r->FrameWidth = width;
    r->FrameHeight = height;
    r->FramesNum = frames;
    r->AnimSpeed = animspeed;
    SetPictureHints(*r, midhandle, handlex, handley, mipmapped);
    return 0;
}

int TResManager::ResLoadSound(const std::string& file, const std::string& id, int loop, const std::string& scope) {
    Register<TResSound>(*this, file, id, scope)->Loop = loop;
    return 0;
}

int TResManager::ResLoadMusic(const std::string& file, const std::string& id, const std::string& scope) {
    Register<TResMusic>(*this, file, id, scope);
    return 0;
}

TImagePtr TResManager::GetImage(const std::string& id) { return GetData(id).As<TImage>(); }

TImagePtr ResImage(const std::string& id) { return gResManager ? gResManager->GetImage(id) : nullptr; }

std::shared_ptr<TBMFont> TResManager::GetBMFont(const std::string& id) { return GetData(id).As<TBMFont>(); }

TSoundPtr TResManager::GetSound(const std::string& id) { return GetData(id).As<TSound>(); }

std::shared_ptr<TEffect> TResManager::GetEffect(const std::string& id) { return GetData(id).As<TEffect>(); }

std::string TResManager::GetMusic(const std::string& id) {
    auto path = GetData(id).As<std::string>();
    return path ? *path : std::string();
}
