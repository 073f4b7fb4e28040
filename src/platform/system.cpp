#include "system.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "audio.h"
#include "display_loss.h"
#include "sdl_internal.h"
#include "stop_signal.h"

std::string GetEnvString(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

namespace {

std::tm LocalNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string& Title() {
    static std::string title = "Lumo";
    return title;
}

// Code points in a UTF-8 text (continuation bytes not counted).
int CodePoints(const std::string& s) {
    int n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The byte length of the first `n` code points of s.
size_t BytesOf(const std::string& s, int n) {
    size_t at = 0;
    for (int seen = 0; at < s.size(); ++at) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return at;
}

// Breaks one paragraph (no line breaks in it) into lines.
void WrapParagraph(const std::string& text, int columns, std::string& out) {
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        const size_t blank = text.find(' ', at);
        std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        at = blank == std::string::npos ? text.size() : blank + 1;
        if (word.empty()) continue;
        if (!line.empty() && CodePoints(line) + 1 + CodePoints(word) <= columns) {
            line += ' ' + word;
            continue;
        }
        if (!line.empty()) out += line + '\n';
        // A word longer than a line: cut after its last '/' that fits, else
        // where the line is full.
        while (CodePoints(word) > columns) {
            const size_t full = BytesOf(word, columns);
            const size_t slash = word.rfind('/', full - 1);
            const size_t cut = slash != std::string::npos && slash > 0 ? slash + 1 : full;
            out += word.substr(0, cut) + '\n';
            word.erase(0, cut);
        }
        line = word;
    }
    out += line;
}


}  // namespace

std::string CurrentDate() {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm = LocalNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d %s %04d", tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900);
    return buf;
}

std::string CurrentTime() {
    std::tm tm = LocalNow();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool OpenURL(const std::string& url) {
    if (url.empty()) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

void SetAppTitle(const std::string& title) { Title() = title; }

const std::string& AppTitle() { return Title(); }

bool DialogsSuppressed() {
    if (GetEnvString("LUMO_NO_DIALOGS") == "1" || DisplayLost()) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string wanted = GetEnvString("SDL_VIDEODRIVER");
    std::string name = driver ? driver : wanted;
    return name.empty() ? false : (name == "dummy" || name == "offscreen");
}

std::string WrapNoticeText(const std::string& text, int columns) {
    if (columns < 1) columns = 1;
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find('\n', at);
        WrapParagraph(text.substr(at, end == std::string::npos ? std::string::npos : end - at), columns, out);
        if (end == std::string::npos) break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

namespace {

// The length of the UTF-8 character starting at text[at] and its code point,
// or 0 when the bytes there are no UTF-8.
size_t Utf8Character(const std::string& text, size_t at, uint32_t& codepoint) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codepoint = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codepoint = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codepoint = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        codepoint = codepoint << 6 | (byte(at + i) & 0x3F);
    }
    const bool surrogate = codepoint >= 0xD800 && codepoint <= 0xDFFF;
    return codepoint < least || codepoint > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string TerminalText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto escape = [&out](uint8_t b) {
        static const char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    };
    for (size_t at = 0; at < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[at]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) escape(b);
            else out += static_cast<char>(b);
            ++at;
            continue;
        }
        uint32_t codepoint = 0;
        const size_t length = Utf8Character(text, at, codepoint);
        if (length == 0 || codepoint <= 0x9F) {
            // A byte that is no UTF-8, or a C1 control (all of its bytes).
            for (size_t i = 0; i < std::max<size_t>(length, 1); ++i) escape(static_cast<uint8_t>(text[at + i]));
            at += std::max<size_t>(length, 1);
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
    return out;
}

void Notify(const std::string& text, bool serious) {
    std::fprintf(stderr, "%s: %s\n", TerminalText(Title()).c_str(), TerminalText(text).c_str());
    if (DialogsSuppressed()) return;
    Uint32 flags = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Modal to the game window when there is one. The system's box is as wide
    // as its longest line: wrapped, it stays inside the game's window.
    SDL_ShowSimpleMessageBox(flags, Title().c_str(), WrapNoticeText(text).c_str(), PlatformWindow());
}

void EndProgram(int code) {
    // Music decoders and the mixer let go while the device still exists.
    CloseAudio();
    SDL_Quit();
    // Ended by a stop signal: the parent learns so, and no destructor runs.
    if (StopSignal()) EndByStopSignal();
    // What the watchdog would still say goes with the globals: from here a
    // late stop signal only ends the process.
    SetStopLastWords(nullptr);
    std::exit(code);
}

void ReleaseThreadState() { SDL_TLSCleanup(); }

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
