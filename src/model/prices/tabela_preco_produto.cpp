// Mapping of TTabelaPrecoProduto.
#include "model/prices/tabela_preco_produto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties a price table's product rows to their columns, with no KeyField and no property for the
// number the database gives each row. Only ptp_cd_tipo_transacao goes to a column of another name,
// TRANSACAO, as in TPrecoEspecialIndividual.
TALVERY_DESCRIBE(TTabelaPrecoProduto, TableName("TABELA_PRECO_PRODUTO"))
    TALVERY_PROP(ptp_cd_produto_tabela, FieldName("PTP_CD_PRODUTO_TABELA"))
    TALVERY_PROP(ptp_cd_produto, FieldName("PTP_CD_PRODUTO"))
    TALVERY_PROP(ptp_fl_tipo, FieldName("ptp_fl_tipo"))
    TALVERY_PROP(ptp_vl_preco, FieldName("ptp_vl_preco"))
    TALVERY_PROP(ptp_cd_tipo_transacao, FieldName("TRANSACAO"))
    TALVERY_PROP(ptp_fl_bc_preco_venda, FieldName("ptp_fl_bc_preco_venda"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
