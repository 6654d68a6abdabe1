// The fiscal classes after the program's own start-up: the company fixture registers no sales
// or fiscal class, so the class words of the fiscal statements translate only through what
// app::Aplicacao registers, on its main data module's connection and log.
#include <gtest/gtest.h>

#include <string>

#include "app/aplicacao.hpp"
#include "company_database.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "model/fiscal/nfce_dao.hpp"
#include "model/fiscal/sat_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

class FiscalNoInicio : public CompanyDatabaseTest {};

TEST_F(FiscalNoInicio, PendingDocumentsAreReadAfterTheServicesOwnRegistration) {
    conn_.exec(
        "insert into pedido (codi, ven_cd_venda, integracaoweb, ven_ds_uuid) values"
        " ('1', 11, 'S', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a01'), ('2', null, 'N', default);"
        "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb) values"
        " ('1', 'A', 'N'), ('2', 'A', 'N');"
        "insert into sat (sat_ds_pedido, sat_fl_status, sat_fl_vintoraweb) values ('1', 'A', 'N');"
        "insert into documentos_assinados (doa_cd_documento, doa_cd_tipo_documento,"
        " doa_ds_base64_png) values (1, 2, 'png')");
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    // The uploads' own selections.
    const auto nfce = TNfceDao::readList(TNfceDao::sqlPendentesComVenda({}));
    ASSERT_EQ(nfce.size(), 1u);
    EXPECT_EQ(nfce.front()->nfc_ds_pedido, "1");
    EXPECT_EQ(TSatDao::readList(TSatDao::sqlPendentesComVenda()).size(), 1u);
    EXPECT_EQ(TDocumentosAssinadosDao::ReadTipoVenda(TTipoDoc::tpPrePagoVenda,
                                                     "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a01")
                  ->doa_ds_base64_png,
              "png");
    const std::string logs = logsBelow(raiz.path());
    EXPECT_NE(logs.find("inner join PEDIDO"), std::string::npos);
    EXPECT_EQ(logs.find("palavra de classe sem classe registrada"), std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
