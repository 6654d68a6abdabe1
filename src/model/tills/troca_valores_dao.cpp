// The pending selection and the by-document read of the value exchanges; values bound.
#include "model/tills/troca_valores_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

constexpr std::string_view kSqlPendentes =
    "select TTrocaValores.* from TTrocaValores where TTrocaValores.trv_fl_integracaoweb = 'N'";

}  // namespace

std::string_view TTrocaValoresDao::sqlPendentes() { return kSqlPendentes; }

std::unique_ptr<TTrocaValores> TTrocaValoresDao::ReadDocumento(std::string_view pOrdDsDocumento) {
    return ReadObject(
        "select TTrocaValores.* from TTrocaValores where TTrocaValores.trv_ds_documento = $1",
        {std::string(pOrdDsDocumento)});
}

}  // namespace talvery::model
