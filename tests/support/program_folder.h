// A fresh, empty program folder made the working folder for one test, with
// the archive's directory forgotten before and after; plus small file
// helpers for tests that write their own data files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "support/test_env.h"

class TProgramFolder {
public:
    TProgramFolder() : previous_(CurrentDir()) {
        ChangeDir(dir_.Path());
        ResetPakDirectory();
    }
    ~TProgramFolder() {
        ResetPakDirectory();
        ChangeDir(previous_);
    }
    const std::string& Path() const { return dir_.Path(); }

private:
    TTempDir dir_;
    std::string previous_;
};

// A test run in the build's generated program folder, as the game runs;
// skipped where the build made none. The folder the test started in comes
// back after it.
class TGameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    }
    void TearDown() override {
        if (!previous_.empty()) ChangeDir(previous_);
    }

private:
    std::string previous_;
};

// Writes text to path, making its folders; false when it cannot.
inline bool WriteTextFile(const std::string& path, const std::string& text) {
    const std::string dir = ExtractDir(path);
    if (!dir.empty()) CreateDir(dir, true);
    TStreamPtr s = WriteStream(path);
    if (!s) return false;
    WriteString(*s, text);
    CloseStream(s);
    return true;
}

// The whole file as text; "" when it cannot be read.
inline std::string ReadTextFile(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    if (!s) return "";
    const std::vector<uint8_t> b = ReadAllBytes(*s);
    CloseStream(s);
    return {b.begin(), b.end()};
}

// Everything written to the log since it was opened in folder (the log is
// closed to read it and opened again, which starts it afresh).
inline std::string TakeLog(const std::string& folder) {
    LogClose();
    std::string text = ReadTextFile(folder + "/log.xml");
    LogOpen(folder);
    return text;
}
