// How sitomer-cli reports: trouble on standard error through a TReporter, a usage error in
// one line, and the output written out, whose failure is trouble too. The statuses they end
// in: ExitStatus.h.
#pragma once

#include <string_view>

#include "ExitStatus.h"
#include "Output.h"

/// The message when memory runs out (a list of many millions of entries, a huge plan file).
inline constexpr std::string_view OutOfMemoryMessage = "sitomer-cli: Nedostatek paměti.";

/// Where trouble is reported: each message on standard error, its user text made harmless,
/// unless quiet (--check answers by the status alone), and noted, so that the status can
/// tell that trouble happened.
class TReporter {
public:
    explicit TReporter(bool quiet) noexcept : FQuiet(quiet) {}

    void Report(std::string_view message);
    /// Something was reported.
    bool Trouble() const noexcept { return FTrouble; }

private:
    bool FQuiet;
    bool FTrouble = false;
};

/// Writes the line "sitomer-cli: <reason> (nápověda: sitomer-cli --help)" on standard error,
/// and returns ExitUsage.
int UsageError(std::string_view reason);

/// Writes out what is buffered. A failed write raises Exception with its message (the output
/// is the result: its failure must not look like success); a reader that went away asked for
/// no more, which is no failure.
void WriteOut(TOutput& out);

/// Writes out what is buffered, as WriteOut, and returns status.
int Finish(TOutput& out, int status);
