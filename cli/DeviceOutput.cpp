#include "DeviceOutput.h"

#include <span>

#include "NetworkChange.h"
#include "Runs.h"

namespace {

template <class TAddress>
void AddRanges(TDeviceWriter& writer, const TOutput& out,
               std::span<const TAddressRange<TAddress>> ranges) {
    for (const TAddressRange<TAddress>& range : ranges) {
        if (out.Stopped())
            return;
        ForEachNetworkOfRange(range, [&](const TAddress& network, std::uint32_t length) {
            writer.Add(network, length);
        });
    }
}

// The networks a device holds for the list name ("-": standard input).
TFamilyRanges MergedList(std::string_view name) {
    TListSources sources;
    sources.Lists.push_back(name);
    return CombineLists(sources);
}

template <class TAddress>
TNetworkChange<TAddress> ChangeOf(std::span<const TAddressRange<TAddress>> before,
                                  std::span<const TAddressRange<TAddress>> after) {
    const auto old = NetworksOfRanges<TAddress>(before);
    const auto now = NetworksOfRanges<TAddress>(after);
    return ChangeOfNetworks<TAddress>(old, now);
}

} // namespace

void WriteDeviceSets(TOutput& out, const TDeviceCommand& command, const TFamilyRanges& sets) {
    TDeviceWriter writer(out, command);
    AddRanges<std::uint32_t>(writer, out, sets.Ipv4);
    AddRanges<TIp6Address>(writer, out, sets.Ipv6);
    writer.End();
}

int WriteDeviceDiff(TOutput& out, const TDeviceCommand& command, std::string_view oldList,
                    std::string_view newList, bool check) {
    const TFamilyRanges before = MergedList(oldList);
    const TFamilyRanges after = MergedList(newList);
    const auto change4 = ChangeOf<std::uint32_t>(before.Ipv4, after.Ipv4);
    const auto change6 = ChangeOf<TIp6Address>(before.Ipv6, after.Ipv6);
    const bool same = change4.Added.empty() && change4.Removed.empty() && change6.Added.empty() &&
                      change6.Removed.empty();
    if (!check)
        WriteDeviceChange(out, command, change4, change6);
    return same ? 0 : ExitDifferent;
}
