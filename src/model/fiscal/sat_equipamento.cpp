// Mapping of TSatEquipamento onto SAT_EQUIPAMENTO.
#include "model/fiscal/sat_equipamento.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds a SAT device to its table, where one name means two things. The property
// sae_cd_sat_equipamento reads SAE_CD_IDT, while the key column SAE_CD_SAT_EQUIPAMENTO belongs to
// sae_cd_referencia: a row with key 3 and SAE_CD_IDT 870 loads as sae_cd_referencia 3 and
// sae_cd_sat_equipamento 870.
TALVERY_DESCRIBE(TSatEquipamento, TableName("SAT_EQUIPAMENTO"), KeyField("SAE_CD_SAT_EQUIPAMENTO"))
    TALVERY_PROP(sae_cd_sat_equipamento, FieldName("SAE_CD_IDT"))
    TALVERY_PROP(sae_ds_sat_equipamento, FieldName("SAE_DS_SAT_EQUIPAMENTO"))
    TALVERY_PROP(sae_tx_chave_ac, FieldName("SAE_TX_CHAVE_AC"))
    TALVERY_PROP(sae_tx_codigo_ativacao, FieldName("SAE_TX_CODIGO_ATIVACAO"))
    TALVERY_PROP(sae_ds_tcp_ip, FieldName("SAE_DS_TCP_IP"))
    TALVERY_PROP(sae_ds_porta_tcp, FieldName("SAE_DS_PORTA_TCP"))
    TALVERY_PROP(sae_ds_mfe_chave_requisicao, FieldName("SAE_DS_MFE_CHAVE_REQUISICAO"))
    TALVERY_PROP(sae_ds_mfe_chave_acesso_validador, FieldName("SAE_DS_MFE_CHAVE_ACESSO_VALIDADOR"))
    TALVERY_PROP(sae_cd_referencia, FieldName("SAE_CD_SAT_EQUIPAMENTO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
