// Opening a TJsonClientDataSet against the cloud stand-in: the packet form with Params or Pacote,
// the resource form with and without a key, the checks before a request, and failed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/cloud/json_connection.hpp"
#include "core/datetime.hpp"
#include "core/error.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::cloud {
namespace {

using dataset::Cell;
using dataset::FieldType;
using standin::CloudStandin;
using standin::Reply;

// Used both as the reply and as the expected Retorno, so its exact spacing matters. The names Ana
// and Bia, in this order, are what the tests read back through nomes().
constexpr std::string_view kRowsReply =
    R"({"RET":0,"CAM":["cli_cd_cliente","nome"],"DAD":[[7,"Ana"],[8,"Bia"]]})";

class DatasetOpen : public ::testing::Test {
  protected:
    DatasetOpen() {
        conn.Local = standin.baseUrl();
        conn.Servidor = standin.baseUrl();
        conn.Servico = TServidor::servicoLocal;
        // The wait function does nothing, so a pause the connection takes through it costs the
        // tests no time.
        conn.sleeper = [](std::chrono::milliseconds) {};
        ds.Name = "jcdsCliente";
        ds.AddFields({dataset::IntegerField("cli_cd_cliente"), dataset::StringField("nome", 60)});
        ds.JsonConnection = &conn;
    }

    // Moves the cursor to the end, so checks on the current record have to come before it.
    std::vector<std::string> nomes() {
        std::vector<std::string> out;
        ds.First();
        while (!ds.Eof()) {
            out.push_back(ds.FieldByName("nome").AsString());
            ds.Next();
        }
        return out;
    }

    CloudStandin standin;
    TJsonConnection conn;
    TJsonClientDataSet ds;
};

using Nomes = std::vector<std::string>;

TEST_F(DatasetOpen, PacketFormPostsTheParamsAndLoadsTheReply) {
    standin.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(std::string(kRowsReply)));
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR_PDV";
    ds.Params.Add("cli_cd_cliente", FieldType::Integer, std::int64_t{7});
    ds.Params.Add("nome", FieldType::String);  // no value: left out

    const std::string retorno = ds.Open();

    const auto got = standin.received("POST", "CLIENTE/CONSULTAR_PDV");
    ASSERT_EQ(got.size(), 1u);
    // The packet form writes the parameter names in upper case. NOME is absent because a parameter
    // without a value is not sent, not even as null.
    EXPECT_EQ(got[0].body, R"({"CLI_CD_CLIENTE":7})");
    // Open returns the reply's text as it came, and Retorno keeps the same text for later.
    EXPECT_EQ(retorno, kRowsReply);
    EXPECT_EQ(ds.Retorno(), kRowsReply);
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "Ana");  // the cursor on the first record
    EXPECT_EQ(nomes(), (Nomes{"Ana", "Bia"}));
}

TEST_F(DatasetOpen, PacketFormWithPacoteSendsThePacketAndEmptiesEarlierRows) {
    standin.routine("TALVERY_PDV", "MD5", Reply::json(R"({"RET":0,"OBJ":{"nome":"Caio"}})"));
    ds.Rotina = "TALVERY_PDV";
    ds.Funcao = "MD5";
    // The blanks are there on purpose: the body expected below has none, so the packet is parsed
    // and written again rather than sent as typed.
    ds.Pacote = R"({ "TABELA" : "CLIENTE", "IDS": [1, 2] })";
    ds.LoadFromJson(R"({"OBJ":{"nome":"antigo"}})", true);

    // The argument true sends Pacote in place of Params. The row "antigo" has to be gone
    // afterwards, which shows that Open empties the dataset before it takes the reply.
    ds.Open(true);

    const auto got = standin.received("POST", "TALVERY_PDV/MD5");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"TABELA":"CLIENTE","IDS":[1,2]})");
    EXPECT_EQ(nomes(), Nomes{"Caio"});
}

TEST_F(DatasetOpen, PacketFormSendsEveryParamTypeInItsForm) {
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    ds.Rotina = "R";
    ds.Funcao = "F";
    // tryEncodeDate returns an optional, and taking its value unchecked is right only because the
    // date is a constant that exists.
    const double dia = *tryEncodeDate(2024, 3, 5);
    ds.Params.Add("dt_dia", FieldType::Date, dia);
    ds.Params.Add("dt_vazio", FieldType::Date);
    ds.Params.Add("bl_ativo", FieldType::Boolean, true);
    ds.Params.Add("vl_preco", FieldType::Float, 12.5);
    ds.Params.Add("tx_filtro", FieldType::Memo, std::string(R"({"a":1})"));
    ds.Params.Add("ds_texto", FieldType::String, std::string("abc"));

    ds.Open();

    const auto got = standin.received("POST", "R/F");
    ASSERT_EQ(got.size(), 1u);
    // The date goes day first with its slashes escaped, the float with a decimal point, and
    // DT_VAZIO is missing for want of a value. The Memo text is placed as JSON and not as a quoted
    // string, and its key is txFiltro while the others are in upper case. The comparison also
    // fixes the order, which is that of Params.
    EXPECT_EQ(got[0].body,
              R"({"DT_DIA":"05\/03\/2024","BL_ATIVO":true,"VL_PRECO":12.5,"txFiltro":{"a":1},)"
              R"("DS_TEXTO":"abc"})");
}

TEST_F(DatasetOpen, ResourceFormGetWithTheKeyItemAddressesTheRecord) {
    standin.route("GET", "PRAZO_FIDELIDADE/{id}",
                  Reply::json(R"({"RET":0,"OBJ":{"prf_cd_prazo_fidelidade":5}})"));
    TJsonClientDataSet rest("jcdsPrazo");
    rest.AddField(dataset::IntegerField("prf_cd_prazo_fidelidade"));
    rest.JsonConnection = &conn;
    rest.Rotina = "PRAZO_FIDELIDADE";
    rest.Funcao = "CONSULTAR";
    rest.RESTful = true;
    // The key is a pointer to one of the dataset's own fields, so the field must be added before
    // this line.
    rest.ChavePrimaria = &rest.FieldByName("prf_cd_prazo_fidelidade");
    rest.Params.Add("prf_cd_prazo_fidelidade", FieldType::Integer, std::int64_t{5});

    rest.Open(false, http::Method::Get);

    // The parameter named like the key field supplies the last part of the path, 5. It is not
    // taken out of the list for that: the query still carries prfCdPrazoFidelidade=5.
    const auto got = standin.received("GET", "PRAZO_FIDELIDADE/5");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].query, "prfCdPrazoFidelidade=5");
    EXPECT_EQ(got[0].header("Accept"), "application/json");
    EXPECT_EQ(rest.RecordCount(), 1u);
    EXPECT_EQ(rest.FieldByName("prf_cd_prazo_fidelidade").AsInteger(), 5);
}

TEST_F(DatasetOpen, ResourceFormGetWithoutTheKeyItemAddressesTheRoutine) {
    standin.route("GET", "PRAZO_FIDELIDADE", Reply::json(R"({"RET":0,"OBJ":[]})"));
    TJsonClientDataSet rest("jcdsPrazo");
    rest.AddField(dataset::IntegerField("prf_cd_prazo_fidelidade"));
    rest.JsonConnection = &conn;
    rest.Rotina = "PRAZO_FIDELIDADE";
    rest.Funcao = "CONSULTAR";
    rest.ChavePrimaria = &rest.FieldByName("prf_cd_prazo_fidelidade");

    // RESTful is not set here, yet the request is a GET on the resource: a primary key is enough
    // to leave the packet form, and GET is the default method. With no parameter for the key, the
    // path ends at the routine.
    rest.Open();

    const auto got = standin.received("GET", "PRAZO_FIDELIDADE");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].query, "");
}

TEST_F(DatasetOpen, ResourceFormPostSendsTheItemsAsACamelBody) {
    standin.route("POST", "PRAZO_FIDELIDADE", Reply::json(R"({"RET":0})"));
    TJsonClientDataSet rest("jcdsPrazo");
    rest.AddField(dataset::IntegerField("prf_cd_prazo_fidelidade"));
    rest.JsonConnection = &conn;
    rest.Rotina = "PRAZO_FIDELIDADE";
    rest.Funcao = "CONSULTAR";
    rest.ChavePrimaria = &rest.FieldByName("prf_cd_prazo_fidelidade");
    rest.Params.Add("prf_cd_prazo_fidelidade", FieldType::Integer, std::int64_t{5});
    rest.Params.Add("prf_dt_inicio", FieldType::Date, *tryEncodeDate(2024, 3, 5));

    rest.Open(false, http::Method::Post);

    const auto got = standin.received("POST", "PRAZO_FIDELIDADE");
    ASSERT_EQ(got.size(), 1u);
    // A POST puts the key into the body and leaves the path without it. Names are in camel form
    // and the date is year first, where the packet form would send PRF_DT_INICIO with 05/03/2024.
    EXPECT_EQ(got[0].body, R"({"prfCdPrazoFidelidade":5,"prfDtInicio":"2024-03-05"})");
}

TEST_F(DatasetOpen, ResourceFormGetQueryCarriesTheTypedTexts) {
    standin.route("GET", "CLIENTE/CONSULTAR_PDV", Reply::json(R"({"RET":0})"));
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR_PDV";
    ds.RESTful = true;
    ds.Params.Add("cli_dt_dia", FieldType::Date, *tryEncodeDate(2024, 3, 5));
    ds.Params.Add("cli_vl_limite", FieldType::Float, 1234.5);
    ds.Params.Add("cli_tm_hora", FieldType::Time, *tryEncodeTime(14, 30, 0, 0));

    ds.Open();

    const auto got = standin.received("GET", "CLIENTE/CONSULTAR_PDV");
    ASSERT_EQ(got.size(), 1u);
    // The pairs are looked up by name, so their order in the query does not matter. The texts are
    // those of JSON and not of the display: 1234.5 has a point and no grouping, and the time has
    // its seconds.
    EXPECT_EQ(got[0].field("cliDtDia"), "2024-03-05");
    EXPECT_EQ(got[0].field("cliVlLimite"), "1234.5");
    EXPECT_EQ(got[0].field("cliTmHora"), "14:30:00");
}

TEST_F(DatasetOpen, ResourceFormGetWithPacoteSendsItsPairsAsQuery) {
    standin.route("GET", "CLIENTE/CONSULTAR_PDV", Reply::json(R"({"RET":0})"));
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR_PDV";
    ds.RESTful = true;
    // The members of the packet become query pairs and their names change form: CLI_CD_CLIENTE is
    // sent as cliCdCliente and NOME as nome.
    ds.Pacote = R"({"CLI_CD_CLIENTE":7,"CLI_VL_X":1.5,"NOME":"Ana"})";

    ds.Open(true);

    const auto got = standin.received("GET", "CLIENTE/CONSULTAR_PDV");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].field("cliCdCliente"), "7");
    EXPECT_EQ(got[0].field("cliVlX"), "1.5");
    EXPECT_EQ(got[0].field("nome"), "Ana");
}

TEST_F(DatasetOpen, AFailedCallLeavesTheDatasetOpenAndEmpty) {
    standin.routine("CLIENTE", "CONSULTAR_PDV",
                    Reply::json(R"({"RET":1,"MEN":"sem acesso"})", 400));
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR_PDV";
    ds.LoadFromJson(R"({"OBJ":{"nome":"antigo"}})", true);

    // A refusal from the cloud does not raise an error here. The caller sees an open dataset
    // without records, and the earlier row "antigo" is gone.
    ds.Open();

    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0u);
    // The count of one shows that a reply with status 400 is not tried again.
    EXPECT_EQ(standin.count("POST", "CLIENTE/CONSULTAR_PDV"), 1u);
}

TEST_F(DatasetOpen, AFailedResourceCallKeepsTheEarlierRetorno) {
    standin.route("GET", "CLIENTE/CONSULTAR_PDV",
                  std::vector<Reply>{Reply::json(R"({"RET":0,"OBJ":{"nome":"Ana"}})"),
                                     Reply::json(R"({"RET":1,"MEN":"falhou"})", 400)});
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR_PDV";
    ds.RESTful = true;
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 1u);

    ds.Open();

    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0u);
    // After the failure Retorno still holds the text of the first reply although the rows are
    // gone, so after a plain Open it does not prove that the last call succeeded. AbrirComSucesso
    // is the form that tells.
    EXPECT_EQ(ds.Retorno(), R"({"RET":0,"OBJ":{"nome":"Ana"}})");
}

// The form that says whether the list came: each reply below is no list, whatever rows it
// carries, and leaves Retorno() empty. The second reply of each sequence is the one judged.
struct CasoSucesso {
    // recurso chooses between the resource form and the packet form, and sucesso is the verdict
    // expected for the last reply.
    const char* nome;
    bool recurso;
    std::vector<Reply> respostas;
    bool sucesso;
};

class DatasetOpenSucesso : public DatasetOpen, public ::testing::WithParamInterface<CasoSucesso> {};

TEST_P(DatasetOpenSucesso, SucceedsOnlyForTheCloudsJsonWithoutAFailureCode) {
    std::vector<ErrorEvent> erros;
    conn.OnSetErro = [&](const std::string& m, int r) { erros.push_back({m, r}); };
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR_PDV";
    ds.RESTful = GetParam().recurso;
    if (ds.RESTful) {
        standin.route("GET", "CLIENTE/CONSULTAR_PDV", GetParam().respostas);
    } else {
        standin.routine("CLIENTE", "CONSULTAR_PDV", GetParam().respostas);
    }
    // The first call must succeed so that Retorno holds a text. Without it the check for an empty
    // Retorno below would pass even if a failure left the old text in place.
    ASSERT_TRUE(ds.AbrirComSucesso());

    // The optional carries the verdict: it has a value only when the list came. An empty list that
    // was answered properly can thus be told from a failed call, which RecordCount alone cannot
    // do.
    const std::optional<std::string> retorno = ds.AbrirComSucesso();
    const bool ok = retorno.has_value();

    EXPECT_EQ(ok, GetParam().sucesso);
    EXPECT_TRUE(ds.Active());
    if (ok) {
        EXPECT_EQ(*retorno, GetParam().respostas.back().body);
        EXPECT_EQ(ds.Retorno(), GetParam().respostas.back().body);
        EXPECT_EQ(nomes(), (Nomes{"Ana", "Bia"}));
    } else {
        // This is where it parts from Open, which keeps the earlier text after a failed resource
        // call.
        EXPECT_EQ(ds.Retorno(), "");
        EXPECT_EQ(ds.RecordCount(), 0u);
    }
}

const Reply kBoa = Reply::json(std::string(kRowsReply));

// Any single sign of failure is enough. RET 2 fails although the status is 200 and rows are
// present, and so does the same code sent as the text "2". Status 400 fails although RET is 0. A
// page of HTML and an empty body fail with status 200, as neither is the cloud's JSON.
INSTANTIATE_TEST_SUITE_P(
    Respostas, DatasetOpenSucesso,
    ::testing::Values(
        CasoSucesso{"Lista", false, {kBoa, kBoa}, true},
        CasoSucesso{"ListaRecurso", true, {kBoa, kBoa}, true},
        CasoSucesso{"Recusada", false,
                    {kBoa, Reply::json(R"({"RET":2,"CAM":["nome"],"DAD":[["Caio"]]})")}, false},
        CasoSucesso{"RecusadaRecurso", true,
                    {kBoa, Reply::json(R"({"RET":"2","OBJ":[{"nome":"Caio"}]})")}, false},
        CasoSucesso{"StatusDeErroComRet0", false,
                    {kBoa, Reply::json(R"({"RET":0,"MEN":"aviso","OBJ":[{"nome":"Caio"}]})", 400)},
                    false},
        CasoSucesso{"RecursoFalhaDepoisDeUmaBoa", true,
                    {kBoa, Reply::json(R"({"RET":1,"MEN":"falhou"})", 400)}, false},
        CasoSucesso{"PaginaDeErro", false, {kBoa, Reply::text("<html>proxy</html>", 200, "text/html")},
                    false},
        CasoSucesso{"SemCorpo", true, {kBoa, Reply::text("", 200)}, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DatasetOpen, OpenEmptiesTheDetailDataset) {
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    TJsonClientDataSet detalhe;
    detalhe.AddField(dataset::IntegerField("a"));
    detalhe.LoadFromJson(R"({"OBJ":{"a":1}})", true);
    TJsonDataSource fonte{&detalhe};
    ds.DetailSource = &fonte;
    ds.Rotina = "R";
    ds.Funcao = "F";
    // The reply has no DET, so it is Open itself that empties the detail. A detail row left from
    // the previous master would otherwise appear to belong to the new result.
    ds.Open();
    EXPECT_EQ(detalhe.RecordCount(), 0u);
}

struct OpenFaultCase {
    const char* name;
    standin::Fault fault;
    std::string_view expected;  // the kind of error, or the message of the one raised
};

class DatasetOpenFault : public DatasetOpen,
                         public ::testing::WithParamInterface<OpenFaultCase> {};

// A reply broken on the wire never loads as data: the call ends in the transport's own error,
// or the packet reader refuses a body that is not JSON.
TEST_P(DatasetOpenFault, FailsTheOpenAndLoadsNothing) {
    // The good rows are wrapped in a fault, so anything loaded from the damaged reply would show
    // up in RecordCount.
    standin.routine("CLIENTE", "CONSULTAR_PDV",
                    Reply::json(std::string(kRowsReply)).failing(GetParam().fault));
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR_PDV";
    ds.LoadFromJson(R"({"OBJ":{"nome":"antigo"}})", true);

    // Stays "success" if nothing is thrown, so a missing error shows as a readable difference.
    std::string got = "success";
    // Handlers are tried in order, so the two specific kinds stand before Error, which would
    // otherwise hide which of them was raised.
    try {
        ds.Open();
    } catch (const http::DecodingError&) {
        got = "decoding error";
    } catch (const http::TransportError&) {
        got = "transport error";
    } catch (const Error& e) {
        got = e.what();
    }

    EXPECT_EQ(got, GetParam().expected);
    // The earlier row must be gone as well: the dataset is emptied even when the call ends in an
    // exception.
    EXPECT_EQ(ds.RecordCount(), 0u);
}

// A connection that closes early, even in the middle of the body, is a transport error, while a
// damaged gzip body arrives but cannot be unpacked. NotJson passes both stages and is stopped by
// the packet reader, so its expectation is the reader's message.
INSTANTIATE_TEST_SUITE_P(
    Faults, DatasetOpenFault,
    ::testing::Values(
        OpenFaultCase{"CloseBeforeReading", standin::Fault::CloseBeforeReading, "transport error"},
        OpenFaultCase{"CloseWithoutReply", standin::Fault::CloseWithoutReply, "transport error"},
        OpenFaultCase{"CloseMidBody", standin::Fault::CloseMidBody, "transport error"},
        OpenFaultCase{"TruncatedGzip", standin::Fault::TruncatedGzip, "decoding error"},
        OpenFaultCase{"BrokenGzip", standin::Fault::BrokenGzip, "decoding error"},
        OpenFaultCase{"NotJson", standin::Fault::NotJson, kMsgPacoteInvalido}),
    [](const auto& info) { return std::string(info.param.name); });

// Each flag says whether that setting is made, so a case with one false names the setting whose
// absence must be reported.
struct CheckCase {
    const char* name;
    bool rotina;
    bool funcao;
    bool campos;
    bool conexao;
    const char* message;
};

class DatasetOpenChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DatasetOpenChecks, RefuseToSendWithoutASetting) {
    const CheckCase& c = GetParam();
    TJsonConnection conn;
    TJsonClientDataSet ds("jcdsVale");
    if (c.campos) ds.AddField(dataset::IntegerField("val_cd_vale"));
    if (c.rotina) ds.Rotina = "VALE";
    if (c.funcao) ds.Funcao = "CONSULTAR_GERADO";
    if (c.conexao) ds.JsonConnection = &conn;
    try {
        ds.Open();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    // A refused Open leaves the table closed, unlike a call the cloud refuses, after which the
    // dataset is open and empty.
    EXPECT_FALSE(ds.Active());
}

// RotinaCheckedFirst lacks all four settings and fixes which one is reported: the routine.
INSTANTIATE_TEST_SUITE_P(
    Settings, DatasetOpenChecks,
    ::testing::Values(CheckCase{"NoRotina", false, true, true, true,
                                "Não existe rotina configurada para o componente jcdsVale"},
                      CheckCase{"NoFuncao", true, false, true, true,
                                "Não existe função configurada para o componente jcdsVale"},
                      CheckCase{"NoFields", true, true, false, true,
                                "Não existem campos definidos para o componente jcdsVale"},
                      CheckCase{"NoConnection", true, true, true, false,
                                "Não existe JsonConnection configurada para o componente jcdsVale"},
                      CheckCase{"RotinaCheckedFirst", false, false, false, false,
                                "Não existe rotina configurada para o componente jcdsVale"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DatasetWriters, GetDataJSONLeavesOutZerosEmptiesAndZeroDatesUnlessEnviarNull) {
    TJsonClientDataSet ds;
    ds.AddFields({dataset::IntegerField("cli_cd_cliente"), dataset::StringField("cli_ds_nome"),
                  dataset::DateField("cli_dt_cadastro"), dataset::BooleanField("cli_bl_ativo")});
    // Without this Append would give the fields starting values. Here cli_bl_ativo, which is not
    // set below, stays null.
    ds.InicializarCampos = false;
    ds.Append();
    ds.FieldByName("cli_cd_cliente").SetAsInteger(0);
    ds.FieldByName("cli_ds_nome").SetAsString("");
    ds.FieldByName("cli_dt_cadastro").SetAsDateTime(0);
    ds.Post();
    // The argument true gives camel names. The zero, the empty text and the zero date are left
    // out, while the null Boolean is written as false.
    EXPECT_EQ(ds.getDataJSON(true), R"({"cliBlAtivo":false})");
    ds.EnviarNull = true;
    // With EnviarNull the zero is sent as 0, and the empty text and the unset Boolean as null. The
    // zero date is still left out. The argument false gives the names in upper case.
    EXPECT_EQ(ds.getDataJSON(false),
              R"({"CLI_CD_CLIENTE":0,"CLI_DS_NOME":null,"CLI_BL_ATIVO":null})");
}

TEST(DatasetWriters, GetJSONWritesEveryRecordAndTheDetailAsANestedArray) {
    TJsonClientDataSet detalhe;
    detalhe.AddField(dataset::IntegerField("a"));
    detalhe.LoadFromJson(R"({"OBJ":{"a":3}})", true);
    TJsonDataSource fonte{&detalhe};
    TJsonClientDataSet ds;
    ds.AddField(dataset::IntegerField("a"));
    ds.LoadFromJson(R"({"OBJ":[{"a":1},{"a":2}]})", true);
    ds.DetailSource = &fonte;
    // The detail is not a member of a record: its array follows the master's records as a last
    // element of the outer array. Its key is the upper-case A although the master's names are in
    // camel form, so a reader has to expect both.
    EXPECT_EQ(ds.getJSON(true), R"([{"a":1},{"a":2},[{"A":3}]])");
}

}  // namespace
}  // namespace talvery::cloud
