// --split: every subnet of a length of a network, in address order.
#include <cstdint>
#include <optional>

#include "Format.h"
#include "Operands.h"
#include "Report.h"
#include "Runs.h"
#include "SubnetOperations.h"

namespace {

// Every subnet from First to Last, one at a time: 2^128 of them take no more memory than one.
int RunIp6Split(const TCommand& command, const TIp6Network& network, TResults& results) {
    const std::uint32_t length = ReadIp6SplitLength(command.Argument);
    const std::optional<TIp6Split> split = SplitIp6Network(network, length);
    if (!split)
        return Refuse(SplitTooShortMessage(network, length));
    if (command.Check)
        return 0;
    TOutput& out = results.Out();
    if (results.Table())
        WriteIp6SplitHeader(out);
    for (TIp6Address subnet = split->First; !out.Stopped(); subnet = split->Next(subnet)) {
        if (results.Table())
            WriteSplitRow(out, TIp6Network{subnet, length});
        else
            WriteSubnetRecord(out, TIp6Network{subnet, length}, results.Fields());
        if (subnet == split->Last)
            break;
    }
    return Finish(out, 0);
}

} // namespace

int RunSplit(const TCommand& command, TResults& results) {
    const TAddressEntry entry = EntryOf(command.Operands, NetworkPlace);
    if (entry.Kind == TEntryKind::Ip6Network)
        return RunIp6Split(command, entry.Ip6, results);
    const TSubnetValues& network = entry.Ip4;
    const std::uint32_t length = ReadSplitLength(command.Argument);
    const std::optional<TSplit> split = SplitNetwork(network, length);
    if (!split)
        return Refuse(SplitTooShortMessage(network, length));
    if (command.Check)
        return 0;
    TOutput& out = results.Out();
    if (results.Table())
        WriteSplitHeader(out);
    for (std::uint64_t i = 0; i < split->Count && !out.Stopped(); ++i) {
        if (results.Table())
            WriteSplitRow(out, split->At(i));
        else
            WriteSubnetRecord(out, split->At(i), results.Fields());
    }
    return Finish(out, 0);
}
