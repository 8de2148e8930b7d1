/*
 * Runs an Xvfb child process and learns its display number through a pipe. The constructor forks,
 * the child execs the server with the pipe's write end as its -displayfd, and the parent collects
 * characters up to the newline. It ends with either a name and ok set or a reason left behind. The
 * destructor stops and reaps the child while pid still holds one.
 */
#include "tests/platform/render/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace limber::testing {

XvfbDisplay::XvfbDisplay(int screenWidth, int screenHeight) {
    int fds[2];
    if (pipe(fds) != 0) {
        reason = "cannot make a pipe for Xvfb";
        return;
    }
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The server goes when the test process goes, even when a test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the exit handlers inherited from the test
        // process.
        _exit(127);
    }
    // The parent drops its copy of the write end, or a child that exits without writing would
    // never show as end of file.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        reason = "cannot fork for Xvfb";
        return;
    }
    // Xvfb writes the display number and a newline once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 15000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        reason = "Xvfb did not start (is the xvfb package installed?)";
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        // Keeps the destructor from signalling a process already reaped here.
        pid = -1;
        return;
    }
    name = ":" + number;
    ok = true;
}

XvfbDisplay::~XvfbDisplay() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace limber::testing
