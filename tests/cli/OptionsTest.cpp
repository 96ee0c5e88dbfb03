// The option reader: the command a command line makes, field by field, and the one refusal
// of each line it refuses.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Options.h"

namespace {

// Two table-driven tests turn argument lists into strings through Read and compare each with the
// string its row expects. Read passes the words to ReadCommandLine and makes one string of the
// result: the command as Described writes it, a fixed word or two for help, version and field
// names, or "refused: " with the reason. Described lists only what is set, with Joined for the
// list fields, so a row also fails on a described field it does not expect. A field of TCommand
// that Described does not write is not checked here, so a new option needs a line there as well as
// a row.
std::string Joined(const std::vector<std::string_view>& names) {
    std::string joined;
    // joined is still empty at the first name, so the comma stands only between names: "f" and "g"
    // give "f,g", and a list of one gives the name alone.
    for (const std::string_view name : names)
        joined.append(joined.empty() ? "" : ",").append(name);
    return joined;
}

// What command asks for, the fields that differ from a plain computation only:
// "Split json argument=26 operands=10.0.0.0/8".
std::string Described(const TCommand& c) {
    // Indexed by the value of c.Operation, so the names must stand in the order of the
    // enumerators. An operation added to the enumeration needs its name at the same place here, or
    // the index picks a wrong name or runs past the end.
    static const char* const operations[] = {"Compute", "Split",  "Plan",     "Stream",
                                             "Sets",    "Grep",   "Diff",     "Overlaps",
                                             "Ptr",     "Lookup", "Ip6Helper"};
    // The words follow in the order of the calls below, not in that of the command line: "--grep l
    // -cvH f g" is described as "Grep count operands=f,g grep=l invert with-filename". Moving a
    // call changes the strings the rows expect.
    std::string d = operations[c.Operation];
    // Writes the name alone, so a field with a value passed through here shows that it is set but
    // not to what.
    const auto flag = [&](bool set, const char* name) {
        if (set)
            d.append(" ").append(name);
    };
    // An empty value adds nothing, so an option left out and one that stored an empty text are
    // described alike.
    const auto text = [&](std::string_view value, const char* name) {
        if (!value.empty())
            d.append(" ").append(name).append("=").append(value);
    };
    const auto names = [&](const std::vector<std::string_view>& values, const char* name) {
        if (!values.empty())
            d.append(" ").append(name).append("=").append(Joined(values));
    };
    flag(c.Json, "json");
    flag(c.Check, "check");
    // Only the presence of the field list is described. Which names it holds does not show, so
    // "--fields file,matched" and "--fields a.file,b.line,relation" both add just "fields".
    flag(c.Fields.has_value(), "fields");
    flag(c.Answer.Count, "count");
    // Two shapes have a word. A command of any other shape gets neither, as "--merge" alone gives
    // plain "Sets".
    flag(c.Answer.Shape == TSetShape::Ranges, "ranges");
    flag(c.Answer.Shape == TSetShape::Addresses, "addresses");
    text(c.Argument, "argument");
    text(c.PlanFile, "plan-file");
    names(c.Operands, "operands");
    // For the set operation the positional words show twice, as operands and as lists: "a
    // --exclude b" gives "operands=a lists=a exclude=b". Under --plan the operand is a network,
    // and the row with --exclude expects no "lists".
    names(c.Lists.Lists, "lists");
    names(c.Lists.Excluded, "exclude");
    names(c.Lists.Intersected, "intersect");
    text(c.GrepOptions.List, "grep");
    flag(c.GrepOptions.Invert, "invert");
    flag(c.GrepOptions.Label, "label");
    // Always and Never each have a word; a command with neither option gets none, which keeps the
    // three settings apart in the expected strings.
    flag(c.GrepOptions.Names == TGrepOptions::Always, "with-filename");
    flag(c.GrepOptions.Names == TGrepOptions::Never, "no-filename");
    // The format itself is not written, only that there is one: "--format nft" and "--format ios"
    // both add "format", so these rows do not tell one from the other.
    flag(c.Device.Device.has_value(), "format");
    text(c.Device.Name, "name");
    text(c.Device.Table, "table");
    flag(c.Device.Destination, "destination");
    flag(c.Device.Deny, "deny");
    flag(c.ReverseZones, "reverse-zones");
    text(c.PtrTemplate, "ptr");
    text(c.LookupList, "lookup");
    // Standard, the rule without the option, adds no word, and the others share one: the row with
    // "--reserve azure" expects just "reserve".
    flag(c.Reserve != THostReservation::Standard, "reserve");
    // The number is the value of the TIp6Command enumerator, which the rows expect as helper1 for
    // --nat64, helper6 for --ula and helper7 for --random. Reordering that enumeration changes
    // these strings. The temporary string lives until the call ends, and flag has copied its text
    // by then.
    flag(c.Ip6.Helper != TIp6Command::None, ("helper" + std::to_string(c.Ip6.Helper)).c_str());
    text(c.Ip6.Nat64Prefix, "nat64-prefix");
    // Described as text and tested for emptiness, not for zero, so "--ula-time 0" still shows as
    // "ula-time=0" and differs from a line without the option.
    text(c.Ip6.UlaTime, "ula-time");
    text(c.Ip6.UlaId, "ula-id");
    text(c.Ip6.RandomCount, "random");
    text(c.Ip6.RandomLength, "length");
    flag(c.Ip6.Distinct, "distinct");
    flag(c.Ip6.Private, "private");
    return d;
}

// What reading arguments comes to: the command described, "help", "version", or the refusal.
std::string Read(std::initializer_list<const char*> arguments) {
    // Copies the pointers, not the characters. Those are string literals in the tables, so views
    // of them stay valid while the command is described. No program name comes first: element 0 is
    // already the first word to read.
    const std::vector<const char*> args(arguments);
    TCommand command;
    const TCommandReading reading = ReadCommandLine(args, command);
    // The command is looked at only for Run; the other outcomes return before or without
    // Described. Refused leaves the switch to reach the last return, and so would an outcome added
    // without a case of its own.
    switch (reading.Outcome) {
    case TCommandReading::Run:
        return Described(command);
    case TCommandReading::Help:
        return "help";
    case TCommandReading::Version:
        return "version";
    case TCommandReading::FieldNames:
        return "field names";
    case TCommandReading::Refused:
        break;
    }
    // The prefix keeps the two kinds of string apart, so a refusal can't match a row that expects
    // a command.
    return "refused: " + reading.Reason;
}

// An initializer_list does not own its array. The rows are written in braces inside a named array,
// which keeps each list's words alive as long as the table; a list assigned to a TCase later would
// be left pointing at words already gone.
struct TCase {
    std::initializer_list<const char*> arguments;
    // Compared whole with what Read returns, so the order of the words and each space count.
    std::string outcome;
};

// Quotes each word so that an empty one, or one with a space, can be seen in a failure: "--ptr"
// with an empty template shows as '--ptr' ''.
std::string Shown(std::initializer_list<const char*> arguments) {
    std::string shown;
    for (const char* argument : arguments)
        shown.append(" '").append(argument).append("'");
    return shown;
}

TEST(ReadCommandLine, MakesTheCommandEachLineAsksFor) {
    // The first rows fix how words are sorted: with no operation named the command is Compute, or
    // Stream for a lone "-"; a value may begin with "-", as in "--split -1"; after "--" even
    // "--json" is an operand. Either of --merge and --exclude makes Sets.
    const TCase cases[] = {
        {{"10.0.0.0/8"}, "Compute operands=10.0.0.0/8"},
        {{"--json", "10.0.0.0", "255.0.0.0"}, "Compute json operands=10.0.0.0,255.0.0.0"},
        {{"-q", "--fields", "network, broadcast", "10.0.0.0/8"},
         "Compute check fields operands=10.0.0.0/8"},
        // --fields of nested records: an object's keys dotted, an array of values.
        {{"--overlaps", "--fields", "a.file,b.line,relation", "l"}, "Overlaps fields operands=l"},
        {{"--grep", "l", "--fields", "file,matched", "f"}, "Grep fields operands=f grep=l"},
        {{"--", "-1.0.0.0", "--json"}, "Compute operands=-1.0.0.0,--json"},
        {{"-"}, "Stream operands=-"},
        {{"--count", "-"}, "Stream count operands=-"},
        {{"--split=26", "10.0.0.0/8"}, "Split argument=26 operands=10.0.0.0/8"},
        {{"--split", "-1", "10.0.0.0/8"}, "Split argument=-1 operands=10.0.0.0/8"},
        {{"--plan", "20,10", "--exclude", "-", "10.0.0.0/24"},
         "Plan argument=20,10 operands=10.0.0.0/24 exclude=-"},
        {{"--plan-file", "-", "--reserve", "azure", "10.0.0.0/24"},
         "Plan plan-file=- operands=10.0.0.0/24 reserve"},
        {{"--merge"}, "Sets"},
        {{"a", "--exclude", "b", "--intersect=c", "--ranges"},
         "Sets ranges operands=a lists=a exclude=b intersect=c"},
        {{"--merge", "-", "--addresses"}, "Sets addresses operands=- lists=-"},
        {{"--merge", "a", "--format", "nft", "--name", "n", "--table", "t"},
         "Sets operands=a lists=a format name=n table=t"},
        {{"--reverse-zones", "10.0.0.0/24"}, "Compute operands=10.0.0.0/24 reverse-zones"},
        {{"--grep", "l", "-cvH", "f", "g"}, "Grep count operands=f,g grep=l invert with-filename"},
        {{"--grep", "l", "--label", "--json", "-q", "--no-filename"},
         "Grep json check grep=l label no-filename"},
        // Files name standard input as often as they like: it is read once.
        {{"--grep", "l", "-", "-"}, "Grep operands=-,- grep=l"},
        {{"--grep", "-", "f"}, "Grep operands=f grep=-"},
        {{"--diff", "a", "-", "--count"}, "Diff count operands=a,-"},
        {{"--diff", "a", "b", "--format", "ios", "--name", "x", "--deny"},
         "Diff operands=a,b format name=x deny"},
        {{"--overlaps", "a", "-"}, "Overlaps operands=a,-"},
        {{"--lookup", "l", "--json", "-"}, "Lookup json operands=- lookup=l"},
        {{"--ptr", "h-{ip}", "10.0.0.0/30"}, "Ptr operands=10.0.0.0/30 ptr=h-{ip}"},
        {{"--length", "64", "--random", "3", "--distinct", "--private", "2001:db8::/48"},
         "Ip6Helper operands=2001:db8::/48 helper7 random=3 length=64 distinct private"},
        {{"--nat64", "192.0.2.1", "--nat64-prefix", "2001:db8::/96"},
         "Ip6Helper operands=192.0.2.1 helper1 nat64-prefix=2001:db8::/96"},
        {{"--random", "2", "--private", "--length", "24"},
         "Ip6Helper helper7 random=2 length=24 private"},
        {{"--random", "2", "10.0.0.0", "255.0.0.0"},
         "Ip6Helper operands=10.0.0.0,255.0.0.0 helper7 random=2"},
        {{"--ula", "--ula-time", "0", "--ula-id", "0011223344"},
         "Ip6Helper helper6 ula-time=0 ula-id=0011223344"},
        // --help and --version answer at once, whatever follows them.
        {{"--json", "-h", "--no-such-option"}, "help"},
        {{"--version", "--split"}, "version"},
        {{"-cV"}, "version"},
        {{"--fields", "help", "--split"}, "field names"},
    };
    for (const TCase& c : cases) {
        // Adds the row's words to a failure message, since the comparison below is the same line
        // for all rows. EXPECT_EQ lets the remaining rows run after a failure.
        SCOPED_TRACE(Shown(c.arguments));
        EXPECT_EQ(Read(c.arguments), c.outcome);
    }
}

TEST(ReadCommandLine, RefusesEachFaultWithItsReason) {
    // Shared by the rows that name two operations. One of them pairs --exclude with --grep, so
    // --exclude counts as naming an operation too, not just as a modifier.
    const std::string operations =
        "refused: zadejte jen jednu z voleb --split, --plan, --plan-file, --merge, --grep, "
        "--diff, --overlaps, --lookup, --ptr, --nat64, --6to4, --mapped, --teredo, --eui64, "
        "--ula a --random";
    // Expected also where "-" is written once: "--grep -" is refused without a file, while "--grep
    // - f" is accepted in the test above.
    const std::string input = "refused: standardní vstup lze číst jen jednou";
    // Expected for too few operands and for too many, none and three among them. "--random 2
    // --length 64" gets it as well, though with --private the network may be left out.
    const std::string network = "refused: očekávána SÍŤ: ADRESA/MASKA, nebo ADRESA a MASKA";
    // Words are judged from left to right: "-cx --help" is refused for the x before help is
    // reached, while "--json -h --no-such-option" above answers with help. The texts are compared
    // exactly, so rewording a message in the reader means changing its row here.
    const TCase cases[] = {
        // The words of the command line.
        {{"--no-such-option"}, "refused: neznámá volba „--no-such-option“"},
        {{"--mrege"}, "refused: neznámá volba „--mrege“; myslíte --merge?"},
        {{"-json"}, "refused: neznámá volba „-json“; myslíte --json?"},
        {{"-1.0.0.0"},
         "refused: neznámá volba „-1.0.0.0“; operand, který začíná „-“, zadejte až za --"},
        {{"-cx", "--help"}, "refused: neznámá volba „-x“ v „-cx“"},
        {{"--json=yes"}, "refused: volba --json nebere hodnotu"},
        {{"10.0.0.0/8", "--split"}, "refused: volba --split potřebuje hodnotu"},
        {{"--plan-file=", "10.0.0.0/8"}, "refused: volba --plan-file potřebuje jméno souboru"},
        {{"--fields", "network,,mask", "10.0.0.0/8"},
         "refused: prázdné jméno pole ve volbě --fields „network,,mask“"},
        {{"--fields", "netwrok", "10.0.0.0/8"},
         "refused: neznámé pole „netwrok“ ve volbě --fields; myslíte network?"},
        {{"--reserve", "amazon", "--help"},
         "refused: neznámé pravidlo rezervace „amazon“ (známá: standard, aws, azure, gcp, oci)"},
        {{"--format", "pf"},
         "refused: neznámý formát „pf“ ve volbě --format (známé: nft, ipset, ios, ios-acl, "
         "junos, routeros)"},
        // What goes together.
        {{"--split", "26", "--split", "27", "10.0.0.0/8"}, operations},
        {{"--plan", "1", "--plan-file", "p", "10.0.0.0/8"}, operations},
        {{"--exclude", "b", "--grep", "l"}, operations},
        {{"--random", "1", "--ula"}, operations},
        {{"--invert", "10.0.0.0/8"}, "refused: volba --invert patří k --grep"},
        {{"-H", "--lookup", "l"}, "refused: volba --with-filename patří k --grep"},
        {{"--nat64", "192.0.2.1", "--length", "5"}, "refused: volba --length patří k --random"},
        {{"--ula-id", "1", "--label", "x"}, "refused: volba --ula-id patří k --ula"},
        {{"--plan", "1", "--intersect", "a", "10.0.0.0/8"},
         "refused: volbu --intersect nelze spojit s --plan"},
        {{"--reserve", "aws", "--merge", "a"},
         "refused: volba --reserve patří jen k výpočtu sítě a k --plan a --plan-file"},
        {{"--reserve", "aws", "--split", "26", "10.0.0.0/8"},
         "refused: volba --reserve patří jen k výpočtu sítě a k --plan a --plan-file"},
        // What each operation writes.
        {{"--count", "--split", "26", "10.0.0.0/24"},
         "refused: volba --count počítá řádky --grep, nebo výsledek --merge, --exclude, "
         "--intersect, --diff, rozsahu nebo sítě"},
        {{"--ranges", "10.0.0.1-10.0.0.9"},
         "refused: volby --ranges a --addresses mění jen výsledek --merge, --exclude, "
         "--intersect a --diff"},
        {{"--ranges", "--json", "--merge", "a"},
         "refused: volby --ranges a --addresses nelze spojit spolu ani s --json, --fields a "
         "--count"},
        {{"--fields", "a", "--overlaps", "l"},
         "refused: klíč „a“ ve volbě --fields je objekt; zadejte jeho klíče: a.file, a.line, "
         "a.entry"},
        {{"--fields", "entries", "--grep", "l", "--label"},
         "refused: klíč „entries“ ve volbě --fields je seznam objektů, ten vypíše jen --json"},
        {{"--grep", "l", "--label", "-c"},
         "refused: volbu --label nelze spojit s --invert ani --count"},
        {{"--lookup", "l", "--reverse-zones"},
         "refused: volbu --lookup lze spojit jen s --json, --fields a --check"},
        {{"--format", "ios", "10.0.0.0/8"}, "refused: formát ios potřebuje jméno: --name JMÉNO"},
        {{"--format", "ios", "--name", "x", "-"},
         "refused: volba --format píše výsledek --merge, --exclude, --intersect, --diff, "
         "--split, --plan, rozsahu nebo sítě"},
        {{"--format", "ios", "--name", "x", "--count", "10.0.0.0/8"},
         "refused: volbu --format nelze spojit s --json, --fields, --count, --ranges ani "
         "--addresses"},
        {{"--reverse-zones", "--diff", "a", "b"},
         "refused: volba --reverse-zones píše zóny sítě, rozsahu nebo výsledku --merge, "
         "--exclude a --intersect"},
        {{"--reverse-zones", "--count", "10.0.0.0/24"},
         "refused: volbu --reverse-zones nelze spojit s --count, --ranges, --addresses ani "
         "--format"},
        {{"--ptr", "h-{ip}", "--json", "10.0.0.0/30"},
         "refused: volbu --ptr nelze spojit s --json, --fields, --count, --ranges, --addresses "
         "ani --format"},
        {{"--ptr", "", "10.0.0.0/30"}, "refused: volba --ptr: šablona je prázdná"},
        // What each operation reads.
        {{}, network},
        {{"10.0.0.0", "/8", "extra"}, network},
        {{"--split", "26"}, network},
        {{"--random", "2", "--length", "64"}, network},
        {{"--random", "2", "10.0.0.0/8", "24", "extra"}, network},
        {{"--plan", "50", "20", "10", "10.0.0.0/8"},
         "refused: požadavky volby --plan se oddělují čárkami, ne mezerami: --plan 50,20,10 "
         "10.0.0.0/8"},
        {{"--split", "26", "-"},
         "refused: '-' čte sítě ke spočítání; nelze ji spojit s --split ani --plan"},
        {{"--diff", "a"}, "refused: volba --diff potřebuje dva seznamy: STARÝ a NOVÝ"},
        {{"--ptr", "h-{ip}"}, "refused: volba --ptr potřebuje síť IPv4 nebo adresy IPv6"},
        // Standard input once, wherever '-' stands.
        {{"--grep", "-"}, input},
        {{"--grep", "-", "f", "-"}, input},
        {{"--lookup", "-"}, input},
        {{"--lookup", "-", "f", "-"}, input},
        {{"--diff", "-", "-"}, input},
        {{"--overlaps", "a", "-", "-"}, input},
        {{"--merge", "-", "--exclude", "-"}, input},
        {{"--intersect", "-"}, input}, // without a list named, the union reads standard input
        {{"a", "--intersect", "-", "--exclude", "-"}, input},
        {{"--plan-file", "-", "--exclude", "-", "10.0.0.0/24"}, input},
        {{"--plan", "1", "10.0.0.0/24", "--exclude", "-", "--exclude", "-"}, input},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Shown(c.arguments));
        EXPECT_EQ(Read(c.arguments), c.outcome);
    }
}

} // namespace
