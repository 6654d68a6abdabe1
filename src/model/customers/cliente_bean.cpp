// Mapping of TClienteBean onto CLIENTES, its two flag setters, and the customer-code width.
#include "model/customers/cliente_bean.hpp"

#include <string_view>
#include <utility>

#include "core/text.hpp"
#include "core/utf8.hpp"
#include "framework/persistence/describe.hpp"
#include "framework/persistence/json_rules.hpp"
#include "model/products/codigo_produto.hpp"

namespace talvery::model {

// Fits customer codes to the width of the local table, keeps two booleans of the customer record
// in step with the text flags they come from, and maps the record onto CLIENTES.
// FormataCodigoCliente depends on the shared width held here, which must be set before it is
// called, while CodigoClienteDaReferencia takes its width as an argument. The mapping names the
// setters of the two flags, so that values assigned through them also update the booleans.
std::int32_t TamanhoCodigoCliente = 0;

// Counts characters, not bytes, so an accented letter takes one place. At width 5, " 42 " becomes
// "00042", "123456" becomes "23456", and a code of spaces alone becomes "00000".
std::string FormataCodigoCliente(std::string_view codigo) {
    const std::string_view aparado = text::trim(codigo);
    // Must come before the cast: a negative width would turn into a huge unsigned size.
    if (TamanhoCodigoCliente <= 0) return {};
    const auto largura = static_cast<std::size_t>(TamanhoCodigoCliente);
    const std::size_t caracteres = utf8::characterCount(aparado);
    // A code of exactly the width also leaves here, unchanged, so the subtraction below is at
    // least 1 and cannot wrap around.
    if (caracteres >= largura) return std::string(utf8::rightCharacters(aparado, largura));
    // One "0" per missing character: at width 6, "123" needs 6 - 3 = 3 zeros and gives "000123".
    std::string formatado(largura - caracteres, '0');
    formatado += aparado;
    return formatado;
}

// The reference goes through codigoLido at either width; only the cut differs. If that reading is
// "012345", width 6 returns it whole and width 5 gives "12345". Any width other than 6, an unread
// 0 included, takes the shorter form, so the caller must have a real width in hand.
std::string CodigoClienteDaReferencia(std::string_view referencia, std::int32_t largura) {
    const std::string lida = persistence::codigoLido(referencia);
    if (largura == kLarguraCodigoReferencia) return lida;
    return codigoProdutoDaReferencia(lida);
}

// The comparison is exact: an empty flag or a lower-case "n" leaves ConsumidorFinal false. Writing
// the field directly would leave the boolean at its former value.
void TClienteBean::setCliFlClienteIdentificado(String value) {
    cli_fl_cliente_identificado = std::move(value);
    // Compares the stored field, because value has already been moved from.
    ConsumidorFinal = cli_fl_cliente_identificado == "N";
}

// Only "S" grants the permission, so an empty or unknown flag refuses plates from outside the
// fleet.
void TClienteBean::setPermitecarrosforafrota(String value) {
    permitecarrosforafrota = std::move(value);
    PermitePlacaDeForaDaFrota = permitecarrosforafrota == "S";
}

// The CNPJ wins when both documents are filled; with both empty the result is empty.
TClienteBean::String TClienteBean::CNPJ_CPF() const {
    return cli_ds_cnpj.empty() ? cli_ds_cpf : cli_ds_cnpj;
}

// Limits the result, not the field: a stored -12.5 is returned as 0, while
// cli_vl_limite_disponivel_litro keeps -12.5 for code that reads it directly.
TClienteBean::Double TClienteBean::getLimiteLiberadoLitro() const {
    return cli_vl_limite_disponivel_litro < 0 ? 0 : cli_vl_limite_disponivel_litro;
}

// Field and column names often differ, and near twins have separate columns: cli_fl_exige_ordem is
// in exigeordem, cli_bl_exige_ordem in a column of its own name. Four limits carry ZeroIsNull(),
// but cun_vl_limite_reais and cun_vl_limite_reais_disponivel do not, so zero is not described
// alike for all limits. From cli_cd_integracao on, the properties have no FieldName because they
// are not stored; a new stored property needs one.
TALVERY_DESCRIBE(TClienteBean, TableName("CLIENTES"), KeyField("IDT"))
    TALVERY_PROP(cli_codigo, Codigo(), FieldName("cli_cod_a"))
    TALVERY_PROP(cli_cd_cliente, FieldName("IDT"))
    TALVERY_PROP(cli_ds_bairro, FieldName("bairro"))
    TALVERY_PROP(cli_ds_celular, FieldName("celular"))
    TALVERY_PROP(cli_ds_cep, FieldName("cep"))
    TALVERY_PROP(cli_ds_cnpj, FieldName("cgc"))
    TALVERY_PROP(cli_ds_cpf, FieldName("cpf"))
    TALVERY_PROP(cli_ds_email, FieldName("email"))
    TALVERY_PROP(cli_ds_fantasia, FieldName("cli_nome_a"))
    TALVERY_PROP(cli_ds_fax, FieldName("fax"))
    TALVERY_PROP(cli_ds_inscricao_estadual, FieldName("inscest"))
    TALVERY_PROP(cli_ds_logradouro, FieldName("endereco"))
    TALVERY_PROP(cli_ds_razao_social, FieldName("cli_rsocial_a"))
    TALVERY_PROP(cli_ds_telefone, FieldName("telefone"))
    TALVERY_PROP(cli_ds_cidade, FieldName("cidade"))
    TALVERY_PROP(cli_cd_cidade, FieldName("cod_cidade"))
    TALVERY_PROP(cli_ds_complemento, FieldName("cli_ds_complemento"))
    TALVERY_PROP(cli_cd_numero, FieldName("numero_endereco"))
    TALVERY_PROP(cli_ds_uf, FieldName("estado"))
    TALVERY_PROP(cli_ds_rg, FieldName("identidade"))
    TALVERY_PROP(cli_vl_limite_disponivel, ZeroIsNull(), FieldName("cli_vl_limite_disponivel"))
    TALVERY_PROP(cli_ds_cnpj_cpf, FieldName("cgccpf"))
    TALVERY_PROP(pra_ds_referencia, FieldName("codpra"))
    TALVERY_PROP(cli_ds_ativo, FieldName("ativo"))
    TALVERY_PROP(cli_vl_limite_disponivel_litro, ZeroIsNull(),
                 FieldName("cli_vl_limite_disponivel_litro"))
    TALVERY_PROP(cli_dt_suspensao, FieldName("dtsuspen"))
    TALVERY_PROP(cli_ds_movito_suspensao, FieldName("motsuspen"))
    TALVERY_PROP(cli_fl_exige_centro_custo, FieldName("cli_fl_exige_centro_custo"))
    TALVERY_PROP(ccf_cd_codigo, FieldName("ccfcodigo"))
    TALVERY_PROP(cli_ds_aviso_frentista, FieldName("avisofrentista"))
    TALVERY_PROP(cun_vl_saldo_pre_pago, FieldName("cun_vl_saldo_pre_pago"))
    TALVERY_PROP(cli_fl_cliente_identificado, Setter(&TClienteBean::setCliFlClienteIdentificado),
                 FieldName("cli_fl_cliente_identificado"))
    TALVERY_PROP(cli_vl_limite, ZeroIsNull(), FieldName("vallimc"))
    TALVERY_PROP(cli_vl_limite_litro, ZeroIsNull(), FieldName("vallimc_litros"))
    TALVERY_PROP(cli_fl_exige_placa, FieldName("exigeplaca"))
    TALVERY_PROP(cli_fl_exige_km, FieldName("exigekm"))
    TALVERY_PROP(cli_fl_exige_ordem, FieldName("exigeordem"))
    TALVERY_PROP(cli_fl_senha_obrigatoria, FieldName("senha_obrigatoria"))
    TALVERY_PROP(cli_cd_documento_emissao, FieldName("cli_cd_documento_emissao"))
    TALVERY_PROP(cli_fl_exige_cartao, FieldName("requercartao"))
    TALVERY_PROP(cli_fl_venda_como_despesa, FieldName("cli_fl_venda_como_despesa"))
    TALVERY_PROP(cli_fl_pontuar_motoristas, FieldName("cli_fl_pontuar_motoristas"))
    TALVERY_PROP(cli_vl_pontuacao_acumulada, FieldName("pontuacao_acumulada"))
    TALVERY_PROP(permitecarrosforafrota, Setter(&TClienteBean::setPermitecarrosforafrota),
                 FieldName("permitecarrosforafrota"))
    TALVERY_PROP(cli_bl_emite_nfce_identif, FieldName("cli_bl_emite_nfce_identif"))
    TALVERY_PROP(cli_cd_documentos_reinicio, FieldName("cli_cd_documentos_reinicio"))
    TALVERY_PROP(CodGrupoCliente, FieldName("codgrucli"))
    TALVERY_PROP(cli_fl_empenho_obrigatorio, FieldName("cli_fl_empenho_obrigatorio"))
    TALVERY_PROP(cli_ds_contato, FieldName("contato"))
    TALVERY_PROP(cli_bl_vei_exige_qrcode, FieldName("cli_bl_vei_exige_qrcode"))
    TALVERY_PROP(cli_cd_quant_prod_distintos, FieldName("cli_cd_quant_prod_distintos"))
    TALVERY_PROP(cli_bl_exibir_saldo_pre_pago, FieldName("cli_bl_exibir_saldo_pre_pago"))
    TALVERY_PROP(cli_bl_vei_exige_assdigital, FieldName("exigeassinatura"))
    TALVERY_PROP(cli_dt_nascimento, FieldName("DTNASC"))
    TALVERY_PROP(cli_dt_inclusao, FieldName("DTINCLU"))
    TALVERY_PROP(cli_ds_emite_nota, FieldName("EMITENOTA"))
    TALVERY_PROP(cli_fl_permite_emprestimo, FieldName("PERMITE_EMPRESTIMO"))
    TALVERY_PROP(cli_fl_participa_premiacao, FieldName("PARTICIPA_PREMIACAO"))
    TALVERY_PROP(cli_cd_acumulado, FieldName("ACUMULADO"))
    TALVERY_PROP(cli_fl_usacreditoicms, FieldName("USACREDITOICMS"))
    TALVERY_PROP(cli_fl_rec_inf_email, FieldName("REC_INF_EMAIL"))
    TALVERY_PROP(cli_cd_codigopais, FieldName("CODIGOPAIS"))
    TALVERY_PROP(cli_ds_md5, FieldName("CLI_DS_MD5"))
    TALVERY_PROP(cli_fl_nota_simples_fatu_auto, FieldName("CLI_FL_NOTA_SIMPLES_FATU_AUTO"))
    TALVERY_PROP(cli_fl_segunda_via_promissoria, FieldName("cli_fl_segunda_via_promissoria"))
    TALVERY_PROP(cli_cd_dia_suspen, FieldName("DIASUSPEN"))
    TALVERY_PROP(cli_cd_dias_bloqautomatico, FieldName("DIASBLOQAUTOMATICO"))
    TALVERY_PROP(cli_ds_pessoa_a, FieldName("cli_pessoa_a"))
    TALVERY_PROP(cli_fl_agrupar_itens_nfe, FieldName("cli_fl_agrupar_itens_nfe"))
    TALVERY_PROP(cli_fl_destaca_acresc_desconto, FieldName("cli_fl_destaca_acresc_desconto"))
    TALVERY_PROP(cli_ds_obs_promissoria, FieldName("cli_ds_obs_promissoria"))
    TALVERY_PROP(cli_cd_plano_conta_gerencial, ForeingKey(),
                 FieldName("cli_cd_plano_conta_gerencial"))
    TALVERY_PROP(cli_bl_vende_abaixo_custo, FieldName("cli_bl_vende_abaixo_custo"))
    TALVERY_PROP(cli_bl_nfe_preco_custo, FieldName("cli_bl_nfe_preco_custo"))
    TALVERY_PROP(cli_bl_carta_frete_fin_venda, FieldName("cli_bl_carta_frete_fin_venda"))
    TALVERY_PROP(cli_bl_descontar_irrf_nfe_saida, FieldName("cli_bl_descontar_irrf_nfe_saida"))
    TALVERY_PROP(cli_cd_regra_preco, FieldName("cli_cd_regra_preco"))
    TALVERY_PROP(cli_bl_mot_exige_motorista, FieldName("cli_bl_mot_exige_motorista"))
    TALVERY_PROP(cli_bl_emite_nfe_op_externa, FieldName("cli_bl_emite_nfe_op_externa"))
    TALVERY_PROP(cun_vl_limite_reais, FieldName("cun_vl_limite_reais"))
    TALVERY_PROP(cun_vl_limite_reais_disponivel, FieldName("cun_vl_limite_reais_disponivel"))
    TALVERY_PROP(cli_bl_limite_filial, FieldName("cli_bl_limite_filial"))
    TALVERY_PROP(cli_bl_vei_exige_foto, FieldName("cli_bl_vei_exige_foto"))
    TALVERY_PROP(cli_bl_exige_ordem, FieldName("cli_bl_exige_ordem"))
    TALVERY_PROP(cli_fl_usa_frota, FieldName("cli_fl_usa_frota"))
    TALVERY_PROP(cli_cd_integracao)
    TALVERY_PROP(cli_ds_contato_celular)
    TALVERY_PROP(cli_ds_contato_telefone)
    TALVERY_PROP(cli_ds_contato_email)
    TALVERY_PROP(cli_fl_pessoa)
    TALVERY_PROP(cli_cd_inscricao_estadual)
    TALVERY_PROP(cli_ds_tipo_logradouro)
    TALVERY_PROP(lista_prazos)
    TALVERY_PROP(lista_veiculos)
    TALVERY_PROP(lista_placasemmascara)
    TALVERY_PROP(lista_cartao)
    TALVERY_PROP(ConsumidorFinal)
    TALVERY_PROP(PermitePlacaDeForaDaFrota)
    TALVERY_PROP(cli_cd_limite_cliente)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
