// Mapping of TPremiacaoAcumulada.
#include "model/loyalty/premiacao_acumulada.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Stores each property of the award in a column of its own name, keyed by the award's cloud
// identifier. Items, payment terms, redeemable products and customer links each hold that
// identifier in a column of their own, which is what ties them to the award.
TALVERY_DESCRIBE(TPremiacaoAcumulada, TableName("premiacao_acumulada"),
                 KeyField("pac_cd_premiacao_acumulada"))
    TALVERY_PROP(pac_cd_premiacao_acumulada, FieldName("pac_cd_premiacao_acumulada"))
    TALVERY_PROP(pac_ds_premiacao_acumulada, FieldName("pac_ds_premiacao_acumulada"))
    TALVERY_PROP(pac_cd_rede, FieldName("pac_cd_rede"))
    TALVERY_PROP(pac_ds_md5, FieldName("pac_ds_md5"))
    TALVERY_PROP(pac_cd_tipo, FieldName("pac_cd_tipo"))
    TALVERY_PROP(pac_cd_tipo_minimo, FieldName("pac_cd_tipo_minimo"))
    TALVERY_PROP(pac_cd_saldo_negativo, FieldName("pac_cd_saldo_negativo"))
    TALVERY_PROP(pac_cd_expiracao_meses, FieldName("pac_cd_expiracao_meses"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
