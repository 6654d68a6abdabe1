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
        // Reached when nothing was thrown; without it the test would pass silently, since the
        // message is checked in the handler.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Nenhum JsonConnection foi especificado para o componente pjDados");
    }
}

TEST_F(Packet, EmptyObjectGoesOutUnchangedAndTheCallReturnsItsReply) {
    standin.routine("TALVERY_PDV", "STATUS_TRUST", Reply::json(R"({"RET":0,"OBJ":{"A":1}})"));
    TPacoteJson pjDados("pjDados");
    pjDados.JsonConnection = &conn;
    pjDados.Rotina = "TALVERY_PDV";
    pjDados.Funcao = "STATUS_TRUST";
    pjDados.Pacote = "{}";
    const RetornoPacote retorno = pjDados.Enviar(false);
    EXPECT_TRUE(retorno.sucesso);
    EXPECT_EQ(retorno.texto, R"({"RET":0,"OBJ":{"A":1}})");
    // Stops the test here if the reply was not parsed, because the next line dereferences it.
    ASSERT_TRUE(retorno.lido.has_value());
    EXPECT_EQ(json::write(*retorno.lido), R"({"RET":0,"OBJ":{"A":1}})");
    EXPECT_EQ(standin.received().at(0).body, "{}");
}

TEST_F(Packet, ReplyFailureGivesFalseWithItsReplyAndAFailedCallNoReply) {
    standin.routine("TALVERY_PDV", "ERRO_PDV_INCLUIR",
                    Reply::json(R"({"RET":3,"MEN":"recusado"})"));
    TPacoteJson pjDados("pjDados");
    pjDados.JsonConnection = &conn;
    pjDados.Rotina = "TALVERY_PDV";
    pjDados.Funcao = "ERRO_PDV_INCLUIR";
    pjDados.Pacote = R"({"ERRO":"x","VAZIO":""})";
    const RetornoPacote recusado = pjDados.Enviar(true);
    EXPECT_FALSE(recusado.sucesso);
    EXPECT_EQ(recusado.texto, R"({"RET":3,"MEN":"recusado"})");
    // The member with the empty string is missing from the body sent, while the filled one goes
    // out unchanged.
    EXPECT_EQ(standin.received().at(0).body, R"({"ERRO":"x"})");

    // The component keeps nothing of a call: one that raises has no reply to read afterwards.
    conn.Local.clear();
    EXPECT_THROW(pjDados.Enviar(true), Error);
}

}  // namespace
}  // namespace talvery::cloud::testing
