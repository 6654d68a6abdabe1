// The lookups between local codes and cloud identifiers, and the de-para datasets' key and digest.
#include "service/integration/depara.hpp"

#include <gtest/gtest.h>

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
        conn_.exec("insert into produtos (codpro, idt, codlmc) values ('000010', 50, '7')");
        conn_.exec("insert into produtos (codpro, idt) values ('000011', null)");
        conn_.exec("insert into funcionarios (matr, idt) values ('00001', 61)");
        conn_.exec("insert into bombas (codbom, idt) values ('02', 72)");
        conn_.exec("insert into administradora (codadm, idt) values ('003', 83)");
        conn_.exec("insert into clientes (cli_cod_a, idt) values ('O''Hara', 94)");
    }
};

struct CasoIdt {
    const char* tipo;
    const char* referencia;
    int idt;
};

class DeParaIdt : public DePara, public ::testing::WithParamInterface<CasoIdt> {};

TEST_P(DeParaIdt, FindsTheCloudIdentifierOfALocalCode) {
    EXPECT_EQ(PesquisaIDT(h_.dmp, GetParam().tipo, GetParam().referencia), GetParam().idt);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DeParaIdt,
    ::testing::Values(CasoIdt{"PRODUTO", "000010", 50},
                      CasoIdt{"PRODUTO", "000011", 0},  // idt null
                      CasoIdt{"PRODUTO", "999999", 0}, CasoIdt{"PRODUTO_LMC", "000010", 7},
                      CasoIdt{"FUNCIONARIO", "", 61}, CasoIdt{"BOMBA", "02", 72},
                      CasoIdt{"CLIENTE", "O'Hara", 94}, CasoIdt{"CLIENTE", "' or '1'='1", 0}),
    [](const auto& info) {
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

TEST_F(DePara, AKindInLowerCaseMatchesNoKind) {
    EXPECT_THROW(PesquisaIDT(h_.dmp, "produto", "000010"), db::DatabaseError);
    EXPECT_THROW(PesquisaReferencia(h_.dmp, "produto", 50), db::DatabaseError);
}

TEST_F(DePara, KeyAndDigestFieldsFollowTheDatasets) {
    EXPECT_EQ(CampoChaveDePara(depara_.jcdsFidelidade).FieldName(), "fdf_cd_fidelidade_filial");
    EXPECT_EQ(CampoMd5DePara(depara_.jcdsFidelidade).FieldName(), "fdf_ds_md5");
    EXPECT_EQ(CampoChaveDePara(depara_.jcdsControleEstacionamento).FieldName(),
              "cre_cd_controle_estacionamento");
    EXPECT_EQ(CampoMd5DePara(depara_.jcdsImpressoraDisparo).FieldName(), "OBP_DS_MD5");
    EXPECT_EQ(CampoMd5DePara(depara_.JCDSProdutoLocalizacao).FieldName(), "plo_ds_md5");
    EXPECT_EQ(CampoChaveDePara(depara_.jcdsCliente).FieldName(), "cli_cd_cliente");
    EXPECT_EQ(CampoMd5DePara(depara_.jcdsCliente).FieldName(), "cli_ds_md5");
    EXPECT_EQ(depara_.Datasets().size(), 38u);
}

}  // namespace
}  // namespace talvery::service::TwsTalvery::test
