// sitomer-cli's entry: the start-up order and nothing else (the program: Command.h).
#include <csignal>
#include <cstddef>

#include "Command.h"

int main(int argc, char** argv) {
    // A closed pipe is seen as EPIPE on the write, not as a fatal signal.
    std::signal(SIGPIPE, SIG_IGN);
    return RunCommandLine({argv + 1, static_cast<std::size_t>(argc - 1)});
}
