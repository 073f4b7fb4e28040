// The table of generation steps. A new kind of data is one row here, its
// folder of sources and one lumo_gen_step() line in CMakeLists.txt (see
// README.md).
#include <cstdio>

#include "core/steps.h"
#include "effects/effects.h"
#include "fonts/fonts.h"
#include "pictures/art.h"
#include "sounds/sounds.h"
#include "texts/texts.h"
#include "villages/villages.h"

namespace {

std::vector<TGenEntry> Pictures(const TStepContext& c) {
    std::vector<TPicture> pictures = AllPictures();
    std::vector<TGenEntry> entries = WritePictures(c.programDir, pictures);
    WriteLoosePictures(c.programDir);
    WriteObstaclePictures(c.programDir);
    WriteLevelDecorations(c.programDir);
    WriteBrandingPictures(c.programDir);
    if (!WriteContactSheet(c.programDir, pictures, c.workDir + "/contact_sheet.png"))
        std::fprintf(stderr, "lumo-gen: cannot write the contact sheet\n");
    return entries;
}

std::vector<TGenEntry> Effects(const TStepContext& c) {
    WritePolyAnims(c.programDir);
    return WriteEffects(c.programDir);
}

std::vector<TGenEntry> Fonts(const TStepContext& c) { return GenerateFonts(c.programDir); }

std::vector<TGenEntry> Sounds(const TStepContext& c) { return GenerateSounds(c.programDir); }

std::vector<TGenEntry> Villages(const TStepContext& c) { return WriteVillages(c.programDir); }

std::vector<TGenEntry> Texts(const TStepContext& c) {
    WriteTexts(c.programDir, c.sourceDir, ClaimedSources());
    return {};
}

// The level packs are built by lumo-lvlpack (the game's own path and pack
// code), which the build runs just before this step; the step only claims
// data-src/levels, so the texts step leaves the sources out of the program
// folder, and registers nothing.
std::vector<TGenEntry> Levels(const TStepContext&) { return {}; }

// Physics scenes are copied as they are written until they get their own
// generator.
std::vector<TGenEntry> Scenes(const TStepContext& c) {
    CopySourceFolder(c.programDir, c.sourceDir, "scenes");
    return {};
}

}  // namespace

const std::vector<TGenStep>& GenSteps() {
    static const std::vector<TGenStep> steps = {
        {"pictures", "every listed picture, the loose pictures, the splash logo, the icon, the contact sheet", {},
         Pictures},
        {"effects", "particle effects and the polygon animations", {}, Effects},
        {"fonts", "bitmap fonts", {}, Fonts},
        {"sounds", "sound effects and music", {}, Sounds},
        {"villages", "walk graphs, building lists, building pictures and walkability maps of both villages", {},
         Villages},
        {"texts", "hand-written files of the source folder, the log style sheet, the splash configuration", {},
         Texts},
        {"levels", "nothing: claims data-src/levels, which lumo-lvlpack build packs", {"levels"}, Levels},
        {"scenes", "physics scenes (data-src/scenes)", {"scenes"}, Scenes},
    };
    return steps;
}

const TGenStep* FindStep(const std::string& name) {
    for (const TGenStep& s : GenSteps())
        if (name == s.name) return &s;
    return nullptr;
}

std::vector<std::string> ClaimedSources() {
    std::vector<std::string> out;
    for (const TGenStep& s : GenSteps()) out.insert(out.end(), s.sources.begin(), s.sources.end());
    return out;
}
