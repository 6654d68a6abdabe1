// The cashback balances: one statement per balance of the reply, each in its own transaction.
#include "sync/loyalty/atualiza_saldo_desconto_integracao.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kTabela = "desconto_fidelidade";

// The tax number is the customer's as first received; a later balance changes the amount only.
constexpr std::string_view kGravaSaldo =
    "insert into desconto_fidelidade (des_cd_desconto_fidelidade, des_ds_cnpj_cpf, "
    "des_vl_desconto) values ($1, $2, $3) on conflict (des_cd_desconto_fidelidade) do update "
    "set des_vl_desconto = excluded.des_vl_desconto";

}  // namespace

Step AtualizaSaldoDescontoIntegracao(service::Tdmp& dmp, cloud::TJsonClientDataSet& saldos) {
    return [&dmp, &saldos] {
        saldos.Params.Clear();
        // A failed or refused call has gone to the client's error event: no balance is read.
        if (!saldos.AbrirComSucesso(false)) return;
        for (saldos.First(); !saldos.Eof(); saldos.Next()) {
            const std::int32_t id = saldos.FieldByName("ubs_cd_zim_fora_saldo").AsInteger();
            BaixaEmTransacao(dmp, {std::string(kTabela), std::to_string(id)}, [&] {
                persistence::GenericDaoEngine::executaUpdateInsert(
                    kGravaSaldo, {id, saldos.FieldByName("ubs_ds_cnpj_cpf").AsString(),
                                  saldos.FieldByName("ubs_vl_saldo").AsFloat()});
            });
        }
    };
}

}  // namespace talvery::sync
