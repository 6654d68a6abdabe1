// The safe-withdrawal upload.
#include "sync/tills/envia_saque_cofre.hpp"

#include <cstdint>
#include <ranges>
#include <string>

#include "core/datetime.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "platform/database/result.hpp"
#include "service/utils/utils.hpp"
#include "sync/common/aceite.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "CONTA_MOVIMENTO";
constexpr std::string_view kFuncao = "TRANSFERENCIA";
constexpr std::string_view kFormatoData = "yyyy-mm-dd";
// Neither end of the transfer is a person.
constexpr std::int64_t kTipoPessoaConta = 0;

// The origin accounts with their destination's description (empty when the destination is
// missing); exactly one may exist.
const std::string kSqlContaOrigem =
    "select o.con_cd_conta, o.con_ds_conta, o.con_cd_conta_dest_saque,"
    " d.con_ds_conta as con_ds_conta_destino"
    " from CONTA o left join CONTA d on d.con_cd_conta = o.con_cd_conta_dest_saque"
    " where o.con_bl_transf_saque = true and o.con_cd_conta_dest_saque > 0";

const std::string kSqlSaques =
    "select saq_cd_saque_cofre, saq_ts_saque, saq_ds_ref_saque, saq_vl_saque from saque_cofre"
    " where (saq_ds_integracaoweb is null or saq_ds_integracaoweb = 'N') and saq_vl_saque > 0";

const std::string kSqlConfirma =
    "update saque_cofre set saq_ds_integracaoweb = 'S' where saq_cd_saque_cofre = $1";

// The accounts every withdrawal of the pass moves money between.
struct ContasSaque {
    std::string descricao;  // "Saque: " origin " -> " destination
    std::int64_t origem = 0;
    std::int64_t destino = 0;
};

json::Value pacoteSaque(const ContasSaque& contas, const db::Result& saques, int row) {
    json::Value pacote = json::Value::object();
    pacote.add("comDsContaMovimento", json::Value::string(contas.descricao));
    pacote.add("comDtContaMovimento",
               json::Value::string(
                   formatDateTime(kFormatoData, saques.getDateTime(row, "saq_ts_saque").days())));
    pacote.add("comVlContaMovimento", json::Value::number(saques.getDouble(row, "saq_vl_saque")));
    pacote.add("contaOrigem", json::Value::number(contas.origem));
    pacote.add("contaDestino", json::Value::number(contas.destino));
    pacote.add("comDsDocumento", json::Value::number(std::int64_t{
                                     utils::StrToInt(saques.getText(row, "saq_ds_ref_saque"))}));
    pacote.add("tipoPessoaOrigem", json::Value::number(kTipoPessoaConta));
    pacote.add("tipoPessoaDestino", json::Value::number(kTipoPessoaConta));
    return pacote;
}

}  // namespace

Step EnviaSaqueCofre(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Saque Cofre");
        const db::Result conta = dmp.Conect.exec(kSqlContaOrigem);
        if (conta.rows() == 0) {
            dmp.logRetorno(
                "Saque Cofre - Não existe conta configurada para transferência de saque");
            return;
        }
        if (conta.rows() > 1) {
            dmp.logRetorno(
                "Saque Cofre - Existe mais de uma conta configurada para transferência de saque");
            return;
        }
        const ContasSaque contas{"Saque: " + conta.getText(0, "con_ds_conta") + " -> " +
                                     conta.getText(0, "con_ds_conta_destino"),
                                 conta.getInt32(0, "con_cd_conta"),
                                 conta.getInt32(0, "con_cd_conta_dest_saque")};

        const db::Result saques = dmp.Conect.exec(kSqlSaques);
        const LinhasLidas lidas(dmp, saques, "saque_cofre", {},
                                "coalesce(saq_ds_integracaoweb, 'N') = 'N' and saq_vl_saque > 0");
        EnviaLinhas(
            dmp, kRotina, kFuncao, std::views::iota(0, saques.rows()),
            [&](int row) { return pacoteSaque(contas, saques, row); },
            [&](int row) {
                ConfirmaComoLido(dmp, kSqlConfirma, {ChaveLida(saques, row, "saq_cd_saque_cofre")},
                                 lidas, row);
            });
    };
}

}  // namespace talvery::sync
