// Mapping of TEcfMestre onto SINTEGRAREG60M, keyed by day and printer.
#include "model/fiscal/ecf_mestre.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs a printer's daily master record with its columns. The key is day and printer alone, so crz
// is a plain column here, while in TEcfAnalitico it is part of the key. ecm_cd_ecf and
// ecm_cd_ecf_mestre name no column.
TALVERY_DESCRIBE(TEcfMestre, TableName("SINTEGRAREG60M"), KeyField("data"), KeyField("idecf"))
    TALVERY_PROP(ecm_dt_reducao, FieldName("data"))
    TALVERY_PROP(ecm_cd_ecf_referencia, FieldName("idecf"))
    TALVERY_PROP(ecm_ds_coo_inicio, FieldName("cooinicio"))
    TALVERY_PROP(ecm_ds_coo_final, FieldName("coofinal"))
    TALVERY_PROP(ecm_ds_crz, FieldName("crz"))
    TALVERY_PROP(ecm_ds_cro, FieldName("cro"))
    TALVERY_PROP(ecm_vl_bruto, FieldName("vendabruta"))
    TALVERY_PROP(ecm_vl_totalizador, FieldName("gt"))
    TALVERY_PROP(ecm_ds_coo_reducao, FieldName("coo_reducao"))
    TALVERY_PROP(ecm_cd_ecf)
    TALVERY_PROP(ecm_cd_ecf_mestre)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
