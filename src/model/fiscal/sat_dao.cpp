// The SAT statements in class words; the sale's code always travels bound.
#include "model/fiscal/sat_dao.hpp"

#include <string>

#include "framework/persistence/local_context.hpp"

namespace talvery::model {

namespace {

constexpr std::string_view kSqlPendentes =
    "select TSat.* from TSat"
    " inner join TVenda on TVenda.ven_ds_referencia = TSat.sat_ds_pedido"
    " where TSat.sat_fl_vintoraweb = 'N' and TSat.sat_fl_status = 'A'"
    " and TVenda.ven_cd_venda is not null and TVenda.ven_fl_tipo = 'S' LIMIT 30";

}  // namespace

const std::string& TSatDao::sqlPendentesComVenda() {
    // The same rows, without the limit, and the sale's values the packet carries.
    static const std::string sql =
        "select TSat.* , coalesce( TVenda.ven_cd_venda , 0) as vnd_cd_venda ,"
        " TVenda.ven_tx_motivo_cancelamento as vnd_motivo from TSat"
        " inner join TVenda on TVenda.ven_ds_referencia = TSat.sat_ds_pedido"
        " where TSat.sat_fl_vintoraweb = 'N' and TSat.sat_fl_status = 'A'"
        " and TVenda.ven_cd_venda is not null and TVenda.ven_fl_tipo = 'S'";
    return sql;
}

TSatDao::List TSatDao::ConsultarSatPendentes() {
    List lista = readList(kSqlPendentes);
    persistence::LocalContext::log("Sat Pendentes:" + std::to_string(lista.size()));
    return lista;
}

void TSatDao::ConfirmaSatEnviada(const TSat& pSat) {
    executaUpdateInsert(kSqlConfirmaEnviada, {pSat.sat_ds_pedido});
}

bool TSatDao::existeSat(std::string_view pVenDsReferencia) {
    return !executaSql("select 1 from TSat where TSat.sat_ds_pedido = $1 limit 1",
                       {pVenDsReferencia})
                .isEmpty();
}

}  // namespace talvery::model
