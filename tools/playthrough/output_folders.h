// The folders lumo-playthrough writes into: --keep's per-user folder and
// --shots' pictures. Neither is ever reached through a symbolic link, and
// the tool removes nothing it did not write.
#pragma once

#include <string>

// The mark the tool leaves in a pictures folder it has taken on.
extern const char kShotsMark[];

// True for the name of a picture the playthrough writes ("0007_tally.png").
bool IsPlaythroughPicture(const std::string& name);

// --keep DIR: made when missing. Refused (false, `why` says so) when DIR is
// a link, something other than a folder, or holds anything: a player's
// saves there would be played over. `absolute` is the folder's full path.
bool PrepareKeepFolder(const std::string& dir, std::string& absolute, std::string& why);

// --shots DIR: made when missing, and marked (kShotsMark) as the tool's.
// An existing folder is taken when it is empty, marked, or holds nothing but
// pictures of the tool's own form (an earlier run's); the pictures of that
// form in it are then removed, and nothing else is. Refused when DIR is a
// link, something other than a folder, or an unmarked folder holding other
// files. `absolute` is the folder's full path.
bool PrepareShotsFolder(const std::string& dir, std::string& absolute, std::string& why);
