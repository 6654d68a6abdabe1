// Mapping of TPromocao onto promocao.
#include "model/loyalty/promocao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a promotion's header, each property to a column of the same name, with the cloud's code as
// the key. Items and benefits have tables of their own and repeat this code in pri_cd_promocao and
// prb_cd_promocao, by which their DAOs select them. The weekdays are mapped as one text value, so
// whoever reads them has to parse the array.
TALVERY_DESCRIBE(TPromocao, TableName("promocao"), KeyField("prm_cd_promocao"))
    TALVERY_PROP(prm_cd_promocao, FieldName("prm_cd_promocao"))
    TALVERY_PROP(prm_fl_tipo, FieldName("prm_fl_tipo"))
    TALVERY_PROP(prm_ds_titulo, FieldName("prm_ds_titulo"))
    TALVERY_PROP(prm_ds_descricao, FieldName("prm_ds_descricao"))
    TALVERY_PROP(prm_ts_de, FieldName("prm_ts_de"))
    TALVERY_PROP(prm_ts_ate, FieldName("prm_ts_ate"))
    TALVERY_PROP(prm_cd_limite_por_cupom, FieldName("prm_cd_limite_por_cupom"))
    TALVERY_PROP(prm_cd_paga, FieldName("prm_cd_paga"))
    TALVERY_PROP(prm_vl_preco, FieldName("prm_vl_preco"))
    TALVERY_PROP(prm_vl_desconto, FieldName("prm_vl_desconto"))
    TALVERY_PROP(prm_cd_quantidade, FieldName("prm_cd_quantidade"))
    TALVERY_PROP(prm_ds_md5, FieldName("prm_ds_md5"))
    TALVERY_PROP(prm_cd_quantidade_beneficio, FieldName("prm_cd_quantidade_beneficio"))
    TALVERY_PROP(prm_bl_desconto_percentual, FieldName("prm_bl_desconto_percentual"))
    TALVERY_PROP(prm_cd_dias_semana, FieldName("prm_cd_dias_semana"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
