// Text fields and the number readers of data files.
#pragma once

#include <string>

// The n-th field (1-based) of s split at sep; the last field runs to the end
// of s. "" when s has fewer fields.
std::string FieldOf(int n, const std::string& s, const std::string& sep);
// The number of occurrences of sep in s, plus 1.
int FieldCount(const std::string& s, const std::string& sep);
// s trimmed of leading and trailing characters of code 32 or less, then every
// doubled sep made single.
std::string CollapseSeparators(const std::string& s, const std::string& sep);

// Leading blanks skipped, an optional sign, then "$" and hex digits, "%" and
// binary digits, or decimal digits, up to the first other character; 0 when
// nothing parses. Wraps like a 32-bit integer.
int StringToInt(const std::string& s);
// The C library's decimal reading (leading blanks skipped); 0 when nothing parses.
float StringToFloat(const std::string& s);
