// The JSON value: strict reading, the transport writing, order and duplicates kept.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json/json.hpp"

namespace talvery::json {
namespace {

// Checks the JSON value from three sides: tables of valid and malformed texts go through parse and
// write, single tests exercise lookups, conversions and edits on a parsed value, and the last
// group compares ObjectWriter with the value form and feeds damaged text to the reader. Expected
// results are exact texts, so a change in number spelling, member order or escaping shows up as a
// failure. A RoundTrip row names its case, gives the text to read and the text expected back.
struct RoundTrip {
    const char* name;
    std::string input;
    std::string written;  // the transport form
};

class JsonAccepted : public ::testing::TestWithParam<RoundTrip> {};

// The exact text comparison pins the format; the second read then shows that the escaping and
// compaction lost nothing the value holds.
TEST_P(JsonAccepted, ParsesAndWritesTheTransportForm) {
    const auto& c = GetParam();
    Value v = parse(c.input);
    EXPECT_EQ(write(v), c.written);
    // What we write reads back to the same value.
    EXPECT_EQ(parse(write(v)), v);
}

// Opens and closes the given number of arrays, so nested(2) is "[[]]". Depth kMaxDepth is the
// deepest accepted text and kMaxDepth + 1 the shallowest rejected one.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

INSTANTIATE_TEST_SUITE_P(
    Valid, JsonAccepted,
    ::testing::Values(
        RoundTrip{"rfc_object",
                  R"({"Image": {"Width": 800, "Height": 600, "Title": "View from 15th Floor",
                      "Thumbnail": {"Url": "http://www.example.com/image/481989943", "Height": 125,
                      "Width": 100}, "Animated" : false, "IDs": [116, 943, 234, 38793]}})",
                  R"({"Image":{"Width":800,"Height":600,"Title":"View from 15th Floor","Thumbnail":)"
                  R"({"Url":"http:\/\/www.example.com\/image\/481989943","Height":125,"Width":100},)"
                  R"("Animated":false,"IDs":[116,943,234,38793]}})"},
        RoundTrip{"rfc_array",
                  R"([{"precision": "zip", "Latitude": 37.7668, "Longitude": -122.3959, "Zip": "94107"},
                      {"precision": "zip", "Latitude": 37.371991, "Longitude": -1.22026e2}])",
                  R"([{"precision":"zip","Latitude":37.7668,"Longitude":-122.3959,"Zip":"94107"},)"
                  R"({"precision":"zip","Latitude":37.371991,"Longitude":-1.22026e2}])"},
        RoundTrip{"rfc_scalars", R"("Hello world!")", R"("Hello world!")"},
        RoundTrip{"number_alone", "42", "42"},
        RoundTrip{"literals", " [true, false, null] ", "[true,false,null]"},
        RoundTrip{"number_literals_kept", "[12.50,1e3,-0,123456789012345678901234567890,1E+2,0.0]",
                  "[12.50,1e3,-0,123456789012345678901234567890,1E+2,0.0]"},
        RoundTrip{"every_escape", R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u001f")",
                  R"("\" \\ \/ \b \f \n \r \t A \u00E9 \u001F")"},
        RoundTrip{"surrogate_pair", R"("\ud83d\ude00")", R"("\uD83D\uDE00")"},
        RoundTrip{"raw_utf8_escaped", "\"a\xc3\xa7\xc3\xa3o \xe2\x82\xac \xf0\x9f\x98\x80\"",
                  R"("a\u00E7\u00E3o \u20AC \uD83D\uDE00")"},
        RoundTrip{"del_kept_raw", "\"\x7f\"", "\"\x7f\""},
        RoundTrip{"duplicates_and_order", R"({"b":1,"a":2,"b":3})", R"({"b":1,"a":2,"b":3})"},
        RoundTrip{"empty_containers", R"({"a":{},"b":[],"c":""})", R"({"a":{},"b":[],"c":""})"},
        RoundTrip{"deep_but_legal", nested(static_cast<int>(kMaxDepth)), nested(static_cast<int>(kMaxDepth))}),
    [](const auto& info) { return std::string(info.param.name); });

struct Malformed {
    const char* name;
    std::string input;
};

class JsonRejected : public ::testing::TestWithParam<Malformed> {};

// The same text goes through both entry points: parse reports the failure by throwing, tryParse by
// an empty result. An exception leaving tryParse would fail the test as well.
TEST_P(JsonRejected, FailsWithAClearError) {
    const auto& c = GetParam();
    EXPECT_THROW(parse(c.input), ParseError);
    EXPECT_FALSE(tryParse(c.input).has_value());
}

// The UTF-8 rows each break a different rule: C3 28 has a lead byte without its continuation byte,
// C0 AF spells the slash in two bytes instead of one, and ED A0 80 encodes the surrogate U+D800.
// The row too_deep is well formed apart from its depth, so it fails on the limit alone;
// far_too_deep never closes its arrays and has to be refused without exhausting the stack.
INSTANTIATE_TEST_SUITE_P(
    Invalid, JsonRejected,
    ::testing::Values(Malformed{"empty", ""}, Malformed{"blank", "   "},
                      Malformed{"trailing_comma_object", R"({"a":1,})"},
                      Malformed{"trailing_comma_array", "[1,2,]"}, Malformed{"leading_zero", "012"},
                      Malformed{"leading_zero_negative", "-01"}, Malformed{"plus_sign", "+1"},
                      Malformed{"bare_point", "1."}, Malformed{"point_first", ".5"},
                      Malformed{"empty_exponent", "1e"}, Malformed{"hex_number", "0x10"},
                      Malformed{"bad_escape", R"("\x")"}, Malformed{"short_unicode", R"("\u12")"},
                      Malformed{"bad_hex_digit", R"("\u12G4")"},
                      Malformed{"lone_high_surrogate", R"("\ud800")"},
                      Malformed{"high_then_text", R"("\ud800abc")"},
                      Malformed{"lone_low_surrogate", R"("\udc00")"},
                      Malformed{"raw_control", "\"a\x01b\""}, Malformed{"raw_newline", "\"a\nb\""},
                      Malformed{"truncated_object", R"({"a":)"}, Malformed{"truncated_string", R"("abc)"},
                      Malformed{"truncated_array", "[1,2"}, Malformed{"unquoted_name", "{a:1}"},
                      Malformed{"single_quotes", "{'a':1}"}, Malformed{"missing_colon", R"({"a" 1})"},
                      Malformed{"two_values", "1 2"}, Malformed{"text_after", "{} x"},
                      Malformed{"capital_true", "True"}, Malformed{"nan", "NaN"},
                      Malformed{"invalid_utf8", "\"\xc3\x28\""}, Malformed{"overlong_utf8", "\"\xc0\xaf\""},
                      Malformed{"utf8_surrogate", "\"\xed\xa0\x80\""},
                      Malformed{"too_deep", nested(static_cast<int>(kMaxDepth) + 1)},
                      Malformed{"far_too_deep", std::string(100000, '[')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonValue, TextOfEachKindIsWhatPacketReadersSee) {
    Value v = parse(R"({"s":"x y","n":12.50,"t":true,"f":false,"z":null,"o":{"p":1},"a":[1]})");
    // A string yields its content without quotes, whereas a number yields its literal as it was
    // spelled.
    EXPECT_EQ(v.find("s")->text(), "x y");
    EXPECT_EQ(v.find("n")->text(), "12.50");
    EXPECT_EQ(v.find("t")->text(), "true");
    EXPECT_EQ(v.find("f")->text(), "false");
    EXPECT_EQ(v.find("z")->text(), "null");
    // Containers yield empty text, so text() alone cannot tell an object or array from an empty
    // string.
    EXPECT_EQ(v.find("o")->text(), "");
    EXPECT_EQ(v.find("a")->text(), "");
}

TEST(JsonValue, LookupsTakeTheFirstOfDuplicateMembers) {
    Value v = parse(R"({"A":"x","a":"y","a":"z"})");
    EXPECT_EQ(v.find("a")->text(), "y");
    // Ignoring case, "A" matches too and stands first, so the answer is x although an exact "a"
    // follows.
    EXPECT_EQ(v.findIgnoreCase("a")->text(), "x");
    EXPECT_EQ(v.find("B"), nullptr);
    // The first exact match gets the new value in its old place; the later duplicate keeps z.
    v.set("a", Value::string("w"));
    EXPECT_EQ(write(v), R"({"A":"x","a":"w","a":"z"})");
    // One call takes out one member: with the first "a" gone, the one holding z remains and is
    // what a further lookup would find.
    EXPECT_TRUE(v.remove("a"));
    EXPECT_EQ(write(v), R"({"A":"x","a":"z"})");
}

// A null member and an absent one give the same answer here, while an empty string counts as
// present.
TEST(JsonValue, PresentMeansExistingAndNotNull) {
    Value v = parse(R"({"MEN":null,"DET":""})");
    EXPECT_FALSE(v.has("MEN"));
    EXPECT_TRUE(v.has("DET"));
    EXPECT_FALSE(v.has("RET"));
}

TEST(JsonValue, NumbersBuiltInCodeAreValidLiterals) {
    EXPECT_EQ(write(Value::number(2.5)), "2.5");
    // In binary doubles this sum is slightly above 0.3 (0.30000000000000004 at 17 digits), so the
    // expected text shows that the writer rounds to fewer digits.
    EXPECT_EQ(write(Value::number(0.1 + 0.2)), "0.3");
    EXPECT_EQ(write(Value::number(std::int64_t{-7})), "-7");
    EXPECT_EQ(parse(write(Value::number(1e300))).asDouble(), 1e300);
    // JSON has no literal for NaN, so the failure comes when the value is built, before any text
    // could be written.
    EXPECT_THROW(Value::number(std::numeric_limits<double>::quiet_NaN()), ConversionError);
    EXPECT_EQ(parse("1e3").asDouble(), 1000.0);
    // A string holding digits converts as well; a number with a fraction gives no integer rather
    // than a truncated 1.
    EXPECT_EQ(parse("\"12\"").asInt64(), 12);
    EXPECT_FALSE(parse("1.5").asInt64().has_value());
}

// The final byte E9 would start a three-byte UTF-8 sequence but nothing follows it, so it is taken
// as the character U+00E9. This leniency belongs to writing: the reader rejects such bytes, as the
// invalid_utf8 row shows.
TEST(JsonValue, BytesThatAreNotUtf8AreWrittenAsLatin1) {
    Value v = Value::string("caf\xe9");
    EXPECT_EQ(write(v), R"("caf\u00E9")");
}

TEST(JsonValue, DuplicatesKeptInOrderInsideNestedContainers) {
    // Members of inner and outer objects share the reader's gathering: none may move across.
    Value v = parse(R"({"a":1,"o":{"a":2,"a":3,"b":[{"a":4},{"a":5,"a":6}]},"a":7})");
    // The outer object holds a, o and a again. Counting at each level catches a member that
    // slipped into a neighbouring container.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v.find("a")->raw(), "1");
    const Value& o = *v.find("o");
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o.find("a")->raw(), "2");
    // A lookup by name stops at the first duplicate, so the second one is reached by its position.
    EXPECT_EQ(o.members()[1].value.raw(), "3");
    const Value& b = *o.find("b");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b.at(1).size(), 2u);
    EXPECT_EQ(b.at(1).find("a")->raw(), "5");
    EXPECT_EQ(write(v), R"({"a":1,"o":{"a":2,"a":3,"b":[{"a":4},{"a":5,"a":6}]},"a":7})");
}

// The member names cycle through k0 to k6, so the object consists almost entirely of duplicates; a
// reader that merged names would end with 7 members instead of 100000.
TEST(JsonValue, LargeArraysAndObjectsKeepEveryElement) {
    std::string text = "[";
    std::string object = "{";
    for (int i = 0; i < 100000; ++i) {
        if (i) {
            text += ',';
            object += ',';
        }
        text += std::to_string(i);
        object += "\"k" + std::to_string(i % 7) + "\":" + std::to_string(i);
    }
    text += ']';
    object += '}';
    Value a = parse(text);
    ASSERT_EQ(a.size(), 100000u);
    EXPECT_EQ(a.at(99999).raw(), "99999");
    EXPECT_EQ(write(a), text);
    Value o = parse(object);
    ASSERT_EQ(o.size(), 100000u);
    // The name k3 occurs at 3, 10, 17 and so on; the lookup returns the first.
    EXPECT_EQ(o.find("k3")->raw(), "3");
    EXPECT_EQ(write(o), object);
}

TEST(JsonValue, LongStringsWithEscapesAndUtf8RoundTrip) {
    std::string s;
    // Each repetition mixes plain bytes, two-byte and four-byte UTF-8, short escapes, a control
    // byte and DEL, so the writer keeps switching between copying and escaping.
    for (int i = 0; i < 20000; ++i) s += "a\xc3\xa7\"/\\\n\x01\x7f\xf0\x9f\x98\x80";
    const std::string written = write(Value::string(s));
    std::string expected = "\"";
    // DEL is written unescaped. It sits in an ordinary literal between the raw ones because a raw
    // literal would hold the four characters of \x7f instead of the byte.
    for (int i = 0; i < 20000; ++i) expected += R"(a\u00E7\"\/\\\n\u0001)" "\x7f" R"(\uD83D\uDE00)";
    expected += '"';
    EXPECT_EQ(written, expected);
    EXPECT_EQ(parse(written).raw(), s);
    // Escapes between plain runs, at the start and at the end of a string.
    EXPECT_EQ(parse(R"("\nx\u00e7y\t")").raw(), "\nx\xc3\xa7y\t");
    EXPECT_EQ(parse(R"("\\")").raw(), "\\");
}

// Both functions append without clearing the target or adding a separator, so the second text
// follows the closing brace directly.
TEST(JsonValue, WritingAppendsToWhatTheTextHolds) {
    std::string out = "prefix:";
    writeTo(parse(R"({"a":[1,"b/c"]})"), out);
    writeString("\xc3\xa9", out);
    EXPECT_EQ(out, R"(prefix:{"a":[1,"b\/c"]}"\u00E9")");
}

// An object written member by member is the text of the same object built as a value.
TEST(JsonObjectWriter, WritesWhatTheValueFormWrites) {
    Value v = Value::object();
    v.add("A/\"b\"", Value::string("x\ty\xc3\xa9/"));
    // The value lies outside the 32-bit range, which would expose a narrowing conversion in either
    // form.
    v.add("N", Value::number(std::int64_t{-9'000'000'000}));
    v.add("D", Value::number(0.1 + 0.2));
    v.add("E", Value::number(1e300));
    v.add("L", Value::numberLiteral("12.3400"));
    v.add("T", Value::boolean(true));
    v.add("F", Value::boolean(false));
    // The name is a lone byte that is not UTF-8, so names must get the same Latin-1 treatment as
    // string values, in both forms.
    v.add("\xe7", Value::string("\x01"));
    std::string out = "prefix:";
    // The writer works on the caller's string and keeps the prefix already there; finish has to
    // come before the text is compared, since it completes the object.
    ObjectWriter w(out);
    w.string("A/\"b\"", "x\ty\xc3\xa9/");
    w.number("N", std::int64_t{-9'000'000'000});
    w.number("D", 0.1 + 0.2);
    w.number("E", 1e300);
    w.numberLiteral("L", "12.3400");
    w.boolean("T", true);
    w.boolean("F", false);
    w.string("\xe7", "\x01");
    EXPECT_FALSE(w.wroteEmptyText());
    w.finish();
    EXPECT_EQ(out, "prefix:" + write(v));

    std::string empty;
    ObjectWriter none(empty);
    // With no members added, finishing still has to leave a complete object.
    none.finish();
    EXPECT_EQ(empty, "{}");

    std::string withEmpty;
    ObjectWriter e(withEmpty);
    e.string("A", "");
    EXPECT_TRUE(e.wroteEmptyText());
    // Infinity is refused with the same error type as NaN in Value::number, so both ways of
    // building an object agree on unwritable numbers.
    EXPECT_THROW(e.number("B", std::numeric_limits<double>::infinity()), ConversionError);
}

TEST(JsonValue, InvalidInputNeverCrashes) {
    // Every cut of a valid text, and every byte replaced by a structural character, either
    // reads or fails with a ParseError.
    const std::string text = R"({"a":[1,-2.5e3,true,false,null,"x\u00e7\ud83d\ude00\n",{"b":{}}],"c":"\u00E9"})";
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        // Every proper prefix of this text, the empty one included, lacks the final brace and so
        // must fail.
        EXPECT_THROW(parse(text.substr(0, cut)), ParseError) << cut;
        for (char c : std::string("{}[]\":,\\\x01\x80")) {
            std::string broken = text;
            broken[cut] = c;
            // Some replacements leave valid text, for instance a brace put inside a string, so
            // success is accepted too. An exception of another type would escape the handler and
            // fail the test.
            try {
                (void)parse(broken);
            } catch (const ParseError&) {
            }
        }
    }
    EXPECT_THROW(parse(std::string(100000, '[')), ParseError);
    EXPECT_THROW(parse(std::string(100000, '{')), ParseError);
    std::string deepObjects;
    for (std::size_t i = 0; i < kMaxDepth + 1; ++i) deepObjects += "{\"a\":";
    EXPECT_THROW(parse(deepObjects + "1" + std::string(kMaxDepth + 1, '}')), ParseError);
    // At exactly kMaxDepth objects the number inside the innermost one is still accepted, so a
    // scalar does not count as a level.
    std::string legalObjects;
    for (std::size_t i = 0; i < kMaxDepth; ++i) legalObjects += "{\"a\":";
    EXPECT_NO_THROW(parse(legalObjects + "1" + std::string(kMaxDepth, '}')));
}

TEST(JsonValue, ElementsAndMembersOfOtherKindsAreEmpty) {
    Value n = Value::number(std::int64_t{3});
    EXPECT_TRUE(n.items().empty());
    EXPECT_TRUE(n.members().empty());
    EXPECT_EQ(n.find("a"), nullptr);
    EXPECT_FALSE(n.remove("a"));
    EXPECT_TRUE(Value::object().raw().empty());
    Value copy = parse(R"({"a":[1,{"b":"c"}]})");
    Value other = copy;
    // The source lives inside the tree being replaced, so its content must survive the release of
    // the old value. The untouched copy afterwards shows that the two values do not affect each
    // other.
    other = other.find("a")->at(1);  // assigned from a part of itself
    EXPECT_EQ(write(other), R"({"b":"c"})");
    EXPECT_EQ(write(copy), R"({"a":[1,{"b":"c"}]})");
}

}  // namespace
}  // namespace talvery::json
