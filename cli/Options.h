// The options and operands of sitomer-cli, read into the command they ask for.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DeviceFormat.h"
#include "HostReservation.h"
#include "Record.h"
#include "SetOperation.h"

/// How a set result is written: its fewest networks, its ranges FIRST-LAST (a single address
/// alone), or every address, one a line.
enum class TSetShape { Networks, Ranges, Addresses };

/// What the questions of lists write of a result: its sizes instead of it, and its shape.
struct TAnswerForm {
    bool Count = false; ///< the sizes of the result instead of it
    TSetShape Shape = TSetShape::Networks;
};

/// The options only --grep takes; what else it reads (the files, --json, --check, --count) is
/// the command's own.
struct TGrepOptions {
    std::string_view List; ///< the list's name ("-": standard input)
    bool Invert = false;   ///< select the lines without any address covered
    bool Label = false;    ///< after each line, the most specific entry of each address covered
    enum { Auto, Always, Never } Names = Auto; ///< file names before lines; Auto: when several
};

/// What the IPv6 helpers are asked: --nat64, --6to4, --mapped, --teredo, --eui64, --ula and
/// --random, with their options.
struct TIp6Command {
    enum THelper { None, Nat64, SixToFour, Mapped, Teredo, Eui64, UniqueLocal, Random };
    THelper Helper = None;
    std::string_view Nat64Prefix;  ///< --nat64-prefix, or empty for 64:ff9b::/96
    std::string_view UlaTime;      ///< --ula-time, or empty for now
    std::string_view UlaId;        ///< --ula-id, or empty for this machine's
    std::string_view RandomCount;  ///< N of --random
    std::string_view RandomLength; ///< --length, or empty for addresses
    bool Distinct = false;         ///< --distinct
    bool Private = false;          ///< --private
};

/// What the command line asks for.
struct TCommand {
    bool Json = false;
    bool Check = false; ///< nothing is written: the exit status alone answers
    std::optional<TFieldList> Fields;
    enum TOperation {
        Compute,
        Split,
        Plan,
        Stream,
        Sets,
        Grep, ///< --grep
        Diff,
        Overlaps,
        Ptr,       ///< --ptr
        Lookup,    ///< --lookup
        Ip6Helper, ///< TIp6Command
    };
    TOperation Operation = Compute;
    TAnswerForm Answer;        ///< --count, --ranges, --addresses
    std::string_view Argument; ///< N of --split, the list of --plan
    std::string_view PlanFile; ///< the file of --plan-file, or empty
    std::vector<std::string_view> Operands;
    TListSources Lists;           ///< of --merge, --exclude, --intersect
    TGrepOptions GrepOptions;     ///< of --grep
    TDeviceCommand Device;        ///< --format and its options
    bool ReverseZones = false;    ///< --reverse-zones: the zones of the result
    std::string_view PtrTemplate; ///< the template of --ptr
    std::string_view LookupList;  ///< the list of --lookup
    /// --reserve: whose addresses an IPv4 network keeps, for one computation and --plan.
    THostReservation Reserve = THostReservation::Standard;
    TIp6Command Ip6; ///< of the IPv6 helpers
};

/// What the command line comes to: the command to run, --help or --version to be answered at
/// once, or a usage error and its reason (Czech; the user's text in it as given, to be made
/// safe for a terminal where it is shown).
struct TCommandReading {
    enum { Run, Help, Version, FieldNames, Refused } Outcome; ///< FieldNames: --fields help
    std::string Reason;                                       ///< of Refused
};

/// Reads arguments (those after the program's name) into command, writing nothing.
TCommandReading ReadCommandLine(std::span<const char* const> arguments, TCommand& command);

/// Reads arguments (those after the program's name) into command. Returns the exit status
/// when the command line ends here: --help and --version written (0), or a usage error
/// written (2); nullopt when command is to be run.
std::optional<int> ReadCommand(std::span<const char* const> arguments, TCommand& command);
