#include "Command.h"

#include <unistd.h>

#include <new>
#include <optional>

#include "DeviceRun.h"
#include "GrepRun.h"
#include "LookupRun.h"
#include "Options.h"
#include "Output.h"
#include "Report.h"
#include "Results.h"
#include "ReverseRun.h"
#include "Runs.h"
#include "SysUtils.h"

namespace {

// The status of trouble: a refused or unreadable list or file, a failed write, memory run
// out. --grep, --diff and --overlaps answer by their exit status, 1 included, so their
// trouble is ExitTrouble, as grep's and diff's is; the other operations answer by their
// output, and their trouble is the refusal's ExitRefused (2 is the usage error's there).
int TroubleStatus(const TCommand& command) noexcept {
    const bool answersByStatus = command.Operation == TCommand::LineFilter ||
                                 command.Operation == TCommand::Diff ||
                                 command.Operation == TCommand::Overlaps;
    return answersByStatus ? ExitTrouble : ExitRefused;
}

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
            return RunGrep(command.Grep, results);
        case TCommand::Diff:
            return RunDiff(command, results);
        case TCommand::Overlaps:
            return RunOverlaps(command, results);
        case TCommand::Lookup:
            return RunLookup(results, command.LookupList, command.Operands, command.Check);
        case TCommand::Ptr: {
            TPtrTemplate names;
            names.Read(command.PtrTemplate); // read and accepted by ReadCommand
            WritePtrRecords(out, names, command.Operands, command.Check);
            return Finish(out, 0);
        }
        case TCommand::Ip6Helper:
            return RunIp6Helper(command, results);
        }
    } catch (const Exception& e) {
        Refuse(e.Message());
        return TroubleStatus(command);
    }
    return ExitRefused;
}

} // namespace

int RunCommandLine(std::span<const char* const> arguments) {
    SetQuietRefusals(false);
    // Memory runs out only for a list of many millions of entries or a huge plan file: the
    // command is refused with a message, never aborted.
    TCommand command;
    try {
        if (const std::optional<int> status = ReadCommand(arguments, command))
            return *status;
        SetQuietRefusals(command.Check);
        return Run(command);
    } catch (const std::bad_alloc&) {
        Refuse(OutOfMemoryMessage);
        return TroubleStatus(command);
    }
}
