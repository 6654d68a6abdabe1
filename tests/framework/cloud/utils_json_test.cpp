// Reading members of packets and building the standard reply objects.
#include <gtest/gtest.h>

#include "framework/cloud/utils_json.hpp"

namespace talvery::cloud {
namespace {

// Covers the helpers that read members out of packet text and build the standard replies. Text
// that does not parse and text that parses to something other than an object are kept apart
// throughout, since the helpers answer them differently. A TagCase holds a packet, the member name
// to look up and the text expected for it.
struct TagCase {
    std::string packet;
    std::string tag;
    std::string text;
};

TEST(UtilsJson, GetValueTagReadsTheFirstMemberOfExactlyThatName) {
    const TagCase cases[] = {
        {R"({"A":"x","a":"y"})", "a", "y"},
        {R"({"A":"x","a":"y"})", "A", "x"},
        {R"({"A":"x","a":"y"})", "B", ""},
        {R"({"a":"1","a":"2"})", "a", "1"},
        {R"({"N":null})", "N", "null"},
        {R"({"O":{"P":1}})", "O", ""},
        {R"({"L":[1,2]})", "L", ""},
        {R"({"V":12.50,"E":1e3,"Z":-0})", "V", "12.50"},
        {R"({"V":12.50,"E":1e3,"Z":-0})", "E", "1e3"},
        {R"({"V":12.50,"E":1e3,"Z":-0})", "Z", "-0"},
        {R"({"B":true})", "B", "true"},
    };
    // Each row is read twice, once from the packet text and once from the parsed object, so the
    // two overloads cannot drift apart.
    for (const auto& c : cases) {
        EXPECT_EQ(UtilsJson::getValueTag(c.packet, c.tag), c.text) << c.packet << " " << c.tag;
        auto obj = UtilsJson::newJsonObject(c.packet);
        ASSERT_TRUE(obj);
        EXPECT_EQ(UtilsJson::getValueTag(*obj, c.tag), c.text);
    }
}

TEST(UtilsJson, GetValueTagOfTextThatIsNotAnObjectFails) {
    EXPECT_THROW(UtilsJson::getValueTag("not json", "A"), Error);
    EXPECT_THROW(UtilsJson::getValueTag("[1]", "A"), TypeCastError);
}

// Unparsable text, the empty one included, gives an empty result, whereas valid JSON of another
// kind raises TypeCastError. Callers therefore have to handle both outcomes.
TEST(UtilsJson, NewJsonObject) {
    EXPECT_FALSE(UtilsJson::newJsonObject("not json").has_value());
    EXPECT_FALSE(UtilsJson::newJsonObject("").has_value());
    EXPECT_THROW(UtilsJson::newJsonObject("[1,2]"), TypeCastError);
    EXPECT_THROW(UtilsJson::newJsonObject("\"x\""), TypeCastError);
    auto obj = UtilsJson::newJsonObject("{\"NOME\":\"Jo\xc3\xa3o\"}");
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->find("NOME")->raw(), "Jo\xc3\xa3o");
}

TEST(UtilsJson, MontaOBJWrapsTheObject) {
    EXPECT_EQ(UtilsJson::montaOBJ(R"({"A":1})"), R"({"OBJ":{"A":1}})");
    // The object is parsed and written again rather than pasted in, so the slashes of the date
    // come out escaped.
    EXPECT_EQ(UtilsJson::montaOBJ(R"({"D":"01/02/2024"})"), R"({"OBJ":{"D":"01\/02\/2024"}})");
    EXPECT_THROW(UtilsJson::montaOBJ("x"), Error);
    EXPECT_THROW(UtilsJson::montaOBJ("[]"), TypeCastError);
}

TEST(UtilsJson, GetJsonObjetctByTag) {
    auto obj = UtilsJson::getJsonObjetctByTag("OBJ", R"({"RET":0,"OBJ":{"A":1}})");
    ASSERT_TRUE(obj);
    EXPECT_EQ(json::write(*obj), R"({"A":1})");
    // An absent tag gives an empty result; a tag that is present but holds an array raises
    // instead.
    EXPECT_FALSE(UtilsJson::getJsonObjetctByTag("X", R"({"OBJ":{}})").has_value());
    EXPECT_THROW(UtilsJson::getJsonObjetctByTag("OBJ", R"({"OBJ":[1]})"), TypeCastError);

    // Turns the outcome of a call into text so the message can be compared directly; a call that
    // does not raise yields "no error" and fails with a readable difference.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { UtilsJson::getJsonObjetctByTag("OBJ", ""); }), "O pacote JSON vazio.");
    EXPECT_EQ(message([] { UtilsJson::getJsonObjetctByTag("", "{}"); }),
              "Tag a ser lida no pacote JSON não foi informada.");
}

TEST(UtilsJson, StandardReplies) {
    EXPECT_EQ(UtilsJson::retOk(), R"({"RET":0})");
    EXPECT_EQ(UtilsJson::retMen(R"(diz "oi" c:\x)"), R"({"RET":1,"MEN":"diz \"oi\" c:\\x"})");
    // Here OBJ is a string containing the object's text, with its quotes escaped, unlike montaOBJ,
    // which nests the object itself. A reader has to parse that string a second time.
    EXPECT_EQ(UtilsJson::retObj(R"({"A":1})"), R"({"RET":0,"OBJ":"{\"A\":1}"})");
}

}  // namespace
}  // namespace talvery::cloud
