// Mapping of TPromocaoItem onto promocao_item.
#include "model/loyalty/promocao_item.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a promotion's item rows. The property pro_cd_produto names no column; its value is stored
// because TPromocaoItemDao copies it into pri_cd_produto before the insert.
TALVERY_DESCRIBE(TPromocaoItem, TableName("promocao_item"), KeyField("pri_cd_promocao_item"))
    TALVERY_PROP(pri_cd_promocao_item, FieldName("pri_cd_promocao_item"))
    TALVERY_PROP(pri_cd_promocao, FieldName("pri_cd_promocao"))
    TALVERY_PROP(pri_cd_produto, FieldName("pri_cd_produto"))
    TALVERY_PROP(pro_cd_produto)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
