// Runs the real sitomer-cli executable and checks its standard output, standard error
// and exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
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

// Output goes to files rather than pipes, so no amount of it can block the child.
TRun RunCli(const std::vector<std::string>& args, const char* stdoutPath = nullptr) {
    char outName[] = "/tmp/sitomer-cli-out-XXXXXX";
    char errName[] = "/tmp/sitomer-cli-err-XXXXXX";
    const int outFd = stdoutPath ? open(stdoutPath, O_WRONLY) : mkstemp(outName);
    const int errFd = mkstemp(errName);
    if (outFd < 0 || errFd < 0)
        ADD_FAILURE() << "cannot create the output files";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);

    std::vector<char*> argv{const_cast<char*>(SITOMER_CLI_PATH)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    TRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, SITOMER_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << SITOMER_CLI_PATH;
    } else {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status))
            run.Status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    if (!stdoutPath) {
        run.Out = ReadFile(outName);
        unlink(outName);
    }
    run.Err = ReadFile(errName);
    unlink(errName);
    return run;
}

std::string Describe(const std::vector<std::string>& args) {
    std::string text = "sitomer-cli";
    for (const std::string& arg : args)
        text.append(" '").append(arg).append("'");
    return text;
}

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
         "Síť:         192.168.0.0      11000000 . 10101000 . 00000000 . 00000000\n"
         "Broadcast:   192.168.0.255    11000000 . 10101000 . 00000000 . 11111111\n"
         "První IP:    192.168.0.1      11000000 . 10101000 . 00000000 . 00000001\n"
         "Poslední IP: 192.168.0.254    11000000 . 10101000 . 00000000 . 11111110\n"
         "Počet IP:    254\n"},
        // Prefix mode; the address is shown as given, not as the network.
        {{"10.1.2.3", "/8"},
         "IP adresa:   10.1.2.3       00001010 . 00000001 . 00000010 . 00000011\n"
         "Maska:       255.0.0.0/8    11111111 . 00000000 . 00000000 . 00000000\n"
         "Síť:         10.0.0.0       00001010 . 00000000 . 00000000 . 00000000\n"
         "Broadcast:   10.255.255.255 00001010 . 11111111 . 11111111 . 11111111\n"
         "První IP:    10.0.0.1       00001010 . 00000000 . 00000000 . 00000001\n"
         "Poslední IP: 10.255.255.254 00001010 . 11111111 . 11111111 . 11111110\n"
         "Počet IP:    16777214\n"},
        // A dotted /32, which prefix mode refuses: the first host wraps to 0.0.0.0.
        {{"255.255.255.255", "255.255.255.255"},
         "IP adresa:   255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "Maska:       255.255.255.255/32 11111111 . 11111111 . 11111111 . 11111111\n"
         "Síť:         255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "Broadcast:   255.255.255.255    11111111 . 11111111 . 11111111 . 11111111\n"
         "První IP:    0.0.0.0            00000000 . 00000000 . 00000000 . 00000000\n"
         "Poslední IP: 255.255.255.254    11111111 . 11111111 . 11111111 . 11111110\n"
         "Počet IP:    0\n"},
        // Lenient input is re-formatted; a space before the prefix length is allowed.
        {{"192.168.000.010", "/ 30"},
         "IP adresa:   192.168.0.10       11000000 . 10101000 . 00000000 . 00001010\n"
         "Maska:       255.255.255.252/30 11111111 . 11111111 . 11111111 . 11111100\n"
         "Síť:         192.168.0.8        11000000 . 10101000 . 00000000 . 00001000\n"
         "Broadcast:   192.168.0.11       11000000 . 10101000 . 00000000 . 00001011\n"
         "První IP:    192.168.0.9        11000000 . 10101000 . 00000000 . 00001001\n"
         "Poslední IP: 192.168.0.10       11000000 . 10101000 . 00000000 . 00001010\n"
         "Počet IP:    2\n"},
    };
    ExpectRuns(cases, 0, false);
}

TEST(SitomerCli, JsonPrintsOneObjectWithNumbersForPrefixAndHosts) {
    const TOutputCase cases[] = {
        {{"192.168.0.0", "255.255.255.0", "--json"},
         R"({"address":"192.168.0.0","address_binary":"11000000101010000000000000000000",)"
         R"("mask":"255.255.255.0","mask_binary":"11111111111111111111111100000000",)"
         R"("prefix":24,)"
         R"("network":"192.168.0.0","network_binary":"11000000101010000000000000000000",)"
         R"("broadcast":"192.168.0.255","broadcast_binary":"11000000101010000000000011111111",)"
         R"("first":"192.168.0.1","first_binary":"11000000101010000000000000000001",)"
         R"("last":"192.168.0.254","last_binary":"11000000101010000000000011111110",)"
         R"("hosts":254})"
         "\n"},
        // Mask 0.0.0.0: the largest count, beyond the signed 32-bit range.
        {{"--json", "1.1.1.1", "0.0.0.0"},
         R"({"address":"1.1.1.1","address_binary":"00000001000000010000000100000001",)"
         R"("mask":"0.0.0.0","mask_binary":"00000000000000000000000000000000",)"
         R"("prefix":0,)"
         R"("network":"0.0.0.0","network_binary":"00000000000000000000000000000000",)"
         R"("broadcast":"255.255.255.255","broadcast_binary":"11111111111111111111111111111111",)"
         R"("first":"0.0.0.1","first_binary":"00000000000000000000000000000001",)"
         R"("last":"255.255.255.254","last_binary":"11111111111111111111111111111110",)"
         R"("hosts":4294967294})"
         "\n"},
    };
    ExpectRuns(cases, 0, false);
}

TEST(SitomerCli, RefusedInputPrintsTheWindowsMessageAndExits1) {
    const std::string range = "Neplatná maska. Možný rozsah je 1-30.\n";
    const TOutputCase cases[] = {
        {{"10.0.0.0", "/0"}, range},
        {{"10.0.0.0", "/31"}, range},
        {{"10.0.0.0", "/-5"}, range},
        // The integer message gains the error box's full stop.
        {{"10.0.0.0", "/abc"}, "'abc' is not a valid integer value.\n"},
        {{"10.0.0.0", "/"}, "'' is not a valid integer value.\n"},
        {{"10.0.0.0", "/24 "}, "'24 ' is not a valid integer value.\n"},
        {{"abc", "/24"}, "The string abc does not translate into a valid IP.\n"},
        {{"", "255.255.255.0"}, "The string  does not translate into a valid IP.\n"},
        {{"256.0.0.0", "/8"}, "The string 256.0.0.0 does not translate into a valid IP.\n"},
        {{"10.0.0.0", "24"}, "The string 24 does not translate into a valid IP.\n"},
        {{"10.0.0.0", "255.0.255.0"}, "Invalid network mask.\n"},
        // Invalid mask wins over an invalid address: the mask is read first.
        {{"abc", "255.0.255.0"}, "Invalid network mask.\n"},
        // After "--" an address may begin with '-'.
        {{"--", "-1.0.0.0", "/8"}, "The string -1.0.0.0 does not translate into a valid IP.\n"},
        // The user's text is printed as data, never as a format.
        {{"%s%n%x", "/8"}, "The string %s%n%x does not translate into a valid IP.\n"},
    };
    ExpectRuns(cases, 1, true);
}

TEST(SitomerCli, UsageErrorsPrintAShortUsageAndExit2) {
    const std::string usage = "Usage: sitomer-cli [--json] ADDRESS MASK\n"
                              "Try 'sitomer-cli --help' for more information.\n";
    const std::string operands = "sitomer-cli: expected ADDRESS and MASK\n" + usage;
    const TOutputCase cases[] = {
        {{}, operands},
        {{"10.0.0.0"}, operands},
        {{"10.0.0.0", "/8", "extra"}, operands},
        {{"--json"}, operands},
        {{"10.0.0.0", "/8", "--jsn"}, "sitomer-cli: unknown option '--jsn'\n" + usage},
        // Without "--" a leading '-' makes an option.
        {{"-1.0.0.0", "/8"}, "sitomer-cli: unknown option '-1.0.0.0'\n" + usage},
    };
    ExpectRuns(cases, 2, true);
}

TEST(SitomerCli, HelpAndVersionGoToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"10.0.0.0", "/8", "--help"}}) {
        SCOPED_TRACE(Describe(args));
        const TRun run = RunCli(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(run.Out.starts_with("Usage: sitomer-cli [--json] ADDRESS MASK\n")) << run.Out;
        EXPECT_NE(run.Out.find("--version"), std::string::npos);
        EXPECT_EQ(run.Err, "");
    }
    const TRun version = RunCli({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "Sitomer 1.2\n");
    EXPECT_EQ(version.Err, "");
}

TEST(SitomerCli, AFailedWriteOfTheResultsIsNoSuccess) {
    const TRun run = RunCli({"192.168.0.0", "/24"}, "/dev/full");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "sitomer-cli: cannot write the output\n");
}

} // namespace
