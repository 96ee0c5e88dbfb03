#include "SetResult.h"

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

// The sizes' table: columns as wide as their widest value or caption.
void WriteSizeTable(TOutput& out, std::span<const TSizeRow> rows) {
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

} // namespace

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
                const auto line = [&](TOutput& to) {
                    TWriter w(to);
                    sign(w);
                    w.Put(AddressText(network), '/');
                    w.PutNumber(length);
                    w.Put('\n');
                };
                // The network's own record, "change" first.
                results.Write(line, [&](TRecord& record) {
                    if (change.Sign != '\0')
                        record.Text(TKey::Change, change.Key);
                    PutNetworkKeys(record, NetworkOfRange(network, length));
                });
            });
            break;
        }
    }
}

template void WriteRanges<std::uint32_t>(TResults&, const TAnswerForm&,
                                         std::span<const TAddressRange<std::uint32_t>>,
                                         const TChange&);
template void WriteRanges<TIp6Address>(TResults&, const TAnswerForm&,
                                       std::span<const TAddressRange<TIp6Address>>, const TChange&);

void WriteSizes(TResults& results, std::span<const TSizeRow> rows) {
    for (const TSizeRow& row : rows) {
        results.Record([&](TRecord& record) {
            if (row.Change.Sign != '\0')
                record.Text(TKey::Change, row.Change.Key);
            record.Number(TKey::Version, static_cast<std::uint64_t>(row.Version));
            record.Number(TKey::Networks, row.Size.Networks);
            record.Literal(TKey::Addresses, row.Size.Addresses.Text());
        });
    }
    results.TableOnly([&](TOutput& out) { WriteSizeTable(out, rows); });
}

void WriteSetResult(TResults& results, const TAnswerForm& form, const TFamilyRanges& sets) {
    if (form.Count) {
        const TSizeRow rows[] = {{NoChange, 4, SizeOfSet<std::uint32_t>(sets.Ipv4)},
                                 {NoChange, 6, SizeOfSet<TIp6Address>(sets.Ipv6)}};
        WriteSizes(results, rows);
        return;
    }
    WriteRanges<std::uint32_t>(results, form, sets.Ipv4, NoChange);
    WriteRanges<TIp6Address>(results, form, sets.Ipv6, NoChange);
}
