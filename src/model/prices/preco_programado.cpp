// Mapping of TPrecoProgramado: every property in the column of its own name.
#include "model/prices/preco_programado.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties a scheduled price change to its table and lets the database number new rows. The key
// controle comes from the sequence query, whereas idt is an ordinary column that
// TPrecoProgramadoDao searches by, so a row can exist locally with idt 0. Sequence numbers may
// have gaps, because a rolled-back insert does not give its number back. TTrocaPreco maps some of
// the same columns, among them codpro, preco_previsto, situ and autorizada, so a change to those
// must be made in both mappings.
TALVERY_DESCRIBE(TPrecoProgramado, TableName("preco_programado"), KeyField("controle"),
                 GeneratedQry("select nextval('public.preco_programado_controle_seq' ) "))
    TALVERY_PROP(controle, FieldName("controle"))
    TALVERY_PROP(data_prevista, FieldName("data_prevista"))
    TALVERY_PROP(hora_prevista, FieldName("hora_prevista"))
    TALVERY_PROP(codpro, FieldName("codpro"))
    TALVERY_PROP(preco_previsto, FieldName("preco_previsto"))
    TALVERY_PROP(tipo_produto, FieldName("tipo_produto"))
    TALVERY_PROP(tipo_previsao, FieldName("tipo_previsao"))
    TALVERY_PROP(turno, FieldName("turno"))
    TALVERY_PROP(situ, FieldName("situ"))
    TALVERY_PROP(idt, FieldName("idt"))
    TALVERY_PROP(vintoraweb, FieldName("vintoraweb"))
    TALVERY_PROP(autorizada, FieldName("autorizada"))
    TALVERY_PROP(alp_fl_confirmacao_pdv, FieldName("alp_fl_confirmacao_pdv"))
    TALVERY_PROP(app_vl_tabela_preco, FieldName("app_vl_tabela_preco"))
    TALVERY_PROP(app_vl_tabela_preco_anterior, FieldName("app_vl_tabela_preco_anterior"))
    TALVERY_PROP(app_vl_preco_venda_c, FieldName("app_vl_preco_venda_c"))
    TALVERY_PROP(app_vl_preco_venda_anterior_c, FieldName("app_vl_preco_venda_anterior_c"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
