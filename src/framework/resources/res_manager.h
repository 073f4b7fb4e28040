// The resource manager: every image, animation strip, bitmap font, particle
// effect, sound and music track is registered once from res.xml and then
// loaded and unloaded in named scopes ("Init", "Menu", "Map", ...). Code
// fetches a loaded resource by its id at the moment of use. Ids and scope
// names ignore case; several resources may share one id, and a lookup then
// returns one of the loaded ones at random.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/list.h"

class TBMFont;
class TEffect;

// A loaded resource of any kind, remembering the type it was stored as, so a
// lookup of the wrong kind gives null.
class TResObject {
public:
    TResObject() = default;
    TResObject(std::nullptr_t) {}
    template <class T>
    TResObject(std::shared_ptr<T> p) : ptr_(std::move(p)), kind_(ptr_ ? KindTag<T>() : nullptr) {}

    // The object when it was stored as a T, else null.
    template <class T>
    std::shared_ptr<T> As() const {
        return ptr_ && kind_ == KindTag<T>() ? std::static_pointer_cast<T>(ptr_) : nullptr;
    }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::shared_ptr<void>& Ptr() const { return ptr_; }
    friend bool operator==(const TResObject& a, const TResObject& b) { return a.ptr_ == b.ptr_; }
    friend bool operator!=(const TResObject& a, const TResObject& b) { return a.ptr_ != b.ptr_; }

private:
    // One address per stored type; works for types declared but not defined here.
    template <class T>
    static const void* KindTag() {
        static const char tag = 0;
        return &tag;
    }
    std::shared_ptr<void> ptr_;
    const void* kind_ = nullptr;
};

// One registered resource.
class TRes {
public:
    virtual ~TRes() = default;

    TResObject Data;       // the loaded resource; empty while not loaded
    std::string FileName;  // lower-cased relative path
    std::string Name;      // lower-cased id
    std::string Mask;      // mask picture path as the index gives it (images)
    std::string Scope;     // lower-cased scope name
    int MidHandle = 0;     // non-zero: the image's handle is its centre
    int HandleX = 0, HandleY = 0;
    int Mipmapped = 0;
    int Size = 0;  // font size from the index (kept, not used by the font loader)

    // Loads Data from FileName; a failure shows FileName + " not found" and
    // logs an error, and Data stays empty.
    virtual void Load() {}
    virtual void UnLoad() { Data = nullptr; }
    // The res.xml element of this kind: "image", "bmfont", ...
    virtual const char* Kind() const { return ""; }
    bool Loaded() const { return static_cast<bool>(Data); }

protected:
    // Runs the loader registered for Kind() and reports a failure.
    void RunLoader();
};
using TResPtr = std::shared_ptr<TRes>;

class TResImage : public TRes {
public:
    void Load() override;
    const char* Kind() const override { return "image"; }
};

class TResImageFont : public TRes {
public:
    void Load() override;
    const char* Kind() const override { return "bmfont"; }
};

class TResEffect : public TRes {
public:
    void Load() override;
    const char* Kind() const override { return "effect"; }
};

class TResAnimImage : public TRes {
public:
    int FrameWidth = 0, FrameHeight = 0, FramesNum = 0;
    int AnimSpeed = -1;      // ms per frame; -1 when the index gives none
    TImagePtr MirrorImage;   // the mirrored strip, built on demand by the animations
    void Load() override;
    void UnLoad() override;
    const char* Kind() const override { return "animimage"; }
};

class TResSound : public TRes {
public:
    int Loop = 0;  // sound flags: SOUND_LOOP
    void Load() override;
    const char* Kind() const override { return "sound"; }
};

// Music is streamed by name: Data holds the file path as a std::string.
class TResMusic : public TRes {
public:
    void Load() override;
    const char* Kind() const override { return "music"; }
};

// ---- Loaders ----
// The one extension point for the kinds: a loader per res.xml element name
// ("image", "animimage", "sound", "music", "bmfont", "effect") that loads a
// record's file and returns the object (empty on failure; the manager then
// reports the missing file). Images, strips, sounds and music have loaders
// from the start; the font and effect modules install theirs from start-up
// code (InstallBMFontLoader, InstallEffectLoader).
// The object must be stored as the exact type its getter asks for (TImage,
// TBMFont, TEffect, TSound, std::string for music): GetImage of an object
// stored as another type gives null.
using TResLoader = std::function<TResObject(TRes& res)>;
void SetResLoader(const std::string& kind, TResLoader loader);
TResLoader GetResLoader(const std::string& kind);  // empty when none is installed

// Large pictures of a scope are decoded ahead on a worker thread, started by
// the first one queued. This stops the worker and waits for it: the picture
// under way is finished, the ones still queued are dropped and decoded where
// they are first drawn, as a small one is. The next scope loaded starts the
// worker again. The framework's end and its reset call it
// (StopFrameworkThreads).
void StopDecodingAhead();

// The image of that id, or null while no resource manager is up.
TImagePtr ResImage(const std::string& id);

// ---- The manager ----
class TResManager {
public:
    TList<TRes> Resources;     // every registered record, in registration order
    float LoadingPos = 0;      // percent over the scopes of one loading run
    int LoadingMax = 0;        // records the current loading run will load
    // Called with LoadingPos before each record of LoadScope is loaded; with
    // LoadingIntervalMs above 0, only before the first and last record of a
    // scope and whenever that long has passed since the last call (a bar
    // redrawn for every record of hundreds costs more than the loading).
    std::function<int(float)> DrawLoading;
    int LoadingIntervalMs = 0;

    int ResetLoadingPanel();
    int LoadingPanelAddScope(const std::string& scope);
    // Lower-cases file, id and scope into the record and appends it, unless a
    // record of that id is already registered and loaded (then it is dropped).
    int ResAddData(const std::string& file, const std::string& id, const TResPtr& record,
                   const std::string& scope);
    int LoadScope(const std::string& scope);
    int UnLoadScope(const std::string& scope);

    // A loaded record's object by id: one at random when several are loaded;
    // null (and "Not found <id>" on stdout) when none is.
    TResObject GetData(const std::string& id);
    // The first registered record of that id that is loaded; null otherwise.
    TResPtr GetRes(const std::string& id);

    int ResLoadImage(const std::string& file, const std::string& id, const std::string& scope, int midhandle,
                     int handlex, int handley, const std::string& mask, int mipmapped);
    int ResLoadImageFont(const std::string& file, const std::string& id, const std::string& scope, int size);
    int ResLoadEffect(const std::string& file, const std::string& id, const std::string& scope);
    int ResLoadAnimImage(const std::string& file, const std::string& id, int width, int height, int frames,
                         int animspeed, int midhandle, const std::string& scope, int handlex, int handley,
                         int mipmapped);
    int ResLoadSound(const std::string& file, const std::string& id, int loop, const std::string& scope);
    int ResLoadMusic(const std::string& file, const std::string& id, const std::string& scope);

    TImagePtr GetImage(const std::string& id);
    std::shared_ptr<TBMFont> GetBMFont(const std::string& id);
    TSoundPtr GetSound(const std::string& id);
    std::shared_ptr<TEffect> GetEffect(const std::string& id);
    // The music file path; "" when missing.
    std::string GetMusic(const std::string& id);

private:
    // Records by lower-cased id, in registration order.
    std::unordered_map<std::string, std::vector<TResPtr>> byName_;
};
using TResManagerPtr = std::shared_ptr<TResManager>;

// The one instance, made by the framework's start-up.
extern TResManagerPtr gResManager;
