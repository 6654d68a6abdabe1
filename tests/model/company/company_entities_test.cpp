// The company model's entity declarations: their mapping as declared, the registry list, the
// JSON form of every class, the setters that derive stored values, and the list loaders.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/company/cidade.hpp"
#include "model/company/controle_estacionamento.hpp"
#include "model/company/controle_estacionamento_tempo.hpp"
#include "model/company/funcionario.hpp"
#include "model/company/funcionario_cargo.hpp"
#include "model/company/funcionario_cargo_grupo.hpp"
#include "model/company/funcionario_prazo.hpp"
#include "model/company/funcionario_vinculo_pdv.hpp"
#include "model/company/impressora_disparo.hpp"
#include "model/company/pdv.hpp"
#include "model/company/pdv_configuracao.hpp"
#include "model/company/produto_impressora.hpp"
#include "model/company/produto_impressora_dao.hpp"
#include "model/company/registry.hpp"
#include "model/company/sistema_registro.hpp"
#include "model/company/tabela_progressiva_comissao_item.hpp"
#include "model/company/tela_espelho_descanso.hpp"
#include "model/company/tela_espelho_imagem.hpp"
#include "model/company/tela_espelho_produto.hpp"
#include "model/company/unidade_negocio.hpp"
#include "support/case_name.hpp"

namespace talvery::model {
namespace {

using persistence::EntityClass;
using persistence::PropertyType;
using persistence::PropertyValue;
using persistence::TUtilsList;
using Columns = std::vector<std::pair<std::string, std::string>>;

// What one entity class is expected to declare. The same rows drive the mapping tests, the JSON
// round trip and the registry check, so a class added to registerCompanyEntities needs a row here
// as well.
struct MappingCase {
    // Points to the static description of the class. Rows are copied freely and the copies share
    // it; nothing here owns it.
    const EntityClass* cls;
    std::string qualifiedName;
    std::string table;
    // Column names, not property names, spelled as the key is declared: the key "SRE_CD_REGISTRO"
    // belongs to the column mapped as "sre_cd_registro". Empty for a class that declares no key.
    std::vector<std::string> keys;
    // The query that yields the next key value, or no value when the class declares none.
    std::optional<std::string> generatedQry;
    Columns propertyToColumn;           // stored properties, in declaration order
    std::vector<std::string> jsonOnly;  // properties without a column, in declaration order
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of MappingCase.
// Without it a failure would print the raw bytes of the row.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.qualifiedName; }

class CompanyMappingTest : public ::testing::TestWithParam<MappingCase> {};

// Compares the declaration itself and needs no database. Spelling counts too, because names are
// compared as plain strings, so "CODPDV" and "codpdv" are different columns here.
TEST_P(CompanyMappingTest, MapsTheDeclaredTableKeyAndColumnsInOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(c.cls->qualifiedName(), c.qualifiedName);
    EXPECT_EQ(c.cls->tableName(), c.table);
    EXPECT_EQ(c.cls->keyFields(), c.keys);
    EXPECT_EQ(c.cls->generatedQry(), c.generatedQry);
    // Collected first and compared as a whole after the loop, so one failure shows the complete
    // list with its order.
    Columns got;
    for (const auto& m : c.cls->mappedColumns()) {
        got.emplace_back(m.property->name(), m.column);
        // Holds for every mapped column of every class, the parking band's control included: its
        // null for zero comes from the foreignKey mark checked next, not from this one.
        EXPECT_FALSE(m.zeroIsNull) << m.column;
        // The parking band's control is the one reference written as null when zero: a band
        // that names a control the site lacks goes in without one.
        EXPECT_EQ(m.foreignKey, m.column == "crt_cd_controle_estacionamento") << m.column;
        // No company column declares a type of its own. The column name is printed because the
        // loop would otherwise not show which one failed.
        EXPECT_EQ(m.tipo, persistence::TypeKind::tkUnknown) << m.column;
    }
    // Vector equality covers order and length, so a column that was moved, added or dropped fails
    // just as a renamed one does.
    EXPECT_EQ(got, c.propertyToColumn);
}

// Covers the properties the mapping test cannot see, since mappedColumns leaves them out.
TEST_P(CompanyMappingTest, PropertiesWithoutAColumnAreJsonOnly) {
    const auto& c = GetParam();
    std::vector<std::string> jsonOnly;
    for (const auto& p : c.cls->properties()) {
        // A null field name is what marks a property as having no column.
        if (p.fieldName() == nullptr) jsonOnly.push_back(p.name());
    }
    EXPECT_EQ(jsonOnly, c.jsonOnly);
    // Closes the gap between the two lists: each property is in one of them. TProdutoImpressora
    // has 3 stored and 2 JSON-only properties, so it must have 5 in all.
    EXPECT_EQ(c.cls->properties().size(), c.propertyToColumn.size() + c.jsonOnly.size());
}

// A function with a local static rather than a global, because the suites below read the rows
// while static objects are still being initialized; the first call builds them whatever the order.
const std::vector<MappingCase>& mappingCases() {
    // Property and column names often differ in more than case: fpr_cd_prazo is stored in
    // fpa_cd_prazo, and pdv_cd_br_vibra in pdv_ds_br_vibra. Property names are unique only within
    // a class, as pdv_ds_referencia is in several. TFuncionarioCargo has columns but an empty
    // table name and no key.
    static const std::vector<MappingCase> cases{
        {&TPdv::staticClass(),
         "ucPdv.TPdv",
         "PDV",
         {"IDT"},
         std::nullopt,
         {{"pdv_cd_pdv", "IDT"},
          {"pdv_ds_pdv", "PDV"},
          {"pdv_ds_referencia", "CODPDV"},
          {"pdv_ds_md5", "PDV_DS_MD5"},
          {"pdv_fl_tipo", "TIPO"},
          {"pdv_fl_pista", "PISTA"},
          {"pdv_fl_ativo", "OPERANDO"},
          {"pdv_cd_estoque", "PDV_CD_ESTOQUE"},
          {"pdv_fl_fechamento_turno_pdv", "PDV_FL_FECHAMENTO_TURNO_PDV"},
          {"pdv_cd_centro_custo", "pdv_cd_centro_custo"},
          {"pdv_cd_componente_ipiranga", "pdv_cd_componente_ipiranga"},
          {"pdv_cd_impressora_disparo", "pdv_cd_impressora_disparo"},
          {"pdv_ds_loja_club_petro", "pdv_ds_loja_club_petro"},
          {"pdv_cd_ppi", "pdv_cd_ppi"},
          {"pdv_cd_conta", "pdv_cd_conta"},
          {"pdv_cd_sat_equipamento", "pdv_cd_sat_equipamento"},
          {"pdv_bl_alterado", "pdv_bl_alterado"},
          {"pdv_cd_br_vibra", "pdv_ds_br_vibra"}},
         {"pdv_bl_fechamento_turno_pdv"}},
        {&TPdvConfiguracao::staticClass(),
         "ucPdvConfiguracao.TPdvConfiguracao",
         "CONFIGPISTA",
         {"pdc_cd_pdv_configuracao"},
         std::nullopt,
         {{"pdc_cd_pdv_configuracao", "pdc_cd_pdv_configuracao"},
          {"pdv_ds_referencia", "codpdv"},
          {"pdc_ds_chave", "CHAVE_CONFIGURACAO"},
          {"pdc_ds_valor", "VALOR_CONFIGURACAO"},
          {"pdc_ds_valor_padrao", "VALOR_PADRAO"},
          {"pdc_ds_descricao", "DESCRICAO"},
          {"pdc_fl_grupo", "TIPO"},
          {"pdc_ds_grupo", "GRUPO"}},
         {}},
        {&TFuncionario::staticClass(),
         "ucFuncionario.TFuncionario",
         "FUNCIONARIOS",
         {"IDT"},
         std::nullopt,
         {{"fun_cd_funcionario", "IDT"},
          {"fun_ds_funcionario", "NOME"},
          {"fun_ds_referencia", "MATR"},
          {"fun_cd_cargo", "FUNC"},
          {"fun_ds_cpf", "CPF"},
          {"fup_ds_senha", "SENHA"},
          {"fup_ds_permissao_acesso", "ROTINASPDV"},
          {"fup_ds_identfid", "CARTAOIDENTFID"},
          {"fun_fl_inativo", "INATIVO"},
          {"fun_ds_md5", "FUN_DS_MD5"},
          {"fun_vl_limite_reais_disponivel", "FUN_VL_LIMITE_REAIS_DISPONIVEL"},
          {"fun_fl_limite_vale", "FUN_FL_LIMITE_VALE"},
          {"fup_fl_expira_senha", "FUN_FL_EXPIRA_SENHA"},
          {"fup_dt_expira_senha", "FUN_DT_EXPIRA_SENHA"},
          {"fup_cd_dias_expira_senha", "FUN_CD_DIAS_EXPIRA_SENHA"},
          {"fup_vl_desconto_maximo", "FUN_VL_DESCONTO_MAXIMO"},
          {"fun_tm_inicio_turno", "fun_tm_inicio_turno"},
          {"fun_tm_final_turno", "fun_tm_final_turno"},
          {"fun_ds_premmia", "fun_ds_premmia"},
          {"fun_vl_desconto_cargo", "FUN_VL_DESCONTO_CARGO"},
          {"fun_ds_ref_cofre", "fun_ds_ref_cofre"}},
         {"fup_bl_permissao_perfil", "fuc_ds_permissao_acesso", "fun_fl_ativo", "fun_fl_usa_pdv",
          "fun_bl_limite_vale", "fup_bl_expira_senha", "fun_vl_pr_desconto_duplicata"}},
        {&TFuncionarioPrazo::staticClass(),
         "ucFuncionarioPrazo.TFuncionarioPrazo",
         "FUNCIONARIO_PRAZO",
         {},
         std::nullopt,
         {{"fpr_cd_funcionario", "fpa_cd_funcionario"}, {"fpr_cd_prazo", "fpa_cd_prazo"}},
         {}},
        {&TFuncionarioCargo::staticClass(),
         "ucFuncionarioCargo.TFuncionarioCargo",
         "",
         {},
         std::nullopt,
         {{"fuc_cd_funcionario_cargo", "FUC_CD_FUNCIONARIO_CARGO"},
          {"fuc_ds_referencia", "FUC_DS_REFERENCIA"},
          {"fuc_ds_permissao_acesso", "FUC_DS_PERMISSAO_ACESSO"},
          {"fuc_cd_usuario", "FUC_CD_USUARIO"},
          {"fuc_ds_funcionario_cargo", "FUC_DS_FUNCIONARIO_CARGO"},
          {"fuc_vl_pr_desconto", "FUC_VL_PR_DESCONTO"}},
         {}},
        {&TFuncionarioCargoGrupo::staticClass(),
         "ucFuncionarioCargoGrupo.TFuncionarioCargoGrupo",
         "FUNCIONARIO_CARGO_GRUPO",
         {"fcg_cd_funcionario_cargo_grupo"},
         std::nullopt,
         {{"fcg_cd_funcionario_cargo_grupo", "fcg_cd_funcionario_cargo_grupo"},
          {"fcg_cd_funcionario_cargo", "fcg_cd_funcionario_cargo"},
          {"fcg_cd_produto_grupo", "fcg_cd_produto_grupo"}},
         {}},
        {&TFuncionarioVinculoPdv::staticClass(),
         "ucFuncionarioVinculoPdv.TFuncionarioVinculoPdv",
         "FUNCIONARIO_VINCULO_PDV",
         {"fpv_cd_funcionario_pdv"},
         std::nullopt,
         {{"fpv_cd_funcionario_pdv", "fpv_cd_funcionario_pdv"},
          {"fpv_cd_funcionario", "fpv_cd_funcionario"},
          {"fpv_cd_pdv", "fpv_cd_pdv"}},
         {}},
        {&TCidade::staticClass(),
         "ucCidade.TCidade",
         "CIDADES",
         {"CODIGO"},
         std::nullopt,
         {{"cid_cd_cidade", "CODIGO"},
          {"cid_ds_cidade", "NOME"},
          {"cid_ds_uf", "UF"},
          {"cid_ds_estado", "ESTADO"}},
         {}},
        {&TTabelaProgressivaComissaoItem::staticClass(),
         "ucTabelaProgressivaComissaoItem.TTabelaProgressivaComissaoItem",
         "tabela_progressiva_comissao_item",
         {"tpi_cd_tab_prog_comissao_item"},
         std::nullopt,
         {{"tpi_cd_tab_prog_comissao_item", "tpi_cd_tab_prog_comissao_item"},
          {"tpi_cd_tabela_prog_comissao", "tpi_cd_tabela_prog_comissao"},
          {"tpi_vl_de", "tpi_vl_de"},
          {"tpi_vl_ate", "tpi_vl_ate"},
          {"tpi_vl_comissao", "tpi_vl_comissao"}},
         {}},
        {&TTelaEspelhoProduto::staticClass(),
         "ucTelaEspelhoProduto.TTelaEspelhoProduto",
         "tela_espelho_produto",
         {"tep_cd_tela_espelho_produto"},
         std::nullopt,
         {{"tep_cd_tela_espelho_produto", "tep_cd_tela_espelho_produto"},
          {"tep_cd_ordem", "tep_cd_ordem"},
          {"tep_cd_produto", "tep_cd_produto"},
          {"pdv_ds_referencia", "pdv_ds_referencia"}},
         {}},
        {&TTelaEspelhoImagem::staticClass(),
         "ucTelaEspelhoImagem.TTelaEspelhoImagem",
         "tela_espelho_imagem",
         {"tei_cd_tela_espelho_imagem"},
         std::nullopt,
         {{"tei_cd_tela_espelho_imagem", "tei_cd_tela_espelho_imagem"},
          {"tei_cd_ordem", "tei_cd_ordem"},
          {"arq_ds_chave", "arq_ds_chave"},
          {"pdv_ds_referencia", "pdv_ds_referencia"}},
         {}},
        {&TTelaEspelhoDescanso::staticClass(),
         "ucTelaEspelhoDescanso.TTelaEspelhoDescanso",
         "tela_espelho_descanso",
         {"ted_cd_tela_espelho_descanso"},
         std::nullopt,
         {{"ted_cd_tela_espelho_descanso", "ted_cd_tela_espelho_descanso"},
          {"ted_cd_ordem", "ted_cd_ordem"},
          {"arq_ds_chave", "arq_ds_chave"},
          {"pdv_ds_referencia", "pdv_ds_referencia"}},
         {}},
        {&TImpressoraDisparo::staticClass(),
         "ucImpressoraDisparo.TImpressoraDisparo",
         "impressora_disparo",
         {"imd_cd_impressora"},
         std::nullopt,
         {{"imd_cd_impressora", "imd_cd_impressora"},
          {"imd_ds_porta", "imd_ds_porta"},
          {"imd_ds_modelo", "imd_ds_modelo"},
          {"imd_bl_corta_papel", "imd_bl_corta_papel"},
          {"imd_cd_velocidade_porta", "imd_cd_velocidade_porta"},
          {"imd_cd_espaco_linhas", "imd_cd_espaco_linhas"},
          {"imd_cd_linha_entre_cupons", "imd_cd_linha_entre_cupons"},
          {"imd_ds_md5", "imd_ds_md5"},
          {"imd_bl_pedido_cozinha", "imd_bl_pedido_cozinha"}},
         {"imd_cd_impressora_disparo", "imd_cd_linhas_entre_cupons"}},
        {&TProdutoImpressora::staticClass(),
         "ucProdutoImpressora.TProdutoImpressora",
         "produto_impressora",
         {"pmd_cd_produto_impressora"},
         "select coalesce(max(pmd_cd_produto_impressora),0)+1 from produto_impressora",
         {{"pmd_cd_produto_impressora", "pmd_cd_produto_impressora"},
          {"pmd_ds_produto", "pmd_ds_produto"},
          {"pmd_cd_impressora", "pmd_cd_impressora"}},
         {"pim_cd_produto", "pro_ds_referencia"}},
        {&TControleEstacionamento::staticClass(),
         "ucControleEstacionamento.TControleEstacionamento",
         "CONTROLE_ESTACIONAMENTO",
         {"cre_cd_controle_estacionamento"},
         std::nullopt,
         {{"cre_cd_controle_estacionamento", "cre_cd_controle_estacionamento"},
          {"cre_ds_md5", "cre_ds_md5"},
          {"cre_cd_produto", "cre_cd_produto"}},
         {"pro_ds_produto", "pro_cd_produto"}},
        {&TControleEstacionamentoTempo::staticClass(),
         "ucControleEstacionamentoTempo.TControleEstacionamentoTempo",
         "CONTROLE_ESTACIONAMENTO_TEMPO",
         {},
         std::nullopt,
         {{"crt_cd_controle_est_tempo", "crt_cd_controle_est_tempo"},
          {"crt_cd_controle_estacionamento", "crt_cd_controle_estacionamento"},
          {"crt_cd_de", "crt_cd_de"},
          {"crt_cd_ate", "crt_cd_ate"},
          {"crt_vl_valor", "crt_vl_valor"}},
         {}},
        {&TUnidadeNegocio::staticClass(),
         "ucUnidadeNegocio.TUnidadeNegocio",
         "unidade_negocio",
         {"unn_cd_unidade_negocio"},
         std::nullopt,
         {{"unn_cd_unidade_negocio", "unn_cd_unidade_negocio"},
          {"unn_ds_fantasia", "unn_ds_fantasia"}},
         {}},
        {&TSistemaRegistro::staticClass(),
         "ucSistemaRegistro.TSistemaRegistro",
         "SISTEMA_REGISTRO",
         {"SRE_CD_REGISTRO"},
         std::nullopt,
         {{"sre_cd_registro", "sre_cd_registro"},
          {"sre_ts_servidor", "sre_ts_servidor"},
          {"sre_ts_inicio", "sre_ts_inicio"},
          {"sre_ts_fim", "sre_ts_fim"},
          {"sre_ds_ip", "sre_ds_ip"},
          {"sre_ds_nomeip", "sre_ds_nomeip"},
          {"ven_ds_registro_app", "sre_ds_app"},
          {"ven_ds_registro_versao", "sre_ds_versao"}},
         {"sre_ds_usuario"}},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Classes, CompanyMappingTest, ::testing::ValuesIn(mappingCases()),
                         [](const auto& info) {
                             // Qualified names contain a dot, which gtest does not accept in a
                             // test name, so the name is built by a helper from the index and the
                             // text.
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.qualifiedName);
                         });

TEST(CompanyRegistryTest, ListsEveryClassOfTheDirectory) {
    // A fresh registry, so that classes registered by other tests cannot hide a missing one.
    persistence::EntityRegistry registry;
    registerCompanyEntities(registry);
    for (const auto& c : mappingCases()) {
        // Finding some class under the name is not enough; it must be the very description the row
        // points to.
        EXPECT_EQ(registry.find(c.qualifiedName), c.cls) << c.qualifiedName;
    }
    // The loop proves that each row is registered; the equal size proves that nothing else is,
    // which catches a class registered without a row.
    EXPECT_EQ(registry.size(), mappingCases().size());
}

// A distinct, non-zero value of the property's type, so that a round trip shows each one.
PropertyValue sampleValue(const persistence::Property& p, int i) {
    // The switch has no default, so a compiler can warn when a new PropertyType is not handled.
    switch (p.type()) {
        case PropertyType::Integer:
            // The index starts at 1, so the first property gets 101. The alternative type matters
            // as well: the value must carry the property's own type, hence the explicit 32 and 64
            // bit forms.
            return std::int32_t{100 + i};
        case PropertyType::Int64:
            return std::int64_t{100 + i};
        case PropertyType::Double:
            // Quarters and halves are exact in binary, so the round trip can be compared with
            // plain equality: index 1 gives 11.25.
            return 10.25 + i;
        case PropertyType::Extended:
            return static_cast<long double>(20.5 + i);
        case PropertyType::Currency:
            // Built from a whole number, so no floating-point rounding enters the amount.
            return Currency::fromScaled(12'345 + i);
        case PropertyType::String:
            return "v" + std::to_string(i);
        case PropertyType::Boolean:
            // The one non-default value a boolean has, so it cannot vary with the index.
            return true;
        case PropertyType::DateTime:
            // The fraction is the time of day, here noon, so a JSON form that kept only the date
            // would fail.
            return TDateTime(46'000.5);
        case PropertyType::Date:
            // Whole days only, one further for each index.
            return TDate(46'000 + i);
        case PropertyType::Time:
            // A quarter of a day, 06:00.
            return TTime(0.25);
    }
    // Reached only by a value outside the enumeration; it gives the function a result on every
    // path.
    return std::int32_t{0};
}

class CompanyJsonTest : public ::testing::TestWithParam<MappingCase> {};

// Fills an object through its properties, writes it as JSON text, loads the text into a second
// object and compares property by property. It covers the JSON-only properties too, which have no
// column to be tested through.
TEST_P(CompanyJsonTest, EveryPropertySurvivesTheJsonForm) {
    const EntityClass& cls = *GetParam().cls;
    auto original = cls.createInstance();
    int i = 0;
    // Goes through the setters in declaration order, so one property may change another: setting
    // fun_fl_ativo also writes fun_fl_inativo.
    for (const auto& p : cls.properties()) p.set(*original, sampleValue(p, ++i));
    // Turned into real text, so that number formats and escaping take part in the round trip.
    const std::string text = json::write(original->AsJsonObject());
    auto back = cls.createInstance();
    // The loader expects the object inside an "OBJ" member, as replies carry it, so the bare
    // object is wrapped first.
    back->loadJSONString(persistence::wrapAsObjPacket(json::parse(text)));
    for (const auto& p : cls.properties()) {
        // Compared with what the original holds now, not with the sample value, because a setter
        // may have stored something else or a later one may have replaced it.
        EXPECT_EQ(p.get(*back), p.get(*original)) << p.name() << " in " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, CompanyJsonTest, ::testing::ValuesIn(mappingCases()),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.qualifiedName);
                         });

// The flag as given and the inverted flag that must end up in the stored column.
struct AtivoCase {
    std::string ativo;
    std::string inativo;
};

// The quotes make the empty flag visible in a failure message.
void PrintTo(const AtivoCase& c, std::ostream* os) { *os << '"' << c.ativo << '"'; }

class FuncionarioAtivoTest : public ::testing::TestWithParam<AtivoCase> {};

TEST_P(FuncionarioAtivoTest, TheActiveFlagWritesTheInactiveColumn) {
    TFuncionario f;
    // Starts from a mark that no case expects, so the test fails if the setter leaves the column
    // alone.
    f.fun_fl_inativo = "?";
    // Set through the property, as loading does. Assigning the field directly would not run the
    // setter that derives the inactive flag.
    TFuncionario::staticClass().findProperty("fun_fl_ativo")->set(f, GetParam().ativo);
    EXPECT_EQ(f.fun_fl_ativo, GetParam().ativo);
    // Only the exact text "S" means active and gives "N". Everything else gives "S", including
    // "s", "SIM" and the empty text.
    EXPECT_EQ(f.fun_fl_inativo, GetParam().inativo);
}

// An empty JSON text leaves a text property unchanged, so the load has no empty case.
class FuncionarioAtivoJsonTest : public ::testing::TestWithParam<AtivoCase> {};

TEST_P(FuncionarioAtivoJsonTest, LoadingTheCloudFlagSetsTheInactiveColumn) {
    // The member name is in upper case while the property is fun_fl_ativo, so this also shows that
    // the loader ignores case in names.
    TFuncionario f(R"({"OBJ":{"FUN_FL_ATIVO":")" + GetParam().ativo + R"("}})");
    EXPECT_EQ(f.fun_fl_inativo, GetParam().inativo);
}

INSTANTIATE_TEST_SUITE_P(Flags, FuncionarioAtivoTest,
                         ::testing::Values(AtivoCase{"S", "N"}, AtivoCase{"N", "S"},
                                           AtivoCase{"s", "S"}, AtivoCase{"", "S"},
                                           AtivoCase{"SIM", "S"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             // The prefix keeps some readable text in the test name when the flag
                             // is empty.
                             return talvery::test::indexedName(info.index, "ativo_" + p.ativo);
                         });
INSTANTIATE_TEST_SUITE_P(Flags, FuncionarioAtivoJsonTest,
                         ::testing::Values(AtivoCase{"S", "N"}, AtivoCase{"N", "S"},
                                           AtivoCase{"s", "S"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, "ativo_" + p.ativo);
                         });

// A password as given and as it must be stored.
struct SenhaCase {
    std::string given;
    std::string stored;
};

void PrintTo(const SenhaCase& c, std::ostream* os) { *os << '"' << c.given << '"'; }

class FuncionarioSenhaTest : public ::testing::TestWithParam<SenhaCase> {};

// Checks both ways in, the setter called directly and the JSON load, since both have to shorten
// the password alike.
TEST_P(FuncionarioSenhaTest, ThePasswordKeepsItsFirstEightCharacters) {
    TFuncionario f;
    f.setFupDsSenha(GetParam().given);
    EXPECT_EQ(f.fup_ds_senha, GetParam().stored);
    TFuncionario loaded(R"({"OBJ":{"fup_ds_senha":")" + GetParam().given + R"("}})");
    EXPECT_EQ(loaded.fup_ds_senha, GetParam().stored);
}

// The limit counts characters, not bytes. In the last case the eight accented letters take 16
// bytes in UTF-8, so a cut at eight bytes would leave only "çãéí". The other cases lie above,
// below and exactly at the limit.
INSTANTIATE_TEST_SUITE_P(Passwords, FuncionarioSenhaTest,
                         ::testing::Values(SenhaCase{"abcdefghijkl", "abcdefgh"},
                                           SenhaCase{"abcde", "abcde"},
                                           SenhaCase{"abcdefgh", "abcdefgh"},
                                           SenhaCase{"çãéíõúâêxyz", "çãéíõúâê"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.given);
                         });

// The two flags are given values that differ, so a load that derived the forecourt flag from the
// type would be noticed.
TEST(PdvJsonTest, TheTerminalKeepsTheForecourtFlagTheCloudSent) {
    TPdv p(R"({"OBJ":{"pdv_cd_pdv":5,"pdv_fl_tipo":"P","pdv_fl_pista":"N"}})");
    EXPECT_EQ(p.pdv_fl_tipo, "P");
    EXPECT_EQ(p.pdv_fl_pista, "N");
}

// The plural member has a property but no column. Its setter copies the number to
// imd_cd_linha_entre_cupons, the property that is stored; without that the cloud's value would
// never reach the table.
TEST(ImpressoraDisparoJsonTest, ThePluralLinesMemberFillsTheStoredColumn) {
    TImpressoraDisparo i(
        R"({"OBJ":{"IMD_CD_IMPRESSORA_DISPARO":9,"IMD_CD_LINHAS_ENTRE_CUPONS":2}})");
    EXPECT_EQ(i.imd_cd_linhas_entre_cupons, 2);
    EXPECT_EQ(i.imd_cd_linha_entre_cupons, 2);
    // Another JSON-only property: it keeps the number sent under its own name.
    EXPECT_EQ(i.imd_cd_impressora_disparo, 9);
}

// A product reference and the code taken from it.
struct CodigoCase {
    std::string referencia;
    std::string codigo;
};

void PrintTo(const CodigoCase& c, std::ostream* os) { *os << '"' << c.referencia << '"'; }

class ProdutoCodigoTest : public ::testing::TestWithParam<CodigoCase> {};

// The code is at most five characters long, so whatever follows the sixth character of the
// reference is dropped.
TEST_P(ProdutoCodigoTest, TheProductCodeIsTheReferenceFromItsSecondCharacter) {
    EXPECT_EQ(TProdutoImpressoraDao::codigoProduto(GetParam().referencia), GetParam().codigo);
}

// "P1234567" loses its first character and then everything after "12345". A reference of one
// character, or none, gives an empty code rather than an error.
INSTANTIATE_TEST_SUITE_P(References, ProdutoCodigoTest,
                         ::testing::Values(CodigoCase{"P54321", "54321"}, CodigoCase{"P12", "12"},
                                           CodigoCase{"P1234567", "12345"}, CodigoCase{"P", ""},
                                           CodigoCase{"", ""}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.referencia);
                         });

// The list is read from the "OBJ" array inside the named member. The reply's own "OBJ" is the
// terminal and must not turn up as an entry.
TEST(PdvConfiguracaoListTest, TheTerminalReplyGivesOneEntryPerConfiguration) {
    const std::string reply =
        R"({"RET":"0","OBJ":{"pdv_cd_pdv":1},"CONFIGURACAO":{"OBJ":[)"
        R"({"pdc_cd_pdv_configuracao":10,"pdc_ds_chave":"A","pdc_ds_valor":"1"},)"
        R"({"pdc_cd_pdv_configuracao":11,"pdc_ds_chave":"B","pdc_ds_valor":"2"}]}})";
    auto entries = TUtilsList<TPdvConfiguracao>::loadFromJsonByTag(reply, "CONFIGURACAO");
    // Stops the test on a wrong size, because the lines below index the list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->pdc_cd_pdv_configuracao, 10);
    EXPECT_EQ(entries[1]->pdc_ds_chave, "B");
    // A reply without the member is no error; it gives an empty list.
    EXPECT_TRUE(TUtilsList<TPdvConfiguracao>::loadFromJsonByTag(
                    std::string(R"({"RET":"0","OBJ":{"pdv_cd_pdv":1}})"), "CONFIGURACAO")
                    .empty());
}

// Here the named member is the array itself, with no "OBJ" around it, which is why this test uses
// loadFromDataJsonByTag and the configuration test loadFromJsonByTag.
TEST(FuncionarioPrazoListTest, TheEmployeeReplyGivesOneTermPerElement) {
    auto terms = TUtilsList<TFuncionarioPrazo>::loadFromDataJsonByTag(
        R"({"OBJ":{"fun_cd_funcionario":7},"PRAZO":[{"fpr_cd_funcionario":7,"fpr_cd_prazo":1},)"
        R"({"fpr_cd_funcionario":7,"fpr_cd_prazo":2}]})",
        "PRAZO");
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[1]->fpr_cd_prazo, 2);
}

// Gives only the number of entries. The class has to be named at the call, since no argument
// reveals it.
template <class T>
std::size_t mirrorEntries(const std::string& reply, const char* tag) {
    return TUtilsList<T>::loadFromJsonByTag(reply, tag).size();
}

// The three lists have 1, 0 and 2 entries, all different, so reading the wrong member changes a
// count.
TEST(TelaEspelhoListTest, EachListComesFromItsOwnMember) {
    const std::string reply =
        R"({"RET":"0","PRODUTOS":{"OBJ":[{"tep_cd_tela_espelho_produto":1,"tep_cd_produto":5}]},)"
        R"("IMAGENS":{"OBJ":[]},)"
        R"("IMAGEM_DESCANSO":{"OBJ":[{"ted_cd_tela_espelho_descanso":1},)"
        R"({"ted_cd_tela_espelho_descanso":2}]}})";
    EXPECT_EQ(mirrorEntries<TTelaEspelhoProduto>(reply, "PRODUTOS"), 1u);
    EXPECT_EQ(mirrorEntries<TTelaEspelhoImagem>(reply, "IMAGENS"), 0u);
    EXPECT_EQ(mirrorEntries<TTelaEspelhoDescanso>(reply, "IMAGEM_DESCANSO"), 2u);
    // A missing member and an empty array look the same to the caller: no entries.
    EXPECT_EQ(mirrorEntries<TTelaEspelhoImagem>(R"({"RET":"0"})", "IMAGENS"), 0u);
}

// The reply succeeds but carries only a message, so a caller can loop over the bands without first
// checking for "ITEM".
TEST(CommissionBandListTest, AReplyWithoutItemGivesAnEmptyList) {
    EXPECT_TRUE(TUtilsList<TTabelaProgressivaComissaoItem>::loadFromJsonByTag(
                    std::string(R"({"RET":"0","MES":"ok"})"), "ITEM")
                    .empty());
}

// No member is named here: the rows are the array directly under the reply's own "OBJ".
TEST(CityListTest, TheComboboxReplyGivesOneCityPerRow) {
    auto cities = TUtilsList<TCidade>::loadFromJson(
        R"({"RET":"0","OBJ":[{"cid_cd_cidade":1,"cid_ds_cidade":"Centro","cid_ds_uf":"SP"},)"
        R"({"cid_cd_cidade":2,"cid_ds_cidade":"Norte","cid_ds_uf":"PR"}]})");
    ASSERT_EQ(cities.size(), 2u);
    // Reads the second row, which shows that the elements keep the order of the reply.
    EXPECT_EQ(cities[1]->cid_ds_cidade, "Norte");
}

}  // namespace
}  // namespace talvery::model
