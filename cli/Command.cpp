#include "Command.h"

#include <unistd.h>

#include <cstddef>
#include <iterator>
#include <new>
#include <optional>

#include "DeviceOutput.h"
#include "ExitStatus.h"
#include "Options.h"
#include "Output.h"
#include "Report.h"
#include "Results.h"
#include "Runs.h"
#include "SysUtils.h"

namespace {

using TRun = int (*)(const TCommand& command, TResults& results);

struct TRunOf {
    TCommand::TOperation Operation;
    TRun Run;
};

// Each operation's run, in the order of TCommand::TOperation.
constexpr TRunOf RunTable[] = {
    {TCommand::Compute, RunCompute}, {TCommand::Split, RunSplit},         {TCommand::Plan, RunPlan},
    {TCommand::Stream, RunStream},   {TCommand::Sets, RunSets},           {TCommand::Grep, RunGrep},
    {TCommand::Diff, RunDiff},       {TCommand::Overlaps, RunOverlaps},   {TCommand::Ptr, RunPtr},
    {TCommand::Lookup, RunLookup},   {TCommand::Ip6Helper, RunIp6Helper},
};

constexpr bool EveryOperationInOrder() {
    for (std::size_t i = 0; i < std::size(RunTable); ++i)
        if (static_cast<std::size_t>(RunTable[i].Operation) != i)
            return false;
    return std::size(RunTable) == std::size_t{TCommand::Ip6Helper} + 1; // the last operation
}
static_assert(EveryOperationInOrder(), "RunTable: one row an operation, in their order");

// Reports the trouble that ended a run, after what the run wrote before it (a stream's rows
// before its input failed); a failure to write that is reported too.
void ReportEnd(TResults& results, std::string_view message) {
    if (!results.Out().Failed()) {
        try {
            WriteOut(results.Out());
        } catch (const Exception& e) {
            results.Report(e.Message());
        }
    }
    results.Report(message);
}

// The command's run; trouble raised by the run is reported here, in its operation's status.
int Run(const TCommand& command) {
    TOutput out(STDOUT_FILENO);
    TResults results(command, out);
    try {
        return RunTable[command.Operation].Run(command, results);
    } catch (const Exception& e) {
        ReportEnd(results, e.Message());
    } catch (const std::bad_alloc&) {
        ReportEnd(results, OutOfMemoryMessage);
    }
    return TroubleStatus(command.Operation);
}

} // namespace

int RunCommandLine(std::span<const char* const> arguments) {
    // Memory runs out only for a list of many millions of entries or a huge plan file: the
    // command is refused with a message, never aborted.
    TCommand command;
    try {
        if (const std::optional<int> status = ReadCommand(arguments, command))
            return *status;
    } catch (const Exception& e) { // --help or --version not written
        TReporter(false).Report(e.Message());
        return ExitRefused;
    } catch (const std::bad_alloc&) {
        TReporter(false).Report(OutOfMemoryMessage);
        return TroubleStatus(command.Operation);
    }
    return Run(command);
}
