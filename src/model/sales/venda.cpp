// Mapping of TVenda onto PEDIDO (key CODI, the sale's local code), the cancelled-flag setter
// and the model lookup.
#include "model/sales/venda.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "framework/persistence/describe.hpp"
#include "service/utils/utils.hpp"

namespace talvery::model {

namespace {

constexpr std::string_view kCanceladaPdv = "X";  // the point of sale's mark
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

utils::Variant ordinal(TModeloVenda m) { return static_cast<std::int64_t>(m); }

// The model codes in the order the lookup walks them, and their models at the same positions;
// without a match the lookup gives the first model, so an unknown code is an ECF sale.
const std::array<std::string, 6> kCodigosModelo = {"02", "2D", "55", "59", "65", "SE"};
const std::array<utils::Variant, 6> kModelos = {
    ordinal(TModeloVenda::teEcf), ordinal(TModeloVenda::te2D),   ordinal(TModeloVenda::teNfe),
    ordinal(TModeloVenda::teSat), ordinal(TModeloVenda::teNfce), ordinal(TModeloVenda::teRPS)};

}  // namespace

void TVenda::setVenFlCancelada(String value) {
    ven_fl_cancelada = String(value == kCanceladaPdv || value == kSim ? kSim : kNao);
}

TModeloVenda TVenda::Modelo() const {
    bool encontrado = false;
    const utils::Variant v =
        utils::DeParaTexto(encontrado, ven_ds_modelo, kCodigosModelo, kModelos);
    return static_cast<TModeloVenda>(std::get<std::int64_t>(v));
}

TALVERY_DESCRIBE(TVenda, TableName("PEDIDO"), KeyField("CODI"))
    TALVERY_PROP(ven_cd_venda, FieldName("VEN_CD_VENDA"))
    TALVERY_PROP(ven_ds_referencia, FieldName("CODI"))
    TALVERY_PROP(ven_vl_venda, FieldName("VALORTOTAL"))
    TALVERY_PROP(ven_cd_km, FieldName("KM"))
    TALVERY_PROP(ven_vl_horimetro, FieldName("ven_vl_horimetro"))
    TALVERY_PROP(ven_tm_venda, FieldName("HSMOV"))
    TALVERY_PROP(ven_dt_fiscal, FieldName("DTFISCAL"))
    TALVERY_PROP(ven_ds_ordem_abastecimento, FieldName("ORDEMABASTECIMENTO"))
    TALVERY_PROP(ven_fl_cancelada, Setter(&TVenda::setVenFlCancelada), FieldName("SITU"))
    TALVERY_PROP(ven_ds_placa, FieldName("PLACA"))
    TALVERY_PROP(ven_ds_cupom, FieldName("CUPOM"))
    TALVERY_PROP(fun_ds_referencia, FieldName("VENDEDOR"))
    TALVERY_PROP(ecf_cd_referencia, FieldName("IDECF"))
    TALVERY_PROP(cli_ds_referencia, FieldName("CLIE"))
    TALVERY_PROP(ven_ds_turno, FieldName("TURNO"))
    TALVERY_PROP(ven_ds_pdv, FieldName("PDV"))
    TALVERY_PROP(ven_dt_movimento, FieldName("DTEM"))
    TALVERY_PROP(ven_cd_desconto_fidelidade, FieldName("PED_CD_DESCONTO_FIDELIDADE"))
    TALVERY_PROP(ven_fl_tipo, FieldName("INTEGRACAOWEB"))
    TALVERY_PROP(ven_fl_situ_fiscal, FieldName("SITUFISCAL"))
    TALVERY_PROP(ven_ds_prazo, FieldName("FORMAPG"))
    TALVERY_PROP(vmo_cd_motorista, FieldName("CODIGO_MOTORISTA"))
    TALVERY_PROP(ven_ds_modelo, FieldName("VEN_DS_MODELO"))
    TALVERY_PROP(ven_ds_cartao, FieldName("VEN_DS_CARTAO"))
    TALVERY_PROP(ven_tx_observacao, FieldName("VEN_TX_OBSERVACAO"))
    TALVERY_PROP(ven_ts_venda, FieldName("VEN_TS_VENDA"))
    TALVERY_PROP(ven_cd_nota_saida, FieldName("VEN_CD_NOTA_SAIDA"))
    TALVERY_PROP(ven_cd_pdv_gerou_venda, FieldName("VEN_CD_PDV_GEROU_VENDA"))
    TALVERY_PROP(ven_cd_sinaliza_acres_desc, FieldName("VEN_CD_SINALIZA_ACRES_DESC"))
    TALVERY_PROP(voa_cd_ordem_abastecimento, FieldName("voa_cd_ordem_abastecimento"))
    TALVERY_PROP(ven_ds_uuid_motorista, FieldName("ven_ds_uuid_motorista"))
    TALVERY_PROP(lcm_ds_cupom, FieldName("lcm_ds_cupom"))
    TALVERY_PROP(ven_cd_km_troca_oleo, FieldName("ven_cd_km_troca_oleo"))
    TALVERY_PROP(ven_dt_troca_oleo, FieldName("ven_dt_troca_oleo"))
    TALVERY_PROP(ven_ds_nsu_origem_kmv, FieldName("ven_ds_nsu_origem_kmv"))
    TALVERY_PROP(ven_ds_nsu_kmv, FieldName("ven_ds_nsu_kmv"))
    TALVERY_PROP(ven_ds_cpf_kmv, FieldName("ven_ds_cpf_kmv"))
    TALVERY_PROP(ven_bl_gerar_cashback, FieldName("ven_bl_gerar_cashback"))
    TALVERY_PROP(ven_js_atendimento_jetoil, FieldName("ven_js_atendimento_jetoil"))
    TALVERY_PROP(ven_cd_funcionario)
    TALVERY_PROP(ven_cd_ecf)
    TALVERY_PROP(ven_cd_cliente)
    TALVERY_PROP(ven_cd_caixa)
    TALVERY_PROP(vmo_ds_motorista)
    TALVERY_PROP(ven_cd_registro, FieldName("ven_cd_registro"))
    TALVERY_PROP(ven_ds_uuid, FieldName("ven_ds_uuid"))
    TALVERY_PROP(ven_vl_iss, FieldName("ven_vl_iss"))
    TALVERY_PROP(ven_ds_codigo_posto_aki, FieldName("ven_ds_codigo_posto_aki"))
    TALVERY_PROP(ven_ds_servidor_posto_aki, FieldName("ven_ds_servidor_posto_aki"))
    TALVERY_PROP(ven_js_validacao_voucher, FieldName("ven_js_validacao_voucher"))
    TALVERY_PROP(ven_ds_identificacao_fidelidade, FieldName("ven_ds_identificacao_fidelidade"))
    TALVERY_PROP(ven_tx_motivo_cancelamento, FieldName("ven_tx_motivo_cancelamento"))
    TALVERY_PROP(ven_vl_desconto_final, FieldName("ven_vl_desconto_final"))
    TALVERY_PROP(ven_vl_acrescimo_final, FieldName("ven_vl_acrescimo_final"))
    TALVERY_PROP(ven_cd_delivery_venda, FieldName("ven_cd_delivery_venda"))
    TALVERY_PROP(ven_ds_voucher_novenovepop, FieldName("ven_ds_voucher_novenovepop"))
    TALVERY_PROP(vmp_ds_id_transacao, FieldName("vmp_ds_id_transacao"))
    TALVERY_PROP(ven_ds_transacao_poshcash, FieldName("ven_ds_transacao_poshcash"))
    TALVERY_PROP(vmp_ds_id_transacao_cancelada, FieldName("vmp_ds_id_transacao_cancelada"))
    TALVERY_PROP(ven_ds_transacao_premmia, FieldName("ven_ds_transacao_premmia"))
    TALVERY_PROP(ven_js_pro_frotas, FieldName("ven_js_pro_frotas"))
    TALVERY_PROP(ven_vl_pontos_premmia, FieldName("ven_vl_pontos_premmia"))
    TALVERY_PROP(venda_resgate_pontos, FieldName("venda_resgate_pontos"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
