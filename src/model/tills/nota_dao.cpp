// The pending-loans selection, and the pending-images query of the financial notes and its
// marking.
#include "model/tills/nota_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

// A semi-join: two till rows of one date, shift and terminal must not list a loan twice, or one
// pass would upload it twice.
constexpr std::string_view kSqlEmprestimosPendentes =
    "select TNota.* from TNota where TNota.not_fl_tipo = 'E' and TNota.not_fl_enviado = 'N'"
    " and exists ( select 1 from TCaixa where TCaixa.cai_dt_movimento = TNota.not_dt_movimento"
    " and TCaixa.cai_ds_turno = TNota.tur_ds_referencia"
    " and TCaixa.cai_ds_pdv = TNota.pdv_ds_referencia and TCaixa.cai_cd_caixa > 0 )";

}  // namespace

std::string_view TNotaDao::sqlEmprestimosPendentes() { return kSqlEmprestimosPendentes; }

persistence::Query TNotaDao::ConsultarAssinaturasPendentes() {
    return executaSql(
        "select f.CODI as codi, p.VEN_CD_VENDA as ven_cd_venda, f.nota_base64,"
        " f.not_ds_assinatura_base64, encode(f.not_ds_foto_placa, 'base64') as not_ds_foto_placa"
        " from FINANCEIRO f inner join PEDIDO p on p.CODI = f.DOCU"
        " where (f.nota_base64 is not null or f.not_ds_assinatura_base64 is not null"
        " or f.not_ds_foto_placa is not null)"
        " and f.not_bl_assinatura_enviada = false"
        " and p.INTEGRACAOWEB = 'S' and p.SITU is null limit 100");
}

void TNotaDao::ConfirmaEnvioAssinatura(std::string_view pCodi) {
    executaUpdateInsert(kSqlConfirmaEnvioAssinatura, {std::string(pCodi)});
}

}  // namespace talvery::model
