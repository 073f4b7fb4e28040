// Fuzzes the level-pack reader as the game uses it: the input is a pack file
// (or, when the first byte is odd, a pack stored inside the archive). Any
// bytes must give either no members or members whose streams stay inside
// the pack and end at the size of the member read (the first of its name).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/resources/archive.h"
#include "fuzz/fuzz_folder.h"
#include "platform/files.h"
#include "puzzle/level/level_pack.h"

namespace {

std::string Trimmed(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    if (!CreateDir("data/levels", true)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool inArchive = size > 0 && (data[0] & 1);
    const std::vector<uint8_t> pack(data + (size > 0 ? 1 : 0), data + size);
    DeleteFile("data/data.pak");
    DeleteFile("data/levels/level001.lvl");
    if (inArchive) {
        auto out = std::make_shared<TMemoryStream>();
        WritePakArchive(*out, {{"data/filler.bin", {1, 2, 3}}, {"data/levels/level001.lvl", pack}});
        PutFile("data/data.pak", out->Data().data(), out->Data().size());
    } else {
        PutFile("data/levels/level001.lvl", pack.data(), pack.size());
    }
    ResetPakDirectory();
    ResetLevelPacks();
    gSmallPakName = "data/levels/level001.lvl";
    TPak::Init();
    for (const auto& entry : gSmallPakList) {
        if (entry->Size < 0 || entry->Offset < 0 ||
            static_cast<size_t>(entry->Offset) + static_cast<size_t>(entry->Size) > pack.size())
            std::abort();
        const std::string name = Trimmed(entry->FileName);
        if (name.empty() || name.find('\0') != std::string::npos) continue;
        // Names the game finds elsewhere first are skipped: a loose file in any
        // letter case ("/etc/Passwd" is /etc/passwd) or an entry of the archive
        // of that name. Only the pack's own members are under test.
        if (name.find("..") != std::string::npos || FileType(name) != FILETYPE_NONE) continue;
        if (TStreamPtr elsewhere = OpenResourceStream(name)) {
            CloseStream(elsewhere);
            continue;
        }
        TStreamPtr member = TPak::PakSmall(name);
        if (!member) continue;
        const std::vector<uint8_t> got = ReadAllBytes(*member);
        // Members of one name are all read as the first of them: the stream
        // ends at that one's size.
        const std::string key = PakKey(name);
        std::shared_ptr<TPak> read;
        for (const auto& e : gSmallPakList)
            if (e->FileName == key) {
                read = e;
                break;
            }
        if (!read || got.size() > static_cast<size_t>(read->Size)) std::abort();
    }
    TPak::PakSmall("data/levels/level001_world.xml");
    return 0;
}
