// --merge, --exclude and --intersect: the fewest networks of a set operation on lists.
#include "Report.h"
#include "Runs.h"
#include "SetOperation.h"

int RunSets(const TCommand& command, TResults& results) {
    const TAddressSets sets = CombineLists(command.Lists);
    if (command.Check)
        return 0;
    for (const TIp4Range& range : sets.Ipv4) {
        if (results.Out().Stopped())
            break;
        WriteNetworks(results, range);
    }
    for (const TIp6Range& range : sets.Ipv6) {
        if (results.Out().Stopped())
            break;
        WriteNetworks(results, range);
    }
    return Finish(results.Out(), 0);
}
