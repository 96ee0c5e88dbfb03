#include "LookupRun.h"

#include <sys/stat.h>

#include "AddressText.h"
#include "InputFile.h"
#include "LineReader.h"
#include "Record.h"
#include "Report.h"
#include "Results.h"
#include "SysUtils.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

TEntryLookup LookupOf(std::string_view name, TListOrigins& origins) {
    TAddressLists lists;
    const TInputFile file(name, "Seznam");
    ReadList(file.Fd(), name, lists, &origins);
    return TEntryLookup(lists.Ipv4, lists.Ipv6);
}

} // namespace

TLabelledList::TLabelledList(std::string_view name)
    : FName(name), FLookup(LookupOf(name, FOrigins)),
      FPlain(IsTerminalSafe(FOrigins.Texts) && IsTerminalSafe(name)) {
    const auto jsonPlain = [](std::string_view text) {
        return text.find_first_of("\"\\") == std::string_view::npos;
    };
    FJsonPlain = FPlain && jsonPlain(FOrigins.Texts) && jsonPlain(name);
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
    PutText(w, FOrigins.TextOf(entry));
    w.Put('\t');
    PutText(w, FName);
    w.Put(':');
    w.PutNumber(entry.Line);
    w.Put('\t');
    PutText(w, FOrigins.LabelOf(entry));
}

void TLabelledList::PutEntryWords(TWriter& w, const TLabelledList& list,
                                  const TEntryOrigin& entry) {
    list.PutText(w, list.FOrigins.TextOf(entry));
    w.Put(' ');
    list.PutText(w, list.FName);
    w.Put(':');
    w.PutNumber(entry.Line);
    if (const std::string_view label = list.FOrigins.LabelOf(entry); !label.empty()) {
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
void PutAnswer(TResults& results, const TLabelledList& list, const TAddress& address) {
    const TEntryOrigin* entry = list.Find(address);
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

// The addresses of one file; returns whether a line was refused.
bool LookupFile(TResults& results, const TLabelledList& list, std::string_view name, bool check) {
    TOutput& out = results.Out();
    const TInputFile file(name, "Soubor");
    struct stat input = {};
    const bool regular = fstat(file.Fd(), &input) == 0 && S_ISREG(input.st_mode);
    TLineReader lines(file.Fd(), name, "Soubor");
    if (!regular) {
        lines.BeforeRead = [&out, fd = file.Fd()] {
            if (out.Pending() && !InputReady(fd))
                out.Flush();
        };
    }
    bool refused = false;
    std::string_view line;
    for (TLineReader::TRead read;
         !out.Stopped() && (read = lines.Next(line)) != TLineReader::TRead::End;) {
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
            if (!check)
                PutRefused(results, text, reason);
        } else if (check) {
            // Nothing to write.
        } else if (entry.Kind == TEntryKind::Ip4Network) {
            PutAnswer(results, list, entry.Ip4.Address);
        } else {
            PutAnswer(results, list, entry.Ip6.Address);
        }
    }
    return refused;
}

} // namespace

int RunLookup(TResults& results, std::string_view list, std::span<const std::string_view> files,
              bool check) {
    TOutput& out = results.Out();
    const TLabelledList entries(list);
    static constexpr std::string_view StandardInput[] = {"-"};
    bool refused = false;
    for (const std::string_view name : files.empty() ? StandardInput : files) {
        if (out.Stopped())
            break;
        try {
            refused |= LookupFile(results, entries, name, check);
        } catch (const Exception& e) {
            out.Flush();
            Refuse(e.Message());
            refused = true;
        }
    }
    return Finish(out, refused ? ExitRefused : 0);
}
