#include "Fields.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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

std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The end of the JSON string whose contents begin at i: the index of its closing quote.
std::size_t StringEnd(std::string_view json, std::size_t i) noexcept {
    while (i < json.size() && json[i] != '"')
        i += json[i] == '\\' ? 2 : 1;
    return std::min(i, json.size());
}

unsigned HexValue(std::string_view digits) noexcept {
    unsigned value = 0;
    for (const char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
    }
    return value;
}

void AppendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text of the contents of a JSON string as the program writes them.
std::string Unescaped(std::string_view contents) {
    std::string text;
    text.reserve(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (contents[i] != '\\' || i + 1 == contents.size()) {
            text += contents[i];
            continue;
        }
        const char c = contents[++i];
        if (c != 'u' || i + 4 >= contents.size()) {
            text += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
            continue;
        }
        std::uint32_t code = HexValue(contents.substr(i + 1, 4));
        i += 4;
        // A surrogate pair: the low half follows as "\uDCxx".
        if (code >= 0xD800 && code < 0xDC00 && i + 6 < contents.size() &&
            contents.substr(i + 1, 2) == "\\u") {
            const std::uint32_t low = HexValue(contents.substr(i + 3, 4));
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
        }
        AppendUtf8(text, code);
    }
    return text;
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
    const std::string_view contents = value.substr(1, value.size() - 2);
    if (contents.find('\\') == std::string_view::npos)
        PutForTerminal(out, contents);
    else
        PutForTerminal(out, Unescaped(contents));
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
