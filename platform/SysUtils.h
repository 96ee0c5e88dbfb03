// Error kinds and text conversions shared by the whole program.
// Plain C++: no toolkit, no display. Texts are UTF-8 std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

/// The general error: an exception carrying a user-readable message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    /// The message exactly as raised (may hold any byte, a NUL included).
    const std::string& Message() const noexcept { return FMessage; }

private:
    std::string FMessage;
};

/// Conversion and assignment errors.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// Errors of the address value and the network calculator.
class EIdException : public Exception {
public:
    using Exception::Exception;
};

/// The value of a hexadecimal digit in either case (0..15); -1 for any other character.
constexpr int HexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// An integer read from the start of a text: its value and how many characters it took.
struct TIntegerText {
    std::int32_t Value = 0;
    std::size_t Length = 0; ///< 0 when the text does not begin with an integer that fits
};

namespace SysUtilsDetail {

/// ReadInteger for every text but a plain decimal number of one to three digits: leading
/// spaces, a sign, a hexadecimal prefix, four digits or more, or no integer at all.
TIntegerText ReadIntegerOutOfLine(std::string_view text) noexcept;

} // namespace SysUtilsDetail

/// Reads the integer at the start of text, up to the first character that cannot continue it.
/// Grammar: ' '* [+-] (decimal digits | ($|x|X|0x|0X) hex digits). Decimal must fit
/// -2147483648..2147483647; hex must fit 32 bits and is the bit pattern ($FFFFFFFF is -1).
/// Leading zeros are decimal (010 is 10) and may be many. TryStrToInt reads a whole text
/// with it, ParseDottedQuad each part of an address.
[[nodiscard]] inline TIntegerText ReadInteger(std::string_view text) noexcept {
    // The usual part of an address, a plain decimal number of one to three digits, is read
    // here in the caller; the rest of the grammar out of line.
    const std::size_t size = text.size();
    const auto digit = [&text, size](std::size_t i) -> unsigned { // above 9: no digit there
        return i < size ? static_cast<unsigned char>(text[i]) - unsigned{'0'} : 10u;
    };
    const unsigned first = digit(0);
    // A digit 1-9 first, or a 0 that does not begin the prefix "0x".
    if ((first >= 1 && first <= 9) ||
        (first == 0 && (size < 2 || (text[1] != 'x' && text[1] != 'X')))) {
        const unsigned second = digit(1);
        if (second > 9)
            return {static_cast<std::int32_t>(first), 1};
        const unsigned third = digit(2);
        if (third > 9)
            return {static_cast<std::int32_t>(first * 10 + second), 2};
        if (digit(3) > 9)
            return {static_cast<std::int32_t>(first * 100 + second * 10 + third), 3};
    }
    return SysUtilsDetail::ReadIntegerOutOfLine(text);
}

/// Converts text to a signed 32-bit integer without raising: ReadInteger, with nothing after
/// the integer (not even a space). Returns false (value untouched) when the text is no integer.
[[nodiscard]] bool TryStrToInt(std::string_view text, std::int32_t& value) noexcept;

/// As TryStrToInt; raises EConvertError "'<text>' is not a valid integer value" on failure.
std::int32_t StrToInt(std::string_view text);

/// The text the application's error box shows for a message: a full stop is appended
/// when the text is not empty and its last byte sorts after '.'.
std::string ErrorBoxText(std::string_view message);
