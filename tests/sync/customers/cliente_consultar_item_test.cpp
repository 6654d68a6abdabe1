// The customer download against a site database and the cloud stand-in: the code width, the
// insert that finds the code, the row linked by its code, every line of the field mapping, the
// combined rules, the eleven child lists, the removal and the logged reply.
#include "sync/customers/cliente_consultar_item.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/data_modules/dm_web.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/customers/cliente_resposta.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// The rows of one kind of child the customer has.
struct Filho {
    // The member's name in the reply. It also tells filhosSem() what to take out and names the
    // test in MembroAusenteTest.
    const char* membro;
    // Each table is counted through the key it uses: the customer's identifier 10, its code
    // 012345, or driver 701 for the fingerprints.
    const char* contagem;
};
// One query for each of the eleven kinds of child, shared by several tests. The base reply brings
// one row of each, so a full download gives 1 throughout and a customer not written gives 0. The
// queries by code assume the six-digit form 012345, so they do not suit a site whose column is
// narrower.
const std::vector<Filho> kContagens{
    {"CENTRO_CUSTO_CLIENTE", "select count(*) from centro_custo_cliente where ccc_cd_cliente = 10"},
    {"VEICULO", "select count(*) from agregado where codcf = '012345'"},
    {"MOTORISTA", "select count(*) from cliente_motorista where codigo_cliente = '012345'"},
    {"BIOMETRIA", "select count(*) from biometria where bio_cd_registro = 701"},
    {"VEICULO_MOTORISTA",
     "select count(*) from cliente_veiculo_motorista where cvm_ds_cliente_referencia = '012345'"},
    {"CLIENTE_EMBARCACAO", "select count(*) from cliente_embarcacao where cle_cd_cliente = 10"},
    {"VEICULO_PRODUTO",
     "select count(*) from cliente_veiculo_produto where cvp_ds_cliente_referencia = '012345'"},
    {"PRAZO", "select count(*) from clientes_prazo where cliente = '012345'"},
    {"PRODUTO_CONVENIADO", "select count(*) from clientes_produtos where cliente = '012345'"},
    {"PRECO_ESPECIAL", "select count(*) from preco_especial_individual where codcli = '012345'"},
    {"CLIENTE_CENTRO_CUSTO", "select count(*) from cliente_centro_custo where ccc_cd_cliente = 10"},
};

// Parses the base children afresh on each call, so what is removed here does not reach another
// test.
json::Value filhosSem(std::string_view nome) {
    json::Value f = json::parse(kFilhos);
    // Fingerprints are not a member of their own at the top level; they sit inside MOTORISTA and
    // have to be removed from there.
    if (nome == "BIOMETRIA") {
        f.find("MOTORISTA")->remove("BIOMETRIA");
    } else {
        f.remove(nome);
    }
    return f;
}

// Runs the step directly, without the cycle around it. responde() sets the cloud's reply, baixa()
// sets it and runs the step for customer kId, and the reading helpers return columns as text from
// the same database.
class ClienteConsultarItemTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        // The product that the children refer to, known by its identifier 17 and by its local code
        // 00017. Product links to anything else are left out, as UnknownProductsAreSkipped shows.
        conn_.exec("insert into produtos (idt, codpro) values (17, '00017')");
        // The business unit decides which payment terms the customer keeps; PrazoTest replaces it
        // for its cases.
        h_.dmp.JsonConnection1.Token.unidade_negocio = 7;
        // Held in an optional because it can be built just now, from a pointer to the harness's
        // connection. Error text it receives goes through the harness's logErroRetorno().
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
        // Built from *web_, so web_ has to be filled in before this and stay in place for as long
        // as the step is called.
        passo_ = cliente_consultar_item(h_.dmp, *web_);
    }
    void TearDown() override {
        // What the step logged, to tell a failure's cause.
        if (HasFailure()) {
            // Each message is cut to 400 bytes, since a logged reply can be very long.
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        // web_ was built on a pointer into h_, so it is released before the base fixture is torn
        // down.
        web_.reset();
        StepTest::TearDown();
    }

    void responde(const std::string& texto) {
        standin_.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(texto));
    }
    // Returns the step's own answer. In the tests below, true goes with a customer written, and
    // false with a reply that leaves nothing to write: a code held by another customer, or no
    // customer in the list.
    bool baixa(Tmd5 tipo, const std::string& texto) {
        responde(texto);
        return passo_(kId, tipo);
    }
    // The name is pasted into the statement, so a caller may pass an SQL expression as well as a
    // column. The row is looked up by identifier 10, which means this also checks that the
    // identifier was stored.
    std::string coluna(const std::string& nome) {
        return valor("select " + nome + "::text from clientes where idt = 10");
    }
    std::string contagem(const char* sql) { return valor(sql); }

    std::optional<service::Tdm_web> web_;
    DownloadStep passo_;
};

// ---- the code width ----

struct LarguraCase {
    const char* name;
    const char* tipo;  // cli_cod_a as the site declares it
    // The code expected from reference 012345: unchanged at width six, 12345 at width five.
    const char* codigo;
};

class LarguraTest : public ClienteConsultarItemTest,
                    public ::testing::WithParamInterface<LarguraCase> {};

TEST_P(LarguraTest, TheReferenceBecomesTheLocalCodeAtTheDeclaredWidth) {
    // SetUp has already built the step by the time the column changes, so the width has to be
    // taken from the database when the step runs.
    conn_.exec(std::string("alter table clientes alter column cli_cod_a type ") + GetParam().tipo);
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta()));
    EXPECT_EQ(coluna("cli_cod_a"), GetParam().codigo);
    // Every child list is written under the same code, the special prices too.
    EXPECT_EQ(valor("select codcf from agregado"), GetParam().codigo);
    EXPECT_EQ(valor("select codcli from preco_especial_individual"), GetParam().codigo);
    EXPECT_EQ(valor("select cliente from clientes_prazo"), GetParam().codigo);
}

// The narrower case gives up the leading zero and keeps the last five digits; cutting at the right
// would give 01234.
INSTANTIATE_TEST_SUITE_P(Larguras, LarguraTest,
                         ::testing::Values(LarguraCase{"Six", "varchar(6)", "012345"},
                                           LarguraCase{"Five", "varchar(5)", "12345"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- which row is written ----

struct GravacaoCase {
    const char* name;
    // The operation asked for, which need not match what the site holds: an insert may meet an
    // existing row and an update may find none.
    Tmd5 tipo;
    const char* existente;  // the row the site holds before, or nullptr
};

class GravacaoTest : public ClienteConsultarItemTest,
                     public ::testing::WithParamInterface<GravacaoCase> {};

// One customer row in the end, holding the cloud's identifier and record, whichever row the site
// held; a row held under the code keeps its own local values.
TEST_P(GravacaoTest, OneRowEndsWithTheIdentifierAndTheRecord) {
    // Without an existing row there is nothing to prepare here, and no local value to look for at
    // the end.
    if (GetParam().existente) conn_.exec(GetParam().existente);
    ASSERT_TRUE(baixa(GetParam().tipo, resposta()));
    EXPECT_EQ(valor("select count(*) from clientes"), "1");
    EXPECT_EQ(valor("select idt from clientes"), "10");
    EXPECT_EQ(coluna("cli_nome_a"), "Posto Amigo");
    if (GetParam().existente) {
        // Just the existing row sets this value. Finding it afterwards shows that the row was
        // updated in place, not deleted and inserted again.
        EXPECT_EQ(coluna("identidade"), "RG-LOCAL");
    }
}

// In the first two cases an insert meets its code already in use, once in a row with identifier 10
// and once in a row with no identifier; both rows are taken over instead of failing as duplicates.
// An update that finds no row inserts one. The last case is the plain insert, for comparison.
INSTANTIATE_TEST_SUITE_P(
    Linhas, GravacaoTest,
    ::testing::Values(
        GravacaoCase{"InsertOfAnExistingCode", Tmd5::_INSERT,
                     "insert into clientes (idt, cli_cod_a, identidade, cli_nome_a) values "
                     "(10, '012345', 'RG-LOCAL', 'Antigo')"},
        GravacaoCase{"InsertOfACodeWithoutIdentifier", Tmd5::_INSERT,
                     "insert into clientes (cli_cod_a, identidade) values ('012345', 'RG-LOCAL')"},
        GravacaoCase{"UpdateWithNoRowInserts", Tmd5::_UPDATE, nullptr},
        GravacaoCase{"InsertOfANewCustomer", Tmd5::_INSERT, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The code another cloud customer holds (two references giving one code at the site's width):
// that customer keeps its row, and nothing of this record is written, its child lists neither.
class CodigoDeOutroCliente : public ClienteConsultarItemTest,
                             public ::testing::WithParamInterface<Tmd5> {};

TEST_P(CodigoDeOutroCliente, WritesNothingAndNamesBothIdentifiers) {
    // Identifier 99 is what sets this apart from GravacaoTest. There the row holding the code had
    // identifier 10 or none and was taken over; here it belongs to a different cloud customer, so
    // the same match on the code means refusal.
    conn_.exec(
        "insert into clientes (idt, cli_cod_a, identidade, cli_nome_a) values "
        "(99, '012345', 'RG-LOCAL', 'Outro')");

    EXPECT_FALSE(baixa(GetParam(), resposta()));

    EXPECT_EQ(valor("select string_agg(idt || ':' || cli_cod_a || ':' || identidade || ':' ||"
                    " cli_nome_a, ',') from clientes"),
              "99:012345:RG-LOCAL:Outro");
    // Several of these queries count by code 012345, the code customer 99 holds, so they would
    // catch children of customer 10 written under another customer's code.
    for (const Filho& f : kContagens) EXPECT_EQ(contagem(f.contagem), "0") << f.membro;
    EXPECT_EQ(contaLog("Cliente 10 da nuvem não gravado: o código 012345 é do cliente 99 da"
                       " nuvem"),
              1u);
    // The conflict is logged by the step but not reported as an error.
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Operacoes, CodigoDeOutroCliente,
                         ::testing::Values(Tmd5::_INSERT, Tmd5::_UPDATE),
                         [](const auto& info) {
                             // The enumeration has no text of its own for a test name. Two values
                             // are instantiated above, so whatever is not _INSERT is _UPDATE.
                             return info.param == Tmd5::_INSERT ? std::string("Insert")
                                                                : std::string("Update");
                         });

TEST_F(ClienteConsultarItemTest, AReplyWithoutACustomerWritesNothingAndSaysSo) {
    // RET 0 with an empty OBJ is a successful reply that names no customer. The step answers false
    // and logs the identifier it asked for, and the case is not reported as an error.
    ASSERT_FALSE(baixa(Tmd5::_INSERT, R"({"RET":0,"OBJ":[]})"));
    EXPECT_EQ(valor("select count(*) from clientes"), "0");
    EXPECT_EQ(contaLog("Tabela: CLIENTES id: 10"), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// ---- the field mapping, one case per line ----

struct CampoCase {
    const char* name;
    const char* campo;  // the member of the record
    // Parsed as JSON before it goes into the record, so text carries its own quotes inside the raw
    // string: "N" with quotes is a string, while 12 without them is a number and null is a null.
    const char* valor;  // its JSON value
    const char* coluna;
    const char* esperado;  // the column as text; "<null>" for null
};

class MapeamentoTest : public ClienteConsultarItemTest,
                       public ::testing::WithParamInterface<CampoCase> {};

TEST_P(MapeamentoTest, EachFieldReachesItsColumn) {
    const auto& c = GetParam();
    // Gives the site account 12 before the download, so the PlanoConta case names an account that
    // exists. PlanoContaBelowOne sends -3, which has no row here, and expects null.
    if (std::string_view(c.campo) == "cli_cd_plano_conta_gerencial") {
        conn_.exec(
            "insert into plano_conta_gerencial (plg_cd_plano_conta, plg_ds_plano_conta, "
            "plg_ds_nivel_hierarquia, plg_fl_natureza) values (12, 'Frota', '1.2', 'D')");
    }
    // One field is set over the base record and the rest stays as resposta() gives it, so a
    // failing case points to a single line of the mapping.
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta(membro(c.campo, json::parse(c.valor)))));
    // The comparison is on the text PostgreSQL gives: a numeric column shows its full scale, so
    // 250.5 reads "250.5000", a timestamp shows its time part, and a boolean reads "true" or
    // "false".
    EXPECT_EQ(coluna(c.coluna), c.esperado);
}

// Cuts are counted in characters, not bytes: "Jardim São João da B" is 20 characters although its
// accented letters take two bytes each. The street's 35 include the "Rua " placed in front of it.
// A date with slashes is read day first, so 03/04/1985 is 3 April. Numeric fields that hold no
// number give 0. Some boolean fields reach a boolean column and others an "S" or "N" column, and
// the driver flag is true for a capital "S" but not for "s".
INSTANTIATE_TEST_SUITE_P(
    Campos, MapeamentoTest,
    ::testing::Values(
        CampoCase{"Ativo", "cun_fl_ativo", R"("N")", "ativo", "N"},
        CampoCase{"Fantasia", "cli_ds_fantasia", R"("Posto Dois")", "cli_nome_a", "Posto Dois"},
        CampoCase{"RazaoSocial", "cli_ds_razao_social", R"("Dois SA")", "cli_rsocial_a", "Dois SA"},
        CampoCase{"Telefone", "cli_ds_telefone", R"("1912345678")", "telefone", "1912345678"},
        CampoCase{"Fax", "cli_ds_fax", R"("1987654321")", "fax", "1987654321"},
        CampoCase{"LogradouroCutTo35", "cli_ds_logradouro",
                  R"("Doutor Joaquim de Almeida Prado Filho")", "endereco",
                  "Rua Doutor Joaquim de Almeida Prado"},
        CampoCase{"BairroCutTo20Characters", "cli_ds_bairro", R"("Jardim São João da Boa Vista")",
                  "bairro", "Jardim São João da B"},
        CampoCase{"CidadeCutTo20", "cid_ds_cidade", R"("São José dos Campos do Sul")", "cidade",
                  "São José dos Campos "},
        CampoCase{"Uf", "cli_ds_uf", R"("MG")", "estado", "MG"},
        CampoCase{"Cep", "cli_ds_cep", R"("30110000")", "cep", "30110000"},
        CampoCase{"AvisoFrentista", "cli_ds_aviso_frentista", R"("S")", "avisofrentista", "S"},
        CampoCase{"ContatoCutTo35", "cli_ds_contato",
                  R"("Maria Aparecida dos Santos Albuquerque Lima")", "contato",
                  "Maria Aparecida dos Santos Albuquer"},
        CampoCase{"InscricaoEstadual", "cli_ds_inscricao_estadual", R"("ISENTO")", "inscest",
                  "ISENTO"},
        CampoCase{"Nascimento", "cli_dt_contato_aniversario", R"("03/04/1985")", "dtnasc",
                  "1985-04-03 00:00:00"},
        // An empty date is the zero date, which a date-and-time column stores as itself.
        CampoCase{"NascimentoEmpty", "cli_dt_contato_aniversario", R"("")", "dtnasc",
                  "1899-12-30 00:00:00"},
        CampoCase{"Cadastro", "cli_dt_cadastro", R"("2021-08-09")", "dtinclu",
                  "2021-08-09 00:00:00"},
        CampoCase{"CadastroNull", "cli_dt_cadastro", "null", "dtinclu", "1899-12-30 00:00:00"},
        CampoCase{"EmiteFatura", "cli_fl_emite_fatura", R"("N")", "emitenota", "N"},
        CampoCase{"Celular", "cli_ds_celular", R"("21988887777")", "celular", "21988887777"},
        CampoCase{"Email", "cli_ds_email", R"("a@b.com")", "email", "a@b.com"},
        CampoCase{"Emprestimo", "cli_fl_emprestimo", R"("S")", "permite_emprestimo", "S"},
        CampoCase{"ExigePlaca", "cli_fl_vei_exige_placa", R"("N")", "exigeplaca", "N"},
        CampoCase{"ExigeKm", "cli_fl_vei_exige_km", R"("S")", "exigekm", "S"},
        CampoCase{"ExigeOrdem", "cli_fl_vei_exige_ordem_abast", R"("S")", "exigeordem", "S"},
        CampoCase{"ExigeCartao", "cli_fl_vei_exige_cartao", R"("S")", "requercartao", "S"},
        CampoCase{"ExigeSenha", "cli_fl_vei_exige_senha", R"("S")", "senha_obrigatoria", "S"},
        CampoCase{"QualquerPlaca", "cli_fl_vei_qualquer_placa", R"("S")", "permitecarrosforafrota",
                  "S"},
        CampoCase{"ParticipaPremiacao", "cli_fl_participa_premiacao", R"("N")",
                  "participa_premiacao", "N"},
        CampoCase{"Acumulado", "cli_cd_acumulado", "12", "acumulado", "12"},
        CampoCase{"AcumuladoNotANumber", "cli_cd_acumulado", R"("  ")", "acumulado", "0"},
        CampoCase{"UsaCreditoIcms", "cli_fl_usa_credito_icms", R"("S")", "usacreditoicms", "S"},
        CampoCase{"RecebeInfEmail", "cli_fl_recebe_inf_email", R"("N")", "rec_inf_email", "N"},
        CampoCase{"CnpjCpf", "cli_ds_cnpj_cpf", R"("98765432000110")", "cgccpf", "98765432000110"},
        CampoCase{"Cidade", "cli_cd_cidade", "3106200", "cod_cidade", "3106200"},
        CampoCase{"Numero", "cli_cd_numero", R"("12A")", "numero_endereco", "12A"},
        CampoCase{"Complemento", "cli_ds_complemento", R"("Fundos")", "cli_ds_complemento",
                  "Fundos"},
        CampoCase{"Pais", "cli_cd_pais", "1058", "codigopais", "1058"},
        CampoCase{"PaisNotANumber", "cli_cd_pais", R"("")", "codigopais", "0"},
        CampoCase{"LimiteReais", "cun_vl_limite_reais", "250.5", "cun_vl_limite_reais", "250.5000"},
        CampoCase{"LimiteReaisDisponivel", "cun_vl_limite_reais_disponivel", "120.25",
                  "cun_vl_limite_reais_disponivel", "120.2500"},
        CampoCase{"Identificado", "cli_fl_identificado", R"("N")", "cli_fl_cliente_identificado",
                  "N"},
        CampoCase{"Md5", "cli_ds_md5", R"("0123456789abcdef0123456789abcdef")", "cli_ds_md5",
                  "0123456789abcdef0123456789abcdef"},
        CampoCase{"DestacaAcrescDesconto", "cli_fl_destaca_acresc_desconto", R"("S")",
                  "cli_fl_destaca_acresc_desconto", "S"},
        CampoCase{"ObsPromissoria", "cli_ds_obs_promissoria", R"("Vence dia 10")",
                  "cli_ds_obs_promissoria", "Vence dia 10"},
        CampoCase{"UsaFrota", "cli_fl_usa_frota", R"("N")", "cli_fl_usa_frota", "N"},
        CampoCase{"QuantProdDistintos", "cli_cd_quant_prod_distintos", "4",
                  "cli_cd_quant_prod_distintos", "4"},
        CampoCase{"DocumentosReinicio", "cli_cd_documentos_reinicio", "2",
                  "cli_cd_documentos_reinicio", "2"},
        CampoCase{"RegraPreco", "cli_cd_regra_preco", "3", "cli_cd_regra_preco", "3"},
        CampoCase{"GrupoCliente", "cgc_cd_cliente_grupo", "8", "codgrucli", "8"},
        CampoCase{"PlanoConta", "cli_cd_plano_conta_gerencial", "12",
                  "cli_cd_plano_conta_gerencial", "12"},
        CampoCase{"PlanoContaBelowOne", "cli_cd_plano_conta_gerencial", "-3",
                  "cli_cd_plano_conta_gerencial", "<null>"},
        CampoCase{"DocumentoEmissao", "cli_cd_documento_emissao", "5", "cli_cd_documento_emissao",
                  "5"},
        CampoCase{"DocumentoEmissaoNotANumber", "cli_cd_documento_emissao", "null",
                  "cli_cd_documento_emissao", "0"},
        CampoCase{"EmpenhoObrigatorio", "cli_fl_empenho_obrigatorio", R"("S")",
                  "cli_fl_empenho_obrigatorio", "S"},
        CampoCase{"NfePrecoCusto", "cli_bl_nfe_preco_custo", "true", "cli_bl_nfe_preco_custo",
                  "true"},
        CampoCase{"VendeAbaixoCusto", "cli_bl_vende_abaixo_custo", "true",
                  "cli_bl_vende_abaixo_custo", "true"},
        CampoCase{"ExigeOrdemBoolean", "cli_bl_exige_ordem", "true", "cli_bl_exige_ordem", "true"},
        CampoCase{"ExigeQrcode", "cli_bl_vei_exige_qrcode", "true", "cli_bl_vei_exige_qrcode",
                  "true"},
        CampoCase{"LimiteFilial", "cli_bl_limite_filial", "true", "cli_bl_limite_filial", "true"},
        CampoCase{"EmiteNfceIdentif", "cli_bl_emite_nfce_identif", "true",
                  "cli_bl_emite_nfce_identif", "true"},
        CampoCase{"CartaFrete", "cli_bl_carta_frete_fin_venda", "true",
                  "cli_bl_carta_frete_fin_venda", "true"},
        CampoCase{"DescontarIrrf", "cli_bl_descontar_irrf_nfe_saida", "true",
                  "cli_bl_descontar_irrf_nfe_saida", "true"},
        CampoCase{"EmiteNfeOpExterna", "cli_bl_emite_nfe_op_externa", "true",
                  "cli_bl_emite_nfe_op_externa", "true"},
        CampoCase{"ExibirSaldoPrePago", "cli_bl_exibir_saldo_pre_pago", "true",
                  "cli_bl_exibir_saldo_pre_pago", "true"},
        CampoCase{"ExigeFoto", "cli_bl_vei_exige_foto", "true", "cli_bl_vei_exige_foto", "true"},
        CampoCase{"AssinaturaTrue", "cli_bl_vei_exige_assdigital", "true", "exigeassinatura", "S"},
        CampoCase{"AssinaturaFalse", "cli_bl_vei_exige_assdigital", "false", "exigeassinatura",
                  "N"},
        CampoCase{"NotaSimples", "cli_bl_nota_simples_fatu_auto", "true",
                  "cli_fl_nota_simples_fatu_auto", "S"},
        CampoCase{"SegundaVia", "cli_bl_segunda_via_promissoria", "true",
                  "cli_fl_segunda_via_promissoria", "S"},
        CampoCase{"ExigeCentroCusto", "cli_bl_exige_centro_custo", "true",
                  "cli_fl_exige_centro_custo", "S"},
        CampoCase{"AgruparItens", "cli_bl_agrupar_itens_nfe", "true", "cli_fl_agrupar_itens_nfe",
                  "S"},
        CampoCase{"VendaComoDespesa", "cli_bl_venda_como_despesa", "true",
                  "cli_fl_venda_como_despesa", "S"},
        CampoCase{"PontuarMotoristasFalse", "cli_bl_pontuar_motoristas", "false",
                  "cli_fl_pontuar_motoristas", "N"},
        CampoCase{"ExigeMotoristaS", "cli_fl_mot_exige_motorista", R"("S")",
                  "cli_bl_mot_exige_motorista", "true"},
        CampoCase{"ExigeMotoristaOther", "cli_fl_mot_exige_motorista", R"("s")",
                  "cli_bl_mot_exige_motorista", "false"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the rules that combine fields ----

struct RegraCase {
    const char* name;
    const char* antes;   // statements run before the download, or ""
    const char* campos;  // record fields set over the base
    // May be an expression over several columns. coluna() puts its ::text cast after it, and in
    // SQL that cast binds to the last operand alone, so an expression that starts with a number
    // casts that part itself, as in "diasuspen::text || diasbloqautomatico".
    const char* coluna;
    const char* esperado;
};

class RegraTest : public ClienteConsultarItemTest,
                  public ::testing::WithParamInterface<RegraCase> {};

TEST_P(RegraTest, TheCombinedRulesGiveTheColumn) {
    const auto& c = GetParam();
    if (*c.antes) conn_.exec(c.antes);
    // An update serves both kinds of case: where nothing was prepared the step finds no row and
    // inserts one, as the UpdateWithNoRowInserts case above expects.
    ASSERT_TRUE(baixa(Tmd5::_UPDATE, resposta(json::parse(c.campos))));
    EXPECT_EQ(coluna(c.coluna), c.esperado);
}

// The stored date differs from 2014-06-20, the date a new suspension gets in these tests, so a
// date that was overwritten would show.
constexpr const char* kClienteSuspenso =
    "insert into clientes (idt, cli_cod_a, dtsuspen, motsuspen) values "
    "(10, '012345', '2020-03-01', 'antigo')";
// A finished order of 30, not yet sent to the cloud (integracaoweb "N") and paid with a term of
// type PRE. The cloud's balance cannot include it yet, so 100 from the cloud is stored as 100 - 30
// = 70.
constexpr const char* kVendasPrePagas =
    "insert into prazos (codpra, tpprazo) values ('050', 'PRE');"
    "insert into pedido (codi, clie, valortotal, integracaoweb, ven_fl_pedido_finalizado) values"
    " ('90', '012345', 30, 'N', 'S');"
    "insert into formaspagrecebida (pedido, codpra, valor) values ('90', '050', 30)";
// The points column as the corrected schema declares it, with two decimals.
constexpr const char* kPontosDecimais =
    "alter table clientes alter column pontuacao_acumulada type numeric(18,2)";

// A limit is stored when its flag is "S"; with "N" or "X" the column is null, not 0, which the
// expressions make visible as "null". The single document field goes to cpf for a person marked
// "F" and to cgc for "J", leaving the other empty, hence the slash at the end of
// "FÍSICA/12345678909/". A prepaid balance of 0 stays 0 even with the unsent sale of 30, instead
// of turning into -30.
INSTANTIATE_TEST_SUITE_P(
    Regras, RegraTest,
    ::testing::Values(
        RegraCase{"StoredSuspensionDateKept", kClienteSuspenso,
                  R"({"cli_fl_suspenso":"S","cli_ds_motivo_suspenso":"atraso"})", "dtsuspen",
                  "2020-03-01"},
        RegraCase{"SuspensionReason", kClienteSuspenso,
                  R"({"cli_fl_suspenso":"S","cli_ds_motivo_suspenso":"atraso"})", "motsuspen",
                  "atraso"},
        RegraCase{"NewSuspensionDate", "", R"({"cli_fl_suspenso":"S"})", "dtsuspen", "2014-06-20"},
        RegraCase{"LiftingClearsTheDate", kClienteSuspenso, R"({"cli_fl_suspenso":"N"})",
                  "dtsuspen", "<null>"},
        RegraCase{"LiftingClearsTheReason", kClienteSuspenso, R"({"cli_fl_suspenso":"N"})",
                  "motsuspen", "<null>"},
        RegraCase{"SuspensionDaysAlwaysZero", "", R"({"cli_fl_suspenso":"S"})",
                  "diasuspen::text || diasbloqautomatico", "00"},
        RegraCase{"LimitWithFlagS", "",
                  R"({"cli_fl_limite_reais":"S","cli_vl_limite_reais":500,
                      "cli_vl_limite_reais_disponivel":200})",
                  "vallimc::text || '/' || cli_vl_limite_disponivel", "500.0000/200.0000"},
        RegraCase{"NoLimitWithFlagN", "",
                  R"({"cli_fl_limite_reais":"N","cli_vl_limite_reais":500,
                      "cli_vl_limite_reais_disponivel":200})",
                  "coalesce(vallimc::text, 'null') || '/' || coalesce("
                  "cli_vl_limite_disponivel::text, 'null')",
                  "null/null"},
        RegraCase{"LitreLimitWithFlagS", "",
                  R"({"cli_fl_limite_litros":"S","cli_vl_limite_litros":900,
                      "cli_vl_limite_litros_disponivel":300})",
                  "vallimc_litros::text || '/' || cli_vl_limite_disponivel_litro",
                  "900.0000/300.0000"},
        RegraCase{"NoLitreLimitWithFlagN", "",
                  R"({"cli_fl_limite_litros":"X","cli_vl_limite_litros":900})",
                  "coalesce(vallimc_litros::text, 'null')", "null"},
        RegraCase{"PessoaFisica", "", R"({"cli_fl_pessoa":"F","cli_ds_cnpj_cpf":"12345678909"})",
                  "cli_pessoa_a || '/' || coalesce(cpf, '') || '/' || coalesce(cgc, '')",
                  "FÍSICA/12345678909/"},
        RegraCase{"PessoaJuridica", "",
                  R"({"cli_fl_pessoa":"J","cli_ds_cnpj_cpf":"12345678000195"})",
                  "cli_pessoa_a || '/' || coalesce(cpf, '') || '/' || coalesce(cgc, '')",
                  "JURÍDICA//12345678000195"},
        RegraCase{"PrePaidLessUnsentSales", kVendasPrePagas, R"({"cun_vl_saldo_pre_pago":100})",
                  "cun_vl_saldo_pre_pago", "70.0000"},
        RegraCase{"PrePaidZeroStaysZero", kVendasPrePagas, R"({"cun_vl_saldo_pre_pago":0})",
                  "cun_vl_saldo_pre_pago", "0.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PontosCase {
    const char* name;
    const char* saldo;  // the SALDO_PREMIACAO member's value
    // The column's text with the two decimals given by kPontosDecimais.
    const char* esperado;
};

class PontosTest : public ClienteConsultarItemTest,
                   public ::testing::WithParamInterface<PontosCase> {};

TEST_P(PontosTest, PointsComeFromTheAwardBalance) {
    // Done before the download so that the fraction is kept when the points are written: 12,5
    // reads back as 12.50.
    conn_.exec(kPontosDecimais);
    json::Value filhos = json::parse(kFilhos);
    // Replaces the balance in a fresh copy of the base children, leaving the other lists as they
    // are.
    filhos.set("SALDO_PREMIACAO", json::parse(GetParam().saldo));
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta(json::Value::object(), filhos)));
    EXPECT_EQ(coluna("pontuacao_acumulada"), GetParam().esperado);
}

// The points may come as text with a decimal comma or as a JSON number. A balance of 0 is a valid
// value and is stored, unlike a balance that is missing, which PontosFalhaTest covers.
INSTANTIATE_TEST_SUITE_P(
    Pontos, PontosTest,
    ::testing::Values(PontosCase{"TextWithDecimalComma", R"({"PCL_VL_PONTUACAO":"12,5"})", "12.50"},
                      PontosCase{"Number", R"({"PCL_VL_PONTUACAO":8.25})", "8.25"},
                      PontosCase{"NoneEarned", R"({"PCL_VL_PONTUACAO":0})", "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FalhaCase {
    const char* name;
    const char* saldo;  // the SALDO_PREMIACAO member's value, or nullptr for none
};

class PontosFalhaTest : public ClienteConsultarItemTest,
                        public ::testing::WithParamInterface<FalhaCase> {};

// The whole customer fails: nothing written, one report.
TEST_P(PontosFalhaTest, PointsThatCannotBeReadFailTheCustomer) {
    json::Value filhos = json::parse(kFilhos);
    // The member is removed first and put back when the case has a value. A null saldo therefore
    // leaves it absent, which is a different input from the empty object of the NoPoints case.
    filhos.remove("SALDO_PREMIACAO");
    if (GetParam().saldo) filhos.add("SALDO_PREMIACAO", json::parse(GetParam().saldo));
    responde(resposta(json::Value::object(), filhos));
    // Points that cannot be read leave the step as ProcessEnded and are not passed over as zero.
    // The step is called directly because there is no return value to look at.
    EXPECT_THROW(passo_(kId, Tmd5::_INSERT), service::ProcessEnded);
    EXPECT_EQ(valor("select count(*) from clientes"), "0");
    // The vehicles are checked as well as the customer, since the same reply carries both and
    // neither may remain.
    EXPECT_EQ(valor("select count(*) from agregado"), "0");
    EXPECT_EQ(relatosDeErro(), 1u);
}

// Four ways for the points to be unreadable: no balance at all, a balance without
// PCL_VL_PONTUACAO, text that is no number, and an object where a value belongs.
INSTANTIATE_TEST_SUITE_P(
    Falhas, PontosFalhaTest,
    ::testing::Values(FalhaCase{"NoAwardBalance", nullptr}, FalhaCase{"NoPoints", R"({})"},
                      FalhaCase{"PointsNotANumber", R"({"PCL_VL_PONTUACAO":"muitos"})"},
                      FalhaCase{"PointsAnObject", R"({"PCL_VL_PONTUACAO":{"v":1}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the child lists ----

TEST_F(ClienteConsultarItemTest, EveryChildListIsWrittenWithTheCustomer) {
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta()));
    const auto pedidos = standin_.received("POST", "CLIENTE/CONSULTAR_PDV");
    ASSERT_EQ(pedidos.size(), 1u);
    // Compared as a whole, so the request must carry the identifier and nothing else.
    EXPECT_EQ(pedidos[0].body, R"({"CLI_CD_CLIENTE":10})");
    for (const Filho& f : kContagens) EXPECT_EQ(contagem(f.contagem), "1") << f.membro;
    // Four columns run together: driver 701, "S" as the sent flag, "N" for the fingerprint
    // requirement and 4.50 points. The "S" matters because the driver upload takes "N" as pending,
    // and a driver that has just come from the cloud should not be sent back.
    EXPECT_EQ(valor("select codigo_motorista::text || clm_ds_integracaoweb || "
                    "clm_fl_exige_biometria || clm_pontuacao_acumulada from cliente_motorista"),
              "701SN4.50");
    EXPECT_EQ(valor("select ccc_cd_cliente from cliente_centro_custo"), "10");
    EXPECT_EQ(valor("select padrao from clientes_prazo"), "S");
    // The site's own product code, the codpro of the row that SetUp inserted.
    EXPECT_EQ(valor("select codpro from clientes_produtos"), "00017");
    EXPECT_EQ(valor("select cvp_ds_produto_referencia from cliente_veiculo_produto"), "00017");
    EXPECT_EQ(valor("select agregado || clv_fl_cartao_coringa || clv_fl_validakm from agregado"),
              "ABC1234NN");
}

// Takes the entries of kContagens as its cases, so the table that says which member to leave out
// is also the one that counts the rows afterwards.
class MembroAusenteTest : public ClienteConsultarItemTest,
                          public ::testing::WithParamInterface<Filho> {};

// A member missing from the next reply leaves the customer none of that kind and every other
// kind as it was.
TEST_P(MembroAusenteTest, AMissingMemberLeavesNoneOfItsKind) {
    // The first download is complete, so each kind has a row to lose; a count of 0 after the
    // second one is then a real removal.
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta()));
    const std::string ausente = GetParam().membro;
    // Sent as an update of the same customer, with one member missing altogether instead of
    // present and empty.
    ASSERT_TRUE(baixa(Tmd5::_UPDATE, resposta(json::Value::object(), filhosSem(ausente))));
    for (const Filho& f : kContagens) {
        // True for the kinds expected to be empty. Leaving out MOTORISTA takes the fingerprints
        // nested inside it as well, so BIOMETRIA is expected to be empty too. The string_view is
        // needed because comparing a const char* with a literal would compare addresses.
        const bool some = f.membro == ausente ||
                          (ausente == "MOTORISTA" && std::string_view(f.membro) == "BIOMETRIA");
        EXPECT_EQ(contagem(f.contagem), some ? "0" : "1") << f.membro;
    }
}

INSTANTIATE_TEST_SUITE_P(Membros, MembroAusenteTest, ::testing::ValuesIn(kContagens),
                         [](const auto& info) { return std::string(info.param.membro); });

struct VeiculoCase {
    const char* name;
    const char* veiculo;   // the one vehicle of the reply
    const char* esperado;  // plate, wildcard flag, km flag and spending limit; "" for none kept
};

class VeiculoTest : public ClienteConsultarItemTest,
                    public ::testing::WithParamInterface<VeiculoCase> {};

TEST_P(VeiculoTest, VehiclesAreConvertedOrDropped) {
    json::Value filhos = json::parse(kFilhos);
    // Builds a list with this one vehicle around the case's text, in the same RET and OBJ form as
    // the base reply.
    filhos.set("VEICULO",
               json::parse(std::string(R"({"RET":0,"OBJ":[)") + GetParam().veiculo + "]}"));
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta(json::Value::object(), filhos)));
    // The brackets make a blank plate visible. A limit that is null would show as nothing, so the
    // zeros in the expected strings are stored values, and the outer coalesce gives "" when no
    // vehicle was kept.
    EXPECT_EQ(valor("select coalesce(string_agg('[' || agregado || ']' || clv_fl_cartao_coringa "
                    "|| clv_fl_validakm || coalesce(clv_vl_limite_gasto_reais::text, '') || '/' "
                    "|| coalesce(clv_vl_limite_gasto_litros::text, ''), ','), '') from agregado"),
              GetParam().esperado);
}

// An inactive vehicle is dropped. On a wildcard vehicle the plate "-" becomes a single space,
// while a real plate is kept, in capitals and with its hyphen. Each limit follows its own flag: in
// the last case 150 is stored under "S", and the 80 litres under "N" become 0.
INSTANTIATE_TEST_SUITE_P(
    Veiculos, VeiculoTest,
    ::testing::Values(
        VeiculoCase{"InactiveDropped",
                    R"({"clv_cd_cliente_veiculo":602,"clv_ds_placa":"XYZ9876","clv_fl_ativo":"N"})",
                    ""},
        VeiculoCase{"WildcardDashPlate",
                    R"({"clv_cd_cliente_veiculo":603,"clv_ds_placa":"-","clv_fl_ativo":"S",
                        "clv_bl_cartao_coringa":true})",
                    "[ ]SN0.0000/0.0000"},
        VeiculoCase{"WildcardKeepsARealPlate",
                    R"({"clv_cd_cliente_veiculo":604,"clv_ds_placa":"abc-1234","clv_fl_ativo":"S",
                        "clv_bl_cartao_coringa":true,"clv_bl_validakm":true})",
                    "[ABC-1234]SS0.0000/0.0000"},
        VeiculoCase{"LimitsOnlyWithTheirFlags",
                    R"({"clv_cd_cliente_veiculo":605,"clv_ds_placa":"DEF5678","clv_fl_ativo":"S",
                        "clv_fl_limite_reais":"S","clv_vl_limite_disponivel_reais":150,
                        "clv_fl_limite_litros":"N","clv_vl_limite_disponivel_litros":80})",
                    "[DEF5678]NN150.0000/0.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrazoCase {
    const char* name;
    int unidade;  // the business unit of the token
    // Unit numbers separated by commas, as the reply carries them; empty stands for no
    // restriction.
    const char* unidades;
    const char* kept;  // "1" or "0"
};

class PrazoTest : public ClienteConsultarItemTest,
                  public ::testing::WithParamInterface<PrazoCase> {};

TEST_P(PrazoTest, TermLinksAreKeptForTheirUnits) {
    // Changed after SetUp has built the step, so the unit must be read from the token when the
    // step runs. With the 7 set there, the UnlistedUnit case would keep its link.
    h_.dmp.JsonConnection1.Token.unidade_negocio = GetParam().unidade;
    json::Value filhos = json::parse(kFilhos);
    filhos.set("PRAZO", json::parse(std::string(R"({"RET":0,"OBJ":[{"pra_ds_referencia":"002",)"
                                                R"("clp_bl_principal":false,"unidades":")") +
                                    GetParam().unidades + R"("}]})"));
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta(json::Value::object(), filhos)));
    // Filtering on the term and on padrao "N" makes the count check both: the link must be the one
    // sent here, and clp_bl_principal false must have become "N".
    EXPECT_EQ(valor("select count(*) from clientes_prazo where codpra = '002' and padrao = 'N'"),
              GetParam().kept);
}

// Unit 7 is in "3,7" and unit 5 is not. With an empty list the link is kept for unit 5 too.
INSTANTIATE_TEST_SUITE_P(Unidades, PrazoTest,
                         ::testing::Values(PrazoCase{"ListedUnit", 7, "3,7", "1"},
                                           PrazoCase{"UnlistedUnit", 5, "3,7", "0"},
                                           PrazoCase{"EmptyUnitsEverywhere", 5, "", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClienteConsultarItemTest, UnknownProductsAreSkipped) {
    json::Value filhos = json::parse(kFilhos);
    // The unknown product comes first in both lists, so skipping it must not stop the known one
    // after it. Vehicle products are matched by identifier, 99 against 17.
    filhos.set("VEICULO_PRODUTO",
               json::parse(R"({"RET":0,"OBJ":[{"cpv_cd_cliente_veiculo_produto":1102,
                   "cvp_cd_cliente_veiculo":601,"clv_ds_placa":"ABC1234","pro_cd_produto":99,"cli_cd_cliente":10},
                   {"cpv_cd_cliente_veiculo_produto":1103,"cvp_cd_cliente_veiculo":601,
                   "clv_ds_placa":"ABC1234","pro_cd_produto":17,"cli_cd_cliente":10}]})"));
    // Agreed products are matched by reference instead: 000017 finds the local code 00017, and
    // 000099 finds nothing.
    filhos.set("PRODUTO_CONVENIADO", json::parse(R"({"RET":0,"OBJ":[{"pro_ds_referencia":"000099"},
                   {"pro_ds_referencia":"000017"}]})"));
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta(json::Value::object(), filhos)));
    EXPECT_EQ(valor("select string_agg(cpv_cd_cliente_veiculo_produto::text, ',') from "
                    "cliente_veiculo_produto"),
              "1103");
    EXPECT_EQ(valor("select string_agg(codpro, ',') from clientes_produtos"), "00017");
    // A product the site does not know is an ordinary case, so no error goes to the cloud.
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(ClienteConsultarItemTest, PointsAreZeroWhenTheCustomerEarnsNone) {
    ASSERT_TRUE(
        baixa(Tmd5::_INSERT, resposta(json::parse(R"({"cli_bl_pontuar_motoristas":false})"))));
    // The base reply's driver has points, stored as 4.50 when the customer lets drivers earn them.
    // With that flag false the same driver is stored with 0.00.
    EXPECT_EQ(valor("select clm_pontuacao_acumulada::text from cliente_motorista"), "0.00");
}

TEST_F(ClienteConsultarItemTest, SpecialPricesFromAPriceTableAreNotStored) {
    json::Value filhos = json::parse(kFilhos);
    // Both prices are for the same product and differ in their term and in ptp_cd_produto_tabela.
    // The one with table entry 4 is left out; the one with 0 is the customer's own price and is
    // stored under term 002.
    filhos.set(
        "PRECO_ESPECIAL",
        json::parse(R"({"RET":0,"OBJ":[{"pro_ds_referencia":"000017","pra_ds_referencia":"001",
                   "prt_ds_dias_permitidos":"1","ptp_cd_produto_tabela":4},
                   {"pro_ds_referencia":"000017","pra_ds_referencia":"002",
                   "prt_ds_dias_permitidos":"1","ptp_cd_produto_tabela":0}]})"));
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta(json::Value::object(), filhos)));
    EXPECT_EQ(valor("select string_agg(prazo, ',') from preco_especial_individual"), "002");
}

// A failure at the last child list undoes the customer and every list before it.
TEST_F(ClienteConsultarItemTest, AFailingChildInsertLeavesNothingOfTheCustomer) {
    // The trigger makes PostgreSQL refuse the insert into cliente_centro_custo, by which time the
    // customer and the lists before it have been written in the same download.
    conn_.exec(
        "create function recusa() returns trigger language plpgsql as "
        "$$ begin raise exception 'recusado pelo teste'; end $$;"
        "create trigger recusa before insert on cliente_centro_custo for each row "
        "execute function recusa()");
    responde(resposta());
    // A refusal by the database is dealt with inside the step, unlike unreadable points, which
    // leave it as ProcessEnded. That is why the outcome is looked for in the log and in the report
    // count.
    EXPECT_NO_THROW(passo_(kId, Tmd5::_INSERT));
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(valor("select count(*) from clientes"), "0");
    for (const Filho& f : kContagens) EXPECT_EQ(contagem(f.contagem), "0") << f.membro;
    EXPECT_EQ(relatosDeErro(), 1u);
}

// ---- the removal ----

TEST_F(ClienteConsultarItemTest, ARemovalTakesTheRowAndTheTermLinksAndLeavesTheChildren) {
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta()));
    // Calls the step without setting a new reply, since a removal needs no record from the cloud.
    EXPECT_TRUE(passo_(kId, Tmd5::_DELETE));
    EXPECT_EQ(valor("select count(*) from clientes"), "0");
    for (const Filho& f : kContagens) {
        // PRAZO is the one kind whose rows go with the customer. The others are still counted
        // because their queries look for the code or the identifier, not for the customer row.
        EXPECT_EQ(contagem(f.contagem), std::string_view(f.membro) == "PRAZO" ? "0" : "1")
            << f.membro;
    }
}

TEST_F(ClienteConsultarItemTest, ARemovalTheDatabaseRefusesLeavesTheCustomerInactive) {
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta()));
    // Stands in for whatever may keep PostgreSQL from deleting a customer: the trigger raises an
    // error before the row goes.
    conn_.exec(
        "create function recusa() returns trigger language plpgsql as "
        "$$ begin raise exception 'ainda referido'; end $$;"
        "create trigger recusa before delete on clientes for each row execute function recusa()");
    // Remembers how long the log was, so that the loop below looks just at the lines the removal
    // added.
    const std::size_t linhas = mensagens().size();
    EXPECT_FALSE(passo_(kId, Tmd5::_DELETE));
    // The row is still there and marked "N". This change has to outlive the rollback of the
    // delete, or the customer would stay active.
    EXPECT_EQ(coluna("ativo"), "N");
    // Rolled back: its term links are still there.
    EXPECT_EQ(valor("select count(*) from clientes_prazo"), "1");
    // A refused delete has its own outcome, the inactive customer, so it is not treated as an
    // error, and the database's message is kept out of the log too.
    EXPECT_EQ(relatosDeErro(), 0u);
    for (std::size_t i = linhas; i < mensagens().size(); ++i) {
        EXPECT_EQ(mensagens()[i].find("ainda referido"), std::string::npos) << mensagens()[i];
    }
}

// ---- the log ----

TEST_F(ClienteConsultarItemTest, TheLoggedReplyShowsNoPassword) {
    ASSERT_TRUE(baixa(Tmd5::_INSERT, resposta()));
    // Shows that the reply was logged at all. Without this the two counts of 0 below would also
    // pass if the step logged nothing.
    EXPECT_GE(contaLog("md5-do-cliente-10"), 1u);
    EXPECT_EQ(contaLog("senha-do-motorista-701"), 0u);
    EXPECT_EQ(contaLog("senha-do-veiculo-601"), 0u);
    // The tills read the vehicle's password: it is stored as sent.
    EXPECT_EQ(valor("select senha from agregado"), "senha-do-veiculo-601");
}

}  // namespace
}  // namespace talvery::sync::test
