#include "SubnetComputation.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "AddressBits.h"
#include "SysUtils.h"

namespace {

// Longest grouped text: 32 binary digits and three " . ".
constexpr std::size_t GroupedCapacity = 41;

// Writes GroupBinary(text) into out (room for GroupedCapacity); returns its length.
std::size_t GroupInto(char* out, std::string_view text) noexcept {
    if (text.size() >= 32) { // every address text: fixed-size copies only
        for (int group = 0; group < 4; ++group) {
            std::memcpy(out + 11 * group, text.data() + 8 * group, 8);
            if (group < 3)
                std::memcpy(out + 11 * group + 8, " . ", 3);
        }
        return GroupedCapacity;
    }
    std::size_t length = 0;
    for (std::size_t start = 0; start < 32; start += 8) {
        if (start > 0) {
            std::memcpy(out + length, " . ", 3);
            length += 3;
        }
        if (start < text.size()) {
            const std::size_t count = std::min<std::size_t>(8, text.size() - start);
            std::memcpy(out + length, text.data() + start, count);
            length += count;
        }
    }
    return length;
}

// The dotted and grouped binary texts of one value, kept on the stack until every input
// was accepted and the results may be written.
struct TAddressText {
    char Dotted[16];
    std::size_t DottedLength = 0;
    char Grouped[GroupedCapacity];
    std::size_t GroupedLength = 0;

    explicit TAddressText(const TIpProperty& value) noexcept {
        const std::string& dotted = value.AsString();
        DottedLength = std::min(dotted.size(), sizeof Dotted);
        std::memcpy(Dotted, dotted.data(), DottedLength);
        GroupedLength = GroupInto(Grouped, value.AsBinaryString());
    }

    // Assigning into the existing strings reuses their buffers from the previous computation.
    void WriteTo(std::string& dotted, std::string& grouped) const {
        dotted.assign(Dotted, DottedLength);
        if (GroupedLength == GroupedCapacity) { // the usual case: a fixed-size copy
            grouped.resize(GroupedCapacity);
            std::memcpy(grouped.data(), Grouped, GroupedCapacity);
        } else {
            grouped.assign(Grouped, GroupedLength);
        }
    }
};

// The texts of value, made through the scratch calculator's address.
TAddressText Describe(TIdNetworkCalculator& NetCalc2, std::uint32_t value) {
    TIpProperty& scratch = NetCalc2.NetworkAddress();
    scratch.SetAsDoubleWord(value);
    return TAddressText(scratch);
}

void AssignUnsigned(std::string& out, std::uint32_t value) {
    char buffer[10];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.assign(buffer, end);
}

std::string UnsignedText(std::uint32_t value) {
    std::string text;
    AssignUnsigned(text, value);
    return text;
}

// The prefix length of the prefix mode: StrToInt(text), raising EConvertError when it is no
// integer; false for a number outside 1..30.
bool ReadPrefixLength(std::string_view text, std::uint32_t& length) {
    const std::int32_t number = StrToInt(text);
    if (!IsPrefixLengthInRange(number))
        return false;
    length = static_cast<std::uint32_t>(number);
    return true;
}

// The numbers of one computation, raising what the window's path raises; false for a prefix
// length outside 1..30. The dotted mask is refused by the calculator's own rule.
bool ComputeValues(const TNetworkText& text, TIp4Network& values) {
    std::uint32_t mask = 0, length = 0;
    if (text.DottedMaskMode) {
        mask = ParseDottedQuad(text.Mask);
        const int ones = ContiguousMaskLength(mask);
        if (ones < 0)
            RaiseInvalidNetworkMask();
        length = static_cast<std::uint32_t>(ones);
    } else {
        if (!ReadPrefixLength(text.Mask, length))
            return false;
        mask = MaskOfLength(length);
    }
    values = {ParseDottedQuad(text.Address), mask, length};
    return true;
}

// Runs compute, which returns false for a prefix length outside 1..30, and gives the text
// the window shows when it refuses: its error box's text for an error raised, else its
// dialog's.
template <class Compute> bool CatchRefusal(Compute compute, std::string& Refusal) {
    try {
        if (compute())
            return true;
        Refusal = MaskRangeMessage;
    } catch (const Exception& e) {
        Refusal = ErrorBoxText(e.Message());
    }
    return false;
}

} // namespace

TSubnetInputs TNetworkText::Inputs() const {
    TSubnetInputs inputs;
    inputs.Address = Address;
    inputs.DottedMaskMode = DottedMaskMode;
    (DottedMaskMode ? inputs.Mask : inputs.MaskLength) = Mask;
    return inputs;
}

bool ComputeSubnetValues(const TNetworkText& text, TIp4Network& values, std::string& Refusal) {
    return CatchRefusal([&] { return ComputeValues(text, values); }, Refusal);
}

bool ComputeSubnet(TSubnetForm& form, TIdNetworkCalculator& NetCalc,
                   TIdNetworkCalculator& NetCalc2) {
    const TSubnetInputs& in = form.Inputs;
    if (in.DottedMaskMode) {
        // The calculator refuses a mask that is not contiguous, and keeps its previous one.
        NetCalc.NetworkMask().SetAsString(in.Mask);
    } else {
        std::uint32_t length = 0;
        if (!ReadPrefixLength(in.MaskLength, length))
            return false;
        NetCalc.SetNetworkMaskLength(length);
    }
    NetCalc.NetworkAddress().SetAsString(in.Address);

    const TIp4Network values{NetCalc.NetworkAddress().AsDoubleWord(),
                             NetCalc.NetworkMask().AsDoubleWord(), NetCalc.NetworkMaskLength()};
    const TAddressText addressText(NetCalc.NetworkAddress());
    const TAddressText maskText(NetCalc.NetworkMask());
    const TAddressText networkText = Describe(NetCalc2, values.Network());
    const TAddressText broadcastText = Describe(NetCalc2, values.Broadcast());
    const TAddressText firstText = Describe(NetCalc2, values.First());
    const TAddressText lastText = Describe(NetCalc2, values.Last());

    TSubnetResults& r = form.Results;
    addressText.WriteTo(r.Address, r.AddressBinary);
    maskText.WriteTo(r.Mask, r.MaskBinary);
    networkText.WriteTo(r.Network, r.NetworkBinary);
    broadcastText.WriteTo(r.Broadcast, r.BroadcastBinary);
    firstText.WriteTo(r.First, r.FirstBinary);
    lastText.WriteTo(r.Last, r.LastBinary);
    AssignUnsigned(r.HostCount, values.HostCount());
    AssignUnsigned(r.MaskLength, values.Length);
    return true;
}

std::string GroupBinary(std::string_view text) {
    char grouped[GroupedCapacity];
    return {grouped, GroupInto(grouped, text)};
}

std::vector<TMaskMenuEntry> BuildMaskMenu(TIdNetworkCalculator& NetCalc2) {
    std::vector<TMaskMenuEntry> entries;
    entries.reserve(16);
    for (std::uint32_t n = 16; n <= 30; ++n) {
        NetCalc2.SetNetworkMaskLength(n);
        std::string caption = NetCalc2.NetworkMask().AsString();
        caption.append("/").append(UnsignedText(n)).append(" - pocet IP: ");
        caption.append(UnsignedText(~NetCalc2.NetworkMask().AsDoubleWord() - 1));
        entries.push_back({std::move(caption), static_cast<int>(n)});
        if ((n & 7) == 7)
            entries.push_back({"-", 0});
    }
    return entries;
}

void ApplyStoredSettings(TIdNetworkCalculator& NetCalc, TIdNetworkCalculator& NetCalc2) {
    NetCalc.NetworkMask().SetAsString("255.255.0.0");
    NetCalc.SetNetworkMaskLength(16);
    NetCalc2.NetworkMask().SetAsString("255.255.255.255");
}

bool ComputeAsWindow(TSubnetForm& form, TFormCalculators& Calculators, std::string& Refusal) {
    return CatchRefusal(
        [&] { return ComputeSubnet(form, Calculators.NetCalc, Calculators.NetCalc2); }, Refusal);
}
