// Mapping of TPos.
#include "model/prices/pos.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the terminal's five properties to the POS columns of the same names, with pos_cd_pos as the
// key that generic reads, updates and deletes go by.
TALVERY_DESCRIBE(TPos, TableName("POS"), KeyField("pos_cd_pos"))
    TALVERY_PROP(pos_cd_pos, FieldName("pos_cd_pos"))
    TALVERY_PROP(pos_ds_md5, FieldName("pos_ds_md5"))
    TALVERY_PROP(pos_ds_descricao, FieldName("pos_ds_descricao"))
    TALVERY_PROP(pos_ds_serial, FieldName("pos_ds_serial"))
    TALVERY_PROP(pos_fl_ativo, FieldName("pos_fl_ativo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
