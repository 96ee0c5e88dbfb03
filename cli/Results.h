// Where the results of a run go: the table, JSON objects, or their chosen fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "AddressSets.h"
#include "Format.h"
#include "Operands.h"
#include "Options.h"
#include "Output.h"
#include "Record.h"
#include "Report.h"
#include "SubnetComputation.h"

// Where the results go: the table, or records (Record.h): JSON objects or chosen fields; and
// where trouble that lets the run go on is reported.
class TResults {
public:
    TResults(const TCommand& command, TOutput& out)
        : FOut(out), FReporter(command.Check), FTable(!command.Json && !command.Fields) {
        if (command.Fields)
            FFields = *command.Fields;
    }

    bool Table() const noexcept { return FTable; }
    TOutput& Out() noexcept { return FOut; }
    /// The fields to show, or null for JSON.
    TFieldList* Fields() noexcept { return FFields ? &*FFields : nullptr; }

    /// Reports trouble (TReporter) after what was written before it.
    void Report(std::string_view message) {
        FOut.Flush();
        FReporter.Report(message);
    }
    /// Trouble was reported.
    bool Trouble() const noexcept { return FReporter.Trouble(); }

private:
    TOutput& FOut;
    TReporter FReporter;
    bool FTable;
    std::optional<TFieldList> FFields;
};

// A network of a range, as its computation takes it.
inline TSubnetValues NetworkOfRange(std::uint32_t network, std::uint32_t length) noexcept {
    return SubnetOf(network, length);
}
inline TIp6Network NetworkOfRange(const TIp6Address& network, std::uint32_t length) noexcept {
    return {network, length};
}
