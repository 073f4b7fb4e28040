// lumo-gen: builds the program folder (pictures, effects, fonts, sounds,
// texts and the resource index res.xml) deterministically, one step at a
// time, so that the build reruns only the steps whose inputs changed.
//
//   lumo-gen <step> <program folder> <data-src folder> <work folder>
//   lumo-gen index <program folder> <work folder>
//   lumo-gen all <program folder> <data-src folder> <work folder>
#include <cstdio>
#include <exception>
#include <string>

#include "core/files.h"
#include "core/steps.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-gen <step> <program folder> <data-src folder> <work folder>\n"
                 "       lumo-gen index <program folder> <work folder>\n"
                 "       lumo-gen all <program folder> <data-src folder> <work folder>\n"
                 "steps:\n");
    for (const TGenStep& s : GenSteps()) std::fprintf(stderr, "  %-9s %s\n", s.name, s.what);
    return 2;
}

bool RunStep(const TGenStep& step, const TStepContext& c) {
    // A failed step leaves no entries behind for the index to trust.
    std::remove(EntriesFile(c.workDir, step.name).c_str());
    try {
        std::vector<TGenEntry> entries = step.run(c);
        if (!WriteEntries(EntriesFile(c.workDir, step.name), entries)) {
            std::fprintf(stderr, "lumo-gen: step %s: its entries cannot be written\n", step.name);
            return false;
        }
        std::printf("lumo-gen: %s: %zu resources\n", step.name, entries.size());
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumo-gen: step %s: %s\n", step.name, e.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string step = argv[1];
    if (step == "index") {
        if (argc != 4) return Usage();
        return WriteIndex(argv[2], argv[3]) ? 0 : 1;
    }
    if (argc != 5) return Usage();
    TStepContext c{argv[2], argv[3], argv[4]};
    MakeParentDirs(c.programDir + "/");
    MakeParentDirs(c.workDir + "/");
    if (step == "all") {
        bool ok = true;
        for (const TGenStep& s : GenSteps()) ok &= RunStep(s, c);
        return ok && WriteIndex(c.programDir, c.workDir) ? 0 : 1;
    }
    const TGenStep* s = FindStep(step);
    if (!s) {
        std::fprintf(stderr, "lumo-gen: no step named %s\n", step.c_str());
        return Usage();
    }
    return RunStep(*s, c) ? 0 : 1;
}
