/*
 * Splits text at a separator, tidies repeated separators and reads numbers leniently. Nothing here
 * reports an error: a missing field gives an empty string and unreadable text gives 0. FieldCount
 * tells a missing field from an empty one.
 */
#include "framework/core/string_fields.h"

#include <cstdint>
#include <cstdlib>

std::string FieldOf(int n, const std::string& s, const std::string& sep) {
    if (n < 1) return std::string();
    if (sep.empty()) return n == 1 ? s : std::string();
    // Field 2 of "a,b,c": the loop finds the comma at 1 and sets start to 2, the next comma is at
    // 3, and the result is "b".
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        size_t at = s.find(sep, start);
        if (at == std::string::npos) return std::string();
        start = at + sep.size();
    }
    size_t end = s.find(sep, start);
    return end == std::string::npos ? s.substr(start) : s.substr(start, end - start);
}

int FieldCount(const std::string& s, const std::string& sep) {
    // An empty separator matches at every position without moving on, so the loop below would not
    // end.
    if (sep.empty()) return 1;
    int count = 1;
    for (size_t at = s.find(sep); at != std::string::npos; at = s.find(sep, at + sep.size())) ++count;
    return count;
}

std::string CollapseSeparators(const std::string& s, const std::string& sep) {
    size_t begin = 0, end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
    std::string trimmed = s.substr(begin, end - begin);
    if (sep.empty()) return trimmed;
    // A run of separators is written once.
    std::string out;
    // Only repeats are dropped, not separators at the ends: ",,a,,,b" becomes ",a,b".
    bool lastWasSep = false;
    for (size_t i = 0; i < trimmed.size();) {
        if (trimmed.compare(i, sep.size(), sep) == 0) {
            if (!lastWasSep) out += sep;
            lastWasSep = true;
            i += sep.size();
        } else {
            out += trimmed[i++];
            lastWasSep = false;
        }
    }
    return out;
}

int StringToInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // The sign comes before the base mark: "-%101" gives -5, while "$-5" stops at the minus and
    // gives 0.
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i < s.size() && s[i] == '%') {
        base = 2;
        ++i;
    }
    // Unsigned, so that overflow wraps in a defined way: "$FFFFFFFF" ends as -1.
    uint32_t value = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Letters count as digits only in base 16: "12abc" stops at the a and gives 12.
        if (digit >= base) break;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

float StringToFloat(const std::string& s) {
    return static_cast<float>(std::strtod(s.c_str(), nullptr));
}
