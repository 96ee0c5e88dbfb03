// One computation, as the window makes it, of an IPv4 or IPv6 network, or the networks of
// a range FIRST-LAST; with --count the sizes of either.
#include <utility>

#include "AddressList.h"
#include "AddressText.h"
#include "DeviceOutput.h"
#include "Format.h"
#include "Report.h"
#include "ReverseOutput.h"
#include "Runs.h"
#include "SetResult.h"
#include "SysUtils.h"

int RunCompute(const TCommand& command, TResults& results) {
    const TAddressEntry entry = EntryOf(command.Operands, OperandsPlace);
    const bool range = entry.Kind == TEntryKind::Ip4Range || entry.Kind == TEntryKind::Ip6Range;
    // A provider's rule counts hosts only in the subnets the provider gives.
    if (entry.Kind == TEntryKind::Ip4Network && !command.Answer.Count &&
        !AllowsLength(command.Reserve, entry.Ip4.Length))
        throw Exception(ReservationLengthMessage(command.Reserve, entry.Ip4.Length));
    if (command.Check)
        return 0;
    if (command.Device.Device || command.ReverseZones) { // the network, or those of the range
        TFamilyRanges set;
        AddEntry(entry, set);
        const TFamilyRanges sets{std::move(set.Ipv4), std::move(set.Ipv6)};
        if (command.ReverseZones)
            WriteReverseZones(results, sets);
        else
            WriteDeviceSets(results.Out(), command.Device, sets);
        return Finish(results.Out(), 0);
    }
    if (range || command.Answer.Count) { // the fewest networks that cover it, or its sizes
        TFamilyRanges set;
        AddEntry(entry, set);
        WriteSetResult(results, command.Answer, {std::move(set.Ipv4), std::move(set.Ipv6)});
        return Finish(results.Out(), 0);
    }
    if (entry.Kind == TEntryKind::Ip4Network)
        results.Computed(entry.Ip4, command.Reserve);
    else
        results.Computed(entry.Ip6);
    return Finish(results.Out(), 0);
}
