// The language files' reader and the story dialog script.
//
// Every language file under data/lang may be Latin-1, UTF-8 or UTF-16 of
// either byte order, told apart by its byte-order mark. The dialog script
// holds every story dialog, one per number; the dialog classes split a
// dialog's text into phrases themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/text_stream.h"
#include "shell/text/text_table.h"

using TTextStreamPtr = std::shared_ptr<TTextStream>;

class TextFileReader {
public:
    enum { ENCODING_LATIN1 = 1, ENCODING_UTF8 = 2, ENCODING_UTF16BE = 3, ENCODING_UTF16LE = 4 };

    // Opens url for reading line by line; null when it cannot be opened. With
    // detect non-zero the encoding comes from the byte-order mark and the
    // mark itself is skipped, so it never becomes part of the first line;
    // otherwise the given encoding decodes from the first byte on.
    static TTextStreamPtr CreateStream(const std::string& url, int detect, int encoding);
    // The encoding code of the file (ENCODING_...): Latin-1 unless the file
    // begins with a byte-order mark; Latin-1 too for a file that is missing.
    static int EncodingDetector(const std::string& url);
};

// The story dialogs: entry n - 1001 holds the text of dialog n, empty for a
// number the script does not define.
extern TTextTable gDialogText;

enum { FIRST_DIALOG_ID = 1001, LAST_DIALOG_ID = 9999 };

// Reads data/lang/dialogs.dat into gDialogText. A missing file leaves the
// table as it was, with a log line. Returns 0.
int LoadDialogs();

// The script reader itself. A dialog opens on a line holding "<Dialog id=",
// its number and ">", takes the following lines joined without separators,
// and closes on the next line holding "</Dialog>" (whose own text is not
// part of it). Numbers outside FIRST_DIALOG_ID..LAST_DIALOG_ID are skipped
// with a log line; the table never shrinks, so numbers out of order keep
// every dialog; a dialog left open at the end is dropped.
void ReadDialogScript(TTextStream& in, TTextTable& table);

// One phrase of a dialog's text: "<Speaker>" text "</Speaker>".
struct TScriptPhrase {
    std::string speaker;
    std::string text;
};

// The phrases of a dialog's text in order, for the given speakers: a phrase
// opens at the first of their opening tags and runs to the speaker's closing
// tag; what stands between phrases is ignored, and a phrase never closed is
// dropped. Texts of any length are read whole.
std::vector<TScriptPhrase> SplitPhrases(const std::string& body, const std::vector<std::string>& speakers);

// A language file fault: written to the log and to stderr, since the
// language files are read before the log opens.
void ReportLanguageFault(const std::string& text);

void ResetDialogScript();
