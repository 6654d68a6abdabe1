// SAT devices downloaded from the cloud into SAT_EQUIPAMENTO: the local key and the cloud
// identifier each in its column, the device's credentials stored as the tills need them and
// masked in every logged statement.
#include "model/fiscal/sat_equipamento.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fiscal_database.hpp"

namespace talvery::model::test {
namespace {

// Four values that differ from each other and from the rest of the device's data, so finding one
// in a log line can only mean that this credential was written out.
constexpr const char* kChaveAc = "CHAVE-AC-ffee0011aabbccdd";
constexpr const char* kAtivacao = "ativa-12345678";
constexpr const char* kRequisicao = "req-26fe4b0a-8d3c";
constexpr const char* kValidador = "valid-99aa77bb";

// The cloud's answer with one device. Its two numbers differ on purpose, 77 for the cloud
// identifier and 3 for the reference, so that exchanged columns would be noticed.
std::string resposta() {
    return std::string(R"({"RET":"0","OBJ":[{"sae_cd_sat_equipamento":77,"sae_cd_referencia":3,)") +
           R"("sae_ds_sat_equipamento":"SAT do caixa 1","sae_tx_chave_ac":")" + kChaveAc +
           R"(","sae_tx_codigo_ativacao":")" + kAtivacao +
           R"(","sae_ds_tcp_ip":"10.0.0.9","sae_ds_porta_tcp":"5000",)" +
           R"("sae_ds_mfe_chave_requisicao":")" + kRequisicao +
           R"(","sae_ds_mfe_chave_acesso_validador":")" + kValidador + R"("}]})";
}

class SatEquipamentoTest : public FiscalDatabaseTest {};

TEST_F(SatEquipamentoTest, ADownloadedDeviceKeepsBothKeysAndItsCredentialsStayOutOfTheLog) {
    auto lista = TSatEquipamentoList::loadFromJson(resposta());
    // Without this check an empty list would skip the insert loop and the failure would appear
    // later, away from its cause.
    ASSERT_EQ(lista.size(), 1u);
    for (const auto& e : lista) ASSERT_TRUE(TSatEquipamentoDao::incluir(*e));

    // Read by plain SQL, because a mapping wrong in both directions would cancel out through the
    // DAO. The reference 3 is in the column sae_cd_sat_equipamento, and the cloud's 77 is in
    // sae_cd_idt.
    EXPECT_EQ(scalar("select concat_ws('|', sae_cd_sat_equipamento, sae_cd_idt,"
                     " sae_ds_sat_equipamento, sae_tx_chave_ac, sae_tx_codigo_ativacao,"
                     " sae_ds_mfe_chave_requisicao, sae_ds_mfe_chave_acesso_validador)"
                     " from sat_equipamento"),
              std::string("3|77|SAT do caixa 1|") + kChaveAc + "|" + kAtivacao + "|" + kRequisicao +
                  "|" + kValidador);
    // Read takes the local key, 3, and puts each number back into the property it came from.
    const auto lido = TSatEquipamentoDao::Read(3);
    EXPECT_EQ(lido->sae_cd_referencia, 3);
    EXPECT_EQ(lido->sae_cd_sat_equipamento, 77);
    EXPECT_EQ(lido->sae_tx_chave_ac, kChaveAc);
    EXPECT_EQ(lido->sae_tx_codigo_ativacao, kAtivacao);
    EXPECT_EQ(lido->sae_ds_mfe_chave_requisicao, kRequisicao);
    EXPECT_EQ(lido->sae_ds_mfe_chave_acesso_validador, kValidador);

    // The change upload writes the device back whole; neither statement shows a credential.
    lido->sae_ds_porta_tcp = "5001";
    ASSERT_TRUE(TSatEquipamentoDao::alterar(*lido));
    const auto insert = logged("INSERT INTO SAT_EQUIPAMENTO");
    ASSERT_EQ(insert.size(), 1u);
    // The name and the identifier must be visible, which proves that the log does show values and
    // that the credentials are missing because they were masked.
    EXPECT_NE(insert.front().find("SAT do caixa 1"), std::string::npos);
    EXPECT_NE(insert.front().find("77"), std::string::npos);
    // Makes sure the update was logged too, so the loop below really examines both statements.
    ASSERT_EQ(logged("UPDATE SAT_EQUIPAMENTO").size(), 1u);
    for (const auto& line : log_) {
        for (const char* segredo : {kChaveAc, kAtivacao, kRequisicao, kValidador}) {
            EXPECT_EQ(line.find(segredo), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace talvery::model::test
