// How sitomer-cli ends: a refusal's message on standard error (exit 1), a usage error in one
// line (exit 2), and the output written out, whose failure is a refusal too.
#pragma once

#include <string_view>

#include "Output.h"

inline constexpr int ExitRefused = 1;
inline constexpr int ExitUsage = 2;
/// Trouble, for the operations that answer by their status (--grep, --diff, --overlaps).
inline constexpr int ExitTrouble = 2;

/// The message when memory runs out (a list of many millions of entries, a huge plan file).
inline constexpr std::string_view OutOfMemoryMessage = "sitomer-cli: Nedostatek paměti.";

/// --check: refusals are not printed either.
void SetQuietRefusals(bool quiet) noexcept;

/// Writes message on standard error, its user text made harmless (unless quiet), and
/// returns ExitRefused.
int Refuse(std::string_view message);

/// Writes the line "sitomer-cli: <reason> (nápověda: sitomer-cli --help)" on standard error,
/// and returns ExitUsage.
int UsageError(std::string_view reason);

/// Writes out what is buffered. A failed write raises Exception with its message (the output
/// is the result: its failure must not look like success); a reader that went away asked for
/// no more, which is no failure.
void WriteOut(TOutput& out);

/// Writes out what is buffered and returns status. The output is the result: a failed write
/// must not look like success, so it is refused. A reader that went away asked for no more,
/// so that ends the run quietly with the status it had.
int Finish(TOutput& out, int status);
