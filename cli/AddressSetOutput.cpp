#include "AddressSetOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "AddressSets.h"
#include "Ip6Address.h"
#include "SysUtils.h"

using namespace std::string_view_literals;

namespace {

// The lists named, each read whole; standard input for "-".
TAddressLists ReadLists(std::span<const std::string_view> names) {
    TAddressLists lists;
    for (const std::string_view name : names) {
        if (name == "-") {
            ReadList(STDIN_FILENO, "-", lists);
            continue;
        }
        const std::string path(name);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw Exception(fmt::format(FMT_COMPILE("{}: {}"), name, std::strerror(errno)));
        try {
            ReadList(fd, name, lists);
        } catch (...) {
            close(fd);
            throw;
        }
        close(fd);
    }
    return lists;
}

// The result of one family: the union, less the excluded, within every intersected list.
template <class TAddress>
std::vector<TAddressRange<TAddress>>
Combine(std::vector<TAddressRange<TAddress>> merged,
        std::vector<std::vector<TAddressRange<TAddress>>>& excluded,
        std::vector<std::vector<TAddressRange<TAddress>>>& intersected) {
    MergeRanges(merged);
    for (auto& list : intersected) {
        MergeRanges(list);
        merged = IntersectRanges<TAddress>(merged, list);
    }
    for (auto& list : excluded) {
        MergeRanges(list);
        merged = SubtractRanges<TAddress>(merged, list);
    }
    return merged;
}

} // namespace

void WriteAddressSet(const TListSources& sources, TOutput& output) {
    static constexpr std::string_view StandardInput[] = {"-"};
    TAddressLists lists =
        ReadLists(sources.Lists.empty() ? std::span<const std::string_view>(StandardInput)
                                        : std::span<const std::string_view>(sources.Lists));
    std::vector<std::vector<TIp4Range>> excluded4, intersected4;
    std::vector<std::vector<TIp6Range>> excluded6, intersected6;
    for (const std::string_view name : sources.Excluded) {
        TAddressLists list = ReadLists({&name, 1});
        excluded4.push_back(std::move(list.Ipv4));
        excluded6.push_back(std::move(list.Ipv6));
    }
    for (const std::string_view name : sources.Intersected) {
        TAddressLists list = ReadLists({&name, 1});
        intersected4.push_back(std::move(list.Ipv4));
        intersected6.push_back(std::move(list.Ipv6));
    }
    const std::vector<TIp4Range> ipv4 = Combine(std::move(lists.Ipv4), excluded4, intersected4);
    const std::vector<TIp6Range> ipv6 = Combine(std::move(lists.Ipv6), excluded6, intersected6);

    for (const TIp4Range& range : ipv4) {
        ForEachNetworkOfRange(range, [&](std::uint32_t network, std::uint32_t length) {
            TWriter out(output);
            out.Put(DottedText(network), '/');
            out.PutNumber(length);
            out.Put('\n');
        });
        if (output.Stopped())
            return;
    }
    for (const TIp6Range& range : ipv6) {
        ForEachNetworkOfRange(range, [&](const TIp6Address& network, std::uint32_t length) {
            TWriter out(output);
            out.Put(Ip6Text(network), '/');
            out.PutNumber(length);
            out.Put('\n');
        });
        if (output.Stopped())
            return;
    }
}
