// The NFC-e statements in class words; the sale's code always travels bound.
#include "model/fiscal/nfce_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

// An authorised document waits for its sale to be accepted by the cloud; one of status "I"
// goes at once, but still needs its sale's row.
constexpr std::string_view kPendentes =
    "select TNfce.* from TNfce"
    " inner join TVenda on TVenda.ven_ds_referencia = TNfce.nfc_ds_pedido"
    " where TNfce.nfc_fl_vintoraweb = 'N'"
    " and ( ( TNfce.nfc_fl_status = 'A' and TVenda.ven_cd_venda is not null"
    " and TVenda.ven_fl_tipo = 'S' ) or TNfce.nfc_fl_status = 'I' )";

constexpr std::string_view kColunas = "select TNfce.*";

// The till may keep more than one document of a sale (a voided number and the one issued
// after it): the uploads tell each row by its place in the table.
constexpr std::string_view kLinha = " , NFCE.ctid as nfc_linha";

}  // namespace

std::string TNfceDao::sqlPendentesComVenda(std::string_view espera) {
    std::string sql = "select TNfce.* , coalesce( TVenda.ven_cd_venda , 0) as vnd_cd_venda" +
                      std::string(kLinha) +
                      std::string(kPendentes.substr(kColunas.size()));
    if (!espera.empty()) sql += " and " + std::string(espera);
    return sql;
}

const std::string& TNfceDao::sqlPendentesDasVendas() {
    // The sales upload names only sales the cloud has just numbered: the document goes with that
    // number, also while a change the till made to its sale on the way waits to go up.
    static const std::string sql =
        "select TNfce.*" + std::string(kLinha) + " from TNfce"
        " inner join TVenda on TVenda.ven_ds_referencia = TNfce.nfc_ds_pedido"
        " where TNfce.nfc_fl_vintoraweb = 'N'"
        " and ( ( TNfce.nfc_fl_status = 'A' and TVenda.ven_cd_venda is not null )"
        " or TNfce.nfc_fl_status = 'I' ) and TVenda.ven_ds_referencia = any($1)";
    return sql;
}

bool TNfceDao::existeNfce(std::string_view pVenDsReferencia) {
    return !executaSql("select 1 from TNfce where TNfce.nfc_ds_pedido = $1 limit 1",
                       {pVenDsReferencia})
                .isEmpty();
}

}  // namespace talvery::model
