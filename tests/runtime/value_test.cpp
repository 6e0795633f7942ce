/*
 * Checks the dynamic value type: its text form, sharing and copying, JSON in both directions and
 * conversion to integers. Lists and records are handles to shared content, so a change through one
 * handle is seen through the others until deepCopy() separates them. Reading JSON gives an empty
 * result and an error text on failure.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/value.h"

namespace mivra {
namespace {

TEST(ValueTest, TextFormMatchesTheRuntime) {
    struct Row {
        Value value;
        const char* text;
    };
    // Inside a list null becomes an empty text, hence the two commas in a row, while on its own it
    // reads "null".
    const Row rows[] = {
        {Value(), "undefined"},
        {Value::null(), "null"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(3.0), "3"},
        {Value(-12), "-12"},
        {Value(0.5), "0.5"},
        {Value(std::nan("")), "NaN"},
        {Value(std::numeric_limits<double>::infinity()), "Infinity"},
        {Value("Grüße"), "Grüße"},
        {Value::list({1, "a", Value::null(), true}), "1,a,,true"},
        {Value::record({{"a", 1}}), "[object Object]"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.value.toString(), row.text);
}

TEST(ValueTest, ListsAndRecordsAreSharedByReference) {
    Value record = Value::record();
    Value list = Value::list();
    record.set("items", list);
    record.get("items").push("first");  // the list handed out is the stored list
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(record.get("items").sameAs(list));

    // The copy has its own inner list, so the push leaves the original at one item.
    Value copy = record.deepCopy();
    copy.get("items").push("second");
    EXPECT_EQ(list.size(), 1u);
    // Equality compares content: these two share nothing and are still equal, whereas sameAs()
    // asks for the same list.
    EXPECT_EQ(copy, copy.deepCopy());
}

TEST(ValueTest, JsonKeepsMemberOrderAndRoundTrips) {
    Value r = Value::record({{"name", "x"}, {"daten", "y"}, {"zip", ""}});
    // Members keep the order in which they were set, so this one follows "zip" although it sorts
    // first.
    r.set("alpha", Value::list({1, 2.5, false}));
    r.set("skipped", Value());  // undefined members are left out
    EXPECT_EQ(r.toJson(), R"({"name":"x","daten":"y","zip":"","alpha":[1,2.5,false]})");

    auto back = Value::fromJson(r.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys(), (std::vector<std::string>{"name", "daten", "zip", "alpha"}));
    EXPECT_EQ(back->get("alpha").at(1).asNumber(), 2.5);
}

TEST(ValueTest, BrokenJsonIsReportedNotThrown) {
    std::string error;
    EXPECT_FALSE(Value::fromJson("{\"a\":", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ValueTest, JsonNestedBeyondTheBoundIsRefused) {
    // Wraps a 0 in the given number of levels: 2 with square brackets gives [[0]].
    const auto nested = [](int levels, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += open;
        s += "0";
        for (int i = 0; i < levels; ++i) s += close;
        return s;
    };
    std::string error;
    EXPECT_TRUE(Value::fromJson(nested(Value::kMaxNesting, "[", "]"), &error));
    EXPECT_TRUE(Value::fromJson(nested(Value::kMaxNesting, "{\"k\":", "}")));
    // One level more than the bound is refused, so the bound itself is still allowed.
    EXPECT_FALSE(Value::fromJson(nested(Value::kMaxNesting + 1, "[", "]"), &error));
    EXPECT_EQ(error, Value::kTooDeep);
    // Each round opens a record and a list, which makes 200000 levels. This must be refused
    // without exhausting the call stack.
    EXPECT_FALSE(Value::fromJson(nested(100000, "{\"k\":[", "]}")));
    // Brackets in texts, also after an escaped quote, are no nesting.
    const std::string inText = "[\"\\\"" + std::string(100, '[') + "\"]";
    // The real depth here is one list; the 100 brackets belong to the text inside it.
    ASSERT_TRUE(Value::fromJson(inText, &error)) << error;
    EXPECT_EQ(Value::fromJson(inText)->at(0).asText(), "\"" + std::string(100, '['));
}

TEST(ValueTest, IntConversionWrapsLikeTheRuntime) {
    EXPECT_EQ(Value(3.9).asInt(), 3);
    EXPECT_EQ(Value(-3.9).asInt(), -3);
    // 4294967297 is 2^32 + 1, so wrapping to 32 bits leaves 1. Fractions above are cut towards
    // zero, not rounded down.
    EXPECT_EQ(Value(4294967297.0).asInt(), 1);
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    // Text is not parsed as a number: the result is the given default 5, not 7.
    EXPECT_EQ(Value("7").asInt(5), 5);
}

}  // namespace
}  // namespace mivra
