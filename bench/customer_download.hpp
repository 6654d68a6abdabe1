// What the benchmarks of the customer download share: the cloud's reply for a customer, with its
// vehicles, drivers, term links and agreed products; and a hand-written download of it, a reading
// of the reply with nlohmann::json and raw libpq doing the same writes, with the lookups a
// straightforward download makes, in one transaction per customer.
#pragma once

#include <libpq-fe.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database/connection.hpp"
#include "raw_libpq.hpp"

namespace talvery::bench::cliente {

// The downloaded customers' cloud identifiers start here, above any the site holds already.
constexpr int kPrimeiroId = 100'001;
// The reply's arrays, the fixed placeholder rows of the prepared list inserts and the totals in
// completo() all use these counts. Five vehicles of 9 values make 45 parameters, so a reply with
// four vehicles would not fit the statement.
constexpr int kVeiculos = 5;
constexpr int kMotoristas = 5;
constexpr int kPrazos = 3;
// Agreed products are inserted one at a time, so this count fixes no placeholder list, but
// completo() still multiplies by it.
constexpr int kConveniados = 2;
constexpr const char* kRota = "CLIENTE/CONSULTAR_PDV";

using Json = nlohmann::json;

// The site schema's indexes of the children read and deleted by the customer's code (vehicles,
// drivers, term links and agreed products) and of the drivers read by their cloud identifier
// (those the site owns stay).
inline const std::initializer_list<std::string_view> kIndicesDosFilhos = {
    "idx_agregado_codcf", "idx_cliente_motorista_codigo_cliente", "idx_clientes_prazo_cliente",
    "idx_clientes_produtos_cliente", "idx_cliente_motorista_idt"};

// The first customer, 100001, gets number 1 and so "900001". The leading digit is the one
// gravarReferencia() cuts off when the site's code column is not six wide.
inline std::string referencia(int id) { return "9" + padded(id - kPrimeiroId + 1, 5); }

// The reply of one customer, as the cloud sends it; its agreed products are among products 1 to
// `produtos` of the site.
inline std::string resposta(int id, int produtos) {
    // These values steer the branches of valoresCliente(): "J" fills cgc and leaves cpf null, the
    // limit in reais is on and keeps 5000 and 3200, the litre limit is off and both its columns
    // become null, and a customer not suspended gets no suspension date or reason.
    Json r = {{"cli_cd_cliente", id},
              {"cli_ds_referencia", referencia(id)},
              {"cun_fl_ativo", "S"},
              {"cli_ds_fantasia", "Cliente " + std::to_string(id)},
              {"cli_ds_razao_social", "Transportes " + std::to_string(id) + " Ltda"},
              {"cli_ds_telefone", "1133334444"},
              {"cli_ds_fax", ""},
              {"cli_ds_tipo_logradouro", "Avenida"},
              {"cli_ds_logradouro", "Brasil"},
              {"cli_ds_bairro", "Centro"},
              {"cid_ds_cidade", "Campinas"},
              {"cli_ds_uf", "SP"},
              {"cli_ds_cep", "13010000"},
              {"cli_ds_aviso_frentista", "N"},
              {"cli_ds_contato", "Maria"},
              {"cli_ds_inscricao_estadual", "123456789"},
              {"cli_dt_contato_aniversario", "17/05/1990"},
              {"cli_dt_cadastro", "02/01/2020"},
              {"cli_fl_emite_fatura", "S"},
              {"cli_ds_celular", "11999998888"},
              {"cli_ds_email", "frota@cliente.com"},
              {"cli_fl_emprestimo", "N"},
              {"cli_fl_vei_exige_placa", "S"},
              {"cli_fl_vei_exige_km", "N"},
              {"cli_fl_vei_exige_ordem_abast", "N"},
              {"cli_fl_vei_exige_cartao", "N"},
              {"cli_fl_vei_exige_senha", "S"},
              {"cli_fl_vei_qualquer_placa", "N"},
              {"cli_fl_participa_premiacao", "S"},
              {"cli_cd_acumulado", 0},
              {"cli_fl_usa_credito_icms", "N"},
              {"cli_fl_recebe_inf_email", "S"},
              {"cli_ds_cnpj_cpf", "12345678000195"},
              {"cli_cd_cidade", 3509502},
              {"cli_cd_numero", "100"},
              {"cli_ds_complemento", ""},
              {"cli_cd_pais", 1058},
              {"cun_vl_saldo_pre_pago", 0},
              {"cun_vl_limite_reais", 0},
              {"cun_vl_limite_reais_disponivel", 0},
              {"cli_fl_identificado", "S"},
              {"cli_ds_md5", "md5-" + std::to_string(id)},
              {"cli_fl_destaca_acresc_desconto", "N"},
              {"cli_ds_obs_promissoria", ""},
              {"cli_fl_usa_frota", "S"},
              {"cli_cd_quant_prod_distintos", 0},
              {"cli_cd_documentos_reinicio", 0},
              {"cli_cd_regra_preco", 0},
              {"cgc_cd_cliente_grupo", 0},
              {"cli_cd_plano_conta_gerencial", 0},
              {"cli_cd_documento_emissao", 0},
              {"cli_fl_empenho_obrigatorio", "N"},
              {"cli_bl_nfe_preco_custo", false},
              {"cli_bl_vende_abaixo_custo", false},
              {"cli_bl_exige_ordem", false},
              {"cli_bl_vei_exige_qrcode", false},
              {"cli_bl_limite_filial", false},
              {"cli_bl_emite_nfce_identif", false},
              {"cli_bl_carta_frete_fin_venda", false},
              {"cli_bl_descontar_irrf_nfe_saida", false},
              {"cli_bl_emite_nfe_op_externa", false},
              {"cli_bl_exibir_saldo_pre_pago", false},
              {"cli_bl_vei_exige_foto", false},
              {"cli_bl_vei_exige_assdigital", false},
              {"cli_bl_nota_simples_fatu_auto", false},
              {"cli_bl_segunda_via_promissoria", false},
              {"cli_bl_exige_centro_custo", false},
              {"cli_bl_agrupar_itens_nfe", false},
              {"cli_bl_venda_como_despesa", false},
              {"cli_bl_pontuar_motoristas", true},
              {"cli_fl_mot_exige_motorista", "N"},
              {"cli_fl_suspenso", "N"},
              {"cli_ds_motivo_suspenso", ""},
              {"cli_fl_limite_reais", "S"},
              {"cli_vl_limite_reais", 5000},
              {"cli_vl_limite_reais_disponivel", 3200},
              {"cli_fl_limite_litros", "N"},
              {"cli_vl_limite_litros", 0},
              {"cli_vl_limite_litros_disponivel", 0},
              {"cli_fl_pessoa", "J"},
              {"cun_cd_cliente_unidade_negocio", id}};
    Json veiculos = Json::array();
    for (int v = 0; v < kVeiculos; ++v) {
        // Ten identifiers are set aside per customer: 100001 has vehicles 1000010 to 1000014, so
        // more than ten vehicles would run into the next customer's. For the plate, 100001 % 9000
        // is 1001, giving ABC1001 to ABC1005; the largest number, 8999 + 4, still has four digits.
        // Neighbouring customers share some plates.
        veiculos.push_back({{"clv_cd_cliente_veiculo", id * 10 + v},
                            {"clv_ds_placa", "ABC" + padded(id % 9000 + v, 4)},
                            {"clv_fl_ativo", "S"},
                            {"clv_ds_senha", "senha"},
                            {"clv_bl_validakm", v % 2 == 0},
                            {"clv_fl_limite_reais", "S"},
                            {"clv_vl_limite_disponivel_reais", 800}});
    }
    Json motoristas = Json::array();
    for (int m = 0; m < kMotoristas; ++m) {
        // Numbered like the vehicles, ten to a customer; the same numbers may occur in both lists
        // because they go to different tables.
        motoristas.push_back({{"clm_cd_cliente_motorista", id * 10 + m},
                              {"clm_ds_cliente_motorista", "Motorista " + std::to_string(m)},
                              {"clm_ds_cpf", "12345678909"},
                              {"clm_ds_senha", "1234"},
                              {"clm_pontuacao_acumulada", 10}});
    }
    Json prazos = Json::array();
    for (int p = 0; p < kPrazos; ++p) {
        // Terms 001 to 003, the first being the principal one. Only the third names units;
        // gravarReferencia() does not read that field.
        prazos.push_back({{"pra_ds_referencia", padded(p + 1, 3)},
                          {"clp_bl_principal", p == 0},
                          {"unidades", p == 2 ? "1,2" : ""}});
    }
    Json conveniados = Json::array();
    for (int c = 0; c < kConveniados; ++c) {
        // The remainder plus 1 stays within 1 to `produtos`, which must be above 0. For customer
        // 100001 and 200 products, 700007 % 200 + 1 is 8, so the references are "000008" and
        // "000009". With a single product both would be the same one.
        conveniados.push_back(
            {{"pro_ds_referencia", "0" + padded((id * 7 + c) % produtos + 1, 5)}});
    }
    // OBJ is a list even for one customer, and Json::array keeps it so; the reader takes element
    // 0. The child lists each carry a RET and OBJ of their own, while the points balance is a
    // plain object.
    Json pacote = {{"RET", 0},
                   {"OBJ", Json::array({r})},
                   {"VEICULO", {{"RET", 0}, {"OBJ", veiculos}}},
                   {"MOTORISTA", {{"RET", 0}, {"OBJ", motoristas}}},
                   {"PRAZO", {{"RET", 0}, {"OBJ", prazos}}},
                   {"PRODUTO_CONVENIADO", {{"RET", 0}, {"OBJ", conveniados}}},
                   {"SALDO_PREMIACAO", {{"PCL_VL_PONTUACAO", 12.5}}}};
    return pacote.dump();
}

using Valores = std::vector<std::optional<std::string>>;

// For statements whose rows the caller does not need. The result is still received and freed, so a
// select run this way keeps its cost.
inline void executar(PGconn* pg, const char* nome, const Valores& valores) {
    PQclear(runPrepared(pg, nome, valores));
}

// A missing field and a JSON null both give empty text. Strings are taken bare, since dump() would
// keep their quotes; other values are dumped, so 3509502 gives "3509502" and true gives "true".
inline std::string texto(const Json& j, const char* campo) {
    const auto it = j.find(campo);
    if (it == j.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
// Empty text becomes SQL NULL, so the reply's empty cli_ds_fax is stored as null and not as an
// empty string.
inline std::optional<std::string> textoOuNulo(const Json& j, const char* campo) {
    std::string t = texto(j, campo);
    if (t.empty()) return std::nullopt;
    return t;
}
// For flag columns holding S or N. A missing key counts as false, but a key holding something
// other than a boolean, null included, makes value() throw.
inline std::string sn(const Json& j, const char* campo) {
    return j.value(campo, false) ? "S" : "N";
}
// The same reading as sn(), for the columns that take true or false.
inline std::string booleano(const Json& j, const char* campo) {
    return j.value(campo, false) ? "true" : "false";
}
// dd/mm/yyyy as ISO.
inline std::optional<std::string> data(const Json& j, const char* campo) {
    // "17/05/1990" becomes "1990-05-17": the year from position 6, the month from 3, the day from
    // 0. Text of another length, empty text included, gives null.
    const std::string t = texto(j, campo);
    if (t.size() != 10) return std::nullopt;
    return t.substr(6, 4) + "-" + t.substr(3, 2) + "-" + t.substr(0, 2);
}

// The customer columns the mapping writes, in the order of the values below.
inline constexpr const char* kColunasCliente =
    "ativo, cli_cod_a, cli_nome_a, cli_rsocial_a, telefone, fax, endereco, bairro, cidade, "
    "estado, cep, avisofrentista, contato, inscest, dtnasc, dtinclu, emitenota, celular, email, "
    "permite_emprestimo, exigeplaca, exigekm, exigeordem, requercartao, senha_obrigatoria, "
    "permitecarrosforafrota, participa_premiacao, acumulado, usacreditoicms, rec_inf_email, "
    "cgccpf, cod_cidade, numero_endereco, cli_ds_complemento, codigopais, idt, "
    "cun_vl_saldo_pre_pago, cun_vl_limite_reais, cun_vl_limite_reais_disponivel, "
    "cli_fl_cliente_identificado, cli_ds_md5, cli_fl_destaca_acresc_desconto, "
    "cli_ds_obs_promissoria, cli_fl_usa_frota, cli_cd_quant_prod_distintos, "
    "cli_cd_documentos_reinicio, cli_cd_regra_preco, codgrucli, cli_cd_plano_conta_gerencial, "
    "cli_cd_documento_emissao, cli_fl_empenho_obrigatorio, cli_bl_nfe_preco_custo, "
    "cli_bl_vende_abaixo_custo, cli_bl_exige_ordem, cli_bl_vei_exige_qrcode, "
    "cli_bl_limite_filial, cli_bl_emite_nfce_identif, cli_bl_carta_frete_fin_venda, "
    "cli_bl_descontar_irrf_nfe_saida, cli_bl_emite_nfe_op_externa, "
    "cli_bl_exibir_saldo_pre_pago, cli_bl_vei_exige_foto, exigeassinatura, "
    "cli_fl_nota_simples_fatu_auto, cli_fl_segunda_via_promissoria, cli_fl_exige_centro_custo, "
    "cli_fl_agrupar_itens_nfe, cli_fl_venda_como_despesa, cli_fl_pontuar_motoristas, "
    "cli_bl_mot_exige_motorista, diasuspen, diasbloqautomatico, dtsuspen, motsuspen, vallimc, "
    "cli_vl_limite_disponivel, vallimc_litros, cli_vl_limite_disponivel_litro, cli_pessoa_a, "
    "cpf, cgc, pontuacao_acumulada";
// Must equal both the number of names in kColunasCliente and the number of values valoresCliente()
// returns; a column added to one needs adding to all three.
inline constexpr int kValoresCliente = 82;

// The parameters of insere_cliente, bound by position alone: a value moved here without its column
// name would be written to another column. `codigo` is the customer code as already cut to the
// site's width, and `pontos` comes from outside the customer object.
inline Valores valoresCliente(const Json& r, const std::string& codigo, double pontos) {
    const bool fisica = texto(r, "cli_fl_pessoa") == "F";
    const bool reais = texto(r, "cli_fl_limite_reais") == "S";
    const bool litros = texto(r, "cli_fl_limite_litros") == "S";
    // Cuts text to at most n bytes; shorter text passes whole. Its result is a plain string, so an
    // empty field handled this way is sent as empty text and not as null.
    const auto corte = [](std::string t, std::size_t n) { return t.substr(0, n); };
    // A limit is null when its flag is off, or when the amount is empty or "0". With the reply's
    // values 5000 and 3200 pass, and the litre limits become null through the flag alone.
    const auto ouZero = [](bool sim, const std::string& t) -> std::optional<std::string> {
        if (!sim || t.empty() || t == "0") return std::nullopt;
        return t;
    };
    // Values below 1 mean no account and are stored as null, as happens with the reply's 0.
    const int plano = r.value("cli_cd_plano_conta_gerencial", 0);
    // Fields read with texto() alone are sent as empty text, not null, when the reply lacks them,
    // so numeric ones such as cli_cd_cidade have to be present.
    return {textoOuNulo(r, "cun_fl_ativo"),
            codigo,
            textoOuNulo(r, "cli_ds_fantasia"),
            textoOuNulo(r, "cli_ds_razao_social"),
            textoOuNulo(r, "cli_ds_telefone"),
            textoOuNulo(r, "cli_ds_fax"),
            corte(texto(r, "cli_ds_tipo_logradouro") + " " + texto(r, "cli_ds_logradouro"), 35),
            corte(texto(r, "cli_ds_bairro"), 20),
            corte(texto(r, "cid_ds_cidade"), 20),
            textoOuNulo(r, "cli_ds_uf"),
            textoOuNulo(r, "cli_ds_cep"),
            textoOuNulo(r, "cli_ds_aviso_frentista"),
            corte(texto(r, "cli_ds_contato"), 35),
            textoOuNulo(r, "cli_ds_inscricao_estadual"),
            data(r, "cli_dt_contato_aniversario"),
            data(r, "cli_dt_cadastro"),
            textoOuNulo(r, "cli_fl_emite_fatura"),
            textoOuNulo(r, "cli_ds_celular"),
            textoOuNulo(r, "cli_ds_email"),
            textoOuNulo(r, "cli_fl_emprestimo"),
            textoOuNulo(r, "cli_fl_vei_exige_placa"),
            textoOuNulo(r, "cli_fl_vei_exige_km"),
            textoOuNulo(r, "cli_fl_vei_exige_ordem_abast"),
            textoOuNulo(r, "cli_fl_vei_exige_cartao"),
            textoOuNulo(r, "cli_fl_vei_exige_senha"),
            textoOuNulo(r, "cli_fl_vei_qualquer_placa"),
            textoOuNulo(r, "cli_fl_participa_premiacao"),
            texto(r, "cli_cd_acumulado"),
            textoOuNulo(r, "cli_fl_usa_credito_icms"),
            textoOuNulo(r, "cli_fl_recebe_inf_email"),
            textoOuNulo(r, "cli_ds_cnpj_cpf"),
            texto(r, "cli_cd_cidade"),
            textoOuNulo(r, "cli_cd_numero"),
            textoOuNulo(r, "cli_ds_complemento"),
            texto(r, "cli_cd_pais"),
            texto(r, "cli_cd_cliente"),
            texto(r, "cun_vl_saldo_pre_pago"),
            texto(r, "cun_vl_limite_reais"),
            texto(r, "cun_vl_limite_reais_disponivel"),
            textoOuNulo(r, "cli_fl_identificado"),
            textoOuNulo(r, "cli_ds_md5"),
            textoOuNulo(r, "cli_fl_destaca_acresc_desconto"),
            textoOuNulo(r, "cli_ds_obs_promissoria"),
            textoOuNulo(r, "cli_fl_usa_frota"),
            texto(r, "cli_cd_quant_prod_distintos"),
            texto(r, "cli_cd_documentos_reinicio"),
            texto(r, "cli_cd_regra_preco"),
            texto(r, "cgc_cd_cliente_grupo"),
            plano < 1 ? std::nullopt : std::optional<std::string>(std::to_string(plano)),
            texto(r, "cli_cd_documento_emissao"),
            textoOuNulo(r, "cli_fl_empenho_obrigatorio"),
            booleano(r, "cli_bl_nfe_preco_custo"),
            booleano(r, "cli_bl_vende_abaixo_custo"),
            booleano(r, "cli_bl_exige_ordem"),
            booleano(r, "cli_bl_vei_exige_qrcode"),
            booleano(r, "cli_bl_limite_filial"),
            booleano(r, "cli_bl_emite_nfce_identif"),
            booleano(r, "cli_bl_carta_frete_fin_venda"),
            booleano(r, "cli_bl_descontar_irrf_nfe_saida"),
            booleano(r, "cli_bl_emite_nfe_op_externa"),
            booleano(r, "cli_bl_exibir_saldo_pre_pago"),
            booleano(r, "cli_bl_vei_exige_foto"),
            sn(r, "cli_bl_vei_exige_assdigital"),
            sn(r, "cli_bl_nota_simples_fatu_auto"),
            sn(r, "cli_bl_segunda_via_promissoria"),
            sn(r, "cli_bl_exige_centro_custo"),
            sn(r, "cli_bl_agrupar_itens_nfe"),
            sn(r, "cli_bl_venda_como_despesa"),
            sn(r, "cli_bl_pontuar_motoristas"),
            texto(r, "cli_fl_mot_exige_motorista") == "S" ? "true" : "false",
            "0",
            "0",
            texto(r, "cli_fl_suspenso") == "S" ? std::optional<std::string>("2014-06-20")
                                               : std::nullopt,
            texto(r, "cli_fl_suspenso") == "S" ? textoOuNulo(r, "cli_ds_motivo_suspenso")
                                               : std::nullopt,
            ouZero(reais, texto(r, "cli_vl_limite_reais")),
            ouZero(reais, texto(r, "cli_vl_limite_reais_disponivel")),
            ouZero(litros, texto(r, "cli_vl_limite_litros")),
            ouZero(litros, texto(r, "cli_vl_limite_litros_disponivel")),
            fisica ? "FÍSICA" : "JURÍDICA",
            fisica ? textoOuNulo(r, "cli_ds_cnpj_cpf") : std::nullopt,
            fisica ? std::nullopt : textoOuNulo(r, "cli_ds_cnpj_cpf"),
            std::to_string(pontos)};
}

// Run once on a connection before the first gravarReferencia(). The names belong to the database
// session, so preparing them a second time fails unless desalocarReferencia() has run in between.
inline void prepararReferencia(PGconn* pg) {
    prepare(pg, "le_cliente", "select * from clientes where idt = $1");
    // Asks the catalogue how wide the customer code column is; gravarReferencia() chooses between
    // the six-character and the shortened code by the answer.
    prepare(pg, "largura",
            "select character_maximum_length from information_schema.columns where "
            "table_name = 'clientes' and column_name = 'cli_cod_a'");
    prepare(pg, "existe", "select exists (select 1 from clientes where cli_cod_a = $1)");
    // One row of 82 parameters, in the order of the column list.
    prepare(pg, "insere_cliente",
            std::string("insert into clientes (") + kColunasCliente + ") values " +
                rowPlaceholders(1, kValoresCliente));
    prepare(pg, "apaga_ccc", "delete from centro_custo_cliente where ccc_cd_cliente = $1");
    prepare(pg, "apaga_veiculos", "delete from agregado where codcf = $1");
    // All of a customer's vehicles go in with one statement of 5 rows by 9 columns, so exactly 45
    // values must be bound on each run.
    prepare(pg, "insere_veiculos",
            "insert into agregado (clv_cd_cliente_veiculo, agregado, codcf, senha, "
            "clv_fl_cartao_coringa, clv_fl_validakm, clv_fl_limite_reais, "
            "clv_vl_limite_gasto_reais, clv_vl_limite_gasto_litros) values " +
                rowPlaceholders(kVeiculos, 9));
    // Finds the biometria rows through the customer's drivers, so it has to run while those
    // drivers are still stored.
    prepare(pg, "apaga_digitais_motoristas",
            "delete from biometria where bio_cd_registro in (select idt from cliente_motorista "
            "where codigo_cliente = $1)");
    prepare(pg, "apaga_motoristas", "delete from cliente_motorista where codigo_cliente = $1");
    // Also 5 rows by 9 columns, bound as one flat list of 45 values.
    prepare(pg, "insere_motoristas",
            "insert into cliente_motorista (idt, nome, cpf, clm_ds_senha, codigo_cliente, "
            "codigo_motorista, clm_pontuacao_acumulada, clm_fl_exige_biometria, "
            "clm_ds_integracaoweb) values " +
                rowPlaceholders(kMotoristas, 9));
    // Takes the cloud identifier, not the code: it goes through clientes to the code and from
    // there to the drivers, so it finds nothing unless the customer's row is already stored.
    prepare(pg, "apaga_digitais",
            "delete from biometria where bio_cd_tipo = 1 and bio_cd_registro in (select "
            "idt from cliente_motorista where codigo_cliente in (select cli_cod_a from clientes "
            "where idt = $1))");
    prepare(pg, "apaga_veiculo_motorista",
            "delete from cliente_veiculo_motorista where cvm_ds_cliente_referencia = $1");
    // The child tables are keyed in two ways. This one, centro_custo_cliente and
    // cliente_centro_custo take the cloud identifier, the others the customer code, and the caller
    // has to bind the matching one.
    prepare(pg, "apaga_embarcacoes", "delete from cliente_embarcacao where cle_cd_cliente = $1");
    prepare(pg, "apaga_veiculo_produto",
            "delete from cliente_veiculo_produto where cvp_ds_cliente_referencia = $1");
    prepare(pg, "apaga_prazos", "delete from clientes_prazo where cliente = $1");
    // Three rows of three columns, so 9 values on each run.
    prepare(pg, "insere_prazos",
            "insert into clientes_prazo (cliente, codpra, padrao) values " +
                rowPlaceholders(kPrazos, 3));
    prepare(pg, "apaga_conveniados", "delete from clientes_produtos where cliente = $1");
    prepare(pg, "produto", "select idt from produtos where codpro = $1");
    prepare(pg, "insere_conveniado",
            "insert into clientes_produtos (codpro, cliente) values ($1, $2)");
    prepare(pg, "apaga_precos", "delete from preco_especial_individual where codcli = $1");
    prepare(pg, "apaga_centros", "delete from cliente_centro_custo where ccc_cd_cliente = $1");
}

// One customer as a hand-written download would store it.
inline void gravarReferencia(PGconn* pg, const std::string& corpo) {
    // Parsing and the reads of the customer and its points come before the transaction starts, so
    // a malformed body throws without having opened one.
    const Json pacote = Json::parse(corpo);
    const Json& r = pacote.at("OBJ").at(0);
    const std::string id = texto(r, "cli_cd_cliente");
    const double pontos = pacote.at("SALDO_PREMIACAO").at("PCL_VL_PONTUACAO").get<double>();
    // All statements up to the commit form one transaction, so a customer and its children become
    // visible to other sessions together.
    PQclear(PQexec(pg, "begin isolation level read committed"));
    executar(pg, "le_cliente", {id});
    PGresult* l = runPrepared(pg, "largura", {});
    // The width arrives as text. A column without a declared length gives an empty value, which
    // counts as not six.
    const bool seis = std::string(PQgetvalue(l, 0, 0)) == "6";
    PQclear(l);
    const std::string ref = texto(r, "cli_ds_referencia");
    // "900001" is kept whole in a six-wide column and becomes "00001" otherwise. The reference
    // must not be empty, since substr(1) throws on an empty string.
    const std::string codigo = seis ? ref : ref.substr(1);
    // The answer is not used and the insert follows regardless, so the customer must not be stored
    // yet; esvaziar() brings the table to that state between runs.
    executar(pg, "existe", {codigo});
    executar(pg, "insere_cliente", valoresCliente(r, codigo, pontos));
    executar(pg, "apaga_ccc", {id});
    executar(pg, "apaga_veiculos", {codigo});
    // A flat list, vehicle after vehicle, that must end with the 45 values insere_veiculos
    // expects.
    Valores v;
    for (const Json& x : pacote.at("VEICULO").at("OBJ")) {
        const bool limite = texto(x, "clv_fl_limite_reais") == "S";
        // Nine values in the column order of insere_veiculos. The limit in reais is bound only
        // when its flag is "S", 800 in this reply, and is "0" otherwise; the litre limit is always
        // "0".
        v.insert(v.end(), {texto(x, "clv_cd_cliente_veiculo"), texto(x, "clv_ds_placa"), codigo,
                           textoOuNulo(x, "clv_ds_senha"), "N", sn(x, "clv_bl_validakm"),
                           textoOuNulo(x, "clv_fl_limite_reais"),
                           limite ? texto(x, "clv_vl_limite_disponivel_reais") : "0", "0"});
    }
    executar(pg, "insere_veiculos", v);
    // Must come before the drivers are deleted, because the statement looks them up to find their
    // biometria rows.
    executar(pg, "apaga_digitais_motoristas", {codigo});
    executar(pg, "apaga_motoristas", {codigo});
    Valores m;
    for (const Json& x : pacote.at("MOTORISTA").at("OBJ")) {
        // The cloud's driver number is bound twice, as idt and as codigo_motorista. The closing
        // "N" and "S" are fixed values for clm_fl_exige_biometria and clm_ds_integracaoweb.
        m.insert(
            m.end(),
            {texto(x, "clm_cd_cliente_motorista"), texto(x, "clm_ds_cliente_motorista"),
             textoOuNulo(x, "clm_ds_cpf"), textoOuNulo(x, "clm_ds_senha"), codigo,
             texto(x, "clm_cd_cliente_motorista"), texto(x, "clm_pontuacao_acumulada"), "N", "S"});
    }
    executar(pg, "insere_motoristas", m);
    // Runs after the inserts, so it looks up the drivers just stored, where the earlier delete
    // looked up the previous ones.
    executar(pg, "apaga_digitais", {id});
    executar(pg, "apaga_veiculo_motorista", {codigo});
    executar(pg, "apaga_embarcacoes", {id});
    executar(pg, "apaga_veiculo_produto", {codigo});
    executar(pg, "apaga_prazos", {codigo});
    Valores p;
    for (const Json& x : pacote.at("PRAZO").at("OBJ")) {
        // With the shortened code the first term is bound as "00001", "001", "S"; the other two
        // get "N".
        p.insert(p.end(), {codigo, texto(x, "pra_ds_referencia"), sn(x, "clp_bl_principal")});
    }
    executar(pg, "insere_prazos", p);
    executar(pg, "apaga_conveniados", {codigo});
    for (const Json& x : pacote.at("PRODUTO_CONVENIADO").at("OBJ")) {
        // Drops the leading "0" of the cloud's reference, so "000008" is looked up as "00008". A
        // product the site does not have is skipped without an error, and completo() then finds
        // too few rows.
        const std::string codpro = texto(x, "pro_ds_referencia").substr(1);
        PGresult* pr = runPrepared(pg, "produto", {codpro});
        const bool conhecido = PQntuples(pr) > 0;
        PQclear(pr);
        if (conhecido) executar(pg, "insere_conveniado", {codpro, codigo});
    }
    executar(pg, "apaga_precos", {codigo});
    // The width is read a second time and dropped; the query counts as one of the lookups in the
    // transaction, and `codigo` keeps its value.
    PQclear(runPrepared(pg, "largura", {}));
    executar(pg, "apaga_centros", {id});
    PQclear(PQexec(pg, "commit"));
}

// The child lists the download writes or empties for a customer.
inline const std::initializer_list<const char*> kFilhos = {"agregado",
                                                           "cliente_motorista",
                                                           "biometria",
                                                           "clientes_prazo",
                                                           "clientes_produtos",
                                                           "preco_especial_individual",
                                                           "centro_custo_cliente",
                                                           "cliente_veiculo_motorista",
                                                           "cliente_embarcacao",
                                                           "cliente_veiculo_produto",
                                                           "cliente_centro_custo"};

// The downloaded customers removed with their child lists: truncated, or, with
// `keepStatistics`, deleted, so that the tables keep the size and statistics they had.
inline void esvaziar(db::Connection& conn, bool keepStatistics) {
    // Customers below kPrimeiroId belong to the site and stay. The child tables have no such
    // filter: they are emptied whole, including rows of those customers, which is what lets
    // completo() count them without a condition.
    conn.exec("delete from clientes where idt >= " + std::to_string(kPrimeiroId));
    std::string todas;
    for (const char* tabela : kFilhos) {
        if (keepStatistics) conn.exec(std::string("delete from ") + tabela);
        // The names are joined into one list because PostgreSQL truncates tables that refer to
        // each other only when one command names them all.
        todas += (todas.empty() ? "" : ", ") + std::string(tabela);
    }
    if (!keepStatistics) conn.exec("truncate " + todas);
}

// Customers kPrimeiroId to kPrimeiroId + clientes - 1 stored, each with its children.
inline bool completo(db::Connection& conn, int clientes) {
    // Runs a count and returns its single value. The comparisons below stop at the first total
    // that differs, so later counts may not run.
    const auto n = [&conn](const std::string& sql) { return conn.exec(sql).getInt64(0, 0); };
    // For 10 customers the totals must be 10, 50 vehicles, 50 drivers, 30 term links and 20 agreed
    // products. The child tables must have been emptied first, as leftover rows would count too.
    return n("select count(*) from clientes where idt >= " + std::to_string(kPrimeiroId)) ==
               clientes &&
           n("select count(*) from agregado") == clientes * kVeiculos &&
           n("select count(*) from cliente_motorista") == clientes * kMotoristas &&
           n("select count(*) from clientes_prazo") == clientes * kPrazos &&
           n("select count(*) from clientes_produtos") == clientes * kConveniados;
}

// Has to name every statement prepararReferencia() makes; one left out would still exist in the
// session and make the next preparation on this connection fail.
inline void desalocarReferencia(PGconn* pg) {
    deallocate(pg, {"le_cliente",
                    "largura",
                    "existe",
                    "insere_cliente",
                    "apaga_ccc",
                    "apaga_veiculos",
                    "insere_veiculos",
                    "apaga_digitais_motoristas",
                    "apaga_motoristas",
                    "insere_motoristas",
                    "apaga_digitais",
                    "apaga_veiculo_motorista",
                    "apaga_embarcacoes",
                    "apaga_veiculo_produto",
                    "apaga_prazos",
                    "insere_prazos",
                    "apaga_conveniados",
                    "produto",
                    "insere_conveniado",
                    "apaga_precos",
                    "apaga_centros"});
}

}  // namespace talvery::bench::cliente
