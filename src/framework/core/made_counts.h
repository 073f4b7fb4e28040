// How many of each short-lived kind the game has made since the last reset:
// visual effects by their class, particle emitters by their effect's id.
// The headless playthrough prints them, so that a kind the game stops making
// shows in its output.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

enum class TMadeKind { Visual, Effect };

using TMadeCounts = std::map<std::string, int, std::less<>>;

// One more of `name` (a class's type name, or an effect's id).
void CountMade(TMadeKind kind, std::string_view name);
const TMadeCounts& MadeCounts(TMadeKind kind);
// Every count back to none; part of the framework's reset.
void ResetMadeCounts();
