#include "PlanFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "AddressText.h"
#include "PlanNetworkText.h"
#include "SysUtils.h"
#include "SystemError.h"

namespace {

// The first fault met: where it is in the text, and whether the place is a network's line
// (a fault of the tree) or a line and column (a fault of the text).
struct TFault {
    std::size_t Offset;
    std::string Reason;
    bool LineOnly = false;
};

[[noreturn]] void Refuse(std::size_t offset, std::string reason, bool lineOnly = false) {
    throw TFault{offset, std::move(reason), lineOnly};
}

// A text of the file quoted in a message: at most 64 bytes (cut at a character's start),
// control characters shown as '?', so a message stays one short line.
std::string Quoted(std::string_view text) {
    constexpr std::size_t most = 64;
    std::string quoted = "„";
    std::size_t end = text.size();
    if (end > most) {
        end = most;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    }
    for (std::size_t i = 0; i < end; ++i)
        quoted += static_cast<unsigned char>(text[i]) < 0x20 ? '?' : text[i];
    if (end < text.size())
        quoted += "…";
    quoted += "“";
    return quoted;
}

// The line (from 1) of offset in text.
std::size_t LineOf(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Character classes of the JSON text, one table lookup a byte on the hot paths.
constexpr bool IsJsonBlank(char c) noexcept {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A string's bytes as they are in the file: plain (no escape) ones can be used in place.
struct TRawString {
    std::size_t Begin; ///< offset of the first byte after the opening quote
    std::size_t End;   ///< offset of the closing quote
    bool Escaped;      ///< holds a backslash escape
};

// The length of the valid UTF-8 sequence at offset of text (a byte 0x80 or above), 0 if
// invalid: no overlong form, no surrogate, nothing above U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t offset) noexcept {
    const auto at = [text, offset](std::size_t i) -> unsigned {
        return offset + i < text.size() ? static_cast<unsigned char>(text[offset + i]) : 0;
    };
    const unsigned lead = at(0);
    const auto tail = [&at](std::size_t i) { return (at(i) & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF)
        return tail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned second = at(1);
        // No overlong form (E0 below A0) and no surrogate (ED A0 and above).
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0))
            return 0;
        return tail(1) && tail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned second = at(1);
        // No overlong form (F0 below 90) and nothing above U+10FFFF (F4 90 and above).
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return 0;
        return tail(1) && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

class TPlanReader {
public:
    TPlanReader(std::string_view text) : FText(text) {}

    std::unique_ptr<TPlanDocument> Read();

private:
    std::string_view FText;
    std::size_t FPos = 0;
    std::size_t FDepth = 0;

    // Offsets where each root began, for the messages about roots.
    std::vector<std::pair<const TPlanNode*, std::size_t>> FRootPlaces;

    [[noreturn]] void Truncated() const { Refuse(FText.size(), "Soubor končí předčasně."); }

    void SkipBlanks() noexcept {
        while (FPos < FText.size() && IsJsonBlank(FText[FPos]))
            ++FPos;
    }

    // The next character after blanks, not taken. Outside a string nothing but ASCII is
    // valid, so a byte above it is refused here as what it is.
    char Peek() {
        SkipBlanks();
        if (FPos >= FText.size())
            Truncated();
        if (static_cast<unsigned char>(FText[FPos]) >= 0x80 && !ValidSequenceAt(FPos))
            Refuse(FPos, "Neplatné UTF-8.");
        return FText[FPos];
    }

    [[noreturn]] void Unexpected(std::string_view expected) const {
        if (FPos >= FText.size())
            Truncated();
        const auto c = static_cast<unsigned char>(FText[FPos]);
        if (c >= 0x80 && !ValidSequenceAt(FPos))
            Refuse(FPos, "Neplatné UTF-8.");
        std::size_t size = 1;
        while (FPos + size < FText.size() &&
               (static_cast<unsigned char>(FText[FPos + size]) & 0xC0) == 0x80)
            ++size;
        Refuse(FPos, fmt::format(FMT_COMPILE("Očekáváno {}, ne {}."), expected,
                                 Quoted(FText.substr(FPos, size))));
    }

    void Expect(char c, std::string_view expected) {
        if (Peek() != c)
            Unexpected(expected);
        ++FPos;
    }

    void Enter() {
        if (++FDepth > DeepestPlanNesting)
            Refuse(FPos, fmt::format(FMT_COMPILE("Vnoření je hlubší než {} úrovní."),
                                     DeepestPlanNesting));
    }
    void Leave() noexcept { --FDepth; }

    // The length of the valid UTF-8 sequence at offset (a byte 0x80 or above), 0 if invalid.
    std::size_t SequenceAt(std::size_t offset) const noexcept;
    bool ValidSequenceAt(std::size_t offset) const noexcept { return SequenceAt(offset) != 0; }

    TRawString RawString();
    void Decode(const TRawString& raw, std::string& out) const;
    std::string_view PlainOrDecoded(const TRawString& raw, std::string& buffer) const;

    void CaptureValue(std::string& out);
    void CaptureNumber(std::string& out);
    void CaptureLiteral(std::string_view word, std::string& out);
    std::string_view NumberText();

    std::string StringValue(std::string_view key);
    // A member this version does not know, appended to unknown as ",\"key\":value".
    void KeepUnknown(std::string_view rawKey, std::string& unknown) {
        unknown += ",\"";
        unknown += rawKey;
        unknown += "\":";
        CaptureValue(unknown);
    }
    std::unique_ptr<TPlanNode> ReadNode(TPlanNode* parent);
    void ReadNodes(std::vector<std::unique_ptr<TPlanNode>>& nodes, TPlanNode* parent,
                   std::string_view key, bool roots);
    void CheckChildren(const TPlanNode& node, std::size_t nodeOffset,
                       const std::vector<std::size_t>& childOffsets) const;

    // Runs over the members of an object whose '{' was taken: member(key, keyOffset, rawKey)
    // for each (rawKey as written, escapes and all), the value left to member to read.
    template <typename Member> void Members(Member&& member);
};

std::size_t TPlanReader::SequenceAt(std::size_t offset) const noexcept {
    return Utf8SequenceAt(FText, offset);
}

TRawString TPlanReader::RawString() {
    if (Peek() != '"')
        Unexpected("text v uvozovkách");
    TRawString raw{++FPos, 0, false};
    const char* const data = FText.data();
    const std::size_t size = FText.size();
    std::size_t i = FPos;
    for (;;) {
        // The plain printable ASCII run, the bulk of every text.
        while (i < size) {
            const auto c = static_cast<unsigned char>(data[i]);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++i;
        }
        if (i >= size) {
            FPos = i;
            Truncated();
        }
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"')
            break;
        if (c == '\\') {
            raw.Escaped = true;
            if (i + 1 >= size)
                Truncated();
            const char e = data[i + 1];
            if (e == 'u') {
                std::size_t digits = 0;
                while (digits < 4 && i + 2 + digits < size &&
                       HexDigitValue(data[i + 2 + digits]) >= 0)
                    ++digits;
                if (digits < 4) {
                    if (i + 2 + digits >= size)
                        Truncated();
                    Refuse(i, "Za \\u mají být čtyři šestnáctkové číslice.");
                }
                i += 6;
            } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' ||
                       e == 'r' || e == 't') {
                i += 2;
            } else {
                FPos = i + 1;
                Refuse(i,
                       fmt::format(FMT_COMPILE("Neplatná sekvence {} v textu."),
                                   Quoted(FText.substr(
                                       i, 1 + (SequenceAt(i + 1) > 0 ? SequenceAt(i + 1) : 1)))));
            }
        } else if (c < 0x20) {
            Refuse(i, fmt::format(FMT_COMPILE("Řídicí znak U+{:04X} v textu: JSON ho zapisuje "
                                              "jako \\u{:04x}."),
                                  c, c));
        } else {
            const std::size_t length = SequenceAt(i);
            if (length == 0)
                Refuse(i, "Neplatné UTF-8.");
            i += length;
        }
    }
    raw.End = i;
    FPos = i + 1;
    return raw;
}

void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The string's value; its escapes were checked by RawString, all but the surrogates.
void TPlanReader::Decode(const TRawString& raw, std::string& out) const {
    const char* const data = FText.data();
    const auto hex4 = [data](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k)
            value = value * 16 + static_cast<std::uint32_t>(HexDigitValue(data[at + k]));
        return value;
    };
    std::size_t i = raw.Begin;
    while (i < raw.End) {
        const std::size_t plain = i;
        while (i < raw.End && data[i] != '\\')
            ++i;
        out.append(data + plain, i - plain);
        if (i >= raw.End)
            break;
        const char e = data[i + 1];
        if (e != 'u') {
            out += e == 'b'   ? '\b'
                   : e == 'f' ? '\f'
                   : e == 'n' ? '\n'
                   : e == 'r' ? '\r'
                   : e == 't' ? '\t'
                              : e;
            i += 2;
            continue;
        }
        std::uint32_t code = hex4(i + 2);
        if (code >= 0xDC00 && code <= 0xDFFF)
            Refuse(i, fmt::format(FMT_COMPILE("Osamocená druhá polovina páru \\u{:04x}: není "
                                              "to znak."),
                                  code));
        if (code >= 0xD800 && code <= 0xDBFF) {
            const bool paired = i + 12 <= raw.End && data[i + 6] == '\\' && data[i + 7] == 'u';
            const std::uint32_t low = paired ? hex4(i + 8) : 0;
            if (!paired || low < 0xDC00 || low > 0xDFFF)
                Refuse(i, fmt::format(FMT_COMPILE("Osamocená první polovina páru \\u{:04x}: "
                                                  "není to znak."),
                                      code));
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
        }
        AppendUtf8(code, out);
        i += 6;
    }
}

std::string_view TPlanReader::PlainOrDecoded(const TRawString& raw, std::string& buffer) const {
    if (!raw.Escaped)
        return FText.substr(raw.Begin, raw.End - raw.Begin);
    buffer.clear();
    Decode(raw, buffer);
    return buffer;
}

// A number's text by JSON's grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
std::string_view TPlanReader::NumberText() {
    const std::size_t begin = FPos;
    const std::size_t size = FText.size();
    const auto digits = [this, size]() {
        const std::size_t first = FPos;
        while (FPos < size && FText[FPos] >= '0' && FText[FPos] <= '9')
            ++FPos;
        return FPos - first;
    };
    const auto fail = [this, size]() {
        if (FPos >= size)
            Truncated();
        Refuse(FPos, "Neplatné číslo.");
    };
    if (FPos < size && FText[FPos] == '-')
        ++FPos;
    if (FPos < size && FText[FPos] == '0')
        ++FPos;
    else if (digits() == 0)
        fail();
    if (FPos < size && FText[FPos] == '.') {
        ++FPos;
        if (digits() == 0)
            fail();
    }
    if (FPos < size && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
        ++FPos;
        if (FPos < size && (FText[FPos] == '+' || FText[FPos] == '-'))
            ++FPos;
        if (digits() == 0)
            fail();
    }
    return FText.substr(begin, FPos - begin);
}

void TPlanReader::CaptureNumber(std::string& out) {
    out += NumberText();
}

void TPlanReader::CaptureLiteral(std::string_view word, std::string& out) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (FPos + i >= FText.size())
            Truncated();
        if (FText[FPos + i] != word[i]) {
            FPos += i;
            Unexpected("hodnota JSON");
        }
    }
    FPos += word.size();
    out += word;
}

// A value this version does not know, checked and kept in its shortest form: the blanks
// between its parts dropped, its strings and numbers as written.
void TPlanReader::CaptureValue(std::string& out) {
    switch (Peek()) {
    case '{': {
        Enter();
        ++FPos;
        out += '{';
        if (Peek() != '}') {
            for (;;) {
                const TRawString key = RawString();
                out += '"';
                out.append(FText.data() + key.Begin, key.End - key.Begin);
                out += "\":";
                Expect(':', "„:“");
                CaptureValue(out);
                if (Peek() == ',') {
                    ++FPos;
                    out += ',';
                    continue;
                }
                break;
            }
        }
        Expect('}', "„,“ nebo „}“");
        out += '}';
        Leave();
        return;
    }
    case '[': {
        Enter();
        ++FPos;
        out += '[';
        if (Peek() != ']') {
            for (;;) {
                CaptureValue(out);
                if (Peek() == ',') {
                    ++FPos;
                    out += ',';
                    continue;
                }
                break;
            }
        }
        Expect(']', "„,“ nebo „]“");
        out += ']';
        Leave();
        return;
    }
    case '"': {
        const TRawString raw = RawString();
        std::string decoded;
        if (raw.Escaped)
            Decode(raw, decoded); // refuses a lone surrogate
        out += '"';
        out.append(FText.data() + raw.Begin, raw.End - raw.Begin);
        out += '"';
        return;
    }
    case 't':
        return CaptureLiteral("true", out);
    case 'f':
        return CaptureLiteral("false", out);
    case 'n':
        return CaptureLiteral("null", out);
    default:
        if (FText[FPos] == '-' || (FText[FPos] >= '0' && FText[FPos] <= '9'))
            return CaptureNumber(out);
        Unexpected("hodnota JSON");
    }
}

template <typename Member> void TPlanReader::Members(Member&& member) {
    if (Peek() == '}') {
        ++FPos;
        return;
    }
    std::string keyBuffer;
    for (;;) {
        SkipBlanks();
        const std::size_t keyOffset = FPos;
        const TRawString key = RawString();
        Expect(':', "„:“");
        member(PlainOrDecoded(key, keyBuffer), keyOffset,
               FText.substr(key.Begin, key.End - key.Begin));
        if (Peek() == ',') {
            ++FPos;
            continue;
        }
        Expect('}', "„,“ nebo „}“");
        return;
    }
}

std::string TPlanReader::StringValue(std::string_view key) {
    if (Peek() != '"')
        Refuse(FPos, fmt::format(FMT_COMPILE("„{}“ má být text v uvozovkách."), key));
    const TRawString raw = RawString();
    std::string value;
    if (raw.Escaped)
        Decode(raw, value);
    else
        value.assign(FText.data() + raw.Begin, raw.End - raw.Begin);
    return value;
}

// Which known member of a node was read, so that none is read twice.
enum TNodeMember : unsigned {
    NetworkMember = 1,
    NoteMember = 2,
    ColourMember = 4,
    UsedMember = 8,
    ChildrenMember = 16
};

std::unique_ptr<TPlanNode> TPlanReader::ReadNode(TPlanNode* parent) {
    if (Peek() != '{')
        Refuse(FPos, "Síť plánu má být objekt {\"network\": ...}.");
    const std::size_t nodeOffset = FPos;
    Enter();
    ++FPos;
    auto node = std::make_unique<TPlanNode>();
    node->Parent = parent;
    unsigned seen = 0;
    std::vector<std::size_t> childOffsets;
    const auto once = [&seen](TNodeMember which, std::string_view key, std::size_t offset) {
        if (seen & which)
            Refuse(offset, fmt::format(FMT_COMPILE("Klíč „{}“ je v síti dvakrát."), key));
        seen |= which;
    };
    Members([&](std::string_view key, std::size_t keyOffset, std::string_view rawKey) {
        if (key == "network") {
            once(NetworkMember, key, keyOffset);
            if (Peek() != '"')
                Refuse(FPos, "„network“ má být text v uvozovkách, například \"10.0.0.0/16\".");
            const std::size_t valueOffset = FPos;
            const TRawString raw = RawString();
            std::string buffer;
            const std::string_view text = PlainOrDecoded(raw, buffer);
            const std::optional<TPlanNetwork> network = ReadPlanNetwork(text);
            if (!network)
                Refuse(valueOffset,
                       fmt::format(FMT_COMPILE("Neplatná síť {}: má být ADRESA/DÉLKA, například "
                                               "10.0.0.0/16 nebo 2001:db8::/32."),
                                   Quoted(text)));
            if (!IsAlignedPlanNetwork(*network))
                Refuse(valueOffset,
                       fmt::format(FMT_COMPILE("Síť {} má nastavené bity hostitele: je to "
                                               "adresa uvnitř sítě {}."),
                                   Quoted(text),
                                   PlanNetworkText(AlignedPlanNetwork(*network)).View()));
            node->Network = *network;
        } else if (key == "note") {
            once(NoteMember, key, keyOffset);
            node->Note = StringValue(key);
        } else if (key == "colour") {
            once(ColourMember, key, keyOffset);
            const std::size_t valueOffset = (SkipBlanks(), FPos);
            const std::string text = StringValue(key);
            std::uint32_t colour = 0;
            bool valid = text.size() == 7 && text[0] == '#';
            for (std::size_t i = 1; valid && i < 7; ++i) {
                const int digit = HexDigitValue(text[i]);
                valid = digit >= 0;
                colour = colour * 16 + static_cast<std::uint32_t>(digit);
            }
            if (!valid)
                Refuse(valueOffset,
                       fmt::format(FMT_COMPILE("Neplatná barva {}: má být #rrggbb, například "
                                               "#3465a4."),
                                   Quoted(text)));
            node->Colour = colour;
        } else if (key == "used") {
            once(UsedMember, key, keyOffset);
            std::string literal;
            const char c = Peek();
            if (c == 't')
                CaptureLiteral("true", literal);
            else if (c == 'f')
                CaptureLiteral("false", literal);
            else
                Refuse(FPos, "„used“ má být true nebo false.");
            node->Used = literal == "true";
        } else if (key == "children") {
            once(ChildrenMember, key, keyOffset);
            if (Peek() != '[')
                Refuse(FPos, "„children“ má být pole sítí [...].");
            Enter();
            ++FPos;
            if (Peek() != ']') {
                for (;;) {
                    SkipBlanks();
                    childOffsets.push_back(FPos);
                    node->Children.push_back(ReadNode(node.get()));
                    if (Peek() == ',') {
                        ++FPos;
                        continue;
                    }
                    break;
                }
            }
            Expect(']', "„,“ nebo „]“");
            Leave();
        } else {
            KeepUnknown(rawKey, node->Unknown);
        }
    });
    Leave();
    if (!(seen & NetworkMember))
        Refuse(nodeOffset, "Síti plánu chybí „network“.");
    CheckChildren(*node, nodeOffset, childOffsets);
    return node;
}

// Children cover their network exactly: each inside it and of its family, in address order,
// each beginning where the one before ends, the first at the network's first address and
// the last at its last.
void TPlanReader::CheckChildren(const TPlanNode& node, std::size_t nodeOffset,
                                const std::vector<std::size_t>& childOffsets) const {
    const auto& children = node.Children;
    if (children.empty())
        return;
    const TPlanNetwork& network = node.Network;
    // Texts kept as strings: a view of the short text would outlive it.
    const auto text = [](const TPlanNetwork& n) { return std::string(PlanNetworkText(n).View()); };
    const auto address = [](const TPlanNetwork& n, const TIp6Address& a) {
        return std::string(PlanAddressText(n.Family, a).View());
    };
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TPlanNetwork& child = children[i]->Network;
        const std::size_t offset = childOffsets[i];
        if (!network.Contains(child) || child.Length == network.Length)
            Refuse(offset,
                   fmt::format(FMT_COMPILE("Síť {} není menší částí sítě {}, pod kterou je."),
                               text(child), text(network)),
                   true);
        const TPlanNetwork* previous = i > 0 ? &children[i - 1]->Network : nullptr;
        const TIp6Address expected =
            previous ? NextPlanAddress(previous->Family, previous->Last()) : network.Address;
        if (child.Address == expected)
            continue;
        if (previous && child.Address <= previous->Last())
            Refuse(offset,
                   fmt::format(FMT_COMPILE("Síť {} se překrývá se sítí {} před ní nebo za ní "
                                           "nejde v pořadí adres."),
                               text(child), text(*previous)),
                   true);
        if (child.Address < expected)
            Refuse(offset,
                   fmt::format(FMT_COMPILE("Síť {} nejde v pořadí adres po síti {}."), text(child),
                               text(*previous)),
                   true);
        const TIp6Address gapLast = PreviousPlanAddress(child.Family, child.Address);
        Refuse(offset,
               fmt::format(FMT_COMPILE("Podsítě sítě {} ji nepokrývají přesně: před sítí {} "
                                       "chybí adresy {}-{}."),
                           text(network), text(child), address(child, expected),
                           address(child, gapLast)),
               true);
    }
    const TPlanNetwork& last = children.back()->Network;
    if (last.Last() != network.Last())
        Refuse(nodeOffset,
               fmt::format(FMT_COMPILE("Podsítě sítě {} ji nepokrývají přesně: za sítí {} chybí "
                                       "adresy {}-{}."),
                           text(network), text(last),
                           address(last, NextPlanAddress(last.Family, last.Last())),
                           address(network, network.Last())),
               true);
}

void TPlanReader::ReadNodes(std::vector<std::unique_ptr<TPlanNode>>& nodes, TPlanNode* parent,
                            std::string_view key, bool roots) {
    if (Peek() != '[')
        Refuse(FPos, fmt::format(FMT_COMPILE("„{}“ má být pole sítí [...]."), key));
    Enter();
    ++FPos;
    if (Peek() != ']') {
        for (;;) {
            SkipBlanks();
            const std::size_t offset = FPos;
            nodes.push_back(ReadNode(parent));
            if (roots)
                FRootPlaces.emplace_back(nodes.back().get(), offset);
            if (Peek() == ',') {
                ++FPos;
                continue;
            }
            break;
        }
    }
    Expect(']', "„,“ nebo „]“");
    Leave();
}

std::unique_ptr<TPlanDocument> TPlanReader::Read() {
    // A byte order mark, as some editors write one, is passed over.
    if (FText.starts_with("\xEF\xBB\xBF"))
        FPos = 3;
    SkipBlanks();
    if (FPos >= FText.size())
        Refuse(FPos, "Soubor je prázdný: není to plán.");
    if (FText[FPos] != '{')
        Refuse(FPos, "Soubor není plán Sitomeru: má začínat objektem JSON {\"format\": "
                     "\"sitomer-plan\", ...}.");
    Enter();
    ++FPos;
    auto plan = std::make_unique<TPlanDocument>();
    unsigned seen = 0;
    std::size_t formatOffset = 0;
    bool formatRight = false;
    const auto once = [&seen](unsigned which, std::string_view key, std::size_t offset) {
        if (seen & which)
            Refuse(offset, fmt::format(FMT_COMPILE("Klíč „{}“ je v plánu dvakrát."), key));
        seen |= which;
    };
    Members([&](std::string_view key, std::size_t keyOffset, std::string_view rawKey) {
        if (key == "format") {
            once(1, key, keyOffset);
            formatOffset = (SkipBlanks(), FPos);
            formatRight = StringValue(key) == "sitomer-plan";
        } else if (key == "version") {
            once(2, key, keyOffset);
            const std::size_t valueOffset = (SkipBlanks(), FPos);
            const char c = Peek();
            if (c != '-' && (c < '0' || c > '9'))
                Refuse(FPos, "„version“ má být celé číslo.");
            const std::string_view number = NumberText();
            std::uint64_t version = 0;
            if (number.find_first_of(".eE-") != std::string_view::npos)
                Refuse(valueOffset, fmt::format(FMT_COMPILE("Neplatná verze souboru plánu {}: "
                                                            "má být celé číslo od 1."),
                                                Quoted(number)));
            if (!ParseDecimal(number, version) || version > INT_MAX)
                Refuse(valueOffset,
                       fmt::format(FMT_COMPILE("Číslo verze {} je příliš velké."), Quoted(number)));
            if (version == 0)
                Refuse(valueOffset, "Neplatná verze souboru plánu 0: má být celé číslo od 1.");
            if (version > static_cast<std::uint64_t>(PlanFileVersion))
                Refuse(valueOffset,
                       fmt::format(FMT_COMPILE("Plán je ve verzi {} souboru, tento program zná "
                                               "jen verzi {}: mohl by ztratit, co novější verze "
                                               "zapsala. Otevřete ho novějším programem."),
                                   version, PlanFileVersion));
        } else if (key == "reserve") {
            once(4, key, keyOffset);
            const std::size_t valueOffset = (SkipBlanks(), FPos);
            const std::string name = StringValue(key);
            const std::optional<THostReservation> rule = ReservationOfName(name);
            if (!rule)
                Refuse(valueOffset,
                       fmt::format(FMT_COMPILE("Neznámé pravidlo rezervace {}: má být jedno z "
                                               "{}."),
                                   Quoted(name), ReservationNames()));
            plan->Reserve = *rule;
        } else if (key == "roots") {
            once(8, key, keyOffset);
            ReadNodes(plan->Roots, nullptr, key, true);
        } else {
            KeepUnknown(rawKey, plan->Unknown);
        }
    });
    Leave();
    SkipBlanks();
    if (FPos < FText.size())
        Refuse(FPos, "Za koncem plánu je další text.");
    if (!(seen & 1))
        Refuse(0, "Soubor není plán Sitomeru: chybí mu „format“: „sitomer-plan“.");
    if (!formatRight)
        Refuse(formatOffset, "Soubor není plán Sitomeru: „format“ není „sitomer-plan“.");
    if (!(seen & 2))
        Refuse(0, "Plánu chybí „version“.");

    // Roots in the plan's order (IPv4 first, then by address); none may overlap another.
    std::vector<std::size_t> order(plan->Roots.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto& roots = plan->Roots;
    std::stable_sort(order.begin(), order.end(), [&roots](std::size_t a, std::size_t b) {
        return roots[a]->Network < roots[b]->Network;
    });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const TPlanNetwork& before = roots[order[k - 1]]->Network;
        const TPlanNetwork& after = roots[order[k]]->Network;
        if (before.Overlaps(after)) {
            const std::size_t first = std::min(order[k - 1], order[k]);
            const std::size_t second = std::max(order[k - 1], order[k]);
            Refuse(FRootPlaces[second].second,
                   fmt::format(FMT_COMPILE("Kořenová síť {} se překrývá s kořenovou sítí {} na "
                                           "řádku {}."),
                               PlanNetworkText(roots[second]->Network).View(),
                               PlanNetworkText(roots[first]->Network).View(),
                               LineOf(FText, FRootPlaces[first].second)),
                   true);
        }
    }
    std::vector<std::unique_ptr<TPlanNode>> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(plan->Roots[i]));
    plan->Roots = std::move(sorted);
    return plan;
}

// Appends text as a JSON string: quotes, backslashes and control characters escaped, every
// other character as it is (UTF-8), a byte of no character as U+FFFD.
void AppendJsonString(std::string_view text, std::string& out) {
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceAt(text, i);
            if (length > 0) {
                i += length - 1;
                continue;
            }
            // A byte of no UTF-8 character (a note imported from a list in another encoding)
            // is written as U+FFFD, so that the file stays one the reader takes.
            out.append(text.data() + plain, i - plain);
            plain = i + 1;
            out += "\xEF\xBF\xBD";
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            fmt::format_to(std::back_inserter(out), FMT_COMPILE("\\u{:04x}"), c);
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

// Appends members kept in their shortest form (",\"key\":value...") as the file writes
// members: a blank after each ',' and ':' that is not inside a string.
void AppendSpaced(std::string_view compact, std::string& out) {
    bool inString = false;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        out += c;
        if (inString) {
            if (c == '\\')
                out += compact[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ',' || c == ':') {
            out += ' ';
        }
    }
}

// The members kept in their shortest form, one by one (each without its leading ',').
template <typename Each> void ForEachMember(std::string_view compact, Each&& each) {
    bool inString = false;
    int depth = 0;
    std::size_t begin = 1;
    for (std::size_t i = 1; i <= compact.size(); ++i) {
        if (i == compact.size() || (!inString && depth == 0 && compact[i] == ',')) {
            each(compact.substr(begin, i - begin));
            begin = i + 1;
            continue;
        }
        const char c = compact[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
}

void AppendIndent(std::size_t depth, std::string& out) {
    out.append(2 * depth, ' ');
}

void WriteNodes(const std::vector<std::unique_ptr<TPlanNode>>& nodes, std::size_t depth,
                std::string& out) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TPlanNode& node = *nodes[i];
        AppendIndent(depth, out);
        out += "{\"network\": \"";
        out += PlanNetworkText(node.Network).View();
        out += '"';
        if (!node.Note.empty()) {
            out += ", \"note\": ";
            AppendJsonString(node.Note, out);
        }
        if (node.Colour)
            fmt::format_to(std::back_inserter(out), FMT_COMPILE(", \"colour\": \"#{:06x}\""),
                           *node.Colour & 0xFFFFFF);
        if (node.Used)
            out += ", \"used\": true";
        AppendSpaced(node.Unknown, out);
        if (node.Children.empty()) {
            out += '}';
        } else {
            out += ", \"children\": [\n";
            WriteNodes(node.Children, depth + 1, out);
            AppendIndent(depth, out);
            out += "]}";
        }
        out += i + 1 < nodes.size() ? ",\n" : "\n";
    }
}

std::string ErrnoText(int error) {
    return SystemErrorText(error);
}

} // namespace

TPlanRead ReadPlanText(std::string_view text, std::string_view name) {
    TPlanRead read;
    try {
        TPlanReader reader(text);
        read.Plan = reader.Read();
    } catch (const TFault& fault) {
        const std::size_t offset = std::min(fault.Offset, text.size());
        const std::size_t line = LineOf(text, offset);
        if (fault.LineOnly) {
            read.Message = fmt::format(FMT_COMPILE("{}:{}: {}"), name, line, fault.Reason);
        } else {
            const std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
            const std::size_t from =
                offset == 0 || lineStart == std::string_view::npos ? 0 : lineStart + 1;
            std::size_t column = 1;
            for (std::size_t i = from; i < offset; ++i)
                column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            read.Message =
                fmt::format(FMT_COMPILE("{}:{}:{}: {}"), name, line, column, fault.Reason);
        }
    } catch (const std::bad_alloc&) {
        read.Plan.reset();
        read.Message = fmt::format(FMT_COMPILE("{}: Na plán není dost paměti."), name);
    }
    return read;
}

TPlanRead ReadPlanFile(const std::string& path) {
    TPlanRead read;
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        read.Message =
            fmt::format(FMT_COMPILE("{}: Plán nelze otevřít: {}."), path, ErrnoText(errno));
        return read;
    }
    std::string text;
    struct stat status = {};
    std::string failure;
    const std::string tooLarge = fmt::format(
        FMT_COMPILE("Soubor je větší než {} MiB: plán to není."), LargestPlanFile >> 20);
    const bool known = ::fstat(fd, &status) == 0;
    if (known && S_ISDIR(status.st_mode)) {
        failure = "Je to složka, ne soubor plánu.";
    } else if (known && S_ISREG(status.st_mode) &&
               static_cast<std::uint64_t>(status.st_size) > LargestPlanFile) {
        failure = tooLarge;
    } else {
        if (known && S_ISREG(status.st_mode))
            text.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                failure = fmt::format(FMT_COMPILE("Plán nelze číst: {}."), ErrnoText(errno));
                break;
            }
            if (got == 0)
                break;
            if (text.size() + static_cast<std::size_t>(got) > LargestPlanFile) {
                failure = tooLarge;
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (!standardInput)
        ::close(fd);
    if (!failure.empty()) {
        read.Message = fmt::format(FMT_COMPILE("{}: {}"), path, failure);
        return read;
    }
    return ReadPlanText(text, path);
}

void WritePlanText(const TPlanDocument& plan, std::string& out) {
    out += "{\n  \"format\": \"sitomer-plan\",\n";
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("  \"version\": {},\n"), PlanFileVersion);
    out += "  \"reserve\": \"";
    out += RuleOf(plan.Reserve).Name;
    out += "\",\n";
    if (!plan.Unknown.empty())
        ForEachMember(plan.Unknown, [&out](std::string_view member) {
            out += "  ";
            AppendSpaced(member, out);
            out += ",\n";
        });
    if (plan.Roots.empty()) {
        out += "  \"roots\": []\n}\n";
        return;
    }
    out += "  \"roots\": [\n";
    WriteNodes(plan.Roots, 2, out);
    out += "  ]\n}\n";
}

std::string PlanText(const TPlanDocument& plan) {
    std::string text;
    WritePlanText(plan, text);
    return text;
}

namespace {

// Writes all of text to fd; false with errno set when it cannot.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

} // namespace

std::string SavePlanFile(const TPlanDocument& plan, const std::string& path) {
    const auto failed = [&path](std::string_view what, int error) {
        return fmt::format(FMT_COMPILE("{}: Plán nelze uložit: {}: {}."), path, what,
                           ErrnoText(error));
    };
    // A symbolic link stays: the file it names is the one replaced.
    std::string target = path;
    struct stat status = {};
    bool exists = false;
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            char* resolved = ::realpath(path.c_str(), nullptr);
            if (resolved) {
                target = resolved;
                std::free(resolved);
            } else if (errno != ENOENT) {
                return failed("odkaz nelze sledovat", errno);
            }
        }
        if (::stat(target.c_str(), &status) == 0) {
            if (!S_ISREG(status.st_mode))
                return fmt::format(FMT_COMPILE("{}: Plán nelze uložit: není to obyčejný soubor, "
                                               "nechávám ho, jak je."),
                                   path);
            exists = true;
        } else if (errno != ENOENT) {
            return failed("soubor nelze prověřit", errno);
        }
    } else if (errno != ENOENT) {
        return failed("soubor nelze prověřit", errno);
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    // A new file beside the target, hidden, under a name no other save takes: created with
    // O_EXCL, so an existing file is never written through.
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = fmt::format(FMT_COMPILE("{}.{}.{}-{}.tmp"),
                                slash == std::string::npos ? "" : folder, base, ::getpid(),
                                static_cast<unsigned long>(std::time(nullptr)) * 100 + attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    exists ? (status.st_mode & 07777) : 0666);
        if (fd < 0 && errno != EEXIST)
            return failed("ve složce nelze vytvořit soubor", errno);
    }
    if (fd < 0)
        return failed("ve složce nelze vytvořit soubor", EEXIST);

    const auto abandon = [&](std::string_view what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return failed(what, error);
    };
    // The old file's owner where this user may keep it (root saving another user's plan, a
    // shared group), then its permissions exactly (open's mode passed the umask).
    if (exists && (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) &&
        ::fchown(fd, status.st_uid, status.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), status.st_gid);
    if (exists && ::fchmod(fd, status.st_mode & 07777) != 0)
        return abandon("nelze nastavit práva");
    std::string text;
    try {
        WritePlanText(plan, text);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return abandon("nedostatek paměti");
    }
    if (!WriteAll(fd, text))
        return abandon("zápis selhal");
    if (::fsync(fd) != 0)
        return abandon("zápis na disk selhal");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed("zápis selhal", error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed("soubor nelze nahradit", error);
    }
    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}
