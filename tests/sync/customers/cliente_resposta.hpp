// A customer's reply as the cloud sends it: the record with every field the mapping reads, one
// row of each child list and the points, shared by the direct and the cycle tests.
#pragma once

#include <cstdint>
#include <string>

#include "json/json.hpp"

namespace talvery::sync::test {

// Builds the text of a customer reply from two JSON literals, the customer's record and its child
// lists, so that a test states only what differs from a complete reply. The builder parses the
// literals on use, lays the caller's fields over the record, wraps the record in an array and
// appends the child lists beside it. The id here is repeated by hand inside both literals, as in
// "cli_cd_cliente":10, so a change must be made in all of them. The child rows also refer to each
// other: vehicle 601 and driver 701 reappear in the vehicle-driver row.
inline constexpr int kId = 10;

// Every field the mapping reads, with values the cases below change one at a time.
inline constexpr const char* kRegistro = R"({
  "cli_cd_cliente":10,"cli_ds_referencia":"012345","cun_fl_ativo":"S",
  "cli_ds_fantasia":"Posto Amigo","cli_ds_razao_social":"Amigo Transportes Ltda",
  "cli_ds_telefone":"1133334444","cli_ds_fax":"1133335555","cli_ds_tipo_logradouro":"Rua",
  "cli_ds_logradouro":"das Flores","cli_ds_bairro":"Centro","cid_ds_cidade":"Campinas",
  "cli_ds_uf":"SP","cli_ds_cep":"13010000","cli_ds_aviso_frentista":"N","cli_ds_contato":"Maria",
  "cli_ds_inscricao_estadual":"123456789","cli_dt_contato_aniversario":"17/05/1990",
  "cli_dt_cadastro":"02/01/2020","cli_fl_emite_fatura":"S","cli_ds_celular":"11999998888",
  "cli_ds_email":"frota@amigo.com","cli_fl_emprestimo":"N","cli_fl_vei_exige_placa":"S",
  "cli_fl_vei_exige_km":"N","cli_fl_vei_exige_ordem_abast":"N","cli_fl_vei_exige_cartao":"N",
  "cli_fl_vei_exige_senha":"N","cli_fl_vei_qualquer_placa":"N","cli_fl_participa_premiacao":"S",
  "cli_cd_acumulado":7,"cli_fl_usa_credito_icms":"N","cli_fl_recebe_inf_email":"S",
  "cli_ds_cnpj_cpf":"12345678000195","cli_cd_cidade":3509502,"cli_cd_numero":"100",
  "cli_ds_complemento":"Sala 2","cli_cd_pais":1058,"cun_vl_saldo_pre_pago":0,
  "cun_vl_limite_reais":0,"cun_vl_limite_reais_disponivel":0,"cli_fl_identificado":"S",
  "cli_ds_md5":"md5-do-cliente-10","cli_fl_destaca_acresc_desconto":"N",
  "cli_ds_obs_promissoria":"","cli_fl_usa_frota":"S","cli_cd_quant_prod_distintos":0,
  "cli_cd_documentos_reinicio":0,"cli_cd_regra_preco":0,"cgc_cd_cliente_grupo":0,
  "cli_cd_plano_conta_gerencial":0,"cli_cd_documento_emissao":0,
  "cli_fl_empenho_obrigatorio":"N","cli_bl_nfe_preco_custo":false,
  "cli_bl_vende_abaixo_custo":false,"cli_bl_exige_ordem":false,"cli_bl_vei_exige_qrcode":false,
  "cli_bl_limite_filial":false,"cli_bl_emite_nfce_identif":false,
  "cli_bl_carta_frete_fin_venda":false,"cli_bl_descontar_irrf_nfe_saida":false,
  "cli_bl_emite_nfe_op_externa":false,"cli_bl_exibir_saldo_pre_pago":false,
  "cli_bl_vei_exige_foto":false,"cli_bl_vei_exige_assdigital":false,
  "cli_bl_nota_simples_fatu_auto":false,"cli_bl_segunda_via_promissoria":false,
  "cli_bl_exige_centro_custo":false,"cli_bl_agrupar_itens_nfe":false,
  "cli_bl_venda_como_despesa":false,"cli_bl_pontuar_motoristas":true,
  "cli_fl_mot_exige_motorista":"N","cli_fl_suspenso":"N","cli_ds_motivo_suspenso":"",
  "cli_fl_limite_reais":"N","cli_fl_limite_litros":"N","cli_vl_limite_reais":0,
  "cli_vl_limite_reais_disponivel":0,"cli_vl_limite_litros":0,
  "cli_vl_limite_litros_disponivel":0,"cli_fl_pessoa":"J","cun_cd_cliente_unidade_negocio":55
})";

// One row of each child list, and the points.
inline constexpr const char* kFilhos = R"({
  "CENTRO_CUSTO_CLIENTE":{"RET":0,"OBJ":[{"ccc_cd_centro_custo_cliente":501,"ccc_cd_cliente":10,
    "ccc_cd_centro_custo":3,"ccu_ds_referencia":"001"}]},
  "VEICULO":{"RET":0,"OBJ":[{"clv_cd_cliente_veiculo":601,"clv_ds_placa":"abc1234",
    "clv_fl_ativo":"S","clv_ds_senha":"senha-do-veiculo-601"}]},
  "MOTORISTA":{"RET":0,"OBJ":[{"clm_cd_cliente_motorista":701,"clm_ds_cliente_motorista":"Joao",
    "clm_ds_senha":"senha-do-motorista-701","clm_pontuacao_acumulada":4.5}],
    "BIOMETRIA":[{"bio_cd_biometria":801,"bio_ds_digital":"AAAA","bio_cd_dedo":1,"bio_cd_tipo":1,
    "bio_cd_registro":701}]},
  "VEICULO_MOTORISTA":{"RET":0,"OBJ":[{"cvm_cd_cliente_veiculo_motorist":901,
    "cvm_cd_cliente_veiculo":601,"clv_ds_placa":"ABC1234","cvm_cd_cliente_motorista":701}]},
  "CLIENTE_EMBARCACAO":{"RET":0,"OBJ":[{"cle_cd_cliente_embarcacao":1001,"cle_cd_cliente":10,
    "cle_ds_embarcacao":"Veleiro",
    "cle_ds_inscricao_capitania":"CP-1","cle_ds_inscricao_ibama":"IB-1","cle_bl_ativo":true}]},
  "VEICULO_PRODUTO":{"RET":0,"OBJ":[{"cpv_cd_cliente_veiculo_produto":1101,
    "cvp_cd_cliente_veiculo":601,"clv_ds_placa":"ABC1234","pro_cd_produto":17,
    "cli_cd_cliente":10}]},
  "PRAZO":{"RET":0,"OBJ":[{"pra_ds_referencia":"001","clp_bl_principal":true,"unidades":""}]},
  "PRODUTO_CONVENIADO":{"RET":0,"OBJ":[{"pro_ds_referencia":"000017"}]},
  "PRECO_ESPECIAL":{"RET":0,"OBJ":[{"pro_ds_referencia":"000017","pra_ds_referencia":"001",
    "ptp_fl_tipo":"V","ptp_vl_preco":5.49,"prt_ds_dias_permitidos":"1234567",
    "ptp_cd_produto_tabela":0}]},
  "CLIENTE_CENTRO_CUSTO":{"RET":0,"OBJ":[{"ccc_cd_cliente_centro_custo":1201,
    "ccc_ds_descricao":"Obras","ccc_bl_ativo":true}]},
  "SALDO_PREMIACAO":{"PCL_VL_PONTUACAO":3}
})";

// The reply: the record with `campos` set over it, then the members of `filhos`.
inline std::string resposta(const json::Value& campos = json::Value::object(),
                            const json::Value& filhos = json::parse(kFilhos)) {
    // Parsed anew on each call, so the fields one test changes never reach the reply of another.
    json::Value registro = json::parse(kRegistro);
    // Only top-level fields of the record are laid over: {"cun_fl_ativo":"N"} turns the "S" of the
    // literal into "N" and leaves the other fields alone. An empty object, the default, keeps the
    // record as written. Changing "cli_cd_cliente" here does not change the 10 held in the child
    // rows.
    for (const auto& m : campos.members()) registro.set(m.name, m.value);
    json::Value pacote = json::Value::object();
    // The braces make the zero a 64-bit integer from the start, where a bare 0 would be a plain
    // int.
    pacote.add("RET", json::Value::number(std::int64_t{0}));
    // The record travels as the single element of an array, the same shape the child lists use for
    // their rows under "OBJ".
    json::Value obj = json::Value::array();
    // The record is moved from here, so every change to it has to come before this step.
    obj.push(std::move(registro));
    pacote.add("OBJ", std::move(obj));
    // The child lists become siblings of "OBJ", not fields of the record. A caller's `filhos`
    // stands in for the whole default set and is not merged with it: passing only "VEICULO" gives
    // a reply without "MOTORISTA" or "PRAZO", and an empty object gives one with just "RET" and
    // "OBJ".
    for (const auto& m : filhos.members()) pacote.add(m.name, m.value);
    return json::write(pacote);
}

// Makes a one-member object that fits either argument of `resposta`: as `campos` it changes one
// field of the record, and as `filhos` it leaves that one list as the reply's only child. The
// value is taken by value and moved in, so a caller can hand over a temporary without a further
// copy here.
inline json::Value membro(const char* nome, json::Value valor) {
    json::Value o = json::Value::object();
    o.add(nome, std::move(valor));
    return o;
}

}  // namespace talvery::sync::test
