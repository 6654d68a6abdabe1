// A payment term's product-group links, by the term's cloud identifier.
#include "model/prices/vinculo_prazo_produto_grupo_dao.hpp"

namespace talvery::model {

// Reads, deletes and writes the product-group links of a payment term. Deletion goes through this
// read, so it reaches exactly the links the query returns. Writing never removes links absent from
// its list, so replacing a term's whole set takes the deletion first and the insertion after it.
TVinculoPrazoProdutoGrupoDao::List TVinculoPrazoProdutoGrupoDao::getPrazoPorPrazo(
    Integer pPraCdprazo) {
    return readList(
        "select *   from TVinculoPrazoProdutoGrupo  where "
        "TVinculoPrazoProdutoGrupo.vpg_cd_prazo = $1",
        {pPraCdprazo});
}

void TVinculoPrazoProdutoGrupoDao::excluirListaPorPrazo(Integer pPraCdprazo) {
    // A term without links gives an empty list, and nothing is deleted.
    for (const auto& link : getPrazoPorPrazo(pPraCdprazo)) excluir(*link);
}

void TVinculoPrazoProdutoGrupoDao::inclurLista(List pList) {
    for (const auto& link : pList) {
        // The conflict is on the link's identifier alone: if link 7 is stored under term 3 and
        // arrives with term 5, its row changes to term 5 and no second row appears.
        executaUpdateInsert(
            "insert into TVinculoPrazoProdutoGrupo ( "
            "TVinculoPrazoProdutoGrupo.vpg_cd_vinculo_produto_grupo, "
            "TVinculoPrazoProdutoGrupo.vpg_cd_produto_grupo, "
            "TVinculoPrazoProdutoGrupo.vpg_cd_prazo ) values ( $1, $2, $3 ) "
            "on conflict ( TVinculoPrazoProdutoGrupo.vpg_cd_vinculo_produto_grupo ) do update set "
            "TVinculoPrazoProdutoGrupo.vpg_cd_produto_grupo = excluded.vpg_cd_produto_grupo, "
            "TVinculoPrazoProdutoGrupo.vpg_cd_prazo = excluded.vpg_cd_prazo",
            {link->vpg_cd_vinculo_produto_grupo, link->vpg_cd_produto_grupo, link->vpg_cd_prazo});
    }
}

}  // namespace talvery::model
