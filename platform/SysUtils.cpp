#include "SysUtils.h"

TIntegerText SysUtilsDetail::ReadIntegerOutOfLine(std::string_view text) noexcept {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    bool hex = false;
    if (p != end && (*p == '$' || *p == 'x' || *p == 'X')) {
        hex = true;
        ++p;
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        hex = true;
        p += 2;
    }
    const char* const digits = p;
    std::uint32_t magnitude = 0;
    if (hex) {
        for (int digit; p != end && (digit = HexDigitValue(*p)) >= 0; ++p) {
            if (magnitude > 0x0FFFFFFFu)
                return {};
            magnitude = magnitude << 4 | static_cast<std::uint32_t>(digit);
        }
    } else {
        // The limit is 2^31 for a negative number, 2^31 - 1 otherwise; leading zeros may be
        // many, so the check is on the value, not on the number of digits.
        const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        std::uint64_t number = 0;
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            number = number * 10 + static_cast<std::uint64_t>(*p - '0');
            if (number > limit)
                return {};
        }
        magnitude = static_cast<std::uint32_t>(number);
    }
    if (p == digits)
        return {}; // empty, lone sign, or prefix without digits
    // Negation on the unsigned pattern: wraps for hex, exact for in-range decimal.
    return {static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude),
            static_cast<std::size_t>(p - begin)};
}

bool TryStrToInt(std::string_view text, std::int32_t& value) noexcept {
    const TIntegerText integer = ReadInteger(text);
    // For empty text Length and size are both 0, so the zero test is what refuses it. "12 " gives
    // Length 2 of 3 and is refused by the second test.
    if (integer.Length == 0 || integer.Length != text.size())
        return false;
    value = integer.Value;
    return true;
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        std::string message;
        message.reserve(text.size() + 32);
        message.append("'").append(text).append("' is not a valid integer value");
        throw EConvertError(std::move(message));
    }
    return value;
}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // The cast keeps UTF-8 bytes above 0x7F positive where char is signed. "Done" gains a stop;
    // "Done." and "Done!" stay as they are, since '!' sorts before '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text.push_back('.');
    return text;
}
