#include "TextEscape.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Length of the well-formed UTF-8 sequence at text[i] (Unicode, Table 3-7), with its code
// point; 0 when the bytes there are not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - i < length || byte(1) < low || byte(1) > high)
        return 0;
    char32_t value = lead & (0xFF >> (length + 1));
    value = (value << 6) | (byte(1) & 0x3F);
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(k) & 0x3F);
    }
    codePoint = value;
    return length;
}

struct TCodePointRange {
    char32_t First, Last;
};

// Characters that display nothing or change how the text around them displays: every format
// character (general category Cf, Unicode 15.1: the bidirectional controls, zero-width
// spaces and joiners, the byte order mark, invisible operators, tags, ...), the line and
// paragraph separators (a JSON Lines reader may split on them), and the other default
// ignorable code points that show as blank space (variation selectors, Hangul fillers).
// Shown escaped, a text that holds one no longer looks like a text without it.
constexpr TCodePointRange InvisibleRanges[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
};

// Control characters (C1; C0 and DEL are handled before) and the invisible characters above.
bool NeedsEscape(char32_t c) noexcept {
    if (c < 0xA0)
        return true;
    if (c < 0xAD)
        return false;
    for (const TCodePointRange& range : InvisibleRanges)
        if (c >= range.First && c <= range.Last)
            return true;
    return false;
}

// Where the escapes write: the output, or a string.
struct TStringSink {
    std::string& Text;
    void Put(std::string_view text) { Text.append(text); }
};

// "\uHHHH" for a code point of the Basic Multilingual Plane; above it the UTF-16 surrogate
// pair, as JSON writes it, "\udb40\udc01".
template <class Sink> void PutCodePoint(Sink& out, char32_t c) {
    if (c > 0xFFFF) {
        PutCodePoint(out, 0xD800 + ((c - 0x10000) >> 10));
        PutCodePoint(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        return;
    }
    char text[6] = {'\\', 'u'};
    for (int digit = 0; digit < 4; ++digit)
        text[2 + digit] = HexDigits[(c >> (12 - 4 * digit)) & 15];
    out.Put(std::string_view(text, sizeof text));
}

template <class Sink> void PutByte(Sink& out, unsigned char b) {
    const char text[] = {'\\', 'x', HexDigits[b >> 4], HexDigits[b & 15]};
    out.Put(std::string_view(text, sizeof text));
}

// Printable ASCII: the common case, copied in runs.
bool IsPlain(unsigned char b) noexcept {
    return b >= 0x20 && b < 0x7F;
}

// True when each of the eight bytes of word is plain (and, for JSON, neither '"' nor '\\'):
// a run of plain text is passed over eight bytes a step.
template <bool Json> bool AllPlain(std::uint64_t word) noexcept {
    constexpr std::uint64_t Ones = 0x0101010101010101u, High = 0x8080808080808080u;
    // Non-zero when a byte of v is below n (n at most 128), or zero.
    const auto below = [](std::uint64_t v, std::uint64_t n) { return (v - Ones * n) & ~v & High; };
    const auto zero = [&below](std::uint64_t v) { return below(v, 1); };
    std::uint64_t found = (word & High) | below(word, 0x20) | zero(word ^ (Ones * 0x7F));
    if (Json)
        found |= zero(word ^ (Ones * '"')) | zero(word ^ (Ones * '\\'));
    return found == 0;
}

// Writes the escaped text to out and returns the code points written.
template <bool Json, class Sink> std::size_t Escape(std::string_view text, Sink& out) {
    std::size_t columns = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        std::size_t run = i;
        for (std::uint64_t word; size - run >= sizeof word; run += sizeof word) {
            std::memcpy(&word, text.data() + run, sizeof word);
            if (!AllPlain<Json>(word))
                break;
        }
        while (run < size && IsPlain(static_cast<unsigned char>(text[run])) &&
               (!Json || (text[run] != '"' && text[run] != '\\')))
            ++run;
        out.Put(text.substr(i, run - i));
        columns += run - i;
        i = run;
        if (i == size)
            break;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (Json && (b == '"' || b == '\\')) {
                const char escaped[] = {'\\', static_cast<char>(b)};
                out.Put(std::string_view(escaped, sizeof escaped));
                columns += 2;
            } else if (Json) {
                PutCodePoint(out, b);
                columns += 6;
            } else {
                PutByte(out, b);
                columns += 4;
            }
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(text, i, c);
        if (length == 0) {
            if (Json) {
                PutCodePoint(out, 0xFFFD);
                columns += 6;
            } else {
                PutByte(out, b);
                columns += 4;
            }
            ++i;
        } else if (NeedsEscape(c)) {
            PutCodePoint(out, c);
            columns += c > 0xFFFF ? 12 : 6;
            i += length;
        } else {
            out.Put(text.substr(i, length));
            columns += 1;
            i += length;
        }
    }
    return columns;
}

} // namespace

std::size_t PutForTerminal(TWriter& out, std::string_view text) {
    return Escape<false>(text, out);
}

void PutJsonContents(TWriter& out, std::string_view text) {
    Escape<true>(text, out);
}

std::string TerminalText(std::string_view text) {
    if (IsTerminalSafe(text))
        return std::string(text);
    std::string escaped;
    TStringSink sink{escaped};
    Escape<false>(text, sink);
    return escaped;
}

std::string JsonContents(std::string_view text) {
    std::string escaped;
    TStringSink sink{escaped};
    Escape<true>(text, sink);
    return escaped;
}

bool IsTerminalSafe(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsPlain(b)) {
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = b < 0x80 ? 0 : DecodeUtf8(text, i, c);
        if (length == 0 || NeedsEscape(c))
            return false;
        i += length;
    }
    return true;
}
