/*
 * Keeps table access within bounds: reads outside the table give an empty text, and storing past
 * the end lengthens it.
 */
#include "shell/text/text_table.h"

const std::string& TTextTable::operator[](int n) const {
    // Static because the function returns a reference to it.
    static const std::string kEmpty;
    if (n < 0 || n >= Size()) return kEmpty;
    return entries_[static_cast<size_t>(n)];
}

void TTextTable::Resize(int n) { entries_.resize(static_cast<size_t>(n < 1 ? 1 : n)); }

void TTextTable::Set(int n, const std::string& text) {
    if (n < 0) return;
    if (n >= Size()) Resize(n + 1);
    entries_[static_cast<size_t>(n)] = text;
}
