// Mapping of TCartao. The voucher number is read as a 64-bit integer whatever the column says.
#include "model/prices/cartao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

using persistence::attributes::tkInt64;

// Maps a card payment, keyed by the local CONTROLE, to the columns the uploads read. The DAO's
// queries mostly use these property names instead of the column names, so renaming a property
// means changing that SQL text too. The till, customer and employee identifiers have no column and
// stay 0 on a row read from the table until an upload sets them. The administrator's identifier
// does have one, which is why the value-exchange query lists its columns singly.
TALVERY_DESCRIBE(TCartao, TableName("CARTES"), KeyField("CONTROLE"))
    TALVERY_PROP(car_cd_referencia, FieldName("CONTROLE"))
    TALVERY_PROP(car_ds_autorizacao, FieldName("AUTORIZA"))
    TALVERY_PROP(car_dt_bom_para, FieldName("BOMPA"))
    TALVERY_PROP(car_vl_cartao, FieldName("VALOR"))
    TALVERY_PROP(adm_ds_referencia, FieldName("CODADM"))
    TALVERY_PROP(ven_ds_referencia, FieldName("DOCU"))
    TALVERY_PROP(car_fl_enviado, FieldName("car_fl_enviado"))
    TALVERY_PROP(car_fl_tipo_transacao, FieldName("car_fl_tipo_transacao"))
    TALVERY_PROP(car_cd_numero_vale, FieldName("numero_vale", tkInt64))
    TALVERY_PROP(car_cd_prepago, FieldName("cd_prepago"))
    TALVERY_PROP(car_fl_tipo_inclusao, FieldName("car_fl_tipo_inclusao"))
    TALVERY_PROP(car_dt_movimento, FieldName("movto"))
    TALVERY_PROP(car_ds_nsu, FieldName("car_ds_nsu"))
    TALVERY_PROP(car_ds_doc_troca_valores, FieldName("car_ds_doc_troca_valores"))
    TALVERY_PROP(car_ds_matricula, FieldName("matricula"))
    TALVERY_PROP(car_cd_administradora, FieldName("car_cd_administradora"))
    TALVERY_PROP(car_cd_caixa)
    TALVERY_PROP(car_cd_cliente)
    TALVERY_PROP(car_cd_funcionario)
    TALVERY_PROP(car_cd_servico, FieldName("car_cd_servico"))
    TALVERY_PROP(cli_ds_referencia, FieldName("codcli"))
    TALVERY_PROP(car_ds_turno, FieldName("turno"))
    TALVERY_PROP(car_ds_pdv_referencia, FieldName("pdv"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
