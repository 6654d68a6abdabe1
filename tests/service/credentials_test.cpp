// Login names and passwords never reach a log: the members are cut out, nothing else changes.
#include "service/credentials.hpp"

#include <gtest/gtest.h>

namespace talvery::service {
namespace {

struct MaskCase {
    const char* name;
    const char* text;
    const char* masked;
};

class MascararCredenciaisTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MascararCredenciaisTest, RemovesTheCredentialMembersOnly) {
    EXPECT_EQ(MascararCredenciais(GetParam().text), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MascararCredenciaisTest,
    ::testing::Values(
        MaskCase{"LoginEventoSenha",
                 R"({"USU_DS_LOGIN":"joao","USU_TS_EVENTO":"2026-04-06","USU_DS_SENHA":"x1"})",
                 R"({"USU_TS_EVENTO":"2026-04-06"})"},
        MaskCase{"PasswordFirst",
                 R"({"USU_DS_SENHA":"x1","USU_TS_EVENTO":"e","USU_DS_LOGIN":"joao"})",
                 R"({"USU_TS_EVENTO":"e"})"},
        MaskCase{"SeveralRecords",
                 R"([{"USU_DS_LOGIN":"a","USU_TS_EVENTO":"1","USU_DS_SENHA":"p"},)"
                 R"({"USU_DS_LOGIN":"b","USU_TS_EVENTO":"2","USU_DS_SENHA":"q"}])",
                 R"([{"USU_TS_EVENTO":"1"},{"USU_TS_EVENTO":"2"}])"},
        MaskCase{"OnlyMember", R"({"USU_DS_SENHA":"p"})", R"({})"},
        MaskCase{"BlanksStay", R"({ "USU_DS_LOGIN" : "a" , "B" : 1 })", R"({  "B" : 1 })"},
        MaskCase{"EscapedQuoteInValue", R"({"USU_DS_SENHA":"p\"w,\\","B":1})", R"({"B":1})"},
        MaskCase{"TextAroundJson", R"(Enviando: {"A":1,"USU_DS_LOGIN":"a"} fim)",
                 R"(Enviando: {"A":1} fim)"},
        MaskCase{"QuotedInsideAnotherString",
                 R"({"ERP_DS_EXCEPTION":"{\"USU_DS_LOGIN\":\"a\",\"X\":\"y\\\"z\",)"
                 R"(\"USU_DS_SENHA\":\"p\\\\\"}"})",
                 R"({"ERP_DS_EXCEPTION":"{\"X\":\"y\\\"z\"}"})"},
        MaskCase{"NumberValue", R"({"USU_DS_SENHA":1234,"A":1})", R"({"A":1})"},
        MaskCase{"LowerCaseName", R"({"usu_ds_senha":"p","A":1})", R"({"A":1})"},
        MaskCase{"NameAsValueStays", R"({"CAMPO":"USU_DS_SENHA","A":1})",
                 R"({"CAMPO":"USU_DS_SENHA","A":1})"},
        MaskCase{"SimilarNameStays", R"({"USU_DS_SENHA2":"p","USU_DS_LOGINX":"a"})",
                 R"({"USU_DS_SENHA2":"p","USU_DS_LOGINX":"a"})"},
        MaskCase{"UnterminatedStays", R"({"USU_DS_SENHA":"p)", R"({"USU_DS_SENHA":"p)"},
        MaskCase{"NoJson", "Fim Volta Para a Thread", "Fim Volta Para a Thread"},
        MaskCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::service
