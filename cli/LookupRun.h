// --lookup: for each address of files, the most specific entry of a list that covers it, the
// entry's place in the list and its label (the comment on its line). Its run: Runs.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "AddressList.h"
#include "EntryLookup.h"
#include "Output.h"
#include "Record.h"

class TResults;

/// A list read for its entries: the most specific entry of an address, and where it stands.
class TLabelledList {
public:
    /// Reads the list name ("-": standard input); a list refused or unreadable raises
    /// Exception.
    explicit TLabelledList(std::string_view name);

    /// The origin of the most specific entry that covers address, or null.
    const TEntryOrigin* Find(std::uint32_t address) const noexcept {
        const std::uint32_t i = FLookup.Find(address);
        return i == TEntryLookup::NoEntry ? nullptr : &FOrigins.Ipv4[i];
    }
    const TEntryOrigin* Find(const TIp6Address& address) const noexcept {
        const std::uint32_t i = FLookup.Find(address);
        return i == TEntryLookup::NoEntry ? nullptr : &FOrigins.Ipv6[i];
    }

    /// Find of each address, into found (as many): the searches side by side and the
    /// entries' texts fetched from memory ahead of their writing, for the many addresses of a
    /// file.
    void FindAll(std::span<const std::uint32_t> addresses,
                 std::span<const TEntryOrigin*> found) const noexcept;

    /// Asks for entry from memory ahead of its writing: the entry alone, since where its
    /// texts lie is known only when it has come, which the asking would wait for.
    static void Prefetch(const TEntryOrigin& entry) noexcept { __builtin_prefetch(&entry); }

    /// The entry as "ENTRY<TAB>LIST:LINE<TAB>LABEL", each text made safe for a terminal.
    void PutEntry(TWriter& w, const TEntryOrigin& entry) const;
    /// The entry as "ENTRY LIST:LINE LABEL", for --grep --label.
    static void PutEntryWords(TWriter& w, const TLabelledList& list, const TEntryOrigin& entry);
    /// The entry as the keys "entry", "file", "line", "label" (null without a comment).
    void PutEntryKeys(TRecord& record, const TEntryOrigin& entry) const;

private:
    /// A text of the list or its name: copied as it is where every such text is plain (the
    /// usual list), else escaped.
    void PutText(TWriter& w, std::string_view text) const;
    void PutUserText(TRecord& record, TKey key, std::string_view text) const;

    std::string_view FName;
    std::string FShownName; ///< FName made safe for a terminal, written with every entry
    TListOrigins FOrigins;
    TEntryLookup FLookup;
    bool FPlain = false;     ///< no text needs an escape for a terminal
    bool FJsonPlain = false; ///< nor in a JSON string
};
