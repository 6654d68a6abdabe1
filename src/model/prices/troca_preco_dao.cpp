// The nozzles a price change has still to reach.
#include "model/prices/troca_preco_dao.hpp"

#include "model/fuel/bico.hpp"

namespace talvery::model {

TTrocaPrecoDao::List TTrocaPrecoDao::getTrocas() {
    return readList(
        "SELECT TBico.bic_ds_concentrador, TTrocaPreco.prp_vl_preco, "
        "TTrocaPreco.prp_cd_troca_preco, TTrocaPreco.prp_cd_produto "
        " FROM TTrocaPreco, TBico "
        " WHERE TTrocaPreco.prp_fl_situacao = 'N' "
        " AND TTrocaPreco.prp_fl_autorizada = 'S' "
        " AND COALESCE( TBico.bic_vl_preco ,0) <> TTrocaPreco.prp_vl_preco "
        " AND TBico.bic_ds_produto = TTrocaPreco.prp_cd_produto ");
}

bool TTrocaPrecoDao::todosBicosAlterados(Integer pControle) {
    const persistence::Query q = executaSql(
        "   SELECT coalesce(count(*),0) as quantidade          FROM TTrocaPreco, "
        "                       TBico                              WHERE "
        "TTrocaPreco.prp_cd_troca_preco = $1 "
        " AND TBico.bic_ds_produto = TTrocaPreco.prp_cd_produto "
        "               AND COALESCE( TBico.bic_vl_preco ,0) <> TTrocaPreco.prp_vl_preco ",
        {pControle});
    // A count of 0 also arises when the product has no nozzle or no change has this key, so both
    // give true. The situation and authorisation flags play no part here.
    return q.asInteger("quantidade") == 0;
}

}  // namespace talvery::model
