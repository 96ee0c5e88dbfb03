// The options and operands of sitomer-cli, read into the command they ask for.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Fields.h"
#include "Questions.h"
#include "SetOperation.h"

/// What the command line asks for.
struct TCommand {
    bool Json = false;
    bool Check = false; ///< nothing is written: the exit status alone answers
    std::optional<TFieldList> Fields;
    enum TOperation {
        Compute,
        Split,
        Plan,
        Stream,
        Sets,
        Diff,
        Overlaps,
    };
    TOperation Operation = Compute;
    TAnswerForm Answer;        ///< --count, --ranges, --addresses, and the form of the result
    std::string_view Argument; ///< N of --split, the list of --plan
    std::string_view PlanFile; ///< the file of --plan-file, or empty
    std::vector<std::string_view> Operands;
    TListSources Lists; ///< of --merge, --exclude, --intersect
};

/// Reads arguments (those after the program's name) into command. Returns the exit status
/// when the command line ends here: --help and --version written (0), or a usage error
/// written (2); nullopt when command is to be run.
std::optional<int> ReadCommand(std::span<const char* const> arguments, TCommand& command);
