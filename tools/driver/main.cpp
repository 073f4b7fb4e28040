// lumo-driver <frames> [script]: runs that many frames of the main loop
// headless (unless SDL_VIDEODRIVER says otherwise), feeding the script's
// timed input events and writing its screenshots. See scripted_driver.h
// for the script lines. Exit code 0 when every screenshot was written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system.h"
#include "driver/scripted_driver.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: lumo-driver <frames> [script]\n");
        return 2;
    }
    UseHeadlessDrivers();

    TScriptedDriver driver;
    std::string error;
    if (argc > 2 && !driver.LoadScript(argv[2], error)) {
        std::fprintf(stderr, "lumo-driver: bad script line: %s\n", error.c_str());
        return 2;
    }
    if (!ResetFramework()) {
        std::fprintf(stderr, "lumo-driver: the display could not be opened\n");
        return 1;
    }
    driver.Run(std::atoi(argv[1]));
    for (const auto& path : driver.ShotsWritten()) std::printf("%s\n", path.c_str());
    for (const auto& path : driver.ShotsFailed()) std::fprintf(stderr, "lumo-driver: not written: %s\n", path.c_str());
    return driver.ShotsFailed().empty() ? 0 : 1;
}
