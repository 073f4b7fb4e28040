#include "puzzle/effects/flying_letters.h"

// Being built: the letters' flight lands next.
TFlyingCharPtr TFlyingChar::CreateFlyingText(const std::string&, int, int, int, float, const std::shared_ptr<TBMFont>&,
                                             int, int, int) {
    return nullptr;
}
TFlyingCharPtr TFlyingChar::CreateFlyingChar(const std::string&, int, int, float, int,
                                             const std::shared_ptr<TBMFont>&, int, int) {
    return nullptr;
}
int TFlyingChar::Update(float) { return 0; }
int TFlyingChar::Draw() { return 0; }
int TFlyingChar::Remove() { return 0; }
