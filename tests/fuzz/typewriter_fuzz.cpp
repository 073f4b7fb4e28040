// Feeds arbitrary text as a phrase, with any player name, to the typewriter:
// mark-up, wrapping and layout, then every character is shown and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/persistence/profile.h"
#include "puzzle/world/player.h"
#include "shell/text/typewriter.h"
#include "support/fixed_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TBMFontPtr font = MakeFixedWidthFont();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first line is the player's name, the rest the phrase; the first
    // byte picks the wrapping width and centring.
    size_t cut = bytes.find('\n');
    if (!gPlayer) gPlayer = std::make_shared<TPlayer>();
    gPlayer->Profile = std::make_shared<TProfile>();
    gPlayer->Profile->name = cut == std::string::npos ? std::string() : bytes.substr(0, cut);
    std::string content = cut == std::string::npos ? bytes : bytes.substr(cut + 1);
    int width = size ? data[0] : 0;
    auto phrase = TDialogPhrase::Create(content, "Ello");
    auto printer = TDialogPrinter::Create(10, 10, phrase, width, width & 1, font, 0);
    for (auto it = printer->chars.FirstLink(); it; it = it->NextLink()) it->Value()->time = -1;
    printer->Update(1);
    printer->Draw();
    gVisualsList.Clear();
    return 0;
}
