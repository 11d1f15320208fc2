/*
 * Writes small records to JSON text and reads them back, checking the exact text, the values and
 * the reported problems. A record lists its members in Fields(), and that one list drives both
 * writing and reading. ToJson writes a record, FromJson builds a new one, and FromJsonOverwrite
 * reads over an existing one. Failures come at two levels: a member that does not read is named in
 * a list while the rest is still read, whereas text that is no record at all is an error and
 * leaves the target untouched.
 */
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

// Stored as its number, so Striped appears as 7 and the name "Striped" does not read.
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

    // Computed for output only. When read, a "stamp" member is passed over without being reported.
    static storage::Document Stamp(const Sample&) { return storage::Document{{"instanceID", 0}}; }

    static auto Fields() {
        // The order of this tuple is both the order of the written members and the order in which
        // unread ones are reported.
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

// Every member differs from its default, so a test can tell a value that was kept from one that
// was reset. The name holds quotes and a newline, which need escaping.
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
        // The shortest digits that still give the same float, filled up with zeros instead of an
        // exponent. Floats near 1075000064 lie 128 apart, so 1075000000 is exactly halfway between
        // two of them and rounds to the one with the even mantissa, which is 1075000064.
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
        // The member name before and the comma after pin the whole number, so "2.9" cannot match
        // the start of a longer one.
        EXPECT_THAT(storage::ToJson(s), HasSubstr(std::string("\"amount\":") + c.text + ","));
    }
}

TEST(Json, AnInfiniteFloatIsWrittenAsTheLargestFloatOfItsSignAndNaNAsZero) {
    // JSON has no notation for infinity or NaN. The written 34028235 followed by 31 zeros is
    // slightly above FLT_MAX, yet FLT_MAX is the nearest float, so it has to read back as that and
    // not be refused.
    const struct {
        float value;
        const char* text;
        float readBack;
    } cases[] = {{std::numeric_limits<float>::infinity(), "340282350000000000000000000000000000000",
                  FLT_MAX},
                 {-std::numeric_limits<float>::infinity(),
                  "-340282350000000000000000000000000000000", -FLT_MAX},
                 {std::numeric_limits<float>::quiet_NaN(), "0", 0.0f}};
    for (const auto& c : cases) {
        Sample s = Filled();
        s.amount = c.value;
        const std::string text = storage::ToJson(s);
        EXPECT_THAT(text, HasSubstr(std::string("\"amount\":") + c.text + ",")) << c.value;
        const auto read = storage::FromJson<Sample>(text);
        ASSERT_TRUE(read) << read.ErrorMessage();
        EXPECT_TRUE(read->unreadMembers.empty()) << text;
        EXPECT_EQ(read->record.amount, c.readBack) << text;

        // Members written in a form of their own go through the same writer.
        storage::Document event = storage::Document::object();
        event["score"] = c.value;
        EXPECT_EQ(storage::WriteText(event), std::string(R"({"score":)") + c.text + "}");
    }
}

TEST(Json, ReadsBackEveryValueExactly) {
    // Covers both ends of the range, the smallest subnormal and normal floats, and a fraction that
    // needs the full mantissa. The literal 16777217 is 2^24 + 1, which a float cannot hold, so it
    // is already 16777216 here.
    for (float amount : {2.9f, 0.1f, 1.0f / 3.0f, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, FLT_MIN,
                         16777217.0f, 1075000064.0f}) {
        Sample s = Filled();
        s.amount = amount;
        s.count = std::numeric_limits<int32_t>::min();
        s.inner.id = std::numeric_limits<int32_t>::max();
        const auto read = storage::FromJson<Sample>(storage::ToJson(s));
        ASSERT_TRUE(read) << read.ErrorMessage();
        EXPECT_TRUE(read->unreadMembers.empty());
        // Compares the records through their text, as Sample defines no equality operator.
        EXPECT_EQ(storage::ToJson(read->record), storage::ToJson(s));
        EXPECT_EQ(read->record.amount, amount);
    }
}

TEST(Json, NewRecordTakesDefaultsForMissingMembers) {
    const auto read = storage::FromJson<Sample>(R"({"count":5})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->record.count, 5);
    EXPECT_EQ(read->record.amount, 0.0f);
    EXPECT_EQ(read->record.name, "");
    EXPECT_TRUE(read->record.items.empty());
}

TEST(Json, OverwriteSetsOnlyTheMembersPresent) {
    Sample s = Filled();
    const auto unread = storage::FromJsonOverwrite(
        R"({"amount":4,"inner":{"id":9},"items":[{"label":"only"}],"stamp":{"instanceID":5},"other":1})",
        s);
    ASSERT_TRUE(unread) << unread.ErrorMessage();
    // "stamp" is only ever written and "other" is unknown to the record. Neither counts as unread.
    EXPECT_TRUE(unread->empty());
    EXPECT_EQ(s.amount, 4.0f);  // an integer token is a fine float
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.name, "say \"hi\"\n");
    // A nested record is read over what it held; an array replaces the whole vector.
    EXPECT_EQ(s.inner.id, 9);
    EXPECT_EQ(s.inner.label, "x");
    ASSERT_EQ(s.items.size(), 1u);
    // The entry gives no id, and the result is the default 0, not the 2 of the entry that stood
    // there before.
    EXPECT_EQ(s.items[0].id, 0);
    EXPECT_EQ(s.items[0].label, "only");
}

TEST(Json, AMemberThatDoesNotReadKeepsItsValueAndTheRestIsRead) {
    const struct {
        const char* member;
        // The path to the failing value, with dots for nested records and brackets for array
        // positions.
        const char* where;
        // What the read leaves in `items`, where an array entry is read fresh.
        std::vector<Inner> items;
    } cases[] = {
        {R"("count":"3")", "count", {{2, "y"}, {3, "z"}}},
        {R"("count":1.5)", "count", {{2, "y"}, {3, "z"}}},
        {R"("count":1e3)", "count", {{2, "y"}, {3, "z"}}},
        {R"("count":2147483648)", "count", {{2, "y"}, {3, "z"}}},
        {R"("count":-2147483649)", "count", {{2, "y"}, {3, "z"}}},
        {R"("count":99999999999999999999)", "count", {{2, "y"}, {3, "z"}}},
        {R"("amount":"2.9")", "amount", {{2, "y"}, {3, "z"}}},
        {R"("amount":true)", "amount", {{2, "y"}, {3, "z"}}},
        {R"("amount":null)", "amount", {{2, "y"}, {3, "z"}}},
        {R"("on":1)", "on", {{2, "y"}, {3, "z"}}},
        {R"("kind":"Striped")", "kind", {{2, "y"}, {3, "z"}}},
        {R"("kind":4294967296)", "kind", {{2, "y"}, {3, "z"}}},
        {R"("inner":[])", "inner", {{2, "y"}, {3, "z"}}},
        {R"("inner":{"id":"1"})", "inner.id", {{2, "y"}, {3, "z"}}},
        {R"("items":{})", "items", {{2, "y"}, {3, "z"}}},
        // The entry at the same position before stands in for an entry that is no record...
        {R"("items":[5])", "items[0]", {{2, "y"}}},
        // ... and gives the member of an entry that does not read; the rest of it is fresh.
        {R"("items":[{"id":1},{"id":true,"label":"w"}])", "items[1].id", {{1, ""}, {3, "w"}}},
        {R"("items":[{},{},{"id":"x"}])", "items[2].id", {{0, ""}, {0, ""}, {0, ""}}},
    };
    // An integer needs an integer token, so 1e3 fails although it equals 1000. 2147483648 is one
    // above the int32_t maximum, and 4294967296 is 2^32, which would turn into 0, or Plain, if cut
    // to 32 bits. In the case with "id":true, entry 0 becomes {1, ""} because its missing label is
    // fresh, while entry 1 takes id 3 from the old second entry and "w" from the text. In the last
    // case position 2 had no old entry, so its id is 0.
    for (const auto& c : cases) {
        // A good member beside the bad one is read.
        const std::string text = std::string(R"({"name":"changed",)") + c.member + "}";
        Sample expected = Filled();
        expected.name = "changed";
        expected.items = c.items;

        Sample s = Filled();
        const auto unread = storage::FromJsonOverwrite(text, s);
        ASSERT_TRUE(unread) << unread.ErrorMessage();
        ASSERT_EQ(unread->size(), 1u) << text;
        EXPECT_EQ((*unread)[0].member, c.where) << text;
        EXPECT_FALSE((*unread)[0].problem.empty());
        // Comparing everything shows that one bad member disturbs no other.
        EXPECT_EQ(storage::ToJson(s), storage::ToJson(expected)) << text;

        // Without a second argument the new record has only defaults to fall back on, but the same
        // member is named.
        const auto read = storage::FromJson<Sample>(text);
        ASSERT_TRUE(read) << read.ErrorMessage();
        ASSERT_EQ(read->unreadMembers.size(), 1u) << text;
        EXPECT_EQ(read->unreadMembers[0].member, c.where) << text;
        EXPECT_EQ(read->record.name, "changed");
    }
}

TEST(Json, ANewRecordTakesDefaultsForWhatIsMissingAndKeepsForWhatDoesNotRead) {
    // The second argument serves only members that are present but do not read: "count" keeps 3.
    // "on" is missing, so it becomes the default false even though Filled() has true.
    const auto read = storage::FromJson<Sample>(R"({"count":"x","name":5,"amount":4})", Filled());
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_EQ(read->record.count, 3);
    EXPECT_EQ(read->record.name, "say \"hi\"\n");
    EXPECT_EQ(read->record.amount, 4.0f);
    EXPECT_FALSE(read->record.on);
    EXPECT_TRUE(read->record.items.empty());
    // Named in the order of the record's members.
    ASSERT_EQ(read->unreadMembers.size(), 2u);
    EXPECT_EQ(read->unreadMembers[0].member, "count");
    EXPECT_EQ(read->unreadMembers[0].problem, "expected an integer");
    EXPECT_EQ(read->unreadMembers[1].member, "name");
    EXPECT_EQ(read->unreadMembers[1].problem, "expected a string");
}

// The defaults 7 and 5 lie inside their ranges and appear in none of the test texts, so finding
// them afterwards means the value was kept.
struct Limited {
    int32_t rank = 7;
    float growth = 5.0f;

    static constexpr storage::Range<int32_t> kRanks{1, 100};
    // The third argument admits 0 besides the range itself: 0 is read while 0.49 is not. Both
    // bounds are inclusive.
    static constexpr storage::Range<float> kGrowths{0.5f, 10.0f, true};

    static auto Fields() {
        return std::tuple{storage::Field{"rank", &Limited::rank, kRanks},
                          storage::Field{"growth", &Limited::growth, kGrowths}};
    }
};

TEST(Json, ANumberOutsideItsRangeKeepsItsValue) {
    const struct {
        const char* text;
        int32_t rank;
        float growth;
        const char* unread;
    } cases[] = {
        {R"({"rank":1,"growth":0.5})", 1, 0.5f, ""},
        {R"({"rank":100,"growth":10})", 100, 10.0f, ""},
        {R"({"rank":50,"growth":0})", 50, 0.0f, ""},
        {R"({"rank":0,"growth":0.49})", 7, 5.0f, "rank growth"},
        {R"({"rank":101,"growth":10.01})", 7, 5.0f, "rank growth"},
        {R"({"rank":-5,"growth":-1})", 7, 5.0f, "rank growth"},
    };
    for (const auto& c : cases) {
        Limited record;
        const auto unread = storage::FromJsonOverwrite(c.text, record);
        // A number out of range is a problem of its member, so the read as a whole still succeeds.
        ASSERT_TRUE(unread) << unread.ErrorMessage();
        EXPECT_EQ(record.rank, c.rank) << c.text;
        EXPECT_EQ(record.growth, c.growth) << c.text;
        std::string names;
        for (const storage::MemberProblem& problem : *unread)
            names += (names.empty() ? "" : " ") + problem.member;
        EXPECT_EQ(names, c.unread) << c.text;
    }
    Limited record;
    const auto unread = storage::FromJsonOverwrite(R"({"rank":101,"growth":-1})", record);
    ASSERT_TRUE(unread);
    ASSERT_EQ(unread->size(), 2u);
    EXPECT_EQ((*unread)[0].problem, "101 is outside the range from 1 to 100");
    EXPECT_EQ((*unread)[1].problem, "-1 is outside the range from 0.5 to 10, or 0");
}

TEST(Json, TextThatIsNotARecordIsAnError) {
    // 1e39 exceeds the largest float, about 3.4e38, and fails the whole text, unlike
    // "amount":"2.9", which fails only its member. The byte \xff cannot occur in UTF-8.
    for (const char* text : {"", "not json", R"({"count":1} tail)", "[1,2]", "null", "5",
                             "{\"count\":", "{\"name\":\"\xff\"}", R"({"amount":1e39})"}) {
        Sample s = Filled();
        const auto unread = storage::FromJsonOverwrite(text, s);
        ASSERT_FALSE(unread) << text;
        EXPECT_FALSE(unread.ErrorMessage().empty());
        // Holds even for the text with a tail, whose count of 1 is readable: nothing may reach the
        // record until the whole text has parsed.
        EXPECT_EQ(storage::ToJson(s), storage::ToJson(Filled())) << text;
        EXPECT_FALSE(storage::FromJson<Sample>(text)) << text;
    }
}

TEST(Json, TextAboveTheSizeLimitIsNotRead) {
    // {"name":"xx...x"}: exactly as long as a save may be, then one byte more.
    const std::string head = R"({"name":")";
    // The 2 leaves room for the closing quote and brace. The head takes 9 bytes, so the name is 11
    // bytes shorter than the limit.
    const std::string longest =
        head + std::string(storage::kMaxTextBytes - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(longest.size(), storage::kMaxTextBytes);
    const auto read = storage::FromJson<Sample>(longest);
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_EQ(read->record.name.size(), storage::kMaxTextBytes - head.size() - 2);

    // Drops the 2 closing bytes and adds 3, which makes the text one byte longer.
    const std::string tooLong = longest.substr(0, longest.size() - 2) + "x\"}";
    Sample s = Filled();
    const auto unread = storage::FromJsonOverwrite(tooLong, s);
    ASSERT_FALSE(unread);
    EXPECT_THAT(unread.ErrorMessage(), HasSubstr(std::to_string(tooLong.size()) + " bytes"));
    EXPECT_EQ(s.name, Filled().name);
}

TEST(Json, ARecordAmongManyMembersAndEntriesReadsWhole) {
    // Eighty thousand members the record does not know, its own spread among them, a member
    // given twice (the last one counts), and five thousand entries in one array: just under
    // the size limit.
    std::string text = "{";
    // The unknown members take about 869,000 bytes and the array below about 59,000. Changing
    // either loop moves the text towards or away from the limit that is checked at the end.
    for (int i = 0; i < 80000; ++i) {
        text += "\"m" + std::to_string(i) + "\":0,";
        if (i == 40000) text += R"("count":1,"name":"among many",)";
    }
    text += R"("items":[)";
    for (int i = 0; i < 5000; ++i)
        text += (i > 0 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + "}";
    text += R"(],"count":2})";

    const auto read = storage::FromJson<Sample>(text);
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_TRUE(read->unreadMembers.empty());
    EXPECT_EQ(read->record.count, 2);
    EXPECT_EQ(read->record.name, "among many");
    ASSERT_LE(text.size(), storage::kMaxTextBytes);
    ASSERT_EQ(read->record.items.size(), 5000u);
    EXPECT_EQ(read->record.items[4999].id, 4999);
}

TEST(Json, AStringThatIsNotUtf8IsStillWrittenAsJson) {
    Sample s;
    s.name = "bad \xff byte";
    // The reader refuses text containing a raw \xff, so a successful read shows that the writer
    // did not copy the byte through. What it puts there instead is not checked.
    const auto read = storage::FromJson<Sample>(storage::ToJson(s));
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_TRUE(read->unreadMembers.empty());
}

}  // namespace
