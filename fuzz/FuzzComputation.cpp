// Fuzz target of the whole computation. Each input is split at its first three line breaks
// into the inputs of one computation: address, mode ("p..." for prefix length, anything else
// for dotted mask), mask, prefix length. The window's path (ComputeSubnet, through its two
// calculators) is compared with what the reference conversions say should happen, step by
// step; the numbers of the same computation (ComputeSubnetValues) must agree with it, values
// and refused texts alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Reference.h"
#include "SubnetComputation.h"
#include "SysUtils.h"

namespace {

bool Contiguous(std::uint32_t mask) {
    return (mask & (~mask >> 1)) == 0;
}

unsigned OnesCount(std::uint32_t mask) {
    unsigned count = 0;
    for (; mask != 0; mask <<= 1)
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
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
    Check(before == ReferenceResults(0xC0A80000, 24), "initial results", input);

    form.Inputs = {std::string(fields[0]), !fields[1].starts_with("p"), std::string(fields[2]),
                   std::string(fields[3])};
    const TSubnetInputs& in = form.Inputs;

    // What should happen, step by step: the mask, then the address.
    Raised want;
    bool rangeRefused = false;
    std::uint32_t mask = 0xFFFFFF00;
    unsigned length = 24;
    if (in.DottedMaskMode) {
        const TReferenceQuad parsed = ReferenceParseDottedQuad(in.Mask);
        if (parsed.Outcome.kind != Kind::None) {
            want = parsed.Outcome;
        } else if (!Contiguous(parsed.Value)) {
            want = {Kind::EIdException, "Invalid network mask."};
        } else {
            mask = parsed.Value;
            length = OnesCount(mask);
        }
    } else {
        const std::optional<std::int32_t> number = ReferenceStrToInt(in.MaskLength);
        if (!number) {
            want = {Kind::EConvertError, NotAnInteger(in.MaskLength)};
        } else if (*number < 1 || *number > 30) {
            rangeRefused = true;
        } else {
            length = static_cast<unsigned>(*number);
            mask = 0xFFFFFFFFu << (32 - length);
        }
    }
    std::uint32_t address = 0xC0A80000;
    if (want.kind == Kind::None && !rangeRefused) {
        const TReferenceQuad parsed = ReferenceParseDottedQuad(in.Address);
        if (parsed.Outcome.kind == Kind::None)
            address = parsed.Value;
        else
            want = parsed.Outcome;
    }
    const bool succeeded = want.kind == Kind::None && !rangeRefused;

    bool computed = false;
    const Raised outcome = Run([&] { computed = ComputeSubnet(form, NetCalc, NetCalc2); }, input);
    Check(outcome == want, "ComputeSubnet outcome", input, Describe(outcome));
    Check(computed == succeeded, "ComputeSubnet result", input);

    // The mask stays as far as it was accepted; the address changes only on success.
    Check(NetCalc.NetworkMask().AsDoubleWord() == mask && NetCalc.NetworkMaskLength() == length,
          "NetCalc mask afterwards", input, NetCalc.NetworkMask().AsString());
    Check(NetCalc.NetworkAddress().AsDoubleWord() == address, "NetCalc address afterwards", input,
          NetCalc.NetworkAddress().AsString());
    Check(NetCalc2.NetworkMaskLength() == 32 && NetCalc2.NetworkMask().AsDoubleWord() == 0xFFFFFFFF,
          "the scratch calculator's mask was touched", input);
    if (succeeded) {
        Check(form.Results == ReferenceResults(address, length), "results", input,
              form.Results.Network + " " + form.Results.Broadcast + " " + form.Results.HostCount);
        Check(NetCalc2.NetworkAddress().AsDoubleWord() == ((address & mask) | ~mask) - 1,
              "the scratch address does not hold the last host", input);
    } else {
        Check(form.Results == before, "results changed by a failed computation", input);
    }

    // The same computation as numbers: the window's values, or the text the window shows.
    const TNetworkText text{in.Address, in.DottedMaskMode,
                            in.DottedMaskMode ? in.Mask : in.MaskLength};
    TIp4Network values;
    std::string refusal;
    const bool valued = ComputeSubnetValues(text, values, refusal);
    Check(valued == succeeded, "ComputeSubnetValues result", input, refusal);
    if (succeeded) {
        Check(values == TIp4Network{address, mask, length}, "ComputeSubnetValues values", input);
    } else {
        const std::string shown =
            rangeRefused ? std::string(MaskRangeMessage) : ErrorBoxText(want.message);
        Check(refusal == shown, "ComputeSubnetValues refusal", input, refusal);
    }
    return 0;
}
