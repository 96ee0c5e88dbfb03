// --split: every subnet of a length of a network, in address order.
#include <cstdint>
#include <optional>

#include "DeviceFormat.h"
#include "Format.h"
#include "Operands.h"
#include "Report.h"
#include "Runs.h"
#include "SubnetOperations.h"
#include "SysUtils.h"

namespace {

// The subnets of a split, in rows under writeHeader's header or as records: forEach(split,
// show) gives show each subnet in address order while it returns true, which it does until
// the output stops. Memory stays the same however many subnets there are (2^128 of them).
template <class TNetwork, class TSplitOf, class TForEach>
int ShowSplit(const TCommand& command, TResults& results, const TNetwork& network,
              std::uint32_t length, const std::optional<TSplitOf>& split,
              void (*writeHeader)(TOutput&), TForEach forEach) {
    if (!split)
        throw Exception(SplitTooShortMessage(network, length));
    if (command.Check)
        return 0;
    TOutput& out = results.Out();
    if (command.Device.Device) {
        TDeviceWriter device(out, command.Device);
        forEach(*split, [&](const auto& subnet) {
            device.Add(subnet);
            return !out.Stopped();
        });
        device.End();
        return Finish(out, 0);
    }
    results.TableOnly(writeHeader);
    forEach(*split, [&](const auto& subnet) {
        results.Subnet(subnet);
        return !out.Stopped();
    });
    return Finish(out, 0);
}

} // namespace

int RunSplit(const TCommand& command, TResults& results) {
    const TAddressEntry entry = EntryOf(command.Operands, NetworkPlace);
    if (entry.Kind == TEntryKind::Ip6Network) {
        const std::uint32_t length = ReadIp6SplitLength(command.Argument);
        const auto forEach = [length](const TIp6Split& split, auto show) {
            TIp6Address subnet = split.First;
            while (show(TIp6Network{subnet, length}) && subnet != split.Last)
                subnet = split.Next(subnet);
        };
        return ShowSplit(command, results, entry.Ip6, length, SplitIp6Network(entry.Ip6, length),
                         WriteIp6SplitHeader, forEach);
    }
    const std::uint32_t length = ReadSplitLength(command.Argument);
    const auto forEach = [](const TSplit& split, auto show) {
        std::uint64_t i = 0;
        while (i < split.Count && show(split.At(i)))
            ++i;
    };
    return ShowSplit(command, results, entry.Ip4, length, SplitNetwork(entry.Ip4, length),
                     WriteSplitHeader, forEach);
}
