// TVinculoPrazoProdutoGrupoDao: a payment term's product-group links, listed and deleted by the
// term's cloud identifier and inserted as they came.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/vinculo_prazo_produto_grupo.hpp"

namespace talvery::model {

class TVinculoPrazoProdutoGrupoDao : public persistence::TGenericDAO<TVinculoPrazoProdutoGrupo> {
  public:
    using Integer = TVinculoPrazoProdutoGrupo::Integer;

    // The links whose vpg_cd_prazo is `pPraCdprazo`.
    static List getPrazoPorPrazo(Integer pPraCdprazo);
    // Deletes each of those links by its identifier.
    static void excluirListaPorPrazo(Integer pPraCdprazo);
    // Writes each link of the list, in order, as it came. A link the table already holds under
    // the same identifier is replaced: the cloud may move a link to another term, and the old
    // term's replacement never removes it, so a plain insert would fail on every later update
    // of the term. The list is consumed.
    static void inclurLista(List pList);
};

}  // namespace talvery::model
