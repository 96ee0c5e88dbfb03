#include "PlanFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "PlanNetworkText.h"

namespace {

// A plan file in the written layout: what a save writes, the read must give back unchanged.
constexpr std::string_view Written = R"({
  "format": "sitomer-plan",
  "version": 1,
  "reserve": "azure",
  "future": {"a": [1, -2.5e+3, "x\u00e9"], "b": null},
  "roots": [
    {"network": "0.0.0.0/0", "children": [
      {"network": "0.0.0.0/1", "note": "Praha – sál 2 \"A\"\n\\\u0001", "colour": "#00ff7f", "children": [
        {"network": "0.0.0.0/2", "used": true},
        {"network": "64.0.0.0/2"}
      ]},
      {"network": "128.0.0.0/1", "x-tag": [true, false], "zz": {}}
    ]},
    {"network": "::ffff:192.0.2.0/120", "note": "😀"},
    {"network": "2001:db8::/32"},
    {"network": "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"}
  ]
}
)";

TEST(PlanFile, WrittenLayoutReadsAndWritesBackUnchanged) {
    const TPlanRead read = ReadPlanText(Written, "plan");
    ASSERT_TRUE(read.Plan) << read.Message;
    EXPECT_EQ(PlanText(*read.Plan), Written);
    const TPlanDocument& plan = *read.Plan;
    EXPECT_EQ(plan.Reserve, THostReservation::Azure);
    ASSERT_EQ(plan.Roots.size(), 4u);
    const TPlanNode& half = *plan.Roots[0]->Children[0];
    EXPECT_EQ(half.Note, "Praha – sál 2 \"A\"\n\\\x01");
    EXPECT_EQ(half.Colour, 0x00ff7fu);
    EXPECT_EQ(half.Parent, plan.Roots[0].get());
    EXPECT_TRUE(half.Children[0]->Used);
    EXPECT_EQ(plan.Roots[0]->Children[1]->Unknown, R"(,"x-tag":[true,false],"zz":{})");
    EXPECT_EQ(plan.Roots[1]->Note, "😀");
}

TEST(PlanFile, AnyFormReadIsWrittenCanonical) {
    // Members in any order, blanks anywhere, IPv6 in any RFC 4291 form, roots in any order,
    // escapes of every kind, a byte order mark: written back in the one layout.
    const std::string text =
        "\xEF\xBB\xBF { \"roots\" : [ {\"note\":\"\\u010D\\ud83d\\ude00\\/\",\"network\":"
        "\"2001:DB8:0:0:0:0:0:0/32\"} , {\"children\":[{\"network\":\"10.0.0.0/9\"},"
        "{\"network\":\"10.128.0.0/9\",\"used\":false}],\"network\":\"10.0.0.0/8\"} ] ,"
        "\"reserve\":\"gcp\", \"version\" : 1 , \"format\":\"sitomer-plan\"}\r\n";
    const TPlanRead read = ReadPlanText(text, "plan");
    ASSERT_TRUE(read.Plan) << read.Message;
    EXPECT_EQ(PlanText(*read.Plan), R"({
  "format": "sitomer-plan",
  "version": 1,
  "reserve": "gcp",
  "roots": [
    {"network": "10.0.0.0/8", "children": [
      {"network": "10.0.0.0/9"},
      {"network": "10.128.0.0/9"}
    ]},
    {"network": "2001:db8::/32", "note": "č😀/"}
  ]
}
)");
}

TEST(PlanFile, NoteOfNoUtf8IsSavedReadable) {
    // A note imported from a list in another encoding ("kancelář" in ISO 8859-2), a lone
    // continuation byte and a cut sequence: written as U+FFFD, so the file reads again.
    TPlanDocument plan;
    auto root = std::make_unique<TPlanNode>();
    root->Network = *ReadPlanNetwork("10.0.0.0/8");
    root->Note = "kancel\xE1\xF8 \x80 \xC4";
    plan.Roots.push_back(std::move(root));
    const TPlanRead read = ReadPlanText(PlanText(plan), "p");
    ASSERT_TRUE(read.Plan) << read.Message;
    EXPECT_EQ(read.Plan->Roots[0]->Note, "kancel\uFFFD\uFFFD \uFFFD \uFFFD");
}

TEST(PlanFile, EmptyPlan) {
    const TPlanRead read = ReadPlanText(R"({"format":"sitomer-plan","version":1})", "p");
    ASSERT_TRUE(read.Plan) << read.Message;
    EXPECT_EQ(PlanText(*read.Plan), "{\n  \"format\": \"sitomer-plan\",\n  \"version\": 1,\n"
                                    "  \"reserve\": \"standard\",\n  \"roots\": []\n}\n");
}

struct TRefusal {
    const char* Name;
    std::string Text;
    std::string Message; ///< the whole message
};

std::ostream& operator<<(std::ostream& out, const TRefusal& refusal) {
    return out << refusal.Name;
}

class PlanFileRefusal : public testing::TestWithParam<TRefusal> {};

TEST_P(PlanFileRefusal, NamesThePlace) {
    const TPlanRead read = ReadPlanText(GetParam().Text, "plan.sitomer-plan");
    EXPECT_FALSE(read.Plan);
    EXPECT_EQ(read.Message, GetParam().Message);
}

const std::string Head = R"({"format":"sitomer-plan","version":1,"roots":[)";

INSTANTIATE_TEST_SUITE_P(
    Damaged, PlanFileRefusal,
    testing::Values(
        TRefusal{"empty", "  \n", "plan.sitomer-plan:2:1: Soubor je prázdný: není to plán."},
        TRefusal{"not_an_object", "[]",
                 "plan.sitomer-plan:1:1: Soubor není plán Sitomeru: má začínat objektem JSON "
                 "{\"format\": \"sitomer-plan\", ...}."},
        TRefusal{"other_format", R"({"format":"other","version":1})",
                 "plan.sitomer-plan:1:11: Soubor není plán Sitomeru: „format“ není "
                 "„sitomer-plan“."},
        TRefusal{"no_format", R"({"version":1})",
                 "plan.sitomer-plan:1:1: Soubor není plán Sitomeru: chybí mu „format“: "
                 "„sitomer-plan“."},
        TRefusal{"no_version", R"({"format":"sitomer-plan"})",
                 "plan.sitomer-plan:1:1: Plánu chybí „version“."},
        TRefusal{"truncated_in_string", Head + R"({"network":"10.0.)",
                 "plan.sitomer-plan:1:64: Soubor končí předčasně."},
        TRefusal{"truncated_after_node", Head + "\n" + R"({"network":"10.0.0.0/8"},)",
                 "plan.sitomer-plan:2:26: Soubor končí předčasně."},
        TRefusal{"truncated_literal", Head + R"({"network":"10.0.0.0/8","used":tr)",
                 "plan.sitomer-plan:1:80: Soubor končí předčasně."},
        TRefusal{"newer_version", R"({"format":"sitomer-plan","version":2,"roots":[{"new":1}]})",
                 "plan.sitomer-plan:1:36: Plán je ve verzi 2 souboru, tento program zná jen "
                 "verzi 1: mohl by ztratit, co novější verze zapsala. Otevřete ho novějším "
                 "programem."},
        TRefusal{"huge_version", R"({"format":"sitomer-plan","version":184467440737095516160})",
                 "plan.sitomer-plan:1:36: Číslo verze „184467440737095516160“ je příliš "
                 "velké."},
        TRefusal{"fraction_version", R"({"format":"sitomer-plan","version":1.0})",
                 "plan.sitomer-plan:1:36: Neplatná verze souboru plánu „1.0“: má být celé "
                 "číslo od 1."},
        TRefusal{"text_version", R"({"format":"sitomer-plan","version":"1"})",
                 "plan.sitomer-plan:1:36: „version“ má být celé číslo."},
        TRefusal{"bad_number", R"({"format":"sitomer-plan","version":1,"x":01})",
                 "plan.sitomer-plan:1:43: Očekáváno „,“ nebo „}“, ne „1“."},
        TRefusal{"note_a_number", Head + R"({"network":"10.0.0.0/8","note":5}]})",
                 "plan.sitomer-plan:1:78: „note“ má být text v uvozovkách."},
        TRefusal{"roots_an_object", R"({"format":"sitomer-plan","version":1,"roots":{}})",
                 "plan.sitomer-plan:1:46: „roots“ má být pole sítí [...]."},
        TRefusal{"node_a_string", Head + R"("10.0.0.0/8"]})",
                 "plan.sitomer-plan:1:47: Síť plánu má být objekt {\"network\": ...}."},
        TRefusal{"used_a_string", Head + R"({"network":"10.0.0.0/8","used":"yes"}]})",
                 "plan.sitomer-plan:1:78: „used“ má být true nebo false."},
        TRefusal{"no_network", Head + "\n  " + R"({"note":"x"}]})",
                 "plan.sitomer-plan:2:3: Síti plánu chybí „network“."},
        TRefusal{"twice", Head + R"({"network":"10.0.0.0/8","network":"11.0.0.0/8"}]})",
                 "plan.sitomer-plan:1:71: Klíč „network“ je v síti dvakrát."},
        TRefusal{"bad_network", Head + R"({"network":"10.0.0.0 255.0.0.0"}]})",
                 "plan.sitomer-plan:1:58: Neplatná síť „10.0.0.0 255.0.0.0“: má být "
                 "ADRESA/DÉLKA, například 10.0.0.0/16 nebo 2001:db8::/32."},
        TRefusal{"long_prefix", Head + R"({"network":"10.0.0.0/33"}]})",
                 "plan.sitomer-plan:1:58: Neplatná síť „10.0.0.0/33“: má být ADRESA/DÉLKA, "
                 "například 10.0.0.0/16 nebo 2001:db8::/32."},
        TRefusal{"misaligned", Head + R"({"network":"10.0.0.1/8"}]})",
                 "plan.sitomer-plan:1:58: Síť „10.0.0.1/8“ má nastavené bity hostitele: je to "
                 "adresa uvnitř sítě 10.0.0.0/8."},
        TRefusal{"bad_colour", Head + R"({"network":"10.0.0.0/8","colour":"red"}]})",
                 "plan.sitomer-plan:1:80: Neplatná barva „red“: má být #rrggbb, například "
                 "#3465a4."},
        TRefusal{"unknown_rule", R"({"format":"sitomer-plan","version":1,"reserve":"ibm"})",
                 "plan.sitomer-plan:1:48: Neznámé pravidlo rezervace „ibm“: má být jedno z "
                 "standard, aws, azure, gcp, oci."},
        TRefusal{"gap_between",
                 Head + "\n" + R"({"network":"10.0.0.0/8","children":[)" + "\n" +
                     R"({"network":"10.0.0.0/10"},)" + "\n" + R"({"network":"10.128.0.0/9"}]}]})",
                 "plan.sitomer-plan:4: Podsítě sítě 10.0.0.0/8 ji nepokrývají přesně: před sítí "
                 "10.128.0.0/9 chybí adresy 10.64.0.0-10.127.255.255."},
        TRefusal{"gap_at_end",
                 Head + "\n" + R"({"network":"2001:db8::/32","children":[)" + "\n" +
                     R"({"network":"2001:db8::/33"}]}]})",
                 "plan.sitomer-plan:2: Podsítě sítě 2001:db8::/32 ji nepokrývají přesně: za "
                 "sítí 2001:db8::/33 chybí adresy "
                 "2001:db8:8000::-2001:db8:ffff:ffff:ffff:ffff:ffff:ffff."},
        TRefusal{"gap_at_start",
                 Head + R"({"network":"10.0.0.0/8","children":[)" + "\n" +
                     R"({"network":"10.128.0.0/9"}]}]})",
                 "plan.sitomer-plan:2: Podsítě sítě 10.0.0.0/8 ji nepokrývají přesně: před sítí "
                 "10.128.0.0/9 chybí adresy 10.0.0.0-10.127.255.255."},
        TRefusal{"children_overlap",
                 Head + R"({"network":"10.0.0.0/8","children":[{"network":"10.0.0.0/9"},)" + "\n" +
                     R"({"network":"10.0.0.0/10"}]}]})",
                 "plan.sitomer-plan:2: Síť 10.0.0.0/10 se překrývá se sítí 10.0.0.0/9 před ní "
                 "nebo za ní nejde v pořadí adres."},
        TRefusal{"children_out_of_order",
                 Head + R"({"network":"10.0.0.0/8","children":[{"network":"10.128.0.0/9"},)" +
                     "\n" + R"({"network":"10.0.0.0/9"}]}]})",
                 "plan.sitomer-plan:1: Podsítě sítě 10.0.0.0/8 ji nepokrývají přesně: před sítí "
                 "10.128.0.0/9 chybí adresy 10.0.0.0-10.127.255.255."},
        TRefusal{"child_outside",
                 Head + R"({"network":"10.0.0.0/8","children":[)" + "\n" +
                     R"({"network":"11.0.0.0/9"}]}]})",
                 "plan.sitomer-plan:2: Síť 11.0.0.0/9 není menší částí sítě 10.0.0.0/8, pod "
                 "kterou je."},
        TRefusal{"child_other_family",
                 Head + R"({"network":"0.0.0.0/0","children":[)" + "\n" +
                     R"({"network":"::/1"},{"network":"8000::/1"}]}]})",
                 "plan.sitomer-plan:2: Síť ::/1 není menší částí sítě 0.0.0.0/0, pod kterou "
                 "je."},
        TRefusal{"child_equal",
                 Head + R"({"network":"10.0.0.0/8","children":[{"network":"10.0.0.0/8"}]}]})",
                 "plan.sitomer-plan:1: Síť 10.0.0.0/8 není menší částí sítě 10.0.0.0/8, pod "
                 "kterou je."},
        TRefusal{"roots_overlap",
                 Head + "\n" + R"({"network":"10.1.0.0/16"},)" + "\n" +
                     R"({"network":"192.168.0.0/16"},)" + "\n" + R"({"network":"10.0.0.0/8"}]})",
                 "plan.sitomer-plan:4: Kořenová síť 10.0.0.0/8 se překrývá s kořenovou sítí "
                 "10.1.0.0/16 na řádku 2."},
        TRefusal{"bad_utf8_in_note", Head + "{\"note\":\"a\xC3\x28\"}]}",
                 "plan.sitomer-plan:1:57: Neplatné UTF-8."},
        TRefusal{"overlong_utf8", Head + "{\"note\":\"\xC0\xAF\"}]}",
                 "plan.sitomer-plan:1:56: Neplatné UTF-8."},
        TRefusal{"utf8_surrogate", Head + "{\"note\":\"\xED\xA0\x80\"}]}",
                 "plan.sitomer-plan:1:56: Neplatné UTF-8."},
        TRefusal{"bad_utf8_outside", Head + "\xFF]}", "plan.sitomer-plan:1:47: Neplatné UTF-8."},
        TRefusal{"lone_surrogate", Head + R"({"note":"\ud800x"}]})",
                 "plan.sitomer-plan:1:56: Osamocená první polovina páru \\ud800: není to "
                 "znak."},
        TRefusal{"control_in_string", Head + "{\"note\":\"a\nb\"}]}",
                 "plan.sitomer-plan:1:57: Řídicí znak U+000A v textu: JSON ho zapisuje jako "
                 "\\u000a."},
        TRefusal{"bad_escape", Head + R"({"note":"\x"}]})",
                 "plan.sitomer-plan:1:56: Neplatná sekvence „\\x“ v textu."},
        TRefusal{"trailing_text", R"({"format":"sitomer-plan","version":1} {})",
                 "plan.sitomer-plan:1:39: Za koncem plánu je další text."},
        TRefusal{"trailing_comma", Head + R"({"network":"10.0.0.0/8"},]})",
                 "plan.sitomer-plan:1:72: Síť plánu má být objekt {\"network\": ...}."},
        TRefusal{"deep_unknown", Head + R"({"network":"10.0.0.0/8","x":)" + std::string(1000, '['),
                 "plan.sitomer-plan:1:672: Vnoření je hlubší než 600 úrovní."}),
    [](const testing::TestParamInfo<TRefusal>& info) { return info.param.Name; });

TEST(PlanFile, DeepTreeRefusedAtTheBound) {
    // Nodes nested far below the bound of the reader's stack: refused where the bound is met,
    // never by running out of stack.
    std::string text = Head;
    for (int i = 0; i < 100000; ++i)
        text += R"({"network":"10.0.0.0/8","children":[)";
    const TPlanRead read = ReadPlanText(text, "p");
    EXPECT_FALSE(read.Plan);
    EXPECT_NE(read.Message.find("Vnoření je hlubší než 600 úrovní."), std::string::npos)
        << read.Message;
}

TEST(PlanFile, DeepestPlanOfEachFamilyIsRead) {
    // A network split into halves down to its last prefix length: 33 and 129 levels.
    for (const auto& [top, family] :
         {std::pair{"0.0.0.0/0", TFamily::Ip4}, std::pair{"::/0", TFamily::Ip6}}) {
        SCOPED_TRACE(top);
        TPlanDocument plan;
        std::optional<TPlanNetwork> network = ReadPlanNetwork(top);
        ASSERT_TRUE(network);
        auto root = std::make_unique<TPlanNode>();
        root->Network = *network;
        TPlanNode* node = root.get();
        while (node->Network.Length < node->Network.MaxLength()) {
            // The lower half at the network's address, the upper one after its last.
            TPlanNetwork lower = node->Network;
            lower.Length++;
            TPlanNetwork upper = lower;
            upper.Address = NextPlanAddress(family, lower.Last());
            for (const TPlanNetwork& half : {lower, upper}) {
                auto child = std::make_unique<TPlanNode>();
                child->Network = half;
                child->Parent = node;
                node->Children.push_back(std::move(child));
            }
            node = node->Children[1].get();
        }
        plan.Roots.push_back(std::move(root));
        const std::string text = PlanText(plan);
        const TPlanRead read = ReadPlanText(text, "p");
        ASSERT_TRUE(read.Plan) << read.Message;
        EXPECT_EQ(PlanText(*read.Plan), text);
    }
}

TEST(PlanFile, HundredMegabyteNote) {
    std::string note(100u << 20, 'x');
    for (std::size_t i = 0; i < note.size(); i += 4096)
        note.replace(i, 2, "č");
    std::string text = Head + R"({"network":"10.0.0.0/8","note":")" + note + "\"}]}";
    TPlanRead read = ReadPlanText(text, "p");
    ASSERT_TRUE(read.Plan) << read.Message;
    EXPECT_EQ(read.Plan->Roots[0]->Note, note);
    // Cut before its closing quote: refused at the end, on its line.
    text.resize(text.size() - 4);
    read = ReadPlanText(text, "p");
    EXPECT_FALSE(read.Plan);
    EXPECT_EQ(read.Message.rfind("p:1:", 0), 0u) << read.Message.substr(0, 100);
    EXPECT_TRUE(read.Message.ends_with(": Soubor končí předčasně.")) << read.Message.substr(0, 100);
}

// A folder of its own for the tests of saving, removed afterwards.
class PlanSave : public testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/plan-save-XXXXXX";
        ASSERT_TRUE(::mkdtemp(folder));
        FFolder = folder;
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }

    std::string PathOf(std::string_view name) const { return FFolder + "/" + std::string(name); }
    static void WriteFile(const std::string& path, std::string_view text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t FilesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(FFolder),
                                                      std::filesystem::directory_iterator()));
    }
    static std::unique_ptr<TPlanDocument> Sample() {
        TPlanRead read = ReadPlanText(Written, "sample");
        return std::move(read.Plan);
    }

    std::string FFolder;
};

TEST_F(PlanSave, NewFileThenReplacedKeepingPermissions) {
    const std::string path = PathOf("site.sitomer-plan");
    const auto plan = Sample();
    ASSERT_EQ(SavePlanFile(*plan, path), "");
    EXPECT_EQ(Contents(path), Written);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    plan->Roots.pop_back();
    ASSERT_EQ(SavePlanFile(*plan, path), "");
    EXPECT_EQ(Contents(path), PlanText(*plan));
    struct stat status = {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesInFolder(), 1u); // no temporary file left
    const TPlanRead read = ReadPlanFile(path);
    ASSERT_TRUE(read.Plan) << read.Message;
    EXPECT_EQ(PlanText(*read.Plan), PlanText(*plan));
}

TEST_F(PlanSave, RootKeepsTheOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another user";
    const std::string path = PathOf("theirs.sitomer-plan");
    WriteFile(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
    ASSERT_EQ(SavePlanFile(*Sample(), path), "");
    struct stat status = {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4321u);
}

TEST_F(PlanSave, LinkKeptAndItsFileReplaced) {
    const std::string real = PathOf("real.sitomer-plan");
    const std::string link = PathOf("link.sitomer-plan");
    WriteFile(real, "old");
    ASSERT_EQ(::symlink("real.sitomer-plan", link.c_str()), 0);
    ASSERT_EQ(SavePlanFile(*Sample(), link), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Contents(real), Written);
}

TEST_F(PlanSave, NoRegularFileRefusedAndLeftAlone) {
    const std::string folder = PathOf("folder");
    const std::string fifo = PathOf("fifo");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder, fifo}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SavePlanFile(*Sample(), path),
                  path + ": Plán nelze uložit: není to obyčejný soubor, nechávám ho, jak je.");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(PlanSave, FailureLeavesTheOldFile) {
    // A write cut short (a full disk, a quota): here a file size limit, which holds for root
    // too.
    const std::string path = PathOf("site.sitomer-plan");
    WriteFile(path, "old");
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small = {100, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = SavePlanFile(*Sample(), path);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message.rfind(path + ": Plán nelze uložit: zápis selhal: ", 0), 0u) << message;
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(PlanSave, ReadRefusals) {
    const std::string missing = PathOf("missing");
    TPlanRead read = ReadPlanFile(missing);
    EXPECT_FALSE(read.Plan);
    EXPECT_EQ(read.Message.rfind(missing + ": Plán nelze otevřít: ", 0), 0u) << read.Message;
    read = ReadPlanFile(FFolder);
    EXPECT_EQ(read.Message, FFolder + ": Je to složka, ne soubor plánu.");
    const std::string damaged = PathOf("damaged");
    WriteFile(damaged, "{\"format\":\"sitomer-plan\",\n\"version\":1,");
    read = ReadPlanFile(damaged);
    EXPECT_EQ(read.Message, damaged + ":2:13: Soubor končí předčasně.");
    // A file over the bound is refused before any of it is read (sparse: no disk taken).
    ASSERT_EQ(::truncate(damaged.c_str(), static_cast<off_t>(LargestPlanFile) + 1), 0);
    read = ReadPlanFile(damaged);
    EXPECT_EQ(read.Message, damaged + ": Soubor je větší než 512 MiB: plán to není.");
}

} // namespace
