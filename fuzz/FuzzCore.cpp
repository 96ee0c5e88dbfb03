// Fuzz target of the core. Every input is used whole as one text for the integer conversion,
// the dotted-quad parser and the address value's setters, and split at its first three line
// breaks into the inputs of one subnet computation: address, mode ("p..." for prefix length,
// anything else for dotted mask), mask, prefix length. Each result is compared with a slow
// reference written straight from the conversion rules, and with the invariants that tie the
// value's forms together. Each line also goes to the stream reader, checked against one
// computation through the window's path, and the whole input to the escapes of untrusted text.
// A broken invariant prints what differed and aborts.
#include <arpa/inet.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "IdNetworkCalculator.h"
#include "SubnetComputation.h"
#include "SubnetOperations.h"
#include "SysUtils.h"
#include "TextEscape.h"

namespace {

std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            out.push_back(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out.append(escaped);
        }
    }
    return out;
}

[[noreturn]] void Fail(const char* what, std::string_view text, std::string_view detail = {}) {
    std::fprintf(stderr, "broken: %s\n  text: \"%s\"\n", what, Printable(text).c_str());
    if (!detail.empty())
        std::fprintf(stderr, "  detail: %s\n", Printable(detail).c_str());
    std::abort();
}

void Check(bool condition, const char* what, std::string_view text, std::string_view detail = {}) {
    if (!condition)
        Fail(what, text, detail);
}

// What an operation did: finished, or raised one of the program's error kinds.
struct TOutcome {
    const std::type_info* Kind = nullptr; ///< null when it finished
    std::string Message;

    static TOutcome Raised(const std::type_info& kind, std::string message) {
        return {&kind, std::move(message)};
    }
    bool Finished() const { return Kind == nullptr; }
    bool operator==(const TOutcome& other) const {
        return Finished() ? other.Finished()
                          : !other.Finished() && *Kind == *other.Kind && Message == other.Message;
    }
};

std::string Describe(const TOutcome& outcome) {
    if (outcome.Finished())
        return "finished";
    return std::string(outcome.Kind->name()) + ": " + outcome.Message;
}

// Runs operation; any exception that is not one of the program's kinds is a failure.
template <class F> TOutcome Run(F operation, std::string_view text) {
    try {
        operation();
        return {};
    } catch (const Exception& e) {
        return TOutcome::Raised(typeid(e), e.Message());
    } catch (const std::exception& e) {
        Fail("foreign exception", text, e.what());
    } catch (...) {
        Fail("exception of no known type", text);
    }
}

// The integer conversion, by the rules: spaces, sign, prefix, digits, range.
std::optional<std::int32_t> ReferenceStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string_view digits = text.substr(i);
    int base = 10;
    if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    if (negative) {
        if (magnitude > 2147483648ull)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 2147483647ull)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

std::string IntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

std::string IpMessage(std::string_view text) {
    return "The string " + std::string(text) + " does not translate into a valid IP.";
}

struct TReferenceQuad {
    TOutcome Outcome;
    std::uint32_t Value = 0;
};

// The dotted-quad parser, by the rules: split at the first three dots, convert all four
// parts, only then check the ranges.
TReferenceQuad ReferenceParse(std::string_view text) {
    std::string remainder(text);
    std::string parts[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = remainder.find('.');
        if (dot == std::string::npos) {
            parts[i] = remainder;
            remainder.clear();
        } else {
            parts[i] = remainder.substr(0, dot);
            remainder.erase(0, dot + 1);
        }
    }
    parts[3] = remainder;
    std::int32_t numbers[4];
    for (int i = 0; i < 4; ++i) {
        const auto number = ReferenceStrToInt(parts[i]);
        if (!number)
            return {TOutcome::Raised(typeid(Exception), IpMessage(text))};
        numbers[i] = *number;
    }
    std::uint32_t value = 0;
    for (const std::int32_t number : numbers) {
        if (static_cast<std::uint32_t>(number) > 255) {
            return {TOutcome::Raised(typeid(EIdException), IpMessage(text))};
        }
        value = value * 256 + static_cast<std::uint32_t>(number);
    }
    return {{}, value};
}

std::string DottedText(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%" PRIu32 ".%" PRIu32 ".%" PRIu32 ".%" PRIu32, v >> 24,
                  (v >> 16) & 255, (v >> 8) & 255, v & 255);
    return text;
}

std::string BinaryText(std::uint32_t v) {
    std::string text;
    for (int bit = 31; bit >= 0; --bit)
        text.push_back(((v >> bit) & 1) ? '1' : '0');
    return text;
}

std::string ReferenceGroup(std::string_view text) {
    std::string grouped;
    for (std::size_t start = 0; start < 32; start += 8) {
        if (start > 0)
            grouped += " . ";
        if (start < text.size())
            grouped += text.substr(start, 8);
    }
    return grouped;
}

// The four forms of value agree with each other and with the C library's view of the text.
void CheckForms(const TIpProperty& value, std::uint32_t expected, std::string_view text) {
    Check(value.AsDoubleWord() == expected, "AsDoubleWord", text, DottedText(value.AsDoubleWord()));
    Check(value.Byte1() == expected >> 24 && value.Byte2() == ((expected >> 16) & 255) &&
              value.Byte3() == ((expected >> 8) & 255) && value.Byte4() == (expected & 255),
          "octets", text);
    Check(value.AsString() == DottedText(expected), "AsString", text, value.AsString());
    Check(value.AsBinaryString() == BinaryText(expected), "AsBinaryString", text,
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
    const TOutcome outcome = Run([&] { raised = StrToInt(text); }, text);
    const TOutcome want =
        expected ? TOutcome{} : TOutcome::Raised(typeid(EConvertError), IntegerMessage(text));
    Check(outcome == want, "StrToInt outcome", text, Describe(outcome));
    Check(!expected || raised == *expected, "StrToInt value", text, std::to_string(raised));
}

void CheckDottedQuad(std::string_view text) {
    const TReferenceQuad expected = ReferenceParse(text);
    std::uint32_t value = 0;
    const TOutcome outcome = Run([&] { value = ParseDottedQuad(text); }, text);
    Check(outcome == expected.Outcome, "ParseDottedQuad outcome", text, Describe(outcome));
    Check(!outcome.Finished() || value == expected.Value, "ParseDottedQuad value", text,
          DottedText(value));

    // Where the C library accepts the text (plain decimal, no leading zeros) both must agree.
    if (text.find('\0') == std::string_view::npos) {
        const std::string terminated(text);
        in_addr address;
        if (inet_pton(AF_INET, terminated.c_str(), &address) == 1) {
            Check(outcome.Finished() && value == ntohl(address.s_addr),
                  "ParseDottedQuad disagrees with inet_pton", text);
        }
    }
}

void CheckAddressValue(std::string_view text) {
    constexpr std::uint32_t Before = 0x01020304;
    const TReferenceQuad parsed = ReferenceParse(text);
    {
        TIpProperty value;
        int changes = 0;
        value.SetAsDoubleWord(Before);
        value.SetOnChange([&changes](TObject*) { ++changes; });
        const TOutcome outcome = Run([&] { value.SetAsString(text); }, text);
        Check(outcome == parsed.Outcome, "SetAsString outcome", text, Describe(outcome));
        const std::uint32_t now = outcome.Finished() ? parsed.Value : Before;
        CheckForms(value, now, text);
        Check(changes == (now != Before ? 1 : 0), "SetAsString notifications", text);
    }
    {
        TIpProperty value;
        int changes = 0;
        value.SetAsDoubleWord(Before);
        value.SetOnChange([&changes](TObject*) { ++changes; });
        const TOutcome outcome = Run([&] { value.SetAsBinaryString(text); }, text);
        std::uint32_t now = Before;
        if (text.size() == 32) {
            Check(outcome.Finished(), "SetAsBinaryString refused 32 characters", text,
                  Describe(outcome));
            now = 0;
            for (const char c : text)
                now = now * 2 + (c != '0' ? 1 : 0);
        } else {
            const TOutcome want =
                TOutcome::Raised(typeid(EIdException), "Invalid value length: Should be 32.");
            Check(outcome == want, "SetAsBinaryString outcome", text, Describe(outcome));
        }
        CheckForms(value, now, text);
        Check(changes == (now != Before ? 1 : 0), "SetAsBinaryString notifications", text);
    }
    Check(GroupBinary(text) == ReferenceGroup(text), "GroupBinary", text, GroupBinary(text));
}

bool Contiguous(std::uint32_t mask) {
    return (mask & (~mask >> 1)) == 0;
}

int OnesCount(std::uint32_t mask) {
    int count = 0;
    for (; mask != 0; mask <<= 1)
        ++count;
    return count;
}

TSubnetResults ExpectedResults(std::uint32_t address, std::uint32_t mask, int length) {
    const std::uint32_t network = address & mask;
    const std::uint32_t broadcast = network + ~mask;
    const std::uint32_t first = network + 1;
    const std::uint32_t last = broadcast - 1;
    TSubnetResults r;
    r.Address = DottedText(address);
    r.AddressBinary = ReferenceGroup(BinaryText(address));
    r.Mask = DottedText(mask);
    r.MaskBinary = ReferenceGroup(BinaryText(mask));
    r.Network = DottedText(network);
    r.NetworkBinary = ReferenceGroup(BinaryText(network));
    r.Broadcast = DottedText(broadcast);
    r.BroadcastBinary = ReferenceGroup(BinaryText(broadcast));
    r.First = DottedText(first);
    r.FirstBinary = ReferenceGroup(BinaryText(first));
    r.Last = DottedText(last);
    r.LastBinary = ReferenceGroup(BinaryText(last));
    r.HostCount = length < 31 ? std::to_string(~mask - 1) : "0";
    r.MaskLength = std::to_string(length);
    return r;
}

void CheckComputation(std::string_view input) {
    std::string_view fields[4];
    std::string_view rest = input;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = rest.find('\n');
        fields[i] = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    fields[3] = rest;

    TIdNetworkCalculator NetCalc(nullptr);
    TIdNetworkCalculator NetCalc2(nullptr);
    TSubnetForm form;
    form.Inputs = {"192.168.0.0", true, "255.255.255.0", "24"};
    Check(ComputeSubnet(form, NetCalc, NetCalc2), "the initial computation failed", input);
    const TSubnetResults before = form.Results;
    Check(before == ExpectedResults(0xC0A80000, 0xFFFFFF00, 24), "initial results", input);

    form.Inputs = {std::string(fields[0]), !fields[1].starts_with("p"), std::string(fields[2]),
                   std::string(fields[3])};
    const TSubnetInputs& in = form.Inputs;

    // What should happen, step by step: the mask, then the address.
    TOutcome want;
    bool rangeRefused = false;
    std::uint32_t mask = 0xFFFFFF00;
    int length = 24;
    if (in.DottedMaskMode) {
        const TReferenceQuad parsed = ReferenceParse(in.Mask);
        if (!parsed.Outcome.Finished()) {
            want = parsed.Outcome;
        } else if (!Contiguous(parsed.Value)) {
            want = TOutcome::Raised(typeid(EIdException), "Invalid network mask.");
        } else {
            mask = parsed.Value;
            length = OnesCount(mask);
        }
    } else {
        const std::optional<std::int32_t> number = ReferenceStrToInt(in.MaskLength);
        if (!number) {
            want = TOutcome::Raised(typeid(EConvertError), IntegerMessage(in.MaskLength));
        } else if (*number < 1 || *number > 30) {
            rangeRefused = true;
        } else {
            length = *number;
            mask = 0xFFFFFFFFu << (32 - length);
        }
    }
    std::uint32_t address = 0xC0A80000;
    if (want.Finished() && !rangeRefused) {
        const TReferenceQuad parsed = ReferenceParse(in.Address);
        if (parsed.Outcome.Finished()) {
            address = parsed.Value;
        } else {
            want = parsed.Outcome;
        }
    }

    bool computed = false;
    const TOutcome outcome = Run([&] { computed = ComputeSubnet(form, NetCalc, NetCalc2); }, input);
    Check(outcome == want, "ComputeSubnet outcome", input, Describe(outcome));
    const bool succeeded = want.Finished() && !rangeRefused;
    Check(computed == succeeded, "ComputeSubnet result", input);

    // The mask stays as far as it was accepted; the address changes only on success.
    Check(NetCalc.NetworkMask().AsDoubleWord() == mask &&
              NetCalc.NetworkMaskLength() == static_cast<std::uint32_t>(length),
          "NetCalc mask afterwards", input, NetCalc.NetworkMask().AsString());
    Check(NetCalc.NetworkAddress().AsDoubleWord() == address, "NetCalc address afterwards", input,
          NetCalc.NetworkAddress().AsString());
    Check(NetCalc2.NetworkMaskLength() == 32 && NetCalc2.NetworkMask().AsDoubleWord() == 0xFFFFFFFF,
          "the scratch calculator's mask was touched", input);
    if (succeeded) {
        Check(form.Results == ExpectedResults(address, mask, length), "results", input,
              form.Results.Network + " " + form.Results.Broadcast + " " + form.Results.HostCount);
        Check(NetCalc2.NetworkAddress().AsDoubleWord() == ((address & mask) | ~mask) - 1,
              "the scratch address does not hold the last host", input);
    } else {
        Check(form.Results == before, "results changed by a failed computation", input);
    }
}

// The escapes: no control byte, valid UTF-8 without bidirectional controls, within the room
// promised, and safe text unchanged.
void CheckEscapes(std::string_view text) {
    std::string out(text.size() * EscapedBytesPerByte, '\0');
    for (const bool json : {false, true}) {
        char* end = json ? EscapeForJson(text, out.data()) : EscapeForTerminal(text, out.data());
        const std::string_view escaped(out.data(), static_cast<std::size_t>(end - out.data()));
        for (const char c : escaped) {
            const auto b = static_cast<unsigned char>(c);
            Check(b >= 0x20 && b != 0x7F, "a control byte survived escaping", text, escaped);
        }
        Check(IsTerminalSafe(escaped), "escaped text is not safe", text, escaped);
        if (!json && IsTerminalSafe(text))
            Check(escaped == text, "safe text was changed", text, escaped);
    }
}

// One line of a stream, against the window: the line's operands taken by a slow split into
// blank-separated fields, then one computation as the window makes it; the outcome must
// match (values, or the text the window shows).
void CheckStreamLine(std::string_view line) {
    TStreamLine result;
    Run([&] { ReadStreamLine(line, result); }, line); // must never raise
    std::string text(line);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    Check(result.Input == text, "stream line input", line, result.Input);
    std::vector<std::string> fields;
    std::string field;
    for (const char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (fields.empty() || fields[0][0] == '#') {
        Check(result.Kind == TLineKind::Skipped, "a blank or comment line was not skipped", line);
        return;
    }
    TSubnetInputs inputs;
    std::string formError;
    if (fields.size() == 2) {
        inputs.Address = fields[0];
        inputs.DottedMaskMode = fields[1][0] != '/';
        (inputs.DottedMaskMode ? inputs.Mask : inputs.MaskLength) =
            inputs.DottedMaskMode ? fields[1] : fields[1].substr(1);
    } else if (fields.size() == 1 && fields[0].find('/') != std::string::npos) {
        const std::size_t slash = fields[0].find('/');
        inputs.Address = fields[0].substr(0, slash);
        const std::string mask = fields[0].substr(slash + 1);
        inputs.DottedMaskMode = mask.find('.') != std::string::npos;
        (inputs.DottedMaskMode ? inputs.Mask : inputs.MaskLength) = mask;
    } else {
        Check(result.Kind == TLineKind::Refused &&
                  result.Message.starts_with("Očekávána síť ve tvaru"),
              "a line of the wrong form was not refused", line, result.Message);
        return;
    }
    TSubnetForm form{inputs, {}};
    TFormCalculators calc;
    std::string refusal;
    bool computed = false;
    Run([&] { computed = ComputeAsWindow(form, calc, refusal); }, line);
    if (computed) {
        Check(result.Kind == TLineKind::Computed, "the window computed a refused line", line,
              result.Message);
        const TSubnetValues& v = result.Values;
        Check(v.Address == calc.NetCalc.NetworkAddress().AsDoubleWord() &&
                  v.Mask == calc.NetCalc.NetworkMask().AsDoubleWord() &&
                  v.Length == calc.NetCalc.NetworkMaskLength(),
              "stream line values", line);
        Check(form.Results.Network == DottedText(v.Network()) &&
                  form.Results.Broadcast == DottedText(v.Broadcast()) &&
                  form.Results.First == DottedText(v.First()) &&
                  form.Results.Last == DottedText(v.Last()) &&
                  form.Results.HostCount == std::to_string(v.HostCount()),
              "stream line results", line);
    } else {
        Check(result.Kind == TLineKind::Refused && result.Message == refusal, "stream line refusal",
              line, result.Message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckIntegerConversion(input);
    CheckDottedQuad(input);
    CheckAddressValue(input);
    CheckComputation(input);
    CheckEscapes(input);
    // The computation's fields one by one reach the parsers with shorter, denser texts.
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view field = input.substr(start, end - start);
        if (field.size() != input.size()) {
            CheckIntegerConversion(field);
            CheckDottedQuad(field);
        }
        CheckStreamLine(field);
        start = end + 1;
    }
    return 0;
}
