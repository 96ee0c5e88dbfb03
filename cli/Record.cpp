#include "Record.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "AddressText.h"
#include "CommaList.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

std::optional<TKey> KeyNamed(std::string_view name) noexcept {
    for (const TKeyName& key : KeyNames) {
        if (key.Name == name)
            return key.Key;
    }
    return std::nullopt;
}

std::optional<TFieldList> TFieldList::Read(std::string_view text, std::string& unknown) {
    TFieldList fields;
    const bool known = ReadCommaList(text, [&](std::string_view name) {
        const std::optional<TKey> key = KeyNamed(name);
        if (!key) {
            unknown = name;
            return false;
        }
        fields.FKeys.push_back(*key);
        fields.FWanted[static_cast<std::size_t>(*key)] = true;
        return true;
    });
    if (!known)
        return std::nullopt;
    return fields;
}

void TRecord::ClearFields() noexcept {
    for (const TKey key : FFields->FKeys)
        Slot(key).Set = false;
}

void TRecord::FieldNumber(TKey key, std::uint64_t value) {
    if (!FFields->Wants(key))
        return;
    char digits[20];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Literal(key, {digits, static_cast<std::size_t>(end - digits)});
}

void TRecord::Literal(TKey key, std::string_view value) {
    if (!FFields) {
        FOut.Put(Key(key), value);
    } else if (FFields->Wants(key)) {
        TFieldList::TSlot& slot = Slot(key);
        slot.Size = std::min(value.size(), sizeof slot.Text);
        std::memcpy(slot.Text, value.data(), slot.Size);
        slot.IsUserText = false;
        slot.Set = true;
    }
}

void TRecord::UserText(TKey key, std::string_view text) {
    if (!FFields) {
        FOut.Put(Key(key), '"');
        PutJsonContents(FOut, text);
        FOut.Put('"');
    } else if (FFields->Wants(key)) {
        TFieldList::TSlot& slot = Slot(key);
        slot.UserText = text;
        slot.IsUserText = true;
        slot.Set = true;
    }
}

void TRecord::Null(TKey key) {
    if (!FFields) {
        FOut.Put(Key(key), "null"sv);
    }
}

void TRecord::EndFields() {
    bool first = true;
    for (const TKey key : FFields->FKeys) {
        if (!first)
            FOut.Put('\t');
        first = false;
        const TFieldList::TSlot& slot = Slot(key);
        if (!slot.Set)
            continue;
        if (slot.IsUserText)
            PutForTerminal(FOut, slot.UserText);
        else
            FOut.Put(std::string_view(slot.Text, slot.Size));
    }
    FOut.Put('\n');
}
