#include "SubnetComputation.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "Dialogs.h"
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

} // namespace

bool ComputeSubnet(TSubnetForm& form, TIdNetworkCalculator& NetCalc,
                   TIdNetworkCalculator& NetCalc2) {
    const TSubnetInputs& in = form.Inputs;
    if (in.DottedMaskMode) {
        NetCalc.NetworkMask().SetAsString(in.Mask);
    } else {
        const std::int32_t length = StrToInt(in.MaskLength);
        if (length > 30 || length < 1) {
            MessageDlg(std::string(MaskRangeMessage), TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
            return false;
        }
        NetCalc.SetNetworkMaskLength(static_cast<std::uint32_t>(length));
    }
    NetCalc.NetworkAddress().SetAsString(in.Address);

    const std::uint32_t mask = NetCalc.NetworkMask().AsDoubleWord();
    const std::uint32_t address = NetCalc.NetworkAddress().AsDoubleWord();
    // Unsigned 32-bit arithmetic, wrapping on purpose (mask /32 gives first = network + 1).
    const std::uint32_t network = address & mask;
    const std::uint32_t broadcast = network + ~mask;
    const std::uint32_t first = network + 1;
    const std::uint32_t last = network + ~mask - 1;

    const TAddressText addressText(NetCalc.NetworkAddress());
    const TAddressText maskText(NetCalc.NetworkMask());
    const TAddressText networkText = Describe(NetCalc2, network);
    const TAddressText broadcastText = Describe(NetCalc2, broadcast);
    const TAddressText firstText = Describe(NetCalc2, first);
    const TAddressText lastText = Describe(NetCalc2, last);
    const std::uint32_t length = NetCalc.NetworkMaskLength();

    TSubnetResults& r = form.Results;
    addressText.WriteTo(r.Address, r.AddressBinary);
    maskText.WriteTo(r.Mask, r.MaskBinary);
    networkText.WriteTo(r.Network, r.NetworkBinary);
    broadcastText.WriteTo(r.Broadcast, r.BroadcastBinary);
    firstText.WriteTo(r.First, r.FirstBinary);
    lastText.WriteTo(r.Last, r.LastBinary);
    AssignUnsigned(r.HostCount, length < 31 ? ~mask - 1 : 0);
    AssignUnsigned(r.MaskLength, length);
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
    std::string dialogText;
    const TMessagePresenter previous = SetMessagePresenter(
        [&dialogText](const std::string& Msg, TMsgDlgType, TMsgDlgBtn) { dialogText = Msg; });
    bool computed = false;
    try {
        computed = ComputeSubnet(form, Calculators.NetCalc, Calculators.NetCalc2);
        Refusal = dialogText;
    } catch (const Exception& e) {
        Refusal = ErrorBoxText(e.Message());
    }
    SetMessagePresenter(previous);
    return computed;
}
