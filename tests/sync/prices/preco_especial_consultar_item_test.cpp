// A customer's individual special prices against PostgreSQL, at the two customer-code widths a
// site declares: the code cut to the width, the rows of a price table left out, the customer's
// old rows replaced and another customer's kept, in either form of the member.
#include "sync/prices/preco_especial_consultar_item.hpp"

#include <gtest/gtest.h>

#include <string>

#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

struct LarguraCase {
    const char* nome;
    const char* tipo;     // cli_cod_a as the site declares it
    const char* guardado; // the code "012345" is stored as
};

// Two prices of the customer: one of its own, one that came from price table 4.
constexpr const char* kPrecos =
    R"([{"pro_ds_referencia":"000017","pra_ds_referencia":"001","ptp_fl_tipo":"V",)"
    R"("ptp_vl_preco":5.49,"prt_ds_dias_permitidos":"1234567","ptp_cd_produto_tabela":0},)"
    R"({"pro_ds_referencia":"000018","pra_ds_referencia":"001","ptp_fl_tipo":"V",)"
    R"("ptp_vl_preco":4.99,"prt_ds_dias_permitidos":"1234567","ptp_cd_produto_tabela":4}])";

constexpr const char* kGuardados =
    "select string_agg(codcli || '/' || codpro || '/' || preco, ' ' order by codcli, codpro) "
    "from preco_especial_individual";

using SpecialPrices = StepTest;

std::string membro(const std::string& lista) { return R"({"PRECO_ESPECIAL":)" + lista + "}"; }

class SpecialPriceWidth : public SpecialPrices, public ::testing::WithParamInterface<LarguraCase> {
  protected:
    void SetUp() override {
        SpecialPrices::SetUp();
        conn_.exec(std::string("alter table clientes alter column cli_cod_a type ") +
                   GetParam().tipo);
    }
};

TEST_P(SpecialPriceWidth, StoresTheCustomersOwnPricesUnderTheCodeAtTheDeclaredWidth) {
    preco_especial_consultar_item("012345", membro(kPrecos));
    EXPECT_EQ(valor(kGuardados), std::string(GetParam().guardado) + "/00017/5.4900");
}

INSTANTIATE_TEST_SUITE_P(Larguras, SpecialPriceWidth,
                         ::testing::Values(LarguraCase{"Six", "varchar(6)", "012345"},
                                           LarguraCase{"Five", "varchar(5)", "12345"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Each call replaces what the customer had, whichever form the member takes, and leaves the
// prices of other customers.
TEST_F(SpecialPrices, EachDownloadReplacesTheCustomersRowsAlone) {
    conn_.exec("insert into preco_especial_individual (codcli, codpro, prazo, preco, "
               "prt_ds_dias_permitidos) values ('012345', '00019', '001', 1, '1'), "
               "('099999', '00017', '001', 2, '1')");
    for (const std::string& lista :
         {std::string(kPrecos), R"({"RET":0,"OBJ":)" + std::string(kPrecos) + "}"}) {
        preco_especial_consultar_item("012345", membro(lista));
        EXPECT_EQ(valor(kGuardados), "012345/00017/5.4900 099999/00017/2.0000") << lista;
    }
    preco_especial_consultar_item("012345", membro("[]"));
    EXPECT_EQ(valor(kGuardados), "099999/00017/2.0000");
}

}  // namespace
}  // namespace talvery::sync::test
