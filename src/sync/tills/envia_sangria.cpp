// The withdrawals upload and the marking of a withdrawal, or a removed one, as sent.
#include <string>

#include "framework/persistence/query.hpp"
#include "platform/database/result.hpp"
#include "sync/common/aceite.hpp"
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
    "  and f.IDT is not null"
    " join FUNCIONARIOS fu on fu.MATR = s.operador"
    " where s.integracaoweb = 'N'";

const std::string kSqlConfirmaSangria =
    "update SANGRIA_CAIXA set INTEGRACAOWEB = 'S' where CONTROLE = $1";

// The amounts the packet carries as 0 for an empty one, as the selection computed them.
const ColunaEnviada kCalculadas[] = {
    {"coalesce(dinheiro, 0)", "cre_vl_dinheiro"},
    {"coalesce(cheque_vista, 0)", "cre_vl_cheque"},
    {"coalesce(cartao_credito, 0)", "cre_vl_cartao"},
    {"coalesce(notas, 0)", "cre_vl_nota"},
    {"coalesce(carta_frete, 0)", "cre_vl_carta_frete"},
    {"coalesce(emprestimo, 0)", "cre_vl_emprestimo"},
    {"coalesce(despesa, 0)", "cre_vl_despesa"},
    {"coalesce(cheque_pre, 0)", "cre_vl_cheque_pre"},
    {"coalesce(cre_vl_vale, 0)", "cre_vl_vale"},
    {"coalesce(san_vl_atual_transferencia, 0)", "cre_vl_transferencia"},
};

}  // namespace

void EnviaSangria(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Sangria");
    const db::Result sangrias = dmp.Conect.exec(kSqlSangrias);
    EnviaLinhasLidas(dmp, kRotina, kFuncao,
                     LinhasLidas(dmp, sangrias, "sangria_caixa", kCalculadas,
                                 "integracaoweb = 'N'"),
                     kSqlConfirmaSangria, "cre_cd_referencia");
}

}  // namespace talvery::sync
