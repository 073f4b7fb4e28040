#include "framework/text/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/files.h"
#include "platform/system.h"
#include "platform/text_stream.h"

TStreamPtr gLogStream;
std::string gLogSection;

namespace {

// Held by every call that touches the log: the stop watchdog may close it
// from its own thread while the game still writes. Never destroyed, for the
// same reason.
std::recursive_mutex& LogLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// Whether the present log's failure was told on stderr: once per LogOpen.
bool gLogFailureTold = false;

void TellLogFailure(const std::string& what) {
    if (gLogFailureTold) return;
    gLogFailureTold = true;
    std::fprintf(stderr, "lumo: %s; the game goes on without a log\n", TerminalText(what).c_str());
}

// Writes one line; a log that cannot be written to is not worth stopping
// for, but its failure is told once.
void LogLine(const std::string& line) {
    if (!gLogStream) return;
    bool ok = false;
    try {
        WriteLine(*gLogStream, line);
        ok = gLogStream->Flush();  // keep what was logged should the game crash
    } catch (const TStreamError&) {
    }
    if (!ok) TellLogFailure("the log can no longer be written");
}

const char* KindName(int kind) {
    switch (kind) {
        case LOG_MESSAGE: return "message";
        case LOG_ERROR: return "error";
        case LOG_WARNING: return "warning";
        case LOG_DIVIDER: return "divider";
        default: return "";
    }
}

// Whether XML lets the character into a document at all.
bool XmlChar(int cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Element text: markup characters escaped, characters beyond ASCII as
// numeric references so the text survives whatever encoding the reader picks.
// Text logged may come from files (a player's name in a save): a character
// XML does not allow (NUL and the other control characters, a surrogate) is
// written as U+FFFD, and a carriage return as a reference, so that the log
// stays well-formed and shows where the odd character was. A byte that is
// no UTF-8 stands for its Latin-1 character, as the text readers take it.
std::string EscapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        int cp = NextCodePoint(text, pos);
        switch (cp) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (!XmlChar(cp))
                    out += "&#65533;";
                else if (cp >= 0x80 || cp == '\r')
                    out += "&#" + std::to_string(cp) + ";";
                else
                    out += static_cast<char>(cp);
        }
    }
    return out;
}

}  // namespace

int LogOpen(const std::string& folder) {
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    if (gLogStream) LogClose();
    std::string dir = folder.empty() ? JoinPath(UserDataFolder(), "data") : folder;
    CreateDir(dir, true);
    gLogFailureTold = false;
    const std::string path = JoinPath(dir, "log.xml");
    // Made afresh in place of the last run's log, never written through a
    // link (hard or symbolic) that stands under its name.
    gLogStream = WriteStreamInPlaceOf(path);
    if (!gLogStream) {
        TellLogFailure(path + " cannot be written (" + std::strerror(errno) + ")");
        return 0;
    }
    gLogSection.clear();
    CopyFile("log.xsl", JoinPath(dir, "log.xsl"));  // a missing stylesheet is no error
    LogLine("<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>");
    LogLine("<?xml-stylesheet type=\"text/xsl\" href=\"log.xsl\"?>");
    LogLine("<log>");
    return 0;
}

int LogWrite(const std::string& text, int kind, const std::string& category) {
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    if (!gLogStream) return 0;
    if (!category.empty() && category != gLogSection) LogBeginSection(category);
    const std::string name = KindName(kind);
    LogLine("\t\t<" + name + ">" + EscapeText(text) + "</" + name + ">");
    return 0;
}

int LogError(const std::string& text, const std::string& category) { return LogWrite(text, LOG_ERROR, category); }

void LogBeginSection(const std::string& category) {
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    if (!gLogStream) return;
    if (!gLogSection.empty()) LogEndSection();
    gLogSection = category;
    LogLine("\t<" + category + ">");
}

void LogEndSection() {
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    if (!gLogStream || gLogSection.empty()) return;
    LogLine("\t</" + gLogSection + ">");
    gLogSection.clear();
}

void LogClose() {
    const std::lock_guard<std::recursive_mutex> hold(LogLock());
    if (!gLogStream) return;
    if (!gLogSection.empty()) LogEndSection();
    LogLine("</log>");
    CloseStream(gLogStream);
    gLogStream.reset();
}
