// Runs a command-line tool of the build and gives back its exit code and
// everything it printed (standard output and error together).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// Exit code of `command` run by the shell with stderr joined to stdout; -1
// when it could not run or did not exit normally.
inline int RunTool(const std::string& command, std::string* output = nullptr) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
