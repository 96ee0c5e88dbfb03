// Benchmarks of the parsers and of one whole subnet computation, each beside the C library
// routine that does the same job. After the runs a summary compares the pairs with the
// speed goals and the exit status tells whether every goal was met.
#include <arpa/inet.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "IdNetworkCalculator.h"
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

// The console output as usual, plus each benchmark's CPU time per iteration, in nanoseconds.
class TCollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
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
    for (const char* name : {"ParseDottedQuad", "inet_pton", "StrToInt", "strtol",
                             "ComputeSubnet/dotted", "ComputeSubnet/prefix"}) {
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
    met &= ReportTime(reporter, "ComputeSubnet/dotted", 1000);
    met &= ReportTime(reporter, "ComputeSubnet/prefix", 1000);
    PrintReadmeTable(reporter);
    return met ? 0 : 1;
}
