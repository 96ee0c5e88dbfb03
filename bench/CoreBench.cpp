// Benchmarks of the parsers, of the IPv6 reader and writer and of one whole subnet
// computation, each beside the C library routine that does the same job. After the runs a summary
// compares the pairs with the speed goals and the exit status tells whether every goal was met.
#include <arpa/inet.h>

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "IdNetworkCalculator.h"
#include "Ip6Address.h"
#include "SubnetComputation.h"
#include "SysUtils.h"

namespace {

// A fixed generator, so every run measures the same texts.
class TLcg {
public:
    std::uint32_t Next() {
        FState = FState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(FState >> 32);
    }

private:
    std::uint64_t FState = 0x5117013E5EEDull;
};

constexpr std::size_t TextCount = 4096; // a power of two: the index wraps with a mask

std::string DottedText(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", value >> 24, (value >> 16) & 255u,
                  (value >> 8) & 255u, value & 255u);
    return buffer;
}

const std::vector<std::string>& Addresses() {
    static const std::vector<std::string> texts = [] {
        TLcg random;
        std::vector<std::string> result;
        for (std::size_t i = 0; i < TextCount; ++i)
            result.push_back(DottedText(random.Next()));
        return result;
    }();
    return texts;
}

// Signed decimal texts of every length from 1 to 11 characters.
const std::vector<std::string>& Integers() {
    static const std::vector<std::string> texts = [] {
        TLcg random;
        std::vector<std::string> result;
        for (std::size_t i = 0; i < TextCount; ++i) {
            const std::uint32_t bits = random.Next();
            const auto value = static_cast<std::int32_t>(bits >> (random.Next() % 32));
            result.push_back(std::to_string(value));
        }
        return result;
    }();
    return texts;
}

// IPv6 texts of every form in turn: RFC 5952 (as inet_ntop writes it), the full form, mixed
// case, and dotted IPv4 tails after ::ffff:, after 64:ff9b:: and after six groups. The
// addresses have runs of zero groups of every length.
const std::vector<std::string>& Ip6Texts() {
    static const std::vector<std::string> texts = [] {
        TLcg random;
        std::vector<std::string> result;
        for (std::size_t i = 0; i < TextCount; ++i) {
            in6_addr address;
            for (int group = 0; group < 8; ++group) {
                const std::uint32_t bits = random.Next();
                const std::uint32_t value = bits % 4 == 0 ? 0 : bits >> 16;
                address.s6_addr[2 * group] = static_cast<std::uint8_t>(value >> 8);
                address.s6_addr[2 * group + 1] = static_cast<std::uint8_t>(value);
            }
            const auto group = [&address](int index) {
                return address.s6_addr[2 * index] << 8 | address.s6_addr[2 * index + 1];
            };
            const std::string ipv4 = DottedText(random.Next());
            char text[64];
            switch (i % 6) {
            case 0:
            case 1:
                inet_ntop(AF_INET6, &address, text, sizeof text);
                break;
            case 2:
                std::snprintf(text, sizeof text, "%04x:%04x:%04x:%04x:%04x:%04x:%04x:%04x",
                              group(0), group(1), group(2), group(3), group(4), group(5), group(6),
                              group(7));
                break;
            case 3:
                inet_ntop(AF_INET6, &address, text, sizeof text);
                for (char* c = text; *c != '\0'; ++c)
                    if (random.Next() % 2 == 0)
                        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
                break;
            case 4:
                std::snprintf(text, sizeof text, "%s%s",
                              random.Next() % 2 == 0 ? "::ffff:" : "64:ff9b::", ipv4.c_str());
                break;
            default:
                std::snprintf(text, sizeof text, "%x:%x:%x:%x:%x:%x:%s", group(0), group(1),
                              group(2), group(3), group(4), group(5), ipv4.c_str());
                break;
            }
            result.push_back(text);
        }
        return result;
    }();
    return texts;
}

// The addresses of Ip6Texts, for the writers.
const std::vector<in6_addr>& Ip6Addresses() {
    static const std::vector<in6_addr> addresses = [] {
        std::vector<in6_addr> result(TextCount);
        for (std::size_t i = 0; i < TextCount; ++i)
            if (inet_pton(AF_INET6, Ip6Texts()[i].c_str(), &result[i]) != 1)
                std::abort();
        return result;
    }();
    return addresses;
}

void BM_ReadIp6Address(benchmark::State& state) {
    const auto& texts = Ip6Texts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIp6Address(texts[i++ & (TextCount - 1)]));
    state.SetItemsProcessed(state.iterations());
}

void BM_InetPton6(benchmark::State& state) {
    const auto& texts = Ip6Texts();
    std::size_t i = 0;
    in6_addr address;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            inet_pton(AF_INET6, texts[i++ & (TextCount - 1)].c_str(), &address));
        benchmark::DoNotOptimize(address);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Ip6Text(benchmark::State& state) {
    const auto& bytes = Ip6Addresses();
    std::vector<TIp6Address> addresses(TextCount);
    for (std::size_t i = 0; i < TextCount; ++i) {
        for (int b = 0; b < 8; ++b) {
            addresses[i].High = addresses[i].High << 8 | bytes[i].s6_addr[b];
            addresses[i].Low = addresses[i].Low << 8 | bytes[i].s6_addr[8 + b];
        }
    }
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Ip6Text(addresses[i++ & (TextCount - 1)]));
    state.SetItemsProcessed(state.iterations());
}

void BM_InetNtop6(benchmark::State& state) {
    const auto& addresses = Ip6Addresses();
    std::size_t i = 0;
    char text[INET6_ADDRSTRLEN];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            inet_ntop(AF_INET6, &addresses[i++ & (TextCount - 1)], text, sizeof text));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseDottedQuad(benchmark::State& state) {
    const auto& texts = Addresses();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseDottedQuad(texts[i++ & (TextCount - 1)]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_InetPton(benchmark::State& state) {
    const auto& texts = Addresses();
    std::size_t i = 0;
    in_addr address;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            inet_pton(AF_INET, texts[i++ & (TextCount - 1)].c_str(), &address));
        benchmark::DoNotOptimize(address);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StrToInt(benchmark::State& state) {
    const auto& texts = Integers();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToInt(texts[i++ & (TextCount - 1)]));
    state.SetItemsProcessed(state.iterations());
}

void BM_Strtol(benchmark::State& state) {
    const auto& texts = Integers();
    std::size_t i = 0;
    char* end = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtol(texts[i++ & (TextCount - 1)].c_str(), &end, 10));
        benchmark::DoNotOptimize(end);
    }
    state.SetItemsProcessed(state.iterations());
}

// One computation per iteration, cycling through forms of varied addresses and lengths 1..30.
void BM_ComputeSubnet(benchmark::State& state, bool dottedMaskMode) {
    constexpr std::size_t FormCount = 256;
    TLcg random;
    std::vector<TSubnetForm> forms(FormCount);
    for (TSubnetForm& form : forms) {
        const std::uint32_t length = 1 + random.Next() % 30;
        form.Inputs.Address = DottedText(random.Next());
        form.Inputs.DottedMaskMode = dottedMaskMode;
        form.Inputs.Mask = DottedText(0xFFFFFFFFu << (32 - length));
        form.Inputs.MaskLength = std::to_string(length);
    }
    TIdNetworkCalculator NetCalc(nullptr);
    TIdNetworkCalculator NetCalc2(nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        if (!ComputeSubnet(forms[i++ & (FormCount - 1)], NetCalc, NetCalc2)) {
            state.SkipWithError("a computation was refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Whether the run failed or was skipped: Google Benchmark 1.7 (Debian 12) says so in
// error_occurred, 1.8 (Debian 13) in skipped.
template <class TRun> bool Skipped(const TRun& run) {
    if constexpr (requires { run.error_occurred; })
        return run.error_occurred;
    else
        return run.skipped != 0;
}

// The console output as usual, plus each benchmark's CPU time per iteration, in nanoseconds.
class TCollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || Skipped(run) || run.iterations == 0)
                continue;
            Nanoseconds[run.benchmark_name()] =
                run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
        }
    }

    std::map<std::string, double> Nanoseconds;
};

// Prints one goal line; returns false when the goal was missed. Benchmarks filtered out of
// this run are skipped.
// A goal of 0 reports the ratio without judging it.
bool ReportRatio(TCollectingReporter& reporter, const char* ours, const char* theirs, double goal) {
    const auto a = reporter.Nanoseconds.find(ours);
    const auto b = reporter.Nanoseconds.find(theirs);
    if (a == reporter.Nanoseconds.end() || b == reporter.Nanoseconds.end())
        return true;
    const double ratio = a->second / b->second;
    const bool met = goal <= 0 || ratio <= goal;
    char line[160];
    int n = std::snprintf(line, sizeof line, "%s / %s = %.2fx", ours, theirs, ratio);
    if (goal > 0) {
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "  (goal <= %.1fx: %s)",
                      goal, met ? "met" : "MISSED");
    }
    reporter.GetOutputStream() << line << '\n';
    return met;
}

bool ReportTime(TCollectingReporter& reporter, const char* name, double goalNanoseconds) {
    const auto found = reporter.Nanoseconds.find(name);
    if (found == reporter.Nanoseconds.end())
        return true;
    const bool met = found->second < goalNanoseconds;
    char line[160];
    std::snprintf(line, sizeof line, "%s = %.0f ns  (goal < %.0f ns: %s)", name, found->second,
                  goalNanoseconds, met ? "met" : "MISSED");
    reporter.GetOutputStream() << line << '\n';
    return met;
}

// The README's table: each routine as a ratio to the C library routine measured beside it in
// this run, which holds from machine to machine far better than a time; the times follow
// with the condition that they come from this run alone.
void PrintReadmeTable(TCollectingReporter& reporter) {
    struct TRow {
        const char* Label;
        const char* Ours;
        const char* Theirs;
        const char* TheirLabel;
        const char* Goal;
    };
    constexpr TRow rows[] = {
        {"`ParseDottedQuad`", "ParseDottedQuad", "inet_pton", "glibc `inet_pton`", "at most 1.5x"},
        {"`StrToInt`", "StrToInt", "strtol", "glibc `strtol`", ""},
        {"`ReadIp6Address`", "ReadIp6Address", "inet_pton/ipv6", "glibc `inet_pton(AF_INET6)`",
         "at most 1.0x"},
        {"`Ip6Text`", "Ip6Text", "inet_ntop/ipv6", "glibc `inet_ntop(AF_INET6)`", "at most 1.0x"},
        {"one computation, dotted mask (both texts parsed, fourteen texts made)",
         "ComputeSubnet/dotted", "inet_pton", "glibc `inet_pton`", "under 1 µs"},
        {"one computation, prefix length", "ComputeSubnet/prefix", "inet_pton", "glibc `inet_pton`",
         "under 1 µs"},
    };
    std::ostream& out = reporter.GetOutputStream();
    const auto& ns = reporter.Nanoseconds;
    out << "\nFor the README (ratios of CPU time per call, side by side in this run):\n\n"
        << "| benchmark | compared with | ratio | goal |\n|---|---|---|---|\n";
    std::string times;
    for (const TRow& row : rows) {
        const auto a = ns.find(row.Ours);
        const auto b = ns.find(row.Theirs);
        if (a == ns.end() || b == ns.end())
            continue;
        char line[256];
        std::snprintf(line, sizeof line, "| %s | %s | %.2fx | %s |\n", row.Label, row.TheirLabel,
                      a->second / b->second, row.Goal);
        out << line;
    }
    for (const char* name :
         {"ParseDottedQuad", "inet_pton", "StrToInt", "strtol", "ReadIp6Address", "inet_pton/ipv6",
          "Ip6Text", "inet_ntop/ipv6", "ComputeSubnet/dotted", "ComputeSubnet/prefix"}) {
        if (const auto found = ns.find(name); found != ns.end()) {
            char item[96];
            std::snprintf(item, sizeof item, "%s`%s` %.1f ns", times.empty() ? "" : ", ", name,
                          found->second);
            times += item;
        }
    }
    if (!times.empty())
        out << "\nCPU times of this run (valid for its machine and load only): " << times << ".\n";
}

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ParseDottedQuad", BM_ParseDottedQuad);
    benchmark::RegisterBenchmark("inet_pton", BM_InetPton);
    benchmark::RegisterBenchmark("StrToInt", BM_StrToInt);
    benchmark::RegisterBenchmark("strtol", BM_Strtol);
    benchmark::RegisterBenchmark("ReadIp6Address", BM_ReadIp6Address);
    benchmark::RegisterBenchmark("inet_pton/ipv6", BM_InetPton6);
    benchmark::RegisterBenchmark("Ip6Text", BM_Ip6Text);
    benchmark::RegisterBenchmark("inet_ntop/ipv6", BM_InetNtop6);
    benchmark::RegisterBenchmark("ComputeSubnet/dotted", BM_ComputeSubnet, true);
    benchmark::RegisterBenchmark("ComputeSubnet/prefix", BM_ComputeSubnet, false);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    TCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    reporter.GetOutputStream() << "\nSummary (CPU time per call, this run):\n";
    bool met = true;
    met &= ReportRatio(reporter, "ParseDottedQuad", "inet_pton", 1.5);
    met &= ReportRatio(reporter, "StrToInt", "strtol", 0);
    met &= ReportRatio(reporter, "ReadIp6Address", "inet_pton/ipv6", 1.0);
    met &= ReportRatio(reporter, "Ip6Text", "inet_ntop/ipv6", 1.0);
    met &= ReportTime(reporter, "ComputeSubnet/dotted", 1000);
    met &= ReportTime(reporter, "ComputeSubnet/prefix", 1000);
    PrintReadmeTable(reporter);
    return met ? 0 : 1;
}
