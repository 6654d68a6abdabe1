// Mapping of TVendaKit: its table and key name nothing the database holds, so the kit read is
// the only operation that runs on it; the read's columns carry the properties' names.
#include "model/sales/venda_kit.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaKit, TableName("venda_kit"), KeyField("vdk_cd_venda_kit"))
    TALVERY_PROP(vdk_ds_id_kit, FieldName("vdk_ds_id_kit"))
    TALVERY_PROP(vdk_cd_produto, FieldName("vdk_cd_produto"))
    TALVERY_PROP(vdk_vl_quantidade, FieldName("vdk_vl_quantidade"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
