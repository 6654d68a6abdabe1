// The pruning of the business units by the cloud's list.
#include "model/company/unidade_negocio_dao.hpp"

#include "framework/persistence/lista_codigos.hpp"

namespace talvery::model {

void TUnidadeNegocioDao::limpaListaTabela(std::string_view psLista) {
    const auto exclusao =
        persistence::exclusaoForaDaLista("TUnidadeNegocio", "unn_cd_unidade_negocio", psLista);
    executaUpdateInsert(exclusao.sql, exclusao.valores);
}

}  // namespace talvery::model
