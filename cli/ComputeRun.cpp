// One computation, as the window makes it, of an IPv4 or IPv6 network, or the networks of
// a range FIRST-LAST.
#include "AddressText.h"
#include "Format.h"
#include "Report.h"
#include "Runs.h"

int RunCompute(const TCommand& command, TResults& results) {
    const TAddressEntry entry = EntryOf(command.Operands, OperandsPlace);
    if (command.Check)
        return 0;
    switch (entry.Kind) {
    case TEntryKind::Ip4Network:
        if (results.Table())
            WriteTable(results.Out(), entry.Ip4);
        else
            WriteSubnetRecord(results.Out(), entry.Ip4, results.Fields());
        break;
    case TEntryKind::Ip6Network:
        if (results.Table())
            WriteTable(results.Out(), entry.Ip6);
        else
            WriteSubnetRecord(results.Out(), entry.Ip6, results.Fields());
        break;
    case TEntryKind::Ip4Range: // the fewest networks that cover it
        WriteNetworks(results, entry.Range4);
        break;
    case TEntryKind::Ip6Range:
        WriteNetworks(results, entry.Range6);
        break;
    }
    return Finish(results.Out(), 0);
}
