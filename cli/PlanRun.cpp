// --plan and --plan-file: a subnet for each request, largest first, then the free rest;
// around the networks of --exclude lists.
#include <string>
#include <string_view>
#include <vector>

#include "DeviceFormat.h"
#include "Format.h"
#include "InputFile.h"
#include "LineReader.h"
#include "Operands.h"
#include "Report.h"
#include "Runs.h"
#include "SetOperation.h"
#include "SubnetOperations.h"

namespace {

// A plan is made whole before anything is printed, so a refusal prints nothing: the request
// that found no room, or the plan's entries (after its header in the table).
template <class TNetwork, class TRequest, class TPlanOf>
int ShowPlan(const TCommand& command, TResults& results, const TNetwork& network,
             const std::vector<TRequest>& requests, const TPlanOf& plan,
             void (*writeHeader)(TOutput&)) {
    if (plan.Unplaced)
        return Refuse(UnplacedRequestMessage(network, requests, *plan.Unplaced));
    if (command.Check)
        return 0;
    if (command.Device.Device) { // the requests' subnets, not the free rest
        TDeviceWriter device(results.Out(), command.Device);
        for (const auto& entry : plan.Entries)
            if (entry.Request != 0)
                device.Add(entry.Subnet);
        device.End();
        return Finish(results.Out(), 0);
    }
    if (results.Table())
        writeHeader(results.Out());
    for (const auto& entry : plan.Entries) {
        if (results.Table())
            WritePlanRow(results.Out(), entry);
        else
            WritePlanRecord(results.Out(), entry, results.Fields());
    }
    return Finish(results.Out(), 0);
}

// The addresses a plan leaves out: the lists of --exclude, merged.
TAddressSets UsedAddresses(const TCommand& command) {
    if (command.Lists.Excluded.empty())
        return {};
    TListSources used;
    used.Lists = command.Lists.Excluded;
    return CombineLists(used);
}

int RunIp6Plan(const TCommand& command, std::string_view list, const TIp6Network& network,
               TResults& results) {
    const std::vector<std::uint32_t> lengths = ParseIp6PlanLengths(list);
    const TAddressSets used = UsedAddresses(command);
    return ShowPlan(command, results, network, lengths, PlanIp6Subnets(network, lengths, used.Ipv6),
                    WriteIp6PlanHeader);
}

// The requests of --plan-file as one list.
std::string PlanFileList(std::string_view name) {
    const TInputFile file(name, "Soubor");
    TLineReader lines(file.Fd(), name, "Soubor");
    return PlanListOfFile(lines, name);
}

} // namespace

int RunPlan(const TCommand& command, TResults& results) {
    const TAddressEntry entry = EntryOf(command.Operands, NetworkPlace);
    const std::string fileList =
        command.PlanFile.empty() ? std::string() : PlanFileList(command.PlanFile);
    const std::string_view list = command.PlanFile.empty() ? command.Argument : fileList;
    if (entry.Kind == TEntryKind::Ip6Network)
        return RunIp6Plan(command, list, entry.Ip6, results);
    const TSubnetValues& network = entry.Ip4;
    const std::vector<TPlanRequest> requests = ParsePlanRequests(list);
    const TAddressSets used = UsedAddresses(command);
    return ShowPlan(command, results, network, requests, PlanSubnets(network, requests, used.Ipv4),
                    WritePlanHeader);
}
