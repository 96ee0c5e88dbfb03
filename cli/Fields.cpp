#include "Fields.h"

#include <algorithm>
#include <iterator>

#include "AddressText.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

// Every key of every JSON object the program writes.
constexpr std::string_view KnownKeys[] = {
    "version",
    "input",
    "error",
    "request",
    "requested_hosts",
    "requested_prefix",
    "free",
    "change",
    "networks",
    "address",
    "address_binary",
    "address_full",
    "mask",
    "mask_binary",
    "wildcard",
    "prefix",
    "network",
    "network_binary",
    "broadcast",
    "broadcast_binary",
    "first",
    "first_binary",
    "last",
    "last_binary",
    "last_address",
    "hosts",
    "addresses",
    "kind",
    "class",
    "hex",
    "reverse_dns",
    "ipv4",
};

// The end of the JSON string whose contents begin at i: the index of its closing quote.
std::size_t StringEnd(std::string_view json, std::size_t i) noexcept {
    while (i < json.size() && json[i] != '"')
        i += json[i] == '\\' ? 2 : 1;
    return std::min(i, json.size());
}

// The value of key in the flat object json, as written (a string with its quotes); empty when
// the object lacks the key.
std::string_view ValueOf(std::string_view json, std::string_view key) noexcept {
    std::size_t i = 1; // after '{'
    while (i < json.size() && json[i] == '"') {
        const std::size_t keyEnd = StringEnd(json, i + 1);
        const std::string_view name = json.substr(i + 1, keyEnd - i - 1);
        const std::size_t valueBegin = keyEnd + 2; // after '":'
        std::size_t valueEnd = valueBegin;
        if (valueEnd < json.size() && json[valueEnd] == '"') {
            valueEnd = StringEnd(json, valueEnd + 1) + 1;
        } else {
            while (valueEnd < json.size() && json[valueEnd] != ',' && json[valueEnd] != '}')
                ++valueEnd;
        }
        if (name == key)
            return json.substr(valueBegin, valueEnd - valueBegin);
        i = valueEnd + 1; // after ','
    }
    return {};
}

void PutValue(TWriter& out, std::string_view value) {
    if (value.empty() || value == "null"sv) // a key the object lacks, or null
        return;
    if (!value.starts_with('"')) {
        out.Put(value);
        return;
    }
    // The program's own strings hold no escapes: the user's texts, which may, are written
    // from their raw text (WriteFields' rawInput and rawError).
    PutForTerminal(out, value.substr(1, value.size() - 2));
}

} // namespace

std::optional<TFieldList> ReadFieldList(std::string_view text, std::string& unknown) {
    TFieldList fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view key = TrimBlanks(text.substr(start, comma - start));
        if (std::find(std::begin(KnownKeys), std::end(KnownKeys), key) == std::end(KnownKeys)) {
            unknown = key;
            return std::nullopt;
        }
        fields.Keys.push_back(key);
        if (comma == text.size())
            return fields;
        start = comma + 1;
    }
}

void WriteFields(TOutput& output, const TFieldList& fields, std::string_view objects,
                 const std::string_view* rawInput, const std::string_view* rawError) {
    TWriter out(output);
    while (!objects.empty()) {
        const std::size_t end = std::min(objects.find('\n'), objects.size());
        const std::string_view json = objects.substr(0, end);
        objects.remove_prefix(std::min(end + 1, objects.size()));
        bool first = true;
        for (const std::string_view key : fields.Keys) {
            if (!first)
                out.Put('\t');
            first = false;
            const std::string_view value = ValueOf(json, key);
            if (rawInput && key == "input"sv && !value.empty())
                PutForTerminal(out, *rawInput);
            else if (rawError && key == "error"sv && !value.empty())
                PutForTerminal(out, *rawError);
            else
                PutValue(out, value);
        }
        out.Put('\n');
    }
}
