// The run log: log.xml in the per-user data folder, styled by log.xsl (copied
// beside it from the program folder). Entries fall into sections named after
// a category; a new category closes the open section and opens its own.
// Every call does nothing while the log is closed.
#pragma once

#include <string>

#include "platform/stream.h"

enum { LOG_MESSAGE = 0, LOG_ERROR = 1, LOG_WARNING = 2, LOG_DIVIDER = 3 };

extern TStreamPtr gLogStream;     // null while the log is closed
extern std::string gLogSection;   // the open section, "" when none

// Creates (or empties) folder/log.xml and copies log.xsl from the working
// folder beside it. An empty folder means UserDataFolder() + "/data", taken
// at the time of the call. When the file cannot be created the log stays
// closed. Returns 0.
int LogOpen(const std::string& folder = std::string());
// One entry of the given kind (LOG_MESSAGE..LOG_DIVIDER). A non-empty
// category that differs from the open section opens a section of its own;
// "" writes into whatever section is open. The text is escaped (&, <, >,
// quotes; characters beyond ASCII as character references), so any text
// keeps the document well-formed. Returns 0.
int LogWrite(const std::string& text, int kind = LOG_MESSAGE, const std::string& category = std::string());
// LogWrite of an error entry under the category.
int LogError(const std::string& text, const std::string& category);
void LogBeginSection(const std::string& category);
void LogEndSection();
// Closes the open section, ends the document and closes the file.
void LogClose();
