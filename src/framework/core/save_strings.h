// Length-prefixed strings of the save files (little-endian). Strings in the
// program are UTF-8.
#pragma once

#include <string>

#include "platform/stream.h"

// Longest string a save file may hold, in characters (UTF-16 units for wide
// strings). A longer stored length means the file is damaged.
constexpr int kMaxSavedStringLength = 1048575;

// A 32-bit count of UTF-16 units, then the units (2 bytes each, little-endian).
void WriteWideString(TStream& stream, const std::string& s);
// Reads what WriteWideString wrote. A negative length, one above
// kMaxSavedStringLength or one longer than the bytes left throws TStreamError
// without reading the text, as does a stream that ends early. Unpaired
// surrogates read as U+FFFD.
std::string ReadWideString(TStream& stream);
// A 32-bit count, then one byte per character: the low 8 bits of its code.
void WriteByteString(TStream& stream, const std::string& s);
// Reads what WriteByteString wrote; bytes are Latin-1 characters. Bad lengths
// throw TStreamError as for ReadWideString.
std::string ReadByteString(TStream& stream);
