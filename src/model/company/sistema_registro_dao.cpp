// The registration record of a sale.
#include "model/company/sistema_registro_dao.hpp"

namespace talvery::model {

// Reads one registration by key, naming properties instead of columns in the query:
// ven_ds_registro_app, for instance, is mapped to the column sre_ds_app.
std::unique_ptr<TSistemaRegistro> TSistemaRegistroDao::readPorPedido(
    TSistemaRegistro::Integer pNrPedido) {
    return ReadObject(
        "select TSistemaRegistro.ven_ds_registro_versao, TSistemaRegistro.ven_ds_registro_app   "
        "from TSistemaRegistro  where TSistemaRegistro.sre_cd_registro = $1",
        {pNrPedido});
}

}  // namespace talvery::model
