// --diff: what NEW adds to OLD and removes from it, IPv4 then IPv6, added and removed
// together in address order: "+NETWORK" and "-NETWORK" (ranges and addresses with the same
// signs), records with "change":"added"/"removed" first, or the sizes of each change; with
// --format the device's commands that make OLD into NEW. Answers by its status: 0 when the
// lists cover the same addresses, ExitDifferent when not; --check writes nothing and only
// compares the merged lists.
#include <cstdint>
#include <span>
#include <string_view>

#include "AddressQuestions.h"
#include "AddressSets.h"
#include "DeviceOutput.h"
#include "Ip6Address.h"
#include "Report.h"
#include "Runs.h"
#include "SetOperation.h"
#include "SetResult.h"

namespace {

// The merged set of one list ("-": standard input).
TFamilyRanges SetOfList(std::string_view name) {
    TListSources sources;
    sources.Lists.push_back(name);
    return CombineLists(sources);
}

// Added and removed ranges of one family in address order: they are apart, so each next one
// is the one of the two lists that begins first.
template <class TAddress>
void WriteChangeOf(TResults& results, const TAnswerForm& form, const TSetChange<TAddress>& change) {
    using TSpan = std::span<const TAddressRange<TAddress>>;
    std::size_t i = 0, j = 0;
    while ((i < change.Added.size() || j < change.Removed.size()) && !results.Out().Stopped()) {
        const bool added =
            j == change.Removed.size() ||
            (i < change.Added.size() && change.Added[i].First < change.Removed[j].First);
        if (added)
            WriteRanges<TAddress>(results, form, TSpan(&change.Added[i++], 1), Added);
        else
            WriteRanges<TAddress>(results, form, TSpan(&change.Removed[j++], 1), Removed);
    }
}

int WriteChange(TResults& results, const TAnswerForm& form, std::string_view oldList,
                std::string_view newList, bool check) {
    const TFamilyRanges before = SetOfList(oldList);
    const TFamilyRanges after = SetOfList(newList);
    if (check) // the merged sets answer alone
        return before.Ipv4 == after.Ipv4 && before.Ipv6 == after.Ipv6 ? 0 : ExitDifferent;
    const auto change4 = ChangeOfSet<std::uint32_t>(before.Ipv4, after.Ipv4);
    const auto change6 = ChangeOfSet<TIp6Address>(before.Ipv6, after.Ipv6);
    const bool same = change4.Added.empty() && change4.Removed.empty() && change6.Added.empty() &&
                      change6.Removed.empty();
    if (form.Count) {
        const TSizeRow rows[] = {
            {Added, 4, SizeOfSet<std::uint32_t>(change4.Added)},
            {Removed, 4, SizeOfSet<std::uint32_t>(change4.Removed)},
            {Added, 6, SizeOfSet<TIp6Address>(change6.Added)},
            {Removed, 6, SizeOfSet<TIp6Address>(change6.Removed)},
        };
        WriteSizes(results, rows);
    } else {
        WriteChangeOf(results, form, change4);
        WriteChangeOf(results, form, change6);
    }
    return same ? 0 : ExitDifferent;
}

} // namespace

int RunDiff(const TCommand& command, TResults& results) {
    const int status = command.Device.Device
                           ? WriteDeviceDiff(results.Out(), command.Device, command.Operands[0],
                                             command.Operands[1], command.Check)
                           : WriteChange(results, command.Answer, command.Operands[0],
                                         command.Operands[1], command.Check);
    WriteOut(results.Out());
    return status;
}
