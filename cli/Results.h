// Where the results of a run go: the table, JSON objects, or their chosen fields.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "AddressSets.h"
#include "Fields.h"
#include "Format.h"
#include "Operands.h"
#include "Options.h"
#include "Output.h"
#include "SubnetComputation.h"

// Where the results go: the table, JSON objects, or their chosen fields (made from the
// objects, written first to a scratch text).
class TResults {
public:
    TResults(const TCommand& command, TOutput& out)
        : FOut(out), FFields(command.Fields ? &*command.Fields : nullptr),
          FTable(!command.Json && !command.Fields) {
        if (FFields)
            FScratch = std::make_unique<TOutput>();
    }

    bool Table() const noexcept { return FTable; }
    TOutput& Out() noexcept { return FOut; }

    /// write(TOutput&) writes JSON objects: to the output, or as the fields of each.
    template <class TWrite> void Objects(TWrite&& write, const TStreamLine* line = nullptr) {
        if (!FFields) {
            write(FOut);
            return;
        }
        write(*FScratch);
        const bool refused = line && line->Kind == TLineKind::Refused;
        const std::string_view message = refused ? line->Message : std::string_view();
        WriteFields(FOut, *FFields, FScratch->Text(), line ? &line->Input : nullptr,
                    refused ? &message : nullptr);
        FScratch->Clear();
    }

private:
    TOutput& FOut;
    const TFieldList* FFields;
    bool FTable;
    std::unique_ptr<TOutput> FScratch;
};

// A network of a range, as its computation takes it.
inline TSubnetValues NetworkOfRange(std::uint32_t network, std::uint32_t length) noexcept {
    return SubnetOf(network, length);
}
inline TIp6Network NetworkOfRange(const TIp6Address& network, std::uint32_t length) noexcept {
    return {network, length};
}
