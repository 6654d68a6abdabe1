// The lookups between local codes and cloud identifiers, and the de-para datasets' key and digest.
#include "service/integration/depara.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/database/errors.hpp"
#include "support/case_name.hpp"
#include "walk_fixture.hpp"

namespace talvery::service::TwsTalvery::test {
namespace {

class DePara : public WalkTest {
  protected:
    void SetUp() override {
        WalkTest::SetUp();
        // Carries both idt 50 and codlmc '7', so the PRODUTO and PRODUTO_LMC cases can ask for the
        // same code and must get different numbers.
        conn_.exec("insert into produtos (codpro, idt, codlmc) values ('000010', 50, '7')");
        // Exists with a null idt, which has to come back as 0, just as the unseeded code 999999
        // does.
        conn_.exec("insert into produtos (codpro, idt) values ('000011', null)");
        conn_.exec("insert into funcionarios (matr, idt) values ('00001', 61)");
        conn_.exec("insert into bombas (codbom, idt) values ('02', 72)");
        conn_.exec("insert into administradora (codadm, idt) values ('003', 83)");
        // The doubled quote is SQL escaping; the stored code is O'Hara, which the CLIENTE case
        // then passes with a single quote.
        conn_.exec("insert into clientes (cli_cod_a, idt) values ('O''Hara', 94)");
    }
};

struct CasoIdt {
    const char* tipo;
    const char* referencia;
    // Expected identifier; 0 covers both a code with no row and a row whose idt is null.
    int idt;
};

class DeParaIdt : public DePara, public ::testing::WithParamInterface<CasoIdt> {};

TEST_P(DeParaIdt, FindsTheCloudIdentifierOfALocalCode) {
    EXPECT_EQ(PesquisaIDT(h_.dmp, GetParam().tipo, GetParam().referencia), GetParam().idt);
}

// The last two references hold quotes and must be compared as plain text: O'Hara finds 94, while '
// or '1'='1 equals no stored client code and gives 0. If that text became part of the condition,
// it could match the seeded client and give 94 instead.
INSTANTIATE_TEST_SUITE_P(
    Casos, DeParaIdt,
    ::testing::Values(CasoIdt{"PRODUTO", "000010", 50},
                      CasoIdt{"PRODUTO", "000011", 0},  // idt null
                      CasoIdt{"PRODUTO", "999999", 0}, CasoIdt{"PRODUTO_LMC", "000010", 7},
                      CasoIdt{"FUNCIONARIO", "", 61}, CasoIdt{"BOMBA", "02", 72},
                      CasoIdt{"CLIENTE", "O'Hara", 94}, CasoIdt{"CLIENTE", "' or '1'='1", 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name and wants each
        // name unique. These references contain quotes and spaces, so the text goes through
        // indexedName together with the index.
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, std::string(p.tipo) + "_" + p.referencia);
    });

struct CasoRef {
    const char* tipo;
    int idt;
    const char* referencia;
};

class DeParaRef : public DePara, public ::testing::WithParamInterface<CasoRef> {};

TEST_P(DeParaRef, FindsTheLocalCodeOfACloudIdentifier) {
    EXPECT_EQ(PesquisaReferencia(h_.dmp, GetParam().tipo, GetParam().idt), GetParam().referencia);
}

// Codes are compared as text, so leading zeros must survive the way back: 50 gives 000010, not 10.
// Id 1 belongs to no seeded product.
INSTANTIATE_TEST_SUITE_P(Casos, DeParaRef,
                         ::testing::Values(CasoRef{"PRODUTO", 50, "000010"},
                                           CasoRef{"BOMBA", 72, "02"},
                                           CasoRef{"ADMINISTRADORA", 83, "003"},
                                           CasoRef{"FUNCIONARIO", 61, "00001"},
                                           CasoRef{"PRODUTO", 1, ""}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(
                                 info.index, std::string(p.tipo) + "_" + std::to_string(p.idt));
                         });

// Kinds are case-sensitive. An unknown kind raises a DatabaseError in both directions, which keeps
// it apart from a known kind whose code is simply not found.
TEST_F(DePara, AKindInLowerCaseMatchesNoKind) {
    EXPECT_THROW(PesquisaIDT(h_.dmp, "produto", "000010"), db::DatabaseError);
    EXPECT_THROW(PesquisaReferencia(h_.dmp, "produto", 50), db::DatabaseError);
}

TEST_F(DePara, KeyAndDigestFieldsFollowTheDatasets) {
    EXPECT_EQ(CampoChaveDePara(depara_.jcdsFidelidade).FieldName(), "fdf_cd_fidelidade_filial");
    EXPECT_EQ(CampoMd5DePara(depara_.jcdsFidelidade).FieldName(), "fdf_ds_md5");
    EXPECT_EQ(CampoChaveDePara(depara_.jcdsControleEstacionamento).FieldName(),
              "cre_cd_controle_estacionamento");
    // Field names keep the case they were declared with, here upper case, so code that compares
    // them must not assume lower case.
    EXPECT_EQ(CampoMd5DePara(depara_.jcdsImpressoraDisparo).FieldName(), "OBP_DS_MD5");
    EXPECT_EQ(CampoMd5DePara(depara_.JCDSProdutoLocalizacao).FieldName(), "plo_ds_md5");
    EXPECT_EQ(CampoChaveDePara(depara_.jcdsCliente).FieldName(), "cli_cd_cliente");
    EXPECT_EQ(CampoMd5DePara(depara_.jcdsCliente).FieldName(), "cli_ds_md5");
    // Pins the size of the list; adding or removing a de-para dataset means changing this number
    // too.
    EXPECT_EQ(depara_.Datasets().size(), 38u);
}

// The reference of one record of a de-para dataset: which datasets are asked for again, and how
// the result field becomes the reference.
struct CasoReferencia {
    const char* name;
    // A pointer to member, because the case table is built before any fixture object exists; the
    // test binds it to its own depara_ with the .* operator.
    TJsonClientDataSet Tdm_depara::*dataset;
    const char* antes;     // loaded before the call (OBJ text), or nullptr
    const char* resposta;  // the cloud's list (OBJ text), when the dataset is asked for it
    int id;
    const char* referencia;
    std::size_t pedidos;  // requests to the dataset's routine and function
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoReferencia; without it a failing case is printed as raw bytes.
void PrintTo(const CasoReferencia& c, std::ostream* os) { *os << c.name; }

class RetornaReferencia : public DePara, public ::testing::WithParamInterface<CasoReferencia> {};

// Optionally loads old records, prepares the cloud's answer, then checks three things: the
// reference, the number of requests made and the filter state left behind.
TEST_P(RetornaReferencia, ReadsTheFirstRecordOfTheId) {
    const CasoReferencia& c = GetParam();
    TJsonClientDataSet& jcds = depara_.*c.dataset;
    if (c.antes) {
        jcds.LoadFromJson(std::string(R"({"RET":0,"OBJ":)") + c.antes + "}", true);
        // A filter left on by an earlier read does not hide the record asked for.
        jcds.SetFilter(std::string(jcds.Fields(0).FieldName()) + " = '-1'");
        jcds.SetFiltered(true);
    }
    // Prepared even for cases that expect no request, so a needless download is answered and
    // counted, and may bring a different text. A null resposta becomes an empty list.
    standin_.routine(jcds.Rotina, jcds.Funcao,
                     standin::Reply::json(std::string(R"({"RET":0,"OBJ":)") +
                                          (c.resposta ? c.resposta : "[]") + "}"));

    EXPECT_EQ(retornareferencia(h_.dmp, depara_, jcds, c.id), c.referencia);
    EXPECT_EQ(standin_.count("POST", jcds.Rotina + "/" + jcds.Funcao), c.pedidos);
    // Expected in every case, including those that set no filter beforehand.
    EXPECT_TRUE(jcds.Filtered());
}

// CentroCusto is fetched again although loaded, so VELHO gives way to CC06; Cidade is fetched only
// while empty, so a loaded Mariana stays; Cargo and Grupo are read as they are. The text is also
// shaped per dataset: supplier F12345678 loses its first character and is cut to six, giving
// 123456, F12 gives 12, and account 00012 loses its leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Datasets, RetornaReferencia,
    ::testing::Values(
        CasoReferencia{"CentroCusto", &Tdm_depara::jcdsCentroCusto,
                       R"([{"ccu_cd_centro_custo":6,"ccu_ds_referencia":"VELHO"}])",
                       R"([{"ccu_cd_centro_custo":5,"ccu_ds_referencia":"CC05"},)"
                       R"({"ccu_cd_centro_custo":6,"ccu_ds_referencia":"CC06"}])",
                       6, "CC06", 1},
        CasoReferencia{"PlanoConta", &Tdm_depara::jcdsPlanoContaGerencial, nullptr,
                       R"([{"plg_cd_plano_conta":3,"plg_ds_plano_conta":"Despesas"}])", 3,
                       "Despesas", 1},
        CasoReferencia{"Estoque", &Tdm_depara::jcdsEstoque, nullptr,
                       R"([{"est_cd_estoque":2,"est_ds_estoque":"Loja"}])", 2, "Loja", 1},
        CasoReferencia{"FornecedorLongo", &Tdm_depara::jcdsFornecedor, nullptr,
                       R"([{"for_cd_fornecedor":9,"for_ds_referencia":"F12345678"}])", 9,
                       "123456", 1},
        CasoReferencia{"FornecedorCurto", &Tdm_depara::jcdsFornecedor, nullptr,
                       R"([{"for_cd_fornecedor":9,"for_ds_referencia":"F12"}])", 9, "12", 1},
        CasoReferencia{"Conta", &Tdm_depara::jcdsConta, nullptr,
                       R"([{"con_cd_conta":4,"con_ds_referencia":"00012"}])", 4, "12", 1},
        CasoReferencia{"CargoComoEsta", &Tdm_depara::jcdsFuncionarioCargo,
                       R"([{"fuc_cd_funcionario_cargo":8,"fuc_ds_referencia":"GER"}])",
                       R"([{"fuc_cd_funcionario_cargo":8,"fuc_ds_referencia":"NUVEM"}])", 8,
                       "GER", 0},
        CasoReferencia{"CidadeVazia", &Tdm_depara::jcdsCidade, nullptr,
                       R"([{"cid_cd_cidade":7,"cid_ds_cidade":"Ouro Preto"}])", 7,
                       "Ouro Preto", 1},
        CasoReferencia{"CidadeCarregada", &Tdm_depara::jcdsCidade,
                       R"([{"cid_cd_cidade":7,"cid_ds_cidade":"Mariana"}])",
                       R"([{"cid_cd_cidade":7,"cid_ds_cidade":"Ouro Preto"}])", 7, "Mariana", 0},
        CasoReferencia{"GrupoComoEsta", &Tdm_depara::jcdsProdutoGrupo,
                       R"([{"pgr_cd_produto_grupo":1,"pgr_ds_referencia":"A"},)"
                       R"({"pgr_cd_produto_grupo":2,"pgr_ds_referencia":"B"}])",
                       nullptr, 2, "B", 0},
        CasoReferencia{"IdAusente", &Tdm_depara::jcdsEstoque, nullptr,
                       R"([{"est_cd_estoque":2,"est_ds_estoque":"Loja"}])", 3, "", 1},
        CasoReferencia{"GrupoVazio", &Tdm_depara::jcdsProdutoGrupo, nullptr, nullptr, 2, "", 0}),
    talvery::test::caseName<CasoReferencia>);

TEST_F(DePara, AnotherDatasetIsAnsweredByTheMessageAndEmpty) {
    TJsonClientDataSet alheio("jcdsCentroCusto");  // the name alone does not make it the module's
    alheio.AddField(dataset::IntegerField("ccu_cd_centro_custo"));
    alheio.CreateDataSet();
    // One dataset belongs to the module but has no reference rule, the other only shares a name
    // with one that has. Both must end in the message, so the match is by object, not by name.
    for (TJsonClientDataSet* jcds : {&depara_.jcdsCliente, &alheio}) {
        EXPECT_EQ(retornareferencia(h_.dmp, depara_, *jcds, 1), "");
    }
    const auto mensagens = log();
    EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), "Informação: Jcds nao encontrado."),
              2);
    // The refusal comes before any download: neither dataset causes a request.
    EXPECT_TRUE(standin_.received().empty());
}

}  // namespace
}  // namespace talvery::service::TwsTalvery::test
