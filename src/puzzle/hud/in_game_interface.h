// The playfield frame, the critical line and the thermometer. STAND-IN: only
// what the shell calls today.
#pragma once

#include <memory>

class TInGameInterface {
public:
    virtual ~TInGameInterface() = default;
    // Loads the playfield frame's pictures. Returns 0.
    virtual int Load();
    // Takes the current village's look for the side panels. Returns 0.
    virtual int SetVillage();
};

class TRedLine {};
class TThermometer {};

extern std::shared_ptr<TInGameInterface> gInGameInterface;
extern std::shared_ptr<TRedLine> gRedLine;
extern std::shared_ptr<TThermometer> gThermometer;
