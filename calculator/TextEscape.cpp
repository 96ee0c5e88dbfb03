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

bool IsBidiControl(char32_t c) noexcept {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

char* WriteCodePoint(char* out, char32_t c) noexcept {
    *out++ = '\\';
    *out++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = HexDigits[(c >> shift) & 15];
    return out;
}

char* WriteByte(char* out, unsigned char b) noexcept {
    *out++ = '\\';
    *out++ = 'x';
    *out++ = HexDigits[b >> 4];
    *out++ = HexDigits[b & 15];
    return out;
}

// Printable ASCII: the common case, copied in runs.
bool IsPlain(unsigned char b) noexcept {
    return b >= 0x20 && b < 0x7F;
}

template <bool Json> char* Escape(std::string_view text, char* out) noexcept {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        std::size_t run = i;
        while (run < size && IsPlain(static_cast<unsigned char>(text[run])) &&
               (!Json || (text[run] != '"' && text[run] != '\\')))
            ++run;
        std::memcpy(out, text.data() + i, run - i);
        out += run - i;
        i = run;
        if (i == size)
            break;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (Json && (b == '"' || b == '\\')) {
                *out++ = '\\';
                *out++ = static_cast<char>(b);
            } else {
                out = Json ? WriteCodePoint(out, b) : WriteByte(out, b);
            }
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(text, i, c);
        if (length == 0) {
            out = Json ? WriteCodePoint(out, 0xFFFD) : WriteByte(out, b);
            ++i;
        } else if (c < 0xA0 || IsBidiControl(c)) { // C1 controls are U+0080..U+009F
            out = WriteCodePoint(out, c);
            i += length;
        } else {
            std::memcpy(out, text.data() + i, length);
            out += length;
            i += length;
        }
    }
    return out;
}

} // namespace

char* EscapeForTerminal(std::string_view text, char* out) noexcept {
    return Escape<false>(text, out);
}

char* EscapeForJson(std::string_view text, char* out) noexcept {
    return Escape<true>(text, out);
}

std::string TerminalText(std::string_view text) {
    if (IsTerminalSafe(text))
        return std::string(text);
    std::string escaped(text.size() * EscapedBytesPerByte, '\0');
    escaped.resize(
        static_cast<std::size_t>(EscapeForTerminal(text, escaped.data()) - escaped.data()));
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
        if (length == 0 || c < 0xA0 || IsBidiControl(c))
            return false;
        i += length;
    }
    return true;
}
