// Fuzzes the path file reader, then lets two path statics travel the
// network it built for a few frames of varied length: no input may crash,
// hang or read outside the data, whatever ids, links and speeds it carries,
// and none gives more waypoints than a path file may hold.
#include <cstdint>
#include <vector>

#include "puzzle/level/pack_limits.h"
#include "puzzle/level/static_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto path = TStaticPath::Create();
    path->Load(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    if (path->Waypoints.Count() > static_cast<size_t>(kPackMaxWaypoints)) std::abort();
    TPhysEngine e;
    for (int id = 1; id <= 2; ++id) TPhysEngine_Static::Create(0, 10.0f * id, 20, 10.0f * id, 1, 1, 1, &e)->path = id;
    const float steps[] = {1, 0.5f, 3, 1, 7.5f, 1};
    for (float dt : steps) {
        path->Update(e, dt);
        e.Statics.FirstLink()->Value()->blocked = 1;
    }
    path->Clear();
    return 0;
}
