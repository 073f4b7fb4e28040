/*
 * Loads the story dialogs and cuts them into phrases. LoadDialogs opens the script with its
 * encoding detected, and ReadDialogScript collects the lines between a start and an end tag into
 * gDialogText, at the dialog's number minus FIRST_DIALOG_ID. SplitPhrases works later, on one
 * stored body at a time, so speaker tags are not checked while loading. Faults are reported and
 * reading goes on where it can.
 */
#include "shell/text/dialog_script.h"

#include <cstdio>

#include "framework/core/string_fields.h"
#include "framework/text/log.h"
#include "platform/stream.h"
#include "platform/system.h"

TTextTable gDialogText;

namespace {

// The reader's encoding codes and the encodings they stand for; anything
// else is Latin-1.
struct TEncodingCode {
    int code;
    TTextEncoding encoding;
};
const TEncodingCode kEncodingCodes[] = {
    {TextFileReader::ENCODING_UTF8, TTextEncoding::Utf8},
    {TextFileReader::ENCODING_UTF16BE, TTextEncoding::Utf16BE},
    {TextFileReader::ENCODING_UTF16LE, TTextEncoding::Utf16LE},
};

TTextEncoding EncodingOfCode(int code) {
    for (const TEncodingCode& e : kEncodingCodes)
        if (e.code == code) return e.encoding;
    return TTextEncoding::Latin1;
}

// Searches the same table the other way, so one row serves both directions.
int CodeOfEncoding(TTextEncoding encoding) {
    for (const TEncodingCode& e : kEncodingCodes)
        if (e.encoding == encoding) return e.code;
    return TextFileReader::ENCODING_LATIN1;
}

const char kDialogsPath[] = "data/lang/dialogs.dat";
const std::string kStartTag = "<Dialog id=";
const std::string kEndTag = "</Dialog>";

}  // namespace

TTextStreamPtr TextFileReader::CreateStream(const std::string& url, int detect, int encoding) {
    TStreamPtr file = ReadStream(url);
    if (!file) return nullptr;
    // With detect set, the encoding argument is ignored.
    if (detect) return std::make_shared<TTextStream>(file);
    return std::make_shared<TTextStream>(file, EncodingOfCode(encoding));
}

int TextFileReader::EncodingDetector(const std::string& url) {
    // Detection reads from a stream of its own, which is closed again, so no caller's read
    // position moves.
    TStreamPtr probe = ReadStream(url);
    if (!probe) return ENCODING_LATIN1;
    int code = CodeOfEncoding(DetectTextEncoding(*probe));
    CloseStream(probe);
    return code;
}

void ReportLanguageFault(const std::string& text) {
    LogWrite(text, LOG_ERROR);
    std::fprintf(stderr, "%s\n", TerminalText(text).c_str());
}

void ReadDialogScript(TTextStream& in, TTextTable& table) {
    bool inside = false;
    int number = 0;
    std::string body;
    while (!in.Eof()) {
        std::string line = in.ReadLine();
        if (in.LineCut())
            ReportLanguageFault("Dialog script: a line longer than " + std::to_string(TTextStream::kMaxLineBytes) +
                                " bytes is cut there");
        if (!inside) {
            size_t p = line.find(kStartTag);
            if (p == std::string::npos) continue;
            inside = true;
            // In "<Dialog id=12>" the number begins at 11 and the ">" is at 13, giving "12". The
            // rest of this line is not kept.
            size_t from = p + kStartTag.size();
            size_t q = line.find('>', from);
            // Without a closing ">" the dialog keeps the number read last.
            if (q != std::string::npos) number = StringToInt(line.substr(from, q - from));
            continue;
        }
        if (line.find(kEndTag) == std::string::npos) {
            // Lines are joined with no separator added. Text on the end tag's own line is dropped,
            // so a dialog's words belong on the lines between the tags.
            body += line;
            continue;
        }
        if (number < FIRST_DIALOG_ID || number > LAST_DIALOG_ID) {
            ReportLanguageFault("Dialog script: dialog number " + std::to_string(number) + " out of range, skipped");
        } else {
            int index = number - FIRST_DIALOG_ID;
            // The table only grows: index 4 needs a size of 5, and a lower number read later
            // leaves the size alone. A repeated number replaces the earlier text.
            if (index + 1 > table.Size()) table.Resize(index + 1);
            table.Set(index, body);
        }
        inside = false;
        // Cleared for a skipped dialog too, or its text would run into the next one.
        body.clear();
    }
    if (inside) ReportLanguageFault("Dialog script: the last dialog is never closed and is dropped");
}

std::vector<TScriptPhrase> SplitPhrases(const std::string& body, const std::vector<std::string>& speakers) {
    std::vector<TScriptPhrase> phrases;
    size_t pos = 0;
    while ((pos = body.find('<', pos)) != std::string::npos) {
        const std::string* speaker = nullptr;
        for (const std::string& s : speakers) {
            // The ">" test keeps a name from matching a longer tag that begins with it. It runs
            // only after the name has matched, which keeps its start position within the body, as
            // compare would throw beyond the end.
            if (body.compare(pos + 1, s.size(), s) == 0 && body.compare(pos + 1 + s.size(), 1, ">") == 0) {
                speaker = &s;
                break;
            }
        }
        if (!speaker) {
            ++pos;
            continue;
        }
        // For "<Ello>Hi</Ello>" at 0, the text runs from 6 to 8 and the search resumes at 15.
        // Other tags inside the text stay in it.
        size_t from = pos + speaker->size() + 2;
        std::string closing = "</" + *speaker + ">";
        size_t to = body.find(closing, from);
        // A phrase without its closing tag ends the split; the phrases found before it are still
        // returned.
        if (to == std::string::npos) break;
        phrases.push_back({*speaker, body.substr(from, to - from)});
        pos = to + closing.size();
    }
    return phrases;
}

int LoadDialogs() {
    TTextStreamPtr in = TextFileReader::CreateStream(kDialogsPath, 1, 0);
    if (!in) {
        ReportLanguageFault(std::string("Dialog script not found: ") + kDialogsPath);
        return 0;
    }
    ReadDialogScript(*in, gDialogText);
    return 0;
}

// Loading overwrites entries but removes none, so this is what clears old dialogs between runs.
void ResetDialogScript() { gDialogText.Clear(); }
