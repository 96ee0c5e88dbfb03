// Fuzz target of the stream reader: each input is one line of a stream, IPv4 or IPv6. The
// reader must never raise; its operands are checked against a slow split into blank-separated
// fields, an IPv4 line's outcome against one computation as the window makes it (values, or
// the text it shows), an IPv6 line's against the C library's inet_pton and a slow reading of
// the prefix length; a range line's addresses are checked to be in order. Every outcome is
// then written in both output forms.
#include <arpa/inet.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Format.h"
#include "FuzzCheck.h"
#include "Operands.h"
#include "Output.h"
#include "Reference.h"
#include "SubnetComputation.h"

namespace {

// The outcome of an IPv6 line: its address by inet_pton, its length read digit by digit.
void CheckIp6Line(std::string_view line, const TSubnetInputs& inputs, const TStreamLine& result) {
    const std::string& address = inputs.Address;
    const std::string& mask = inputs.DottedMaskMode ? inputs.Mask : inputs.MaskLength;
    in6_addr bytes{};
    const bool valid = address.find('\0') == std::string::npos &&
                       inet_pton(AF_INET6, address.c_str(), &bytes) == 1;
    const std::string_view message = result.Message;
    if (!valid) {
        Check(result.Kind == TLineKind::Refused &&
                  (message.starts_with("Neplatná adresa IPv6: „") ||
                   (address.find('%') != std::string::npos &&
                    message.starts_with("Adresa IPv6 nesmí mít zónu: „"))),
              "an address inet_pton refuses was not refused as an address", line, message);
        return;
    }
    // Decimal digits only, leading zeros allowed, 0..128.
    const bool digits = !mask.empty() && mask.find_first_not_of("0123456789") == std::string::npos;
    const std::string significant =
        digits ? mask.substr(std::min(mask.find_first_not_of('0'), mask.size() - 1)) : "";
    const bool inRange = digits && significant.size() <= 3 && std::stoul(significant) <= 128;
    if (inputs.DottedMaskMode || mask.find(':') != std::string::npos) {
        Check(result.Kind == TLineKind::Refused && message.starts_with("Síť IPv6 se zadává jen"),
              "an IPv6 mask was not refused", line, message);
    } else if (!inRange) {
        Check(result.Kind == TLineKind::Refused &&
                  message.starts_with("Neplatná délka prefixu IPv6: „"),
              "a bad IPv6 prefix length was not refused", line, message);
    } else {
        std::uint8_t got[16];
        for (int i = 0; i < 8; ++i) {
            got[i] = static_cast<std::uint8_t>(result.Ip6Network.Address.High >> (56 - 8 * i));
            got[8 + i] = static_cast<std::uint8_t>(result.Ip6Network.Address.Low >> (56 - 8 * i));
        }
        Check(result.Kind == TLineKind::ComputedIp6 && std::memcmp(got, bytes.s6_addr, 16) == 0 &&
                  result.Ip6Network.Length == std::stoul(significant),
              "an IPv6 network was not read as inet_pton reads it", line, message);
    }
}

// Both output forms of the line, into /dev/null: the writers must stay in their buffers.
void WriteLine(const TStreamLine& result) {
    static TOutput out(open("/dev/null", O_WRONLY));
    if (result.Kind == TLineKind::Skipped)
        return;
    WriteStreamJson(out, result);
    WriteStreamRow(out, result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    TStreamLine result;
    Run([&] { ReadStreamLine(line, result); }, line);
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
    WriteLine(result);
    if (fields.empty() || fields[0][0] == '#') {
        Check(result.Kind == TLineKind::Skipped, "a blank or comment line was not skipped", line);
        return 0;
    }
    // A '-' without a '/': a range, its addresses in order, or refused.
    if (text.find('-') != std::string::npos && text.find('/') == std::string::npos) {
        Check(result.Kind == TLineKind::Refused ||
                  (result.Kind == TLineKind::Range && result.Range.First <= result.Range.Last) ||
                  (result.Kind == TLineKind::RangeIp6 &&
                   !(result.Ip6Range.Last < result.Ip6Range.First)),
              "a range line was not read as a range", line, result.Message);
        return 0;
    }
    TSubnetInputs inputs;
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
        return 0;
    }
    if (inputs.Address.find(':') != std::string::npos) {
        CheckIp6Line(line, inputs, result);
        return 0;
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
        Check(form.Results.Network == ReferenceDotted(v.Network()) &&
                  form.Results.Broadcast == ReferenceDotted(v.Broadcast()) &&
                  form.Results.First == ReferenceDotted(v.First()) &&
                  form.Results.Last == ReferenceDotted(v.Last()) &&
                  form.Results.HostCount == std::to_string(v.HostCount()),
              "stream line results", line);
    } else {
        Check(result.Kind == TLineKind::Refused && result.Message == refusal, "stream line refusal",
              line, result.Message);
    }
    return 0;
}
