// The withdrawals upload.
#include <string>

#include "sync/common/envio.hpp"
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_RETIRADA";

// The amounts by kind go as 0 when the till program left them empty.
const std::string kSqlSangrias =
    "select f.IDT as cre_cd_caixa, fu.IDT as cre_cd_funcionario,"
    " coalesce(s.dinheiro, 0) as cre_vl_dinheiro, coalesce(s.cheque_vista, 0) as cre_vl_cheque,"
    " coalesce(s.cartao_credito, 0) as cre_vl_cartao, coalesce(s.notas, 0) as cre_vl_nota,"
    " coalesce(s.carta_frete, 0) as cre_vl_carta_frete,"
    " coalesce(s.emprestimo, 0) as cre_vl_emprestimo, coalesce(s.despesa, 0) as cre_vl_despesa,"
    " coalesce(s.cheque_pre, 0) as cre_vl_cheque_pre, coalesce(s.cre_vl_vale, 0) as cre_vl_vale,"
    " coalesce(s.san_vl_atual_transferencia, 0) as cre_vl_transferencia,"
    " s.hsmov as cre_tm_sangria, s.dataemissao as cre_dt_sangria, s.san_ds_coo as cre_ds_coo,"
    " s.san_tx_obs as cre_tx_obs, s.controle as cre_cd_referencia, s.cre_cd_conta,"
    " s.cre_ds_uuid, s.cre_ts_coleta, s.san_ds_numero_documento as cre_ds_numero_documento"
    " from SANGRIA_CAIXA s"
    " join FECHACAIXA f on f.DTMOV = s.dtmov and f.TURNO = s.turno and f.CODPDV = s.codpdv"
    "  and f.IDT > 0"
    " join FUNCIONARIOS fu on fu.MATR = s.operador"
    " where s.integracaoweb = 'N'";

}  // namespace

// The selection's inner joins supply the cloud identifiers of the till and the operator. A
// withdrawal whose till still has no IDT above 0, or whose operator has no FUNCIONARIOS row, is
// not listed and keeps its 'N', so a later run can pick it up. A row whose flag is null is not
// listed either, since the filter compares with 'N' alone.
void EnviaSangria(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Sangria");
    // `chave` pairs the table's column `controle` with the alias the selection gives it, so a
    // renamed alias must change in both places. The mark sets the same flag the selection filters
    // on, which keeps a sent withdrawal out of the next run.
    EnviaPendentes(dmp, {.tabela = "sangria_caixa",
                         .chave = {{"controle", "cre_cd_referencia"}},
                         .selecao = kSqlSangrias,
                         .rotina = kRotina,
                         .funcao = kFuncao,
                         .pacote = PacoteDaLinha,
                         .marca = {"integracaoweb = 'S'"}});
}

}  // namespace talvery::sync
