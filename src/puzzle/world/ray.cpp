#include "puzzle/world/ray.h"

TRayLightPtr TRayLight::Create(int lightClass) {
    auto l = std::make_shared<TRayLight>();
    l->class_ = lightClass;
    return l;
}
int TRayLight::Update(float) { return 0; }
int TRayLight::Draw() { return 0; }

TRayPtr TRay::Create() {
    auto r = std::make_shared<TRay>();
    r->Drawable = 0;
    r->Light = TRayLight::Create(0);
    r->Light2 = TRayLight::Create(1);
    return r;
}
int TRay::Update(float) { return 0; }
int TRay::Draw() { return 0; }
int TRay::DrawOver() { return 0; }
int TRay::Remove() {
    Death = 1;
    return 0;
}
void TRay::BarFill(float, int& r, int& g, int& b) { r = g = b = 20; }
int TRay::Fire(float, float) { return 0; }
void TRay::SparkAt(float, float) {}
void TRay::HitSegment(TObstacle&, TPhysEngine_Static&, float) {}
void TRay::HitBox(const std::shared_ptr<TBlock>&) {}
