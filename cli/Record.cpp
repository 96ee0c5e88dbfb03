#include "Record.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "AddressText.h"
#include "CommaList.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

const TObjectKeys* ObjectKeysOf(TKey object) noexcept {
    for (const TObjectKeys& keys : ObjectKeys) {
        if (keys.Object == object)
            return &keys;
    }
    return nullptr;
}

std::string_view NameOf(TKey key) noexcept {
    return KeyNames[static_cast<std::size_t>(key)].Name;
}

} // namespace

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
        // "OBJECT.KEY": a key of one of the record's objects.
        const std::size_t dot = name.find('.');
        std::optional<TKey> object;
        std::optional<TKey> key = KeyNamed(name.substr(0, dot));
        if (key && dot != std::string_view::npos) {
            const TObjectKeys* members = ObjectKeysOf(*key);
            object = key;
            key = KeyNamed(name.substr(dot + 1));
            if (!members || !key ||
                std::find(members->Members.begin(), members->Members.end(), *key) ==
                    members->Members.end())
                key.reset();
        }
        if (!key ||
            (!object && ShapeOf(*key) != TKeyShape::Value && ShapeOf(*key) != TKeyShape::Values)) {
            unknown = name;
            return false;
        }
        fields.FShown.push_back(fields.SlotFor(object, *key));
        return true;
    });
    if (!known)
        return std::nullopt;
    return fields;
}

std::string TFieldList::RefusalOf(std::string_view name) {
    const std::optional<TKey> key = KeyNamed(name);
    if (!key)
        return {};
    if (const TObjectKeys* members = ObjectKeysOf(*key)) {
        std::string reason =
            "klíč „" + std::string(name) + "“ ve volbě --fields je objekt; zadejte jeho klíče: ";
        for (const TKey member : members->Members) {
            if (member != members->Members.front())
                reason += ", ";
            reason.append(name).append(".").append(NameOf(member));
        }
        return reason;
    }
    if (ShapeOf(*key) == TKeyShape::Objects)
        return "klíč „" + std::string(name) +
               "“ ve volbě --fields je seznam objektů, ten vypíše jen --json";
    return {};
}

std::vector<std::string> TFieldList::Names() {
    std::vector<std::string> names;
    for (const TKeyName& key : KeyNames) {
        if (key.Shape == TKeyShape::Value || key.Shape == TKeyShape::Values)
            names.emplace_back(key.Name);
        else if (const TObjectKeys* members = ObjectKeysOf(key.Key))
            for (const TKey member : members->Members)
                names.push_back(std::string(key.Name).append(".").append(NameOf(member)));
    }
    return names;
}

std::int16_t TFieldList::SlotFor(std::optional<TKey> object, TKey key) {
    if (!object) {
        std::int16_t& slot = FTop[static_cast<std::size_t>(key)];
        if (slot < 0) {
            slot = static_cast<std::int16_t>(FSlots.size());
            FSlots.emplace_back();
        }
        return slot;
    }
    for (const TMember& member : FMembers) {
        if (member.Object == *object && member.Key == key)
            return member.Slot;
    }
    const auto slot = static_cast<std::int16_t>(FSlots.size());
    FSlots.emplace_back();
    FMembers.push_back({*object, key, slot});
    return slot;
}

TFieldList::TSlot* TFieldList::SlotOf(TKey object, TKey key) noexcept {
    for (const TMember& member : FMembers) {
        if (member.Object == object && member.Key == key)
            return &FSlots[static_cast<std::size_t>(member.Slot)];
    }
    return nullptr;
}

void TFieldList::TSlot::Append(std::string_view value) {
    if (Room.size() - Size < value.size())
        Room.resize(std::max(2 * Room.size(), std::max<std::size_t>(Size + value.size(), 64)));
    if (!value.empty())
        std::memcpy(Room.data() + Size, value.data(), value.size());
    Size += value.size();
}

void TRecord::SetGrowing(TFieldList::TSlot& slot, std::string_view value) {
    slot.Size = 0;
    slot.Append(value);
    slot.IsUserText = false;
    slot.Set = true;
}

void TRecord::ClearFields() noexcept {
    FInObject = false;
    FObject = TKey::Version;
    FArraySlot = nullptr;
    FInArray = false;
    FSkipped = 0;
    for (TFieldList::TSlot& slot : FFields->FSlots)
        slot.Set = false;
}

void TRecord::FieldNumber(TKey key, std::uint64_t value) {
    if (TFieldList::TSlot* slot = Slot(key))
        Set(*slot, Shown(TDecimal{value}));
}

void TRecord::Literal(TKey key, std::string_view value) {
    if (!FFields)
        FOut.Put(Key(key), value);
    else
        Field(key, value);
}

void TRecord::UserText(TKey key, std::string_view text) {
    if (!FFields) {
        FOut.Put(Key(key), '"');
        PutJsonContents(FOut, text);
        FOut.Put('"');
    } else if (TFieldList::TSlot* slot = Slot(key)) {
        slot->UserText = text;
        slot->IsUserText = true;
        slot->Set = true;
    }
}

void TRecord::Null(TKey key) {
    if (!FFields) {
        FOut.Put(Key(key), "null"sv);
    }
}

void TRecord::Object(TKey key) {
    if (!FFields) {
        FOut.Put(Key(key), '{');
        FFirst = true;
    } else if (FSkipped != 0 || FInObject || FInArray) {
        ++FSkipped; // deeper than a field reaches
    } else {
        FInObject = true;
        FObject = key;
    }
}

void TRecord::ItemObject() {
    if (!FFields) {
        FOut.Put(Comma(), '{');
        FFirst = true;
    } else {
        ++FSkipped;
    }
}

void TRecord::EndObject() {
    if (!FFields) {
        FOut.Put('}');
        FFirst = false;
    } else if (FSkipped != 0) {
        --FSkipped;
    } else {
        FInObject = false;
    }
}

void TRecord::Array(TKey key) {
    if (!FFields) {
        FOut.Put(Key(key), '[');
        FFirst = true;
        return;
    }
    FArraySlot = ShapeOf(key) == TKeyShape::Values ? Slot(key) : nullptr;
    FInArray = true;
    if (FArraySlot) { // an empty array is an empty field
        FArraySlot->Size = 0;
        FArraySlot->IsUserText = false;
        FArraySlot->Set = true;
    }
}

void TRecord::EndArray() {
    if (!FFields) {
        FOut.Put(']');
        FFirst = false;
    } else {
        FInArray = false;
        FArraySlot = nullptr;
    }
}

void TRecord::ItemText(std::string_view text) {
    if (!FFields)
        FOut.Put(Comma(), '"', text, '"');
    else
        FieldItem(text);
}

// An array's value in its field, after a comma unless it is the first.
void TRecord::FieldItem(std::string_view value) {
    if (!FArraySlot || FSkipped != 0)
        return;
    if (FArraySlot->Size != 0)
        FArraySlot->Append(",");
    FArraySlot->Append(value);
}

void TRecord::EndFields() {
    bool first = true;
    for (const std::int16_t shown : FFields->FShown) {
        if (!first)
            FOut.Put('\t');
        first = false;
        const TFieldList::TSlot& slot = FFields->FSlots[static_cast<std::size_t>(shown)];
        if (!slot.Set)
            continue;
        if (slot.IsUserText)
            PutForTerminal(FOut, slot.UserText);
        else
            FOut.Put(slot.Text());
    }
    FOut.Put('\n');
}
