#include "framework/core/made_counts.h"

namespace {

TMadeCounts gMadeVisuals;
TMadeCounts gMadeEffects;

TMadeCounts& Counts(TMadeKind kind) { return kind == TMadeKind::Visual ? gMadeVisuals : gMadeEffects; }

}  // namespace

void CountMade(TMadeKind kind, std::string_view name) {
    TMadeCounts& counts = Counts(kind);
    // Looked up without building a string: a kind met before costs no allocation.
    const auto it = counts.find(name);
    if (it != counts.end()) ++it->second;
    else counts.emplace(std::string(name), 1);
}

const TMadeCounts& MadeCounts(TMadeKind kind) { return Counts(kind); }

void ResetMadeCounts() {
    gMadeVisuals.clear();
    gMadeEffects.clear();
}
