// --format: the results of the list operations, ranges, networks and --diff written in a
// device's configuration syntax (DeviceFormat.h).
#pragma once

#include <string_view>

#include "DeviceFormat.h"
#include "Output.h"
#include "SetOperation.h"

/// Writes the fewest networks of sets, IPv4 then IPv6, as command's device takes them.
void WriteDeviceSets(TOutput& out, const TDeviceCommand& command, const TFamilyRanges& sets);

/// Writes what changes a device loaded with the list oldList into one with newList's (the
/// networks each list merges into), and returns 0 when nothing changes, ExitDifferent when
/// something does; check writes nothing. A list refused raises Exception.
int WriteDeviceDiff(TOutput& out, const TDeviceCommand& command, std::string_view oldList,
                    std::string_view newList, bool check);
