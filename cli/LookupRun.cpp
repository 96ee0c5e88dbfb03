#include "LookupRun.h"

#include <sys/stat.h>

#include <exception>
#include <span>

#include "AddressFields.h"
#include "AddressText.h"
#include "InputFile.h"
#include "LineReader.h"
#include "Record.h"
#include "Report.h"
#include "Results.h"
#include "Runs.h"
#include "SysUtils.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

TEntryLookup LookupOf(std::string_view name, TListOrigins& origins) {
    TFamilyRanges lists;
    const TInputFile file(name, "Seznam");
    // The room a list file needs, known before it is read: its texts take at most its bytes,
    // and its lines (mostly IPv4 entries) are rarely shorter than 16 bytes. So a large list
    // is not copied again and again as it grows, each time into memory not yet touched. It is
    // a guess: a file of comments or long labels may need far less, so where memory is too
    // short for the guess the list grows as it is read.
    struct stat status = {};
    if (fstat(file.Fd(), &status) == 0 && S_ISREG(status.st_mode)) {
        const auto size = static_cast<std::size_t>(status.st_size);
        try {
            origins.Texts.reserve(size);
            origins.Ipv4.reserve(size / 16);
            lists.Ipv4.reserve(size / 16);
        } catch (const std::exception&) { // memory short, or more than a vector holds
            origins.Texts = {};
            origins.Ipv4 = {};
            lists.Ipv4 = {};
        }
    }
    ReadList(file.Fd(), name, lists, &origins);
    return TEntryLookup(lists.Ipv4, lists.Ipv6);
}

// How text may be copied: printable ASCII throughout (a list's usual texts, to a terminal as
// they are), and whether a '"' or '\\' is among it. One pass without branches, which the
// compiler makes wide: a large list's texts are tens of megabytes.
struct TPlainness {
    bool Ascii = true;
    bool Quotes = false;
};
TPlainness PlainnessOf(std::string_view text) noexcept {
    unsigned char outside = 0, quotes = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        outside |= static_cast<unsigned char>(b < 0x20 || b >= 0x7F);
        quotes |= static_cast<unsigned char>(b == '"' || b == '\\');
    }
    return {outside == 0, quotes != 0};
}

} // namespace

TLabelledList::TLabelledList(std::string_view name)
    : FName(name), FLookup(LookupOf(name, FOrigins)) {
    const TPlainness texts = PlainnessOf(FOrigins.Texts), shown = PlainnessOf(name);
    FPlain =
        (texts.Ascii || IsTerminalSafe(FOrigins.Texts)) && (shown.Ascii || IsTerminalSafe(name));
    FJsonPlain = FPlain && !texts.Quotes && !shown.Quotes;
    FShownName = TerminalText(name);
}

void TLabelledList::FindAll(std::span<const std::uint32_t> addresses,
                            std::span<const TEntryOrigin*> found) const noexcept {
    constexpr std::size_t Piece = 64;
    std::uint32_t entries[Piece];
    for (std::size_t from = 0; from < addresses.size(); from += Piece) {
        const std::size_t count = std::min(Piece, addresses.size() - from);
        FLookup.FindAll(addresses.subspan(from, count), std::span(entries, count));
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t e = entries[i];
            found[from + i] = e == TEntryLookup::NoEntry ? nullptr : &FOrigins.Ipv4[e];
            if (e != TEntryLookup::NoEntry)
                __builtin_prefetch(found[from + i]);
        }
        for (std::size_t i = 0; i < count; ++i)
            if (const TEntryOrigin* origin = found[from + i])
                __builtin_prefetch(FOrigins.Texts.data() + origin->Offset);
    }
}

void TLabelledList::PutText(TWriter& w, std::string_view text) const {
    if (FPlain)
        w.Put(text);
    else
        PutForTerminal(w, text);
}

void TLabelledList::PutUserText(TRecord& record, TKey key, std::string_view text) const {
    if (FJsonPlain)
        record.Text(key, text);
    else
        record.UserText(key, text);
}

void TLabelledList::PutEntry(TWriter& w, const TEntryOrigin& entry) const {
    if (FPlain) { // one check of the room for the whole entry
        w.Put(FOrigins.TextOf(entry), '\t', std::string_view(FShownName), ':', TDecimal{entry.Line},
              '\t', FOrigins.LabelOf(entry));
        return;
    }
    PutText(w, FOrigins.TextOf(entry));
    w.Put('\t', std::string_view(FShownName), ':', TDecimal{entry.Line}, '\t');
    PutText(w, FOrigins.LabelOf(entry));
}

void TLabelledList::PutEntryWords(TWriter& w, const TLabelledList& list,
                                  const TEntryOrigin& entry) {
    const std::string_view label = list.FOrigins.LabelOf(entry);
    if (list.FPlain) {
        w.Put(list.FOrigins.TextOf(entry), ' ', std::string_view(list.FShownName), ':',
              TDecimal{entry.Line});
        if (!label.empty())
            w.Put(' ', label);
        return;
    }
    list.PutText(w, list.FOrigins.TextOf(entry));
    w.Put(' ', std::string_view(list.FShownName), ':', TDecimal{entry.Line});
    if (!label.empty()) {
        w.Put(' ');
        list.PutText(w, label);
    }
}

void TLabelledList::PutEntryKeys(TRecord& record, const TEntryOrigin& entry) const {
    PutUserText(record, TKey::Entry, FOrigins.TextOf(entry));
    PutUserText(record, TKey::File, FName);
    record.Number(TKey::Line, entry.Line);
    if (const std::string_view label = FOrigins.LabelOf(entry); label.empty())
        record.Null(TKey::Label);
    else
        PutUserText(record, TKey::Label, label);
}

namespace {

// One address's answer.
template <class TAddress>
void PutAnswer(TResults& results, const TLabelledList& list, const TAddress& address,
               const TEntryOrigin* entry) {
    const auto row = [&](TOutput& out) {
        TWriter w(out);
        if constexpr (std::is_same_v<TAddress, std::uint32_t>)
            w.Put(DottedText(address), '\t');
        else
            w.Put(Ip6Text(address), '\t');
        if (entry)
            list.PutEntry(w, *entry);
        else
            w.Put("nepokryta"sv);
        w.Put('\n');
    };
    results.Write(row, [&](TRecord& record) {
        if constexpr (std::is_same_v<TAddress, std::uint32_t>)
            record.Text(TKey::Address, DottedText(address));
        else
            record.Text(TKey::Address, Ip6Text(address));
        if (entry)
            list.PutEntryKeys(record, *entry);
        else
            record.Null(TKey::Entry);
    });
}

void PutRefused(TResults& results, std::string_view line, std::string_view reason) {
    const auto row = [&](TOutput& out) {
        TWriter w(out);
        PutForTerminal(w, line);
        w.Put('\t');
        PutForTerminal(w, reason);
        w.Put('\n');
    };
    results.Write(row, [&](TRecord& record) {
        record.UserText(TKey::Input, line);
        record.UserText(TKey::Error, reason);
    });
}

// The addresses of a file read and not yet answered: answered together, in the order they
// came, before anything else is written and before a read that may wait.
class TPendingAnswers {
public:
    TPendingAnswers(TResults& results, const TLabelledList& list)
        : FResults(results), FList(list) {}

    void Add(std::uint32_t address) {
        FAddresses[FCount] = {false, address, {}};
        FIp4[FCount4++] = address;
        if (++FCount == Batch)
            Answer();
    }
    void Add(const TIp6Address& address) {
        FAddresses[FCount] = {true, 0, address};
        if (++FCount == Batch)
            Answer();
    }

    void Answer() {
        FList.FindAll(std::span(FIp4, FCount4), std::span(FFound, FCount4));
        for (std::size_t i = 0, ip4 = 0; i < FCount; ++i) {
            const TAddress& a = FAddresses[i];
            if (a.Ip6)
                PutAnswer(FResults, FList, a.Ip6Address, FList.Find(a.Ip6Address));
            else
                PutAnswer(FResults, FList, a.Ip4Address, FFound[ip4++]);
        }
        FCount = FCount4 = 0;
    }

private:
    static constexpr std::size_t Batch = 256;
    struct TAddress {
        bool Ip6;
        std::uint32_t Ip4Address;
        TIp6Address Ip6Address;
    };

    TResults& FResults;
    const TLabelledList& FList;
    std::size_t FCount = 0, FCount4 = 0;
    TAddress FAddresses[Batch];
    std::uint32_t FIp4[Batch];
    const TEntryOrigin* FFound[Batch];
};

// The addresses of one file; returns whether a line was refused.
bool LookupFile(TResults& results, const TLabelledList& list, std::string_view name, bool check) {
    TOutput& out = results.Out();
    const TInputFile file(name, "Soubor");
    struct stat input = {};
    const bool regular = fstat(file.Fd(), &input) == 0 && S_ISREG(input.st_mode);
    TLineReader lines(file.Fd(), name, "Soubor");
    TPendingAnswers pending(results, list);
    lines.BeforeRead = [&out, &pending, regular, fd = file.Fd()] {
        pending.Answer();
        if (!regular && out.Pending() && !InputReady(fd))
            out.Flush();
    };
    bool refused = false;
    std::string_view line;
    for (TLineReader::TRead read;
         !out.Stopped() && (read = lines.Next(line)) != TLineReader::TRead::End;) {
        // Most lines are a dotted address as the log scanner reads one, which has no comment
        // nor blanks and which the grammar reads alike: taken without the grammar's search
        // through the other forms.
        if (const auto address =
                read == TLineReader::TRead::Line ? ReadDottedDecimal(line) : std::nullopt) {
            if (!check)
                pending.Add(*address);
            continue;
        }
        const std::string_view text = read == TLineReader::TRead::TooLong ? line : LineEntry(line);
        if (text.empty())
            continue;
        TAddressEntry entry;
        std::string reason;
        try {
            if (read == TLineReader::TRead::TooLong)
                throw Exception(LineTooLongMessage());
            ReadAddressText(text, StreamLinePlace, entry);
            if (!(entry.Kind == TEntryKind::Ip4Network && entry.Ip4.Length == 32) &&
                !(entry.Kind == TEntryKind::Ip6Network && entry.Ip6.Length == 128))
                throw Exception("Očekávána adresa, ne síť ani rozsah.");
        } catch (const Exception& e) {
            reason = e.Message();
        }
        if (!reason.empty()) {
            refused = true;
            if (!check) {
                pending.Answer();
                PutRefused(results, text, reason);
            }
        } else if (check) {
            // Nothing to write.
        } else if (entry.Kind == TEntryKind::Ip4Network) {
            pending.Add(entry.Ip4.Address);
        } else {
            pending.Add(entry.Ip6.Address);
        }
    }
    pending.Answer();
    return refused;
}

} // namespace

int RunLookup(const TCommand& command, TResults& results) {
    TOutput& out = results.Out();
    const TLabelledList entries(command.LookupList);
    static constexpr std::string_view StandardInput[] = {"-"};
    const std::span<const std::string_view> files = command.Operands;
    bool refused = false;
    for (const std::string_view name : files.empty() ? StandardInput : files) {
        if (out.Stopped())
            break;
        try {
            refused |= LookupFile(results, entries, name, command.Check);
        } catch (const Exception& e) { // the file is refused, the next one read
            results.Report(e.Message());
        }
    }
    return Finish(out, refused || results.Trouble() ? ExitRefused : ExitOk);
}
