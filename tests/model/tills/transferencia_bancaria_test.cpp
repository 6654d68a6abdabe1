// Bank transfers read as the upload steps read them, on the program's own start-up path: the
// registry and the main data module the application builds, its connection and log, and the
// cloud's bank lookup against the stand-in, which counts the requests.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/entity.hpp"
#include "json/json.hpp"
#include "model/tills/transferencia_bancaria_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"
#include "standin/cloud_standin.hpp"
#include "support/case_name.hpp"
#include "sync/tills/consulta_banco.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

// The route under which standin_ counts lookups. It must match the pair "BANCO", "CONSULTAR" that
// responder() registers, or the counts would stay at 0.
constexpr const char* kRotaBanco = "BANCO/CONSULTAR";
// The identifier in the default reply of SetUp and in the parameterised replies; the number has to
// change in all of them together.
constexpr int kIdBanco = 41;

using Dao = TTransferenciaBancariaDao;

// Rows are inserted through conn_, while the reads run on the connection given to the
// application's data module. Each read also receives consulta_, the bank lookup, whose requests go
// to standin_ and are counted there.
class TransferenciaTest : public TillsDatabaseTest {
  protected:
    void SetUp() override {
        TillsDatabaseTest::SetUp();
        // The end of the process is only recorded in fim_, so a test can check whether the program
        // would have stopped.
        aplicacao_.emplace(raiz_.path(), service::ProcessEnd([this](int code) { fim_ = code; }));
        service::Tdmp& dmp = aplicacao_->dmp();
        dmp.Conect = db::Connection(params_);
        dmp.TerminarOutros = [](std::string_view) {};
        auto& nuvem = dmp.JsonConnection1;
        // Both addresses lead to standin_, so a request arrives there whichever of the two is
        // chosen.
        nuvem.Local = nuvem.Servidor = standin_.baseUrl();
        nuvem.Servico = cloud::TServidor::servicoLocal;
        // Waits that go through the sleeper return at once, so they add no time to the tests.
        nuvem.sleeper = [](std::chrono::milliseconds) {};
        // The error path posts its report to this route, so it needs an answer even in tests that
        // only look at the bank lookup.
        standin_.routine("TALVERY_PDV", "ERRO_PDV_INCLUIR", standin::Reply::json(R"({"RET":0})"));
        responder(R"({"RET":0,"OBJ":{"BAN_DS_CODIGO_BANCO":"001","BAN_CD_BANCO":41}})");
        // Built from the data module only after its connection and addresses are set.
        consulta_ = sync::ConsultaBancoNuvem(dmp);
        conn_.exec("insert into banco (codban, nomban) values ('001', 'Brasil'), ('', 'Sem'),"
                   " ('a\"\\', 'Estranho')");
        // The base may already bring a company. Adding one only when there is none keeps a valid
        // identifier for the pre-paid read without a second row.
        if (count("empresa") == 0) {
            conn_.exec("insert into empresa (idt, cnpj) values (500, '12.345.678/0001-95')");
        }
    }
    void TearDown() override {
        // The application and the connection it holds go first, before the base fixture cleans up
        // the database.
        aplicacao_.reset();
        TillsDatabaseTest::TearDown();
    }

    // A later call replaces the reply for the route, which is how a test overrides the default
    // given in SetUp.
    void responder(const std::string& corpo) {
        standin_.routine("BANCO", "CONSULTAR", standin::Reply::json(corpo));
    }

    // A transfer of that key with `colunas` (", col, col") set to `valores` (", v, v").
    void transferencia(int chave, const std::string& colunas = "",
                       const std::string& valores = "") {
        // Both extra texts start with a comma and must list as many values as columns. For
        // example, transferencia(1, ", trb_cd_servico", ", 4") stores key 1, sale 'V1', account 3,
        // 10.5 and service 4.
        conn_.exec("insert into transferencia_bancaria (trb_cd_transferencia_bancaria,"
                   " ven_ds_referencia, trb_cd_conta, trb_dt_transferencia_bancaria,"
                   " trb_vl_transferencia_bancaria" + colunas + ") values (" +
                   std::to_string(chave) + ", 'V" + std::to_string(chave) +
                   "', 3, '2026-03-05', 10.5" + valores + ")");
    }

    // A set ignores order and hides a row listed twice, so tests that care about the number of
    // rows check size() as well.
    static std::set<int> chaves(const Dao::List& lista) {
        std::set<int> out;
        for (const auto& t : lista) out.insert(t->trb_cd_transferencia_bancaria);
        return out;
    }
    // The whole table as one text in key order, for comparing before and after. string_agg over no
    // rows gives NULL, which coalesce turns into the empty text.
    std::string linhas() {
        return scalar("select coalesce(string_agg(to_jsonb(t)::text, ';' order by"
                      " trb_cd_transferencia_bancaria), '') from transferencia_bancaria t");
    }
    std::size_t consultas() const { return standin_.count("POST", kRotaBanco); }

    // The root, standin_ and fim_ are declared before aplicacao_ and so outlive it: the
    // application logs below the root, sends requests to standin_ and reports its exit code into
    // fim_.
    service::test::TempRoot raiz_;
    standin::CloudStandin standin_;
    // Empty as long as nothing has asked for the process to end.
    std::optional<int> fim_;
    // Optional, because it is built in SetUp, after the base fixture is ready, and destroyed by
    // hand in TearDown.
    std::optional<app::Aplicacao> aplicacao_;
    ConsultaBanco consulta_;
};

// A set of rows with their bank codes, the reply they meet, and the requests and identifier that
// must result.
struct ConsultaCase {
    const char* name;
    std::vector<const char*> codigos;  // the rows' bank codes, as SQL
    const char* resposta;              // the cloud's reply to each lookup
    // Requests expected for the whole read, not for each row.
    std::size_t pedidos;
    int banco;                         // trb_cd_banco of every row
};

// Lets GoogleTest show a case by its name instead of dumping its bytes; it is found because it
// stands in the namespace of the type.
void PrintTo(const ConsultaCase& c, std::ostream* os) { *os << c.name; }

class ConsultaPorLinha : public TransferenciaTest,
                         public ::testing::WithParamInterface<ConsultaCase> {};

TEST_P(ConsultaPorLinha, OneRequestPerRowWithABankCodeAndNoneWithout) {
    const ConsultaCase& c = GetParam();
    responder(c.resposta);
    int chave = 0;
    // Keys run from 1, and all rows share exchange 9, so one read lists them together. The code is
    // SQL text: "null" stores NULL and "'001'" the text 001.
    for (const char* codigo : c.codigos) {
        transferencia(++chave, ", trb_cd_troca_valores, trb_ds_codigo_banco",
                      std::string(", 9, ") + codigo);
    }
    const auto lista = Dao::ConsultaRegistrosPorTrocaValores(9, consulta_);
    // A row without a bank code, or with a bank the cloud does not know, is still listed.
    ASSERT_EQ(lista.size(), c.codigos.size());
    EXPECT_EQ(consultas(), c.pedidos);
    for (const auto& t : lista) EXPECT_EQ(t->trb_cd_banco, c.banco);
}

// In the first two cases the reply would give 41, so the expected 0 proves that nothing was asked.
// Three rows with the same code cost three requests: no answer is kept from one row to the next.
// An empty OBJ array or a missing OBJ is no error and leaves the identifier at 0.
INSTANTIATE_TEST_SUITE_P(
    Codigos, ConsultaPorLinha,
    ::testing::Values(
        ConsultaCase{"NullCode", {"null"}, R"({"RET":0,"OBJ":{"BAN_CD_BANCO":41}})", 0, 0},
        ConsultaCase{"EmptyCode", {"''"}, R"({"RET":0,"OBJ":{"BAN_CD_BANCO":41}})", 0, 0},
        ConsultaCase{"ThreeRowsOfOneBank",
                     {"'001'", "'001'", "'001'"},
                     R"({"RET":0,"OBJ":{"BAN_CD_BANCO":41}})",
                     3,
                     kIdBanco},
        ConsultaCase{"ReplyWithoutRecord", {"'001'"}, R"({"RET":0,"OBJ":[]})", 1, 0},
        ConsultaCase{"ReplyWithoutObj", {"'001'"}, R"({"RET":0})", 1, 0}),
    talvery::test::caseName<ConsultaCase>);

TEST_F(TransferenciaTest, AKnownBankIdentifierAsksNothingAndNoLookupOutlivesARead) {
    transferencia(1, ", trb_cd_servico, trb_ds_codigo_banco", ", 4, '001'");
    auto lista = Dao::ConsultaTransferenciaPorServico("4", consulta_);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]->trb_cd_banco, kIdBanco);
    EXPECT_EQ(consultas(), 1u);

    {
        // Puts the lookup in effect for this block only. The row already has identifier 41, so the
        // new code triggers no request even though a lookup is available.
        const ConsultaBancoInstalada instalada(consulta_);
        lista[0]->setTrbDsCodigoBanco("237");
    }
    EXPECT_EQ(lista[0]->trb_cd_banco, kIdBanco);
    EXPECT_EQ(consultas(), 1u);

    // With the identifier back at 0, only the absence of a lookup can stop a request: the block
    // above has ended and so has the read. The setter then stores the code and leaves the bank at
    // 0.
    lista[0]->trb_cd_banco = 0;
    lista[0]->setTrbDsCodigoBanco("237");
    EXPECT_EQ(lista[0]->trb_ds_codigo_banco, "237");
    EXPECT_EQ(lista[0]->trb_cd_banco, 0);
    EXPECT_EQ(consultas(), 1u);
}

TEST_F(TransferenciaTest, TheRequestBodyIsJsonWhateverTheCodeHolds) {
    transferencia(1, ", trb_cd_servico, trb_ds_codigo_banco", ", 4, 'a\"\\'");
    Dao::ConsultaTransferenciaPorServico("4", consulta_);
    const auto pedidos = standin_.received("POST", kRotaBanco);
    ASSERT_EQ(pedidos.size(), 1u);
    const json::Value corpo = json::parse(pedidos[0].body);
    ASSERT_TRUE(corpo.isObject());
    // Exactly one member, so the quote in the code did not end the text early and start something
    // else.
    ASSERT_EQ(corpo.size(), 1u);
    EXPECT_EQ(corpo.find("BAN_DS_CODIGO_BANCO")->raw(), "a\"\\");
}

// The reply is a whole standin::Reply, not just a body, so a case can also carry a fault.
struct FalhaCase {
    const char* name;
    standin::Reply resposta;
};

void PrintTo(const FalhaCase& c, std::ostream* os) { *os << c.name; }

class ConsultaFalha : public TransferenciaTest, public ::testing::WithParamInterface<FalhaCase> {};

// The exception leaves the read, but the process goes on and the table is unchanged. This differs
// from a reply with an error code, which ends the process.
TEST_P(ConsultaFalha, RaisesOutOfTheReadAndTheRowStaysAsItWas) {
    standin_.routine("BANCO", "CONSULTAR", GetParam().resposta);
    transferencia(1, ", trb_cd_vale, trb_ds_codigo_banco", ", 15, '001'");
    // Taken after the insert and before the read, so any write made by the failing lookup would
    // show as a difference.
    const std::string antes = linhas();
    EXPECT_ANY_THROW(Dao::ConsultaRegistrosPorVale("15", consulta_));
    // One request only: a reply that cannot be used is not asked for again.
    EXPECT_EQ(consultas(), 1u);
    EXPECT_EQ(linhas(), antes);
    EXPECT_FALSE(fim_.has_value());

    // The read left by its exception, and took its lookup with it.
    TTransferenciaBancaria avulsa;
    // This object has a code and no identifier, the state in which an installed lookup would send
    // a request. The count staying at 1 shows that the failed read left none behind.
    avulsa.setTrbDsCodigoBanco("001");
    EXPECT_EQ(consultas(), 1u);
}

// Two records are refused, though an empty array counts as bank not found. "[1]" is valid JSON but
// no object, so it fails as the unreadable bodies do.
INSTANTIATE_TEST_SUITE_P(
    Respostas, ConsultaFalha,
    ::testing::Values(
        FalhaCase{"TwoRecords",
                  standin::Reply::json(
                      R"({"RET":0,"OBJ":[{"BAN_CD_BANCO":1},{"BAN_CD_BANCO":2}]})")},
        FalhaCase{"NotJson", standin::Reply::json("{}").failing(standin::Fault::NotJson)},
        FalhaCase{"EmptyBody", standin::Reply::json("")},
        FalhaCase{"ArrayBody", standin::Reply::json("[1]")}),
    talvery::test::caseName<FalhaCase>);

// RET 3 makes the lookup report the error once and end the process. The ProcessEnd callback of
// SetUp only notes the code, so the end reaches the test as the ProcessEnded exception.
TEST_F(TransferenciaTest, AnErrorReplyReachesTheErrorLogOnce) {
    responder(R"({"RET":3,"MEN":"x"})");
    transferencia(1, ", trb_cd_servico, trb_ds_codigo_banco", ", 4, '001'");
    EXPECT_THROW(Dao::ConsultaTransferenciaPorServico("4", consulta_), service::ProcessEnded);
    EXPECT_TRUE(fim_.has_value());
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    EXPECT_EQ(consultas(), 1u);
}

// The number 4 is stored as a service, an exchange and a voucher in different rows, so a read
// filtering on the wrong column returns the wrong keys. Service 40 in row 8 would expose a match
// on the first digit alone.
TEST_F(TransferenciaTest, EachReadReturnsTheRowsOfItsKeyOnly) {
    transferencia(1, ", trb_cd_servico", ", 4");
    transferencia(2, ", trb_cd_servico", ", 4");
    transferencia(3, ", trb_cd_servico, trb_cd_troca_valores", ", 5, 4");
    transferencia(4, ", trb_cd_troca_valores", ", 4");
    transferencia(5, ", trb_cd_vale", ", 123");
    // 3000000000 is above 2147483647, the largest 32-bit signed integer, so voucher keys must be
    // handled in 64 bits.
    transferencia(6, ", trb_cd_vale", ", 3000000000");
    transferencia(7, ", trb_cd_vale", ", 3000000000");
    transferencia(8, ", trb_cd_vale, trb_cd_servico", ", 4, 40");

    EXPECT_EQ(chaves(Dao::ConsultaTransferenciaPorServico("4", consulta_)),
              (std::set<int>{1, 2}));
    EXPECT_EQ(chaves(Dao::ConsultaRegistrosPorTrocaValores(4, consulta_)),
              (std::set<int>{3, 4}));
    EXPECT_EQ(chaves(Dao::ConsultaRegistrosPorVale("123", consulta_)), std::set<int>{5});
    // The text is taken as a number, so leading zeros do not matter: "000123" finds voucher 123.
    EXPECT_EQ(chaves(Dao::ConsultaRegistrosPorVale("000123", consulta_)), std::set<int>{5});
    EXPECT_EQ(chaves(Dao::ConsultaRegistrosPorVale("3000000000", consulta_)),
              (std::set<int>{6, 7}));
    EXPECT_EQ(chaves(Dao::ConsultaRegistrosPorVale("0003000000000", consulta_)),
              (std::set<int>{6, 7}));
    EXPECT_TRUE(Dao::ConsultaRegistrosPorVale("124", consulta_).empty());
    EXPECT_TRUE(Dao::ConsultaRegistrosPorPrePago(4, consulta_).empty());
    // None of these rows has a bank code, so all the reads together send no request.
    EXPECT_EQ(consultas(), 0u);
}

// The reads by sale and by document compare the text exactly, as a bound value, and look the
// bank up for each row they list.
TEST_F(TransferenciaTest, TheSaleAndTheDocumentReadsListTheirRowsAndAskForTheirBanks) {
    // Doubled quotes are SQL escapes: row 4 stores the sale x' or '1'='1 as plain text.
    conn_.exec("insert into transferencia_bancaria (trb_cd_transferencia_bancaria,"
               " ven_ds_referencia, trb_ds_documento, trb_ds_codigo_banco, trb_cd_conta,"
               " trb_dt_transferencia_bancaria, trb_vl_transferencia_bancaria) values"
               " (1, '000123', 'D-1', '001', 3, '2026-03-05', 10.5),"
               " (2, '000123', 'D-2', null, 3, '2026-03-05', 4),"
               " (3, '000124', 'D-1', null, 3, '2026-03-05', 7),"
               " (4, 'x'' or ''1''=''1', null, null, 3, '2026-03-05', 1)");
    // Pasted into the statement, this text would make the condition true for every row. As a bound
    // value it matches nothing, and with an x in front it equals the sale of row 4 and finds that
    // row alone.
    const std::string injecao = "' or '1'='1";
    struct Caso {
        Dao::List lista;
        std::set<int> chaves;
    };
    // All seven reads run while the array is filled, so the request count below covers them
    // together. "123" does not find "000123" and "d-1" does not find "D-1", because the text is
    // compared as it stands. The empty document finds nothing either, though row 4 has a NULL one.
    const Caso casos[] = {
        {Dao::consultarPorVenda("000123", consulta_), {1, 2}},
        {Dao::consultarPorVenda("123", consulta_), {}},
        {Dao::consultarPorVenda(injecao, consulta_), {}},
        {Dao::consultarPorVenda("x" + injecao, consulta_), {4}},
        {Dao::consultarTransfDocumento("D-1", consulta_), {1, 3}},
        {Dao::consultarTransfDocumento("d-1", consulta_), {}},
        {Dao::consultarTransfDocumento("", consulta_), {}},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(chaves(casos[i].lista), casos[i].chaves) << i;
        for (const auto& t : casos[i].lista) {
            // Only transfer 1 has a code; the other rows must keep 0.
            EXPECT_EQ(t->trb_cd_banco, t->trb_ds_codigo_banco.empty() ? 0 : kIdBanco);
        }
    }
    EXPECT_EQ(consultas(), 2u);  // transfer 1, once by its sale and once by its document
    const std::string log = logsBelow(raiz_.path());
    EXPECT_NE(log.find("TRANSFERENCIA_BANCARIA.ven_ds_referencia = '000123'"), std::string::npos)
        << log;
    EXPECT_NE(log.find("TRANSFERENCIA_BANCARIA.trb_ds_documento = 'D-1'"), std::string::npos);
}

// Service keys stop at 32 bits, so "99999999999" is refused, while a voucher key may be larger and
// fails only beyond 64 bits, as the twenty nines do. Empty text, trailing characters and fractions
// are refused in full, not read up to the first bad character.
TEST_F(TransferenciaTest, KeysThatAreNoWholeNumbersRaiseBeforeAnyStatement) {
    for (const char* texto : {"", "4 or 1=1", "4;", "12a", "99999999999"}) {
        EXPECT_THROW(Dao::ConsultaTransferenciaPorServico(texto, consulta_),
                     ChaveTransferenciaInvalidaError)
            << texto;
    }
    for (const char* texto : {"", "1 or 1=1", "99999999999999999999", "1.5"}) {
        EXPECT_THROW(Dao::ConsultaRegistrosPorVale(texto, consulta_),
                     ChaveTransferenciaInvalidaError)
            << texto;
    }
    // No statement naming the table was logged, so the key is checked before any SQL is sent.
    EXPECT_EQ(logsBelow(raiz_.path()).find("TRANSFERENCIA_BANCARIA"), std::string::npos);
}

// The rows carry employee 999 and business unit 888, values the read must not return: the employee
// comes from the linked caixa_funcionario row and the unit from empresa.
TEST_F(TransferenciaTest, ThePrePaidReadTakesTheLinksEmployeeAndTheCompanysIdentifier) {
    conn_.exec("insert into caixa_funcionario (cxf_cd_caixa_funcionario, cxf_cd_funcionario)"
               " values (70, 701), (71, 711)");
    const std::string colunas =
        ", trb_cd_pre_pago, trb_cd_caixa_funcionario, trb_cd_funcionario,"
        " trb_cd_unidade_negocio, trb_ds_codigo_banco";
    transferencia(1, colunas, ", 8, 70, 999, 888, '001'");
    transferencia(2, colunas, ", 8, 71, 999, 888, null");
    // The inner join drops a row whose link is missing: 72 has no caixa_funcionario row, and in
    // transfer 5 the NULL link equals nothing.
    transferencia(3, colunas, ", 8, 72, 999, 888, null");   // no link row
    transferencia(4, colunas, ", 9, 70, 999, 888, null");   // another credit
    transferencia(5, colunas, ", 8, null, 999, 888, null"); // no link at all

    // Read from the table, since the base may have brought its own company and the identifier need
    // not be 500.
    const std::string idt = scalar("select idt from empresa");
    const auto lista = Dao::ConsultaRegistrosPorPrePago(8, consulta_);
    ASSERT_EQ(chaves(lista), (std::set<int>{1, 2}));
    for (const auto& t : lista) {
        SCOPED_TRACE(t->trb_cd_transferencia_bancaria);
        EXPECT_EQ(t->trb_cd_funcionario, t->trb_cd_caixa_funcionario == 70 ? 701 : 711);
        EXPECT_EQ(std::to_string(t->trb_cd_unidade_negocio), idt);
        EXPECT_EQ(t->trb_cd_pre_pago, 8);
        EXPECT_EQ(t->ven_ds_referencia, "V" + std::to_string(t->trb_cd_transferencia_bancaria));
        EXPECT_DOUBLE_EQ(t->trb_vl_transferencia_bancaria, 10.5);
    }
    // Transfer 1 is the only listed row with a bank code.
    EXPECT_EQ(consultas(), 1u);
    EXPECT_NE(logsBelow(raiz_.path()).find("inner join caixa_funcionario"), std::string::npos);
}

// The site's other programs add some transfer columns; a site without one still reads its
// pre-paid transfers, as it reads the others.
TEST_F(TransferenciaTest, ThePrePaidReadPassesOverAColumnTheSiteLacks) {
    // trb_fl_tipo is dropped before the read, so a fixed column list that names it would make the
    // server refuse the statement.
    conn_.exec(
        "insert into caixa_funcionario (cxf_cd_caixa_funcionario, cxf_cd_funcionario)"
        " values (70, 701);"
        "alter table transferencia_bancaria drop column trb_fl_tipo");
    transferencia(1, ", trb_cd_pre_pago, trb_cd_caixa_funcionario, trb_cd_servico", ", 8, 70, 4");
    const auto prePago = Dao::ConsultaRegistrosPorPrePago(8, consulta_);
    ASSERT_EQ(chaves(prePago), (std::set<int>{1}));
    EXPECT_EQ(prePago[0]->trb_cd_funcionario, 701);
    // The property of the missing column keeps its empty text, while the joined employee is still
    // filled in.
    EXPECT_EQ(prePago[0]->trb_fl_tipo, "");
    EXPECT_EQ(chaves(Dao::ConsultaTransferenciaPorServico("4", consulta_)), (std::set<int>{1}));
}

TEST_F(TransferenciaTest, TheSaleAndTheDocumentAreIndexed) {
    // The pattern takes the column list out of each index definition: "... USING btree
    // (ven_ds_referencia)" gives ven_ds_referencia. The primary key is left out, and a further
    // index on this table would change the text and fail the test.
    EXPECT_EQ(
        scalar("select string_agg(substring(indexdef from 'btree \\((.*)\\)'), ','"
               " order by indexname) from pg_indexes where tablename = 'transferencia_bancaria'"
               " and indexname <> 'transferencia_bancaria_pkey'"),
        "trb_ds_documento,ven_ds_referencia");
}

TEST_F(TransferenciaTest, TheDocumentTypeAlwaysEqualsTheType) {
    transferencia(1, ", trb_cd_servico", ", 4");
    transferencia(2, ", trb_cd_servico, trb_cd_tipo", ", 4, 3");
    const auto lista = Dao::ConsultaTransferenciaPorServico("4", consulta_);
    ASSERT_EQ(lista.size(), 2u);
    for (const auto& t : lista) {
        EXPECT_EQ(t->trb_cd_tipo_documento, t->trb_cd_tipo);
        // Transfer 1 is stored without a type and reads as 1, while transfer 2 keeps its 3; the
        // document type follows in both.
        EXPECT_EQ(t->trb_cd_tipo, t->trb_cd_transferencia_bancaria == 1 ? 1 : 3);
    }
}

// The queries are written with class names, which must be replaced by table names before they are
// sent. The log shows the text after that step.
TEST_F(TransferenciaTest, EveryClassWordReadReachesTheServerTranslated) {
    transferencia(1, ", trb_cd_troca_valores, trb_cd_vale", ", 6, 77");
    EXPECT_EQ(Dao::ConsultaRegistrosPorTrocaValores(6, consulta_).size(), 1u);
    EXPECT_EQ(Dao::ConsultaRegistrosPorVale("77", consulta_).size(), 1u);
    const std::string log = logsBelow(raiz_.path());
    // The double spaces belong to the expected text, so a change in the spacing of the query fails
    // here too.
    EXPECT_NE(log.find("from TRANSFERENCIA_BANCARIA  where"
                       " TRANSFERENCIA_BANCARIA.trb_cd_troca_valores  = 6"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("TRANSFERENCIA_BANCARIA.trb_cd_vale  = 77"), std::string::npos) << log;
    // Covers the whole log: a class name left in any logged statement fails the test, not only in
    // the two matched above.
    EXPECT_EQ(log.find("TTransferenciaBancaria"), std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
