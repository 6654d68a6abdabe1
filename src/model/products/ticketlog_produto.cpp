// Mapping of TTicketlogProduto: the table it names exists on no site; only the JSON keys and
// the property kinds are used.
#include "model/products/ticketlog_produto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TTicketlogProduto, TableName("ticketlog_produto"),
                 KeyField("tlp_cd_ticketlog_produto"))
    TALVERY_PROP(tlp_cd_ticketlog_produto, FieldName("tlp_cd_ticketlog_produto"))
    TALVERY_PROP(tlp_cd_produto_unidade_negocio, FieldName("tlp_cd_produto_unidade_negocio"))
    TALVERY_PROP(tlp_cd_codigo_ticketlog, FieldName("tlp_cd_codigo_ticketlog"))
    TALVERY_PROP(pro_cd_produto, FieldName("pro_cd_produto"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
