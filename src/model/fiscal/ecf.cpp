// Mapping of TEcf onto ECF; new keys come from the table's sequence.
#include "model/fiscal/ecf.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// An issuer the cloud has not registered keeps IDT null rather than claiming identifier 0.
TALVERY_DESCRIBE(TEcf, TableName("ECF"), KeyField("IDECF"),
                 GeneratedQry("select nextval('public.ecf_idecf_seq')"))
    TALVERY_PROP(ecf_cd_referencia, FieldName("IDECF"))
    TALVERY_PROP(ecf_ds_ordem, FieldName("ECFORDEM"))
    TALVERY_PROP(ecf_ds_serie, FieldName("ECFSERIE"))
    TALVERY_PROP(ecf_ds_marca, FieldName("ECFMARCA"))
    TALVERY_PROP(ecf_ds_modelo, FieldName("ECFMODELO"))
    TALVERY_PROP(ecf_cd_ecf, ZeroIsNull(), FieldName("IDT"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
