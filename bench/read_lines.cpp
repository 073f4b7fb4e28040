// Reads the same text line by line from an archive member, a plain file and
// memory, through ReadLine and through the text stream, and prints the best
// time of several runs for each source. The last line compares the archive
// member with memory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/resources/archive.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/text_stream.h"
#include "bench_stop.h"

namespace {

constexpr int kLines = 20000;
constexpr int kRuns = 5;

std::vector<uint8_t> MakeText() {
    std::string text;
    char line[64];
    for (int i = 0; i < kLines; ++i) {
        // About 38 bytes a line, as in a language file.
        std::snprintf(line, sizeof line, "text%05d=The quick brown fox %06d\r\n", i, i * 7);
        text += line;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Reads every line of the stream opened by open; returns the line count.
int ReadAllLines(const std::function<TStreamPtr()>& open, bool textStream) {
    TStreamPtr s = open();
    if (!s) return -1;
    int lines = 0;
    if (textStream) {
        TTextStream t(s);
        while (!t.Eof()) {
            t.ReadLine();
            ++lines;
        }
    } else {
        while (!s->Eof()) {
            ReadLine(*s);
            ++lines;
        }
    }
    CloseStream(s);
    return lines;
}

// The best of kRuns, in milliseconds, for both ways of reading.
double BestMs(const std::function<TStreamPtr()>& open) {
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        const int a = ReadAllLines(open, false);
        const int b = ReadAllLines(open, true);
        const auto t1 = std::chrono::steady_clock::now();
        if (a != kLines || b != kLines) {
            std::fprintf(stderr, "read %d and %d lines instead of %d\n", a, b, kLines);
            std::exit(1);
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

}  // namespace

int main() {
    InstallStopSignals();
    const std::string folder = MakeBenchScratch();
    if (folder.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::vector<uint8_t> text = MakeText();
    const std::string plain = JoinPath(folder, "lines.txt");
    const std::string pak = JoinPath(folder, "data.pak");
    {
        TStreamPtr out = WriteStream(plain);
        WriteBytes(*out, text.data(), text.size());
        CloseStream(out);
        // The member sits between two others, as in the game's archive.
        std::vector<TPakMember> members = {{"before.bin", std::vector<uint8_t>(1000, 1)},
                                           {"lang/lines.txt", text},
                                           {"after.bin", std::vector<uint8_t>(1000, 2)}};
        out = WriteStream(pak);
        WritePakArchive(*out, members);
        CloseStream(out);
    }
    gPakPath = pak;
    ResetPakDirectory();

    std::printf("%d lines, %zu bytes, ReadLine and text stream, best of %d\n", kLines, text.size(), kRuns);
    const double member = BestMs([] { return OpenResourceStream("lang/lines.txt"); });
    const double file = BestMs([&] { return ReadStream(plain); });
    const double memory = BestMs([&] { return CreateMemoryStream(text); });
    std::printf("member: %.2f ms\n", member);
    std::printf("file: %.2f ms\n", file);
    std::printf("memory: %.2f ms\n", memory);
    std::printf("member/memory: %.2f\n", member / memory);

    RemoveBenchScratch(folder);
    return 0;
}
