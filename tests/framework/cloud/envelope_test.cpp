// Packet clean-up, headers, reply evaluation and the wire side of server questions.
#include "framework/cloud/envelope.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"

namespace talvery::cloud {
namespace {

// Checks the functions that prepare a request and interpret its reply, all called directly with
// literal texts and no connection. On the way out, a packet loses its empty texts and gets its
// headers. On the way back, the status and body yield a result with an optional error event, or
// are recognised as a question from the server. The answer to such a question is turned into a
// word and written into the request body under the question's tag.
TEST(TratarPacote, RemovesEmptyTextsFromObjectsAtEveryDepth) {
    // Only members of objects are removed. The empty text inside the array E stays, since dropping
    // it would shift the later elements; the object that held F stays as {} once emptied, and the
    // null G is not an empty text.
    const std::string packet = R"({"A":"","B":{"C":"","D":1},"E":["",{"F":""}],"G":null})";
    EXPECT_EQ(TratarPacote(packet), R"({"B":{"D":1},"E":["",{}],"G":null})");
}

TEST(TratarPacote, PassesThroughWhatItDoesNotClean) {
    // Scalars come back untouched, outer blanks and the unescaped slash included, and so does text
    // that does not parse, such as the object with a trailing comma.
    for (const std::string packet : {"{}", "[]", "42", "  42 ", "\"a/b\"", "not json {", "{\"a\":1,}", ""}) {
        EXPECT_EQ(TratarPacote(packet), packet) << packet;
    }
}

TEST(TratarPacote, WritesSlashesAndAccentsEscaped) {
    const std::string packet = "{\"DATA\":\"05/03/2026\",\"NOME\":\"Jos\xc3\xa9\"}";
    EXPECT_EQ(TratarPacote(packet), R"({"DATA":"05\/03\/2026","NOME":"Jos\u00E9"})");
}

TEST(TratarPacote, KeepsNumbersBooleansAndSpacing) {
    // The trailing zero of 12.50 survives, so numbers are carried as their literal text and not
    // through a floating-point value. Blanks between tokens are dropped.
    EXPECT_EQ(TratarPacote(R"( { "V" : 12.50 , "B" : true, "L":[ "", 1 ] } )"), R"({"V":12.50,"B":true,"L":["",1]})");
}

// A packet written from a value with no empty text in any member is what the clean-up gives
// back, byte for byte, so it can be sent without being read again; with one, it is not.
TEST(TratarPacote, LeavesAPacketWithoutEmptyTextsAsItsValueWroteIt) {
    const auto parsed = [](std::string_view text) { return *json::tryParse(text); };
    json::Value raw = json::Value::object();
    // Holds byte sequences that are not valid UTF-8 (c3 followed by 28, and an encoded surrogate)
    // next to control characters. Whatever write turns them into must come out the same after a
    // second reading.
    raw.add("BYTES", json::Value::string("a\xc3\x28\xed\xa0\x80\x7f\x01z"));
    raw.add("ASTRAL", json::Value::string("\xf0\x9f\x98\x80"));
    raw.add("N", json::Value::numberLiteral("12.50"));
    // An empty text as an array element and an empty member name do not count as empty texts here,
    // and the repeated name D must keep both of its values.
    const json::Value clean[] = {
        raw,
        parsed(R"({"DATA":"05\/03\/2026","NOME":"Jos\u00E9","V":1E-7,"B":false,"Z":null})"),
        parsed(R"({"L":["",1,[{"A":"x"}]],"":1,"D":2,"D":3,"E":{},"F":[]})"),
        parsed(R"([{"A":1},"",[[]]])"),
        parsed(R"({"T":"\"\\\b\f\n\r\t\u001F"})"),
    };
    for (const auto& v : clean) {
        const std::string text = json::write(v);
        EXPECT_TRUE(PacoteSemTextoVazio(v)) << text;
        EXPECT_EQ(TratarPacote(text), text);
    }
    // The empty member is found at the top level, inside an array and below several mixed levels.
    for (const char* text : {R"({"A":""})", R"([1,{"B":""}])", R"({"C":{"D":[{"E":""}]}})"}) {
        EXPECT_FALSE(PacoteSemTextoVazio(parsed(text))) << text;
        EXPECT_NE(TratarPacote(text), text);
    }
}

// The expected result and the expected event are independent: a successful reply may still carry
// an event, and a failed one may have none.
struct EvalCase {
    const char* name;
    int status;
    std::string body;
    bool result;
    std::optional<ErrorEvent> event;
};

class ReplyEvaluationTable : public ::testing::TestWithParam<EvalCase> {};

TEST_P(ReplyEvaluationTable, GivesResultAndErrorEvent) {
    const auto& c = GetParam();
    ReplyEvaluation e = evaluateReply(c.status, c.body);
    EXPECT_EQ(e.result, c.result);
    EXPECT_EQ(e.error, c.event);
}

// With status 200, RET 0 succeeds and reports MEN if there is one. RET 1 fails and reports DET, an
// array being written as JSON text, but succeeds when both DET and MEN are absent. RET 3 fails and
// reports MEN only. Without RET, a MEN makes the whole body the event, with the HTTP status as its
// code. The error statuses always give a false result here; their event still takes its code from
// RET when the body has one, so 400 with RET 0 reports code 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReplyEvaluationTable,
    ::testing::Values(
        EvalCase{"ret0_men", 200, R"({"RET":0,"MEN":"ok"})", true, ErrorEvent{"ok", 0}},
        EvalCase{"ret0_text_men", 200, R"({"RET":"0","MEN":"ok"})", true, ErrorEvent{"ok", 0}},
        EvalCase{"ret0_no_men", 200, R"({"RET":0,"DET":"d"})", true, std::nullopt},
        EvalCase{"ret0_plain", 200, R"({"RET":0})", true, std::nullopt},
        EvalCase{"ret1_det_array", 200, R"({"RET":1,"DET":["a","b"]})", false, ErrorEvent{R"(["a","b"])", 1}},
        EvalCase{"ret1_det_text", 200, R"({"RET":1,"DET":"falhou"})", false, ErrorEvent{"falhou", 1}},
        EvalCase{"ret1_men_only", 200, R"({"RET":1,"MEN":"x"})", false, std::nullopt},
        EvalCase{"ret1_no_det_men", 200, R"({"RET":1,"OBJ":{}})", true, std::nullopt},
        EvalCase{"ret1_empty_obj_list", 200, R"({"RET":1,"OBJ":[]})", true, std::nullopt},
        EvalCase{"ret3_men", 200, R"({"RET":3,"MEN":"aviso"})", false, ErrorEvent{"aviso", 3}},
        EvalCase{"ret3_det_only", 200, R"({"RET":3,"DET":"d"})", false, std::nullopt},
        EvalCase{"ret_other", 200, R"({"RET":7,"MEN":"x"})", false, std::nullopt},
        EvalCase{"null_men_not_present", 200, R"({"RET":1,"MEN":null})", true, std::nullopt},
        EvalCase{"null_det_taken_as_text", 200, R"({"RET":1,"DET":null,"MEN":"m"})", false, ErrorEvent{"null", 1}},
        EvalCase{"first_duplicate_wins", 200, R"({"RET":3,"MEN":"a","MEN":"b","RET":0})", false, ErrorEvent{"a", 3}},
        EvalCase{"no_ret_with_men", 200, R"({"MEN":"x"})", true, ErrorEvent{R"({"MEN":"x"})", 200}},
        EvalCase{"null_ret_with_men", 200, R"({"RET":null,"MEN":"x"})", true,
                 ErrorEvent{R"({"RET":null,"MEN":"x"})", 200}},
        EvalCase{"not_json_2xx", 200, "OK", true, std::nullopt},
        EvalCase{"array_2xx", 200, R"([{"MEN":"x"}])", true, std::nullopt},
        EvalCase{"plain_500", 500, "Internal error", false, ErrorEvent{"Internal error", 500}},
        EvalCase{"empty_404", 404, "", false, ErrorEvent{"", 404}},
        EvalCase{"ret0_men_400", 400, R"({"RET":0,"MEN":"x"})", false, ErrorEvent{"x", 0}},
        EvalCase{"ret0_null_men_400", 400, R"({"RET":0,"MEN":null})", false, ErrorEvent{"null", 0}},
        EvalCase{"ret1_det_500", 500, R"({"RET":1,"DET":["e"]})", false, ErrorEvent{R"(["e"])", 1}},
        EvalCase{"object_without_ret_401", 401, R"({"error":"x"})", false, ErrorEvent{R"({"error":"x"})", 401}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyEvaluation, RetThatIsNotAnIntegerFailsTheCall) {
    // A number given as text is accepted, as the "0" row of the table shows, so only texts that
    // are not integers fail, along with fractions, booleans and arrays.
    for (const std::string body : {R"({"RET":"abc","MEN":"x"})", R"({"RET":1.5,"DET":"x"})",
                                   R"({"RET":true,"MEN":"x"})", R"({"RET":[],"MEN":"x"})"}) {
        EXPECT_THROW(evaluateReply(200, body), ConversionError) << body;
    }
    try {
        evaluateReply(200, R"({"RET":"abc","MEN":"x"})");
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(RequestHeaders, FollowTheRulesOfEachForm) {
    HeaderContext packet{RequestForm::Packet, 3, 0, "tok"};
    EXPECT_EQ(requestHeaders(packet), (HeaderList{{"Accept-Encoding", "gzip"},
                                                  {"Accept", "application/json"},
                                                  {"servidorPerfil", "3"},
                                                  {"Authorization", "Bearer tok"}}));
    // A profile of 0 is still sent, while the empty token here leaves no Authorization header; in
    // the packet above, the db value of 0 leaves no db header.
    HeaderContext resource{RequestForm::Resource, 0, 12, ""};
    EXPECT_EQ(requestHeaders(resource), (HeaderList{{"Accept-Encoding", "gzip"},
                                                    {"Accept", "application/json"},
                                                    {"servidorPerfil", "0"},
                                                    {"db", "12"}}));
    // The token form ignores the profile, db and token although all three are filled in.
    HeaderContext token{RequestForm::Token, 3, 12, "tok"};
    EXPECT_EQ(requestHeaders(token), (HeaderList{{"Accept-Encoding", "gzip"}}));
}

TEST(Dialogues, AreDetectedInTheirOrderOnSuccessOnly) {
    // Several signs are present at once and the first in order wins; the next lines take them away
    // one by one.
    EXPECT_EQ(detectDialogue(200, "x", "TAG1", R"({"LIS":1,"TAG":"t"})"), Dialogue::Input);
    EXPECT_EQ(detectDialogue(200, "", "TAG1", R"({"LIS":1})"), Dialogue::HeaderQuestion);
    // An empty LIS is enough for an option list, while the null LIS on the next line counts as
    // absent and lets the body question through.
    EXPECT_EQ(detectDialogue(200, "", "", R"({"LIS":[],"TAG":"t"})"), Dialogue::OptionList);
    EXPECT_EQ(detectDialogue(200, "", "", R"({"LIS":null,"TAG":"t","PER":"?"})"), Dialogue::BodyQuestion);
    EXPECT_EQ(detectDialogue(200, "", "", R"({"RET":0})"), Dialogue::None);
    EXPECT_EQ(detectDialogue(200, "", "", "plain"), Dialogue::None);
    // The same signs as in the first case give nothing once the status is 500.
    EXPECT_EQ(detectDialogue(500, "x", "TAG1", R"({"TAG":"t"})"), Dialogue::None);
}

TEST(Dialogues, QuestionStyleAndAnswerWords) {
    // A missing header and one that is not a number both fall back to the default style.
    EXPECT_EQ(questionStyleFromHeader(std::nullopt), 262179);
    EXPECT_EQ(questionStyleFromHeader("abc"), 262179);
    EXPECT_EQ(questionStyleFromHeader("4"), 4);
    EXPECT_EQ(answerWord(DialogButton::Yes), "S");
    EXPECT_EQ(answerWord(DialogButton::No), "N");
    EXPECT_EQ(answerWord(DialogButton::Ok), "OK");
    EXPECT_EQ(answerWord(DialogButton::Abort), "ABORT");
    EXPECT_EQ(answerWord(DialogButton::Retry), "RETRY");
    EXPECT_EQ(answerWord(DialogButton::Ignore), "IGNORE");
    EXPECT_EQ(answerWord(DialogButton::None), "");
    // None answers with an empty word, whereas Cancel has no word at all, so callers must tell the
    // two apart.
    EXPECT_EQ(answerWord(DialogButton::Cancel), std::nullopt);
}

TEST(Dialogues, BodyQuestionIsReadFromTheReply) {
    auto q = readBodyQuestion(*Envelope::read(R"({"TAG":"CONFIRMA","PER":"Continuar?","CONFIG":4})"));
    EXPECT_EQ(q.tag, "CONFIRMA");
    EXPECT_EQ(q.pergunta, "Continuar?");
    EXPECT_EQ(q.style, 4);
    // A null PER reads as empty text and a null CONFIG as the default style; only a PER that is
    // absent altogether is an error, as checked below.
    auto nullPer = readBodyQuestion(*Envelope::read(R"({"TAG":"T","PER":null,"CONFIG":null})"));
    EXPECT_EQ(nullPer.pergunta, "");
    EXPECT_EQ(nullPer.style, 262179);
    try {
        readBodyQuestion(*Envelope::read(R"({"TAG":"T"})"));
        FAIL() << "a missing PER must fail";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Value 'PER' not found");
    }
}

TEST(Dialogues, AnswerGoesIntoTheBodyObjectOrTheFirstArrayElement) {
    EXPECT_EQ(addAnswerToBody(R"({"A":1})", "CONF", "S"), R"({"A":1,"CONF":"S"})");
    // In an array only the first element receives the answer.
    EXPECT_EQ(addAnswerToBody(R"([{"A":1},{"B":2}])", "CONF", "S"), R"([{"A":1,"CONF":"S"},{"B":2}])");
    // An answer already under that tag is replaced, not added a second time.
    EXPECT_EQ(addAnswerToBody(R"({"CONF":"N"})", "CONF", "S"), R"({"CONF":"S"})");
    // A body that is neither object nor array has no place for the answer and gives empty text.
    EXPECT_EQ(addAnswerToBody("42", "CONF", "S"), "");
    EXPECT_EQ(addAnswerToBody("", "CONF", "S"), "");
    // An array whose first element is not an object throws instead of giving empty text.
    EXPECT_THROW(addAnswerToBody("[1]", "CONF", "S"), TypeCastError);
}

}  // namespace
}  // namespace talvery::cloud
