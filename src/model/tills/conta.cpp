// Mapping of TConta onto CONTA, keyed by the cloud's account code. Two properties keep the
// cloud's names over columns the site's programs named otherwise.
#include "model/tills/conta.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TConta, TableName("CONTA"), KeyField("CON_CD_CONTA"))
    TALVERY_PROP(con_cd_conta, FieldName("CON_CD_CONTA"))
    TALVERY_PROP(con_ds_conta, FieldName("CON_DS_CONTA"))
    TALVERY_PROP(con_ds_referencia, FieldName("CON_DS_REFERENCIA"))
    TALVERY_PROP(con_bl_cheque_troco, FieldName("con_bl_cheque_troco"))
    TALVERY_PROP(con_cd_sequencial, FieldName("con_cd_sequencial"))
    TALVERY_PROP(con_ds_md5, FieldName("con_ds_md5"))
    TALVERY_PROP(con_bl_recebe_transferencia, FieldName("con_bl_recebe_transferencia"))
    TALVERY_PROP(con_bl_sangria_pdv, FieldName("con_bl_sangria_pdv"))
    TALVERY_PROP(con_ds_chave_bank_talvery, FieldName("con_ds_chave_talvery_bank"))
    TALVERY_PROP(con_bl_transf_saque, FieldName("con_bl_transf_saque"))
    TALVERY_PROP(con_cd_conta_dest_saque, FieldName("con_cd_conta_dest_saque"))
    TALVERY_PROP(con_bl_suprimento_pdv, FieldName("con_bl_suprimento_pdv"))
    TALVERY_PROP(con_bl_integra_cofre, FieldName("con_bl_sangria_cofre"))
    TALVERY_PROP(con_cd_fornecedor, FieldName("con_cd_fornecedor"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
