// The payment-form lookup of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_prazo_dao.hpp"

#include <string>

namespace talvery::model {

TVendaPrazoDao::List TVendaPrazoDao::consultar(std::string_view pVepDsReferencia,
                                               std::string_view pTipo) {
    std::string sql =
        "select * from TVendaPrazo  where TVendaPrazo.ven_ds_referencia = $1"
        "   and TVendaPrazo.vep_ds_nome_forma <>'TROCO'";
    if (!pTipo.empty()) {
        sql += "   and ( TVendaPrazo.vep_ds_nome_forma ='DINHEIRO'"
               " or TVendaPrazo.vep_ds_nome_forma like '%PONTOS%')";
    }
    // In the order the till wrote them: a points redemption counts into the next cash row.
    sql += " order by id";
    return readList(sql, {std::string(pVepDsReferencia)});
}

}  // namespace talvery::model
