// A numbered table of texts: the interface texts, the trophies, the
// buildings and the story dialogs are each kept in one, indexed by number.
#pragma once

#include <string>
#include <vector>

class TTextTable {
public:
    // A new table holds one empty entry, as the game starts with.
    TTextTable() : entries_(1) {}

    // The entry at n; an empty text for a number the table does not hold, so a
    // damaged or missing language file never makes a reader step outside it.
    const std::string& operator[](int n) const;
    int Size() const { return static_cast<int>(entries_.size()); }
    // Grows or shrinks to n entries (at least one); new entries are empty.
    void Resize(int n);
    // Stores text at n, growing the table when n lies beyond it; n below 0 is ignored.
    void Set(int n, const std::string& text);
    // Back to one empty entry.
    void Clear() { entries_.assign(1, std::string()); }

private:
    std::vector<std::string> entries_;
};
