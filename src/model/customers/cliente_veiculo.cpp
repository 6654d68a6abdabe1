// Mapping of TClienteVeiculo onto AGREGADO, and its plate setter.
#include "model/customers/cliente_veiculo.hpp"

#include "framework/persistence/describe.hpp"
#include "model/customers/maiusculas.hpp"

namespace talvery::model {

// Upper-cases plates as they enter the entity and maps the vehicle onto the fleet table, whose
// column names often differ from the properties. A plate given as "abc1d23" is held as "ABC1D23",
// which lets exact comparisons in queries match whatever case the source used.
void TClienteVeiculo::setClvDsPlaca(String value) { clv_ds_placa = maiusculasLatinas(value); }

// Several pairs are easy to misread: the plate lives in column AGREGADO, clv_ds_dias_permitidos in
// clv_ds_dias_abastecimento, and clv_vl_limite_reais in limitecredito. The five properties without
// a FieldName are not stored, though clv_cd_capacidade_tanque, listed after them, is. Rows with no
// cloud identifier share no usable key value, so they have to be selected by customer code or
// plate instead.
TALVERY_DESCRIBE(TClienteVeiculo, TableName("AGREGADO"), KeyField("clv_cd_cliente_veiculo"))
    TALVERY_PROP(clv_cd_cliente_veiculo, FieldName("clv_cd_cliente_veiculo"))
    TALVERY_PROP(clv_ds_placa, Setter(&TClienteVeiculo::setClvDsPlaca), FieldName("AGREGADO"))
    TALVERY_PROP(clv_ds_cartao, FieldName("cartao"))
    TALVERY_PROP(cli_ds_referencia, FieldName("codcf"))
    TALVERY_PROP(clv_bl_dias_abastecimento, FieldName("clv_bl_dias_abastecimento"))
    TALVERY_PROP(clv_cd_qtd_dias_abastecimento, FieldName("clv_cd_qtd_dias_abastecimento"))
    TALVERY_PROP(clv_cd_inter_dias_abastecimento, FieldName("clv_cd_inter_dias_abastecimento"))
    TALVERY_PROP(cvc_cd_cliente_centro_custo, FieldName("cvc_cd_cliente_centro_custo"))
    TALVERY_PROP(clv_fl_exige_motorista, FieldName("clv_fl_exige_motorista"))
    TALVERY_PROP(clv_ds_dias_permitidos, FieldName("clv_ds_dias_abastecimento"))
    TALVERY_PROP(clv_fl_limite_litros, FieldName("clv_fl_limite_litros"))
    TALVERY_PROP(clv_fl_limite_reais, FieldName("clv_fl_limite_reais"))
    TALVERY_PROP(clv_vl_limite_gasto_litros, FieldName("clv_vl_limite_gasto_litros"))
    TALVERY_PROP(clv_vl_limite_litros, FieldName("clv_vl_limite_litros"))
    TALVERY_PROP(clv_vl_limite_gasto_reais, FieldName("clv_vl_limite_gasto_reais"))
    TALVERY_PROP(clv_vl_limite_reais, FieldName("limitecredito"))
    TALVERY_PROP(clv_ds_senha, FieldName("senha"))
    TALVERY_PROP(clv_cd_km, FieldName("km"))
    TALVERY_PROP(clv_ds_veiculo, FieldName("nome"))
    TALVERY_PROP(clv_ds_mensagem, FieldName("clv_ds_mensagem"))
    TALVERY_PROP(clv_fl_cartao_coringa, FieldName("clv_fl_cartao_coringa"))
    TALVERY_PROP(clv_fl_validakm, FieldName("clv_fl_validakm"))
    TALVERY_PROP(cvm_cd_cliente_motorista, FieldName("MOTORISTA_VINCULADO"))
    TALVERY_PROP(clv_fl_ativo)
    TALVERY_PROP(clv_bl_cartao_coringa)
    TALVERY_PROP(clv_vl_limite_disponivel_reais)
    TALVERY_PROP(clv_vl_limite_disponivel_litros)
    TALVERY_PROP(clv_bl_validakm)
    TALVERY_PROP(clv_cd_capacidade_tanque, FieldName("clv_cd_capacidade_tanque"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
