// Mapping of TRegistroPaf onto REGISTROS_PAF, keyed by table and day, and its look-up.
#include "model/fiscal/registro_paf.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TRegistroPaf, TableName("REGISTROS_PAF"), KeyField("TABELA"), KeyField("DATA"))
    TALVERY_PROP(rep_ds_tabela, FieldName("TABELA"))
    TALVERY_PROP(rep_cd_registro, FieldName("REGISTROS"))
    TALVERY_PROP(rep_dt_movimento, FieldName("DATA"))
    TALVERY_PROP(rep_cd_ecf, FieldName("ECF"))
TALVERY_END_DESCRIBE

std::unique_ptr<TRegistroPaf> TRegistroPafDao::read(std::string_view pTaBela, TDate pDate) {
    return ReadObject(
        "select * from TRegistroPaf where TRegistroPaf.rep_dt_movimento = cast( $1 as date)"
        " and TRegistroPaf.rep_ds_tabela = $2",
        {pDate, pTaBela});
}

}  // namespace talvery::model
