// STAND-IN for the village chain script (tools/driver/village_chain.h): the
// smallest visit the playthrough needs. Each frame it skips the village's
// story dialogs, buys the first building on offer it can pay for (once a
// visit, where the build dialog offers one) and, once nothing is being
// built, presses PLAY. It clicks no quest villagers and no parasites and
// waits out no scenes: the chain script does that. The playthrough makes
// one per visit (TVisitScript in playthrough.cpp), so that the chain script
// replaces it in one line.
#pragma once

#include <memory>
#include <string>

#include "playthrough/pointer.h"

class TVisitStep {
public:
    TVisitStep(int visit, TPointer& pointer) : visit_(visit), pointer_(pointer) {}
    // Reads the village after a frame and queues the input for the next.
    void Step();
    // What was bought this visit, by name, "" for nothing.
    const std::string& Bought() const { return bought_; }

private:
    int visit_;
    TPointer& pointer_;
    std::string bought_;
    bool buying_ = false;   // the build dialog was opened to buy
    bool gaveUp_ = false;   // nothing on offer could be paid for
    int turns_ = 0;         // the carousel turned while looking for an offer
    int waited_ = 0;        // frames since PLAY was last pressed
    int shopOpened_ = -1;   // gTime the build dialog was found open; -1 closed
    std::weak_ptr<class TDialogVillage> talk_;  // the story dialog being read
    int talkSince_ = 0;
    void Shop();
};
