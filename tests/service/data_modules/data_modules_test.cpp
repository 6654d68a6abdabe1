// The service data modules: Tdm_web's datasets as declared and opened against the stand-in,
// Tdm_local's chains loading from a real local database, and both modules' error handlers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/cloud/json_connection.hpp"
#include "service/data_modules/dm_local.hpp"
#include "service/data_modules/dm_web.hpp"
#include "standin/cloud_standin.hpp"
#include "support/database_test.hpp"

namespace talvery::service {
namespace {

using dataset::FieldType;

// One expected row for one dataset of the web module. An empty rotina or funcao is still compared,
// so it means the dataset is declared with that part blank, not that the check is skipped. When
// campos is 0, primeiro, ultimo and tipoUltimo are not looked at.
struct WebCase {
    const char* name;
    const char* rotina;
    const char* funcao;
    bool conectado;
    std::size_t campos;
    const char* primeiro;
    const char* ultimo;
    FieldType tipoUltimo;
    bool criado;  // DataModuleCreate made its table
};

class TdmWebDatasets : public ::testing::TestWithParam<WebCase> {};

TEST_P(TdmWebDatasets, AreDeclaredWithTheirCallAndFields) {
    cloud::TJsonConnection conn;
    Tdm_web dm(&conn, {});
    const WebCase& c = GetParam();
    TJsonClientDataSet* ds = nullptr;
    // The lookup goes through Datasets() and Name instead of the module's members, so a dataset
    // left out of that list, or carrying another name, ends as a null ds.
    for (TJsonClientDataSet* d : dm.Datasets()) {
        if (d->Name == c.name) ds = d;
    }
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->Rotina, c.rotina);
    EXPECT_EQ(ds->Funcao, c.funcao);
    // A false conectado expects a null pointer. The connection is independent of the routine:
    // JCDSVendaCentroCusto has neither routine nor function and still holds the connection.
    EXPECT_EQ(ds->JsonConnection, c.conectado ? &conn : nullptr);
    // Has to stop the test on a mismatch, because campos - 1 is used as an index below. With 13
    // expected and 12 declared, Fields(12) would be past the last field.
    ASSERT_EQ(ds->FieldCount(), c.campos);
    // No Open has run, so a dataset that is active here became so while the module was
    // constructed. Five rows of the table expect that.
    EXPECT_EQ(ds->Active(), c.criado);
    // campos is unsigned, so 0 - 1 would wrap to a huge index. JCDSVendaCentroCusto is the row
    // that leaves here.
    if (c.campos == 0) return;
    EXPECT_EQ(ds->Fields(0).FieldName(), c.primeiro);
    EXPECT_EQ(ds->Fields(c.campos - 1).FieldName(), c.ultimo);
    EXPECT_EQ(ds->Fields(c.campos - 1).DataType(), c.tipoUltimo);
}

// The name of a row also becomes the suffix of its test, and googletest accepts only letters,
// digits and underscores there and refuses duplicates. The table has 22 rows; a dataset without a
// row goes unnoticed by this suite.
INSTANTIATE_TEST_SUITE_P(
    Datasets, TdmWebDatasets,
    ::testing::Values(
        WebCase{"jcdsAlteraPreco", "TALVERY_PDV", "ALTERA_PRECO_CONSULTAR", true, 13,
                "alp_cd_altera_preco", "alp_fl_tipo_produto", FieldType::String, false},
        WebCase{"jcdsPrazoPrecoEspecial", "TALVERY_PDV", "PRAZO_PRECO_ESPECIAL_CONSULTAR", true, 10,
                "ppe_cd_prazo", "ppe_cd_cliente_grupo", FieldType::Integer, false},
        WebCase{"jcdsProgramado", "PRAZO_PROGRAMADO", "CONSULTAR", true, 8,
                "prp_cd_prazo_programado", "prp_fl_venc_estendido", FieldType::String, false},
        WebCase{"jcdsVersao", "VERSAO", "CONSULTAR", true, 4, "VER_DS_VERSAO", "ver_ds_vintoraweb",
                FieldType::String, false},
        WebCase{"jcdsCliente", "CLIENTE", "CONSULTAR_PDV", true, 124, "cli_cd_cliente",
                "cli_bl_exige_ordem", FieldType::Boolean, false},
        WebCase{"jcdsVale", "VALE", "CONSULTAR_GERADO", true, 9, "val_cd_vale", "cli_ds_fantasia",
                FieldType::String, false},
        WebCase{"jcdsChequeTroco", "CHEQUE_PAGAR", "CHEQUE_TROCO", true, 7, "chp_cd_cheque_pagar",
                "chp_cd_funcionario_troco", FieldType::Integer, false},
        WebCase{"jcdsProdutoTabelaPreco", "PRODUTO_TABELA", "CONSULTAR", true, 6, "PRO_CD_PRODUTO",
                "ptp_fl_tipo", FieldType::String, false},
        WebCase{"jcdsDescontoFIdelidade", "ZIM_FORA", "CONSULTAR_SALDO", true, 3,
                "ubs_cd_zim_fora_saldo", "ubs_vl_saldo", FieldType::Float, false},
        WebCase{"jcdsSeriesNFCe", "", "", false, 2, "nfc_cd_serie", "numero", FieldType::String,
                false},
        WebCase{"jcdsNotaEmpenho", "TALVERY_PDV", "NOTA_EMPENHO_CONSULTAR", true, 6,
                "nem_cd_nota_empenho", "nem_dt_encerramento", FieldType::Date, true},
        WebCase{"jcdsNotaEmpenhoCliente", "TALVERY_PDV", "NOTA_EMPENHO_CLIENTE_CONSULTAR", true, 3,
                "nec_cd_nota_empenho_cliente", "nec_cd_nota_empenho", FieldType::Integer, true},
        WebCase{"jcdsNotaEmpenhoProduto", "TALVERY_PDV", "NOTA_EMPENHO_PRODUTO_CONSULTAR", true, 9,
                "nep_cd_nota_empenho_produto", "nep_bl_usa_dinheiro", FieldType::Boolean, true},
        WebCase{"JCDSBombas", "BOMBA", "CONSULTAR", true, 2, "bom_cd_bomba", "bom_ds_referencia",
                FieldType::String, false},
        WebCase{"jcdsCentroCusto", "CENTRO_CUSTO", "CONSULTAR_ITEM", true, 2, "ccu_cd_centro_custo",
                "ccu_ds_referencia", FieldType::String, false},
        WebCase{"JCDSFechamentoTurnoPdv", "TALVERY_PDV", "", true, 4, "ftp_cd_fechamento_turno_pdv",
                "ftp_tm_fechamento", FieldType::DateTime, false},
        WebCase{"jcdsUnidadeNegocio", "UNIDADE_NEGOCIO", "COMBOBOX_REDE", true, 2,
                "unn_cd_unidade_negocio", "unn_ds_fantasia", FieldType::String, true},
        WebCase{"JCDSVendaCentroCusto", "", "", true, 0, "", "", FieldType::String, false},
        WebCase{"CdsSistemaVersao", "TALVERY_PDV", "BUSCA_VERSAO_SISTEMA", true, 5, "REFERENCIA",
                "siv_ds_hash", FieldType::String, true},
        WebCase{"JCDSSatEquipamento", "", "", false, 7, "sae_cd_sat_equipamento",
                "sae_ds_mfe_chave_requisicao", FieldType::String, false},
        WebCase{"jcdsTrevonWeb", "TREVON_WEB", "", true, 16, "MED_DS_REDE", "MED_CD_MEDIDOR",
                FieldType::Integer, false},
        WebCase{"jcdsConcentrador", "", "", true, 23, "CON_CD_CONCENTRADOR", "CON_CD_IDT",
                FieldType::Integer, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers what the table cannot see: the total, which fails when a dataset is added or dropped, and
// the types and sizes of fields that are neither first nor last in their dataset.
TEST(TdmWeb, HoldsTwentyTwoDatasetsWithTheDeclaredWidths) {
    cloud::TJsonConnection conn;
    Tdm_web dm(&conn, {});
    EXPECT_EQ(dm.Datasets().size(), 22u);
    EXPECT_EQ(dm.jcdsCliente.FieldByName("cli_tx_obs").DataType(), FieldType::Blob);
    EXPECT_EQ(dm.jcdsCliente.FieldByName("cli_tx_obs").Size(), 5000);
    // Compared with the constant and not with a number, so the line stays valid when the default
    // width changes, and fails when this field gets a different width of its own.
    EXPECT_EQ(dm.jcdsCliente.FieldByName("cli_ds_cnpj_cpf").Size(), dataset::kDefaultStringSize);
    EXPECT_EQ(dm.jcdsVale.FieldByName("numero").DataType(), FieldType::LargeInt);
    EXPECT_EQ(dm.jcdsAlteraPreco.FieldByName("alp_tm_alteracao").DataType(), FieldType::Time);
}

// Follows one dataset through a whole call: Open posts to the routine and function declared for
// it, and the objects in the reply's OBJ array become its records. The test sets no parameter, so
// the one found in the body comes from the module.
TEST(TdmWeb, ChequeTrocoOpensWithItsAvailabilityParameter) {
    standin::CloudStandin standin;
    standin.routine(
        "CHEQUE_PAGAR", "CHEQUE_TROCO",
        standin::Reply::json(
            R"({"RET":0,"OBJ":[{"chp_cd_cheque_pagar":3,"chp_dt_bom_para":"2024-03-05"}]})"));
    cloud::TJsonConnection conn;
    conn.Local = conn.Servidor = standin.baseUrl();
    conn.Servico = cloud::TServidor::servicoLocal;
    Tdm_web dm(&conn, {});

    dm.jcdsChequeTroco.Open();

    const auto got = standin.received("POST", "CHEQUE_PAGAR/CHEQUE_TROCO");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"CHP_BL_DISPONIVEL_PDV":true})");
    EXPECT_EQ(dm.jcdsChequeTroco.FieldByName("chp_cd_cheque_pagar").AsInteger(), 3);
    // The ISO date 2024-03-05 of the reply is held as a date and shown day first.
    EXPECT_EQ(dm.jcdsChequeTroco.FieldByName("chp_dt_bom_para").AsString(), "05/03/2024");
}

TEST(TdmWeb, AnUnhandledExceptionGoesToTheErrorLog) {
    std::vector<std::string> log;
    // The handler needs only the callback, so a null connection is enough. The callback captures
    // log by reference, which is why log is declared before dm and outlives it.
    Tdm_web dm(nullptr, [&](const std::string& m) { log.push_back(m); });
    dm.aplctnvnts1Exception(std::runtime_error("falhou na janela"));
    EXPECT_EQ(log, std::vector<std::string>{"falhou na janela"});
}

class TdmLocal : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Seventeen columns, the same number as the fields that cdsAlteraPreco is expected to have
        // before it is opened.
        conn_.exec(
            "create table PRECO_PROGRAMADO (data_prevista date, hora_prevista time, "
            "codpro varchar(5), preco_previsto numeric(15,4), tipo_produto char(1), "
            "tipo_previsao char(1), turno varchar(10), situ char(1), idt integer, "
            "vintoraweb char(1), autorizada char(1), alp_fl_confirmacao_pdv char(1), "
            "app_vl_tabela_preco numeric(15,4), app_vl_tabela_preco_anterior numeric(15,4), "
            "app_vl_preco_venda_c numeric(15,4), app_vl_preco_venda_anterior_c numeric(15,4), "
            "controle integer)");
        // Only the first row is pending, with situ 'N' and vintoraweb 'N'. The second differs in
        // vintoraweb and the third in situ, so losing either condition of the filter brings in one
        // extra row and fails the count of 1.
        conn_.exec(
            "insert into PRECO_PROGRAMADO (data_prevista, hora_prevista, codpro, preco_previsto,"
            " situ, idt, vintoraweb, controle) values "
            "('05/03/2024', '14:30:00', '00001', 5.899, 'N', 10, 'N', 1),"
            "('06/03/2024', '08:00:00', '00002', 6.1, 'N', 11, 'S', 2),"
            "('07/03/2024', '09:00:00', '00003', 6.2, 'S', 12, 'N', 3)");
        conn_.exec("create table CLIENTES (idt integer, nome varchar(60), ativo boolean)");
        conn_.exec("insert into CLIENTES values (5, 'Ana', true), (6, 'Bia', false)");
    }
};

TEST_F(TdmLocal, AlteraPrecoLoadsOnlyThePendingChangesIntoItsFields) {
    Tdm_local dm(&conn_, {});
    // The dataset is already active after construction, with its fields but before its rows are
    // asked for, so the Open below has to load it again instead of returning early.
    EXPECT_TRUE(dm.cdsAlteraPreco.Active());
    EXPECT_EQ(dm.cdsAlteraPreco.FieldCount(), 17u);

    dm.cdsAlteraPreco.Open();

    ASSERT_EQ(dm.cdsAlteraPreco.RecordCount(), 1u);
    EXPECT_EQ(dm.cdsAlteraPreco.FieldByName("codpro").AsString(), "00001");
    EXPECT_EQ(dm.cdsAlteraPreco.FieldByName("data_prevista").AsString(), "05/03/2024");
    EXPECT_EQ(dm.cdsAlteraPreco.FieldByName("hora_prevista").AsString(), "14:30:00");
    EXPECT_DOUBLE_EQ(dm.cdsAlteraPreco.FieldByName("preco_previsto").AsFloat(), 5.899);
    EXPECT_EQ(dm.cdsAlteraPreco.FieldByName("idt").AsInteger(), 10);
    // The insert leaves turno out, so this checks that a database null arrives as null and not as
    // an empty text.
    EXPECT_TRUE(dm.cdsAlteraPreco.FieldByName("turno").IsNull());
    // Filling the dataset from the query must not count as editing it, or freshly loaded rows
    // would look like pending changes.
    EXPECT_EQ(dm.cdsAlteraPreco.ChangeCount(), 0u);

    // Row 12 already has vintoraweb 'N', so changing situ is all it needs to pass the filter, and
    // the count goes from 1 to 2.
    conn_.exec("update PRECO_PROGRAMADO set situ = 'N' where idt = 12");
    dm.cdsAlteraPreco.Open();  // the step closes and reopens it
    EXPECT_EQ(dm.cdsAlteraPreco.RecordCount(), 2u);
}

TEST_F(TdmLocal, ClienteBindsItsIdtParameter) {
    Tdm_local dm(&conn_, {});
    std::vector<db::Param> bound;
    // The value is set on sdsCliente, the query end of the chain, before cdsCliente is opened,
    // because opening runs the statement with whatever the parameter holds then.
    dm.sdsCliente.Params.FindParam("idt")->Value = std::int64_t{6};
    // statementText returns the SQL with :idt replaced by $1 and puts the values in bound in the
    // same order. The integer 6 is bound as the text "6".
    EXPECT_EQ(dm.sdsCliente.statementText(bound), "select * from CLIENTES\n where idt = $1");
    EXPECT_EQ(bound, std::vector<db::Param>{std::string("6")});

    dm.cdsCliente.Open();

    ASSERT_EQ(dm.cdsCliente.RecordCount(), 1u);
    EXPECT_EQ(dm.cdsCliente.FieldByName("nome").AsString(), "Bia");
    EXPECT_EQ(dm.cdsCliente.FieldByName("ativo").DataType(), FieldType::Boolean);
    EXPECT_FALSE(dm.cdsCliente.FieldByName("ativo").AsBoolean());
}

TEST_F(TdmLocal, AParameterTextIsBoundNotWrittenIntoTheStatement) {
    Tdm_local dm(&conn_, {});
    TSQLQuery q;
    q.SQLConnection = &conn_;
    // Three uses of the colon in one statement: :nome is a parameter, ':literal' lies inside
    // quotes, and ::text is a cast. Only the first may turn into a placeholder.
    q.SQL = {
        "select nome from CLIENTES where nome = :nome and ':literal' <> '' and idt::text <> ''"};
    // The value contains quotes. Pasted between quotes into the statement it would read nome = 'x'
    // or '1'='1', and the two clients would match. Bound as $1 it is compared as one text, which
    // no client has as a name, so the result is empty.
    q.Params.Add("nome", FieldType::String, std::string("x' or '1'='1"));
    std::vector<db::Param> bound;
    EXPECT_EQ(q.statementText(bound),
              "select nome from CLIENTES where nome = $1 and ':literal' <> '' and idt::text <> ''");
    EXPECT_EQ(q.Execute().rows(), 0);
}

// Fires the datasets' own events, which proves that the module has connected them to its handlers.
TEST_F(TdmLocal, ReconcileErrorsGoToTheErrorLog) {
    std::vector<std::string> log;
    Tdm_local dm(&conn_, [&](const std::string& m) { log.push_back(m); });
    dm.cdsCliente.OnReconcileError("conflito em CLIENTES");
    dm.cdsAlteraPreco.OnReconcileError("conflito em PRECO_PROGRAMADO");
    EXPECT_EQ(log,
              (std::vector<std::string>{"conflito em CLIENTES", "conflito em PRECO_PROGRAMADO"}));
}

TEST_F(TdmLocal, EveryReconcileHandlerPassesItsMessageOn) {
    using Handler = void (Tdm_local::*)(const std::string&);
    // The handlers are called directly through member pointers, so this covers their bodies and
    // not their connection to a dataset. The messages all differ, so a lost, repeated or swapped
    // one shows up when the lists are compared.
    const std::pair<Handler, const char*> handlers[] = {
        {&Tdm_local::cdsClienteReconcileError, "cliente"},
        {&Tdm_local::cdsAlteraPrecoReconcileError, "altera preco"},
        {&Tdm_local::cdsAdmReconcileError, "adm"},
        {&Tdm_local::cdsBombaReconcileError, "bomba"},
        {&Tdm_local::cdsCodBarReconcileError, "codbar"},
        {&Tdm_local::cdsFuncionarioReconcileError, "funcionario"},
        {&Tdm_local::cdsPdvReconcileError, "pdv"},
        {&Tdm_local::cdsPrazoReconcileError, "prazo"},
        {&Tdm_local::cdsProdutoReconcileError, "produto"},
        {&Tdm_local::cdsTanqueReconcileError, "tanque"},
        {&Tdm_local::cdsTabelaPrecoReconcileError, "tabela preco"},
    };
    std::vector<std::string> log;
    Tdm_local dm(&conn_, [&](const std::string& m) { log.push_back(m); });
    std::vector<std::string> esperado;
    for (const auto& [handler, mensagem] : handlers) {
        (dm.*handler)(mensagem);
        esperado.emplace_back(mensagem);
    }
    EXPECT_EQ(log, esperado);
    // A module built without a log callback must drop the message quietly; a handler that threw
    // here would hide the reconcile error behind a second one.
    Tdm_local semLog(&conn_, {});
    EXPECT_NO_THROW(semLog.cdsTanqueReconcileError("sem destino"));
}

}  // namespace
}  // namespace talvery::service
