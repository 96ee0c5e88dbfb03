#include "SubnetComputation.h"

#include <charconv>

#include "Dialogs.h"

namespace {

std::string UnsignedText(std::uint32_t value) {
    char buffer[10];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

// Dotted and grouped binary text of value, through the scratch calculator's address.
void Describe(TIdNetworkCalculator& NetCalc2, std::uint32_t value, std::string& dotted,
              std::string& binary) {
    TIpProperty& scratch = NetCalc2.NetworkAddress();
    scratch.SetAsDoubleWord(value);
    dotted = scratch.AsString();
    binary = GroupBinary(scratch.AsBinaryString());
}

} // namespace

bool ComputeSubnet(TSubnetForm& form, TIdNetworkCalculator& NetCalc, TIdNetworkCalculator& NetCalc2) {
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

    TSubnetResults r;
    r.Address = NetCalc.NetworkAddress().AsString();
    r.AddressBinary = GroupBinary(NetCalc.NetworkAddress().AsBinaryString());
    r.Mask = NetCalc.NetworkMask().AsString();
    r.MaskBinary = GroupBinary(NetCalc.NetworkMask().AsBinaryString());
    Describe(NetCalc2, network, r.Network, r.NetworkBinary);
    Describe(NetCalc2, broadcast, r.Broadcast, r.BroadcastBinary);
    Describe(NetCalc2, first, r.First, r.FirstBinary);
    Describe(NetCalc2, last, r.Last, r.LastBinary);
    r.HostCount = NetCalc.NetworkMaskLength() < 31 ? UnsignedText(~mask - 1) : "0";
    r.MaskLength = UnsignedText(NetCalc.NetworkMaskLength());
    form.Results = std::move(r);
    return true;
}

std::string GroupBinary(std::string_view text) {
    const auto group = [text](std::size_t start) {
        return start < text.size() ? text.substr(start, 8) : std::string_view();
    };
    std::string grouped;
    grouped.reserve(44);
    grouped.append(group(0)).append(" . ").append(group(8)).append(" . ");
    grouped.append(group(16)).append(" . ").append(group(24));
    return grouped;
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
        if ((n & 7) == 7) entries.push_back({"-", 0});
    }
    return entries;
}
