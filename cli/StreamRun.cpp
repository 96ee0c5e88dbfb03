// "-": one NETWORK or range a line from standard input, each answered as soon as it has come.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "Format.h"
#include "Operands.h"
#include "Report.h"
#include "Runs.h"

namespace {

// The longest line a stream computes, its line break not counted: far above any network's
// text, and it bounds the memory a line takes. A longer one is refused, its first
// ShownBytes shown.
constexpr std::size_t LongestStreamLine = std::size_t{1} << 16;
constexpr std::size_t ShownBytes = 64;

// True when standard input holds something to read now (or its end): a read would not wait.
bool InputReady() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) != 0;
}

} // namespace

// Lines through one reused buffer. A line longer than LongestStreamLine is refused as it is
// found, its first bytes kept for the row and the rest passed over, so no line takes more
// memory than the buffer. What is written waits in the output's buffer while more input is
// at hand (a file: always), and is written out before a read that would wait, so a row
// appears as soon as its line has come.
int RunStream(const TCommand& command, TResults& results) {
    constexpr std::size_t Capacity = std::size_t{1} << 20;
    static_assert(Capacity > 2 * LongestStreamLine);
    std::unique_ptr<char[]> buffer(new char[Capacity]);
    std::size_t begin = 0, end = 0;
    bool anyRefused = false;
    TStreamLine line;
    TOutput& out = results.Out();

    struct stat input = {};
    const bool file = fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode);

    const auto process = [&](const TStreamLine& result) {
        if (result.Kind == TLineKind::Skipped)
            return;
        anyRefused |= result.Kind == TLineKind::Refused;
        if (command.Check)
            return;
        if (results.Table())
            WriteStreamRow(out, result);
        else
            results.Objects([&](TOutput& o) { WriteStreamJson(o, result); }, &result);
    };
    const auto processText = [&](std::string_view text) {
        ReadStreamLine(text, line);
        process(line);
    };

    // The line too long, and whether its rest is being passed over.
    bool passing = false;
    TStreamLine tooLong;
    tooLong.Kind = TLineKind::Refused;
    tooLong.Message =
        fmt::format(FMT_COMPILE("Řádek je delší než {} bajtů; ukázáno je jen prvních {} bajtů."),
                    LongestStreamLine, ShownBytes);
    std::string shown;
    shown.reserve(ShownBytes + 3);
    const auto beginTooLong = [&](const char* text) {
        shown.assign(text, ShownBytes).append("…");
        tooLong.Input = shown;
    };

    while (!out.Stopped()) {
        if (!file && out.Pending() && !InputReady())
            out.Flush();
        const ssize_t n = read(STDIN_FILENO, buffer.get() + end, Capacity - end);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            Finish(out, 0);
            return Refuse(fmt::format(FMT_COMPILE("sitomer-cli: Vstup nelze číst: {}."),
                                      std::strerror(error)));
        }
        if (n == 0) { // the end: a last line without its line break still counts
            if (passing)
                process(tooLong);
            else if (begin < end)
                processText({buffer.get() + begin, end - begin});
            break;
        }
        end += static_cast<std::size_t>(n);
        while (!out.Stopped()) {
            const char* data = buffer.get();
            const void* found = std::memchr(data + begin, '\n', end - begin);
            if (!found)
                break;
            const auto stop = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            if (passing) {
                passing = false;
                process(tooLong);
            } else if (stop - begin > LongestStreamLine) {
                beginTooLong(data + begin);
                process(tooLong);
            } else {
                processText({data + begin, stop - begin});
            }
            begin = stop + 1;
        }
        // The unfinished line: moved to the front, or passed over when it is too long.
        if (!passing && end - begin > LongestStreamLine) {
            beginTooLong(buffer.get() + begin);
            passing = true;
        }
        if (passing) {
            begin = end = 0;
        } else {
            std::memmove(buffer.get(), buffer.get() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
    }
    return Finish(out, anyRefused ? ExitRefused : 0);
}
