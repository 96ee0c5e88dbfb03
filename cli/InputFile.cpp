#include "InputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "SysUtils.h"
#include "SystemError.h"

bool InputReady(int fd) {
    pollfd input{fd, POLLIN, 0};
    return poll(&input, 1, 0) != 0;
}

TInputFile::TInputFile(std::string_view name, std::string_view what)
    : FFd(STDIN_FILENO), FOwned(name != "-") {
    if (!FOwned)
        return;
    FFd = open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0) {
        throw Exception(fmt::format(FMT_COMPILE("{}: {} nelze otevřít: {}."), name, what,
                                    SystemErrorText(errno)));
    }
}

TInputFile::~TInputFile() {
    if (FOwned)
        close(FFd);
}
