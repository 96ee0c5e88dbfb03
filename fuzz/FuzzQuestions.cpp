// Fuzz target of the questions asked of address lists: each input is decoded into two small
// lists of ranges of both families (the edges of each address space included) and a plan of
// each family around the first list. The answers are checked against a slow model on 128-bit
// numbers: the ranges cut the space into pieces at every start and after every end, a set is
// the pieces it holds. The overlapping pairs and their relations are checked against every
// pair compared piece by piece, the change of one set to the other against subtraction both
// ways, the sizes against the pieces' sizes summed (the fewest networks by halving the space),
// and the plans against the used ranges: no subnet holds a used address, and the subnets cover
// exactly the rest of the network.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AddressQuestions.h"
#include "AddressSets.h"
#include "FuzzCheck.h"
#include "SubnetOperations.h"

namespace {

__extension__ typedef unsigned __int128 TWide;

constexpr TWide WideMax(std::uint32_t width) {
    return width == 128 ? ~TWide{0} : (TWide{1} << width) - 1;
}

TWide ToWide(std::uint32_t a) {
    return a;
}
TWide ToWide(const TIp6Address& a) {
    return TWide{a.High} << 64 | a.Low;
}
template <class TAddress> TAddress FromWide(TWide a);
template <> std::uint32_t FromWide<std::uint32_t>(TWide a) {
    return static_cast<std::uint32_t>(a);
}
template <> TIp6Address FromWide<TIp6Address>(TWide a) {
    return {static_cast<std::uint64_t>(a >> 64), static_cast<std::uint64_t>(a)};
}

struct TWideRange {
    TWide First = 0;
    TWide Last = 0;
    bool operator==(const TWideRange&) const = default;
};

std::string Decimal(TWide value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

// A count up to 2^128: Top set means exactly 2^128 when Low is 0.
struct TWideCount {
    bool Top = false;
    TWide Low = 0;

    // Adds the addresses of range.
    void Add(const TWideRange& range) {
        const TWide size = range.Last - range.First; // one less than the size
        const TWide before = Low;
        Low += size;
        if (Low < before)
            Top = true;
        ++Low;
        if (Low == 0)
            Top = true;
    }
    std::string Text() const {
        if (!Top)
            return Decimal(Low);
        return Low == 0 ? "340282366920938463463374607431768211456" : "past 2^128";
    }
    bool operator==(const TWideCount&) const = default;
};

// The fewest aligned networks that cover first..last: the blocks of the space, halved
// until each lies inside or outside.
std::uint64_t BlocksOf(TWide first, TWide last, TWide start, std::uint32_t bits) {
    const TWide end = start | (bits == 128 ? ~TWide{0} : (TWide{1} << bits) - 1);
    if (end < first || last < start)
        return 0;
    if (first <= start && end <= last)
        return 1;
    const TWide half = TWide{1} << (bits - 1);
    return BlocksOf(first, last, start, bits - 1) + BlocksOf(first, last, start + half, bits - 1);
}

// The pieces of one family's space that the ranges of a model cut it into.
class TModel {
public:
    TModel(std::uint32_t width, const std::vector<TWideRange>& all) : FWidth(width) {
        FStarts.push_back(0);
        for (const TWideRange& range : all) {
            FStarts.push_back(range.First);
            if (range.Last != WideMax(width))
                FStarts.push_back(range.Last + 1);
        }
        std::sort(FStarts.begin(), FStarts.end());
        FStarts.erase(std::unique(FStarts.begin(), FStarts.end()), FStarts.end());
    }

    std::size_t Pieces() const { return FStarts.size(); }
    TWideRange Piece(std::size_t i) const {
        return {FStarts[i], i + 1 < FStarts.size() ? FStarts[i + 1] - 1 : WideMax(FWidth)};
    }

    // The pieces the ranges hold (every range starts and ends at pieces' edges).
    std::vector<bool> Holds(const std::vector<TWideRange>& ranges) const {
        std::vector<bool> held(Pieces());
        for (std::size_t i = 0; i < Pieces(); ++i)
            for (const TWideRange& range : ranges)
                if (range.First <= FStarts[i] && FStarts[i] <= range.Last)
                    held[i] = true;
        return held;
    }

    // The held pieces as the fewest ranges, in order.
    std::vector<TWideRange> Runs(const std::vector<bool>& held) const {
        std::vector<TWideRange> runs;
        for (std::size_t i = 0; i < Pieces(); ++i) {
            if (!held[i])
                continue;
            if (i > 0 && held[i - 1])
                runs.back().Last = Piece(i).Last;
            else
                runs.push_back(Piece(i));
        }
        return runs;
    }

    std::uint32_t Width() const { return FWidth; }

private:
    std::uint32_t FWidth;
    std::vector<TWide> FStarts;
};

// The fuzzer's bytes, read as the decoder asks; zeros after the end.
class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    std::uint8_t Next() { return FAt < FSize ? FData[FAt++] : 0; }
    bool Done() const { return FAt >= FSize; }
    TWide Raw(std::uint32_t width) {
        TWide value = 0;
        for (std::uint32_t i = 0; i < width / 8; ++i)
            value = value << 8 | Next();
        return value;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

// An address of width bits: near an edge or the middle of the space, near an address given
// before, or any at all.
TWide Endpoint(TBytes& bytes, std::uint32_t width, const std::vector<TWide>& given) {
    const std::uint8_t c = bytes.Next();
    const std::uint32_t k = c >> 3;
    const TWide max = WideMax(width);
    const TWide earlier = given.empty() ? 0 : given[k % given.size()];
    switch (c & 7) {
    case 0:
        return k;
    case 1:
        return max - k;
    case 2:
        return (TWide{1} << (width - 1)) - 16 + k;
    case 3:
        return earlier;
    case 4:
        return earlier == max ? max : earlier + 1;
    case 5:
        return earlier == 0 ? 0 : earlier - 1;
    case 6:
        return bytes.Raw(width);
    default: {
        // An aligned block's first or last address.
        const std::uint32_t bits = k * width / 32;
        const TWide low = bits >= 128 ? ~TWide{0} : (TWide{1} << bits) - 1;
        const TWide raw = bytes.Raw(width) & max;
        return (c & 0x80) != 0 ? raw | low : raw & ~low;
    }
    }
}

struct TFamilyLists {
    std::vector<TWideRange> First;
    std::vector<TWideRange> Second;
    std::vector<TWide> Given;
};

template <class TAddress>
std::vector<TAddressRange<TAddress>> Core(const std::vector<TWideRange>& r) {
    std::vector<TAddressRange<TAddress>> ranges;
    for (const TWideRange& range : r)
        ranges.push_back({FromWide<TAddress>(range.First), FromWide<TAddress>(range.Last)});
    return ranges;
}

template <class TAddress>
std::vector<TWideRange> Wide(const std::vector<TAddressRange<TAddress>>& ranges) {
    std::vector<TWideRange> wide;
    for (const TAddressRange<TAddress>& range : ranges)
        wide.push_back({ToWide(range.First), ToWide(range.Last)});
    return wide;
}

std::string Show(const std::vector<TWideRange>& ranges) {
    std::string text;
    for (const TWideRange& range : ranges)
        text += Decimal(range.First) + "-" + Decimal(range.Last) + " ";
    return text;
}

// The relation of two entries that share an address, by which holds all of the other.
TOverlapRelation RelationOfHolds(bool aHoldsB, bool bHoldsA) {
    if (aHoldsB && bHoldsA)
        return TOverlapRelation::Same;
    if (aHoldsB)
        return TOverlapRelation::Contains;
    if (bHoldsA)
        return TOverlapRelation::Inside;
    return TOverlapRelation::Overlaps;
}

const char* const RelationNames[] = {"same", "contains", "inside", "overlaps"};

template <class TAddress>
void CheckOverlaps(const TModel& model, const std::vector<TWideRange>& entries,
                   const std::string& input) {
    std::vector<std::vector<bool>> held;
    for (const TWideRange& entry : entries)
        held.push_back(model.Holds({entry}));
    std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
    for (std::uint32_t a = 0; a < entries.size(); ++a)
        for (std::uint32_t b = a + 1; b < entries.size(); ++b)
            for (std::size_t i = 0; i < model.Pieces(); ++i)
                if (held[a][i] && held[b][i])
                    expected.insert({a, b});

    const std::vector<TAddressRange<TAddress>> core = Core<TAddress>(entries);
    std::set<std::pair<std::uint32_t, std::uint32_t>> got;
    ForEachOverlap<TAddress>(core, [&](std::uint32_t a, std::uint32_t b) {
        Check(a < b && b < entries.size(), "an overlapping pair out of order", input);
        Check(got.insert({a, b}).second, "an overlapping pair reported twice", input);
        bool aHoldsB = true, bHoldsA = true;
        for (std::size_t i = 0; i < model.Pieces(); ++i) {
            aHoldsB = aHoldsB && (held[a][i] || !held[b][i]);
            bHoldsA = bHoldsA && (held[b][i] || !held[a][i]);
        }
        const TOverlapRelation want = RelationOfHolds(aHoldsB, bHoldsA);
        const TOverlapRelation relation = RelationOf(core[a], core[b]);
        Check(relation == want, "an overlapping pair's relation", input,
              std::string(RelationNames[static_cast<int>(relation)]) + " for " +
                  RelationNames[static_cast<int>(want)]);
        return true;
    });
    Check(got == expected, "the overlapping pairs are not every pair that shares an address",
          input);
}

template <class TAddress>
void CheckSize(const TModel& model, const std::vector<TWideRange>& set, const std::string& input) {
    const std::vector<TAddressRange<TAddress>> core = Core<TAddress>(set);
    const TSetSize size = SizeOfSet<TAddress>(core);
    TWideCount count;
    std::uint64_t networks = 0;
    for (const TWideRange& range : set) {
        count.Add(range);
        networks += BlocksOf(range.First, range.Last, 0, model.Width());
    }
    Check(size.Addresses.Text() == count.Text(), "a set's count of addresses", input,
          size.Addresses.Text() + " for " + count.Text());
    Check(size.Networks == networks, "a set's count of networks", input,
          std::to_string(size.Networks) + " for " + std::to_string(networks));
}

// The checks of one family: the overlaps of each list's entries, the change of the first
// list to the second, the sizes of each, returning the first list merged.
template <class TAddress>
std::vector<TWideRange> CheckFamily(std::uint32_t width, const TFamilyLists& lists,
                                    const std::string& input) {
    std::vector<TWideRange> all = lists.First;
    all.insert(all.end(), lists.Second.begin(), lists.Second.end());
    const TModel model(width, all);
    CheckOverlaps<TAddress>(model, lists.First, input);
    CheckOverlaps<TAddress>(model, lists.Second, input);

    std::vector<TAddressRange<TAddress>> oldSet = Core<TAddress>(lists.First);
    std::vector<TAddressRange<TAddress>> newSet = Core<TAddress>(lists.Second);
    MergeRanges(oldSet);
    MergeRanges(newSet);
    const std::vector<bool> oldHeld = model.Holds(lists.First);
    const std::vector<bool> newHeld = model.Holds(lists.Second);
    Check(Wide(oldSet) == model.Runs(oldHeld), "a merged list", input, Show(Wide(oldSet)));
    Check(Wide(newSet) == model.Runs(newHeld), "a merged list", input, Show(Wide(newSet)));

    std::vector<bool> added(model.Pieces()), removed(model.Pieces());
    for (std::size_t i = 0; i < model.Pieces(); ++i) {
        added[i] = newHeld[i] && !oldHeld[i];
        removed[i] = oldHeld[i] && !newHeld[i];
    }
    const TSetChange<TAddress> change =
        ChangeOfSet<TAddress>(std::span<const TAddressRange<TAddress>>(oldSet),
                              std::span<const TAddressRange<TAddress>>(newSet));
    Check(Wide(change.Added) == model.Runs(added), "the addresses a change adds", input,
          Show(Wide(change.Added)) + "for " + Show(model.Runs(added)));
    Check(Wide(change.Removed) == model.Runs(removed), "the addresses a change removes", input,
          Show(Wide(change.Removed)) + "for " + Show(model.Runs(removed)));

    CheckSize<TAddress>(model, model.Runs(oldHeld), input);
    CheckSize<TAddress>(model, model.Runs(newHeld), input);
    CheckSize<TAddress>(model, model.Runs(added), input);
    CheckSize<TAddress>(model, model.Runs(removed), input);
    return model.Runs(oldHeld);
}

// The subnets of a plan, in address order: inside the network, apart, none holding a used
// address, together the whole network less the used ranges.
void CheckPlanSubnets(const TWideRange& network, const std::vector<TWideRange>& subnets,
                      const std::vector<TWideRange>& used, const std::string& input) {
    TWideCount covered;
    for (std::size_t i = 0; i < subnets.size(); ++i) {
        const TWideRange& subnet = subnets[i];
        Check(network.First <= subnet.First && subnet.Last <= network.Last,
              "a plan's subnet outside its network", input);
        Check(i == 0 || subnets[i - 1].Last < subnet.First, "a plan's subnets out of order", input);
        for (const TWideRange& range : used)
            Check(subnet.Last < range.First || range.Last < subnet.First,
                  "a plan's subnet holds a used address", input,
                  Decimal(subnet.First) + "-" + Decimal(subnet.Last));
        covered.Add(subnet);
    }
    // The network's addresses outside the used ranges (merged, in order).
    TWideCount free;
    TWide at = network.First;
    bool rest = true;
    for (const TWideRange& range : used) {
        if (!rest || range.Last < at || network.Last < range.First)
            continue;
        if (at < range.First)
            free.Add({at, range.First - 1});
        if (range.Last >= network.Last)
            rest = false;
        else
            at = range.Last + 1;
    }
    if (rest)
        free.Add({at, network.Last});
    Check(covered == free, "a plan's subnets are not the network less the used ranges", input,
          covered.Text() + " for " + free.Text());
}

TWideRange BlockOf(TWide network, std::uint32_t length, std::uint32_t width) {
    const TWide host = length == 0 ? WideMax(width) : WideMax(width - length);
    return {network & ~host & WideMax(width), (network & WideMax(width)) | host};
}

void CheckIp4Plan(TBytes& bytes, const std::vector<TWideRange>& used, std::vector<TWide>& given,
                  const std::string& input) {
    const std::uint32_t address = static_cast<std::uint32_t>(Endpoint(bytes, 32, given));
    const std::uint32_t length = bytes.Next() % 33;
    const TIp4Network network =
        SubnetOf(address & (length == 0 ? 0 : ~0u << (32 - length)), length);
    std::vector<TPlanRequest> requests(bytes.Next() % 6);
    for (TPlanRequest& request : requests) {
        const std::uint8_t r = bytes.Next();
        if ((r & 1) != 0)
            request.Length = 1 + (r >> 1) % 30;
        else if ((r & 2) != 0)
            request.Hosts = 1 + (r >> 2);
        else
            request.Hosts = 1 + static_cast<std::uint64_t>(bytes.Raw(32) >> (r >> 3));
    }
    std::vector<TIp4Range> core = Core<std::uint32_t>(used);
    const TPlan plan = PlanSubnets(network, requests, core);
    if (plan.Unplaced) {
        Check(plan.Entries.empty() && plan.Unplaced->Request >= 1 &&
                  plan.Unplaced->Request <= requests.size(),
              "a plan that found no room", input);
        return;
    }
    std::vector<TWideRange> subnets;
    std::vector<int> served(requests.size());
    for (const TPlanEntry& entry : plan.Entries) {
        const TIp4Network& s = entry.Subnet;
        Check(s.Address == s.Network() && SubnetOf(s.Network(), s.Length) == s,
              "a plan's subnet is not a network", input);
        subnets.push_back(BlockOf(s.Network(), s.Length, 32));
        if (entry.Request == 0)
            continue;
        Check(entry.Request <= requests.size(), "a plan's request out of range", input);
        ++served[entry.Request - 1];
        const TPlanRequest& request = requests[entry.Request - 1];
        if (request.Hosts == 0) {
            Check(s.Length == request.Length, "a plan's subnet of the wrong length", input);
        } else {
            Check(s.Length >= 1 && s.Length <= 30 && s.HostCount() >= request.Hosts &&
                      (s.Length == 30 || SubnetOf(0, s.Length + 1).HostCount() < request.Hosts),
                  "a plan's subnet not the smallest that holds the hosts", input);
        }
    }
    Check(std::all_of(served.begin(), served.end(), [](int n) { return n == 1; }),
          "a plan serves a request other than once", input);
    CheckPlanSubnets(BlockOf(network.Network(), length, 32), subnets, used, input);
}

void CheckIp6Plan(TBytes& bytes, const std::vector<TWideRange>& used, std::vector<TWide>& given,
                  const std::string& input) {
    const TWide address = Endpoint(bytes, 128, given);
    const std::uint32_t length = bytes.Next() % 129;
    const TIp6Network network{FromWide<TIp6Address>(address), length};
    std::vector<std::uint32_t> lengths(bytes.Next() % 6);
    for (std::uint32_t& l : lengths)
        l = bytes.Next() % 129;
    const std::vector<TIp6Range> core = Core<TIp6Address>(used);
    const TIp6Plan plan = PlanIp6Subnets(network, lengths, core);
    if (plan.Unplaced) {
        Check(plan.Entries.empty() && plan.Unplaced->Request >= 1 &&
                  plan.Unplaced->Request <= lengths.size(),
              "an IPv6 plan that found no room", input);
        return;
    }
    std::vector<TWideRange> subnets;
    std::vector<int> served(lengths.size());
    for (const TIp6PlanEntry& entry : plan.Entries) {
        Check(entry.Subnet.Address == entry.Subnet.Network(),
              "an IPv6 plan's subnet is not a network", input);
        subnets.push_back(BlockOf(ToWide(entry.Subnet.Address), entry.Subnet.Length, 128));
        if (entry.Request == 0)
            continue;
        Check(entry.Request <= lengths.size(), "an IPv6 plan's request out of range", input);
        ++served[entry.Request - 1];
        Check(entry.Subnet.Length == lengths[entry.Request - 1],
              "an IPv6 plan's subnet of the wrong length", input);
    }
    Check(std::all_of(served.begin(), served.end(), [](int n) { return n == 1; }),
          "an IPv6 plan serves a request other than once", input);
    CheckPlanSubnets(BlockOf(address, length, 128), subnets, used, input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    TBytes bytes(data, size);
    // Up to 12 ranges: a head byte says the family, the list, and whether the range is a
    // network (an address and a prefix length) or two addresses in either order.
    TFamilyLists ip4, ip6;
    const std::uint32_t count = bytes.Next() % 13;
    for (std::uint32_t i = 0; i < count && !bytes.Done(); ++i) {
        const std::uint8_t head = bytes.Next();
        const bool six = (head & 1) != 0;
        const std::uint32_t width = six ? 128 : 32;
        TFamilyLists& lists = six ? ip6 : ip4;
        TWideRange range;
        const TWide a = Endpoint(bytes, width, lists.Given);
        if ((head & 4) != 0) {
            range = BlockOf(a, bytes.Next() % (width + 1), width);
        } else {
            const TWide b = Endpoint(bytes, width, lists.Given);
            range = {std::min(a, b), std::max(a, b)};
        }
        lists.Given.push_back(range.First);
        lists.Given.push_back(range.Last);
        ((head & 2) != 0 ? lists.Second : lists.First).push_back(range);
    }
    const std::vector<TWideRange> used4 = CheckFamily<std::uint32_t>(32, ip4, input);
    const std::vector<TWideRange> used6 = CheckFamily<TIp6Address>(128, ip6, input);
    CheckIp4Plan(bytes, used4, ip4.Given, input);
    CheckIp6Plan(bytes, used6, ip6.Given, input);
    return 0;
}
