// The addresses in a line of a log, as fields: an IPv4 address is dotted decimal as inet_pton
// reads it (four decimal parts 0..255, no leading zero), with no letter, digit or dot just
// before or after it; an IPv6 address is any RFC 4291 text, with no letter, digit, dot or colon
// just before or after it. Letters are the ASCII ones; every other byte (a blank, a bracket,
// '=', '/', '%', a NUL, a byte of UTF-8) stands between fields. An IPv4 address written as the
// tail of an IPv6 text (::ffff:192.0.2.1) is part of that IPv6 address, not an IPv4 field.
//
// So a field is found in a run of the bytes an address is written with (letters, digits, '.',
// ':'), bounded by other bytes: the whole run is an IPv6 field when it is an IPv6 text;
// otherwise each of its parts between colons is an IPv4 field when it is a dotted address.
// The scanner reads text in one forward pass and in pieces, as a file is read: a run that
// the end of a piece cuts is judged when the next piece comes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "Ip6Address.h"

/// The longest IPv6 text inet_pton reads: six groups of four digits and a dotted tail.
inline constexpr std::size_t LongestIp6Text = 45;

/// The address of text when it is dotted decimal as inet_pton(AF_INET) reads it: exactly four
/// parts of one to three decimal digits, 0..255, none with a leading zero ("0" is one).
std::optional<std::uint32_t> ReadDottedDecimal(std::string_view text) noexcept;

/// One address found: where its text lies, its family and its value.
struct TAddressField {
    const char* Begin = nullptr;
    const char* End = nullptr;
    bool Ip6 = false;
    std::uint32_t Ip4Address = 0; ///< when !Ip6
    TIp6Address Ip6Address;       ///< when Ip6
};

/// The bytes of an address's text, each its class; 0 for every other byte.
namespace FieldBytes {
enum : std::uint8_t { Digit = 1, HexLetter = 2, Letter = 4, Dot = 8, Colon = 16 };
constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = Digit;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = classes[c - 'a' + 'A'] = c <= 'f' ? HexLetter : Letter;
    classes['.'] = Dot;
    classes[':'] = Colon;
    return classes;
}
inline constexpr std::array<std::uint8_t, 256> Classes = MakeClasses();
} // namespace FieldBytes

class TFieldScanner {
public:
    /// A run that the end of a piece cuts is kept for the next piece while it is shorter than
    /// this; a longer one can hold no IPv6 address and is judged up to its last colon.
    static constexpr std::size_t LongestKeptRun = 64;

    /// Starts over: the next text begins a line (nothing of a field before it).
    void Reset() noexcept { FState = TState::Apart; }

    /// Calls found(const TAddressField&) for each field in [from, end), in order, until it
    /// returns false. more: the text goes on after end, so a run that end cuts is left for
    /// the next call, which starts where this one returns and is given that run again with
    /// what follows it. Returns where the next call starts: end, the start of the run left,
    /// or, when found returned false, just after that field (after the colon that follows an
    /// IPv4 field within a run, so that the next call finds the run's further fields).
    template <class TFound>
    const char* Scan(const char* from, const char* end, bool more, TFound&& found);

private:
    static std::uint8_t ClassOf(char c) noexcept {
        return FieldBytes::Classes[static_cast<unsigned char>(c)];
    }

    /// Where the next call starts, within a run: after a blank (any byte not of an address),
    /// after a colon of a run too long for IPv6, or within a part of such a run too long for
    /// IPv4 (until its next colon).
    enum class TState { Apart, AfterColon, InLongPart };

    /// The IPv4 fields of the parts of [begin, end) between colons, the first one skipped
    /// when skipFirst. Returns nullptr when all were given to found, or the end of the field
    /// for which found returned false.
    template <class TFound>
    static const char* FindIp4(const char* begin, const char* end, bool skipFirst, TFound& found);

    TState FState = TState::Apart;
};

template <class TFound>
const char* TFieldScanner::FindIp4(const char* begin, const char* end, bool skipFirst,
                                   TFound& found) {
    const char* part = begin;
    while (true) {
        const void* colon = std::memchr(part, ':', static_cast<std::size_t>(end - part));
        const char* partEnd = colon ? static_cast<const char*>(colon) : end;
        const auto size = static_cast<std::size_t>(partEnd - part);
        // "0.0.0.0" to "255.255.255.255"
        if (!skipFirst && size >= 7 && size <= 15) {
            if (const std::optional<std::uint32_t> address = ReadDottedDecimal({part, size})) {
                TAddressField field;
                field.Begin = part;
                field.End = partEnd;
                field.Ip4Address = *address;
                if (!found(static_cast<const TAddressField&>(field)))
                    return partEnd;
            }
        }
        if (!colon)
            return nullptr;
        skipFirst = false;
        part = partEnd + 1;
    }
}

template <class TFound>
const char* TFieldScanner::Scan(const char* from, const char* end, bool more, TFound&& found) {
    const char* p = from;
    while (true) {
        if (FState == TState::Apart) {
            while (p < end && ClassOf(*p) == 0)
                ++p;
            if (p == end)
                return end;
        }
        const char* const run = p;
        unsigned classes = 0;
        while (p < end && ClassOf(*p) != 0)
            classes |= ClassOf(*p++);
        const bool whole = FState == TState::Apart; // the run begins at run
        const bool skipFirst = FState == TState::InLongPart;
        const char* judged = p; // the run is judged up to here
        TState next = TState::Apart;
        if (p == end && more) {
            if (static_cast<std::size_t>(p - run) < LongestKeptRun)
                return run;
            // Too long for IPv6: its parts up to its last colon are whole already.
            const char* colon = run + static_cast<std::ptrdiff_t>(p - run) - 1;
            while (colon >= run && *colon != ':')
                --colon;
            if (colon < run) { // one part, too long for IPv4, that goes on
                FState = TState::InLongPart;
                return end;
            }
            judged = colon;
            p = colon + 1;
            next = TState::AfterColon;
        }
        FState = next;
        const auto size = static_cast<std::size_t>(judged - run);
        if (whole && next == TState::Apart && (classes & FieldBytes::Colon) &&
            !(classes & FieldBytes::Letter) && size <= LongestIp6Text) {
            if (const std::optional<TIp6Address> address = ReadIp6Address({run, size})) {
                TAddressField field;
                field.Begin = run;
                field.End = judged;
                field.Ip6 = true;
                field.Ip6Address = *address;
                if (!found(static_cast<const TAddressField&>(field)))
                    return p;
                continue;
            }
        }
        if (!(classes & FieldBytes::Dot))
            continue;
        if (const char* stopped = FindIp4(run, judged, skipFirst, found)) {
            // The parts after the colon that follows are judged by the next call.
            if (stopped == p)
                return p;
            FState = TState::AfterColon;
            return stopped + 1;
        }
    }
}
