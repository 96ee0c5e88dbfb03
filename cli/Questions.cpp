#include "Questions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "AddressBits.h"
#include "AddressList.h"
#include "AddressQuestions.h"
#include "Format.h"
#include "InputFile.h"
#include "Ip6Address.h"
#include "Record.h"
#include "SubnetOperations.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

auto AddressText(std::uint32_t address) noexcept {
    return DottedText(address);
}
auto AddressText(const TIp6Address& address) noexcept {
    return Ip6Text(address);
}

// The sign of a change in the table ('\0': none) and its value in a record.
struct TChange {
    char Sign = '\0';
    std::string_view Key;
};
constexpr TChange NoChange{};
constexpr TChange Added{'+', "added"};
constexpr TChange Removed{'-', "removed"};

// Writes the ranges of one family as form's shape asks, each line after change's sign.
template <class TAddress>
void WriteRanges(TResults& results, const TAnswerForm& form,
                 std::span<const TAddressRange<TAddress>> ranges, const TChange& change) {
    using namespace AddressStep;
    TOutput& out = results.Out();
    const auto sign = [&](TWriter& w) {
        if (change.Sign != '\0')
            w.Put(change.Sign);
    };
    for (const TAddressRange<TAddress>& range : ranges) {
        if (out.Stopped())
            return;
        switch (form.Shape) {
        case TSetShape::Ranges: {
            TWriter w(out);
            sign(w);
            w.Put(AddressText(range.First));
            if (range.Last != range.First)
                w.Put('-', AddressText(range.Last));
            w.Put('\n');
            break;
        }
        case TSetShape::Addresses:
            for (TAddress at = range.First; !out.Stopped(); at = Next(at)) {
                TWriter w(out);
                sign(w);
                w.Put(AddressText(at), '\n');
                if (at == range.Last)
                    break;
            }
            break;
        case TSetShape::Networks:
            ForEachNetworkOfRange(range, [&](const TAddress& network, std::uint32_t length) {
                if (results.Table()) {
                    TWriter w(out);
                    sign(w);
                    w.Put(AddressText(network), '/');
                    w.PutNumber(length);
                    w.Put('\n');
                    return;
                }
                // The network's own record, "change" first.
                TRecord record(out, results.Fields());
                if (change.Sign != '\0')
                    record.Text(TKey::Change, change.Key);
                PutNetworkKeys(record, NetworkOfRange(network, length));
                record.End();
            });
            break;
        }
    }
}

// The sizes of a result, a row or a record for each family (and change).
struct TSizeRow {
    TChange Change;
    int Version = 4;
    TSetSize Size;
};

void WriteSizes(TResults& results, std::span<const TSizeRow> rows) {
    TOutput& out = results.Out();
    if (!results.Table()) {
        for (const TSizeRow& row : rows) {
            TRecord record(out, results.Fields());
            if (row.Change.Sign != '\0')
                record.Text(TKey::Change, row.Change.Key);
            record.Number(TKey::Version, static_cast<std::uint64_t>(row.Version));
            record.Number(TKey::Networks, row.Size.Networks);
            record.Literal(TKey::Addresses, row.Size.Addresses.Text());
            record.End();
        }
        return;
    }
    // Columns as wide as their widest value or caption.
    const bool changes = !rows.empty() && rows[0].Change.Sign != '\0';
    constexpr std::string_view NetworksCaption = "Počet sítí";
    constexpr std::size_t NetworksCaptionColumns = 10;
    std::size_t networksWidth = NetworksCaptionColumns;
    std::vector<std::string> networks, addresses;
    for (const TSizeRow& row : rows) {
        networks.push_back(std::to_string(row.Size.Networks));
        addresses.push_back(row.Size.Addresses.Text());
        networksWidth = std::max(networksWidth, networks.back().size());
    }
    TWriter w(out);
    // A text of columns columns, then blanks to width and two more.
    const auto column = [&](std::string_view text, std::size_t columns, std::size_t width) {
        w.Put(text);
        w.PutSpaces(width - columns + 2);
    };
    if (changes)
        column("Změna"sv, 5, 5);
    column("Verze"sv, 5, 5);
    column(NetworksCaption, NetworksCaptionColumns, networksWidth);
    w.Put("Počet adres\n"sv);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (changes)
            column(std::string_view(&rows[i].Change.Sign, 1), 1, 5);
        column(rows[i].Version == 4 ? "IPv4"sv : "IPv6"sv, 4, 5);
        column(networks[i], networks[i].size(), networksWidth);
        w.Put(std::string_view(addresses[i]), '\n');
    }
}

// The merged set of one list ("-": standard input).
TAddressSets SetOfList(std::string_view name) {
    TListSources sources;
    sources.Lists.push_back(name);
    return CombineLists(sources);
}

// The names of the relations in the table, in the order of TOverlapRelation.
constexpr std::string_view RelationCaptions[] = {"je totéž co", "obsahuje", "leží v",
                                                 "se překrývá s"};
constexpr std::string_view RelationKeys[] = {"same", "contains", "inside", "overlaps"};

struct TOverlapSource {
    std::span<const std::string_view> Names;
    const TListOrigins& Origins;
};

void PutEntryJson(TWriter& w, const TOverlapSource& source, const TEntryOrigin& entry) {
    w.Put(R"({"file":")"sv);
    PutJsonContents(w, source.Names[entry.List]);
    w.Put(R"(","line":)"sv);
    w.PutNumber(entry.Line);
    w.Put(R"(,"entry":")"sv);
    PutJsonContents(w, source.Origins.TextOf(entry));
    w.Put(R"("})"sv);
}

void PutPlace(TWriter& w, const TOverlapSource& source, const TEntryOrigin& entry) {
    PutForTerminal(w, source.Names[entry.List]);
    w.Put(':');
    w.PutNumber(entry.Line);
}

// The pairs of one family; true when there is one. Stops at the first with check, and when
// the reader has gone.
template <class TAddress>
bool WriteOverlapsOf(TOutput& out, bool json, bool check, const TOverlapSource& source,
                     std::span<const TAddressRange<TAddress>> entries,
                     std::span<const TEntryOrigin> origins) {
    bool any = false;
    ForEachOverlap<TAddress>(entries, [&](std::uint32_t a, std::uint32_t b) {
        any = true;
        if (check || out.Stopped())
            return false;
        const auto relation = static_cast<std::size_t>(RelationOf(entries[a], entries[b]));
        TWriter w(out);
        if (json) {
            w.Put(R"({"a":)"sv);
            PutEntryJson(w, source, origins[a]);
            w.Put(R"(,"b":)"sv);
            PutEntryJson(w, source, origins[b]);
            w.Put(R"(,"relation":")"sv, RelationKeys[relation], "\"}\n"sv);
            return true;
        }
        PutPlace(w, source, origins[a]);
        w.Put(": "sv);
        PutForTerminal(w, source.Origins.TextOf(origins[a]));
        w.Put(' ', RelationCaptions[relation], ' ');
        PutForTerminal(w, source.Origins.TextOf(origins[b]));
        w.Put(" ("sv);
        PutPlace(w, source, origins[b]);
        w.Put(")\n"sv);
        return true;
    });
    return any;
}

} // namespace

void WriteSetResult(TResults& results, const TAnswerForm& form, const TAddressSets& sets) {
    if (form.Count) {
        const TSizeRow rows[] = {{NoChange, 4, SizeOfSet<std::uint32_t>(sets.Ipv4)},
                                 {NoChange, 6, SizeOfSet<TIp6Address>(sets.Ipv6)}};
        WriteSizes(results, rows);
        return;
    }
    WriteRanges<std::uint32_t>(results, form, sets.Ipv4, NoChange);
    WriteRanges<TIp6Address>(results, form, sets.Ipv6, NoChange);
}

namespace {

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

} // namespace

int WriteChange(TResults& results, const TAnswerForm& form, std::string_view oldList,
                std::string_view newList, bool check) {
    const TAddressSets before = SetOfList(oldList);
    const TAddressSets after = SetOfList(newList);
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

int WriteOverlaps(TOutput& out, bool json, std::span<const std::string_view> lists, bool check) {
    static constexpr std::string_view StandardInput[] = {"-"};
    const std::span<const std::string_view> names = lists.empty() ? StandardInput : lists;
    TAddressLists entries;
    TListOrigins origins;
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        const TInputFile file(names[i], "Seznam");
        ReadList(file.Fd(), names[i], entries, &origins, i);
    }
    const TOverlapSource source{names, origins};
    const bool some4 =
        WriteOverlapsOf<std::uint32_t>(out, json, check, source, entries.Ipv4, origins.Ipv4);
    // IPv6 is not looked at when the answer is known, or nobody reads it.
    const bool some6 =
        !(some4 && check) && !out.Stopped() &&
        WriteOverlapsOf<TIp6Address>(out, json, check, source, entries.Ipv6, origins.Ipv6);
    return some4 || some6 ? ExitDifferent : 0;
}
