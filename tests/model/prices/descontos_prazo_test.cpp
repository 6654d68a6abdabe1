// A payment term's special prices in DESCONTOS, from the term itself and from the price table it
// refers to: which rows a load keeps, the local codes it finds for them at customer-code widths
// of 5 and 6, the unique index, and the delete by the term's code.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/customers/cliente_bean.hpp"
#include "model/customers/registry.hpp"
#include "model/prices/prazo_preco_especial_dao.hpp"
#include "model/prices/prazo_tabela_preco_item_dao.hpp"
#include "prices_database.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// One of the two classes over DESCONTOS, driven as the term download drives it: rows come as the
// array of one reply member, their fields written with "@" for the class's property prefix.
struct Classe {
    const char* nome;
    const char* prefixo;
    void (*incluir)(std::string_view codigo, const std::string& linhas);
    void (*excluir)(std::string_view codigo);
    std::size_t (*listar)(std::string_view codigo);
};

std::string comPrefixo(std::string texto, std::string_view prefixo) {
    for (std::size_t at = texto.find('@'); at != std::string::npos; at = texto.find('@', at)) {
        texto.replace(at, 1, prefixo);
    }
    return texto;
}

template <class Dao, class T>
void incluirCom(std::string_view codigo, const std::string& linhas) {
    Dao::inclurListaEmPrazo(codigo, TUtilsList<T>::loadFromDataJson(linhas));
}
template <class Dao>
void excluirCom(std::string_view codigo) {
    Dao::excluirListaPorPrazo(codigo);
}
template <class Dao>
std::size_t listarCom(std::string_view codigo) {
    return Dao::getProgramadoPorPrazo(codigo).size();
}

const Classe kProprio{"OwnSpecialPrice", "ppe",
                      incluirCom<TPrazoPrecoEspecialDao, TPrazoPrecoEspecial>,
                      excluirCom<TPrazoPrecoEspecialDao>, listarCom<TPrazoPrecoEspecialDao>};
const Classe kItem{"PriceTableItem", "ppi",
                   incluirCom<TPrazoTabelaPrecoItemDao, TPrazoTabelaPrecoItem>,
                   excluirCom<TPrazoTabelaPrecoItemDao>, listarCom<TPrazoTabelaPrecoItemDao>};

// Product 11 is "00011", group 21 is 3, customer 31 has the code of 31 at the site's width;
// identifier 99 is known to none of them.
class TermSpecialPrices : public PricesDatabaseTest {
  protected:
    void SetUp() override {
        PricesDatabaseTest::SetUp();
        registerCustomerEntities(persistence::EntityRegistry::global());
        larguraAntes_ = TamanhoCodigoCliente;
        conn_.exec("insert into produtos (idt, codpro) values (11, '00011')");
        conn_.exec("insert into grupos (idt, codi) values (21, 3)");
        largura(5);
    }
    void TearDown() override {
        TamanhoCodigoCliente = larguraAntes_;
        PricesDatabaseTest::TearDown();
    }

    // The site's customer-code width, with customer 31 stored at it.
    void largura(int tamanho) {
        conn_.exec("delete from clientes");
        conn_.exec("alter table clientes alter column cli_cod_a type varchar(" +
                   std::to_string(tamanho) + ")");
        TamanhoCodigoCliente = tamanho;
        conn_.exec("insert into clientes (idt, cli_cod_a) values (31, $1)",
                   {FormataCodigoCliente("31")});
    }

    // The term's rows as "codpro|codgru|codcli" lines in tipo order.
    std::string linhas(const std::string& codigo) {
        return valor("select coalesce(string_agg(coalesce(codpro, '<null>') || '|' || "
                     "coalesce(codgru, '<null>') || '|' || coalesce(codcli, '<null>'), ' ' "
                     "order by tipo), '-') from descontos where codpra = '" + codigo + "'");
    }
    // Every row of the table, to compare states.
    std::string tudo() {
        return valor("select coalesce(string_agg(codpra || '/' || tipo || '/' || "
                     "coalesce(ppe_fl_tipo_transacao, '-'), ' ' order by codpra, tipo), '-') "
                     "from descontos");
    }

  private:
    std::int32_t larguraAntes_ = 0;
};

// --- which rows a load keeps ---------------------------------------------------------------

struct UnidadeCase {
    const char* nome;
    const Classe* classe;
    int empresa;           // the company's business unit; -1: EMPRESA has no row
    const char* gravados;  // tipo letters of the rows stored, "-" for none
};

class BusinessUnit : public TermSpecialPrices, public ::testing::WithParamInterface<UnidadeCase> {};

TEST_P(BusinessUnit, OnlyTheSitesOwnRowsAreStoredAndLookedUp) {
    const UnidadeCase& c = GetParam();
    if (c.empresa >= 0) conn_.exec("insert into empresa (idt) values (" + std::to_string(c.empresa) + ")");
    // A customer without reference: a price-table item looks it up, a logged read.
    const auto linha = [&](int unidade, const char* tipo) {
        return comPrefixo(R"({"@_cd_unidade_negocio":)" + std::to_string(unidade) +
                              R"(,"@_fl_tipo":")" + tipo + R"(","@_cd_cliente":31})",
                          c.classe->prefixo);
    };
    c.classe->incluir("001", "[" + linha(0, "A") + "," + linha(5, "B") + "," + linha(7, "C") + "]");

    EXPECT_EQ(valor("select coalesce(string_agg(tipo, '' order by tipo), '-') from descontos"),
              c.gravados);
    const std::size_t gravados = std::string(c.gravados) == "-" ? 0 : std::string(c.gravados).size();
    EXPECT_EQ(logged("CLIENTES").size(), c.classe == &kItem ? gravados : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusinessUnit,
    ::testing::Values(UnidadeCase{"OwnOfUnit5", &kProprio, 5, "B"},
                      UnidadeCase{"OwnWithoutCompany", &kProprio, -1, "A"},
                      UnidadeCase{"OwnAllOfOtherUnits", &kProprio, 9, "-"},
                      UnidadeCase{"ItemOfUnit5", &kItem, 5, "B"},
                      UnidadeCase{"ItemWithoutCompany", &kItem, -1, "A"},
                      UnidadeCase{"ItemAllOfOtherUnits", &kItem, 9, "-"}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- the local codes -----------------------------------------------------------------------

struct CodigoCase {
    const char* nome;
    const Classe* classe;
    int largura;
    const char* campos;    // product, group and customer fields of the one row
    const char* esperado;  // "codpro|codgru|codcli", or "-" when the row is not stored
};

class LocalCodes : public TermSpecialPrices, public ::testing::WithParamInterface<CodigoCase> {};

TEST_P(LocalCodes, ComeFromTheCloudsIdentifiersByClass) {
    const CodigoCase& c = GetParam();
    largura(c.largura);
    c.classe->incluir(
        "001", comPrefixo(std::string(R"([{"pra_ds_referencia":"XYZ","@_fl_tipo":"D",)") + c.campos + "}]",
                          c.classe->prefixo));
    EXPECT_EQ(linhas("001"), c.esperado);
    EXPECT_EQ(count("descontos", "codpra <> '001'"), 0);  // the term's code, whatever was sent
}

constexpr const char* kZeros = R"("@_cd_produto":0,"@_cd_produto_grupo":0,"@_cd_cliente":0)";
constexpr const char* kConhecidos =
    R"("@_cd_produto":11,"@_cd_produto_grupo":21,"@_cd_cliente":31,"cli_ds_referencia":"C12345")";
constexpr const char* kDesconhecidos = R"("@_cd_produto":99,"@_cd_produto_grupo":99,"@_cd_cliente":31)";
constexpr const char* kReferenciaCurta = R"("@_cd_cliente":31,"cli_ds_referencia":"4567")";
constexpr const char* kSemClienteComReferencia = R"("@_cd_cliente":0,"cli_ds_referencia":"X1")";
constexpr const char* kClienteSemReferencia = R"("@_cd_cliente":31)";
constexpr const char* kClienteDesconhecido = R"("@_cd_cliente":99)";
constexpr const char* kProdutoDesconhecido = R"("@_cd_produto":99)";
constexpr const char* kGrupoDesconhecido = R"("@_cd_produto_grupo":99,"@_cd_produto":11)";

INSTANTIATE_TEST_SUITE_P(
    OwnSpecialPrice, LocalCodes,
    ::testing::Values(
        CodigoCase{"NoneAtWidth5", &kProprio, 5, kZeros, "00000|000|00000"},
        CodigoCase{"NoneAtWidth6", &kProprio, 6, kZeros, "00000|000|000000"},
        CodigoCase{"ResolvedAtWidth5", &kProprio, 5, kConhecidos, "00011|3|12345"},
        CodigoCase{"ResolvedAtWidth6", &kProprio, 6, kConhecidos, "00011|3|C12345"},
        // A customer's price never becomes the price of every customer.
        CodigoCase{"UnresolvedAtWidth5", &kProprio, 5, kDesconhecidos, "<null>|<null>|<null>"},
        CodigoCase{"UnresolvedAtWidth6", &kProprio, 6, kDesconhecidos, "<null>|<null>|<null>"},
        CodigoCase{"ShortReferenceAtWidth5", &kProprio, 5, kReferenciaCurta, "00000|000|567"},
        CodigoCase{"ShortReferenceAtWidth6", &kProprio, 6, kReferenciaCurta, "00000|000|004567"}),
    [](const auto& info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    PriceTableItem, LocalCodes,
    ::testing::Values(
        CodigoCase{"NoneAtWidth5", &kItem, 5, kZeros, "00000|000|00000"},
        CodigoCase{"NoneAtWidth6", &kItem, 6, kZeros, "00000|000|000000"},
        CodigoCase{"ResolvedAtWidth5", &kItem, 5, kConhecidos, "00011|3|12345"},
        CodigoCase{"ResolvedAtWidth6", &kItem, 6, kConhecidos, "00011|3|C12345"},
        CodigoCase{"NoCustomerKeepsItsReferenceAtWidth5", &kItem, 5, kSemClienteComReferencia,
                   "00000|000|X1"},
        CodigoCase{"NoCustomerKeepsItsReferenceAtWidth6", &kItem, 6, kSemClienteComReferencia,
                   "00000|000|X1"},
        CodigoCase{"CustomerFoundAtWidth5", &kItem, 5, kClienteSemReferencia, "00000|000|00031"},
        CodigoCase{"CustomerFoundAtWidth6", &kItem, 6, kClienteSemReferencia, "00000|000|000031"},
        CodigoCase{"CustomerUnknownAtWidth5", &kItem, 5, kClienteDesconhecido, "00000|000|00000"},
        CodigoCase{"CustomerUnknownAtWidth6", &kItem, 6, kClienteDesconhecido, "00000|000|000000"},
        CodigoCase{"ProductUnknown", &kItem, 5, kProdutoDesconhecido, "<null>|000|00000"},
        CodigoCase{"GroupUnknownIsNotStoredAtWidth5", &kItem, 5, kGrupoDesconhecido, "-"},
        CodigoCase{"GroupUnknownIsNotStoredAtWidth6", &kItem, 6, kGrupoDesconhecido, "-"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TermSpecialPrices, StoreTheRowAsSentAndLeaveTheUnmappedColumnsToTheirDefaults) {
    kProprio.incluir("001", comPrefixo(R"([{"@_fl_tipo":"A","@_vl_desconto_acrescimo":12.345,)"
                                       R"("@_fl_tipo_transacao":"V","@_fl_usa_intervalo":"S",)"
                                       R"("@_vl_de":1.5,"@_vl_ate":99.999,"@_cd_cliente_grupo":4,)"
                                       R"("@_cd_produto_sub_grupo":6,"@_fl_bc_preco_venda":"C",)"
                                       R"("@_cd_tipo_intervalo":2}])",
                                       "ppe"));
    EXPECT_EQ(valor("select percentual || ' ' || ppe_fl_tipo_transacao || ppe_fl_usa_intervalo || "
                    "' ' || ppe_vl_de || ' ' || ppe_vl_ate || ' ' || ppe_cd_cliente_grupo || ' ' || "
                    "ppe_cd_produto_sub_grupo || ' ' || ppe_fl_bc_preco_venda || ' ' || "
                    "ppe_cd_tipo_intervalo || ' ' || des_fl_produto || ' ' || "
                    "(ppe_cd_descontos > 0) || (ppe_cd_prazo_preco_especial > 0) from descontos"),
              "12.345 VS 1.500 99.999 4 6 C 2 N truetrue");

    const auto lidos = TPrazoTabelaPrecoItemDao::getProgramadoPorPrazo("001");
    ASSERT_EQ(lidos.size(), 1u);  // read back by the other class as well
    EXPECT_EQ(lidos[0]->pra_ds_referencia, "001");
    EXPECT_DOUBLE_EQ(lidos[0]->ppi_vl_desconto_acrescimo, 12.345);
    EXPECT_DOUBLE_EQ(lidos[0]->ppi_vl_ate, 99.999);
    EXPECT_EQ(lidos[0]->ppi_fl_bc_preco_venda, "C");
    EXPECT_EQ(lidos[0]->ppi_cd_tipo_intervalo, 2);
}

TEST_F(TermSpecialPrices, AnEmptyListRunsNoStatement) {
    for (const Classe* classe : {&kProprio, &kItem}) classe->incluir("001", "[]");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(count("descontos"), 0);
}

// --- the unique index and the download's rollback -----------------------------------------

class Duplicate : public TermSpecialPrices, public ::testing::WithParamInterface<const Classe*> {};

// One row of `classe` with its percentage type and transaction type.
std::string linhaDe(const Classe& classe, const char* tipo, const char* transacao) {
    return comPrefixo(std::string(R"({"@_fl_tipo":")") + tipo + R"(","@_fl_tipo_transacao":")" +
                          transacao + R"("})",
                      classe.prefixo);
}

// Two rows equal on the unique index (a different percentage, tipo, does not make a row
// different for it) are written once: the first stands.
TEST_P(Duplicate, ARowListedTwiceOnTheIndexIsWrittenOnce) {
    const Classe& classe = *GetParam();
    const auto linha = [&](const char* t, const char* x) { return linhaDe(classe, t, x); };
    classe.incluir("001", "[" + linha("A", "V") + "," + linha("B", "P") + "]");
    classe.incluir("002", "[" + linha("A", "V") + "]");  // the same row under another term
    {
        db::Transaction tx(conn_);  // the term download's replacement of the term's rows
        TPrazoPrecoEspecialDao::excluirListaPorPrazo("001");
        classe.incluir("001", "[" + linha("C", "V") + "," + linha("D", "V") + "]");
        tx.commit();
    }
    EXPECT_EQ(tudo(), "001/C/V 002/A/V");
}

TEST_P(Duplicate, ARowTheTableRefusesRaisesAndTheRollbackLeavesTheTermAsBefore) {
    const Classe& classe = *GetParam();
    const auto linha = [&](const char* t, const char* x) { return linhaDe(classe, t, x); };
    classe.incluir("001", "[" + linha("A", "V") + "," + linha("B", "P") + "]");
    classe.incluir("002", "[" + linha("A", "V") + "]");  // the same row under another term
    const std::string antes = tudo();
    ASSERT_EQ(antes, "001/A/V 001/B/P 002/A/V");

    {
        db::Transaction tx(conn_);  // the term download's replacement of the term's rows
        EXPECT_ANY_THROW({
            TPrazoPrecoEspecialDao::excluirListaPorPrazo("001");
            // The transaction type holds one character.
            classe.incluir("001", "[" + linha("C", "V") + "," + linha("D", "VV") + "]");
            tx.commit();
        });
    }
    EXPECT_EQ(tudo(), antes);
}

INSTANTIATE_TEST_SUITE_P(Classes, Duplicate, ::testing::Values(&kProprio, &kItem),
                         [](const auto& info) { return std::string(info.param->nome); });

// --- delete by the term's code --------------------------------------------------------------

class DeleteByTerm : public TermSpecialPrices, public ::testing::WithParamInterface<const Classe*> {};

TEST_P(DeleteByTerm, RemovesWhatEitherClassWroteForTheTermAndNothingElse) {
    const auto linha = [](const Classe& classe, const char* tipo) {
        return comPrefixo(std::string(R"({"@_fl_tipo":")") + tipo + R"("})", classe.prefixo);
    };
    kProprio.incluir("001", "[" + linha(kProprio, "A") + "," + linha(kProprio, "B") + "]");
    kItem.incluir("001", "[" + linha(kItem, "C") + "]");
    kProprio.incluir("002", "[" + linha(kProprio, "A") + "]");
    kItem.incluir("0'1", "[" + linha(kItem, "A") + "]");
    EXPECT_EQ(GetParam()->listar("001"), 3u);

    log_.clear();
    GetParam()->excluir("001");
    EXPECT_EQ(tudo(), "0'1/A/- 002/A/-");
    ASSERT_EQ(logged("DELETE").size(), 3u);  // one per row read, the first took them all
    for (const auto& linhaLog : logged("DELETE")) {
        EXPECT_NE(linhaLog.find("DESCONTOS"), std::string::npos) << linhaLog;
        EXPECT_NE(linhaLog.find("'001'"), std::string::npos) << linhaLog;
    }
    ASSERT_EQ(log_.size(), 4u);
    EXPECT_NE(log_[0].find("where DESCONTOS.CODPRA  = '001'"), std::string::npos) << log_[0];

    // A code holding a quote matches as it is, and only itself.
    log_.clear();
    GetParam()->excluir("0'1");
    EXPECT_EQ(tudo(), "002/A/-");
    EXPECT_NE(log_.at(0).find("= '0''1'"), std::string::npos) << log_[0];

    log_.clear();
    GetParam()->excluir("003");  // a term without rows costs only the select
    EXPECT_EQ(log_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Classes, DeleteByTerm, ::testing::Values(&kProprio, &kItem),
                         [](const auto& info) { return std::string(info.param->nome); });

}  // namespace
}  // namespace talvery::model::test
