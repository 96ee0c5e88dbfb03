// One computation, as the window makes it, of an IPv4 or IPv6 network, or the networks of
// a range FIRST-LAST.
#include <cstdint>
#include <string>
#include <string_view>

#include "AddressText.h"
#include "Format.h"
#include "Questions.h"
#include "Report.h"
#include "Runs.h"
#include "SubnetComputation.h"

namespace {

int RunIp6Compute(const TCommand& command, const TIp6Network& network, TResults& results) {
    if (command.Check)
        return 0;
    if (results.Table())
        WriteTable(results.Out(), network);
    else
        results.Objects([&](TOutput& out) { WriteSubnetJson(out, network); });
    return Finish(results.Out(), 0);
}

// A single operand FIRST-LAST: the fewest networks that cover it, or their sizes.
int RunRange(const TCommand& command, TResults& results) {
    TAddressSets range;
    TIp4Range range4;
    TIp6Range range6;
    if (ReadRange(command.Operands[0], range4, range6) == TRangeFamily::Ipv6)
        range.Ipv6.push_back(range6);
    else
        range.Ipv4.push_back(range4);
    if (command.Check)
        return 0;
    WriteSetResult(results.Out(), command.Answer, range);
    return Finish(results.Out(), 0);
}

} // namespace

int RunCompute(const TCommand& command, TResults& results) {
    if (IsRangeOperand(command.Operands))
        return RunRange(command, results);
    const TNetworkText text = NetworkOf(command.Operands);
    if (IsIp6Network(text))
        return RunIp6Compute(command, Ip6NetworkOf(text), results);
    TSubnetForm form;
    form.Inputs = text.Inputs();
    TFormCalculators calc;
    std::string refusal;
    if (!ComputeAsWindow(form, calc, refusal))
        return Refuse(refusal);
    if (command.Check)
        return 0;

    const TIdNetworkCalculator& net = calc.NetCalc;
    const std::uint32_t address = net.NetworkAddress().AsDoubleWord();
    const std::uint32_t mask = net.NetworkMask().AsDoubleWord();
    if (results.Table())
        WriteTable(results.Out(), form.Results, address, mask);
    else
        results.Objects([&](TOutput& out) {
            WriteSubnetJson(out, TSubnetValues{address, mask, net.NetworkMaskLength()});
        });
    return Finish(results.Out(), 0);
}
