// Error kinds and text conversions shared by the whole program.
// Plain C++: no toolkit, no display. Texts are UTF-8 std::string.
#pragma once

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

/// Converts text to a signed 32-bit integer without raising.
/// Grammar: ' '* [+-] (decimal digits | ($|x|X|0x|0X) hex digits), nothing after.
/// Decimal must fit -2147483648..2147483647; hex must fit 32 bits and is the bit pattern.
/// Returns false (value untouched) when the text is no integer.
[[nodiscard]] bool TryStrToInt(std::string_view text, std::int32_t& value) noexcept;

/// As TryStrToInt; raises EConvertError "'<text>' is not a valid integer value" on failure.
std::int32_t StrToInt(std::string_view text);

/// The text the application's error box shows for a message: a full stop is appended
/// when the text is not empty and its last byte sorts after '.'.
std::string ErrorBoxText(std::string_view message);
