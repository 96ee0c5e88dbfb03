// --merge, --exclude and --intersect: the fewest networks of a set operation on lists, or
// the result's sizes, ranges or addresses.
#include "DeviceOutput.h"
#include "Report.h"
#include "ReverseOutput.h"
#include "Runs.h"
#include "SetOperation.h"
#include "SetResult.h"

int RunSets(const TCommand& command, TResults& results) {
    const TFamilyRanges sets = CombineLists(command.Lists);
    if (command.Check)
        return 0;
    if (command.ReverseZones)
        WriteReverseZones(results, sets);
    else if (command.Device.Device)
        WriteDeviceSets(results.Out(), command.Device, sets);
    else
        WriteSetResult(results, command.Answer, sets);
    return Finish(results.Out(), 0);
}
