// Mapping of TClienteMotorista onto cliente_motorista.
#include "model/customers/cliente_motorista.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Translates driver properties into the columns of an older naming, so a query on
// cli_ds_referencia filters codigo_cliente. The key is the cloud identifier in idt, not
// codigo_motorista, which is stored beside it as an ordinary column. clm_bl_exige_biometria names
// no column and is therefore neither read from nor written to the table.
TALVERY_DESCRIBE(TClienteMotorista, TableName("cliente_motorista"), KeyField("idt"))
    TALVERY_PROP(clm_cd_cliente_motorista, FieldName("idt"))
    TALVERY_PROP(clm_ds_cliente_motorista, FieldName("nome"))
    TALVERY_PROP(clm_ds_cpf, FieldName("cpf"))
    TALVERY_PROP(clm_ds_senha, FieldName("clm_ds_senha"))
    TALVERY_PROP(clm_fl_exige_senha, FieldName("clm_fl_exige_senha"))
    TALVERY_PROP(cli_ds_referencia, FieldName("codigo_cliente"))
    TALVERY_PROP(cli_cd_codigo_motorista, FieldName("codigo_motorista"))
    TALVERY_PROP(clm_pontuacao_acumulada, FieldName("clm_pontuacao_acumulada"))
    TALVERY_PROP(clm_fl_exige_biometria, FieldName("clm_fl_exige_biometria"))
    TALVERY_PROP(clm_ds_integracaoweb, FieldName("clm_ds_integracaoweb"))
    TALVERY_PROP(clm_ds_celular, FieldName("clm_ds_celular"))
    TALVERY_PROP(clm_bl_exige_biometria)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
