#include "puzzle/level/tag_line.h"

#include "platform/files.h"
#include "puzzle/level/pack_limits.h"

namespace {

bool IsTagShaped(const std::string& line) {
    return line.size() >= 2 && line.front() == '<' && line.back() == '>';
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// Lines end in LF and every CR is dropped, and a blank ends a tag. The
// lines of a file that ends them in a CR alone run together into one line
// holding every tag, and a tag followed by a tab matches no tag a reader
// asks for: either way what the writer meant for the game is not read, so
// the log says so.
void TellUnsplitLine(const std::string& line) {
    if (line.find("><") != std::string::npos) {
        LogPackNotice("a line with more than one tag (lines ending in a CR alone run together): only its first tag "
                      "is read");
        return;
    }
    if (!IsTagShaped(line)) return;
    const size_t end = line.find_first_of(" >", 1);
    for (size_t i = 1; i < end && i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) < 32) {
            LogPackNotice("a tag followed by a tab or a control character where a blank belongs: the line matches "
                          "no tag and is skipped");
            return;
        }
}

}  // namespace

std::string ReadTagLine(TStream& stream) {
    for (;;) {
        const int64_t before = stream.Pos();
        bool cut = false;
        std::string line = ReadLine(stream, kPackMaxLineBytes, cut);
        if (stream.Pos() == before) return std::string();
        if (cut) {
            // No line of the game's files comes near the limit: the file is
            // read as if it ended here.
            LogPackLimit("bytes on one line", static_cast<int64_t>(kPackMaxLineBytes));
            return std::string();
        }
        line = Trim(line);
        if (line.empty()) continue;
        if (StartsWith(line, "<!--") && EndsWith(line, "-->")) continue;
        if (StartsWith(line, "</") && line.back() == '>') continue;
        TellUnsplitLine(line);
        return line;
    }
}

std::string ReadTagLine(const TStreamPtr& stream) { return stream ? ReadTagLine(*stream) : std::string(); }

std::string GetLineTag(const std::string& line) {
    if (!IsTagShaped(line)) return std::string();
    const size_t end = line.find_first_of(" >", 1);
    return LowerCase(line.substr(1, end - 1));
}

std::string GetLineAttribute(const std::string& line, const std::string& name) {
    // The literal test comes first: a name written in other letter case is
    // not found even though the pieces below compare without case.
    if (line.find(name) == std::string::npos) return std::string();
    if (!IsTagShaped(line)) return std::string();
    const std::string inner = line.substr(1, line.size() - 2);
    const size_t lastQuote = inner.rfind('"');
    const std::string wanted = LowerCase(name);
    size_t blank = inner.find(' ');
    while (blank != std::string::npos) {
        const size_t start = blank + 1;
        const size_t next = inner.find(' ', start);
        // A piece loses its closing quote: the character before the next
        // blank, or for the last piece the line's last double quote.
        std::string piece;
        if (next != std::string::npos) {
            if (next > start) piece = inner.substr(start, next - start - 1);
        } else if (lastQuote != std::string::npos && lastQuote > start) {
            piece = inner.substr(start, lastQuote - start);
        }
        const size_t eq = piece.find('=');
        if (eq != std::string::npos && LowerCase(piece.substr(0, eq)) == wanted)
            return eq + 2 <= piece.size() ? piece.substr(eq + 2) : std::string();
        blank = next;
    }
    return std::string();
}

bool LineAttributeUnreadable(const std::string& line, const std::string& name) {
    if (name.empty() || line.find(name) == std::string::npos || !IsTagShaped(line)) return false;
    const std::string lower = LowerCase(line), wanted = " " + LowerCase(name) + "=\"";
    for (size_t at = lower.find(wanted); at != std::string::npos; at = lower.find(wanted, at + 1)) {
        const size_t start = at + wanted.size();
        const size_t end = line.find('"', start);
        const std::string value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const char c : value)
            if (static_cast<unsigned char>(c) <= 32) return true;
    }
    return false;
}
