// Reads arbitrary bytes as a building list from memory, with stub pictures
// whose presence and size follow from their file names, over a small walk
// graph of door nodes, in the village the start-up makes; then resolves
// parents, builds everything, counts, follows every door and hovers over the
// buildings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/clamped_numbers.h"
#include "framework/resources/res_manager.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "support/game_village.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/walk/walk_graph.h"

namespace {

uint32_t NameHash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A picture of 1..32 x 1..32 pixels with a transparent left half.
TImagePtr StubPicture(const std::string& path) {
    const uint32_t h = NameHash(path);
    const int w = 1 + static_cast<int>(h % 32), ht = 1 + static_cast<int>((h >> 8) % 32);
    auto pix = std::make_shared<TPixmap>(w, ht);
    for (int y = 0; y < ht; ++y)
        for (int x = w / 2; x < w; ++x) pix->WritePixel(x, y, 0xFF000000u | h);
    auto img = std::make_shared<TImage>();
    img->width = w;
    img->height = ht;
    img->frames.push_back(pix);
    return img;
}

void InstallStubs() {
    gResManager = nullptr;  // no rent sign: nothing to look up
    gUpgradePictures.Present = [](const std::string& p) { return NameHash(p) % 5 != 0; };
    gUpgradePictures.Load = StubPicture;
    gUpgradePictures.LoadMasked = [](const std::string& c, const std::string&) { return StubPicture(c); };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallStubs(), true);
    (void)installed;
    ResetVillageGlobals();
    MakeGameVillage();
    TNode::Init();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TUpgrade::LoadFrom(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    const std::vector<TUpgradePtr> list = gUpgradeList.ToVector();
    int id = 0;
    for (const TUpgradePtr& u : list) {
        if (u->ID != ++id) std::abort();
        if (!u->Image || u->w != ImageWidth(u->Image)) std::abort();
        TNode::Create(id, id, 3, 1, u->upgrade_name + (id % 2 ? "_door" : ""));
    }
    TUpgrade::FindParents();
    for (const TUpgradePtr& u : list) {
        u->built = 1;
        u->Hide = (NameHash(u->upgrade_name) & 1) ? 1 : 0;
    }
    TUpgrade::FindParents();
    TUpgrade::CountBuilt();
    TNode::UpdateGraph();
    for (const TUpgradePtr& u : list) {
        TUpgrade::FindDoorNode(u);
        TUpgrade::FindDoorUpgrade(u->upgrade_name);
        if (TUpgrade::FindUpgrade(u->upgrade_name) == nullptr) std::abort();
        const int mx = SaturatedAdd(TruncToInt(u->x), u->w / 2), my = SaturatedAdd(TruncToInt(u->y), u->h / 2);
        TUpgrade::HoverUpgrade(mx, my);
        TUpgrade::HoverUpgrade(SaturatedAdd(mx, 1), SaturatedAdd(my, -1));
    }
    if (!list.empty()) list.front()->Del();
    ResetVillageGlobals();
    return 0;
}
