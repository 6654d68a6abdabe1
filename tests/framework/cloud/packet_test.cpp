// TPacoteJson: one packet through the connection, and its missing-connection message.
#include "cloud_client_fixture.hpp"
#include "framework/cloud/json_pacote.hpp"

namespace talvery::cloud::testing {
namespace {

class Packet : public CloudClientTest {};

TEST_F(Packet, WithoutConnectionFailsNamingTheComponent) {
    TPacoteJson pjDados("pjDados");
    try {
        pjDados.Enviar(true);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Nenhum JsonConnection foi especificado para o componente pjDados");
    }
}

TEST_F(Packet, EmptyObjectGoesOutUnchangedAndTheReplyLandsInRetorno) {
    standin.routine("TALVERY_PDV", "STATUS_TRUST", Reply::json(R"({"RET":0,"OBJ":{"A":1}})"));
    TPacoteJson pjDados("pjDados");
    pjDados.JsonConnection = &conn;
    pjDados.Rotina = "TALVERY_PDV";
    pjDados.Funcao = "STATUS_TRUST";
    pjDados.Pacote = "{}";
    EXPECT_TRUE(pjDados.Enviar(false));
    EXPECT_EQ(pjDados.retorno, R"({"RET":0,"OBJ":{"A":1}})");
    EXPECT_EQ(standin.received().at(0).body, "{}");
}

TEST_F(Packet, ReplyFailureGivesFalseAndAFailedCallKeepsThePreviousReply) {
    standin.routine("TALVERY_PDV", "ERRO_PDV_INCLUIR",
                    Reply::json(R"({"RET":3,"MEN":"recusado"})"));
    TPacoteJson pjDados("pjDados");
    pjDados.JsonConnection = &conn;
    pjDados.Rotina = "TALVERY_PDV";
    pjDados.Funcao = "ERRO_PDV_INCLUIR";
    pjDados.Pacote = R"({"ERRO":"x","VAZIO":""})";
    EXPECT_FALSE(pjDados.Enviar(true));
    EXPECT_EQ(pjDados.retorno, R"({"RET":3,"MEN":"recusado"})");
    EXPECT_EQ(standin.received().at(0).body, R"({"ERRO":"x"})");

    conn.Local.clear();
    EXPECT_THROW(pjDados.Enviar(true), Error);
    EXPECT_EQ(pjDados.retorno, R"({"RET":3,"MEN":"recusado"})");
}

}  // namespace
}  // namespace talvery::cloud::testing
