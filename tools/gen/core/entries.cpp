/*
 * Passes resource entries between generator steps as tab-separated text, one entry a line. The
 * writer refuses any field that would break this layout, which lets the reader split on tabs and
 * line ends without an escape syntax.
 */
#include <fstream>
#include <sstream>

#include "core/files.h"
#include "core/gen_entry.h"

namespace {

bool Plain(const std::string& field) { return field.find_first_of("\t\r\n") == std::string::npos; }

}  // namespace

bool WriteEntries(const std::string& path, const std::vector<TGenEntry>& entries) {
    std::string text;
    for (const TGenEntry& e : entries) {
        std::string line = e.element + "\t" + e.group + "\t" + e.id + "\t" + e.path;
        bool ok = Plain(e.element) && Plain(e.group) && Plain(e.id) && Plain(e.path);
        for (const auto& [k, v] : e.attrs) {
            // The reader splits a pair at its first '=', so a name must not hold one, while a
            // value may: "a=b=c" reads back as name "a" and value "b=c".
            ok &= Plain(k) && Plain(v) && k.find('=') == std::string::npos;
            line += "\t" + k + "=" + v;
        }
        // Returns before the file is opened, so a bad entry leaves an earlier file untouched.
        if (!ok) return false;
        text += line + "\n";
    }
    // Always rewritten: the file's time marks the step as done.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush pushes buffered data out, so that a failed write shows in the stream state
    // returned below.
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

bool ReadEntries(const std::string& path, std::vector<TGenEntry>& entries, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + " cannot be read";
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string s; std::getline(fields, s, '\t');) f.push_back(s);
        // An empty line fails here too, as it gives no fields.
        if (f.size() < 4 || f[0].empty() || f[1].empty() || f[2].empty() || f[3].empty()) {
            error = path + ":" + std::to_string(n) + ": an entry needs element, group, id and path";
            return false;
        }
        TGenEntry e{f[0], f[1], f[2], f[3], {}};
        for (size_t i = 4; i < f.size(); ++i) {
            size_t eq = f[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                error = path + ":" + std::to_string(n) + ": \"" + f[i] + "\" is not name=value";
                return false;
            }
            e.attrs.push_back({f[i].substr(0, eq), f[i].substr(eq + 1)});
        }
        // Appends to the caller's vector without clearing it; entries read before a malformed line
        // stay there.
        entries.push_back(std::move(e));
    }
    return true;
}
