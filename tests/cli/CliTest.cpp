// Runs the real sitomer-cli executable and checks its standard output, standard error
// and exit status.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

struct TRun {
    int Status = -1; ///< exit status, or -1 when the program did not exit normally
    std::string Out, Err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The most a run may write to a file and the seconds it may run: far above what any test
// asks of it.
constexpr rlim_t MostOutput = rlim_t{64} << 20;
constexpr unsigned MostSeconds = 60;

// Starts sitomer-cli with args on the descriptors given, closing those of closeInChild (-1:
// none) in it; its pid, or -1. A fault that writes without end, or runs without end, ends the
// program (SIGXFSZ, SIGXCPU, SIGALRM) and fails its test, never filling a disk or hanging.
pid_t SpawnCli(const std::vector<std::string>& args, int inFd, int outFd, int errFd,
               std::initializer_list<int> closeInChild) {
    std::vector<char*> argv{const_cast<char*>(SITOMER_CLI_PATH)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Only what is safe between fork and exec.
    const rlimit size{MostOutput, MostOutput};
    const rlimit cpu{MostSeconds, MostSeconds};
    if (dup2(inFd, STDIN_FILENO) < 0 || dup2(outFd, STDOUT_FILENO) < 0 ||
        (errFd >= 0 && dup2(errFd, STDERR_FILENO) < 0) || setrlimit(RLIMIT_FSIZE, &size) != 0 ||
        setrlimit(RLIMIT_CPU, &cpu) != 0)
        _exit(127);
    for (const int fd : closeInChild) {
        if (fd >= 0)
            close(fd);
    }
    alarm(MostSeconds);
    execve(SITOMER_CLI_PATH, argv.data(), environ);
    _exit(127);
}

// A started sitomer-cli: standard input a file holding Input, standard output StdoutFd,
// standard error a file read when it has ended. CloseInChild is a descriptor the program
// must not hold (the reading end of its own output pipe), or -1.
struct TChild {
    pid_t Pid = -1;
    std::string ErrPath;
};

TChild StartCli(const std::vector<std::string>& args, int stdoutFd, const std::string& input,
                int closeInChild = -1, const char* inputPath = nullptr) {
    char inName[] = "/tmp/sitomer-cli-in-XXXXXX";
    char errName[] = "/tmp/sitomer-cli-err-XXXXXX";
    // Standard input: a file holding input, or what inputPath names.
    const int inFd = inputPath ? open(inputPath, O_RDONLY) : mkstemp(inName);
    const int errFd = mkstemp(errName);
    if (inFd < 0 || stdoutFd < 0 || errFd < 0)
        ADD_FAILURE() << "cannot create the input and output files";
    if (!inputPath) {
        if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
            lseek(inFd, 0, SEEK_SET) != 0)
            ADD_FAILURE() << "cannot write the input file";
        unlink(inName);
    }

    TChild child{SpawnCli(args, inFd, stdoutFd, errFd, {closeInChild}), errName};
    if (child.Pid < 0)
        ADD_FAILURE() << "cannot start " << SITOMER_CLI_PATH;
    close(inFd);
    close(errFd);
    return child;
}

// Waits for the program to end; its exit status and standard error go into Run.
void FinishCli(const TChild& child, TRun& run) {
    int status = 0;
    if (child.Pid > 0 && waitpid(child.Pid, &status, 0) == child.Pid && WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    run.Err = ReadFile(child.ErrPath);
    unlink(child.ErrPath.c_str());
}

// Input and output go through files rather than pipes, so no amount of either can block.
TRun RunCli(const std::vector<std::string>& args, const char* stdoutPath = nullptr,
            const std::string& input = {}) {
    char outName[] = "/tmp/sitomer-cli-out-XXXXXX";
    const int outFd = stdoutPath ? open(stdoutPath, O_WRONLY) : mkstemp(outName);
    const TChild child = StartCli(args, outFd, input);
    close(outFd);
    TRun run;
    FinishCli(child, run);
    if (!stdoutPath) {
        run.Out = ReadFile(outName);
        unlink(outName);
    }
    return run;
}

std::string Describe(const std::vector<std::string>& args) {
    std::string text = "sitomer-cli";
    for (const std::string& arg : args)
        text.append(" '").append(arg).append("'");
    return text;
}

constexpr std::string_view Usage =
    "Použití: sitomer-cli [VOLBY] ADRESA MASKA\n"
    "         sitomer-cli [VOLBY] ADRESA/MASKA\n"
    "         sitomer-cli [VOLBY] PRVNÍ-POSLEDNÍ\n"
    "         sitomer-cli [VOLBY] --split N SÍŤ\n"
    "         sitomer-cli [VOLBY] --plan P1,P2,... SÍŤ [--exclude SOUBOR]\n"
    "         sitomer-cli [VOLBY] --plan-file SOUBOR SÍŤ [--exclude SOUBOR]\n"
    "         sitomer-cli [VOLBY] --merge [SOUBOR...] [--exclude SOUBOR] [--intersect SOUBOR]\n"
    "         sitomer-cli [VOLBY] --diff STARÝ NOVÝ\n"
    "         sitomer-cli [VOLBY] --overlaps [SOUBOR...]\n"
    "         sitomer-cli [VOLBY] -\n"
    "         sitomer-cli [VOLBY] --grep SEZNAM [SOUBOR...]\n"
    "         sitomer-cli [VOLBY] --nat64|--6to4|--mapped|--teredo|--eui64 ADRESA...\n"
    "         sitomer-cli [VOLBY] --ula [--ula-time SEKUNDY] [--ula-id ID]\n"
    "         sitomer-cli [VOLBY] --random N [--length /N] [--distinct] SÍŤ|--private\n"
    "VOLBY: --json, --fields KLÍČ,..., --check, --count, --ranges, --addresses\n";

struct TOutputCase {
    std::vector<std::string> Args;
    std::string Out;
};

// Runs every case and expects its exit status, with Out on the stream given and nothing
// on the other.
template <std::size_t N> void ExpectRuns(const TOutputCase (&cases)[N], int status, bool onStderr) {
    for (const TOutputCase& c : cases) {
        SCOPED_TRACE(Describe(c.Args));
        const TRun run = RunCli(c.Args);
        EXPECT_EQ(run.Status, status);
        EXPECT_EQ(onStderr ? run.Err : run.Out, c.Out);
        EXPECT_EQ(onStderr ? run.Out : run.Err, "");
    }
}

TEST(SitomerCli, PrintsTheResultsUnderTheWindowsCaptionsAligned) {
    const TOutputCase cases[] = {
        {{"192.168.0.0", "255.255.255.0"},
         "IP adresa:   192.168.0.0      11000000 . 10101000 . 00000000 . 00000000\n"
         "Maska:       255.255.255.0/24 11111111 . 11111111 . 11111111 . 00000000\n"
         "Wildcard:    0.0.0.255        00000000 . 00000000 . 00000000 . 11111111\n"
         "Síť:         192.168.0.0      11000000 . 10101000 . 00000000 . 00000000\n"
         "Broadcast:   192.168.0.255    11000000 . 10101000 . 00000000 . 11111111\n"
         "První IP:    192.168.0.1      11000000 . 10101000 . 00000000 . 00000001\n"
         "Poslední IP: 192.168.0.254    11000000 . 10101000 . 00000000 . 11111110\n"
         "Počet IP:    254\n"
         "Druh:        privátní (RFC 1918)\n"
         "Třída:       C\n"
         "Hex:         0xC0A80000\n"
         "DNS PTR:     0.0.168.192.in-addr.arpa\n"},
        // Prefix mode; the address is shown as given, not as the network.
        {{"10.1.2.3", "/8"},
         "IP adresa:   10.1.2.3       00001010 . 00000001 . 00000010 . 00000011\n"
         "Maska:       255.0.0.0/8    11111111 . 00000000 . 00000000 . 00000000\n"
         "Wildcard:    0.255.255.255  00000000 . 11111111 . 11111111 . 11111111\n"
         "Síť:         10.0.0.0       00001010 . 00000000 . 00000000 . 00000000\n"
         "Broadcast:   10.255.255.255 00001010 . 11111111 . 11111111 . 11111111\n"
         "První IP:    10.0.0.1       00001010 . 00000000 . 00000000 . 00000001\n"
         "Poslední IP: 10.255.255.254 00001010 . 11111111 . 11111111 . 11111110\n"
         "Počet IP:    16777214\n"
         "Druh:        privátní (RFC 1918)\n"
         "Třída:       A\n"
         "Hex:         0x0A010203\n"
         "DNS PTR:     3.2.1.10.in-addr.arpa\n"},
        // A /32: its one address is its only host (RFC 3021), never a neighbour's.
        {{"255.255.255.255", "255.255.255.255"},
         "IP adresa:   255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "Maska:       255.255.255.255/32 11111111 . 11111111 . 11111111 . 11111111\n"
         "Wildcard:    0.0.0.0            00000000 . 00000000 . 00000000 . 00000000\n"
         "Síť:         255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "Broadcast:   255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "První IP:    255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "Poslední IP: 255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "Počet IP:    1\n"
         "Druh:        omezený broadcast (RFC 919)\n"
         "Třída:       E\n"
         "Hex:         0xFFFFFFFF\n"
         "DNS PTR:     255.255.255.255.in-addr.arpa\n"},
        // Lenient input is re-formatted; a space before the prefix length is allowed.
        {{"192.168.000.010", "/ 30"},
         "IP adresa:   192.168.0.10       11000000 . 10101000 . 00000000 . 00001010\n"
         "Maska:       255.255.255.252/30 11111111 . 11111111 . 11111111 . 11111100\n"
         "Wildcard:    0.0.0.3            00000000 . 00000000 . 00000000 . 00000011\n"
         "Síť:         192.168.0.8        11000000 . 10101000 . 00000000 . 00001000\n"
         "Broadcast:   192.168.0.11       11000000 . 10101000 . 00000000 . 00001011\n"
         "První IP:    192.168.0.9        11000000 . 10101000 . 00000000 . 00001001\n"
         "Poslední IP: 192.168.0.10       11000000 . 10101000 . 00000000 . 00001010\n"
         "Počet IP:    2\n"
         "Druh:        privátní (RFC 1918)\n"
         "Třída:       C\n"
         "Hex:         0xC0A8000A\n"
         "DNS PTR:     10.0.168.192.in-addr.arpa\n"},
    };
    ExpectRuns(cases, 0, false);
}

TEST(SitomerCli, JsonPrintsOneObjectWithNumbersForPrefixAndHosts) {
    const TOutputCase cases[] = {
        {{"192.168.0.0", "255.255.255.0", "--json"},
         R"({"version":4,"address":"192.168.0.0","address_binary":"11000000101010000000000000000000",)"
         R"("mask":"255.255.255.0","mask_binary":"11111111111111111111111100000000",)"
         R"("wildcard":"0.0.0.255","prefix":24,)"
         R"("network":"192.168.0.0","network_binary":"11000000101010000000000000000000",)"
         R"("broadcast":"192.168.0.255","broadcast_binary":"11000000101010000000000011111111",)"
         R"("first":"192.168.0.1","first_binary":"11000000101010000000000000000001",)"
         R"("last":"192.168.0.254","last_binary":"11000000101010000000000011111110",)"
         R"("hosts":254,"kind":"private-use","class":"C","hex":"0xC0A80000",)"
         R"("reverse_dns":"0.0.168.192.in-addr.arpa"})"
         "\n"},
        // Mask 0.0.0.0: the largest count, beyond the signed 32-bit range.
        {{"--json", "1.1.1.1", "0.0.0.0"},
         R"({"version":4,"address":"1.1.1.1","address_binary":"00000001000000010000000100000001",)"
         R"("mask":"0.0.0.0","mask_binary":"00000000000000000000000000000000",)"
         R"("wildcard":"255.255.255.255","prefix":0,)"
         R"("network":"0.0.0.0","network_binary":"00000000000000000000000000000000",)"
         R"("broadcast":"255.255.255.255","broadcast_binary":"11111111111111111111111111111111",)"
         R"("first":"0.0.0.1","first_binary":"00000000000000000000000000000001",)"
         R"("last":"255.255.255.254","last_binary":"11111111111111111111111111111110",)"
         R"("hosts":4294967294,"kind":"public","class":"A","hex":"0x01010101",)"
         R"("reverse_dns":"1.1.1.1.in-addr.arpa"})"
         "\n"},
    };
    ExpectRuns(cases, 0, false);
}

TEST(SitomerCli, RefusedInputNamesThePartAtFaultAndExits1) {
    const auto range = [](const char* length) {
        return "Neplatná délka prefixu IPv4: „" + std::string(length) +
               "“. Možný rozsah je 0-32.\n";
    };
    const std::string form = "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne ";
    const std::string empty = "MASKA za adresou ";
    const std::string holes =
        "Neplatná maska „255.0.255.0“: není souvislá (za nulovým bitem následuje jedničkový).\n";
    const auto noAddress = [](const std::string& text) {
        return "Neplatná adresa „" + text +
               "“: není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6.\n";
    };
    const TOutputCase cases[] = {
        {{"10.0.0.0", "/33"}, range("33")},
        {{"10.0.0.0", "/-5"}, range("-5")},
        {{"10.0.0.0", "/abc"},
         "Neplatná délka prefixu IPv4: „abc“ není celé číslo. Možný rozsah "
         "je 0-32.\n"},
        {{"10.0.0.0", "/24x"},
         "Neplatná délka prefixu IPv4: „24x“ není celé číslo. Možný rozsah "
         "je 0-32.\n"},
        // An empty operand is refused, never taken for a lone address (a script's unset
        // variable): the operand at fault is named.
        {{"10.0.0.0", "/"},
         empty + "„10.0.0.0“ je prázdná: očekávána maska s tečkami nebo délka "
                 "prefixu.\n"},
        {{"10.0.0.1", ""},
         empty + "„10.0.0.1“ je prázdná: očekávána maska s tečkami nebo délka "
                 "prefixu.\n"},
        {{"", "255.255.255.0"}, "ADRESA je prázdná: očekávána adresa a za ní MASKA.\n"},
        {{""}, form + "prázdný text.\n"},
        {{"abc", "/24"}, noAddress("abc")},
        {{"256.0.0.0", "/8"},
         "Neplatná adresa IPv4 „256.0.0.0“: 1. oktet „256“ je mimo rozsah "
         "0-255.\n"},
        {{"10.0.0.0/8", "10.0.0.1"},
         "ADRESA „10.0.0.0/8“ už masku má, MASKA „10.0.0.1“ je navíc.\n"},
        {{"10.0.0.0", "255.0.255.0"}, holes},
        // The address is named first, in the order of the text.
        {{"abc", "255.0.255.0"}, noAddress("abc")},
        // After "--" an address may begin with '-'.
        {{"--", "-1.0.0.0", "/8"},
         "Neplatná adresa IPv4 „-1.0.0.0“: 1. oktet „-1“ je mimo rozsah "
         "0-255.\n"},
        // Two operands are an address and a mask, never joined into a range.
        {{"--", "39.242.87.191", "-216.255.255.254"},
         "Neplatná maska „-216.255.255.254“: 1. oktet „-216“ je mimo rozsah 0-255.\n"},
        // The user's text is printed as data, never as a format.
        {{"%s%n%x", "/8"}, noAddress("%s%n%x")},
        // ... and never as terminal commands: no retitled window, no red screen.
        {{"\x1b]0;TITLE\a\x1b[41m", "/8"}, noAddress("\\x1b]0;TITLE\\x07\\x1b[41m")},
        {{"10.0.0.\xe2\x80\xae", "/8"},
         "Neplatná adresa IPv4 „10.0.0.\\u202e“: 4. oktet „\\u202e“ není celé číslo.\n"},
        {{"10.0.0.0/33"}, range("33")},
        {{"abc/24"}, noAddress("abc")},
        {{"10.0.0.0/255.0.255.0"}, holes},
        // A second '/' is named as such, never read as a prefix length.
        {{"10.0.0.0/24/8"}, form + "„10.0.0.0/24/8“: druhé '/'; síť má jen jednu masku.\n"},
    };
    ExpectRuns(cases, 1, true);
}

TEST(SitomerCli, UsageErrorsPrintOneLineAndExit2) {
    const std::string usage = " (nápověda: sitomer-cli --help)\n";
    const std::string operands =
        "sitomer-cli: očekávána SÍŤ: ADRESA/MASKA, nebo ADRESA a MASKA" + usage;
    const std::string operations =
        "sitomer-cli: zadejte jen jednu z voleb --split, --plan, --plan-file, --merge, --grep, "
        "--diff, --overlaps, --lookup, --ptr, --nat64, --6to4, --mapped, --teredo, --eui64, "
        "--ula a --random" +
        usage;
    const std::string count = "sitomer-cli: volba --count počítá řádky --grep, nebo výsledek "
                              "--merge, --exclude, --intersect, --diff, rozsahu nebo sítě" +
                              usage;
    const std::string shapeOf = "sitomer-cli: volby --ranges a --addresses mění jen výsledek "
                                "--merge, --exclude, --intersect a --diff" +
                                usage;
    const std::string shapeWith = "sitomer-cli: volby --ranges a --addresses nelze spojit spolu "
                                  "ani s --json, --fields a --count" +
                                  usage;
    const std::string input = "sitomer-cli: standardní vstup lze číst jen jednou";
    const TOutputCase cases[] = {
        {{}, operands},
        {{"10.0.0.0", "/8", "extra"}, operands},
        {{"--split", "26"}, operands},
        {{"--split"}, "sitomer-cli: volba --split potřebuje hodnotu" + usage},
        {{"10.0.0.0/8", "--plan"}, "sitomer-cli: volba --plan potřebuje hodnotu" + usage},
        {{"--exclude"}, "sitomer-cli: volba --exclude potřebuje hodnotu" + usage},
        {{"--split", "26", "--plan", "1", "10.0.0.0/8"}, operations},
        {{"--plan", "1", "--plan-file", "p.txt", "10.0.0.0/8"}, operations},
        {{"--plan-file=", "10.0.0.0/8"},
         "sitomer-cli: volba --plan-file potřebuje jméno souboru" + usage},
        {{"--merge", "--split", "26", "a.txt"}, operations},
        {{"--exclude", "b.txt", "--split", "26", "a.txt"}, operations},
        {{"--merge", "-", "--exclude", "-"}, input + usage},
        {{"--intersect", "-"}, input + usage}, // without a list, the union reads standard input
        {{"--diff", "a.txt", "--overlaps", "b.txt"}, operations},
        {{"--diff", "a.txt", "--exclude", "b.txt"}, operations},
        {{"--lookup", "a.txt", "--ptr", "h-{ip}", "10.0.0.0/24"}, operations},
        {{"--lookup", "a.txt", "--merge", "b.txt"}, operations},
        {{"--ptr", "h-{ip}", "--nat64", "192.0.2.1"}, operations},
        {{"--format", "ios", "--name", "x", "--random", "1", "10.0.0.0/8"},
         "sitomer-cli: volba --format píše výsledek --merge, --exclude, --intersect, --diff, "
         "--split, --plan, rozsahu nebo sítě" +
             usage},
        {{"--diff", "a.txt"},
         "sitomer-cli: volba --diff potřebuje dva seznamy: STARÝ a NOVÝ" + usage},
        {{"--diff", "-", "-"}, input + usage},
        {{"--overlaps", "a.txt", "-", "-"}, input + usage},
        {{"--plan", "1", "10.0.0.0/8", "--exclude", "-", "--exclude", "-"},
         "sitomer-cli: standardní vstup lze číst jen jednou" + usage},
        {{"--plan", "1", "10.0.0.0/8", "--intersect", "a.txt"},
         "sitomer-cli: volbu --intersect nelze spojit s --plan" + usage},
        {{"--count", "--split", "26", "10.0.0.0/24"}, count},
        {{"--count", "--overlaps", "a.txt"}, count},
        {{"--ranges", "10.0.0.1-10.0.0.9"}, shapeOf},
        {{"--addresses", "--overlaps", "a.txt"}, shapeOf},
        {{"--ranges", "--addresses", "--merge", "a.txt"}, shapeWith},
        {{"--ranges", "--json", "--merge", "a.txt"}, shapeWith},
        {{"--addresses", "--count", "--diff", "a.txt", "b.txt"}, shapeWith},
        {{"--fields", "a", "--overlaps", "a.txt"},
         "sitomer-cli: klíč „a“ ve volbě --fields je objekt; zadejte jeho klíče: a.file, "
         "a.line, a.entry" +
             usage},
        {{"--fields", "a.input", "--overlaps", "a.txt"},
         "sitomer-cli: neznámé pole „a.input“ ve volbě --fields" + usage},
        {{"--split", "26", "-"},
         "sitomer-cli: '-' čte sítě ke spočítání; nelze ji spojit s --split ani --plan" + usage},
        {{"--diff", "a.txt", "b.txt", "c.txt"},
         "sitomer-cli: volba --diff potřebuje dva seznamy: STARÝ a NOVÝ" + usage},
        // Requests separated by blanks are taken for operands.
        {{"--plan", "50", "20", "10", "10.0.0.0/8"},
         "sitomer-cli: požadavky volby --plan se oddělují čárkami, ne mezerami: --plan "
         "50,20,10 10.0.0.0/8" +
             usage},
        {{"--plan", "50", "/26", "10.0.0.0/8"},
         "sitomer-cli: požadavky volby --plan se oddělují čárkami, ne mezerami: --plan "
         "50,/26 10.0.0.0/8" +
             usage},
        {{"--plan", "kancelar:50", "sklad:20", "10.0.0.0/8"},
         "sitomer-cli: požadavky volby --plan se oddělují čárkami, ne mezerami: --plan "
         "kancelar:50,sklad:20 10.0.0.0/8" +
             usage},
        // A mistyped name is told the nearest one; a name far from every other is not.
        {{"--splitx", "26", "10.0.0.0/8"},
         "sitomer-cli: neznámá volba „--splitx“; myslíte --split?" + usage},
        {{"--mrege", "a.txt"}, "sitomer-cli: neznámá volba „--mrege“; myslíte --merge?" + usage},
        {{"--plan-fil=p.txt", "10.0.0.0/8"},
         "sitomer-cli: neznámá volba „--plan-fil“; myslíte --plan-file?" + usage},
        {{"-json", "10.0.0.0/8"}, "sitomer-cli: neznámá volba „-json“; myslíte --json?" + usage},
        {{"--lokup", "a.txt"}, "sitomer-cli: neznámá volba „--lokup“; myslíte --lookup?" + usage},
        {{"--reverse-zone", "10.0.0.0/8"},
         "sitomer-cli: neznámá volba „--reverse-zone“; myslíte --reverse-zones?" + usage},
        {{"--deny=yes", "10.0.0.0/8"}, "sitomer-cli: volba --deny nebere hodnotu" + usage},
        {{"--ptr"}, "sitomer-cli: volba --ptr potřebuje hodnotu" + usage},
        {{"--verbose", "10.0.0.0/8"}, "sitomer-cli: neznámá volba „--verbose“" + usage},
        {{"-cx", "10.0.0.0/8"}, "sitomer-cli: neznámá volba „-x“ v „-cx“" + usage},
        {{"--json=yes", "10.0.0.0/8"}, "sitomer-cli: volba --json nebere hodnotu" + usage},
        {{"--fields", "network,mask,nework", "10.0.0.0/8"},
         "sitomer-cli: neznámé pole „nework“ ve volbě --fields; myslíte network?" + usage},
        {{"--fields=network,", "10.0.0.0/8"},
         "sitomer-cli: prázdné jméno pole ve volbě --fields „network,“" + usage},
        // An unknown option is echoed with its control characters escaped.
        {{"--\x1b]0;TITLE\a"}, "sitomer-cli: neznámá volba „--\\x1b]0;TITLE\\x07“" + usage},
        {{"--json"}, operands},
        {{"10.0.0.0", "/8", "--jsn"},
         "sitomer-cli: neznámá volba „--jsn“; myslíte --json?" + usage},
        // Without "--" a leading '-' makes an option.
        {{"-1.0.0.0", "/8"},
         "sitomer-cli: neznámá volba „-1.0.0.0“; operand, který začíná „-“, zadejte až za --" +
             usage},
        // Usage errors are printed under --check too: they are faults of the script.
        {{"-q", "--jsn", "10.0.0.0/8"},
         "sitomer-cli: neznámá volba „--jsn“; myslíte --json?" + usage},
    };
    ExpectRuns(cases, 2, true);
}

TEST(SitomerCli, HelpAndVersionGoToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"10.0.0.0", "/8", "--help"}}) {
        SCOPED_TRACE(Describe(args));
        const TRun run = RunCli(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(run.Out.starts_with(Usage)) << run.Out;
        for (const char* option :
             {"--json", "--fields", "--check", "--split", "--plan", "--plan-file", "--merge",
              "--exclude", "--intersect", "--diff", "--overlaps", "--count", "--ranges",
              "--addresses", "--version", "--help", "PRVNÍ-POSLEDNÍ", "Návratový kód"})
            EXPECT_NE(run.Out.find(option), std::string::npos) << option;
        EXPECT_EQ(run.Err, "");
    }
    const TRun version = RunCli({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "sitomer-cli (Sitomer) 1.2.0\n"
                           "Copyright (C) 2026 Sitomer developers\n"
                           "Licence MIT <https://opensource.org/license/mit>.\n"
                           "Toto je svobodný software: smíte ho měnit a šířit.\n"
                           "Není na něj ŽÁDNÁ ZÁRUKA v rozsahu, jaký dovoluje zákon.\n");
    EXPECT_EQ(version.Err, "");
}

TEST(SitomerCli, OneOperandGivesWhatTwoGive) {
    const std::vector<std::string> pairs[][2] = {
        {{"192.168.1.5/24"}, {"192.168.1.5", "/24"}},
        {{"192.168.1.5/255.255.255.0"}, {"192.168.1.5", "255.255.255.0"}},
        {{"10.0.0.0/0.0.0.0"}, {"10.0.0.0", "0.0.0.0"}},
        {{"--json", "172.16.0.1/12"}, {"--json", "172.16.0.1", "/12"}},
        {{"10.0.0.0/0"}, {"10.0.0.0", "/0"}},
        {{"10.0.0.0/x"}, {"10.0.0.0", "/x"}},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(Describe(pair[0]));
        const TRun one = RunCli(pair[0]), two = RunCli(pair[1]);
        EXPECT_EQ(one.Status, two.Status);
        EXPECT_EQ(one.Out, two.Out);
        EXPECT_EQ(one.Err, two.Err);
    }
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(SitomerCli, SplitListsEverySubnet) {
    const TRun run = RunCli({"--split", "26", "192.168.1.77/24"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out,
              "Síť                Broadcast       První IP        Poslední IP     Počet IP\n"
              "192.168.1.0/26     192.168.1.63    192.168.1.1     192.168.1.62    62\n"
              "192.168.1.64/26    192.168.1.127   192.168.1.65    192.168.1.126   62\n"
              "192.168.1.128/26   192.168.1.191   192.168.1.129   192.168.1.190   62\n"
              "192.168.1.192/26   192.168.1.255   192.168.1.193   192.168.1.254   62\n");
    // Every JSON line is the single computation of that subnet; the counts at the edges.
    const struct {
        std::vector<std::string> args;
        std::size_t lines;
    } cases[] = {
        {{"--json", "--split", "/30", "10.0.0.0", "255.255.255.0"}, 64},
        {{"--json", "--split=24", "10.9.8.7/24"}, 1},
        {{"--split", "8", "--json", "0.0.0.0/0.0.0.0"}, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const TRun split = RunCli(c.args);
        EXPECT_EQ(split.Status, 0);
        const std::vector<std::string> lines = Lines(split.Out);
        ASSERT_EQ(lines.size(), c.lines);
        for (std::size_t i = 0; i < lines.size(); i += 1 + lines.size() / 8) {
            const std::string address = lines[i].substr(24, lines[i].find('"', 24) - 24);
            const std::size_t at = lines[i].find("\"prefix\":") + 9;
            const std::string prefix = lines[i].substr(at, lines[i].find(',', at) - at);
            const TRun single = RunCli({"--json", address, "/" + prefix});
            EXPECT_EQ(lines[i] + "\n", single.Out);
        }
    }
}

TEST(SitomerCli, SplitRefusesWhatItCannotSplit) {
    const TOutputCase cases[] = {
        {{"--split", "33", "10.0.0.0/24"},
         "Neplatná délka prefixu pro dělení: „33“. Možný rozsah je 0-32.\n"},
        {{"--split", "23", "10.0.0.0/24"},
         "Síť 10.0.0.0/24 nelze rozdělit na sítě /23: délka prefixu musí být alespoň 24.\n"},
        {{"--split", "30", "10.0.0.0", "255.255.255.254"},
         "Síť 10.0.0.0/31 nelze rozdělit na sítě /30: délka prefixu musí být alespoň 31.\n"},
        {{"--split", "255.255.255.0", "10.0.0.0/25"},
         "Síť 10.0.0.0/25 nelze rozdělit na sítě /24: délka prefixu musí být alespoň 25.\n"},
        {{"--split", "255.0.255.0", "10.0.0.0/24"}, "Neplatná maska pro dělení: „255.0.255.0“.\n"},
        {{"--split", "26", "10.0.0.5-10.0.0.9"},
         "Očekávána jedna síť, ne rozsah PRVNÍ-POSLEDNÍ: „10.0.0.5-10.0.0.9“.\n"},
        {{"--split", "\x1b[2J", "10.0.0.0/8"},
         "Neplatná délka prefixu pro dělení: „\\x1b[2J“. Možný rozsah je 0-32.\n"},
    };
    ExpectRuns(cases, 1, true);
}

// /31 and /32 split, planned and computed as RFC 3021 counts their hosts.
TEST(SitomerCli, SplitAndPlanTakeEveryPrefixLength) {
    const TOutputCase cases[] = {
        {{"--split", "31", "10.0.0.0/30"},
         "Síť                Broadcast       První IP        Poslední IP     Počet IP\n"
         "10.0.0.0/31        10.0.0.1        10.0.0.0        10.0.0.1        2\n"
         "10.0.0.2/31        10.0.0.3        10.0.0.2        10.0.0.3        2\n"},
        {{"--fields", "network,first,last,hosts", "--split", "$20", "10.0.0.6/31"},
         "10.0.0.6\t10.0.0.6\t10.0.0.6\t1\n10.0.0.7\t10.0.0.7\t10.0.0.7\t1\n"},
        {{"--fields", "network,prefix", "--split", "255.255.255.255", "10.0.0.1"},
         "10.0.0.1\t32\n"},
        {{"--fields", "network,prefix,hosts", "--split", "0", "10.0.0.0/0"},
         "0.0.0.0\t0\t4294967294\n"},
        {{"--fields", "request,network,prefix,hosts", "--plan", "/32,/31,/30", "10.0.0.0/29"},
         "3\t10.0.0.0\t30\t2\n2\t10.0.0.4\t31\t2\n1\t10.0.0.6\t32\t1\n\t10.0.0.7\t32\t1\n"},
    };
    ExpectRuns(cases, 0, false);
}

TEST(SitomerCli, PlanPlacesLargestFirstAndListsTheFreeRest) {
    const TRun run = RunCli({"--plan", "20,100,1,50", "192.168.1.0/24"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out,
              "Požadavek  Počet hostitelů  Síť                Broadcast       První IP        "
              "Poslední IP     Počet IP\n"
              "2          100              192.168.1.0/25     192.168.1.127   192.168.1.1     "
              "192.168.1.126   126\n"
              "4          50               192.168.1.128/26   192.168.1.191   192.168.1.129   "
              "192.168.1.190   62\n"
              "1          20               192.168.1.192/27   192.168.1.223   192.168.1.193   "
              "192.168.1.222   30\n"
              "3          1                192.168.1.224/30   192.168.1.227   192.168.1.225   "
              "192.168.1.226   2\n"
              "volné                       192.168.1.228/30   192.168.1.231   192.168.1.229   "
              "192.168.1.230   2\n"
              "volné                       192.168.1.232/29   192.168.1.239   192.168.1.233   "
              "192.168.1.238   6\n"
              "volné                       192.168.1.240/28   192.168.1.255   192.168.1.241   "
              "192.168.1.254   14\n");
    const TRun json = RunCli({"--json", "--plan=126,62", "192.168.1.0/24"});
    EXPECT_EQ(json.Status, 0);
    const std::vector<std::string> lines = Lines(json.Out);
    ASSERT_EQ(lines.size(), 3u);
    const std::string subnet = RunCli({"--json", "192.168.1.0/25"}).Out;
    EXPECT_EQ(lines[0] + "\n", R"({"request":1,"requested_hosts":126,)" + subnet.substr(1));
    EXPECT_TRUE(lines[2].starts_with(R"({"free":true,"version":4,"address":"192.168.1.192",)"))
        << lines[2];
}

TEST(SitomerCli, PlanRefusalsPrintNothingOnStandardOutput) {
    const TOutputCase cases[] = {
        {{"--plan", "100,200,50", "192.168.1.0/24"},
         "Požadavek č. 1 (hostitelů: 100, síť /25) se do sítě 192.168.1.0/24 nevejde.\n"},
        {{"--plan", "0", "192.168.1.0/24"},
         "Neplatný počet hostitelů: „0“. Počet musí být celé číslo od 1.\n"},
        {{"--plan", "10,,5", "192.168.1.0/24"}, "Neplatný seznam počtů hostitelů: „10,,5“.\n"},
        {{"--plan", "10", "192.168.1.0/33"},
         "Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32.\n"},
        {{"--plan", "/33", "192.168.1.0/24"},
         "Neplatná délka prefixu v plánu: „/33“. Možný rozsah je 0-32.\n"},
    };
    ExpectRuns(cases, 1, true);
}

TEST(SitomerCli, StreamWritesOneRowALineAndGoesOnAfterARefusal) {
    using namespace std::string_literals;
    const std::string input = "# networks\n"
                              "10.0.0.1/8\n"
                              "\n"
                              "abc/24\n"
                              "  192.168.1.5 255.255.255.0\r\n"
                              "10.0.0.\0/8\n"s
                              "\x1b]0;T\a\n"
                              "172.16.0.1 /30"; // no final line break
    const TRun run = RunCli({"-"}, nullptr, input);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out,
              "10.0.0.1/8          10.0.0.0/8         10.255.255.255  10.0.0.1        "
              "10.255.255.254  16777214\n"
              "abc/24              Neplatná adresa „abc“: není to adresa IPv4 (čtyři čísla s "
              "tečkami) ani IPv6.\n"
              "  192.168.1.5 255.255.255.0 192.168.1.0/24     192.168.1.255   192.168.1.1     "
              "192.168.1.254   254\n"
              "10.0.0.\\x00/8       Neplatná adresa IPv4 „10.0.0.\\x00“: 4. oktet „\\x00“ není "
              "celé číslo.\n"
              "\\x1b]0;T\\x07        Neplatná adresa „\\x1b]0“: není to adresa IPv4 (čtyři čísla "
              "s tečkami) ani IPv6.\n"
              "172.16.0.1 /30      172.16.0.0/30      172.16.0.3      172.16.0.1      "
              "172.16.0.2      2\n");

    const TRun json = RunCli({"--json", "-"}, nullptr, input);
    EXPECT_EQ(json.Status, 1);
    const std::vector<std::string> lines = Lines(json.Out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0] + "\n",
              R"({"input":"10.0.0.1/8",)" + RunCli({"--json", "10.0.0.1/8"}).Out.substr(1));
    EXPECT_EQ(lines[1],
              R"({"input":"abc/24","error":"Neplatná adresa „abc“: není to adresa IPv4 (čtyři )"
              R"(čísla s tečkami) ani IPv6."})");
    EXPECT_TRUE(
        lines[2].starts_with(R"({"input":"  192.168.1.5 255.255.255.0","version":4,"address":)"));
    EXPECT_EQ(
        lines[3],
        R"({"input":"10.0.0.\u0000/8","error":"Neplatná adresa IPv4 „10.0.0.\u0000“: 4. oktet )"
        R"(„\u0000“ není celé číslo."})");

    // Only computed lines: exit 0; nothing at all: no output.
    EXPECT_EQ(RunCli({"-"}, nullptr, "10.0.0.1/8\n").Status, 0);
    const TRun empty = RunCli({"-"}, nullptr, "");
    EXPECT_EQ(empty.Status, 0);
    EXPECT_EQ(empty.Out, "");
}

TEST(SitomerCli, StreamRefusesALineTooLongAndGoesOn) {
    // The longest line taken is read whole: its message quotes it all.
    const std::string longest = "10.0.0.1/" + std::string(1024 - 9, '7');
    const std::string tooLong = "\x1b[2J" + std::string(1025 - 4, '9');
    const std::string shown = "\\x1b[2J" + std::string(60, '9') + "…";
    const std::string message = "Řádek je delší než 1024 bajtů. Ukázáno je jen prvních 64 bajtů.";
    for (const std::string& end : {std::string("\n"), std::string()}) {
        SCOPED_TRACE(end.empty() ? "the last line without its line break" : "a line");
        const TRun run =
            RunCli({"-"}, nullptr,
                   "1.2.3.4/30\n" + longest + "\n" + tooLong + "\n5.6.7.8/30\n" + tooLong + end);
        EXPECT_EQ(run.Status, 1);
        const std::vector<std::string> lines = Lines(run.Out);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_TRUE(lines[0].starts_with("1.2.3.4/30          1.2.3.4/30 "));
        EXPECT_EQ(lines[1], longest + " Neplatná délka prefixu IPv4: „" + longest.substr(9) +
                                "“. Možný rozsah je 0-32.");
        EXPECT_EQ(lines[2], shown + " " + message);
        EXPECT_TRUE(lines[3].starts_with("5.6.7.8/30          5.6.7.8/30 "));
        EXPECT_EQ(lines[4], shown + " " + message);
    }
    const TRun json = RunCli({"--json", "-"}, nullptr, tooLong);
    EXPECT_EQ(json.Out, R"({"input":"\u001b[2J)" + std::string(60, '9') + R"(…","error":")" +
                            message + "\"}\n");
}

// Runs sitomer-cli with its standard output on a pipe, reads a little of it and closes the
// pipe, as "| head" does.
TRun RunAndCloseEarly(const std::vector<std::string>& args, const std::string& input = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        ADD_FAILURE() << "no pipe";
    const TChild child = StartCli(args, pipeFds[1], input, pipeFds[0]);
    close(pipeFds[1]);
    TRun run;
    char buffer[4096];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got > 0)
        run.Out.assign(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    FinishCli(child, run);
    return run;
}

TEST(SitomerCli, AReaderThatClosesEarlyEndsTheOutputQuietly) {
    std::string manyLines;
    for (int i = 0; i < 200000; ++i)
        manyLines += "10." + std::to_string(i % 256) + ".0.1/16\n";
    const std::vector<std::string> runs[] = {
        {"--split", "30", "0.0.0.0/1"}, // half a billion lines: must stop, not run on
        {"--json", "--split", "30", "10.0.0.0/8"},
        {"-"},
        {"--json", "-"},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(Describe(args));
        const TRun run = RunAndCloseEarly(args, manyLines);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
        EXPECT_FALSE(run.Out.empty());
    }
}

TEST(SitomerCli, AStreamThatCannotBeReadIsRefused) {
    // A folder opens for reading, but reading it fails (EISDIR).
    char outName[] = "/tmp/sitomer-cli-out-XXXXXX";
    const int outFd = mkstemp(outName);
    const TChild child = StartCli({"-"}, outFd, {}, -1, "/");
    close(outFd);
    TRun run;
    FinishCli(child, run);
    run.Out = ReadFile(outName);
    unlink(outName);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "sitomer-cli: Vstup nelze číst: je to adresář.\n");
    EXPECT_EQ(run.Out, "");
}

TEST(SitomerCli, AFailedWriteOfTheResultsIsNoSuccess) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"192.168.0.0", "/24"}, {"--split", "30", "10.0.0.0/8"}}) {
        SCOPED_TRACE(Describe(args));
        const TRun run = RunCli(args, "/dev/full");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "sitomer-cli: Výstup nelze zapsat: na zařízení nezbývá místo.\n");
    }
}

TEST(SitomerCliIp6, PrintsTheNetworksRowsWithoutBinaryOrHostRows) {
    const TOutputCase cases[] = {
        {{"2001:DB8:0:0:1::1/64"},
         "IP adresa:       2001:db8::1:0:0:1\n"
         "Úplný zápis:     2001:0db8:0000:0000:0001:0000:0000:0001\n"
         "Prefix:          /64\n"
         "Síť:             2001:db8::\n"
         "Poslední adresa: 2001:db8::ffff:ffff:ffff:ffff\n"
         "Počet adres:     18446744073709551616\n"
         "Počet sítí /64:  1\n"
         "Druh:            dokumentace (RFC 3849, RFC 9637)\n"
         "DNS PTR:         "
         "1.0.0.0.0.0.0.0.0.0.0.0.1.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa\n"},
        // Two operands; an IPv4 address carried is shown with its own row.
        {{"::ffff:192.0.2.1", "/128"},
         "IP adresa:       ::ffff:192.0.2.1\n"
         "Úplný zápis:     0000:0000:0000:0000:0000:ffff:c000:0201\n"
         "Prefix:          /128\n"
         "Síť:             ::ffff:192.0.2.1\n"
         "Poslední adresa: ::ffff:192.0.2.1\n"
         "Počet adres:     1\n"
         "Druh:            mapovaná IPv4 (RFC 4291)\n"
         "IPv4:            192.0.2.1\n"
         "Vložení IPv4:    mapovaná (RFC 4291)\n"
         "DNS PTR:         "
         "1.0.2.0.0.0.0.c.f.f.f.f.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.ip6.arpa\n"},
    };
    ExpectRuns(cases, 0, false);
}

TEST(SitomerCliIp6, JsonHasTheExactCountAndAStableSetOfKeys) {
    const TOutputCase cases[] = {
        {{"--json", "::/0"},
         R"({"version":6,"address":"::","address_full":"0000:0000:0000:0000:0000:0000:0000:0000",)"
         R"("prefix":0,"network":"::","last_address":"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",)"
         R"("addresses":340282366920938463463374607431768211456,"kind":"unspecified",)"
         R"("reverse_dns":"0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.ip6.arpa",)"
         R"("ipv4":null,"embedding":null,"teredo_server":null,"teredo_port":null,"mac":null,)"
         R"("subnets_64":18446744073709551616,"subnets_48":281474976710656})"
         "\n"},
        // A Teredo address's client, de-obfuscated.
        {{"2001:0:4136:e378:8000:63bf:3fff:fdd2", "/32", "--json"},
         R"({"version":6,"address":"2001:0:4136:e378:8000:63bf:3fff:fdd2",)"
         R"("address_full":"2001:0000:4136:e378:8000:63bf:3fff:fdd2","prefix":32,)"
         R"("network":"2001::","last_address":"2001:0:ffff:ffff:ffff:ffff:ffff:ffff",)"
         R"("addresses":79228162514264337593543950336,"kind":"teredo",)"
         R"("reverse_dns":"2.d.d.f.f.f.f.3.f.b.3.6.0.0.0.8.8.7.3.e.6.3.1.4.0.0.0.0.1.0.0.2.ip6.arpa",)"
         R"("ipv4":"192.0.2.45","embedding":"teredo","teredo_server":"65.54.227.120",)"
         R"("teredo_port":40000,"mac":null,"subnets_64":4294967296,"subnets_48":65536})"
         "\n"},
    };
    ExpectRuns(cases, 0, false);
}

TEST(SitomerCliIp6, RefusedTextPrintsItsMessageAndNothingElse) {
    const std::string length = "“. Možný rozsah je 0-128.\n";
    const TOutputCase cases[] = {
        {{"2001:db8:::1/64"}, "Neplatná adresa IPv6: „2001:db8:::1“.\n"},
        {{"2001:db8::1::/64"}, "Neplatná adresa IPv6: „2001:db8::1::“.\n"},
        {{"1:2:3:4:5:6:7:8:9/64"}, "Neplatná adresa IPv6: „1:2:3:4:5:6:7:8:9“.\n"},
        {{"12345::/64"}, "Neplatná adresa IPv6: „12345::“.\n"},
        {{"\x1b[2J::/64"}, "Neplatná adresa IPv6: „\\x1b[2J::“.\n"},
        {{"fe80::1%eth0/64"},
         "Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. Síť se počítá bez zóny, ta určuje jen "
         "rozhraní jednoho počítače.\n"},
        {{"fe80::1%\xe2\x80\xae", "/64"},
         "Adresa IPv6 nesmí mít zónu: „fe80::1%\\u202e“. Síť se počítá bez zóny, ta určuje jen "
         "rozhraní jednoho počítače.\n"},
        {{"2001:db8::", "255.255.255.0"},
         "Síť IPv6 se zadává jen délkou prefixu /N, ne maskou „255.255.255.0" + length},
        {{"2001:db8::/ffff:ffff::"},
         "Síť IPv6 se zadává jen délkou prefixu /N, ne maskou „ffff:ffff::" + length},
        {{"2001:db8::/129"}, "Neplatná délka prefixu IPv6: „129" + length},
        {{"2001:db8::/-1"}, "Neplatná délka prefixu IPv6: „-1" + length},
        {{"2001:db8::", "/+64"}, "Neplatná délka prefixu IPv6: „+64" + length},
        {{"--split", "129", "2001:db8::/48"},
         "Neplatná délka prefixu pro dělení: „129“. Možný rozsah je 0-128.\n"},
        {{"--split", "47", "2001:db8::/48"},
         "Síť 2001:db8::/48 nelze rozdělit na sítě /47: délka prefixu musí být alespoň 48.\n"},
        {{"--plan", "/64,/63", "2001:db8::/64"},
         "Požadavek č. 2 (síť /63) se do sítě 2001:db8::/64 nevejde.\n"},
        {{"--plan", "/64,100", "2001:db8::/48"},
         "V plánu sítě IPv6 se požadavek zadává délkou prefixu /N, ne „100“.\n"},
        {{"--plan", "/26,/23", "192.168.1.0/24"},
         "Požadavek č. 2 (síť /23) se do sítě 192.168.1.0/24 nevejde.\n"},
    };
    ExpectRuns(cases, 1, true);
}

TEST(SitomerCliIp6, SplitAndPlanListSubnetsInAddressOrder) {
    const TRun split = RunCli({"--split", "/64", "2001:db8:0:7::1/62"});
    EXPECT_EQ(split.Status, 0);
    EXPECT_EQ(split.Err, "");
    EXPECT_EQ(
        split.Out,
        "Síť                       Poslední adresa                         Počet adres\n"
        "2001:db8:0:4::/64         2001:db8:0:4:ffff:ffff:ffff:ffff        18446744073709551616\n"
        "2001:db8:0:5::/64         2001:db8:0:5:ffff:ffff:ffff:ffff        18446744073709551616\n"
        "2001:db8:0:6::/64         2001:db8:0:6:ffff:ffff:ffff:ffff        18446744073709551616\n"
        "2001:db8:0:7::/64         2001:db8:0:7:ffff:ffff:ffff:ffff        18446744073709551616\n");
    // Every JSON line is the single computation of its subnet; the last subnet ends the list
    // even where the next would wrap.
    const TRun json =
        RunCli({"--json", "--split", "128", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffc/126"});
    EXPECT_EQ(json.Status, 0);
    const std::vector<std::string> lines = Lines(json.Out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3] + "\n",
              RunCli({"--json", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"}).Out);

    const TRun plan = RunCli({"--plan", "/127,/126", "2001:db8::/125"});
    EXPECT_EQ(plan.Status, 0);
    EXPECT_EQ(
        plan.Out,
        "Požadavek  Síť                       Poslední adresa                         Počet adres\n"
        "2          2001:db8::/126            2001:db8::3                             4\n"
        "1          2001:db8::4/127           2001:db8::5                             2\n"
        "volné      2001:db8::6/127           2001:db8::7                             2\n");
    const TRun planJson = RunCli({"--json", "--plan", "/127", "2001:db8::/126"});
    const std::vector<std::string> entries = Lines(planJson.Out);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0] + "\n", R"({"request":1,"requested_prefix":127,)" +
                                     RunCli({"--json", "2001:db8::/127"}).Out.substr(1));
    EXPECT_EQ(entries[1] + "\n",
              R"({"free":true,)" + RunCli({"--json", "2001:db8::2/127"}).Out.substr(1));

    // An IPv4 plan takes prefix lengths beside host counts.
    const TRun ipv4 = RunCli({"--plan", "/26,100", "192.168.1.0/24"});
    EXPECT_EQ(ipv4.Status, 0);
    EXPECT_EQ(ipv4.Out,
              "Požadavek  Počet hostitelů  Síť                Broadcast       První IP        "
              "Poslední IP     Počet IP\n"
              "2          100              192.168.1.0/25     192.168.1.127   192.168.1.1     "
              "192.168.1.126   126\n"
              "1          /26              192.168.1.128/26   192.168.1.191   192.168.1.129   "
              "192.168.1.190   62\n"
              "volné                       192.168.1.192/26   192.168.1.255   192.168.1.193   "
              "192.168.1.254   62\n");
    const TRun ipv4Json = RunCli({"--json", "--plan", "/25", "192.168.1.0/24"});
    EXPECT_TRUE(ipv4Json.Out.starts_with(R"({"request":1,"requested_prefix":25,"version":4,)"))
        << ipv4Json.Out;
}

TEST(SitomerCliIp6, AStreamMixesTheFamilies) {
    const std::string input = "10.0.0.1/8\n"
                              "2001:db8::5/64\n"
                              "  fe80::1 /10\r\n"
                              "fe80::1%eth0/64\n"
                              "2001:db8::/+64\n";
    const TRun run = RunCli({"-"}, nullptr, input);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(
        run.Out,
        "10.0.0.1/8          10.0.0.0/8         10.255.255.255  10.0.0.1        "
        "10.255.255.254  16777214\n"
        "2001:db8::5/64      2001:db8::/64             2001:db8::ffff:ffff:ffff:ffff           "
        "18446744073709551616\n"
        "  fe80::1 /10       fe80::/10                 febf:ffff:ffff:ffff:ffff:ffff:ffff:ffff "
        "332306998946228968225951765070086144\n"
        "fe80::1%eth0/64     Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. Síť se počítá bez "
        "zóny, ta určuje jen rozhraní jednoho počítače.\n"
        "2001:db8::/+64      Neplatná délka prefixu IPv6: „+64“. Možný rozsah je 0-128.\n");
    const TRun json = RunCli({"--json", "-"}, nullptr, input);
    const std::vector<std::string> lines = Lines(json.Out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0] + "\n",
              R"({"input":"10.0.0.1/8",)" + RunCli({"--json", "10.0.0.1/8"}).Out.substr(1));
    EXPECT_EQ(lines[2] + "\n",
              R"({"input":"  fe80::1 /10",)" + RunCli({"--json", "fe80::1/10"}).Out.substr(1));
    EXPECT_EQ(
        lines[4],
        R"({"input":"2001:db8::/+64","error":"Neplatná délka prefixu IPv6: „+64“. Možný rozsah je 0-128."})");
}

// 2^64 and 2^128 subnets: the list goes on until the reader goes away, in constant memory.
TEST(SitomerCliIp6, AReaderThatClosesEarlyEndsAnEndlessSplitQuietly) {
    const std::vector<std::string> runs[] = {
        {"--split", "128", "::/0"},
        {"--json", "--split", "64", "2001:db8::/0"},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(Describe(args));
        const TRun run = RunAndCloseEarly(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
        EXPECT_FALSE(run.Out.empty());
    }
}

// A file holding text, removed when it goes.
struct TTempFile {
    std::string Path;

    explicit TTempFile(const std::string& text) {
        char name[] = "/tmp/sitomer-cli-list-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "cannot write " << name;
        close(fd);
        Path = name;
    }
    ~TTempFile() { unlink(Path.c_str()); }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
};

TEST(SitomerCliLists, ARangeGivesTheFewestNetworksInAddressOrder) {
    // 0.0.0.1 to the end: 0.0.0.1/32, 0.0.0.2/31, then a block at each power of two.
    std::string fromOne = "0.0.0.1/32\n0.0.0.2/31\n";
    for (int bits = 2; bits < 32; ++bits) {
        const std::uint32_t at = std::uint32_t{1} << bits;
        fromOne += std::to_string(at >> 24) + "." + std::to_string(at >> 16 & 255) + "." +
                   std::to_string(at >> 8 & 255) + "." + std::to_string(at & 255) + "/" +
                   std::to_string(32 - bits) + "\n";
    }
    const TOutputCase cases[] = {
        {{"10.0.0.5-10.0.0.11"}, "10.0.0.5/32\n10.0.0.6/31\n10.0.0.8/30\n"},
        {{"10.0.0.5 - 10.0.0.5"}, "10.0.0.5/32\n"},
        {{"0.0.0.0-255.255.255.255"}, "0.0.0.0/0\n"},
        {{"255.255.255.254-255.255.255.255"}, "255.255.255.254/31\n"},
        {{"0.0.0.1-255.255.255.255"}, fromOne},
        {{"2001:db8::-2001:db8::2"}, "2001:db8::/127\n2001:db8::2/128\n"},
        {{"::-ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"}, "::/0\n"},
        {{"--fields", "network,prefix", "::1-::3"}, "::1\t128\n::2\t127\n"},
    };
    ExpectRuns(cases, 0, false);

    // In JSON each network is the object its own computation gives.
    const TRun json = RunCli({"--json", "10.0.0.4-10.0.0.8"});
    EXPECT_EQ(json.Out, RunCli({"--json", "10.0.0.4/255.255.255.252"}).Out +
                            RunCli({"--json", "10.0.0.8/255.255.255.255"}).Out);
    const TRun json6 = RunCli({"--json", "2001:db8::1-2001:db8::1"});
    EXPECT_EQ(json6.Out, RunCli({"--json", "2001:db8::1/128"}).Out);

    const TOutputCase refused[] = {
        {{"10.0.0.9-10.0.0.1"},
         "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.9-10.0.0.1“ končí před svým začátkem.\n"},
        {{"10.0.0.1-2001:db8::"},
         "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-2001:db8::“ spojuje adresy IPv4 a IPv6.\n"},
        {{"10.0.0.1-10.0.\x1b"},
         "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-10.0.\\x1b“ má neplatnou adresu IPv4 „10.0.\\x1b“: 3. "
         "oktet „\\x1b“ není celé číslo.\n"},
    };
    ExpectRuns(refused, 1, true);
}

TEST(SitomerCliLists, MergeExcludeAndIntersectWriteTheFewestNetworks) {
    const TTempFile blocked("# blocked\n"
                            "10.0.0.0/25\n"
                            "10.0.0.128 - 10.0.0.255\r\n"
                            "\n"
                            "  192.168.1.77 255.255.255.0\n"
                            "2001:db8::1/48\n"
                            "2001:db8:1::-2001:db8:1::ffff\n"
                            "10.0.1.0\n");
    const TTempFile more("10.0.0.0/23\n2001:db8:1:0:0:0:1:0 /112\n");
    const TTempFile excluded("10.0.0.64/26\n192.168.1.0/25\n2001:db8::/49\n");
    const TTempFile intersected("0.0.0.0/1\n2001:db8::/32\n");
    const TOutputCase cases[] = {
        {{"--merge", blocked.Path},
         "10.0.0.0/24\n10.0.1.0/32\n192.168.1.0/24\n2001:db8::/48\n2001:db8:1::/112\n"},
        // Lists overlap: their union.
        {{"--merge", blocked.Path, more.Path},
         "10.0.0.0/23\n192.168.1.0/24\n2001:db8::/48\n2001:db8:1::/111\n"},
        {{"--merge", blocked.Path, "--exclude", excluded.Path},
         "10.0.0.0/26\n10.0.0.128/25\n10.0.1.0/32\n192.168.1.128/25\n2001:db8:0:8000::/49\n"
         "2001:db8:1::/112\n"},
        {{"--merge", blocked.Path, "--intersect", intersected.Path},
         "10.0.0.0/24\n10.0.1.0/32\n2001:db8::/48\n2001:db8:1::/112\n"},
        // Both, each repeatable; an empty list covers nothing.
        {{"--merge", blocked.Path, more.Path, "--exclude", excluded.Path, "--intersect",
          intersected.Path, "--exclude", blocked.Path},
         "10.0.1.1/32\n10.0.1.2/31\n10.0.1.4/30\n10.0.1.8/29\n10.0.1.16/28\n10.0.1.32/27\n"
         "10.0.1.64/26\n10.0.1.128/25\n2001:db8:1::1:0/112\n"},
        {{"--merge", blocked.Path, "--intersect", "/dev/null"}, ""},
        {{"--fields", "network,prefix,hosts,addresses", "--merge", more.Path},
         "10.0.0.0\t23\t510\t\n2001:db8:1::1:0\t112\t\t65536\n"},
    };
    ExpectRuns(cases, 0, false);

    // Standard input: with no list, with "-", and for --exclude and --intersect alone.
    const std::string list = "10.0.0.0/24\n10.0.1.0/24\n";
    EXPECT_EQ(RunCli({"--merge"}, nullptr, list).Out, "10.0.0.0/23\n");
    EXPECT_EQ(RunCli({"--merge", "-", more.Path}, nullptr, "10.0.2.0/23\n").Out,
              "10.0.0.0/22\n2001:db8:1::1:0/112\n");
    EXPECT_EQ(RunCli({"--exclude", excluded.Path}, nullptr, list).Out,
              "10.0.0.0/26\n10.0.0.128/25\n10.0.1.0/24\n");
    // In JSON each network is the object its own computation gives.
    EXPECT_EQ(RunCli({"--json", "--intersect", intersected.Path}, nullptr, "::/0\n").Out,
              RunCli({"--json", "2001:db8::/32"}).Out);
}

TEST(SitomerCliLists, ARefusedOrUnreadableListRefusesTheWholeCommand) {
    const TTempFile good("10.0.0.0/8\n");
    const TTempFile bad("10.0.0.0/8\n# x\n10.0.0.0/33\n10.0.0.300\n");
    const TTempFile hostile("\x1b[41m\a/8\n");
    const TOutputCase cases[] = {
        {{"--merge", good.Path, bad.Path},
         bad.Path + ":3: Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32.\n"},
        {{"--merge", good.Path, "--exclude", bad.Path},
         bad.Path + ":3: Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32.\n"},
        {{"--merge", hostile.Path},
         hostile.Path + ":1: Neplatná adresa „\\x1b[41m\\x07“: není to adresa IPv4 (čtyři čísla s "
                        "tečkami) ani IPv6.\n"},
        {{"--merge", good.Path, "/nonexistent/list"},
         "/nonexistent/list: Seznam nelze otevřít: soubor nebo adresář neexistuje.\n"},
        {{"--intersect", "/"}, "/: Seznam nelze číst: je to adresář.\n"},
    };
    ExpectRuns(cases, 1, true);
}

TEST(SitomerCliHelpers, FieldsGiveTheNamedValuesBareOneLineAResult) {
    const TOutputCase cases[] = {
        {{"--fields", "network,prefix,wildcard,hosts,kind", "192.168.1.5/24"},
         "192.168.1.0\t24\t0.0.0.255\t254\tprivate-use\n"},
        // A key the object lacks, and null, give an empty field; --fields replaces --json.
        {{"--json", "--fields", " prefix , wildcard,ipv4,addresses", "2002:c000:204::1/48"},
         "48\t\t192.0.2.4\t1208925819614629174706176\n"},
        {{"--fields", "ipv4", "2001:db8::/32"}, "\n"},
        {{"--fields=network", "--split", "25", "10.0.0.0/24"}, "10.0.0.0\n10.0.0.128\n"},
        {{"--fields", "request,requested_hosts,free,network,prefix", "--plan", "100",
          "10.0.0.0/24"},
         "1\t100\t\t10.0.0.0\t25\n\t\ttrue\t10.0.0.128\t25\n"},
    };
    ExpectRuns(cases, 0, false);

    // A stream: the line as read, escaped as echoed text is; a refused line's error.
    const TRun stream =
        RunCli({"--fields", "input,network,prefix,error", "-"}, nullptr,
               "10.0.0.1/8\n\x1b[2J\xff\t/8\n2001:db8::/32\n10.0.0.1-10.0.0.2\n\xe2\x80\xae/8\n");
    EXPECT_EQ(stream.Status, 1);
    EXPECT_EQ(stream.Out, "10.0.0.1/8\t10.0.0.0\t8\t\n"
                          "\\x1b[2J\\xff\\x09/8\t\t\tNeplatná adresa „\\x1b[2J\\xff“: není to "
                          "adresa IPv4 (čtyři čísla s tečkami) ani IPv6.\n"
                          "2001:db8::/32\t2001:db8::\t32\t\n"
                          "10.0.0.1-10.0.0.2\t10.0.0.1\t32\t\n"
                          "10.0.0.1-10.0.0.2\t10.0.0.2\t32\t\n"
                          "\\u202e/8\t\t\tNeplatná adresa „\\u202e“: není to adresa IPv4 (čtyři "
                          "čísla s tečkami) ani IPv6.\n");
}

TEST(SitomerCliHelpers, CheckPrintsNothingAndAnswersByTheExitStatus) {
    const TTempFile list("10.0.0.0/8\n");
    const TTempFile bad("10.0.0.0/8\nfoo\n");
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
    } cases[] = {
        {{"--check", "10.0.0.0/8"}, "", 0},
        {{"--check", "2001:db8::/32"}, "", 0},
        {{"--check", "10.0.0.1-10.0.0.9"}, "", 0},
        {{"--check", "--json", "10.0.0.1"}, "", 0},
        {{"--check", "10.0.0.0/31"}, "", 0},
        {{"--check", "10.0.0.0/33"}, "", 1},
        {{"--check", "2001:db8::/129"}, "", 1},
        {{"--check", "10.0.0.9-10.0.0.1"}, "", 1},
        {{"--check", "--split", "26", "10.0.0.0/24"}, "", 0},
        {{"--check", "--split", "23", "10.0.0.0/24"}, "", 1},
        {{"--check", "--plan", "100,100", "10.0.0.0/24"}, "", 0},
        {{"--check", "--plan", "200,100", "10.0.0.0/24"}, "", 1},
        {{"--check", "-"}, "10.0.0.0/8\n# x\n2001:db8::/32\n", 0},
        {{"--check", "-"}, "10.0.0.0/8\nfoo\n2001:db8::/32\n", 1},
        {{"--check", "--merge", list.Path}, "", 0},
        {{"--check", "--merge", list.Path, bad.Path}, "", 1},
        {{"--check", "--merge", "/nonexistent"}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const TRun run = RunCli(c.args, nullptr, c.input);
        EXPECT_EQ(run.Status, c.status);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "");
    }
}

// A request may carry a name: shown in its row, in its record after "request", and in the
// refusal of a request that finds no room; the plan is the plan of the same requests unnamed.
TEST(SitomerCliHelpers, PlanRequestsCarryTheirNames) {
    const TRun run = RunCli({"--plan", "kancelář:50, lab : /26,20", "192.168.1.0/24"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "Požadavek  Název     Počet hostitelů  Síť                Broadcast       "
                       "První IP        Poslední IP     Počet IP\n"
                       "1          kancelář  50               192.168.1.0/26     192.168.1.63    "
                       "192.168.1.1     192.168.1.62    62\n"
                       "2          lab       /26              192.168.1.64/26    192.168.1.127   "
                       "192.168.1.65    192.168.1.126   62\n"
                       "3                    20               192.168.1.128/27   192.168.1.159   "
                       "192.168.1.129   192.168.1.158   30\n"
                       "volné                                 192.168.1.160/27   192.168.1.191   "
                       "192.168.1.161   192.168.1.190   30\n"
                       "volné                                 192.168.1.192/26   192.168.1.255   "
                       "192.168.1.193   192.168.1.254   62\n");

    const std::vector<std::string> named =
        Lines(RunCli({"--json", "--plan", "kancelář:50,/26,a.b-c_D:20", "192.168.1.0/24"}).Out);
    const std::vector<std::string> unnamed =
        Lines(RunCli({"--json", "--plan", "50,/26,20", "192.168.1.0/24"}).Out);
    ASSERT_EQ(named.size(), unnamed.size());
    EXPECT_EQ(named[0], R"({"request":1,"name":"kancelář",)" + unnamed[0].substr(13));
    EXPECT_EQ(named[1], unnamed[1]);
    EXPECT_EQ(named[2], R"({"request":3,"name":"a.b-c_D",)" + unnamed[2].substr(13));
    EXPECT_EQ(named.back(), unnamed.back());
    EXPECT_EQ(
        RunCli({"--fields", "request,name,prefix", "--plan", "x:/64,/63", "2001:db8::/62"}).Out,
        "2\t\t63\n1\tx\t64\n\t\t64\n");

    // A plan file names its requests the same way; a bad name is refused at its line.
    const TTempFile requests("kancelář:50 # office\nlab:/26, 20\n");
    EXPECT_EQ(RunCli({"--plan-file", requests.Path, "192.168.1.0/24"}).Out, run.Out);
    const TTempFile badName("kancelar:50\nsklad 2:20\n");
    const std::string rule =
        "“. Název má 1 až 32 znaků: písmena, i s diakritikou, číslice, „-“, „_“ a „.“.\n";
    const TOutputCase refused[] = {
        {{"--plan-file", badName.Path, "10.0.0.0/24"},
         badName.Path + ":2: Neplatný název požadavku: „sklad 2" + rule},
        {{"--plan", "sklad 2:20", "10.0.0.0/24"}, "Neplatný název požadavku: „sklad 2" + rule},
        {{"--plan", ":20", "10.0.0.0/24"}, "Neplatný název požadavku: „" + rule},
        {{"--plan", "x×y:20", "10.0.0.0/24"}, "Neplatný název požadavku: „x×y" + rule},
        {{"--plan", std::string(33, 'a') + ":20", "10.0.0.0/24"},
         "Neplatný název požadavku: „" + std::string(33, 'a') + rule},
        // A name the rule refuses is still shown escaped.
        {{"--plan", "\x1b[2J:20", "10.0.0.0/24"}, "Neplatný název požadavku: „\\x1b[2J" + rule},
        {{"--plan", "velká:500,malá:20", "10.0.0.0/24"},
         "Požadavek č. 1 „velká“ (hostitelů: 500, síť /23) se do sítě 10.0.0.0/24 nevejde.\n"},
        {{"--plan", "v6:/47", "2001:db8::/48"},
         "Požadavek č. 1 „v6“ (síť /47) se do sítě 2001:db8::/48 nevejde.\n"},
    };
    ExpectRuns(refused, 1, true);
    // The longest name is taken.
    EXPECT_EQ(RunCli({"--check", "--plan", std::string(32, 'a') + ":20", "10.0.0.0/24"}).Status, 0);
}

TEST(SitomerCliHelpers, PlanFileHoldsRequestsByLineAndComma) {
    const TTempFile requests("# office\n100\n50, 20 # lab\n\n/30\n");
    const TRun run = RunCli({"--plan-file", requests.Path, "192.168.1.0/24"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, RunCli({"--plan", "100,50,20,/30", "192.168.1.0/24"}).Out);
    EXPECT_EQ(RunCli({"--plan-file", "-", "2001:db8::/48"}, nullptr, "/64\n/56\n").Out,
              RunCli({"--plan", "/64,/56", "2001:db8::/48"}).Out);

    const TTempFile empty("100,,50\n");
    const TOutputCase refused[] = {
        {{"--plan-file", empty.Path, "10.0.0.0/8"},
         empty.Path + ":1: Prázdný požadavek v seznamu: „100,,50“.\n"},
        {{"--plan-file", "/nonexistent", "10.0.0.0/8"},
         "/nonexistent: Soubor nelze otevřít: soubor nebo adresář neexistuje.\n"},
        // An endless file without a line break ends at the first line's bound.
        {{"--plan-file", "/dev/zero", "10.0.0.0/8"},
         "/dev/zero:1: Řádek je delší než 1024 bajtů.\n"},
        {{"--plan", "999999999999999999999999999999", "10.0.0.0/8"},
         "Počet hostitelů „999999999999999999999999999999“ je příliš velký.\n"},
    };
    ExpectRuns(refused, 1, true);
}

TEST(SitomerCliQuestions, DiffWritesWhatNewAddsAndRemovesAndAnswersByItsStatus) {
    const TTempFile before("10.0.0.0/24\n10.0.2.0/24\n192.168.0.5\n2001:db8::/48\n");
    const TTempFile after("10.0.0.0/23 # grown\n10.0.2.0-10.0.2.127\n2001:db8::/49\n");
    const TTempFile bad("10.0.0.0/33\n");
    const TTempFile small("10.0.0.0/30\n192.168.0.5\n2001:db8::1\n");
    const TTempFile smallAfter("10.0.0.2-10.0.0.5\n2001:db8::2\n");
    const TOutputCase cases[] = {
        // Added and removed together in address order, IPv4 before IPv6.
        {{"--diff", before.Path, after.Path},
         "+10.0.1.0/24\n-10.0.2.128/25\n-192.168.0.5/32\n-2001:db8:0:8000::/49\n"},
        {{"--diff", "--ranges", before.Path, after.Path},
         "+10.0.1.0-10.0.1.255\n-10.0.2.128-10.0.2.255\n-192.168.0.5\n"
         "-2001:db8:0:8000::-2001:db8:0:ffff:ffff:ffff:ffff:ffff\n"},
        {{"--fields", "change,network,prefix", "--diff", after.Path, before.Path},
         "removed\t10.0.1.0\t24\nadded\t10.0.2.128\t25\nadded\t192.168.0.5\t32\n"
         "added\t2001:db8:0:8000::\t49\n"},
        {{"--diff", "--count", before.Path, after.Path},
         "Změna  Verze  Počet sítí  Počet adres\n"
         "+      IPv4   1           256\n"
         "-      IPv4   2           129\n"
         "+      IPv6   0           0\n"
         "-      IPv6   1           604462909807314587353088\n"},
        // Every address with its sign, added and removed together in address order.
        {{"--diff", "--addresses", small.Path, smallAfter.Path},
         "-10.0.0.0\n-10.0.0.1\n+10.0.0.4\n+10.0.0.5\n-192.168.0.5\n-2001:db8::1\n"
         "+2001:db8::2\n"},
    };
    ExpectRuns(cases, 1, false);
    // Each object is its network's own, "change" first.
    const TRun json = RunCli({"--json", "--diff", before.Path, after.Path});
    EXPECT_TRUE(json.Out.starts_with(R"({"change":"added",)" +
                                     RunCli({"--json", "10.0.1.0/24"}).Out.substr(1)));

    // The same addresses written otherwise: no difference.
    const TTempFile same("10.0.0.0-10.0.0.255\n10.0.2.0/24\n192.168.0.5/32\n2001:db8::/48\n");
    const TRun none = RunCli({"--diff", before.Path, same.Path});
    EXPECT_EQ(none.Status, 0);
    EXPECT_EQ(none.Out, "");
    EXPECT_EQ(RunCli({"--check", "--diff", before.Path, after.Path}).Status, 1);
    EXPECT_EQ(RunCli({"--diff", "-", same.Path}, nullptr, "192.168.0.5\n").Status, 1);

    // Trouble is 2, never an answer.
    const TOutputCase trouble[] = {
        {{"--diff", before.Path, bad.Path},
         bad.Path + ":1: Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32.\n"},
        {{"--diff", "/nonexistent", before.Path},
         "/nonexistent: Seznam nelze otevřít: soubor nebo adresář neexistuje.\n"},
    };
    ExpectRuns(trouble, 2, true);
    EXPECT_EQ(RunCli({"--check", "--diff", before.Path, bad.Path}).Status, 2);
}

TEST(SitomerCliQuestions, OverlapsNameBothEntriesAndHowTheyRelate) {
    const TTempFile plan("10.0.0.0/24\n"
                         "  10.0.0.128/25\t; lab\n"
                         "10.0.0.0 255.255.255.0\n"
                         "10.0.0.200-10.0.1.5\n"
                         "2001:db8::/32\n");
    const TTempFile more("# more\n10.0.1.0/24\n2001:db8::1\n");
    const TTempFile apart("10.0.0.0/25\n10.0.0.128/25\n::/1\n8000::/1\n");
    const TTempFile wide("10.0.0.200-10.0.1.5\n2001:db8::/32\n");
    const std::string p = plan.Path, m = more.Path, w = wide.Path;
    const TOutputCase cases[] = {
        {{"--overlaps", p, m},
         p + ":1: 10.0.0.0/24 je totéž co 10.0.0.0 255.255.255.0 (" + p + ":3)\n" +  //
             p + ":1: 10.0.0.0/24 obsahuje 10.0.0.128/25 (" + p + ":2)\n" +          //
             p + ":2: 10.0.0.128/25 leží v 10.0.0.0 255.255.255.0 (" + p + ":3)\n" + //
             p + ":1: 10.0.0.0/24 se překrývá s 10.0.0.200-10.0.1.5 (" + p + ":4)\n" + p +
             ":2: 10.0.0.128/25 se překrývá s 10.0.0.200-10.0.1.5 (" + p + ":4)\n" + p +
             ":3: 10.0.0.0 255.255.255.0 se překrývá s 10.0.0.200-10.0.1.5 (" + p + ":4)\n" + p +
             ":4: 10.0.0.200-10.0.1.5 se překrývá s 10.0.1.0/24 (" + m + ":2)\n" + //
             p + ":5: 2001:db8::/32 obsahuje 2001:db8::1 (" + m + ":3)\n"},
        // a is the entry that comes first in the lists, whichever starts first.
        {{"--overlaps", "--json", m, w},
         R"({"a":{"file":")" + m + R"(","line":2,"entry":"10.0.1.0/24"},"b":{"file":")" + w +
             R"(","line":1,"entry":"10.0.0.200-10.0.1.5"},"relation":"overlaps"})" + "\n" +
             R"({"a":{"file":")" + m + R"(","line":3,"entry":"2001:db8::1"},"b":{"file":")" + w +
             R"(","line":2,"entry":"2001:db8::/32"},"relation":"inside"})" + "\n"},
    };
    ExpectRuns(cases, 1, false);
    const TRun none = RunCli({"--overlaps", apart.Path});
    EXPECT_EQ(none.Status, 0);
    EXPECT_EQ(none.Out + none.Err, "");
    EXPECT_EQ(RunCli({"--overlaps"}, nullptr, "10.0.0.1\n10.0.0.1\n").Status, 1);
    EXPECT_EQ(RunCli({"--check", "--overlaps", p}).Out, "");
    EXPECT_EQ(RunCli({"--check", "--overlaps", apart.Path}).Status, 0);

    // File names and entries as echoed text is: escaped for the terminal, JSON-escaped in JSON.
    const TTempFile hostile("10.0.0.0/8\n");
    const std::string tab = "\t";
    const TRun named = RunCli({"--overlaps", hostile.Path, "-"}, nullptr, "10.0.0.1" + tab + "\n");
    EXPECT_EQ(named.Out, hostile.Path + ":1: 10.0.0.0/8 obsahuje 10.0.0.1 (-:1)\n");
    const TTempFile tabbed("10.0.0.0\t255.0.0.0\n10.0.0.1\n");
    EXPECT_EQ(RunCli({"--overlaps", tabbed.Path}).Out,
              tabbed.Path + ":1: 10.0.0.0\\x09255.0.0.0 obsahuje 10.0.0.1 (" + tabbed.Path +
                  ":2)\n");
    EXPECT_EQ(RunCli({"--overlaps", "--json", tabbed.Path}).Out,
              R"({"a":{"file":")" + tabbed.Path +
                  R"(","line":1,"entry":"10.0.0.0\u0009255.0.0.0"},)" + R"("b":{"file":")" +
                  tabbed.Path + R"(","line":2,"entry":"10.0.0.1"},"relation":"contains"})" + "\n");
    const TRun refused = RunCli({"--overlaps", "-"}, nullptr, "10.0.0.0/8\n\x1b[2J\n");
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(
        refused.Err,
        "-:2: Neplatná adresa „\\x1b[2J“: není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6.\n");
    EXPECT_EQ(RunCli({"--overlaps", "/nonexistent"}).Status, 2);
}

// Trouble has one status in each kind of operation: 2 where 0 and 1 are answers (--grep,
// --diff, --overlaps), as grep's and diff's; 1, the refusal's, elsewhere. An unreadable list
// or file, a failed write and a refused list line alike.
TEST(SitomerCliQuestions, TroubleHasOneStatusForEachKindOfOperation) {
    const TTempFile list("10.0.0.0/8\n10.0.0.0/16\n");
    const TTempFile other("192.168.0.0/16\n");
    const TTempFile log("10.0.0.1 x\n");
    const std::string none = "/nonexistent/list";
    const struct {
        std::vector<std::string> args;
        int status;
    } unreadable[] = {
        {{"--merge", list.Path, none}, 1},
        {{"--merge", list.Path, "--exclude", none}, 1},
        {{"--merge", list.Path, "--intersect", none}, 1},
        {{"--count", "--merge", none}, 1},
        {{"--plan", "10", "10.0.0.0/24", "--exclude", none}, 1},
        {{"--plan-file", none, "10.0.0.0/24"}, 1},
        {{"--grep", none, log.Path}, 2},
        {{"--grep", list.Path, none}, 2},
        {{"--grep", list.Path, "--count", none}, 2},
        {{"--diff", none, list.Path}, 2},
        {{"--diff", list.Path, none}, 2},
        {{"--check", "--diff", list.Path, none}, 2},
        {{"--overlaps", list.Path, none}, 2},
        {{"--check", "--overlaps", none}, 2},
        {{"--lookup", none, log.Path}, 1},
        {{"--lookup", list.Path, none}, 1},
        {{"--grep", none, "--label", log.Path}, 2},
        {{"--grep", list.Path, "--label", none}, 2},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(Describe(c.args));
        const TRun run = RunCli(c.args);
        EXPECT_EQ(run.Status, c.status);
        if (c.args[0] == "--check") // quiet
            EXPECT_EQ(run.Err, "");
        else
            EXPECT_NE(run.Err.find(none + ": "), std::string::npos) << run.Err;
    }
    // Output that cannot be written, after an answer of 1 (differ, overlap) or 0 (selected).
    const std::vector<std::string> unwritten[] = {
        {"--diff", list.Path, other.Path},
        {"--overlaps", list.Path},
        {"--grep", list.Path, log.Path},
        {"--json", "--overlaps", list.Path},
        {"--grep", list.Path, "--label", log.Path},
        {"--diff", list.Path, other.Path, "--format", "ios", "--name", "x"},
    };
    for (const auto& args : unwritten) {
        SCOPED_TRACE(Describe(args));
        const TRun run = RunCli(args, "/dev/full");
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "sitomer-cli: Výstup nelze zapsat: na zařízení nezbývá místo.\n");
    }
    EXPECT_EQ(RunCli({"--merge", list.Path}, "/dev/full").Status, 1);
    EXPECT_EQ(RunCli({"--lookup", list.Path, log.Path}, "/dev/full").Status, 1);
    EXPECT_EQ(RunCli({"--ptr", "h-{ip}", "10.0.0.0/30"}, "/dev/full").Status, 1);
    EXPECT_EQ(RunCli({"--reverse-zones", "10.0.0.0/22"}, "/dev/full").Status, 1);
}

TEST(SitomerCliQuestions, CountGivesTheNetworksAndAddressesOfBothFamilies) {
    const TTempFile list("10.0.0.0/24\n10.0.1.0-10.0.1.4\n2001:db8::/127\n");
    const TOutputCase cases[] = {
        {{"--count", "--merge", list.Path},
         "Verze  Počet sítí  Počet adres\nIPv4   3           261\nIPv6   1           2\n"},
        {{"--count", "--merge", list.Path, "--exclude", list.Path},
         "Verze  Počet sítí  Počet adres\nIPv4   0           0\nIPv6   0           0\n"},
        {{"--count", "--json", "0.0.0.1-255.255.255.254"},
         "{\"version\":4,\"networks\":62,\"addresses\":4294967294}\n"
         "{\"version\":6,\"networks\":0,\"addresses\":0}\n"},
        {{"--count", "--fields", "version,addresses", "::-ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
         "4\t0\n6\t340282366920938463463374607431768211456\n"},
    };
    ExpectRuns(cases, 0, false);
    EXPECT_EQ(RunCli({"--check", "--count", "--merge", list.Path}).Out, "");
}

TEST(SitomerCliQuestions, PlanPlacesOnlyWhereTheExcludedListLeavesRoom) {
    const TTempFile used("192.168.1.0/26\n192.168.1.128/28\n2001:db8::/64\n10.0.0.0/8\n");
    const TRun run = RunCli({"--fields", "request,free,network,prefix", "--plan", "50,20",
                             "192.168.1.0/24", "--exclude", used.Path});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "1\t\t192.168.1.64\t26\n"
                       "\ttrue\t192.168.1.144\t28\n"
                       "2\t\t192.168.1.160\t27\n"
                       "\ttrue\t192.168.1.192\t26\n");
    const TTempFile requests("/64\n");
    EXPECT_EQ(RunCli({"--fields", "request,network", "--plan-file", requests.Path, "2001:db8::/63",
                      "--exclude", used.Path})
                  .Out,
              "1\t2001:db8:0:1::\n");
    // Nothing excluded: the plan of the network alone.
    EXPECT_EQ(RunCli({"--plan", "50,20", "192.168.1.0/24", "--exclude", "/dev/null"}).Out,
              RunCli({"--plan", "50,20", "192.168.1.0/24"}).Out);
    const TOutputCase refused[] = {
        {{"--plan", "100", "192.168.1.0/24", "--exclude", used.Path},
         "Požadavek č. 1 (hostitelů: 100, síť /25) se do sítě 192.168.1.0/24 nevejde.\n"},
        {{"--plan", "/64,/64", "2001:db8::/63", "--exclude", used.Path},
         "Požadavek č. 2 (síť /64) se do sítě 2001:db8::/63 nevejde.\n"},
    };
    ExpectRuns(refused, 1, true);
}

// Every address of ::/0 and of the IPv4 space: written until the reader goes away.
TEST(SitomerCliQuestions, AddressesStreamUntilTheReaderGoesAway) {
    const TTempFile list("10.0.0.254/31\n10.0.1.0 - 10.0.1.1\n::fffe/127\n");
    const TRun all = RunCli({"--addresses", "--merge", list.Path});
    EXPECT_EQ(all.Out, "10.0.0.254\n10.0.0.255\n10.0.1.0\n10.0.1.1\n::fffe\n::ffff\n");
    for (const char* input : {"::/0\n", "0.0.0.0/0\n"}) {
        SCOPED_TRACE(input);
        const TRun run = RunAndCloseEarly({"--addresses", "--merge"}, input);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
        EXPECT_TRUE(run.Out.starts_with(input[0] == ':' ? "::\n::1\n" : "0.0.0.0\n0.0.0.1\n"));
    }
}

// A pipeline stage: the row of a line is written while the input is still open.
TEST(SitomerCli, AStreamWritesEachRowBeforeWaitingForMoreInput) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = SpawnCli({"-"}, in[0], out[1], -1, {in[1], out[0]});
    ASSERT_GT(pid, 0);
    close(in[0]);
    close(out[1]);

    // Each line's row arrives while the next line has not been written.
    for (const std::string line : {"10.0.0.1/8", "2001:db8::1/64"}) {
        SCOPED_TRACE(line);
        const std::string text = line + "\n";
        ASSERT_EQ(write(in[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        pollfd ready{out[0], POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 10000), 1) << "no row while the input is open";
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        EXPECT_TRUE(std::string(buffer, static_cast<std::size_t>(got)).starts_with(line));
    }
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// --grep as a pipeline stage (tail -f log | sitomer-cli --grep list): a matching line is
// written while the input is still open, a line without a covered address is not.
TEST(SitomerCliGrep, WritesEachMatchingLineWhileTheInputIsOpen) {
    char listName[] = "/tmp/sitomer-cli-list-XXXXXX";
    const int listFd = mkstemp(listName);
    ASSERT_GE(listFd, 0);
    const std::string list = "192.0.2.0/24\n2001:db8::/32\n";
    ASSERT_EQ(write(listFd, list.data(), list.size()), static_cast<ssize_t>(list.size()));
    close(listFd);
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = SpawnCli({"--grep", listName}, in[0], out[1], -1, {in[1], out[0]});
    ASSERT_GT(pid, 0);
    close(in[0]);
    close(out[1]);

    for (const std::string line :
         {"Dec 19 sshd: from 198.51.100.1 port 22\n", "Dec 19 sshd: from 192.0.2.7 port 22\n",
          "[2001:db8::5]:443 GET /\n"}) {
        SCOPED_TRACE(line);
        ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        pollfd ready{out[0], POLLIN, 0};
        const bool matches = line.find("198.51") == std::string::npos;
        ASSERT_EQ(poll(&ready, 1, matches ? 10000 : 200), matches ? 1 : 0);
        if (!matches)
            continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), line);
    }
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    unlink(listName);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Every form of a line is answered in its place: addresses the way a log writes them and the
// grammar's other forms of one, refused lines and IPv6 between them, over more lines than are
// answered at once.
TEST(SitomerCliLookup, AnswersEachLineInItsPlace) {
    const TTempFile list("10.0.0.0/8 # Praha\n10.20.0.0/16 # Brno\n2001:db8::/32\n");
    const std::string brno = "\t10.20.0.0/16\t" + list.Path + ":2\tBrno\n";
    const struct {
        const char* line;
        std::string row;
    } forms[] = {
        {"10.20.1.1", "10.20.1.1" + brno},
        {"010.20.1.1", "10.20.1.1" + brno},
        {" 10.21.0.1 # c", "10.21.0.1\t10.0.0.0/8\t" + list.Path + ":1\tPraha\n"},
        {"10.20.1.1/32\r", "10.20.1.1" + brno},
        {"2001:db8::1", "2001:db8::1\t2001:db8::/32\t" + list.Path + ":3\t\n"},
        {"192.0.2.1", "192.0.2.1\tnepokryta\n"},
        {"10.20.1.", "10.20.1.\tNeplatná adresa IPv4 „10.20.1.“: 4. oktet je prázdný.\n"},
        {"10.0.0.0/24", "10.0.0.0/24\tOčekávána adresa, ne síť ani rozsah.\n"},
    };
    std::string input, expected;
    for (std::size_t i = 0; i < 300; ++i) {
        const auto& form = forms[i * 7 % std::size(forms)];
        input += form.line + std::string("\n");
        expected += form.row;
    }
    const TRun run = RunCli({"--lookup", list.Path}, nullptr, input);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, expected);
}

// Through a pipe, each address is answered as soon as its line has come.
TEST(SitomerCliLookup, AnswersEachLineWhileTheInputIsOpen) {
    const TTempFile list("192.0.2.0/24 # web\n");
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = SpawnCli({"--lookup", list.Path}, in[0], out[1], -1, {in[1], out[0]});
    ASSERT_GT(pid, 0);
    close(in[0]);
    close(out[1]);
    for (const std::string address : {"192.0.2.7", "198.51.100.1", "192.0.2.8"}) {
        SCOPED_TRACE(address);
        const std::string line = address + "\n";
        ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        pollfd ready{out[0], POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 10000), 1);
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        const std::string row = address.starts_with("192.0.2.")
                                    ? address + "\t192.0.2.0/24\t" + list.Path + ":1\tweb\n"
                                    : address + "\tnepokryta\n";
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), row);
    }
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// grep's letters mean what the long options mean, alone and bundled, and -V is --version.
TEST(SitomerCliGrep, LettersAreTheLongOptions) {
    const TTempFile list("10.0.0.0/8\n");
    const TTempFile log("from 10.1.2.3\nfrom 192.0.2.1\nfrom 10.9.9.9\n");
    const struct {
        std::vector<std::string> letters, names;
        std::string out;
        int status;
    } cases[] = {
        {{"-c"}, {"--count"}, "2\n", 0},
        {{"-v"}, {"--invert"}, "from 192.0.2.1\n", 0},
        {{"-q"}, {"--check"}, "", 0},
        {{"-H"},
         {"--with-filename"},
         log.Path + ":from 10.1.2.3\n" + log.Path + ":from 10.9.9.9\n",
         0},
        {{"-vc"}, {"--invert", "--count"}, "1\n", 0},
        {{"-cH"}, {"--count", "--with-filename"}, log.Path + ":2\n", 0},
        {{"-qv"}, {"--check", "--invert"}, "", 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shortArgs = c.letters, longArgs = c.names;
        for (auto* args : {&shortArgs, &longArgs})
            args->insert(args->end(), {"--grep", list.Path, log.Path});
        SCOPED_TRACE(Describe(shortArgs));
        const TRun letters = RunCli(shortArgs), names = RunCli(longArgs);
        EXPECT_EQ(letters.Status, c.status);
        EXPECT_EQ(letters.Out, c.out);
        EXPECT_EQ(letters.Err, "");
        EXPECT_EQ(names.Status, letters.Status);
        EXPECT_EQ(names.Out, letters.Out);
    }
    // Outside --grep, -c and -q are --count and --check too.
    EXPECT_EQ(RunCli({"-c", "10.0.0.5-10.0.0.11"}).Out,
              RunCli({"--count", "10.0.0.5-10.0.0.11"}).Out);
    EXPECT_EQ(RunCli({"-q", "10.0.0.1/33"}).Status, 1);
    const TRun version = RunCli({"-V"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, RunCli({"--version"}).Out);
}

TEST(SitomerCliGrep, UsageErrorsExit2) {
    const std::string usage = " (nápověda: sitomer-cli --help)\n";
    const TOutputCase cases[] = {
        {{"--invert", "10.0.0.0/8"}, "sitomer-cli: volba --invert patří k --grep" + usage},
        {{"-v", "10.0.0.0/8"}, "sitomer-cli: volba --invert patří k --grep" + usage},
        {{"-H", "--merge", "a.txt"}, "sitomer-cli: volba --with-filename patří k --grep" + usage},
        {{"--no-filename", "--count", "-"},
         "sitomer-cli: volba --no-filename patří k --grep" + usage},
        {{"--grep"}, "sitomer-cli: volba --grep potřebuje hodnotu" + usage},
        {{"--grep", "-"}, "sitomer-cli: standardní vstup lze číst jen jednou" + usage},
        {{"--grep", "-", "log", "-"}, "sitomer-cli: standardní vstup lze číst jen jednou" + usage},
        {{"--grep", "list", "--merge"},
         "sitomer-cli: zadejte jen jednu z voleb --split, --plan, --plan-file, --merge, --grep, "
         "--diff, --overlaps, --lookup, --ptr, --nat64, --6to4, --mapped, --teredo, --eui64, "
         "--ula a --random" +
             usage},
        {{"--grep", "list", "--ranges"},
         "sitomer-cli: volby --ranges a --addresses mění jen výsledek --merge, --exclude, "
         "--intersect a --diff" +
             usage},
        {{"--grep", "list", "--label", "--fields", "entries"},
         "sitomer-cli: klíč „entries“ ve volbě --fields je seznam objektů, ten vypíše jen "
         "--json" +
             usage},
        {{"--label", "--lookup", "list"}, "sitomer-cli: volba --label patří k --grep" + usage},
    };
    ExpectRuns(cases, 2, true);
}

} // namespace
