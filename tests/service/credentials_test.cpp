// Login names and passwords never reach a log: the members are cut out. Every other credential,
// by the one rule of names, is masked in each form a log line carries it.
#include "service/credentials.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/credentials.hpp"
#include "framework/persistence/query.hpp"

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
        // Not cut out, but a password by its name: masked.
        MaskCase{"SimilarNameIsMaskedNotCut", R"({"USU_DS_SENHA2":"p","USU_DS_LOGINX":"a"})",
                 R"({"USU_DS_SENHA2":"*****","USU_DS_LOGINX":"a"})"},
        MaskCase{"UnterminatedIsMasked", R"({"USU_DS_SENHA":"p)", R"({"USU_DS_SENHA":"*****")"},
        MaskCase{"EndingInABackslashIsMasked", R"({"A":"x\\","cha_ds_senha":"p\)",
                 R"({"A":"x\\","cha_ds_senha":"*****")"},
        // The first "_" of the text is no part of the name; the name is found at a later one.
        MaskCase{"NameAfterOtherUnderscores", R"({"A_B":"_","usU_ds_LOGIN":"a","D":1})",
                 R"({"A_B":"_","D":1})"},
        MaskCase{"NoJson", "Fim Volta Para a Thread", "Fim Volta Para a Thread"},
        MaskCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Names whose values are credentials; `cased` ones are also tried in upper and lower case.
struct CredentialName {
    const char* name;
    bool cased;
};

const CredentialName kCredentialNames[] = {
    {"fup_ds_senha", true},
    {"tlo_ds_senha", true},
    {"SENHA", true},
    {"usu_ds_password", true},
    {"unn_ds_client_secret_club_petro", true},
    {"unn_ds_token_club_petro", true},
    {"access_token", true},
    {"unn_tx_certificado", true},
    {"sae_ds_codigo_ativacao", true},
    {"unn_ds_nfe_pin", true},
    {"pin", true},
    {"nfePin", false},
    {"sae_tx_chave_ac", true},
    {"sae_ds_mfe_chave_requisicao", true},
    {"sae_ds_mfe_chave_acesso_validador", true},
    {"psf_ds_hash_csrt", true},
    {"bio_ds_digital", true},
};

const char* const kLookAlikes[] = {"tok_ds_spin", "shipping", "pinheiro", "sae_tx_chave",
                                   "psf_ds_hash", "bio_cd_dedo", "usu_ts_evento", "valor",
                                   "tok_ds_spinner", "nfepin"};

std::vector<std::string> variants(const CredentialName& c) {
    std::vector<std::string> out{c.name};
    if (c.cased) {
        std::string upper(c.name);
        std::string lower(c.name);
        for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        out.push_back(upper);
        out.push_back(lower);
    }
    return out;
}

// One text per form a credential travels in, built around the name and its value "s3gr3d0".
struct Form {
    const char* name;
    std::string (*text)(const std::string& name);
};

const Form kForms[] = {
    {"JsonMember", [](const std::string& n) { return R"({"A":1,")" + n + R"(":"s3gr3d0"})"; }},
    {"JsonNumber", [](const std::string& n) { return R"({")" + n + R"(":12345678,"B":2})"; }},
    {"JsonInsideAString",
     [](const std::string& n) { return R"({"ERRO":"{\")" + n + R"(\":\"s3gr3d0\"}"})"; }},
    {"CamDadColumn",
     [](const std::string& n) {
         return R"({"CAM":["a",")" + n + R"("],"DAD":[[1,"s3gr3d0"],[2,"s3gr3d0"]]})";
     }},
    {"CamDadSingleColumn",
     [](const std::string& n) { return R"({"CAM":[")" + n + R"("],"DAD":["s3gr3d0",12345678]})"; }},
    {"LoggedPacket",
     [](const std::string& n) {
         return "Envia Pacote\r\nRotina:X\r\nPacote:{\"OBJ\":[{\"" + n + "\" : \"s3gr3d0\"}]}";
     }},
};

TEST(OneCredentialRule, MasksEveryCredentialNameInEveryForm) {
    for (const auto& c : kCredentialNames) {
        for (const auto& name : variants(c)) {
            EXPECT_TRUE(credentials::isCredentialName(name)) << name;
            for (const auto& form : kForms) {
                const std::string logged = MascararCredenciais(form.text(name));
                EXPECT_EQ(logged.find("s3gr3d0"), std::string::npos) << form.name << ": " << logged;
                EXPECT_EQ(logged.find("12345678"), std::string::npos) << form.name << ": " << logged;
                EXPECT_NE(logged.find(credentials::kMask), std::string::npos) << form.name;
            }
            // A statement value: "<column> = $1" of a statement a data-access class writes.
            const std::string sql = persistence::renderForLog(
                "UPDATE t SET " + name + " = $1, b = $2 WHERE t." + name + "=$3",
                {persistence::SqlParam("s3gr3d0"), persistence::SqlParam(7),
                 persistence::SqlParam(12345678)});
            EXPECT_EQ(sql, "UPDATE t SET " + name + " = '*****', b = 7 WHERE t." + name +
                               "='*****'");
        }
    }
}

// The words are looked for at every second position of a text: each name is masked wherever
// in the text it starts.
TEST(OneCredentialRule, MasksANameAtEveryOffset) {
    for (const auto& c : kCredentialNames) {
        for (const auto& name : variants(c)) {
            for (std::size_t blanks = 0; blanks < 4; ++blanks) {
                const std::string text =
                    std::string(blanks, ' ') + R"({")" + name + R"(":"s3gr3d0"})";
                EXPECT_EQ(MascararCredenciais(text), std::string(blanks, ' ') + R"({")" + name +
                                                         R"(":"*****"})")
                    << blanks << " " << name;
            }
        }
    }
}

// A line holding a login member and no other credential word still loses the member, wherever
// it starts and in any case: the quick look that lets clean lines through knows both names.
TEST(OneCredentialRule, CutsOutALoginMemberAtEveryOffsetInAnyCase) {
    for (const char* name : {"USU_DS_LOGIN", "usu_ds_login", "Usu_Ds_Login", "uSU_dS_lOGIN",
                             "USU_DS_SENHA", "usu_ds_senha"}) {
        for (std::size_t blanks = 0; blanks < 4; ++blanks) {
            const std::string pad(blanks, ' ');
            EXPECT_EQ(MascararCredenciais(pad + R"({"A":1,")" + name + R"(":"joao"})"),
                      pad + R"({"A":1})")
                << blanks << " " << name;
            EXPECT_EQ(MascararCredenciais(pad + R"({")" + name + R"(":"joao","B":2})"),
                      pad + R"({"B":2})")
                << blanks << " " << name;
        }
    }
}

TEST(OneCredentialRule, LeavesLookAlikesAndNonValuesAlone) {
    for (const char* name : kLookAlikes) {
        EXPECT_FALSE(credentials::isCredentialName(name)) << name;
        for (const auto& form : kForms) {
            const std::string text = form.text(name);
            EXPECT_EQ(MascararCredenciais(text), text) << form.name;
        }
    }
    // null, true and false tell nothing; a name as a value is no member.
    for (const char* text : {R"({"senha":null,"token":true})", R"({"CAMPO":"senha"})",
                             R"({"CAM":["senha"]})"}) {
        EXPECT_EQ(MascararCredenciais(text), text);
    }
}

}  // namespace
}  // namespace talvery::service
