// The change-cheque reads by exchange document, and the pending hand-outs' selection.
#include "model/tills/cheque_troco_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

// Selects change cheques in two ways: one method runs its query and returns the rows, the other
// hands out statement text for its caller to run. A hand-out leaves this selection once its flag
// is no longer 'N'.
constexpr std::string_view kSqlPendentesCheque =
    "select TChequeTrocoCaixa.* from TChequeTrocoCaixa"
    " where TChequeTrocoCaixa.ctv_fl_integracao_web = 'N'";

}  // namespace

TChequeTrocoDao::List TChequeTrocoDao::ConsultaChequePorTrocaValores(
    std::string_view pDsReferencia) {
    return readList(
        "select TChequeTroco.* from TChequeTroco where TChequeTroco.chp_ds_documento = $1"
        " and TChequeTroco.chp_fl_tipo_documento = 'T'",
        {std::string(pDsReferencia)});
}

std::string_view TChequeTrocoCaixaDao::sqlPendentes() { return kSqlPendentesCheque; }

}  // namespace talvery::model
