// The reads of the value exchanges and of the records they carry, on the program's
// own start-up path: the registry the application fills translates every class word.
#include <gtest/gtest.h>

#include <string>

#include "app/aplicacao.hpp"
#include "model/tills/caixa_movimento_dao.hpp"
#include "model/tills/carta_dao.hpp"
#include "model/tills/cheque_dao.hpp"
#include "model/tills/cheque_troco_dao.hpp"
#include "model/tills/troca_valores_dao.hpp"
#include "model/tills/vale_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"
#include "company_database.hpp"

namespace talvery::model::test {
namespace {

// The company fixture registers no till class: the program's start-up does.
class TrocaValoresNoInicio : public CompanyDatabaseTest {};

// Rows go in through the fixture's conn_, the application starts and gets a connection to the same
// database, and the reads run through it. Row counts show that each filter works; the log shows
// the SQL that was actually sent.
TEST_F(TrocaValoresNoInicio, EveryClassWordStatementRunsAfterTheServicesOwnRegistration) {
    // The amounts must balance or the table's checks refuse the row: 30 in is all cheque, 30 out
    // is all change cheque.
    conn_.exec(
        "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
        " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
        " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
        " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
        " trv_fl_status, trv_ts_inclusao) values"
        " (1, 'TV1', 40, 3, 12, 30, 30, 30, 0, 0, 0, 0, 30, 0, 0, 'I', now())");
    // Each cheque answers one of the three reads: number 1 by voucher 5, number 2 by prepaid 6,
    // number 3 by document TV1. A read that lost its condition would return three rows instead of
    // one.
    conn_.exec("insert into cheques (controle, valor, numero_vale, cd_prepago,"
               " chq_fl_tipo_inclusao, chq_ds_doc_troca_valores) values"
               " (1, 10, 5, null, 'V', null), (2, 10, null, 6, 'E', null),"
               " (3, 30, null, null, 'T', 'TV1')");
    conn_.exec("insert into chequesd (controle, cqt_fl_tipo_documento, cqt_ds_documento)"
               " values (501, 'T', 'TV1')");
    // Declared before the application, so the directory object is destroyed after it. The callback
    // passed to ProcessEnd does nothing.
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    // The reads below take no connection argument, so this has to be in place before the first of
    // them.
    aplicacao.dmp().Conect = db::Connection(params_);

    EXPECT_EQ(TTrocaValoresDao::ReadDocumento("TV1")->trv_cd_troca_valores, 1);
    EXPECT_EQ(TChequeDao::ConsultaChequesPorVale("5").size(), 1u);
    EXPECT_EQ(TChequeDao::ConsultaChequesPorPrePago("6").size(), 1u);
    EXPECT_EQ(TChequeDao::ConsultaChequesPorTrocaValores("TV1").size(), 1u);
    EXPECT_EQ(TChequeTrocoDao::ConsultaChequePorTrocaValores("TV1").size(), 1u);

    const std::string log = logsBelow(raiz.path());
    // The search is exact, so the two spaces before each equals sign matter. The arguments "5" and
    // "6" reach the SQL unquoted, while the document is a quoted literal.
    for (const char* traduzido :
         {"where troca_valores.trv_ds_documento  = 'TV1'",
          "where cheques.numero_vale  = 5", "where cheques.cd_prepago  = 6",
          "where cheques.chq_ds_doc_troca_valores  = 'TV1'",
          "where chequesd.cqt_ds_documento  = 'TV1'"}) {
        EXPECT_NE(log.find(traduzido), std::string::npos) << traduzido << "\n" << log;
    }
    // The search is case-sensitive, so the lower-case table names do not match. TCheque is also
    // the start of TChequeTroco, so a leftover TChequeTroco fails both checks.
    for (const char* palavra : {"TTrocaValores", "TCheque", "TChequeTroco"}) {
        EXPECT_EQ(log.find(palavra), std::string::npos) << palavra;
    }
}

TEST_F(TrocaValoresNoInicio, TheExchangesMovementsLettersAndVouchersAreReadAfterIt) {
    conn_.exec("insert into caixa_movimento (cmo_ds_historico, cmo_cd_plano_conta, cmo_ds_turno,"
               " cmo_ds_pdv, cmo_ds_operador, cmo_fl_tipo, cmo_fl_tipo_documento,"
               " cmo_ds_documento) values ('Troco', 1, '1', '001', '00802', 'S', 'T', 'TV1')");
    conn_.exec("insert into carta (valor, car_ds_doc_troca_valores) values (10, 'TV1')");
    // One voucher names TV1 both as the document that generated it and as the one that used it, so
    // both voucher reads find this row. Its number is above 2147483647, the largest signed 32-bit
    // integer.
    conn_.exec("insert into creditoscliente (numero_vale, val_fl_tipo_documento_gerado,"
               " val_ds_documento_gerado, val_fl_tipo_documento_usado, val_ds_documento_usado)"
               " values (3000000000, 'T', 'TV1', 'T', 'TV1')");
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    EXPECT_EQ(TCaixaMovimentoDao::ConsultaPorTrocaValores("TV1").size(), 1u);
    EXPECT_EQ(TCartaDao::ConsultaCartaPorTrocaValores("TV1").size(), 1u);
    EXPECT_EQ(TValeDao::getValesGeradoPorTrocaValores("TV1").size(), 1u);
    EXPECT_EQ(TValeDao::getValesUsadoPorTrocaValores("TV1").size(), 1u);

    const std::string log = logsBelow(raiz.path());
    // The first two fragments fix the statement from its select list to its condition.
    // CREDITOSCLIENTE must be upper case here because the search is case-sensitive, although
    // PostgreSQL folds the unquoted name to the lower-case table.
    for (const char* traduzido :
         {"select caixa_movimento.*  from caixa_movimento  where"
          " caixa_movimento.cmo_ds_documento  = 'TV1'",
          "select carta.*  from carta  where carta.car_ds_doc_troca_valores  = 'TV1'",
          "where CREDITOSCLIENTE.val_fl_tipo_documento_gerado  = 'T'",
          "where CREDITOSCLIENTE.val_fl_tipo_documento_usado  = 'T'"}) {
        EXPECT_NE(log.find(traduzido), std::string::npos) << traduzido << "\n" << log;
    }
    for (const char* palavra : {"TCaixaMovimento", "TCarta", "TVale"}) {
        EXPECT_EQ(log.find(palavra), std::string::npos) << palavra;
    }
}

}  // namespace
}  // namespace talvery::model::test
