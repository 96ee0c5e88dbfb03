// Where the results of a run go: the table, JSON objects, or their chosen fields. A run hands
// each result here, and this one place writes it in the form the command asks for.
#pragma once

#include <cstddef>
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

// The results of a run, in the table or as records (Record.h): JSON objects or chosen fields;
// and where trouble that lets the run go on is reported.
class TResults {
public:
    TResults(const TCommand& command, TOutput& out)
        : FOut(out), FReporter(command.Check), FTable(!command.Json && !command.Fields) {
        if (command.Fields)
            FFields = *command.Fields;
    }

    TOutput& Out() noexcept { return FOut; }

    /// A result of a kind of its own: row(out) writes it in the table, keys(record) puts its
    /// keys into its record.
    template <class Row, class Keys> void Write(const Row& row, const Keys& keys) {
        if (FTable) {
            row(FOut);
        } else {
            TRecord record(FOut, Fields());
            keys(record);
            record.End();
        }
    }
    /// What the table alone shows: a header above its rows, or a table whose rows are
    /// written together (their records by Record).
    template <class Table> void TableOnly(const Table& table) {
        if (FTable)
            table(FOut);
    }
    /// A record of keys(record) that the table shows in another way (TableOnly's).
    template <class Keys> void Record(const Keys& keys) {
        if (!FTable) {
            TRecord record(FOut, Fields());
            keys(record);
            record.End();
        }
    }

    /// One computation: the window's rows, or the network's record.
    void Computed(const TIp4Network& subnet, THostReservation reserve) {
        if (FTable)
            WriteTable(FOut, subnet, reserve);
        else
            WriteSubnetRecord(FOut, subnet, Fields(), reserve);
    }
    void Computed(const TIp6Network& network) {
        if (FTable)
            WriteTable(FOut, network);
        else
            WriteSubnetRecord(FOut, network, Fields());
    }
    /// A subnet of a split, or a network of a set result, under WriteSplitHeader's header.
    template <class TNetwork> void Subnet(const TNetwork& subnet) {
        if (FTable)
            WriteSplitRow(FOut, subnet);
        else
            WriteSubnetRecord(FOut, subnet, Fields());
    }
    /// An entry of a plan, under WritePlanHeader's header of nameWidth.
    void Planned(const TPlanEntry& entry, std::string_view name, std::size_t nameWidth,
                 THostReservation reserve) {
        if (FTable)
            WritePlanRow(FOut, entry, name, nameWidth, reserve);
        else
            WritePlanRecord(FOut, entry, Fields(), name, reserve);
    }
    void Planned(const TIp6PlanEntry& entry, std::string_view name, std::size_t nameWidth) {
        if (FTable)
            WritePlanRow(FOut, entry, name, nameWidth);
        else
            WritePlanRecord(FOut, entry, Fields(), name);
    }
    /// The results of one line of a stream.
    void Streamed(const TStreamLine& line) {
        if (FTable)
            WriteStreamRow(FOut, line);
        else
            WriteStreamRecords(FOut, line, Fields());
    }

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
inline TIp4Network NetworkOfRange(std::uint32_t network, std::uint32_t length) noexcept {
    return SubnetOf(network, length);
}
inline TIp6Network NetworkOfRange(const TIp6Address& network, std::uint32_t length) noexcept {
    return {network, length};
}
