// Mapping of TClientePrazo onto CLIENTES_PRAZO.
#include "model/customers/cliente_prazo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// The key needs both columns: the customer alone would cover all of its terms, and the term alone
// every customer's link. Properties without a FieldName stay out of the table.
TALVERY_DESCRIBE(TClientePrazo, TableName("CLIENTES_PRAZO"), KeyField("cliente"),
                 KeyField("codpra"))
    TALVERY_PROP(clp_ds_cliente_referencia, FieldName("cliente"))
    TALVERY_PROP(pra_ds_referencia, FieldName("codpra"))
    TALVERY_PROP(clp_fl_principal, FieldName("padrao"))
    TALVERY_PROP(clp_cd_prazo)
    TALVERY_PROP(clp_bl_principal)
    TALVERY_PROP(unidades)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
