// The per-user folders. Every ".dat" file of the profile folder is a player's
// save; options, the last player's name, scores, level records and the log
// live one level down, in the data folder, so they are never taken for saves.
#pragma once

#include <string>

// The per-user data folder ("data/" inside the per-user folder), with a
// trailing '/'. Worked out on every call and created when missing; a failure
// to create it is not reported (the writers that use it report their own).
std::string DataFolder();

// The profile folder: the per-user folder itself, one level above
// DataFolder(), with a trailing '/'. Created when missing.
std::string ProfileFolder();

// True when the data folder is a folder of its own inside the per-user
// folder: not a symbolic link (to a folder elsewhere, whose files the game
// would write over and delete), nor a file in its place. (A folder that
// could not be made counts as ours: each writer reports its own failure.)
// The start-up ends the game when it is not.
bool DataFolderIsOurs();
