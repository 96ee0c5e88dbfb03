#include "Command.h"

#include <unistd.h>

#include <new>
#include <optional>

#include "GrepRun.h"
#include "Options.h"
#include "Output.h"
#include "Report.h"
#include "Results.h"
#include "Runs.h"
#include "SysUtils.h"

namespace {

// Each operation to its run; a refusal raised by a run is reported here.
int Run(const TCommand& command) {
    TOutput out(STDOUT_FILENO);
    TResults results(command, out);
    try {
        switch (command.Operation) {
        case TCommand::Compute:
            return RunCompute(command, results);
        case TCommand::Split:
            return RunSplit(command, results);
        case TCommand::Plan:
            return RunPlan(command, results);
        case TCommand::Stream:
            return RunStream(command, results);
        case TCommand::Sets:
            return RunSets(command, results);
        case TCommand::LineFilter:
            return RunGrep(command.Grep);
        }
    } catch (const Exception& e) {
        return Refuse(e.Message());
    }
    return ExitRefused;
}

} // namespace

int RunCommandLine(std::span<const char* const> arguments) {
    SetQuietRefusals(false);
    // Memory runs out only for a list of many millions of entries or a huge plan file: the
    // command is refused with a message, never aborted.
    try {
        TCommand command;
        if (const std::optional<int> status = ReadCommand(arguments, command))
            return *status;
        SetQuietRefusals(command.Check);
        return Run(command);
    } catch (const std::bad_alloc&) {
        return Refuse(OutOfMemoryMessage);
    }
}
