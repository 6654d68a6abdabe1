// The pending-loans selection of the financial notes.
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

}  // namespace talvery::model
