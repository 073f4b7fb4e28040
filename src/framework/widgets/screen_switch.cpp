#include "framework/widgets/screen_switch.h"

#include <deque>
#include <utility>

#include "framework/widgets/screen_director.h"
#include "platform/system.h"

namespace {

// A screen to show or hide, or a step to run after the requests before it.
struct TScreenRequest {
    std::weak_ptr<TWidget> screen;
    int hidden = 0;
    std::function<void()> step;
};

std::deque<TScreenRequest> gScreenRequests;
int gFrameDepth = 0;
// The request being applied: its SetHided runs through.
const TWidget* gApplying = nullptr;

}  // namespace

bool QueueScreenChange(const TWidgetPtr& screen, int hidden) {
    if (!screen || gApplying == screen.get() || gFrameDepth == 0) return false;
    gScreenRequests.push_back({screen, hidden, nullptr});
    return true;
}

void RunAfterScreenChanges(std::function<void()> step) {
    if (!step) return;
    if (gFrameDepth == 0) {
        step();
        return;
    }
    gScreenRequests.push_back({{}, 0, std::move(step)});
}

TScreenFrameScope::TScreenFrameScope() {
    // A change due at the start of a frame is asked inside it, so its row
    // waits for the frame's end like any other.
    if (++gFrameDepth == 1) StepScreenDirectorBeforeWidgets();
}

TScreenFrameScope::~TScreenFrameScope() {
    // The director's fades are watched once the outermost frame's widgets
    // are done; what it asks for joins the queue behind the frame's own.
    if (gFrameDepth == 1) StepScreenDirector();
    if (gFrameDepth > 0) --gFrameDepth;
    if (gFrameDepth == 0) ApplyScreenChanges();
}

int ApplyScreenChanges() {
    int applied = 0;
    while (!gScreenRequests.empty()) {
        TScreenRequest request = std::move(gScreenRequests.front());
        gScreenRequests.pop_front();
        if (request.step) {
            request.step();
            ++applied;
            continue;
        }
        TWidgetPtr screen = request.screen.lock();
        if (!screen) continue;  // the screen went while the request waited
        const TWidget* outer = gApplying;
        gApplying = screen.get();
        screen->SetHided(request.hidden);
        gApplying = outer;
        ++applied;
    }
    // A screen shown or hidden lets go of its pictures: the heap's free
    // pages go back to the system.
    if (applied) ReturnFreedMemory();
    return applied;
}

int PendingScreenChanges() { return static_cast<int>(gScreenRequests.size()); }

void ResetScreenSwitchGlobals() {
    gScreenRequests.clear();
    gFrameDepth = 0;
    gApplying = nullptr;
}
