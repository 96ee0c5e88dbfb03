// The runs of sitomer-cli, one an operation: each reads what it needs of the command, writes
// its results and returns the exit status; a refusal raises Exception with its message.
#pragma once

#include <string_view>
#include <vector>

#include "Options.h"
#include "Results.h"
#include "SubnetComputation.h"

int RunCompute(const TCommand& command, TResults& results);
int RunSplit(const TCommand& command, TResults& results);
int RunPlan(const TCommand& command, TResults& results);
int RunSets(const TCommand& command, TResults& results);
int RunStream(const TCommand& command, TResults& results);

/// NETWORK as one operand or two; a single operand without a '/' raises its message.
TNetworkText NetworkOf(const std::vector<std::string_view>& operands);

/// The IPv4 network of text as the window computes it; a refusal raises the text the window
/// shows for it.
TSubnetValues NetworkValues(const TNetworkText& text);

/// The IPv6 network of text; a refusal raises its message.
TIp6Network Ip6NetworkOf(const TNetworkText& text);
