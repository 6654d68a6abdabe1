// Mapping of TClienteEmbarcacao onto cliente_embarcacao.
#include "model/customers/cliente_embarcacao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds every boat property to a column of its own name, so nothing in the entity is left
// unstored. Deletion goes by the boat's identifier, while the DAO selects a customer's boats
// through cle_cd_cliente, which is not part of the key.
TALVERY_DESCRIBE(TClienteEmbarcacao, TableName("cliente_embarcacao"),
                 KeyField("cle_cd_cliente_embarcacao"))
    TALVERY_PROP(cle_cd_cliente_embarcacao, FieldName("cle_cd_cliente_embarcacao"))
    TALVERY_PROP(cle_cd_cliente, FieldName("cle_cd_cliente"))
    TALVERY_PROP(cle_ds_inscricao_capitania, FieldName("cle_ds_inscricao_capitania"))
    TALVERY_PROP(cle_ds_inscricao_ibama, FieldName("cle_ds_inscricao_ibama"))
    TALVERY_PROP(cle_bl_ativo, FieldName("cle_bl_ativo"))
    TALVERY_PROP(cle_ds_embarcacao, FieldName("cle_ds_embarcacao"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
