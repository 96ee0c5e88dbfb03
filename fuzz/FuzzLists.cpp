// Fuzz target of the list reader and the set operations: each input is a list, read line by
// line. A line that is not blank or a comment adds exactly one range, in order, or is refused
// with a message; a lone IPv6 address is read as the C library's inet_pton reads it. The
// ranges are then merged, and the merged ranges checked: in order and apart, each covered
// exactly by its networks, aligned blocks in address order, none of which two could be one;
// and a list less itself is empty, a list within itself is itself.
#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "AddressList.h"
#include "AddressSets.h"
#include "AddressText.h"
#include "FuzzCheck.h"
#include "LineReader.h"
#include "SysUtils.h"

namespace {

// A lone IPv6 address against inet_pton.
void CheckLoneIp6(std::string_view line, std::string_view entry, bool read,
                  const TFamilyRanges& lists) {
    // The reader ignores a final CR around any text, a line's entry too.
    std::string_view text = entry;
    if (text.ends_with('\r'))
        text = TrimBlanks(text.substr(0, text.size() - 1));
    const std::string address(text);
    in6_addr bytes{};
    const bool valid = address.find('\0') == std::string::npos &&
                       inet_pton(AF_INET6, address.c_str(), &bytes) == 1;
    Check(read == valid, "a lone IPv6 address was not read as inet_pton reads it", line);
    if (!read)
        return;
    const TIp6Range& range = lists.Ipv6.back();
    std::uint8_t got[16];
    for (int i = 0; i < 8; ++i) {
        got[i] = static_cast<std::uint8_t>(range.First.High >> (56 - 8 * i));
        got[8 + i] = static_cast<std::uint8_t>(range.First.Low >> (56 - 8 * i));
    }
    Check(range.First == range.Last && std::memcmp(got, bytes.s6_addr, 16) == 0,
          "a lone IPv6 address's range", line);
}

template <class TAddress>
void CheckMerged(std::vector<TAddressRange<TAddress>> ranges, std::string_view list) {
    using namespace AddressStep;
    MergeRanges(ranges);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        Check(!(ranges[i].Last < ranges[i].First), "a merged range out of order", list);
        Check(i == 0 ||
                  (!IsLargest(ranges[i - 1].Last) && Next(ranges[i - 1].Last) < ranges[i].First),
              "merged ranges that overlap or touch", list);
        TAddress next = ranges[i].First;
        bool ended = false;
        std::uint32_t previousLength = 0;
        TAddress previous{};
        bool first = true;
        ForEachNetworkOfRange(ranges[i], [&](const TAddress& network, std::uint32_t length) {
            Check(!ended && network == next, "a range's networks leave a gap", list);
            const std::uint32_t bits = Width(network) - length;
            Check(network == TAddress{} || TrailingZeros(network) >= bits,
                  "a range's network is not aligned", list);
            // Two neighbours of one length, the first aligned at the next length, are one.
            Check(first || length != previousLength || length == 0 ||
                      TrailingZeros(previous) < bits + 1,
                  "a range's networks are not the fewest", list);
            first = false;
            previous = network;
            previousLength = length;
            const TAddress last = LastOfBlock(network, bits);
            Check(!(ranges[i].Last < last), "a range's network goes past its end", list);
            if (last == ranges[i].Last)
                ended = true;
            else
                next = Next(last);
        });
        Check(ended, "a range's networks end before it", list);
    }
    Check(SubtractRanges<TAddress>(ranges, ranges).empty(), "a list less itself", list);
    Check(IntersectRanges<TAddress>(ranges, ranges) == ranges, "a list within itself", list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view list(reinterpret_cast<const char*>(data), size);
    const std::string_view whole = list;
    TFamilyRanges lists;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find('\n'), list.size());
        // A line as the line reader gives it: without the CR of a CRLF line break.
        std::string_view line = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t before = lists.Ipv4.size() + lists.Ipv6.size();
        bool read = true;
        try {
            ReadListLine(line, lists);
        } catch (const Exception& e) {
            read = false;
            Check(!e.Message().empty(), "a refusal without a message", line);
        }
        const std::size_t added = lists.Ipv4.size() + lists.Ipv6.size() - before;
        const std::string_view entry = LineEntry(line);
        const bool skipped = entry.empty();
        Check(added == (read && !skipped ? 1u : 0u), "a line added other than one range", line);
        if (!skipped && entry.find_first_of("-/ \t") == std::string_view::npos &&
            entry.find(':') != std::string_view::npos)
            CheckLoneIp6(line, entry, read, lists);
    }
    for (const TIp4Range& range : lists.Ipv4)
        Check(range.First <= range.Last, "an IPv4 range out of order", whole);
    CheckMerged(lists.Ipv4, whole);
    CheckMerged(lists.Ipv6, whole);
    return 0;
}
