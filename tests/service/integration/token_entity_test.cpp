// TToken: read from the login reply's JSON, found in the registry by its qualified name.
#include <gtest/gtest.h>

#include "service/integration/token.hpp"

namespace talvery::service {
namespace {

// The reply's keys are all in capitals while the members mix cases, so each value gets across only
// if names are matched without regard to case.
TEST(TTokenEntity, ReadsTheLoginReplyIgnoringNameCase) {
    // The fields sit under "OBJ", beside the "RET" code. "TOK_TX_REFRESH_TOKEN" has no property in
    // the class, and its presence must not disturb the reading of the others.
    const TToken token(std::string_view(
        R"({"RET":0,"OBJ":{"TOK_CD_UNIDADE_NEGOCIO":7,"TOK_CD_USUARIO":5,"TOK_CD_REDE":3,)"
        R"("TOK_CD_PERFIL":2,"TOK_CD_SERVIDOR_PERFIL":11,"TOK_CD_BANCO_DADOS":4,)"
        R"("TOK_BL_ENVIA_NFCE_CONTINGENCIA":true,"TOK_DS_CONTATO_SUPORTE":"Suporte (11) 5555",)"
        R"("TOK_DS_SENHA_DIA":"x1","TOK_BL_BANCO_INDIVIDUAL":true,"TOK_TX_REFRESH_TOKEN":"r"}})"));
    // The six numbers all differ, so two codes swapped between members would show up here.
    EXPECT_EQ(token.Tok_cd_unidade_negocio, 7);
    EXPECT_EQ(token.Tok_cd_usuario, 5);
    EXPECT_EQ(token.Tok_cd_rede, 3);
    EXPECT_EQ(token.Tok_cd_perfil, 2);
    EXPECT_EQ(token.Tok_cd_servidor_perfil, 11);
    EXPECT_EQ(token.Tok_cd_banco_dados, 4);
    EXPECT_TRUE(token.Tok_bl_envia_nfce_contingencia);
    EXPECT_EQ(token.Tok_ds_contato_suporte, "Suporte (11) 5555");
    EXPECT_EQ(token.tok_ds_senha_dia, "x1");
    EXPECT_TRUE(token.TOK_BL_BANCO_INDIVIDUAL);
}

TEST(TTokenEntity, IsDeclaredInOrderWithoutTableAndRegistered) {
    const auto& cls = TToken::staticClass();
    EXPECT_EQ(cls.qualifiedName(), "ucToken.TToken");
    EXPECT_EQ(cls.tableName(), "");
    std::vector<std::string> names;
    for (const auto& p : cls.properties()) names.push_back(p.name());
    // Compares spelling, order and number at once: a property renamed, moved or added to the class
    // fails here, even if only the case of a letter changes.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "Tok_cd_unidade_negocio", "Tok_cd_usuario", "Tok_cd_rede", "Tok_cd_perfil",
                  "Tok_cd_servidor_perfil", "Tok_cd_banco_dados", "Tok_bl_envia_nfce_contingencia",
                  "Tok_ds_contato_suporte", "tok_ds_senha_dia", "TOK_BL_BANCO_INDIVIDUAL"}));
    persistence::EntityRegistry registry;
    registerLoginEntities(registry);
    // The address is compared, not the content: the registry has to hand back the very object that
    // staticClass() returns.
    EXPECT_EQ(registry.find("ucToken.TToken"), &cls);
}

}  // namespace
}  // namespace talvery::service
