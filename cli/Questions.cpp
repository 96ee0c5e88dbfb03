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
#include "Results.h"
#include "SubnetOperations.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

// JSON objects as written, or their fields (made from each object, written first to a
// scratch text).
class TObjects {
public:
    TObjects(TOutput& out, const TFieldList* fields) : FOut(out), FFields(fields) {
        if (FFields)
            FScratch = std::make_unique<TOutput>();
    }

    /// write(TOutput&) writes whole lines of JSON objects.
    template <class TWrite> void Write(TWrite&& write) {
        if (!FFields) {
            write(FOut);
            return;
        }
        write(*FScratch);
        WriteFields(FOut, *FFields, FScratch->Text());
        FScratch->Clear();
    }

    /// An empty text for one object, to be written into another.
    TOutput& Object() {
        if (!FObject)
            FObject = std::make_unique<TOutput>();
        FObject->Clear();
        return *FObject;
    }

private:
    TOutput& FOut;
    const TFieldList* FFields;
    std::unique_ptr<TOutput> FScratch;
    std::unique_ptr<TOutput> FObject;
};

auto AddressText(std::uint32_t address) noexcept {
    return DottedText(address);
}
auto AddressText(const TIp6Address& address) noexcept {
    return Ip6Text(address);
}

// The sign of a change in the table ('\0': none) and its value in JSON.
struct TChange {
    char Sign = '\0';
    std::string_view Key;
};
constexpr TChange NoChange{};
constexpr TChange Added{'+', "added"};
constexpr TChange Removed{'-', "removed"};

// Writes the ranges of one family as form's shape asks, each line after change's sign.
template <class TAddress>
void WriteRanges(TOutput& out, TObjects& objects, const TAnswerForm& form,
                 std::span<const TAddressRange<TAddress>> ranges, const TChange& change) {
    using namespace AddressStep;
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
                if (!form.Json && !form.Fields) {
                    TWriter w(out);
                    sign(w);
                    w.Put(AddressText(network), '/');
                    w.PutNumber(length);
                    w.Put('\n');
                    return;
                }
                objects.Write([&](TOutput& o) {
                    if (change.Sign == '\0') {
                        WriteSubnetJson(o, NetworkOfRange(network, length));
                        return;
                    }
                    // The network's own object, "change" first.
                    TOutput& object = objects.Object();
                    WriteSubnetJson(object, NetworkOfRange(network, length));
                    TWriter(o).Put(R"({"change":")"sv, change.Key, R"(",)"sv,
                                   object.Text().substr(1));
                });
            });
            break;
        }
    }
}

// The sizes of a result, a row or an object for each family (and change).
struct TSizeRow {
    TChange Change;
    int Version = 4;
    TSetSize Size;
};

void WriteSizes(TOutput& out, const TAnswerForm& form, std::span<const TSizeRow> rows) {
    TObjects objects(out, form.Fields);
    if (form.Json || form.Fields) {
        for (const TSizeRow& row : rows) {
            objects.Write([&](TOutput& o) {
                TWriter w(o);
                w.Put('{');
                if (row.Change.Sign != '\0')
                    w.Put(R"("change":")"sv, row.Change.Key, R"(",)"sv);
                w.Put(R"("version":)"sv, row.Version == 4 ? '4' : '6', R"(,"networks":)"sv);
                w.PutNumber(row.Size.Networks);
                w.Put(R"(,"addresses":)"sv, std::string_view(row.Size.Addresses.Text()), "}\n"sv);
            });
        }
        return;
    }
    // Columns as wide as their widest value or caption.
    const bool changes = !rows.empty() && rows[0].Change.Sign != '\0';
    std::size_t networksWidth = 4; // the columns of "Sítí"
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
    column("Sítí"sv, 4, networksWidth);
    w.Put("Adres\n"sv);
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

template <class TAddress>
bool WriteOverlapsOf(TOutput& out, bool json, bool check, const TOverlapSource& source,
                     std::span<const TAddressRange<TAddress>> entries,
                     std::span<const TEntryOrigin> origins) {
    bool any = false;
    ForEachOverlap<TAddress>(entries, [&](std::uint32_t a, std::uint32_t b) {
        any = true;
        if (check || out.Stopped())
            return;
        const auto relation = static_cast<std::size_t>(RelationOf(entries[a], entries[b]));
        TWriter w(out);
        if (json) {
            w.Put(R"({"a":)"sv);
            PutEntryJson(w, source, origins[a]);
            w.Put(R"(,"b":)"sv);
            PutEntryJson(w, source, origins[b]);
            w.Put(R"(,"relation":")"sv, RelationKeys[relation], "\"}\n"sv);
            return;
        }
        PutPlace(w, source, origins[a]);
        w.Put(": "sv);
        PutForTerminal(w, source.Origins.TextOf(origins[a]));
        w.Put(' ', RelationCaptions[relation], ' ');
        PutForTerminal(w, source.Origins.TextOf(origins[b]));
        w.Put(" ("sv);
        PutPlace(w, source, origins[b]);
        w.Put(")\n"sv);
    });
    return any;
}

} // namespace

void WriteSetResult(TOutput& out, const TAnswerForm& form, const TAddressSets& sets) {
    if (form.Count) {
        const TSizeRow rows[] = {{NoChange, 4, SizeOfSet<std::uint32_t>(sets.Ipv4)},
                                 {NoChange, 6, SizeOfSet<TIp6Address>(sets.Ipv6)}};
        WriteSizes(out, form, rows);
        return;
    }
    TObjects objects(out, form.Fields);
    WriteRanges<std::uint32_t>(out, objects, form, sets.Ipv4, NoChange);
    WriteRanges<TIp6Address>(out, objects, form, sets.Ipv6, NoChange);
}

namespace {

// Added and removed ranges of one family in address order: they are apart, so each next one
// is the one of the two lists that begins first.
template <class TAddress>
void WriteChangeOf(TOutput& out, TObjects& objects, const TAnswerForm& form,
                   const TSetChange<TAddress>& change) {
    using TSpan = std::span<const TAddressRange<TAddress>>;
    std::size_t i = 0, j = 0;
    while ((i < change.Added.size() || j < change.Removed.size()) && !out.Stopped()) {
        const bool added =
            j == change.Removed.size() ||
            (i < change.Added.size() && change.Added[i].First < change.Removed[j].First);
        if (added)
            WriteRanges<TAddress>(out, objects, form, TSpan(&change.Added[i++], 1), Added);
        else
            WriteRanges<TAddress>(out, objects, form, TSpan(&change.Removed[j++], 1), Removed);
    }
}

} // namespace

int WriteChange(TOutput& out, const TAnswerForm& form, std::string_view oldList,
                std::string_view newList, bool check) {
    const TAddressSets before = SetOfList(oldList);
    const TAddressSets after = SetOfList(newList);
    const auto change4 = ChangeOfSet<std::uint32_t>(before.Ipv4, after.Ipv4);
    const auto change6 = ChangeOfSet<TIp6Address>(before.Ipv6, after.Ipv6);
    const bool same = change4.Added.empty() && change4.Removed.empty() && change6.Added.empty() &&
                      change6.Removed.empty();
    if (check) {
        // Nothing to write.
    } else if (form.Count) {
        const TSizeRow rows[] = {
            {Added, 4, SizeOfSet<std::uint32_t>(change4.Added)},
            {Removed, 4, SizeOfSet<std::uint32_t>(change4.Removed)},
            {Added, 6, SizeOfSet<TIp6Address>(change6.Added)},
            {Removed, 6, SizeOfSet<TIp6Address>(change6.Removed)},
        };
        WriteSizes(out, form, rows);
    } else {
        TObjects objects(out, form.Fields);
        WriteChangeOf(out, objects, form, change4);
        WriteChangeOf(out, objects, form, change6);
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
    const bool some6 =
        WriteOverlapsOf<TIp6Address>(out, json, check, source, entries.Ipv6, origins.Ipv6);
    return some4 || some6 ? ExitDifferent : 0;
}
