// An X server of the game's size (Xvfb), started by a test on a free display.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"

struct TXServer {
    pid_t pid = 0;
    std::string display;  // ":N" once it takes connections

    // False when there is no server to start or it did not come up.
    bool Start() {
        if (FileType("/usr/bin/Xvfb") != FILETYPE_FILE) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        close(fds[1]);
        // The server writes its display's number once it takes connections.
        std::string number;
        char c = 0;
        while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display = ":" + number;
        return true;
    }

    // Ends the server if it still runs and waits for it.
    void End() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
};
