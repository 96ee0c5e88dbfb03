#include "SetOperation.h"

#include <span>

#include "AddressSets.h"
#include "InputFile.h"

namespace {

// The lists named, each read whole into lists; standard input for "-".
void ReadLists(std::span<const std::string_view> names, TFamilyRanges& lists) {
    for (const std::string_view name : names) {
        const TInputFile file(name, "Seznam");
        ReadList(file.Fd(), name, lists);
    }
}

// The result of one family: the union, within every intersected list, less the excluded.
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

TFamilyRanges CombineLists(const TListSources& sources) {
    static constexpr std::string_view StandardInput[] = {"-"};
    TFamilyRanges lists;
    ReadLists(sources.Lists.empty() ? std::span<const std::string_view>(StandardInput)
                                    : std::span<const std::string_view>(sources.Lists),
              lists);
    std::vector<std::vector<TIp4Range>> excluded4, intersected4;
    std::vector<std::vector<TIp6Range>> excluded6, intersected6;
    for (const std::string_view name : sources.Excluded) {
        TFamilyRanges list;
        ReadLists({&name, 1}, list);
        excluded4.push_back(std::move(list.Ipv4));
        excluded6.push_back(std::move(list.Ipv6));
    }
    for (const std::string_view name : sources.Intersected) {
        TFamilyRanges list;
        ReadLists({&name, 1}, list);
        intersected4.push_back(std::move(list.Ipv4));
        intersected6.push_back(std::move(list.Ipv6));
    }
    return {Combine(std::move(lists.Ipv4), excluded4, intersected4),
            Combine(std::move(lists.Ipv6), excluded6, intersected6)};
}
