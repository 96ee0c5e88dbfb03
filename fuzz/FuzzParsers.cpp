// Fuzz target of the text conversions: each input, whole, goes to the integer conversion, the
// dotted-quad parser and the address value's setters (and the grouping of a binary text); each
// result is compared with the slow reference conversions, the C library's inet_pton where it
// applies, and the invariants that tie the value's four forms together.
#include <arpa/inet.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "IdNetworkCalculator.h"
#include "Reference.h"
#include "SubnetComputation.h"
#include "SysUtils.h"

namespace {

// The four forms of value agree with each other and with the C library's view of the text.
void CheckForms(const TIpProperty& value, std::uint32_t expected, std::string_view text) {
    Check(value.AsDoubleWord() == expected, "AsDoubleWord", text,
          ReferenceDotted(value.AsDoubleWord()));
    Check(value.Byte1() == expected >> 24 && value.Byte2() == ((expected >> 16) & 255) &&
              value.Byte3() == ((expected >> 8) & 255) && value.Byte4() == (expected & 255),
          "octets", text);
    Check(value.AsString() == ReferenceDotted(expected), "AsString", text, value.AsString());
    Check(value.AsBinaryString() == ReferenceBinary(expected), "AsBinaryString", text,
          value.AsBinaryString());
    Check(ParseDottedQuad(value.AsString()) == expected, "AsString does not parse back", text);
    in_addr address;
    Check(inet_pton(AF_INET, value.AsString().c_str(), &address) == 1 &&
              ntohl(address.s_addr) == expected,
          "AsString is not plain dotted decimal", text, value.AsString());
}

void CheckIntegerConversion(std::string_view text) {
    const std::optional<std::int32_t> expected = ReferenceStrToInt(text);
    std::int32_t value = 0x5EED;
    const bool converted = TryStrToInt(text, value);
    Check(converted == expected.has_value(), "TryStrToInt accepts differently", text);
    Check(converted ? value == *expected : value == 0x5EED, "TryStrToInt value", text,
          std::to_string(value));

    std::int32_t raised = 0;
    const Raised outcome = Run([&] { raised = StrToInt(text); }, text);
    const Raised want = expected ? Raised{} : Raised{Kind::EConvertError, NotAnInteger(text)};
    Check(outcome == want, "StrToInt outcome", text, Describe(outcome));
    Check(!expected || raised == *expected, "StrToInt value", text, std::to_string(raised));
}

void CheckDottedQuad(std::string_view text) {
    const TReferenceQuad expected = ReferenceParseDottedQuad(text);
    std::uint32_t value = 0;
    const Raised outcome = Run([&] { value = ParseDottedQuad(text); }, text);
    Check(outcome == expected.Outcome, "ParseDottedQuad outcome", text, Describe(outcome));
    Check(outcome.kind != Kind::None || value == expected.Value, "ParseDottedQuad value", text,
          ReferenceDotted(value));

    // Where the C library accepts the text (plain decimal, no leading zeros) both must agree.
    if (text.find('\0') == std::string_view::npos) {
        const std::string terminated(text);
        in_addr address;
        if (inet_pton(AF_INET, terminated.c_str(), &address) == 1) {
            Check(outcome.kind == Kind::None && value == ntohl(address.s_addr),
                  "ParseDottedQuad disagrees with inet_pton", text);
        }
    }
}

void CheckAddressValue(std::string_view text) {
    constexpr std::uint32_t Before = 0x01020304;
    const TReferenceQuad parsed = ReferenceParseDottedQuad(text);
    {
        TIpProperty value;
        int changes = 0;
        value.SetAsDoubleWord(Before);
        value.SetOnChange([&changes](TObject*) { ++changes; });
        const Raised outcome = Run([&] { value.SetAsString(text); }, text);
        Check(outcome == parsed.Outcome, "SetAsString outcome", text, Describe(outcome));
        const std::uint32_t now = outcome.kind == Kind::None ? parsed.Value : Before;
        CheckForms(value, now, text);
        Check(changes == (now != Before ? 1 : 0), "SetAsString notifications", text);
    }
    {
        TIpProperty value;
        int changes = 0;
        value.SetAsDoubleWord(Before);
        value.SetOnChange([&changes](TObject*) { ++changes; });
        const Raised outcome = Run([&] { value.SetAsBinaryString(text); }, text);
        std::uint32_t now = Before;
        if (text.size() == 32) {
            Check(outcome.kind == Kind::None, "SetAsBinaryString refused 32 characters", text,
                  Describe(outcome));
            now = 0;
            for (const char c : text)
                now = now * 2 + (c != '0' ? 1 : 0);
        } else {
            const Raised want{Kind::EIdException, "Invalid value length: Should be 32."};
            Check(outcome == want, "SetAsBinaryString outcome", text, Describe(outcome));
        }
        CheckForms(value, now, text);
        Check(changes == (now != Before ? 1 : 0), "SetAsBinaryString notifications", text);
    }
    Check(GroupBinary(text) == ReferenceGroupBinary(text), "GroupBinary", text, GroupBinary(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckIntegerConversion(input);
    CheckDottedQuad(input);
    CheckAddressValue(input);
    return 0;
}
