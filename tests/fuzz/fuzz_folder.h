// For fuzzers whose loader reads a file by name: a scratch folder made the
// working folder once (and removed when the program ends normally; a crash
// leaves it for a look), and the input written into a file there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/stream.h"

inline void EnterScratchFolder() {
    static char dir[] = "/tmp/lumo-fuzz-XXXXXX";
    if (!mkdtemp(dir) || !ChangeDir(dir)) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    });
}

inline void PutFile(const std::string& path, const uint8_t* data, size_t size) {
    TStreamPtr s = WriteStream(path);
    if (!s) std::abort();
    if (size > 0) WriteBytes(*s, data, size);
    CloseStream(s);
}
