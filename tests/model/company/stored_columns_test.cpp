// What the generic statements of each stored class write: exactly its mapped columns, in
// declaration order; the properties without a column never reach a statement.
#include <gtest/gtest.h>

#include <sstream>

#include "company_database.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "model/company/cidade.hpp"
#include "model/company/controle_estacionamento.hpp"
#include "model/company/controle_estacionamento_tempo.hpp"
#include "model/company/funcionario.hpp"
#include "model/company/funcionario_cargo_grupo.hpp"
#include "model/company/funcionario_prazo.hpp"
#include "model/company/funcionario_vinculo_pdv.hpp"
#include "model/company/impressora_disparo.hpp"
#include "model/company/pdv.hpp"
#include "model/company/pdv_configuracao.hpp"
#include "model/company/produto_impressora.hpp"
#include "model/company/sistema_registro.hpp"
#include "model/company/tela_espelho_descanso.hpp"
#include "model/company/tela_espelho_imagem.hpp"
#include "model/company/tela_espelho_produto.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityClass;
using persistence::GenericDaoEngine;

// Values the JSON-only properties carry, so that a leak into a statement would show.
constexpr const char* kJsonOnlyText = "SOMENTE_JSON";
// Looked for as a bare run of digits in the logged SQL, so no mapped value in the cases below may
// contain 424242.
constexpr const char* kJsonOnlyNumber = "424242";

// One stored class with the object to write. A case that needs no rows gives seed as an empty
// string, not null, because the test reads its first character.
struct StatementCase {
    const char* name;
    const EntityClass* cls;
    const char* json;  // the object as the cloud would send it, JSON-only members included
    const char* seed;  // rows the object refers to
};

// GoogleTest finds this through argument-dependent lookup and prints a case by its name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

// The column list of a logged "INSERT INTO t ( a,b ) VALUES ..." or the assigned columns of a
// logged "UPDATE t SET  a = 1,b = 2 WHERE ...".
std::vector<std::string> insertColumns(const std::string& sql) {
    // The blank inside each bracket is part of the search. In "INSERT INTO t ( a,b ) VALUES" open
    // is 14 and close is 19, so the text taken starts at 16 and is 3 characters long: "a,b". A
    // change in how the engine spaces its INSERT breaks this parsing.
    const auto open = sql.find("( ");
    const auto close = sql.find(" )", open);
    std::vector<std::string> cols;
    std::stringstream list(sql.substr(open + 2, close - open - 2));
    // Names are split at the comma and not trimmed, so a blank after a comma would stay in the
    // name and fail the comparison with the mapped columns.
    for (std::string c; std::getline(list, c, ',');) cols.push_back(c);
    return cols;
}

// The expected columns, in the order mappedColumns() gives them, which the INSERT comparison
// depends on. With withKeys false the key columns are left out, since the UPDATE check looks only
// for the columns it assigns.
std::vector<std::string> mapped(const EntityClass& cls, bool withKeys) {
    std::vector<std::string> cols;
    for (const auto& m : cls.mappedColumns()) {
        if (withKeys || !cls.isKeyColumn(m.column)) cols.push_back(m.column);
    }
    return cols;
}

// Runs once per StatementCase. The connection conn_ and the statement log log_ come from the base
// fixture.
class StoredColumnsTest : public CompanyDatabaseTest,
                          public ::testing::WithParamInterface<StatementCase> {};

TEST_P(StoredColumnsTest, InsertAndUpdateWriteExactlyTheMappedColumns) {
    const auto& c = GetParam();
    // An empty seed is skipped by testing its first character, so no empty statement is sent.
    if (*c.seed) conn_.exec(c.seed);
    auto obj = c.cls->createInstance();
    // The case gives only the inner object; the loader is handed it inside an envelope, so
    // {"cid_cd_cidade":1} becomes {"OBJ":{"cid_cd_cidade":1}}.
    obj->loadJSONString(std::string(R"({"OBJ":)") + c.json + "}");

    ASSERT_TRUE(GenericDaoEngine::incluir(*obj, false));
    // One line is expected even when a seed ran before, so the seed must not show up in log_. The
    // check is an ASSERT because log_[0] is read next.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(insertColumns(log_[0]), mapped(*c.cls, true)) << log_[0];
    // A class without key fields is checked on its INSERT alone. For the others the same object is
    // updated right after its insert, so the UPDATE finds its row.
    if (!c.cls->keyFields().empty()) {
        ASSERT_TRUE(GenericDaoEngine::alterar(*obj, false));
        ASSERT_EQ(log_.size(), 2u);
        for (const auto& col : mapped(*c.cls, false)) {
            // An UPDATE mixes names with values, so each column is searched for as "name = "
            // instead of being parsed out, and the order is not compared.
            EXPECT_NE(log_[1].find(col + " = "), std::string::npos) << col << " in " << log_[1];
        }
    }
    // Covers the INSERT and, where there is one, the UPDATE. A JSON-only member that reached
    // either would bring its marker text or number with it.
    for (const auto& line : log_) {
        EXPECT_EQ(line.find(kJsonOnlyText), std::string::npos) << line;
        EXPECT_EQ(line.find(kJsonOnlyNumber), std::string::npos) << line;
    }
}

// The last argument names each test after its case, so names must be unique and made of letters
// and digits. A seed creates what the object points at: the mirror-screen cases name terminal
// "001" and so need a pdv row with codpdv '001', and the product case also needs product 5.
INSTANTIATE_TEST_SUITE_P(
    Classes, StoredColumnsTest,
    ::testing::Values(
        StatementCase{"Pdv", &TPdv::staticClass(),
                      R"({"pdv_cd_pdv":1,"pdv_ds_referencia":"001",)"
                      R"("pdv_bl_fechamento_turno_pdv":true})",
                      ""},
        StatementCase{"PdvConfiguracao", &TPdvConfiguracao::staticClass(),
                      R"({"pdc_cd_pdv_configuracao":1,"pdc_ds_chave":"K"})", ""},
        StatementCase{"Funcionario", &TFuncionario::staticClass(),
                      R"({"fun_cd_funcionario":1,"fup_bl_permissao_perfil":true,)"
                      R"("fuc_ds_permissao_acesso":"SOMENTE_JSON","fun_fl_ativo":"S",)"
                      R"("fun_fl_usa_pdv":"SOMENTE_JSON","fun_bl_limite_vale":true,)"
                      R"("fup_bl_expira_senha":true,"fun_vl_pr_desconto_duplicata":424242})",
                      ""},
        StatementCase{"FuncionarioPrazo", &TFuncionarioPrazo::staticClass(),
                      R"({"fpr_cd_funcionario":1,"fpr_cd_prazo":2})", ""},
        StatementCase{"FuncionarioCargoGrupo", &TFuncionarioCargoGrupo::staticClass(),
                      R"({"fcg_cd_funcionario_cargo_grupo":1,"fcg_cd_funcionario_cargo":"3"})", ""},
        StatementCase{"FuncionarioVinculoPdv", &TFuncionarioVinculoPdv::staticClass(),
                      R"({"fpv_cd_funcionario_pdv":1,"fpv_cd_funcionario":2,"fpv_cd_pdv":3})", ""},
        StatementCase{"Cidade", &TCidade::staticClass(), R"({"cid_cd_cidade":1})", ""},
        StatementCase{"TelaEspelhoProduto", &TTelaEspelhoProduto::staticClass(),
                      R"({"tep_cd_tela_espelho_produto":1,"tep_cd_produto":5,)"
                      R"("pdv_ds_referencia":"001"})",
                      "insert into pdv (idt, codpdv) values (1, '001');"
                      "insert into produtos (idt) values (5)"},
        StatementCase{"TelaEspelhoImagem", &TTelaEspelhoImagem::staticClass(),
                      R"({"tei_cd_tela_espelho_imagem":1,"arq_ds_chave":"a",)"
                      R"("pdv_ds_referencia":"001"})",
                      "insert into pdv (idt, codpdv) values (1, '001')"},
        StatementCase{"TelaEspelhoDescanso", &TTelaEspelhoDescanso::staticClass(),
                      R"({"ted_cd_tela_espelho_descanso":1,"arq_ds_chave":"a",)"
                      R"("pdv_ds_referencia":"001"})",
                      "insert into pdv (idt, codpdv) values (1, '001')"},
        StatementCase{"ImpressoraDisparo", &TImpressoraDisparo::staticClass(),
                      R"({"imd_cd_impressora":1,"imd_ds_porta":"p","imd_ds_modelo":"m",)"
                      R"("imd_cd_impressora_disparo":424242})",
                      ""},
        StatementCase{
            "ProdutoImpressora", &TProdutoImpressora::staticClass(),
            R"({"pmd_cd_produto_impressora":1,"pmd_cd_impressora":1,"pim_cd_produto":424242,)"
            R"("pro_ds_referencia":"SOMENTE_JSON"})",
            ""},
        StatementCase{"ControleEstacionamento", &TControleEstacionamento::staticClass(),
                      R"({"cre_cd_controle_estacionamento":1,"cre_cd_produto":5,)"
                      R"("pro_ds_produto":"SOMENTE_JSON","pro_cd_produto":424242})",
                      "insert into produtos (idt) values (5)"},
        StatementCase{"ControleEstacionamentoTempo", &TControleEstacionamentoTempo::staticClass(),
                      R"({"crt_cd_controle_est_tempo":1,"crt_cd_controle_estacionamento":3})",
                      "insert into controle_estacionamento (cre_cd_controle_estacionamento) "
                      "values (3)"},
        StatementCase{"SistemaRegistro", &TSistemaRegistro::staticClass(),
                      R"({"sre_cd_registro":1,"sre_ds_usuario":"SOMENTE_JSON"})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
