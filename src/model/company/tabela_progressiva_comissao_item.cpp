// Mapping of TTabelaProgressivaComissaoItem; no schema script creates its table.
#include "model/company/tabela_progressiva_comissao_item.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Describes a commission band as if it were stored, each property with a field of its own name.
// The key identifies the single band, while tpi_cd_tabela_prog_comissao is shared by the bands of
// one commission table.
TALVERY_DESCRIBE(TTabelaProgressivaComissaoItem, TableName("tabela_progressiva_comissao_item"),
                 KeyField("tpi_cd_tab_prog_comissao_item"))
    TALVERY_PROP(tpi_cd_tab_prog_comissao_item, FieldName("tpi_cd_tab_prog_comissao_item"))
    TALVERY_PROP(tpi_cd_tabela_prog_comissao, FieldName("tpi_cd_tabela_prog_comissao"))
    TALVERY_PROP(tpi_vl_de, FieldName("tpi_vl_de"))
    TALVERY_PROP(tpi_vl_ate, FieldName("tpi_vl_ate"))
    TALVERY_PROP(tpi_vl_comissao, FieldName("tpi_vl_comissao"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
