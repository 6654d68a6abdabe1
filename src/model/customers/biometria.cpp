// Mapping of TBiometria onto biometria.
#include "model/customers/biometria.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds the five fingerprint fields to columns of the same names in biometria, with
// bio_cd_biometria as the key that tells one record from another.
TALVERY_DESCRIBE(TBiometria, TableName("biometria"), KeyField("bio_cd_biometria"))
    TALVERY_PROP(bio_cd_biometria, FieldName("bio_cd_biometria"))
    TALVERY_PROP(bio_ds_digital, FieldName("bio_ds_digital"))
    TALVERY_PROP(bio_cd_dedo, FieldName("bio_cd_dedo"))
    TALVERY_PROP(bio_cd_tipo, FieldName("bio_cd_tipo"))
    TALVERY_PROP(bio_cd_registro, FieldName("bio_cd_registro"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
