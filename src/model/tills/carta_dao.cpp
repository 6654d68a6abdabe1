// The freight letters of an exchange, by its document number bound as text.
#include "model/tills/carta_dao.hpp"

#include <string>

namespace talvery::model {

TCartaDao::List TCartaDao::ConsultaCartaPorTrocaValores(std::string_view pDsReferencia) {
    return readList("select TCarta.* from TCarta where TCarta.ncf_ds_doc_troca_valores = $1",
                    {std::string(pDsReferencia)});
}

}  // namespace talvery::model
