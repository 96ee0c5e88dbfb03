// --plan and --plan-file: a subnet for each request, largest first, then the free rest;
// around the networks of --exclude lists. A request's name is shown with its subnet.
#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "CommaList.h"
#include "DeviceFormat.h"
#include "Format.h"
#include "InputFile.h"
#include "LineReader.h"
#include "Operands.h"
#include "Report.h"
#include "Runs.h"
#include "SetOperation.h"
#include "SubnetOperations.h"
#include "SysUtils.h"

namespace {

// Where the requests of --plan-file were written: the file and the line of each request.
struct TPlanFile {
    std::string_view Name;
    std::vector<std::size_t> Lines;

    // message about request number (1 for the first), "NAME:LINE: message".
    std::string At(std::size_t request, std::string_view message) const {
        return fmt::format(FMT_COMPILE("{}:{}: {}"), Name, Lines[request - 1], message);
    }
};

// The requests of list by parse, their names to names; those of a plan file one by one, so
// that a refusal names the line of the request it refuses.
template <class TParse>
auto ParseRequests(std::string_view list, const TPlanFile* file, TParse parse,
                   TRequestNames& names) {
    if (!file)
        return parse(list, &names);
    if (list.empty())
        throw Exception(fmt::format(FMT_COMPILE("{}: Soubor nemá žádný požadavek."), file->Name));
    decltype(parse(list, &names)) requests;
    std::size_t request = 0;
    ReadCommaList(list, [&](std::string_view item) {
        ++request;
        try {
            const auto one = parse(item, &names);
            requests.insert(requests.end(), one.begin(), one.end());
        } catch (const Exception& e) {
            throw Exception(file->At(request, e.Message()));
        }
    });
    return requests;
}

// A plan is made whole before anything is printed, so a refusal prints nothing: the request
// that found no room, or the plan's entries (after its header in the table).
template <class TNetwork, class TRequest, class TPlanOf>
int ShowPlan(const TCommand& command, TResults& results, const TNetwork& network,
             const std::vector<TRequest>& requests, const TRequestNames& names, const TPlanOf& plan,
             void (*writeHeader)(TOutput&, std::size_t), const TPlanFile* file) {
    constexpr bool ip4 = std::is_same_v<TRequest, TPlanRequest>;
    if (plan.Unplaced) {
        const std::string message =
            UnplacedRequestMessage(network, requests, *plan.Unplaced, names);
        throw Exception(file ? file->At(plan.Unplaced->Request, message) : message);
    }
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
    const std::size_t nameWidth = PlanNameWidth(names);
    results.TableOnly([&](TOutput& out) { writeHeader(out, nameWidth); });
    for (const auto& entry : plan.Entries) {
        const std::string_view name = entry.Request == 0 ? "" : names[entry.Request - 1];
        if constexpr (ip4)
            results.Planned(entry, name, nameWidth, command.Reserve);
        else
            results.Planned(entry, name, nameWidth);
    }
    return Finish(results.Out(), 0);
}

// The addresses a plan leaves out: the lists of --exclude, merged.
TFamilyRanges UsedAddresses(const TCommand& command) {
    if (command.Lists.Excluded.empty())
        return {};
    TListSources used;
    used.Lists = command.Lists.Excluded;
    return CombineLists(used);
}

int RunIp6Plan(const TCommand& command, std::string_view list, const TPlanFile* file,
               const TIp6Network& network, TResults& results) {
    TRequestNames names;
    const std::vector<std::uint32_t> lengths =
        ParseRequests(list, file, ParseIp6PlanLengths, names);
    const TFamilyRanges used = UsedAddresses(command);
    return ShowPlan(command, results, network, lengths, names,
                    PlanIp6Subnets(network, lengths, used.Ipv6), WriteIp6PlanHeader, file);
}

// The requests of --plan-file as one list, the line of each noted in file.
std::string PlanFileList(TPlanFile& file) {
    const TInputFile input(file.Name, "Soubor");
    TLineReader lines(input.Fd(), file.Name, "Soubor");
    return PlanListOfFile(lines, file.Name, &file.Lines);
}

} // namespace

int RunPlan(const TCommand& command, TResults& results) {
    const TAddressEntry entry = EntryOf(command.Operands, NetworkPlace);
    TPlanFile planFile{command.PlanFile, {}};
    const TPlanFile* file = command.PlanFile.empty() ? nullptr : &planFile;
    const std::string fileList = file ? PlanFileList(planFile) : std::string();
    const std::string_view list = file ? std::string_view(fileList) : command.Argument;
    if (entry.Kind == TEntryKind::Ip6Network)
        return RunIp6Plan(command, list, file, entry.Ip6, results);
    const TIp4Network& network = entry.Ip4;
    TRequestNames names;
    const std::vector<TPlanRequest> requests = ParseRequests(list, file, ParsePlanRequests, names);
    // A provider gives no subnet of a length outside its own.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].Hosts == 0 && command.Reserve != THostReservation::Standard &&
            !AllowsLength(command.Reserve, requests[i].Length)) {
            const std::string message =
                "Požadavek č. " + std::to_string(i + 1) + ": " +
                ReservationLengthMessage(command.Reserve, requests[i].Length);
            throw Exception(file ? file->At(i + 1, message) : message);
        }
    }
    const TFamilyRanges used = UsedAddresses(command);
    return ShowPlan(command, results, network, requests, names,
                    PlanSubnets(network, requests, used.Ipv4, command.Reserve), WritePlanHeader,
                    file);
}
