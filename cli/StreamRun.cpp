// "-": one NETWORK or range a line from standard input, each answered as soon as it has come.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "Format.h"
#include "InputFile.h"
#include "LineReader.h"
#include "Operands.h"
#include "Report.h"
#include "Runs.h"
#include "SysUtils.h"

namespace {

// The first bytes of a line over the bound shown in its row.
constexpr std::size_t ShownBytes = 64;

} // namespace

// Lines by the line reader; a line over its bound is refused in its row, its first bytes
// shown. What is written waits in the output's buffer while more input is at hand (a file:
// always), and is written out before a read that would wait, so a row appears as soon as its
// line has come. Input that cannot be read raises, after the rows of what was read.
int RunStream(const TCommand& command, TResults& results) {
    bool anyRefused = false;
    TStreamLine line;
    TOutput& out = results.Out();

    struct stat input = {};
    const bool file = fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode);
    TLineReader lines(STDIN_FILENO, "sitomer-cli", "Vstup");
    if (!file) {
        lines.BeforeRead = [&out] {
            if (out.Pending() && !InputReady(STDIN_FILENO))
                out.Flush();
        };
    }

    const std::string tooLong = fmt::format(FMT_COMPILE("{} Ukázáno je jen prvních {} bajtů."),
                                            LineTooLongMessage(), ShownBytes);
    std::string shown;
    std::string_view text;
    for (TLineReader::TRead read;
         !out.Stopped() && (read = lines.Next(text)) != TLineReader::TRead::End;) {
        if (read == TLineReader::TRead::TooLong) {
            shown.assign(text.substr(0, ShownBytes)).append("…");
            line.Kind = TLineKind::Refused;
            line.Input = shown;
            line.Message = tooLong;
        } else {
            ReadStreamLine(text, line);
        }
        if (line.Kind == TLineKind::Skipped)
            continue;
        anyRefused |= line.Kind == TLineKind::Refused;
        if (command.Check)
            continue;
        results.Streamed(line);
    }
    return Finish(out, anyRefused ? ExitRefused : ExitOk);
}
