// The index step: res.xml from the entries of every step.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/files.h"
#include "core/steps.h"
#include "core/xml_writer.h"

namespace {

// Both the list of accepted groups and the order of their sections in res.xml.
const char* const kGroups[] = {"Init", "Menu", "Map", "Village", "Village2", "Music", "Comics"};

}  // namespace

std::string EntriesFile(const std::string& workDir, const std::string& step) {
    return workDir + "/" + step + ".entries";
}

// Gathers the entries, checks them, then builds the XML. A problem clears ok without stopping the
// work, so one run reports as many as it can.
bool WriteIndex(const std::string& programDir, const std::string& workDir) {
    bool ok = true;
    std::vector<TGenEntry> entries;
    for (const TGenStep& step : GenSteps()) {
        std::string error;
        // ReadEntries appends, so a single vector collects the steps in table order.
        if (!ReadEntries(EntriesFile(workDir, step.name), entries, error)) {
            std::fprintf(stderr, "lumo-gen: step %s: %s\n", step.name, error.c_str());
            ok = false;
        }
    }

    std::map<std::string, std::string> seen;
    for (const TGenEntry& e : entries) {
        // The id is compared in lower case, so "FONT_MAIN" and "Font_Main" clash within a group,
        // while the same id in two groups is accepted.
        std::string key = e.group + "/" + Lower(e.id);
        if (seen.count(key)) {
            std::fprintf(stderr, "lumo-gen: %s listed twice in group %s\n", e.id.c_str(), e.group.c_str());
            ok = false;
        }
        seen[key] = e.path;
        if (std::find(std::begin(kGroups), std::end(kGroups), e.group) == std::end(kGroups)) {
            std::fprintf(stderr, "lumo-gen: %s is in the unknown group %s\n", e.id.c_str(), e.group.c_str());
            ok = false;
        }
        struct stat st;
        if (stat((programDir + "/" + e.path).c_str(), &st) != 0) {
            std::fprintf(stderr, "lumo-gen: %s: file %s was not written\n", e.id.c_str(), e.path.c_str());
            ok = false;
        }
    }

    TXmlWriter xml;
    xml.Open("resourcelist");
    for (const char* g : kGroups) {
        xml.Open("resources", {{"id", g}});
        xml.Leaf("setdefaults", {{"path", ""}, {"idprefix", ""}});
        // Scanning the full list for each group keeps the entries of a section in step order.
        for (const TGenEntry& e : entries) {
            if (e.group != g) continue;
            // The id and path come first, then the entry's own attributes in the order they were
            // stored.
            TXmlAttrs attrs = {{"id", e.id}, {"path", Lower(e.path)}};
            attrs.insert(attrs.end(), e.attrs.begin(), e.attrs.end());
            xml.Leaf(e.element, attrs);
        }
        xml.Close();
    }
    xml.Close();
    // After any problem res.xml is not written, and an earlier one stays as it was.
    if (!ok || !WriteXml(programDir + "/res.xml", xml)) return false;
    std::printf("lumo-gen: %zu resources listed in %s/res.xml\n", entries.size(), programDir.c_str());
    return true;
}
