#include "Runs.h"

#include <optional>
#include <string>

#include "AddressText.h"
#include "SysUtils.h"

TNetworkText NetworkOf(const std::vector<std::string_view>& operands) {
    if (operands.size() == 2)
        return NetworkOperands(operands[0], operands[1]);
    const std::optional<TNetworkText> network = NetworkOperand(operands[0]);
    if (!network)
        throw Exception(NetworkFormMessage(operands[0]));
    return *network;
}

TSubnetValues NetworkValues(const TNetworkText& text) {
    TSubnetValues values;
    std::string refusal;
    if (!ComputeSubnetValues(text, values, refusal))
        throw Exception(std::move(refusal));
    return values;
}

TIp6Network Ip6NetworkOf(const TNetworkText& text) {
    TIp6Network network;
    std::string refusal;
    if (!ReadIp6Network(text, network, refusal))
        throw Exception(std::move(refusal));
    return network;
}
