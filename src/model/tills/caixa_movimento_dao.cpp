// The till movements of an exchange, by its document number bound as text.
#include "model/tills/caixa_movimento_dao.hpp"

#include <string>

namespace talvery::model {

TCaixaMovimentoDao::List TCaixaMovimentoDao::ConsultaPorTrocaValores(
    std::string_view pDsReferencia) {
    return readList(
        "select TCaixaMovimento.* from TCaixaMovimento"
        " where TCaixaMovimento.cmo_ds_documento = $1"
        " and TCaixaMovimento.cmo_fl_tipo_documento = 'T'",
        {std::string(pDsReferencia)});
}

}  // namespace talvery::model
