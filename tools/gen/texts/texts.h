// Hand-written files and the small text files of the program folder.
#pragma once

#include <string>
#include <vector>

// Copies the source folder into <program folder>/data (names lower-cased),
// leaving out the first-level folders in `skip` (other steps read those),
// and writes log.xsl and screenbranding/config.xml. Throws
// std::runtime_error when a file cannot be written.
void WriteTexts(const std::string& programDir, const std::string& sourceDir, const std::vector<std::string>& skip);

// Copies <source>/<folder> to <program folder>/data/<folder> as it stands
// (nothing when the folder does not exist). Throws std::runtime_error when a
// file cannot be written.
void CopySourceFolder(const std::string& programDir, const std::string& sourceDir, const std::string& folder);
