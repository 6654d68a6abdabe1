// The vouchers an exchange generated or used, by its document number bound as text.
#include "model/tills/vale_dao.hpp"

#include <string>

namespace talvery::model {

TValeDao::List TValeDao::getValesGeradoPorTrocaValores(std::string_view pDocumento) {
    return readList(
        "select TVale.* from TVale where TVale.val_fl_tipo_documento_gerado = 'T'"
        " and TVale.val_ds_documento_gerado = $1",
        {std::string(pDocumento)});
}

TValeDao::List TValeDao::getValesUsadoPorTrocaValores(std::string_view pDocumento) {
    return readList(
        "select TVale.* from TVale where TVale.val_fl_tipo_documento_usado = 'T'"
        " and TVale.val_ds_documento_usado = $1",
        {std::string(pDocumento)});
}

}  // namespace talvery::model
