// The payment-form lookup of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_prazo_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

std::string formas(std::string_view filtro, std::string_view pTipo, std::string_view ordem) {
    std::string sql = "select * from TVendaPrazo  where TVendaPrazo.ven_ds_referencia " +
                      std::string(filtro) + "   and TVendaPrazo.vep_ds_nome_forma <>'TROCO'";
    if (!pTipo.empty()) {
        sql +=
            "   and ( TVendaPrazo.vep_ds_nome_forma ='DINHEIRO'"
            " or TVendaPrazo.vep_ds_nome_forma like '%PONTOS%')";
    }
    // In the order the till wrote them: a points redemption counts into the next cash row.
    return sql + " order by " + std::string(ordem);
}

}  // namespace

TVendaPrazoDao::List TVendaPrazoDao::consultar(std::string_view pVepDsReferencia,
                                               std::string_view pTipo) {
    return readList(formas("= $1", pTipo, "id"), {std::string(pVepDsReferencia)});
}

TVendaPrazoDao::List TVendaPrazoDao::consultar(const std::vector<std::string>& pedidos,
                                               std::string_view pTipo) {
    return readList(formas("= any($1)", pTipo, "TVendaPrazo.ven_ds_referencia, id"),
                    {persistence::SqlParam::array(pedidos)});
}

}  // namespace talvery::model
