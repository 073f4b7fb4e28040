#include "puzzle/world/obstacles.h"

TList<TObstacle> gObstacleList;
int gObstacleCount = 0;

TObstaclePtr TObstacle::Search(int) { return nullptr; }
TObstaclePtr TObstacle::Create(int id) {
    auto o = std::make_shared<TObstacle>();
    o->id = id;
    o->hp = o->max_hp = 10;
    gObstacleList.AddLast(o);
    return o;
}
int TObstacle::Clear() {
    gObstacleList.Clear();
    return 0;
}
TObstaclePtr TObstacle::Load() { return nullptr; }
int TObstacle::Update() { return 0; }
int TObstacle::Draw(int) { return 0; }
int TObstacle::Hit(float, float, float, float) { return 0; }
TPhysStaticPtr TObstacle::RayHit(float) { return nullptr; }
TPhysStaticPtr TObstacle::RayHitAt(float, float) { return nullptr; }
int TObstacle::AddStatic(float, float, float, float) { return 0; }
int TObstacle::UpdateObstacle(float) { return 0; }
int TObstacle::DrawObstacle(int) { return 0; }
int TObstacle::Remove() { return 0; }
int TObstacle::Stage() const { return 0; }
std::string TObstacle::DebrisEffect() const { return "EFFECT_BRICK2"; }
std::string ObstacleStripPath(const std::string&) { return ""; }

void ResetObstacleGlobals() {
    TObstacle::Clear();
    gObstacleCount = 0;
}
