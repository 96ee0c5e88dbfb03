// The exit statuses of sitomer-cli, all of them, and what each means. An operation answers
// by its output or by its status, and the two kinds read the same numbers differently:
//
//   status   answers by its output          answers by its status, as grep and diff do
//            (every other operation)        (--grep, --diff, --overlaps)
//   0        computed and written; also     a line selected; the lists the same; no
//            --help and --version           entries overlap
//   1        input refused, or trouble      no line selected; the lists differ; some
//                                           entries overlap
//   2        usage error                    trouble, or usage error
//
// Trouble: a list or file refused or unreadable, output not written, memory run out. A
// reader of the output that went away asked for no more, which is no trouble.
#pragma once

#include "Options.h"

/// Answering by the output: computed and written.
inline constexpr int ExitOk = 0;

/// Answering by the output: the input refused, or trouble.
inline constexpr int ExitRefused = 1;
/// Any operation: the command line is not one sitomer-cli reads.
inline constexpr int ExitUsage = 2;

/// --grep: a line was selected (written, or counted).
inline constexpr int GrepSelected = 0;
/// --grep: no line was selected.
inline constexpr int GrepNoneSelected = 1;
/// --diff: the lists differ; --overlaps: some entries overlap (0: the same, none overlap).
inline constexpr int ExitDifferent = 1;
/// Answering by the status: trouble, which must not be read as either answer.
inline constexpr int ExitTrouble = 2;

/// Whether operation answers by its exit status (0 or 1) rather than by its output.
constexpr bool AnswersByStatus(TCommand::TOperation operation) noexcept {
    switch (operation) {
    case TCommand::Grep:
    case TCommand::Diff:
    case TCommand::Overlaps:
        return true;
    case TCommand::Compute:
    case TCommand::Split:
    case TCommand::Plan:
    case TCommand::Stream:
    case TCommand::Sets:
    case TCommand::Ptr:
    case TCommand::Lookup:
    case TCommand::Ip6Helper:
        return false;
    }
    return false;
}

/// The status of trouble in operation: ExitTrouble where 1 is an answer, else ExitRefused.
constexpr int TroubleStatus(TCommand::TOperation operation) noexcept {
    return AnswersByStatus(operation) ? ExitTrouble : ExitRefused;
}
