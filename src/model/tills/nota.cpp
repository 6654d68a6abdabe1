// Mapping of TNota onto FINANCEIRO, keyed by the note's local code.
#include "model/tills/nota.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties a financial note to its columns. The date, shift and terminal mapped here (MOVTO, TURNO,
// PDV) are what sqlEmprestimosPendentes compares with a till's, next to the kind and sent flags,
// so a change to any of these five properties reaches the loan upload. The shift is
// tur_ds_referencia here but not_ds_turno in TCarta. Five properties name no column: the four
// cloud identifiers and not_fl_tipo_inclusao, so a read does not fill them.
TALVERY_DESCRIBE(TNota, TableName("FINANCEIRO"), KeyField("CODI"))
    TALVERY_PROP(ncf_ds_placa, FieldName("NOT_DS_PLACA"))
    TALVERY_PROP(ncf_ds_motorista, FieldName("NOT_DS_MOTORISTA"))
    TALVERY_PROP(not_fl_enviado, FieldName("NOT_FL_ENVIADO"))
    TALVERY_PROP(not_fl_tipo, FieldName("NOT_FL_TIPO"))
    TALVERY_PROP(not_vl_nota, FieldName("VALOR"))
    TALVERY_PROP(not_dt_vencimento, FieldName("DTVC"))
    TALVERY_PROP(not_cd_referencia, FieldName("CODI"))
    TALVERY_PROP(pra_ds_referencia, FieldName("PRAZO"))
    TALVERY_PROP(cli_ds_referencia, FieldName("CLIE"))
    TALVERY_PROP(tur_ds_referencia, FieldName("TURNO"))
    TALVERY_PROP(pdv_ds_referencia, FieldName("PDV"))
    TALVERY_PROP(fun_ds_referencia, FieldName("MATRICULA"))
    TALVERY_PROP(not_dt_movimento, FieldName("MOVTO"))
    TALVERY_PROP(ncf_ds_numero_documento, FieldName("ncf_ds_numero_documento"))
    TALVERY_PROP(not_cd_caixa)
    TALVERY_PROP(not_cd_funcionario)
    TALVERY_PROP(not_cd_prazo)
    TALVERY_PROP(not_cd_cliente)
    TALVERY_PROP(not_fl_tipo_inclusao)
    TALVERY_PROP(not_ds_assinatura_base64, FieldName("not_ds_assinatura_base64"))
    TALVERY_PROP(not_ds_nota_base64, FieldName("nota_base64"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
