// Mapping of TPrazoAdministradora. The administrator is text here and an integer in the table:
// its value goes to the server as text, which takes "12" and refuses "1a".
#include "model/prices/prazo_administradora.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TPrazoAdministradora, TableName("PRAZO_ADMINISTRADORA"), KeyField("PAD_CD_PRAZO"))
    TALVERY_PROP(pad_cd_prazo, FieldName("PAD_CD_PRAZO"))
    TALVERY_PROP(pad_cd_administradora, FieldName("PAD_CD_ADMINISTRADORA"))
    TALVERY_PROP(selecao)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
