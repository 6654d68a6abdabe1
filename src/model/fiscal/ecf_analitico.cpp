// Mapping of TEcfAnalitico onto SINTEGRAREG60A, keyed by day, printer and reduction counter.
#include "model/fiscal/ecf_analitico.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TEcfAnalitico, TableName("SINTEGRAREG60A"), KeyField("data"), KeyField("idecf"),
                 KeyField("crz"))
    TALVERY_PROP(eca_dt_reducao, FieldName("data"))
    TALVERY_PROP(eca_cd_ecf_referencia, FieldName("idecf"))
    TALVERY_PROP(eca_ds_crz, FieldName("crz"))
    TALVERY_PROP(eca_ds_aliquota, FieldName("situtributaria"))
    TALVERY_PROP(eca_vl_aliquota, FieldName("valortotalparcial"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
