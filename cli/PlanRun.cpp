// --plan and --plan-file: a subnet for each request, largest first, then the free rest;
// around the networks of --exclude lists.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
    constexpr bool ip4 = std::is_same_v<TRequest, TPlanRequest>;
    if (plan.Unplaced)
        return Refuse(UnplacedRequestMessage(network, requests, *plan.Unplaced));
    if (command.Check)
        return 0;
    if (results.Table())
        writeHeader(results.Out());
    for (const auto& entry : plan.Entries) {
        if constexpr (ip4) {
            if (results.Table())
                WritePlanRow(results.Out(), entry, command.Reserve);
            else
                WritePlanRecord(results.Out(), entry, results.Fields(), command.Reserve);
        } else if (results.Table()) {
            WritePlanRow(results.Out(), entry);
        } else {
            WritePlanRecord(results.Out(), entry, results.Fields());
        }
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
    // A provider gives no subnet of a length outside its own.
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (requests[i].Hosts == 0 && command.Reserve != THostReservation::Standard &&
            !AllowsLength(command.Reserve, requests[i].Length))
            return Refuse("Požadavek č. " + std::to_string(i + 1) + ": " +
                          ReservationLengthMessage(command.Reserve, requests[i].Length));
    const TAddressSets used = UsedAddresses(command);
    return ShowPlan(command, results, network, requests,
                    PlanSubnets(network, requests, used.Ipv4, command.Reserve), WritePlanHeader);
}
