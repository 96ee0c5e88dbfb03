// The record writer: the same keys and values as a JSON object or as the tab-separated
// fields --fields names, objects and arrays inside a record, the user's text escaped for
// each, values of any length written whole, and the field lists it takes and refuses.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Record.h"

namespace {

using namespace std::string_view_literals;

// An overlap's record: two objects of the user's texts, then a text of the program's.
void PutPair(TRecord& r) {
    r.Object(TKey::A);
    r.UserText(TKey::File, "a \"list\".txt");
    r.Number(TKey::Line, 3);
    r.UserText(TKey::Entry, "10.0.0.0/8");
    r.EndObject();
    r.Object(TKey::B);
    r.UserText(TKey::File, "b\x1b[2J");
    r.Number(TKey::Line, 12);
    r.UserText(TKey::Entry, "10.1.0.0/16");
    r.EndObject();
    r.Text(TKey::Relation, "contains");
}

// A line of --grep --label: an array of values and an array of objects.
void PutLabelledLine(TRecord& r) {
    r.UserText(TKey::File, "log");
    r.Number(TKey::Line, 7);
    r.Array(TKey::Matched);
    r.ItemText("10.1.2.3"sv);
    r.ItemText("2001:db8::1"sv);
    r.EndArray();
    r.Array(TKey::Entries);
    for (const std::string_view entry : {"10.0.0.0/8"sv, "2001:db8::/32"sv}) {
        r.ItemObject();
        r.UserText(TKey::Entry, entry);
        r.Null(TKey::Label);
        r.EndObject();
    }
    r.EndArray();
}

// A record of no matches: an empty array.
void PutUnmatchedLine(TRecord& r) {
    r.UserText(TKey::File, "log");
    r.Number(TKey::Line, 8);
    r.Array(TKey::Matched);
    r.EndArray();
}

// A record of every form of value, the user's text holding what JSON and a terminal escape.
void PutValues(TRecord& r) {
    r.UserText(TKey::Input, "\"q\" \\ \x07\xe2\x80\xa8");
    r.Number(TKey::Prefix, 24);
    r.Text(TKey::Network, "10.0.0.0");
    r.Literal(TKey::Free, "true");
    r.Null(TKey::Ipv4);
    r.Values(ValueOf<TKey::Hosts>([] { return TDecimal{254}; }),
             ValueOf<TKey::Class>([] { return 'A'; }));
}

std::string Written(const std::function<void(TRecord&)>& put, TFieldList* fields) {
    TOutput out;
    {
        TRecord record(out, fields);
        put(record);
        record.End();
    }
    return std::string(out.Text());
}

TFieldList Fields(std::string_view list) {
    std::string unknown;
    std::optional<TFieldList> fields = TFieldList::Read(list, unknown);
    EXPECT_TRUE(fields) << list << ": " << unknown;
    return fields ? *fields : TFieldList();
}

TEST(Record, JsonAndFieldsOfTheSameRecords) {
    const struct {
        const char* name;
        void (*put)(TRecord&);
        const char* fields;
        std::string json, shown;
    } cases[] = {
        {"values", PutValues, "input,prefix,network,free,ipv4,hosts,class",
         R"({"input":"\"q\" \\ \u0007\u2028","prefix":24,"network":"10.0.0.0","free":true,)"
         R"("ipv4":null,"hosts":254,"class":"A"})"
         "\n",
         "\"q\" \\ \\x07\\u2028\t24\t10.0.0.0\ttrue\t\t254\tA\n"},
        {"objects", PutPair, "a.file,b.file,a.line,b.entry,relation",
         R"({"a":{"file":"a \"list\".txt","line":3,"entry":"10.0.0.0/8"},)"
         R"("b":{"file":"b\u001b[2J","line":12,"entry":"10.1.0.0/16"},"relation":"contains"})"
         "\n",
         "a \"list\".txt\tb\\x1b[2J\t3\t10.1.0.0/16\tcontains\n"},
        {"arrays", PutLabelledLine, "matched,line,file",
         R"({"file":"log","line":7,"matched":["10.1.2.3","2001:db8::1"],)"
         R"("entries":[{"entry":"10.0.0.0/8","label":null},{"entry":"2001:db8::/32","label":null}]})"
         "\n",
         "10.1.2.3,2001:db8::1\t7\tlog\n"},
        {"empty array", PutUnmatchedLine, "matched,line",
         R"({"file":"log","line":8,"matched":[]})"
         "\n",
         "\t8\n"},
        // Keys the record lacks, a key of an object outside it, and a key twice.
        {"missing keys", PutPair, "version,relation,a.line,relation,b.entry,network", "",
         "\tcontains\t3\tcontains\t10.1.0.0/16\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.json.empty()) {
            EXPECT_EQ(Written(c.put, nullptr), c.json);
        }
        TFieldList fields = Fields(c.fields);
        EXPECT_EQ(Written(c.put, &fields), c.shown);
    }
}

TEST(Record, AFieldsValueIsWrittenWholeAndNotKeptForTheNextRecord) {
    TFieldList fields = Fields("network,reverse_dns,matched");
    const std::string longText(5000, '7');
    const std::string longItem(300, 'x');
    const std::string first = Written(
        [&](TRecord& r) {
            r.Literal(TKey::Network, longText);
            r.Text(TKey::ReverseDns, longText);
            r.Array(TKey::Matched);
            r.ItemText(longItem);
            r.ItemText(longItem);
            r.EndArray();
        },
        &fields);
    EXPECT_EQ(first, longText + "\t" + longText + "\t" + longItem + "," + longItem + "\n");
    // The next record has none of these keys: its fields are empty, not the last ones'.
    EXPECT_EQ(Written([](TRecord& r) { r.Number(TKey::Prefix, 8); }, &fields), "\t\t\n");
}

TEST(FieldList, RefusesWhatNoFieldShowsAndSaysWhy) {
    const struct {
        const char* list;
        const char* unknown;
        const char* refusal; ///< empty: no key of that name
    } cases[] = {
        {"network,bogus", "bogus", ""},
        {"network,,hosts", "", ""},
        {"a", "a",
         "klíč „a“ ve volbě --fields je objekt; zadejte jeho klíče: a.file, a.line, "
         "a.entry"},
        {"entries", "entries",
         "klíč „entries“ ve volbě --fields je seznam objektů, ten vypíše jen --json"},
        {"a.input", "a.input", ""},               // not a key of that object
        {"network.prefix", "network.prefix", ""}, // no object
        {"a.", "a.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        std::string unknown;
        EXPECT_FALSE(TFieldList::Read(c.list, unknown));
        EXPECT_EQ(unknown, c.unknown);
        EXPECT_EQ(TFieldList::RefusalOf(unknown), c.refusal);
    }
}

TEST(FieldList, NamesListEveryFieldReadTakes) {
    const std::vector<std::string> names = TFieldList::Names();
    for (const std::string_view name : {"version"sv, "matched"sv, "a.entry"sv, "b.line"sv})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const std::string_view name : {"a"sv, "b"sv, "entries"sv})
        EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const std::string& name : names) {
        std::string unknown;
        EXPECT_TRUE(TFieldList::Read(" " + name + " ", unknown)) << name;
    }
}

} // namespace
