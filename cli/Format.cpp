#include "Format.h"

#include <algorithm>

#include "AddressSets.h"
#include "FormatParts.h"
#include "Record.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

void WriteCaptionedRows(TOutput& output, std::span<const TCaptionedRow> rows) {
    std::size_t captionWidth = 0;
    for (const TCaptionedRow& row : rows)
        captionWidth = std::max(captionWidth, DisplayWidth(row.Caption));
    TWriter out(output);
    for (const TCaptionedRow& row : rows) {
        if (row.Value.empty()) // a fact the address does not have
            continue;
        PutPadded(out, row.Caption, captionWidth + 1);
        out.Put(row.Value, '\n');
    }
}

constexpr std::string_view NameCaption = "Název";
// As wide as its caption and two blanks.
constexpr std::size_t RequestColumn = 11;

// The request column: its number, or "volné" for free space; then its name's column when the
// table has one.
void PutRequest(TWriter& out, std::size_t request, std::string_view name, std::size_t nameWidth) {
    constexpr std::string_view Free = "volné";
    if (request == 0) {
        out.Put(Free);
        SeparateAfter(out, DisplayWidth(Free), RequestColumn);
    } else {
        SeparateAfter(out, out.PutNumber(request), RequestColumn);
    }
    if (nameWidth != 0)
        SeparateAfter(out, PutForTerminal(out, name), nameWidth);
}

// The keys of a plan's entry before its subnet's keys.
void PutRequestKeys(TRecord& r, std::size_t request, std::string_view name, TKey key,
                    std::uint64_t requested) {
    if (request == 0) {
        r.Literal(TKey::Free, "true"sv);
    } else {
        r.Number(TKey::Request, request);
        if (!name.empty())
            r.UserText(TKey::Name, name);
        r.Number(key, requested);
    }
}

void PutPlanHeader(TWriter& out, std::size_t nameWidth) {
    PutPadded(out, "Požadavek", RequestColumn);
    if (nameWidth != 0)
        PutPadded(out, NameCaption, nameWidth);
}

std::size_t PlanNameWidth(const TRequestNames& names) {
    std::size_t longest = 0;
    for (const std::string_view name : names)
        longest = std::max(longest, DisplayWidth(name));
    return longest == 0 ? 0 : std::max(longest, DisplayWidth(NameCaption)) + 2;
}

namespace {

constexpr std::size_t InputColumn = 20;

// The input of a stream line (escaped) in its column.
void PutInput(TWriter& out, const TStreamLine& line) {
    SeparateAfter(out, PutForTerminal(out, line.Input), InputColumn);
}

// The results of a stream line, each given to its writer: an IPv4 or an IPv6 network (a
// range gives one for each of its networks), or the line's refusal.
template <class Ip4, class Ip6, class Refused>
void ForEachStreamResult(const TStreamLine& line, Ip4 ip4, Ip6 ip6, Refused refused) {
    const TAddressEntry& entry = line.Entry;
    const bool read = line.Kind == TLineKind::Read;
    if (read && entry.Kind == TEntryKind::Ip4Range) {
        ForEachNetworkOfRange(entry.Range4, [&](std::uint32_t network, std::uint32_t length) {
            ip4(TIp4Network{network, MaskOfLength(length), length});
        });
    } else if (read && entry.Kind == TEntryKind::Ip6Range) {
        ForEachNetworkOfRange(entry.Range6, [&](const TIp6Address& network, std::uint32_t length) {
            ip6(TIp6Network{network, length});
        });
    } else if (line.Kind == TLineKind::Refused) {
        refused();
    } else if (entry.Kind == TEntryKind::Ip6Network) {
        ip6(entry.Ip6);
    } else {
        ip4(entry.Ip4);
    }
}

} // namespace

void WriteStreamRow(TOutput& output, const TStreamLine& line) {
    ForEachStreamResult(
        line,
        [&](const TIp4Network& subnet) {
            TWriter out(output);
            PutInput(out, line);
            PutSubnetRow(out, subnet);
        },
        [&](const TIp6Network& network) {
            TWriter out(output);
            PutInput(out, line);
            PutIp6SubnetRow(out, network);
        },
        [&] {
            TWriter out(output);
            PutInput(out, line);
            PutForTerminal(out, line.Message);
            out.Put("\n"sv);
        });
}

void WriteStreamRecords(TOutput& output, const TStreamLine& line, TFieldList* fields) {
    // Each record begins with the line.
    const auto write = [&](const auto& putKeys) {
        TRecord record(output, fields);
        record.UserText(TKey::Input, line.Input);
        putKeys(record);
        record.End();
    };
    ForEachStreamResult(
        line,
        [&](const TIp4Network& subnet) {
            write([&](TRecord& record) { PutSubnetKeys(record, subnet); });
        },
        [&](const TIp6Network& network) {
            write([&](TRecord& record) { PutIp6SubnetKeys(record, network); });
        },
        [&] { write([&](TRecord& record) { record.UserText(TKey::Error, line.Message); }); });
}
