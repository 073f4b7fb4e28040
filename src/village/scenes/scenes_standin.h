// STAND-INS for the story scenes the village screen starts: the zeppelin,
// the snow village's gate, the earthquake and the skip sign. The scenes
// replace the insides, keeping these names. Each only remembers what it was
// asked.
#pragma once

#include <memory>

class TZeppelin {
public:
    int state = 0;     // the flight asked for by Set
    float width = 600;  // height of the band the screen shows while it flies
    int removed = 0;
    static std::shared_ptr<TZeppelin> Create() { return std::make_shared<TZeppelin>(); }
    int Set(int s) {
        state = s;
        return 0;
    }
    int Update(float) { return 0; }
    int Draw() { return 0; }
    int Remove() {
        removed = 1;
        return 0;
    }
};

class TGate {
public:
    int state = 0;  // 0 shut, 1 open
    static std::shared_ptr<TGate> Create() { return std::make_shared<TGate>(); }
    int Open() {
        state = 1;
        return 0;
    }
    int Update(int) { return 0; }
    int Draw() { return 0; }
};

class TQuakeEffect {
public:
    int Death = 0;
    static std::shared_ptr<TQuakeEffect> Create() { return std::make_shared<TQuakeEffect>(); }
};

class TSkipMove {
public:
    // The skip sign over a scripted walk; the stand-in counts the requests.
    static int Create();
};
extern int gSkipMoveRequests;
