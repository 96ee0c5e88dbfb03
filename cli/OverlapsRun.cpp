// --overlaps: every pair of entries of the lists (in the order given; none: standard input)
// that share an address, IPv4 then IPv6: "FILE:LINE: TEXT <relation> TEXT (FILE:LINE)", or a
// record {"a":{...},"b":{...},"relation":...}, a the entry that comes first in the lists.
// Answers by its status: 0 when no entries overlap, ExitDifferent when some do; --check
// writes nothing and stops at the first pair, as a reader that went away stops it.
#include <cstdint>
#include <span>
#include <string_view>

#include "AddressList.h"
#include "AddressQuestions.h"
#include "InputFile.h"
#include "Ip6Address.h"
#include "Record.h"
#include "Report.h"
#include "Runs.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

// The names of the relations in the table, and in records, in the order of TOverlapRelation.
constexpr std::string_view RelationCaptions[] = {"je totéž co", "obsahuje", "leží v",
                                                 "se překrývá s"};
constexpr std::string_view RelationKeys[] = {"same", "contains", "inside", "overlaps"};

struct TOverlapSource {
    std::span<const std::string_view> Names;
    const TListOrigins& Origins;
};

// One entry of a pair as the object under key: its file, line and text.
void PutEntryObject(TRecord& record, TKey key, const TOverlapSource& source,
                    const TEntryOrigin& entry) {
    record.Object(key);
    record.UserText(TKey::File, source.Names[entry.List]);
    record.Number(TKey::Line, entry.Line);
    record.UserText(TKey::Entry, source.Origins.TextOf(entry));
    record.EndObject();
}

void PutPlace(TWriter& w, const TOverlapSource& source, const TEntryOrigin& entry) {
    PutForTerminal(w, source.Names[entry.List]);
    w.Put(':');
    w.PutNumber(entry.Line);
}

// The pairs of one family; true when there is one. Stops at the first with check, and when
// the reader has gone.
template <class TAddress>
bool WriteOverlapsOf(TResults& results, bool check, const TOverlapSource& source,
                     std::span<const TAddressRange<TAddress>> entries,
                     std::span<const TEntryOrigin> origins) {
    TOutput& out = results.Out();
    bool any = false;
    ForEachOverlap<TAddress>(entries, [&](std::uint32_t a, std::uint32_t b) {
        any = true;
        if (check || out.Stopped())
            return false;
        const auto relation = static_cast<std::size_t>(RelationOf(entries[a], entries[b]));
        const auto row = [&](TOutput& to) {
            TWriter w(to);
            PutPlace(w, source, origins[a]);
            w.Put(": "sv);
            PutForTerminal(w, source.Origins.TextOf(origins[a]));
            w.Put(' ', RelationCaptions[relation], ' ');
            PutForTerminal(w, source.Origins.TextOf(origins[b]));
            w.Put(" ("sv);
            PutPlace(w, source, origins[b]);
            w.Put(")\n"sv);
        };
        results.Write(row, [&](TRecord& record) {
            PutEntryObject(record, TKey::A, source, origins[a]);
            PutEntryObject(record, TKey::B, source, origins[b]);
            record.Text(TKey::Relation, RelationKeys[relation]);
        });
        return true;
    });
    return any;
}

} // namespace

int RunOverlaps(const TCommand& command, TResults& results) {
    static constexpr std::string_view StandardInput[] = {"-"};
    const std::span<const std::string_view> names =
        command.Operands.empty() ? std::span<const std::string_view>(StandardInput)
                                 : std::span<const std::string_view>(command.Operands);
    TFamilyRanges entries;
    TListOrigins origins;
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        const TInputFile file(names[i], "Seznam");
        ReadList(file.Fd(), names[i], entries, &origins, i);
    }
    const TOverlapSource source{names, origins};
    const bool some4 =
        WriteOverlapsOf<std::uint32_t>(results, command.Check, source, entries.Ipv4, origins.Ipv4);
    // IPv6 is not looked at when the answer is known, or nobody reads it.
    const bool some6 =
        !(some4 && command.Check) && !results.Out().Stopped() &&
        WriteOverlapsOf<TIp6Address>(results, command.Check, source, entries.Ipv6, origins.Ipv6);
    WriteOut(results.Out());
    return some4 || some6 ? ExitDifferent : 0;
}
