// Mapping of TVendaItemVariavel onto venda_item_variavel. The service never inserts these rows;
// the key generator only serves the generic insert.
#include "model/sales/venda_item_variavel.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the variable products and complements of a sale item to their columns. A property listed
// with a FieldName is matched to the column of that name, which lets the DAO read with select *
// and name no columns itself. IDVendaItem is listed without a FieldName because no column backs
// it; the link to the item is viv_cd_venda_item, the column the DAO's reads filter and order by.
TALVERY_DESCRIBE(TVendaItemVariavel, TableName("venda_item_variavel"),
                 KeyField("viv_cd_venda_item_variavel"),
                 GeneratedQry("select nextval('venda_item_variavel_seq' )"))
    TALVERY_PROP(viv_cd_venda_item_variavel, FieldName("viv_cd_venda_item_variavel"))
    TALVERY_PROP(viv_cd_venda_item, FieldName("viv_cd_venda_item"))
    TALVERY_PROP(viv_cd_produto_variavel, FieldName("viv_cd_produto_variavel"))
    TALVERY_PROP(viv_vl_quantidade, FieldName("viv_vl_quantidade"))
    TALVERY_PROP(viv_vl_qtd_estoque, FieldName("viv_vl_qtd_estoque"))
    TALVERY_PROP(viv_vl_preco_unitario, FieldName("viv_vl_preco_unitario"))
    TALVERY_PROP(viv_vl_total, FieldName("viv_vl_total"))
    TALVERY_PROP(viv_fl_estoque, FieldName("viv_fl_estoque"))
    TALVERY_PROP(viv_cd_complemento, FieldName("viv_cd_complemento"))
    TALVERY_PROP(viv_fl_tipo, FieldName("viv_fl_tipo"))
    TALVERY_PROP(viv_vl_preco_custo, FieldName("viv_vl_preco_custo"))
    TALVERY_PROP(viv_vl_custo_unitario, FieldName("viv_vl_custo_unitario"))
    TALVERY_PROP(viv_vl_custo_medio, FieldName("viv_vl_custo_medio"))
    TALVERY_PROP(IDVendaItem)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
