#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/storage/Json.h"

namespace {

using ::testing::HasSubstr;

enum class Kind : int32_t { Plain = 0, Striped = 7 };

struct Inner {
    int32_t id = 0;
    std::string label;

    static auto Fields() {
        return std::tuple{storage::Field{"id", &Inner::id}, storage::Field{"label", &Inner::label}};
    }
};

struct Sample {
    int32_t count = 0;
    float amount = 0.0f;
    bool on = false;
    std::string name;
    Kind kind = Kind::Plain;
    Inner inner;
    std::vector<Inner> items;

    static storage::Document Stamp(const Sample&) { return storage::Document{{"instanceID", 0}}; }

    static auto Fields() {
        return std::tuple{storage::Field{"count", &Sample::count},
                          storage::Field{"amount", &Sample::amount},
                          storage::Field{"on", &Sample::on},
                          storage::Field{"name", &Sample::name},
                          storage::Field{"kind", &Sample::kind},
                          storage::Field{"inner", &Sample::inner},
                          storage::Field{"items", &Sample::items},
                          storage::WrittenField{"stamp", &Sample::Stamp}};
    }
};

Sample Filled() {
    Sample s;
    s.count = 3;
    s.amount = 2.9f;
    s.on = true;
    s.name = "say \"hi\"\n";
    s.kind = Kind::Striped;
    s.inner = {1, "x"};
    s.items = {{2, "y"}, {3, "z"}};
    return s;
}

TEST(Json, WritesOneLineWithMembersInDeclaredOrder) {
    EXPECT_EQ(storage::ToJson(Filled()),
              R"({"count":3,"amount":2.9,"on":true,"name":"say \"hi\"\n","kind":7,)"
              R"("inner":{"id":1,"label":"x"},"items":[{"id":2,"label":"y"},{"id":3,"label":"z"}],)"
              R"("stamp":{"instanceID":0}})");
}

TEST(Json, WritesFloatsInTheirShortestPlainForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{2.9f, "2.9"},
                 {100.0f, "100"},
                 {0.1f, "0.1"},
                 {30000000.0f, "30000000"},
                 // Grisu2, the library's own float printer, writes 1.0750001e+09 here.
                 {1075000064.0f, "1075000000"}};
    for (const auto& c : cases) {
        Sample s;
        s.amount = c.value;
        EXPECT_THAT(storage::ToJson(s), HasSubstr(std::string("\"amount\":") + c.text + ","));
    }
}

TEST(Json, ReadsBackEveryValueExactly) {
    for (float amount : {2.9f, 0.1f, 1.0f / 3.0f, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, FLT_MIN,
                         16777217.0f, 1075000064.0f}) {
        Sample s = Filled();
        s.amount = amount;
        s.count = std::numeric_limits<int32_t>::min();
        s.inner.id = std::numeric_limits<int32_t>::max();
        const auto read = storage::FromJson<Sample>(storage::ToJson(s));
        ASSERT_TRUE(read) << read.ErrorMessage();
        EXPECT_EQ(read->amount, amount);
        EXPECT_EQ(read->count, s.count);
        EXPECT_EQ(read->inner.id, s.inner.id);
        EXPECT_EQ(read->name, s.name);
        EXPECT_EQ(read->kind, Kind::Striped);
        ASSERT_EQ(read->items.size(), 2u);
        EXPECT_EQ(read->items[1].label, "z");
    }
}

TEST(Json, NewRecordTakesDefaultsForMissingMembers) {
    const auto read = storage::FromJson<Sample>(R"({"count":5})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 5);
    EXPECT_EQ(read->amount, 0.0f);
    EXPECT_EQ(read->name, "");
    EXPECT_TRUE(read->items.empty());
}

TEST(Json, OverwriteSetsOnlyTheMembersPresent) {
    Sample s = Filled();
    const auto error = storage::FromJsonOverwrite(
        R"({"amount":4,"inner":{"id":9},"items":[{"label":"only"}],"stamp":{"instanceID":5},"other":1})",
        s);
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(s.amount, 4.0f);  // an integer token is a fine float
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.name, "say \"hi\"\n");
    // A nested record is read over what it held; an array replaces the whole vector.
    EXPECT_EQ(s.inner.id, 9);
    EXPECT_EQ(s.inner.label, "x");
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].id, 0);
    EXPECT_EQ(s.items[0].label, "only");
}

TEST(Json, AMemberThatDoesNotReadLeavesTheWholeRecordAsItWas) {
    const struct {
        const char* member;
        const char* where;
    } cases[] = {
        {R"("count":"3")", "count"},
        {R"("count":1.5)", "count"},
        {R"("count":1e3)", "count"},
        {R"("count":2147483648)", "count"},
        {R"("count":-2147483649)", "count"},
        {R"("count":99999999999999999999)", "count"},
        {R"("amount":"2.9")", "amount"},
        {R"("amount":true)", "amount"},
        {R"("amount":null)", "amount"},
        {R"("on":1)", "on"},
        {R"("name":5)", "name"},
        {R"("kind":"Striped")", "kind"},
        {R"("kind":4294967296)", "kind"},
        {R"("inner":[])", "inner"},
        {R"("inner":{"id":"1"})", "inner.id"},
        {R"("items":{})", "items"},
        {R"("items":[5])", "items[0]"},
        {R"("items":[{"id":1},{"id":true}])", "items[1].id"},
    };
    for (const auto& c : cases) {
        // The good member before the bad one must not be applied either.
        const std::string text = std::string(R"({"name":"changed",)") + c.member + "}";
        Sample s = Filled();
        const auto error = storage::FromJsonOverwrite(text, s);
        ASSERT_TRUE(error) << text;
        EXPECT_THAT(error->message, HasSubstr(std::string("member ") + c.where + ":")) << text;
        EXPECT_EQ(storage::ToJson(s), storage::ToJson(Filled())) << text;
        EXPECT_FALSE(storage::FromJson<Sample>(text)) << text;
    }
}

TEST(Json, TextThatIsNotARecordIsAnError) {
    for (const char* text : {"", "not json", R"({"count":1} tail)", "[1,2]", "null",
                             "{\"count\":", "{\"name\":\"\xff\"}", R"({"amount":1e39})"}) {
        Sample s = Filled();
        const auto error = storage::FromJsonOverwrite(text, s);
        ASSERT_TRUE(error) << text;
        EXPECT_FALSE(error->message.empty());
        EXPECT_EQ(s.count, 3);
    }
}

TEST(Json, AStringThatIsNotUtf8IsStillWrittenAsJson) {
    Sample s;
    s.name = "bad \xff byte";
    EXPECT_TRUE(storage::FromJson<Sample>(storage::ToJson(s)));
}

}  // namespace
