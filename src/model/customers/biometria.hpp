// TBiometria: one fingerprint record, table biometria, of a customer's driver or of an employee.
// A person number names a person only together with the type: drivers and employees are
// numbered by different tables, so one number can name one of each.
#pragma once

#include <cstdint>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

// Whose record it is; bio_cd_tipo holds the ordinal plus one.
enum class TTipoRegistro : std::uint8_t { tpMotorista, tpFuncionario };

// The bio_cd_tipo value of a record of that kind.
constexpr std::int32_t codigoTipoRegistro(TTipoRegistro tipo) {
    return static_cast<std::int32_t>(tipo) + 1;
}

class TBiometria : public persistence::TGenericEntity {
    TALVERY_ENTITY(TBiometria)

    Integer bio_cd_biometria = 0;  // the record's cloud identifier; the key
    String bio_ds_digital;         // the fingerprint data as the cloud sends it; never logged
    Integer bio_cd_dedo = 0;       // the finger, as the cloud numbers it
    Integer bio_cd_tipo = 0;       // codigoTipoRegistro of the person's kind
    Integer bio_cd_registro = 0;   // the driver's or the employee's cloud identifier
};

}  // namespace talvery::model
