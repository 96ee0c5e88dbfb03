// Text given to a reader of a file descriptor through a pipe, as a file or standard input
// gives it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "Raised.h"

/// Writes text into a pipe and runs read on its reading end: what read raised.
template <class TRead> Raised ThroughPipe(const std::string& text, TRead read) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // Large texts are written by a child, so that the pipe never blocks this process.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const ssize_t written = write(fds[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    const Raised raised = Capture([&] { read(fds[0]); });
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return raised;
}
