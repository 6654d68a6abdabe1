// The sales the uploads send next (TVendaDao) against the sale tables as the base and the
// script lists build them: one fixture of sales, each with whether the pending list holds it,
// under both values of the company's contingency flag; the credit and open-till rules; the
// write-back of an accepted sale; the open-sale and pre-paid-total reads; and the
// pending list after the program's own start-up registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "model/sales/venda_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// Tills of 01/12/2026, registered: terminal 001 shift 1 closed, terminal 002 shift 2 open,
// terminal 003 (a mobile one) shift 1 open. Terminals 001 and 002 are fixed ones.
constexpr const char* kCaixas =
    "insert into pdv (idt, codpdv, tipo) values (1, '001', 'P'), (2, '002', 'P'), (3, '003', 'M');"
    "insert into fechacaixa (dtmov, turno, codpdv, fechado, integracaoweb, idt) values"
    " ('2026-12-01', 1, '001', 'S', 'N', 101), ('2026-12-01', 2, '002', 'N', 'N', 102),"
    " ('2026-12-01', 1, '003', 'N', 'N', 103);";

// One sale of the fixture: what the till wrote, its document's status, and whether the
// pending list holds it with the contingency flag off and on.
struct Venda {
    const char* codi;
    const char* pdv;            // till 001 closed, 002 open, 003 open and mobile
    const char* integracaoweb;
    const char* situ;           // nullptr: live
    const char* finalizado;
    const char* modelo;         // nullptr: none
    const char* notaSaida;      // nullptr: none
    const char* nfce;           // status of its NFC-e row; nullptr: no row
    const char* sat;            // status of its SAT row; nullptr: no row
    const char* dtem;
    int idecf;
    const char* ts;             // ven_ts_venda; nullptr: none
    bool semContingencia;
    bool comContingencia;
};

const std::vector<Venda> kVendas = {
    // live sales
    {"1", "001", "N", nullptr, "S", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:05", true, true},
    {"2", "001", "N", nullptr, "S", "65", nullptr, "E", nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:10", false, true},
    {"3", "001", "N", nullptr, "S", "65", nullptr, nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:15", false, true},
    {"4", "001", "N", nullptr, "S", "65", nullptr, "A", nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:01", true, true},
    {"5", "001", "P", nullptr, "S", "59", nullptr, nullptr, "A", "2026-12-01", 1,
     "2026-12-01 08:00:20", true, true},
    {"6", "001", "N", nullptr, "S", "59", nullptr, nullptr, "E", "2026-12-01", 1,
     "2026-12-01 08:00:21", false, true},
    {"7", "001", "N", nullptr, "S", "55", nullptr, nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:22", false, false},
    {"8", "001", "N", nullptr, "S", "55", "0", nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:23", false, false},
    {"9", "001", "N", nullptr, "S", "55", "12", nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:24", true, true},
    {"10", "001", "N", nullptr, "N", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:25", false, false},
    {"11", "001", "S", nullptr, "S", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:00:26", false, false},
    {"12", "001", "N", nullptr, "S", nullptr, nullptr, nullptr, nullptr, "2026-12-02", 1,
     "2026-12-01 08:00:27", false, false},  // no till of its day
    {"13", "001", "P", nullptr, "S", "02", nullptr, nullptr, nullptr, "2026-12-01", 1, nullptr,
     true, true},  // no moment: last
    // cancelled sales of the closed till
    {"20", "001", "N", "X", "S", "65", nullptr, "A", nullptr, "2026-12-01", 1,
     "2026-12-01 08:01:00", false, false},
    {"21", "001", "N", "X", "S", "65", nullptr, "C", nullptr, "2026-12-01", 1,
     "2026-12-01 08:01:01", true, true},
    {"22", "001", "N", "X", "N", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:01:02", true, true},
    {"23", "001", "N", "X", "S", "65", nullptr, "E", nullptr, "2026-12-01", 1,
     "2026-12-01 08:01:03", false, false},
    {"24", "001", "N", "X", "S", "59", nullptr, nullptr, "D", "2026-12-01", 1,
     "2026-12-01 08:01:04", true, true},
    {"25", "001", "S", "X", "S", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 1,
     "2026-12-01 08:01:05", false, false},
    // the open till of a fixed terminal: its device's last code waits while unfinished
    {"30", "002", "N", "X", "N", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 2,
     "2026-12-01 08:02:00", true, true},
    {"31", "002", "N", "X", "N", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 2,
     "2026-12-01 08:02:01", false, false},
    {"32", "002", "N", "X", "S", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 3,
     "2026-12-01 08:02:02", true, true},  // last of its device, but finished
    // the open till of a mobile terminal
    {"40", "003", "N", "X", "N", nullptr, nullptr, nullptr, nullptr, "2026-12-01", 4,
     "2026-12-01 08:03:00", true, true},
};

std::string literal(const char* v) { return v ? "'" + std::string(v) + "'" : "null"; }

std::string turnoDe(const std::string& pdv) { return pdv == "002" ? "2" : "1"; }

void inserir(db::Connection& conn, const Venda& v) {
    conn.exec("insert into pedido (codi, pdv, turno, dtem, integracaoweb, situ,"
              " ven_fl_pedido_finalizado, ven_ds_modelo, ven_cd_nota_saida, idecf,"
              " ven_ts_venda) values (" +
              literal(v.codi) + ", " + literal(v.pdv) + ", '" + turnoDe(v.pdv) + "', " +
              literal(v.dtem) + ", " + literal(v.integracaoweb) + ", " + literal(v.situ) + ", " +
              literal(v.finalizado) + ", " + literal(v.modelo) + ", " + literal(v.notaSaida) +
              ", " + std::to_string(v.idecf) + ", " + literal(v.ts) + ")");
    if (v.nfce) {
        conn.exec("insert into nfce (nfc_cd_pedido, nfc_fl_status) values (" + literal(v.codi) +
                  ", " + literal(v.nfce) + ")");
    }
    if (v.sat) {
        conn.exec("insert into sat (sat_ds_pedido, sat_fl_status) values (" + literal(v.codi) +
                  ", " + literal(v.sat) + ")");
    }
}

// The codes in list order.
std::vector<std::string> codigos(const TVendaDao::List& list) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(v->ven_ds_referencia);
    return out;
}

// The fixture's listed codes, by moment, no moment last.
std::vector<std::string> esperados(bool contingencia) {
    std::vector<const Venda*> listed;
    for (const auto& v : kVendas) {
        if (contingencia ? v.comContingencia : v.semContingencia) listed.push_back(&v);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Venda* a, const Venda* b) {
        if (!a->ts || !b->ts) return a->ts != nullptr && b->ts == nullptr;
        return std::string(a->ts) < b->ts;
    });
    std::vector<std::string> out;
    for (const auto* v : listed) out.push_back(v->codi);
    return out;
}

class VendaDaoTest : public SalesDatabaseTest {
  protected:
    void SetUp() override {
        SalesDatabaseTest::SetUp();
        conn_.exec(kCaixas);
    }
    void fixture() {
        for (const auto& v : kVendas) inserir(conn_, v);
    }
    // A reply sale as the cloud returns it.
    static TVenda resposta(const std::string& referencia, int id, const char* cancelada = "N") {
        TVenda v;
        v.ven_ds_referencia = referencia;
        v.ven_cd_venda = id;
        v.setVenFlCancelada(cancelada);
        return v;
    }
};

enum class Empresa { Vazia, SemContingencia, ComContingencia };

struct EmpresaCase {
    const char* name;
    Empresa empresa;
};

void PrintTo(const EmpresaCase& c, std::ostream* os) { *os << c.name; }

class PendentesTest : public VendaDaoTest, public ::testing::WithParamInterface<EmpresaCase> {};

TEST_P(PendentesTest, ListsTheFixturesDueSalesInOrder) {
    const Empresa e = GetParam().empresa;
    if (e != Empresa::Vazia) {
        conn_.exec(std::string("insert into empresa (idt, unn_bl_ctg) values (1, ") +
                   (e == Empresa::ComContingencia ? "true" : "false") + ")");
    }
    fixture();
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()),
              esperados(e == Empresa::ComContingencia));
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(),
              "Vendas Pendentes:" + std::to_string(esperados(e == Empresa::ComContingencia).size()));
    // The flag enters the statement as a literal in the document rule's last place.
    EXPECT_EQ(logged(e == Empresa::ComContingencia ? "or true)" : "or false)").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Empresas, PendentesTest,
                         ::testing::Values(EmpresaCase{"EmptyCompany", Empresa::Vazia},
                                           EmpresaCase{"ContingencyOff", Empresa::SemContingencia},
                                           EmpresaCase{"ContingencyOn", Empresa::ComContingencia}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VendaDaoTest, NoPendingSaleGivesAnEmptyListAndLogsZero) {
    EXPECT_TRUE(TVendaDao::ConsultarVendasPendentes().empty());
    EXPECT_EQ(log_.back(), "Vendas Pendentes:0");
}

// A code with a letter in an open till takes no part in the last-code set: the statement
// still runs, and the rule still holds the device's last numeric code back.
TEST_F(VendaDaoTest, ACodeWithALetterInAnOpenTillLeavesTheListWorking) {
    fixture();
    conn_.exec("insert into pedido (codi, pdv, turno, dtem, integracaoweb, situ, idecf,"
               " ven_ts_venda) values ('3A', '002', '2', '2026-12-01', 'N', 'X', 2,"
               " '2026-12-01 09:00:00'), ('B7', '002', '2', '2026-12-01', 'N', null, 2, null)");
    std::vector<std::string> expected = esperados(false);
    expected.insert(expected.end() - 1, "3A");  // before the sale without a moment
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()), expected);
}

// Once the till closes, its device's last code is no longer held back.
TEST_F(VendaDaoTest, TheLastCodeOfATillIsListedOnceTheTillCloses) {
    fixture();
    auto held = codigos(TVendaDao::ConsultarVendasPendentes());
    EXPECT_EQ(std::count(held.begin(), held.end(), "31"), 0);
    conn_.exec("update fechacaixa set fechado = 'S' where codpdv = '002'");
    held = codigos(TVendaDao::ConsultarVendasPendentes());
    EXPECT_EQ(std::count(held.begin(), held.end(), "31"), 1);
}

// A live sale paid with a customer credit waits for the sale or value exchange that produced
// the credit; a credit produced by neither does not hold it.
TEST_F(VendaDaoTest, ASalePaidWithACreditWaitsForTheCreditsOrigin) {
    conn_.exec(
        "insert into pedido (codi, pdv, turno, dtem, integracaoweb, ven_fl_pedido_finalizado,"
        " ven_ts_venda) values"
        " ('50', '001', '1', '2026-12-01', 'N', 'S', '2026-12-01 10:00:00'),"
        " ('51', '001', '1', '2026-12-01', 'N', 'S', '2026-12-01 10:00:01'),"
        " ('52', '001', '1', '2026-12-01', 'N', 'S', '2026-12-01 10:00:02'),"
        " ('53', '001', '1', '2026-12-01', 'N', 'S', '2026-12-01 10:00:03');"
        // Only the document and the sent flag matter here; the rest is what the table demands.
        "insert into troca_valores (trv_ds_documento, trv_fl_integracaoweb, trv_cd_cliente,"
        " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
        " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
        " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
        " trv_fl_status, trv_ts_inclusao)"
        " values ('TV1', 'N', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', '2026-12-01 10:00:00');"
        "insert into creditoscliente (idcreditoscliente, pedidousado, pedido,"
        " val_ds_documento_gerado) values (1, '51', '50', null), (2, '52', null, 'TV1'),"
        " (3, '53', null, null)");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()),
              (std::vector<std::string>{"50", "53"}));
    TVendaDao::ConfirmaVendaEnviada(resposta("50", 500));
    conn_.exec("update troca_valores set trv_fl_integracaoweb = 'S'");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()),
              (std::vector<std::string>{"51", "52", "53"}));
}

// A sale paid with two credits waits while either origin is unsent, whatever the other's.
TEST_F(VendaDaoTest, ASalePaidWithTwoCreditsWaitsForBothOrigins) {
    conn_.exec(
        "insert into pedido (codi, pdv, turno, dtem, integracaoweb, ven_fl_pedido_finalizado,"
        " ven_ts_venda) values"
        " ('54', '001', '1', '2026-12-01', 'S', 'S', '2026-12-01 10:00:00'),"
        " ('55', '001', '1', '2026-12-01', 'N', 'N', '2026-12-01 10:00:01'),"
        " ('56', '001', '1', '2026-12-01', 'N', 'S', '2026-12-01 10:00:02');"
        "insert into creditoscliente (idcreditoscliente, pedidousado, pedido) values"
        " (1, '56', '54'), (2, '56', '55')");
    EXPECT_TRUE(TVendaDao::ConsultarVendasPendentes().empty());
    conn_.exec("update pedido set integracaoweb = 'S' where codi = '55'");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()), (std::vector<std::string>{"56"}));
}

// The joins to the till, the NFC-e and the credits may find two rows: the sale comes once.
TEST_F(VendaDaoTest, ASaleJoinedToTwoRowsIsListedOnce) {
    conn_.exec(
        "insert into fechacaixa (dtmov, turno, codpdv, fechado, idt) values ('2026-12-01', 1,"
        " '001', 'S', 104);"
        "insert into pedido (codi, pdv, turno, dtem, integracaoweb, situ,"
        " ven_fl_pedido_finalizado, ven_ds_modelo, ven_ts_venda) values"
        " ('60', '001', '1', '2026-12-01', 'N', null, 'S', '65', '2026-12-01 11:00:00'),"
        " ('61', '001', '1', '2026-12-01', 'S', null, 'S', null, '2026-12-01 11:00:01'),"
        " ('62', '001', '1', '2026-12-01', 'N', 'X', 'S', '65', '2026-12-01 11:00:02');"
        "insert into nfce (nfc_cd_pedido, nfc_fl_status) values ('60', 'A'), ('60', 'A'),"
        " ('62', 'C'), ('62', 'C');"
        "insert into creditoscliente (idcreditoscliente, pedidousado, pedido) values"
        " (1, '60', '61'), (2, '60', '61')");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()),
              (std::vector<std::string>{"60", "62"}));
}

// A sale goes up with its till's cloud identifier: while its till has none, open or closed (its
// sales list it for the registration), the sale waits, live or cancelled.
TEST_F(VendaDaoTest, ASaleOfATillWithoutItsIdentifierWaitsForTheRegistration) {
    conn_.exec(
        "insert into pdv (idt, codpdv, tipo) values (4, '004', 'P'), (5, '005', 'P');"
        "insert into fechacaixa (dtmov, turno, codpdv, fechado, integracaoweb) values"
        " ('2026-12-01', 1, '004', 'N', 'N'), ('2026-12-01', 1, '005', 'S', 'N');"
        "insert into pedido (codi, pdv, turno, dtem, integracaoweb, situ,"
        " ven_fl_pedido_finalizado, ven_ts_venda) values"
        " ('70', '004', '1', '2026-12-01', 'N', null, 'S', '2026-12-01 12:00:00'),"
        " ('71', '005', '1', '2026-12-01', 'N', null, 'S', '2026-12-01 12:00:01'),"
        " ('72', '005', '1', '2026-12-01', 'N', 'X', 'S', '2026-12-01 12:00:02'),"
        " ('73', '001', '1', '2026-12-01', 'N', null, 'S', '2026-12-01 12:00:03')");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()), (std::vector<std::string>{"73"}));
    conn_.exec("update fechacaixa set idt = 104 where codpdv = '004'");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()),
              (std::vector<std::string>{"70", "73"}));
    conn_.exec("update fechacaixa set idt = 105 where codpdv = '005'");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()),
              (std::vector<std::string>{"70", "71", "72", "73"}));
}

// The lists leave on the sale table the indexes that serve these statements and the unsent
// quantities' look-up by code, and no other built by them.
TEST_F(VendaDaoTest, TheSaleTableHasTheIndexesOfThePendingList) {
    EXPECT_EQ(scalar("select string_agg(indexdef, E'\\n' order by indexdef) from pg_indexes"
                     " where tablename = 'pedido' and indexname like 'idx_pedido_%'"),
              "CREATE INDEX idx_pedido_clie ON public.pedido USING btree (clie)\n"
              "CREATE INDEX idx_pedido_codi ON public.pedido USING btree (codi)\n"
              "CREATE INDEX idx_pedido_dtem_turno_pdv ON public.pedido USING btree"
              " (dtem, turno, pdv)\n"
              "CREATE INDEX idx_pedido_finalizado_situ ON public.pedido USING btree"
              " (ven_fl_pedido_finalizado, situ)\n"
              "CREATE INDEX idx_pedido_finalizado_venda ON public.pedido USING btree"
              " (ven_fl_pedido_finalizado, COALESCE(ven_cd_venda, 0))\n"
              "CREATE INDEX idx_pedido_integracaoweb ON public.pedido USING btree"
              " (integracaoweb)\n"
              "CREATE INDEX idx_pedido_pendente ON public.pedido USING btree"
              " (integracaoweb, ven_fl_pedido_finalizado) WHERE ((situ IS NULL) AND"
              " (ven_fl_pedido_finalizado = 'S'::bpchar))\n"
              "CREATE INDEX idx_pedido_ven_cd_pdv_gerou_venda ON public.pedido USING btree"
              " (ven_cd_pdv_gerou_venda)\n"
              "CREATE INDEX idx_pedido_ven_cd_registro ON public.pedido USING btree"
              " (ven_cd_registro)\n"
              "CREATE INDEX idx_pedido_ven_ds_modelo ON public.pedido USING btree"
              " (ven_ds_modelo)");
}

// ---- the write-back of an accepted sale

struct Confirmacao {
    const char* name;
    std::string referencia;
    const char* cancelada;     // the reply's flag
    const char* codiAlterado;  // the row it marks as sent; nullptr: none
    std::string onde;          // what the logged statement compares
};

void PrintTo(const Confirmacao& c, std::ostream* os) { *os << c.name; }

const std::string kUuid = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11";

class ConfirmaTest : public VendaDaoTest, public ::testing::WithParamInterface<Confirmacao> {};

TEST_P(ConfirmaTest, MarksOnlyTheReplysRowAsSent) {
    conn_.exec(
        "insert into pedido (codi, situ, integracaoweb, ven_ds_uuid) values"
        " ('12345678', null, 'N', '" + kUuid + "'),"
        " ('87654321', 'X', 'N', 'b0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12'),"
        " ('12''4', null, 'P', default), ('12', null, 'N', default)");
    const auto& c = GetParam();
    TVendaDao::ConfirmaVendaEnviada(resposta(c.referencia, 991, c.cancelada));
    const std::string changed = scalar(
        "select coalesce(string_agg(codi, ','), '') from pedido"
        " where integracaoweb = 'S' and ven_cd_venda = 991");
    EXPECT_EQ(changed, c.codiAlterado ? c.codiAlterado : "");
    EXPECT_EQ(count("pedido", "integracaoweb = 'S'"), c.codiAlterado ? 1 : 0);
    EXPECT_EQ(logged(c.onde).size(), 1u);
    EXPECT_EQ(logged("Nenhuma venda local").size(), c.codiAlterado ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, ConfirmaTest,
    ::testing::Values(
        Confirmacao{"EightCharacterCode", "12345678", "N", "12345678",
                    "update PEDIDO set INTEGRACAOWEB = 'S', VEN_CD_VENDA = 991 where CODI ="
                    " '12345678' and (SITU is null or SITU not in ('X', 'S'))"},
        Confirmacao{"Uuid", kUuid, "N", "12345678", "ven_ds_uuid::text = '" + kUuid + "'"},
        Confirmacao{"FifteenCharactersLookAtTheCode", "123456789012345", "N", nullptr,
                    "CODI = '123456789012345'"},
        Confirmacao{"SixteenCharactersThatAreNoUuid", "1234567890123456", "N", nullptr,
                    "ven_ds_uuid::text = '1234567890123456'"},
        Confirmacao{"CancelledReplyFindsTheCancelledRow", "87654321", "S", "87654321",
                    "and SITU in ('X', 'S')"},
        Confirmacao{"CancelledReplyPassesOverALiveRow", "12345678", "S", nullptr,
                    "and SITU in ('X', 'S')"},
        Confirmacao{"LiveReplyPassesOverACancelledRow", "87654321", "N", nullptr,
                    "and (SITU is null or SITU not in ('X', 'S'))"},
        Confirmacao{"AQuoteStaysOneValue", "12'4", "N", "12'4", "CODI = '12''4'"},
        Confirmacao{"AnInjectedReferenceMatchesNothing", "12' or '1'='1", "N", nullptr,
                    "CODI = '12'' or ''1''=''1'"},
        Confirmacao{"NoRow", "99", "N", nullptr, "CODI = '99'"}),
    [](const auto& info) { return std::string(info.param.name); });

class IdentificadorAbaixoDeUm : public VendaDaoTest, public ::testing::WithParamInterface<int> {};

// A reply sale without a cloud identifier is no acceptance: the sale stays pending.
TEST_P(IdentificadorAbaixoDeUm, MarksNothingAndIsLogged) {
    fixture();
    const auto antes = codigos(TVendaDao::ConsultarVendasPendentes());
    TVendaDao::ConfirmaVendaEnviada(resposta("4", GetParam()));
    EXPECT_EQ(scalar("select integracaoweb || coalesce(ven_cd_venda::text, '-') from pedido"
                     " where codi = '4'"),
              "N-");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()), antes);
    EXPECT_TRUE(logged("update PEDIDO").empty());
    EXPECT_EQ(logged("Venda 4 sem identificador da nuvem").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ids, IdentificadorAbaixoDeUm, ::testing::Values(0, -1),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("Zero") : std::string("Negative");
                         });

TEST_F(VendaDaoTest, AConfirmedSaleLeavesThePendingList) {
    fixture();
    TVendaDao::ConfirmaVendaEnviada(resposta("4", 44));
    TVendaDao::ConfirmaVendaEnviada(resposta("21", 45, "S"));
    std::vector<std::string> expected = esperados(false);
    std::erase(expected, "4");
    std::erase(expected, "21");
    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()), expected);
    EXPECT_EQ(scalar("select ven_cd_venda from pedido where codi = '21'"), "45");
}

// A sale cancelled after it was sent comes back once the till program sets its flag to "N".
TEST_F(VendaDaoTest, ASaleCancelledAfterItsUploadIsListedAgain) {
    fixture();
    TVendaDao::ConfirmaVendaEnviada(resposta("1", 11));
    conn_.exec("update pedido set situ = 'X', integracaoweb = 'N' where codi = '1'");
    auto list = codigos(TVendaDao::ConsultarVendasPendentes());
    EXPECT_EQ(std::count(list.begin(), list.end(), "1"), 1);
    TVendaDao::ConfirmaVendaEnviada(resposta("1", 11, "S"));
    list = codigos(TVendaDao::ConsultarVendasPendentes());
    EXPECT_EQ(std::count(list.begin(), list.end(), "1"), 0);
}

// ---- open sales, the pre-paid total and the read by code

// The last code of each device and first code character among the cancelled sales of open,
// unsent tills whose fiscal status is "A"; a code with a letter takes no part.
TEST_F(VendaDaoTest, OpenSalesAreTheLastCodesOfOpenTills) {
    conn_.exec(
        "insert into pedido (codi, pdv, turno, dtem, integracaoweb, situ, situfiscal, idecf)"
        " values ('80', '002', '2', '2026-12-01', 'N', 'X', 'A', 1),"
        " ('81', '002', '2', '2026-12-01', 'N', 'X', 'A', 1),"
        " ('9', '002', '2', '2026-12-01', 'N', 'X', 'A', 1),"
        " ('B1', '002', '2', '2026-12-01', 'N', 'X', 'A', 1),"
        " ('85', '002', '2', '2026-12-01', 'N', 'X', 'A', 2),"
        " ('86', '002', '2', '2026-12-01', 'N', null, 'A', 2),"
        " ('87', '002', '2', '2026-12-01', 'P', 'X', 'A', 3),"
        " ('88', '001', '1', '2026-12-01', 'N', 'X', 'A', 4)");
    auto list = codigos(TVendaDao::ConsultarVendasAbertas());
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"81", "85", "9"}));
}

struct SaldoCase {
    const char* name;
    const char* cliente;
    double total;
};

void PrintTo(const SaldoCase& c, std::ostream* os) { *os << '"' << c.cliente << '"'; }

class SaldoPrePagoTest : public VendaDaoTest, public ::testing::WithParamInterface<SaldoCase> {};

// Customer C1's sales: 90 and 91 count (91 paid with two pre-paid forms, once); a cancelled,
// an accepted, a "P", an unfinished and a sale paid with another term do not.
TEST_P(SaldoPrePagoTest, TotalsTheCustomersUnprocessedPrePaidSales) {
    conn_.exec(
        "insert into prazos (codpra, tpprazo) values ('050', 'PRE'), ('051', 'PRE'),"
        " ('060', 'APR');"
        "insert into pedido (codi, clie, valortotal, integracaoweb, situ,"
        " ven_fl_pedido_finalizado, ven_cd_venda) values"
        " ('90', 'C1', 10, 'N', null, 'S', null), ('91', 'C1', 20, 'N', null, 'S', 0),"
        " ('92', 'C1', 100, 'N', 'X', 'S', null), ('93', 'C1', 200, 'N', null, 'S', 5),"
        " ('94', 'C1', 300, 'P', null, 'S', null), ('95', 'C1', 400, 'N', null, 'S', null),"
        " ('96', 'C1', 500, 'N', null, 'N', null), ('97', 'C''2', 7, 'N', null, 'S', null);"
        "insert into formaspagrecebida (pedido, codpra, valor) values ('90', '050', 10),"
        " ('91', '050', 5), ('91', '051', 15), ('92', '050', 100), ('93', '050', 200),"
        " ('94', '050', 300), ('95', '060', 400), ('96', '050', 500), ('97', '050', 7)");
    EXPECT_DOUBLE_EQ(TVendaDao::VendaNaoProcessada_SaldoPrePago(GetParam().cliente),
                     GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Clientes, SaldoPrePagoTest,
                         ::testing::Values(SaldoCase{"WithSales", "C1", 30},
                                           SaldoCase{"QuoteInCode", "C'2", 7},
                                           SaldoCase{"WithoutSales", "C3", 0},
                                           SaldoCase{"Injected", "C1' or '1'='1", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VendaDaoTest, ReadsOneSaleByItsCode) {
    conn_.exec("insert into pedido (codi, ven_cd_venda, ven_tx_motivo_cancelamento) values"
               " ('12''4', 33, 'desistiu')");
    const auto venda = TVendaDao::Read("12'4");
    EXPECT_EQ(venda->ven_cd_venda, 33);
    EXPECT_EQ(venda->ven_tx_motivo_cancelamento, "desistiu");
    EXPECT_EQ(TVendaDao::Read("99")->ven_ds_referencia, "");
}

// The company fixture registers no sales class: the program's own start-up does, and its main
// data module's connection and log carry the pending list.
class PendentesNoInicio : public CompanyDatabaseTest {};

TEST_F(PendentesNoInicio, RunsAfterTheServicesOwnRegistration) {
    conn_.exec(kCaixas);
    for (const auto& v : kVendas) inserir(conn_, v);
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    EXPECT_EQ(codigos(TVendaDao::ConsultarVendasPendentes()), esperados(false));
    const std::string logs = logsBelow(raiz.path());
    EXPECT_NE(logs.find("Vendas Pendentes:" + std::to_string(esperados(false).size())),
              std::string::npos);
    EXPECT_NE(logs.find("inner join FECHACAIXA on FECHACAIXA.DTMOV = PEDIDO.DTEM"),
              std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
