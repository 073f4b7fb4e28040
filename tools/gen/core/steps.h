// The generator's steps: one per kind of data, each run as its own build
// step with its own inputs, each writing its files into the program folder
// and its index entries into the work folder. The index step then joins
// the entries of every step, in the order of the table, into res.xml.
#pragma once

#include <string>
#include <vector>

#include "core/gen_entry.h"

struct TStepContext {
    std::string programDir;  // the program folder being built
    std::string sourceDir;   // the hand-written sources (data-src)
    std::string workDir;     // entries files and other by-products
};

// Writes the step's files and returns its index entries. Throws
// std::runtime_error (or returns entries whose files are missing, which the
// index step reports) when something cannot be made.
using TStepRun = std::vector<TGenEntry> (*)(const TStepContext&);

struct TGenStep {
    const char* name;  // the command-line name and the entries file's name
    const char* what;  // one line for the usage text
    // First-level folders of the source folder that this step reads; the
    // texts step copies everything else.
    std::vector<std::string> sources;
    TStepRun run;
};

// Every step, in the order its entries appear in res.xml.
const std::vector<TGenStep>& GenSteps();

// The step of that name, or nullptr.
const TGenStep* FindStep(const std::string& name);

// The source folders some step claims for itself.
std::vector<std::string> ClaimedSources();

// The work folder's file holding a step's entries.
std::string EntriesFile(const std::string& workDir, const std::string& step);

// Joins the entries of every step into <program folder>/res.xml. Every id
// once per group, every group known, every listed file present; prints each
// problem and returns false on any.
bool WriteIndex(const std::string& programDir, const std::string& workDir);
