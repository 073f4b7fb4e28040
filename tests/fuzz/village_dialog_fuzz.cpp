// Feeds arbitrary text as a village dialog's body: it is taken apart, the
// dialog is built and laid out with its portraits in the village the
// start-up makes, and it runs to its end with every phrase skipped as soon
// as it shows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "shell/text/dialog_script.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/visuals.h"
#include "support/fixed_font.h"
#include "support/game_village.h"
#include "village/story/dialog_village.h"
#include "shell/app/resource_binding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        gWidgetManager = std::make_shared<TWidgetManager>();
        gFontComic = MakeFixedWidthFont();
        TAuthor::Init();
        MakeGameVillage();
        return true;
    }();
    (void)ready;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const TVillageDialogBody parsed = ParseVillageDialog(body);
    (void)SortedPortraitSpeakers(parsed.authors);
    gDialogText.Set(1011 - FIRST_DIALOG_ID, body);
    TDialogVillagePtr d = TDialogVillage::Create(1011, 0, size & 1);
    d->Layout(static_cast<float>(size % 800), 100);
    for (int frame = 0; frame < 5000 && gWidgetManager->WidgetsList.Contains(d); ++frame) {
        gTime += 40;
        d->Update(2.0f);
        d->DePress(TDialogVillage::ButtonSkip_ID);
        if (frame == 50) d->DePress(TDialogVillage::ButtonClose_ID);
    }
    TDialogVillage::Clear();
    gWidgetManager->WidgetsList.Clear();
    gVisualsList.Clear();
    return 0;
}
