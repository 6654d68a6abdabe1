// The lists of JSON values live in blocks shared by a whole reply: every part of a value must
// stay whole whatever happens to the rest of its reply, on any thread, and a failed reading
// must leave nothing behind for the next one.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "json/json.hpp"

namespace talvery::json {
namespace {

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        if (i) out += ',';
        out += piece;
    }
    return out;
}

struct Shape {
    const char* name;
    std::string text;  // already in the transport form, so writing gives it back as it is
};

class JsonStorageShapes : public ::testing::TestWithParam<Shape> {};

// Each part taken out of its reply (moved and copied) keeps its members in order, its
// duplicates and its literals after the reply and every other part are gone.
TEST_P(JsonStorageShapes, PartsOutliveTheirReply) {
    const std::string& text = GetParam().text;
    std::vector<Value> moved;
    std::vector<Value> copied;
    std::vector<std::string> expected;
    {
        Value reply = parse(text);
        ASSERT_EQ(write(reply), text);
        if (reply.isContainer()) {
            for (std::size_t i = 0; i < reply.size(); ++i) {
                Value& part = reply.isArray() ? reply.at(i) : reply.members()[i].value;
                expected.push_back(write(part));
                copied.push_back(part);
                moved.push_back(std::move(part));
            }
        }
        // A second reply read while the first is alive is whole.
        EXPECT_EQ(write(parse(text)), text);
    }
    // Cut the freed room again with other lists before looking at what was kept.
    Value other = parse("[" + repeated(R"({"x":[1,2,3],"y":{"z":"w"}})", 2000) + "]");
    ASSERT_EQ(moved.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(write(moved[i]), expected[i]);
        EXPECT_EQ(write(copied[i]), expected[i]);
    }
}

std::string deepest() {
    std::string open;
    std::string close;
    for (std::size_t i = 1; i < kMaxDepth; ++i) {
        open += i % 2 ? "{\"d\":" : "[";
        // Characters, not literals: GCC 12 reports an overlapping copy in inserting a literal at
        // the front of a string (-Wrestrict), which never happens.
        close.insert(close.begin(), i % 2 ? '}' : ']');
    }
    return open + "\"bottom\"" + close;
}

INSTANTIATE_TEST_SUITE_P(
    Storage, JsonStorageShapes,
    ::testing::Values(
        Shape{"small_strings", "[" + repeated(R"("a","","0123456789abcde")", 500) + "]"},
        Shape{"strings_past_the_inline_room",
              "[" + repeated("\"" + std::string(16, 'x') + "\",\"" + std::string(70000, 'y') + "\"", 20) +
                  "]"},
        Shape{"duplicate_members",
              "{" + repeated(R"("k":1,"k":"2","K":[3],"k":{"k":4,"k":5})", 300) + "}"},
        Shape{"deepest_nesting", "[" + deepest() + "," + deepest() + "]"},
        Shape{"lists_larger_than_a_block",
              "[" + repeated("[" + repeated("12.50", 5000) + "]", 8) + "," + "{" +
                  repeated(R"("m":-0.0e+1)", 3000) + "}]"},
        Shape{"many_small_lists", "[" + repeated(R"([],{},[null],{"a":true})", 20000) + "]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lists made on one thread are changed, grown and freed on another.
TEST(JsonStorage, ValuesCrossThreads) {
    Value reply = parse("[" + repeated(R"({"a":[1,2],"b":"texto"})", 5000) + "]");
    const std::string before = write(reply);
    Value copy;
    std::thread worker([&] {
        copy = reply;
        for (auto& item : reply.items()) item.find("a")->push(Value::number(std::int64_t{3}));
        reply.items().erase(reply.items().begin() + 1, reply.items().end());
    });
    worker.join();
    EXPECT_EQ(write(copy), before);
    EXPECT_EQ(write(reply), R"([{"a":[1,2,3],"b":"texto"}])");
    reply = Value();
    EXPECT_EQ(write(copy), before);
}

// A list grown one element at a time, among other lists, keeps every element.
TEST(JsonStorage, ListsGrownByStepsKeepTheirElements) {
    Value grown = Value::array();
    Value other = Value::object();
    for (int i = 0; i < 30000; ++i) {
        grown.push(Value::number(std::int64_t{i}));
        // Appended, for the false overlap GCC 12 reports in "n" + std::to_string(...).
        if (i % 3 == 0) other.add(std::string("n").append(std::to_string(i % 10)), Value::array());
    }
    ASSERT_EQ(grown.size(), 30000u);
    for (int i = 0; i < 30000; i += 997) EXPECT_EQ(grown.at(static_cast<std::size_t>(i)).raw(), std::to_string(i));
    EXPECT_EQ(other.size(), 10000u);
}

// A reading that fails half-way through nested lists leaves the next reading as if it had not
// happened, on the same thread.
TEST(JsonStorage, FailedReadingLeavesNothingBehind) {
    const std::vector<std::string> broken = {
        R"({"a":[1,2,{"b":[3,4,)", R"([{"a":1},{"b":2},{"c":)", R"({"a":{"b":{"c":[1,2,3]}},"d":x})",
        "[" + deepest() + "," + std::string(kMaxDepth + 2, '[')};
    for (const auto& text : broken) {
        EXPECT_FALSE(tryParse(text).has_value()) << text.substr(0, 40);
        EXPECT_THROW(parse(text), ParseError);
        EXPECT_EQ(write(parse(R"({"x":[1,{"y":2}],"z":[]})")), R"({"x":[1,{"y":2}],"z":[]})");
    }
}

// The room of a dropped reply is kept for the next one instead of going back to the system.
TEST(JsonStorage, DroppedReplyLeavesItsBlocksForTheNext) {
    const std::string text = "[" + repeated(R"({"a":1,"b":2,"c":3,"d":4})", 50000) + "]";
    parse(text);
    const std::size_t kept = storage::cachedBlocks();
    EXPECT_GT(kept, 10u);
    {
        Value again = parse(text);
        EXPECT_LT(storage::cachedBlocks(), kept);
    }
    EXPECT_GE(storage::cachedBlocks(), kept - 1);
}

}  // namespace
}  // namespace talvery::json
