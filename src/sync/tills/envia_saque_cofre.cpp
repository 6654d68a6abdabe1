// The safe-withdrawal upload.
#include "sync/tills/envia_saque_cofre.hpp"

#include <cstdint>
#include <string>

#include "core/datetime.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "platform/database/result.hpp"
#include "service/utils/utils.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "CONTA_MOVIMENTO";
constexpr std::string_view kFuncao = "TRANSFERENCIA";
// After the year, "mm" is the month. The time of day is dropped: a withdrawal of 5 March 2024 at
// 14:30 goes as "2024-03-05".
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

// The pending withdrawals, each with the one origin account's values its packet carries.
const std::string kSqlSaques =
    "select s.saq_cd_saque_cofre, s.saq_ts_saque, s.saq_ds_ref_saque, s.saq_vl_saque,"
    " c.con_cd_conta, c.con_ds_conta, c.con_cd_conta_dest_saque, c.con_ds_conta_destino"
    " from saque_cofre s cross join (" + kSqlContaOrigem + ") c"
    " where (s.saq_ds_integracaoweb is null or s.saq_ds_integracaoweb = 'N') and s.saq_vl_saque > 0";

// Builds the transfer from one row alone: the cross join in kSqlSaques repeats the origin account
// and its destination on every withdrawal, so no account is looked up here.
Pacote pacoteSaque(const Linha& saque) {
    json::Value pacote = json::Value::object();
    // With origin "Caixa" and destination "Cofre" the text is "Saque: Caixa -> Cofre"; a missing
    // destination leaves nothing after the arrow.
    pacote.add("comDsContaMovimento",
               json::Value::string("Saque: " + saque.texto("con_ds_conta") + " -> " +
                                   saque.texto("con_ds_conta_destino")));
    pacote.add("comDtContaMovimento",
               json::Value::string(formatDateTime(kFormatoData, saque.dataHora("saq_ts_saque").days())));
    pacote.add("comVlContaMovimento", json::Value::number(saque.numero("saq_vl_saque")));
    pacote.add("contaOrigem", json::Value::number(std::int64_t{saque.inteiro("con_cd_conta")}));
    pacote.add("contaDestino",
               json::Value::number(std::int64_t{saque.inteiro("con_cd_conta_dest_saque")}));
    // The reference is stored as text but goes up as a number, so "0123" is sent as 123 and a
    // value such as "A12" throws before this packet is sent.
    pacote.add("comDsDocumento", json::Value::number(std::int64_t{
                                     utils::StrToInt(saque.texto("saq_ds_ref_saque"))}));
    pacote.add("tipoPessoaOrigem", json::Value::number(kTipoPessoaConta));
    pacote.add("tipoPessoaDestino", json::Value::number(kTipoPessoaConta));
    return pacote;
}

}  // namespace

Step EnviaSaqueCofre(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Saque Cofre");
        // The accounts are counted before any upload because kSqlSaques cross joins this same
        // query. With no account it would list nothing, without a word in the log; with two, each
        // withdrawal would come out twice, so 3 pending ones would give 6 transfers. Sharing the
        // query text keeps the check and the join on one condition.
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
        // The selection takes a flag that is null or 'N', so the 'S' set here is what ends a
        // withdrawal's turn. The key needs one name only, as the column is selected without an
        // alias.
        EnviaPendentes(dmp, {.tabela = "saque_cofre",
                             .chave = {{"saq_cd_saque_cofre"}},
                             .selecao = kSqlSaques,
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacoteSaque,
                             .marca = {"saq_ds_integracaoweb = 'S'"}});
    };
}

}  // namespace talvery::sync
