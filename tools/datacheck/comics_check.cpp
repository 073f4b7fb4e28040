/*
 * Runs the comics' speeches, scene world and character layouts through the comics' own readers,
 * passing each failure to one local reporter that both counts it and hands it on, so that a bad
 * item does not stop the checks after it.
 */
#include "comics_check.h"

#include <set>

#include "dialog_script_file.h"
#include "frontend/comics/comics.h"
#include "frontend/comics/comics_level.h"
#include "platform/stream.h"
#include "puzzle/physics/phys_engine.h"
#include "shell/text/dialog_script.h"

int CheckComics(const std::string& dir, const std::function<void(const std::string&)>& problem) {
    int found = 0;
    auto report = [&](const std::string& text) {
        ++found;
        problem(text);
    };
    TTextTable script;
    if (!ReadDialogScriptFile(dir + "/data/lang/dialogs.dat", script)) report("comics: the dialog script does not open");
    for (int page = 1; page <= 11; ++page) {
        const int id = ComicsDialogId(1, page);
        if (ComicsPhrases(script[id - FIRST_DIALOG_ID]).empty())
            report("comics: dialog " + std::to_string(id) + " has no Redrice or Ello phrase");
    }

    TPhysEngine world;
    if (!world.LoadWorld(ReadStream(dir + "/" + kComicsWorld))) report(std::string("comics: ") + kComicsWorld + " does not load");
    for (const char* name : {"ello", "redrice", "brownie"}) {
        const std::string path = std::string("data/img/comics/") + name + ".xml";
        TStreamPtr layout = ReadStream(dir + "/" + path);
        if (!layout) {
            report("comics: the layout " + path + " is missing");
            // Goes on to the next character, since there is no stream to read corners from.
            continue;
        }
        // A set, so a corner placed twice counts once and cannot stand in for a missing one.
        std::set<int> corners;
        for (const TCornerLine& c : ReadCornerLayout(*layout, path)) corners.insert(c.corner);
        if (corners.size() != 5) report("comics: the layout " + path + " does not place all five particles");
    }
    return found;
}
