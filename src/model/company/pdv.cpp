// Mapping of TPdv onto PDV; the cloud identifier is the key.
#include "model/company/pdv.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs the terminal's properties with columns of PDV, whose names often differ: pdv_cd_pdv is
// IDT, pdv_ds_pdv is PDV and pdv_fl_ativo is OPERANDO. One pair is easy to misread, since
// pdv_cd_br_vibra goes to pdv_ds_br_vibra. The last property has no FieldName, and nothing in this
// mapping carries its Boolean over to the text property pdv_fl_fechamento_turno_pdv, which is the
// one with a column.
TALVERY_DESCRIBE(TPdv, TableName("PDV"), KeyField("IDT"))
    TALVERY_PROP(pdv_cd_pdv, FieldName("IDT"))
    TALVERY_PROP(pdv_ds_pdv, FieldName("PDV"))
    TALVERY_PROP(pdv_ds_referencia, Codigo(), FieldName("CODPDV"))
    TALVERY_PROP(pdv_ds_md5, FieldName("PDV_DS_MD5"))
    TALVERY_PROP(pdv_fl_tipo, FieldName("TIPO"))
    TALVERY_PROP(pdv_fl_pista, FieldName("PISTA"))
    TALVERY_PROP(pdv_fl_ativo, FieldName("OPERANDO"))
    TALVERY_PROP(pdv_cd_estoque, FieldName("PDV_CD_ESTOQUE"))
    TALVERY_PROP(pdv_fl_fechamento_turno_pdv, FieldName("PDV_FL_FECHAMENTO_TURNO_PDV"))
    TALVERY_PROP(pdv_cd_centro_custo, FieldName("pdv_cd_centro_custo"))
    TALVERY_PROP(pdv_cd_componente_ipiranga, FieldName("pdv_cd_componente_ipiranga"))
    TALVERY_PROP(pdv_cd_impressora_disparo, FieldName("pdv_cd_impressora_disparo"))
    TALVERY_PROP(pdv_ds_loja_club_petro, FieldName("pdv_ds_loja_club_petro"))
    TALVERY_PROP(pdv_cd_ppi, FieldName("pdv_cd_ppi"))
    TALVERY_PROP(pdv_cd_conta, FieldName("pdv_cd_conta"))
    TALVERY_PROP(pdv_cd_sat_equipamento, FieldName("pdv_cd_sat_equipamento"))
    TALVERY_PROP(pdv_bl_alterado, FieldName("pdv_bl_alterado"))
    TALVERY_PROP(pdv_cd_br_vibra, FieldName("pdv_ds_br_vibra"))
    TALVERY_PROP(pdv_bl_fechamento_turno_pdv)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
