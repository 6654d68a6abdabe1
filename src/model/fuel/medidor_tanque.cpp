// Mapping of TMedidorTanque onto medidor_tanque: every property over the column of its name.
#include "model/fuel/medidor_tanque.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps all eighteen settings of a gauge link to columns, so a downloaded record is stored without
// loss. No key query is given: the gauge number must already be in the entity when it is inserted.
// Ports, speed and parity are kept as text, just as they arrive. Keep the name of the property
// med_ds_senha, since the masking of the password in logs goes by that name.
TALVERY_DESCRIBE(TMedidorTanque, TableName("medidor_tanque"), KeyField("med_cd_medidor"))
    TALVERY_PROP(med_cd_medidor, FieldName("MED_CD_MEDIDOR"))
    TALVERY_PROP(med_cd_unidade_negocio, FieldName("MED_CD_UNIDADE_NEGOCIO"))
    TALVERY_PROP(med_ds_rede, FieldName("MED_DS_REDE"))
    TALVERY_PROP(med_ds_ip, FieldName("MED_DS_IP"))
    TALVERY_PROP(med_ds_porta_socket, FieldName("MED_DS_PORTA_SOCKET"))
    TALVERY_PROP(med_ds_porta_com, FieldName("MED_DS_PORTA_COM"))
    TALVERY_PROP(med_ds_bits_segundo, FieldName("MED_DS_BITS_SEGUNDO"))
    TALVERY_PROP(med_ds_paridade, FieldName("MED_DS_PARIDADE"))
    TALVERY_PROP(med_ds_bitsdados, FieldName("MED_DS_BITSDADOS"))
    TALVERY_PROP(med_ds_log, FieldName("MED_DS_LOG"))
    TALVERY_PROP(med_ds_tempo, FieldName("MED_DS_TEMPO"))
    TALVERY_PROP(med_ds_posicao, FieldName("MED_DS_POSICAO"))
    TALVERY_PROP(med_ds_protocolo, FieldName("MED_DS_PROTOCOLO"))
    TALVERY_PROP(med_ds_lerdescarga, FieldName("MED_DS_LERDESCARGA"))
    TALVERY_PROP(med_ds_usuario, FieldName("MED_DS_USUARIO"))
    TALVERY_PROP(med_ds_senha, FieldName("MED_DS_SENHA"))
    TALVERY_PROP(med_ds_nome_base, FieldName("MED_DS_NOME_BASE"))
    TALVERY_PROP(med_ds_bitsparada, FieldName("MED_DS_BITSPARADA"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
