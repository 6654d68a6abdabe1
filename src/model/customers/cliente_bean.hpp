// TClienteBean: the full customer record of CLIENTES, the table the site's point of sale and
// back office share; beside it the customer-code width and the formatting that pads a code to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

// The declared length of clientes.cli_cod_a in the database the cycle is working on; 0 until
// DefineTamanhoCampoCliente has read it. Only the main thread touches it.
extern std::int32_t TamanhoCodigoCliente;

// The code trimmed, then padded with "0" in front or cut to its last characters so that it is
// TamanhoCodigoCliente characters long (empty while the width is 0). "0" gives the code that
// stands for no customer.
std::string FormataCodigoCliente(std::string_view codigo);

// The width whose local codes are the cloud's six-character references whole.
inline constexpr std::int32_t kLarguraCodigoReferencia = 6;

// Whether a width read from the catalogue is one a site's customer code has (5 or 6), which
// then stays for the database's connection.
constexpr bool LarguraCodigoClienteDeSite(std::int32_t largura) {
    return largura == kLarguraCodigoReferencia - 1 || largura == kLarguraCodigoReferencia;
}

// The local code of a customer's cloud reference at a customer-code width, the reference read
// as every parent's code is (persistence::codigoLido): the whole reference at width 6, its
// characters 2 to 6 at any other width.
std::string CodigoClienteDaReferencia(std::string_view referencia, std::int32_t largura);

class TClienteBean : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteBean)

    // Stores the flag, then ConsumidorFinal: true exactly for "N". Assign through it.
    void setCliFlClienteIdentificado(String value);
    // Stores the flag, then PermitePlacaDeForaDaFrota: true exactly for "S". Assign through it.
    void setPermitecarrosforafrota(String value);

    // cli_ds_cnpj when it is not empty, else cli_ds_cpf.
    String CNPJ_CPF() const;
    // The available volume, never below 0.
    Double getLimiteLiberadoLitro() const;
    Double getLimiteLiberadoPrePago() const { return cun_vl_saldo_pre_pago; }

    String cli_codigo;  // local code, the reference the cloud keeps
    Integer cli_cd_cliente = 0;  // cloud identifier; the key
    String cli_ds_bairro;
    String cli_ds_celular;
    String cli_ds_cep;
    String cli_ds_cnpj;
    String cli_ds_cpf;
    String cli_ds_email;
    String cli_ds_fantasia;
    String cli_ds_fax;
    String cli_ds_inscricao_estadual;
    String cli_ds_logradouro;
    String cli_ds_razao_social;
    String cli_ds_telefone;
    String cli_ds_cidade;
    Integer cli_cd_cidade = 0;
    String cli_ds_complemento;
    String cli_cd_numero;
    String cli_ds_uf;
    String cli_ds_rg;
    Real cli_vl_limite_disponivel = 0;
    String cli_ds_cnpj_cpf;
    String pra_ds_referencia;  // the customer's payment term
    String cli_ds_ativo;
    Double cli_vl_limite_disponivel_litro = 0;
    TDate cli_dt_suspensao;
    String cli_ds_movito_suspensao;
    String cli_fl_exige_centro_custo;
    Integer ccf_cd_codigo = 0;
    String cli_ds_aviso_frentista;
    Double cun_vl_saldo_pre_pago = 0;
    String cli_fl_cliente_identificado;
    Double cli_vl_limite = 0;
    Double cli_vl_limite_litro = 0;
    String cli_fl_exige_placa;
    String cli_fl_exige_km;
    String cli_fl_exige_ordem;
    String cli_fl_senha_obrigatoria;
    Integer cli_cd_documento_emissao = 0;
    String cli_fl_exige_cartao;
    String cli_fl_venda_como_despesa;
    String cli_fl_pontuar_motoristas;
    Double cli_vl_pontuacao_acumulada = 0;
    String permitecarrosforafrota;
    Boolean cli_bl_emite_nfce_identif = false;
    Integer cli_cd_documentos_reinicio = 0;
    Integer CodGrupoCliente = 0;
    String cli_fl_empenho_obrigatorio;
    String cli_ds_contato;
    Boolean cli_bl_vei_exige_qrcode = false;
    Integer cli_cd_quant_prod_distintos = 0;
    Boolean cli_bl_exibir_saldo_pre_pago = false;
    String cli_bl_vei_exige_assdigital;  // "S" or "N" despite its prefix
    TDateTime cli_dt_nascimento;
    TDateTime cli_dt_inclusao;
    String cli_ds_emite_nota;
    String cli_fl_permite_emprestimo;
    String cli_fl_participa_premiacao;
    Integer cli_cd_acumulado = 0;
    String cli_fl_usacreditoicms;
    String cli_fl_rec_inf_email;
    Integer cli_cd_codigopais = 0;
    String cli_ds_md5;  // digest of the cloud record
    String cli_fl_nota_simples_fatu_auto;
    String cli_fl_segunda_via_promissoria;
    Integer cli_cd_dia_suspen = 0;
    Integer cli_cd_dias_bloqautomatico = 0;
    String cli_ds_pessoa_a;
    String cli_fl_agrupar_itens_nfe;
    String cli_fl_destaca_acresc_desconto;
    String cli_ds_obs_promissoria;
    Integer cli_cd_plano_conta_gerencial = 0;  // management account
    Boolean cli_bl_vende_abaixo_custo = false;
    Boolean cli_bl_nfe_preco_custo = false;
    Boolean cli_bl_carta_frete_fin_venda = false;
    Boolean cli_bl_descontar_irrf_nfe_saida = false;
    Integer cli_cd_regra_preco = 0;
    Boolean cli_bl_mot_exige_motorista = false;
    Boolean cli_bl_emite_nfe_op_externa = false;
    Double cun_vl_limite_reais = 0;
    Double cun_vl_limite_reais_disponivel = 0;
    Boolean cli_bl_limite_filial = false;
    Boolean cli_bl_vei_exige_foto = false;
    Boolean cli_bl_exige_ordem = false;
    String cli_fl_usa_frota;
    // Not stored.
    Integer cli_cd_integracao = 0;  // the customer download's mark: 1 update, 0 insert
    String cli_ds_contato_celular;
    String cli_ds_contato_telefone;
    String cli_ds_contato_email;
    String cli_fl_pessoa;
    Integer cli_cd_inscricao_estadual = 0;
    String cli_ds_tipo_logradouro;
    String lista_prazos;
    String lista_veiculos;
    String lista_placasemmascara;
    String lista_cartao;
    Boolean ConsumidorFinal = false;            // an unidentified customer
    Boolean PermitePlacaDeForaDaFrota = false;  // plates outside the fleet are accepted
    Integer cli_cd_limite_cliente = 0;
};

}  // namespace talvery::model
