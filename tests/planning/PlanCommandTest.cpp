#include "PlanCommand.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TRun {
    std::optional<int> Status;
    std::string Out, Err, Plan;
};

std::string Drain(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

TRun RunPlanner(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    TRun run;
    run.Status = RunPlannerCommandLine(argv, out, err, run.Plan);
    run.Out = Drain(out);
    run.Err = Drain(err);
    return run;
}

const std::string Usage = "Použití: sitomer-planner [PLÁN]\n"
                          "         sitomer-planner --export csv|list|json PLÁN\n";

TEST(PlanCommand, WindowOpensWithTheOptionalPlan) {
    for (const auto& [args, plan] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, ""},
             {{"site.sitomer-plan"}, "site.sitomer-plan"},
             {{"--", "-odd"}, "-odd"},
             {{"-session", "1a2b", "-style=fusion", "-reverse", "p"}, "p"}}) {
        const TRun run = RunPlanner(args);
        EXPECT_FALSE(run.Status);
        EXPECT_EQ(run.Plan, plan);
        EXPECT_EQ(run.Out + run.Err, "");
    }
}

TEST(PlanCommand, HelpAndVersionOnStandardOutput) {
    TRun run = RunPlanner({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with(Usage)) << run.Out;
    EXPECT_NE(run.Out.find("--export csv|list|json PLÁN"), std::string::npos);
    EXPECT_EQ(run.Err, "");
    run = RunPlanner({"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("sitomer-planner (Sitomer) ")) << run.Out;
}

TEST(PlanCommand, UsageErrors) {
    const struct {
        std::vector<std::string> Args;
        std::string Reason;
    } cases[] = {
        {{"--bogus"}, "Neznámá volba „--bogus“"},
        {{"a", "b"}, "Okno otevře jen jeden PLÁN, nadbytečný je „b“"},
        {{"--export"}, "Volbě --export chybí tvar: csv, list nebo json"},
        {{"--export", "xml", "p"}, "Neznámý tvar exportu (má být csv, list nebo json) „xml“"},
        {{"--export", "csv"}, "Volbě --export chybí PLÁN"},
        {{"--export", "csv", "p", "q"}, "Nadbytečný argument „q“"},
        {{"p", "-session"}, "Volbě chybí hodnota „-session“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        const TRun run = RunPlanner(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "sitomer-planner: " + c.Reason + ".\n" + Usage);
        EXPECT_EQ(run.Out, "");
    }
}

TEST(PlanCommand, ExportsAndRefusals) {
    const std::string path = testing::TempDir() + "plan-command.sitomer-plan";
    std::ofstream(path)
        << R"({"format":"sitomer-plan","version":1,"roots":[{"network":"10.0.0.0/8"}]})";
    TRun run = RunPlanner({"--export", "list", path});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "10.0.0.0/8\n");
    run = RunPlanner({"--export=json", "--", path});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("{\n  \"format\": \"sitomer-plan\",\n")) << run.Out;

    // Output that cannot be written is no success.
    std::string args[] = {"--export", "list", path};
    std::vector<char*> argv = {args[0].data(), args[1].data(), args[2].data()};
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_TRUE(full);
    std::FILE* err = std::tmpfile();
    std::string plan;
    EXPECT_EQ(RunPlannerCommandLine(argv, full, err, plan), 1);
    std::fclose(full);
    EXPECT_TRUE(Drain(err).starts_with("sitomer-planner: Výstup nelze zapsat: "));

    std::ofstream(path)
        << R"({"format":"sitomer-plan","version":1,"roots":[{"network":"10.0.0.0/8"})";
    run = RunPlanner({"--export", "csv", path});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "sitomer-planner: " + path + ":1:71: Soubor končí předčasně.\n");
    std::remove(path.c_str());
}

} // namespace
