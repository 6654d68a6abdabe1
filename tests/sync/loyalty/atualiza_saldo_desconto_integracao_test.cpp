// The cashback balances against PostgreSQL and the stand-in: upserts by the cloud's identifier,
// never a delete, nothing from a refused reply.
#include "sync/loyalty/atualiza_saldo_desconto_integracao.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "service/data_modules/dm_web.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Folds the table into one string, id|document|value joined by semicolons in id order, so a single
// comparison catches a changed, added or lost row.
constexpr const char* kSaldos =
    "select string_agg(des_cd_desconto_fidelidade || '|' || des_ds_cnpj_cpf || '|' || "
    "des_vl_desconto, ';' order by des_cd_desconto_fidelidade) from desconto_fidelidade";
// The two rows SetUp inserts, as the query above prints them; the value column shows four
// decimals, so 10 reads 10.0000.
constexpr const char* kSaldosIniciais = "1|111|10.0000;2|222|20.0000";

struct CasoSaldo {
    // Becomes the gtest case name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* nome;
    std::string resposta;
    const char* esperado;
};

class CashbackBalances : public StepTest, public ::testing::WithParamInterface<CasoSaldo> {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "insert into desconto_fidelidade (des_cd_desconto_fidelidade, des_ds_cnpj_cpf, "
            "des_vl_desconto) values (1, '111', 10), (2, '222', 20)");
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
    }
    // Optional so that SetUp can build it from the connection in h_.dmp.
    std::optional<service::Tdm_web> web_;
};

TEST_P(CashbackBalances, AreMirroredWithoutDeletes) {
    standin_.routine("ZIM_FORA", "CONSULTAR_SALDO", Reply::json(GetParam().resposta));

    AtualizaSaldoDescontoIntegracao(h_.dmp, web_->jcdsDescontoFIdelidade)();

    EXPECT_EQ(valor(kSaldos), GetParam().esperado) << h_.logText();
    // Holds for the refused reply too: RET 1 leaves the rows alone without counting as an error
    // report.
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CashbackBalances,
    ::testing::Values(
        CasoSaldo{"ExistenteMudaSoOValorENovoEntra",
                  R"({"RET":0,"OBJ":[{"ubs_cd_zim_fora_saldo":1,"ubs_ds_cnpj_cpf":"999",)"
                  R"("ubs_vl_saldo":15.5},{"ubs_cd_zim_fora_saldo":3,"ubs_ds_cnpj_cpf":"333",)"
                  R"("ubs_vl_saldo":7.25}]})",
                  "1|111|15.5000;2|222|20.0000;3|333|7.2500"},
        CasoSaldo{"ListaVaziaNaoApaga", R"({"RET":0,"OBJ":[]})", kSaldosIniciais},
        CasoSaldo{"RespostaRecusadaNaoMuda",
                  R"({"RET":1,"OBJ":[{"ubs_cd_zim_fora_saldo":1,"ubs_vl_saldo":0}]})",
                  kSaldosIniciais}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
