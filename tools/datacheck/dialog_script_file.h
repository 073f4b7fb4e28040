// The data checks' reading of the dialog script file.
#pragma once

#include <string>

#include "platform/text_stream.h"
#include "shell/text/dialog_script.h"

// Reads the dialog script at path into script, as the game reads it; false
// when the file does not open.
inline bool ReadDialogScriptFile(const std::string& path, TTextTable& script) {
    TTextStreamPtr in = TextFileReader::CreateStream(path, 1, 0);
    if (!in) return false;
    ReadDialogScript(*in, script);
    return true;
}
