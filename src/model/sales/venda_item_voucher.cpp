// Mapping of TVendaItemVoucher onto venda_item_voucher. The service never inserts voucher rows;
// the key generator only serves the generic insert.
#include "model/sales/venda_item_voucher.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the vouchers of a sale item to their columns, matched by name, while the DAO reads them
// with select *. That form matters here: viv_vl_outros_a, viv_vl_outros_b and viv_vl_taxa_total do
// not exist at every site, and a statement naming a column the table lacks would fail. The entries
// follow the order of the class's fields, which is why IDVendaItem, the one without a column,
// stands before viv_ds_codigo_externo.
TALVERY_DESCRIBE(TVendaItemVoucher, TableName("venda_item_voucher"),
                 KeyField("viv_cd_venda_item_voucher"),
                 GeneratedQry("select nextval('venda_item_voucher_seq' )"))
    TALVERY_PROP(viv_cd_venda_item_voucher, FieldName("viv_cd_venda_item_voucher"))
    TALVERY_PROP(viv_cd_venda_item, FieldName("viv_cd_venda_item"))
    TALVERY_PROP(viv_bl_finalizacao, FieldName("viv_bl_finalizacao"))
    TALVERY_PROP(viv_cd_integracao, FieldName("viv_cd_integracao"))
    TALVERY_PROP(viv_ds_tipo_voucher, FieldName("viv_ds_tipo_voucher"))
    TALVERY_PROP(viv_ds_voucher, FieldName("viv_ds_voucher"))
    TALVERY_PROP(viv_vl_voucher, FieldName("viv_vl_voucher"))
    TALVERY_PROP(viv_bl_rateio, FieldName("viv_bl_rateio"))
    TALVERY_PROP(viv_bl_cashback, FieldName("viv_bl_cashback"))
    TALVERY_PROP(viv_ds_codigo_fidelidade, FieldName("viv_ds_codigo_fidelidade"))
    TALVERY_PROP(viv_vl_outros_a, FieldName("viv_vl_outros_a"))
    TALVERY_PROP(viv_vl_outros_b, FieldName("viv_vl_outros_b"))
    TALVERY_PROP(viv_vl_taxa_total, FieldName("viv_vl_taxa_total"))
    TALVERY_PROP(viv_vl_taxa, FieldName("viv_vl_taxa"))
    TALVERY_PROP(IDVendaItem)
    TALVERY_PROP(viv_ds_codigo_externo, FieldName("viv_ds_codigo_externo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
