/*
 * Builds the main menu's scene from a program folder, lets its physics run and counts what is out
 * of order. A world that fails to load ends the run at once, and a missing group, particle or
 * board ends it before the simulation, so one run may not show every problem. Drift and hit-test
 * problems don't stop it: the picture sizes are still checked, provided a resource manager exists.
 */
#include "menu_check.h"

#include <cmath>

#include "framework/resources/res_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "platform/files.h"

namespace {

// Clearing the lowest set bit leaves 0 only for a power of two: 256 & 255 is 0, but 384 & 383 is
// 256. The n > 0 test keeps out 0, which would otherwise pass.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

int CheckMainMenu(const std::string& dir, const std::function<bool(const std::string&, int&, int&)>& imageSize,
                  const std::function<void(const std::string&)>& problem) {
    int found = 0;
    auto report = [&](const std::string& text) {
        ++found;
        problem(std::string(kMainMenuWorld) + ": " + text);
    };
    TMainMenu menu;
    if (!menu.Physics->LoadWorld(dir + "/" + kMainMenuWorld)) {
        report("does not load as a world");
        return found;
    }
    for (const char* name : {"left_rope", "right_rope", "logo"}) {
        const TPhysGroupPtr g = TPhysEngine_Group::Find(name, menu.Physics.get());
        if (!g) report(std::string("no group ") + name);
        else if (std::string(name) == "logo")
            for (const char* p : {"center", "particle(1)", "particle(2)", "particle(3)", "particle(4)"})
                if (!TPhysEngine_Particle::Find(g, p)) report(std::string("the logo has no particle ") + p);
    }
    const char* boards[] = {"button_start", "button_options", "button_scores", "button_quit"};
    // The boards' pictures are not loaded here; the index check covers them.
    const TResManagerPtr resources = gResManager;
    // Null only while the boards are added; it must be restored before the return below, as the
    // picture check and later callers use the same global.
    gResManager = nullptr;
    float cy[4] = {};
    for (int i = 0; i < 4; ++i) {
        const TPhysButtonPtr b = menu.AddButton(boards[i], i + 1);
        if (!b) report(std::string("the board ") + boards[i] + " is missing or lacks a named particle");
        else cy[i] = b->Center->y;
    }
    gResManager = resources;
    // The steps below dereference Buttons[i] and pair it with boards[i], so all four boards must
    // exist.
    if (found) return found;
    float cx[4];
    for (int i = 0; i < 4; ++i) cx[i] = menu.Buttons[i]->Center->x;
    for (int step = 0; step < 300; ++step) menu.Physics->Update(1.0f);
    for (int i = 0; i < 4; ++i) {
        const TPhysButtonPtr& b = menu.Buttons[i];
        // Straight-line distance: 6 px across and 8 down is 10 and passes, 9 and 12 is 15 and is
        // reported.
        const float off = std::hypot(b->Center->x - cx[i], b->Center->y - cy[i]);
        if (off > 12) report(std::string(boards[i]) + " hangs " + std::to_string(off) + " px from its place");
        const TPhysButtonPtr at = menu.ButtonAt(400, static_cast<int>(cy[i]));
        if (at != b) report(std::string("ButtonAt(400, ") + std::to_string(static_cast<int>(cy[i])) + ") misses " + boards[i]);
    }
    menu.Clear();

    if (gResManager) {
        for (const char* id : {"IMAGE_MAINMENU_BUTTON_START", "IMAGE_MAINMENU_BUTTON_OPTIONS",
                               "IMAGE_MAINMENU_BUTTON_SCORES", "IMAGE_MAINMENU_BUTTON_QUIT",
                               "IMAGE_MAINMENU_ROPE"}) {
            for (const TResPtr& r : gResManager->Resources.ToVector()) {
                if (r->Name != LowerCase(id)) continue;
                int w = 0, h = 0;
                if (auto a = std::dynamic_pointer_cast<TResAnimImage>(r)) {
                    w = a->FrameWidth;
                    h = a->FrameHeight;
                } else if (!imageSize(dir + "/" + r->FileName, w, h)) {
                    continue;  // the index check reports unreadable pictures
                }
                if (!PowerOfTwo(w) || !PowerOfTwo(h)) {
                    // Counted by hand because report() would put the world's name before the
                    // picture's.
                    ++found;
                    problem(std::string(id) + ": a textured picture needs power-of-two sides, not " +
                            std::to_string(w) + "x" + std::to_string(h));
                }
            }
        }
    }
    return found;
}
