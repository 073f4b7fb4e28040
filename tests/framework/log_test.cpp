/*
 * Drives the XML log through LogOpen, LogWrite and LogClose and compares the file left on disk
 * with the expected text, tabs and line ends included. The log's state is global, gLogStream and
 * gLogSection among it, so a test closes the log before it reads the file or opens another. The
 * later tests cover trouble on disk: a path that cannot be opened, links in the log's place, and
 * writes that fail partway.
 */
#include "framework/text/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/test_env.h"

namespace {

// Leaves the log element open for LogClose to end, so a log without entries is this text plus the
// closing tag.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"log.xsl\"?>\r\n"
    "<log>\r\n";

TEST(Log, WritesSectionsAndEntriesInCallOrder) {
    TTempHome home;  // the log goes to the per-user folder of this test
    LogOpen();
    LogWrite("starting", LOG_MESSAGE, "");
    LogWrite("loading resources", LOG_DIVIDER, "resources");
    LogWrite("res.xml read", LOG_MESSAGE, "resources");
    // An empty section name keeps the open section, so this error lands inside resources. The
    // first message came before any section and stands directly under log, still with two tabs.
    LogWrite("gfx/missing.png not found", LOG_ERROR, "");
    LogWrite("Game Mode", LOG_DIVIDER, "ingame");
    // A kind without a tag of its own is still written, with an empty tag name.
    LogWrite("odd kind", 7, "");
    // Returning to an earlier name closes ingame and opens a second resources element, which keeps
    // the entries in call order.
    LogWrite("back", LOG_WARNING, "resources");
    LogClose();
    LogWrite("after close", LOG_MESSAGE, "ingame");  // the log is closed: nothing
    EXPECT_EQ(ReadFileText(home.File("data/log.xml")),
              std::string(kHeader) +
                  "\t\t<message>starting</message>\r\n"
                  "\t<resources>\r\n"
                  "\t\t<divider>loading resources</divider>\r\n"
                  "\t\t<message>res.xml read</message>\r\n"
                  "\t\t<error>gfx/missing.png not found</error>\r\n"
                  "\t</resources>\r\n"
                  "\t<ingame>\r\n"
                  "\t\t<divider>Game Mode</divider>\r\n"
                  "\t\t<>odd kind</>\r\n"
                  "\t</ingame>\r\n"
                  "\t<resources>\r\n"
                  "\t\t<warning>back</warning>\r\n"
                  "\t</resources>\r\n"
                  "</log>\r\n");
}

TEST(Log, EscapesTextSoTheDocumentStaysWellFormed) {
    TTempDir dir;
    LogOpen(dir.Path());
    // The UTF-8 input comes out as numeric references, which do not depend on the windows-1251
    // encoding in the header: bytes D0 98 give 0x10 * 64 + 0x18 = 1048.
    LogWrite("player <Bob> & \"Al's\" caf\xc3\xa9 \xd0\x98", LOG_MESSAGE, "message");
    LogClose();
    EXPECT_EQ(ReadFileText(dir.File("log.xml")),
              std::string(kHeader) +
                  "\t<message>\r\n"
                  "\t\t<message>player &lt;Bob&gt; &amp; &quot;Al&apos;s&quot; caf&#233; &#1048;</message>\r\n"
                  "\t</message>\r\n"
                  "</log>\r\n");
}

TEST(Log, CopiesTheStylesheetFromTheWorkingFolder) {
    TTempDir program, data;
    const std::string was = CurrentDir();
    {
        auto xsl = WriteStream(program.File("log.xsl"));
        WriteString(*xsl, "<xsl/>");
        CloseStream(xsl);
    }
    ASSERT_TRUE(ChangeDir(program.Path()));
    LogOpen(data.Path());
    LogClose();
    ChangeDir(was);
    EXPECT_EQ(ReadFileText(data.File("log.xsl")), "<xsl/>");

    // Without a stylesheet the log is still written.
    TTempDir other;
    // The previous working folder is current again, so this half relies on it holding no log.xsl.
    LogOpen(other.Path());
    LogClose();
    EXPECT_EQ(FileType(other.File("log.xsl")), FILETYPE_NONE);
    EXPECT_EQ(ReadFileText(other.File("log.xml")), std::string(kHeader) + "</log>\r\n");
}

TEST(Log, AFailedOpenLeavesTheLogClosed) {
    TTempDir dir;
    {
        auto blocker = WriteStream(dir.File("blocker"));  // a file where the folder should be
        CloseStream(blocker);
    }
    LogOpen(dir.File("blocker"));
    EXPECT_EQ(gLogStream, nullptr);
    LogWrite("lost", LOG_ERROR, "resources");
    // Section calls on a closed log must not change gLogSection, or the name would carry over into
    // the next log.
    LogBeginSection("x");
    LogEndSection();
    LogClose();
    EXPECT_EQ(gLogSection, "");
    EXPECT_EQ(FileType(dir.File("blocker/log.xml")), FILETYPE_NONE);
}

// log.xml and log.xsl in the player's folder as links (symbolic or hard) to
// other files: the log and its stylesheet are made afresh in their place, and
// the files they linked to stay as they were.
TEST(Log, LinksInPlaceOfTheLogLeaveTheirTargetsAlone) {
    // Writing through either kind of link would change the target, as a hard link shares its data
    // and a symbolic one is followed.
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard links" : "symbolic links");
        TTempHome home;
        TTempDir program, elsewhere;
        for (const char* name : {"log.xml", "log.xsl"}) {
            auto s = WriteStream(elsewhere.File(name));
            WriteString(*s, "someone else's file");
            CloseStream(s);
            const int made = hard ? link(elsewhere.File(name).c_str(), home.File(name).c_str())
                                  : symlink(elsewhere.File(name).c_str(), home.File(name).c_str());
            ASSERT_EQ(made, 0) << name;
        }
        {
            auto xsl = WriteStream(program.File("log.xsl"));
            WriteString(*xsl, "<xsl/>");
            CloseStream(xsl);
        }
        const std::string was = CurrentDir();
        ASSERT_TRUE(ChangeDir(program.Path()));
        testing::internal::CaptureStderr();
        LogOpen(home.Path());
        LogWrite("hello", LOG_MESSAGE, "");
        LogClose();
        const std::string err = testing::internal::GetCapturedStderr();
        ChangeDir(was);
        for (const char* name : {"log.xml", "log.xsl"}) {
            EXPECT_EQ(ReadFileText(elsewhere.File(name)), "someone else's file") << name;
            // A hard link is a regular file already, so in that round the content check above is
            // the one that counts.
            EXPECT_TRUE(IsRegularFile(home.File(name))) << name;
        }
        EXPECT_EQ(ReadFileText(home.File("log.xsl")), "<xsl/>");
        EXPECT_NE(ReadFileText(home.File("log.xml")).find("<message>hello</message>"), std::string::npos);
        EXPECT_EQ(err, "");
        // The exact listing also proves that no temporary file stays behind.
        EXPECT_EQ(LoadDir(home.Path()), (std::vector<std::string>{"log.xml", "log.xsl"}));
    }
}

// A log that cannot be opened, or no longer written (a full disk), says so on
// stderr once, and the game goes on.
TEST(Log, AFailingLogIsToldOnStderrOnce) {
    TTempDir dir;
    CreateDir(dir.File("data/log.xml"), true);  // a folder where the log should be
    testing::internal::CaptureStderr();
    LogOpen(dir.File("data"));
    LogWrite("lost", LOG_ERROR, "");
    LogWrite("lost too", LOG_ERROR, "");
    LogClose();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
    // First and last match at the same place mean one message; the check above rules out none at
    // all, where both would be npos.
    EXPECT_EQ(err.find("cannot be written"), err.rfind("cannot be written")) << err;

    TTempDir full;
    // Googletest captures stderr in a temporary file, which a file size limit could cut short too;
    // a pipe has no such size.
    TStderrPipe stderrPipe;
    LogOpen(full.Path());
    {
        // Counted in bytes, the header takes 122 and each entry 54: one entry reaches 176, the
        // second would need 230. LogClose runs under the limit as well, so its failure must not
        // add a second message.
        TFileSizeLimit limit(200);
        for (int i = 0; i < 20; ++i) LogWrite("a line that soon no longer fits", LOG_MESSAGE, "");
        LogClose();
    }
    err = stderrPipe.Take();
    EXPECT_NE(err.find("can no longer be written"), std::string::npos) << err;
    EXPECT_EQ(err.find("lumo:"), err.rfind("lumo:")) << err;
}

}  // namespace
