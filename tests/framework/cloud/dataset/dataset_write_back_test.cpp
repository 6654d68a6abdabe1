// Writing a TJsonClientDataSet back to the cloud stand-in: what ApplyUpdates, ApplyUpdatesAll
// and Remove send, what an accepted reply adds, and that a refused or unreadable reply leaves
// the rows as they were; and the CAM/DAD writers GetRetorno and getCAMDAD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/cloud/json_connection.hpp"
#include "json/json.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::cloud {
namespace {

using standin::CloudStandin;
using standin::Reply;

// The two datasets share one connection but write in different styles. prazo is RESTful: its key
// decides between POST and PUT and goes into the path, and ApplyUpdates writes its names in camel
// case. cliente has no key and posts to CLIENTE/<routine> with the field names in upper case. A
// test picks the dataset by the style it wants to check.
class DatasetWriteBack : public ::testing::Test {
  protected:
    DatasetWriteBack() {
        conn.Local = standin.baseUrl();
        conn.Servidor = standin.baseUrl();
        conn.Servico = TServidor::servicoLocal;
        // A sleeper that returns at once, so a wait requested through it costs the tests no real
        // time.
        conn.sleeper = [](std::chrono::milliseconds) {};

        prazo.AddFields({dataset::IntegerField("prf_cd_prazo_fidelidade"),
                         dataset::StringField("prf_ds_nome", 40)});
        prazo.JsonConnection = &conn;
        prazo.Rotina = "PRAZO_FIDELIDADE";
        prazo.Funcao = "CONSULTAR";
        prazo.RESTful = true;
        // This points at a field the dataset owns, so it has to come after AddFields. It is what
        // lets ApplyUpdates and Remove build paths such as PRAZO_FIDELIDADE/12.
        prazo.ChavePrimaria = &prazo.FieldByName("prf_cd_prazo_fidelidade");

        cliente.AddFields(
            {dataset::IntegerField("cli_cd_cliente"), dataset::StringField("nome", 60)});
        cliente.JsonConnection = &conn;
        cliente.Rotina = "CLIENTE";
        cliente.Funcao = "CONSULTAR_PDV";
    }

    // Fills fields by position, so the dataset must have its integer code first and its text
    // second. The row is posted to the local table and nothing is sent. It is also left as the
    // current record, which is the one ApplyUpdates and Remove act on.
    static void linha(TJsonClientDataSet& ds, std::int64_t codigo, const std::string& nome) {
        ds.Append();
        ds.Fields(0).SetAsLargeInt(codigo);
        ds.Fields(1).SetAsString(nome);
        ds.Post();
    }

    // Reads the second field of the rows in table order. The walk leaves the cursor at the end, so
    // check a position before calling this. On a one-row table the row can still be acted on
    // afterwards: the Remove test calls this between two deletes and both go to key 12.
    static std::vector<std::string> nomes(TJsonClientDataSet& ds) {
        std::vector<std::string> out;
        ds.First();
        while (!ds.Eof()) {
            out.push_back(ds.Fields(1).AsString());
            ds.Next();
        }
        return out;
    }

    CloudStandin standin;
    TJsonConnection conn;
    TJsonClientDataSet prazo{"jcdsPrazo"};
    TJsonClientDataSet cliente{"jcdsCliente"};
};

using Nomes = std::vector<std::string>;

// ---- ApplyUpdates -----------------------------------------------------------------------

struct ChaveCase {
    // name becomes the test's suffix, so it may hold only letters and digits.
    const char* name;
    // A key of 0 means a record the cloud has not numbered yet.
    std::int64_t chave;
    const char* metodo;
    const char* caminho;
};

class ApplyUpdatesKey : public DatasetWriteBack, public ::testing::WithParamInterface<ChaveCase> {};

TEST_P(ApplyUpdatesKey, SendsTheRecordWithCamelKeysAndAddsTheAcceptedReply) {
    const ChaveCase& c = GetParam();
    // Only the expected method and path are routed, so a PUT sent for a new record would not get
    // this accepting reply.
    standin.route(c.metodo, c.caminho,
                  Reply::json(R"({"RET":0,"OBJ":{"prfCdPrazoFidelidade":99,"prfDsNome":"Salvo"}})"));
    linha(prazo, c.chave, "Mensal");

    EXPECT_TRUE(prazo.ApplyUpdates("GRAVAR"));

    const auto got = standin.received(c.metodo, c.caminho);
    ASSERT_EQ(got.size(), 1u);
    // With key 0 the key is left out of the body, giving {"prfDsNome":"Mensal"}. With key 12 it
    // appears in the body as well as in the path.
    const std::string esperado =
        c.chave == 0 ? R"({"prfDsNome":"Mensal"})"
                     : R"({"prfCdPrazoFidelidade":)" + std::to_string(c.chave) +
                           R"(,"prfDsNome":"Mensal"})";
    EXPECT_EQ(got[0].body, esperado);
    EXPECT_EQ(got[0].header("Content-Type"), "application/json");
    // The object under OBJ becomes a further row. The sent row is not updated in place, so
    // "Mensal" stays beside "Salvo" even for the PUT.
    EXPECT_EQ(nomes(prazo), (Nomes{"Mensal", "Salvo"}));  // the reply added, nothing emptied
    EXPECT_EQ(prazo.Retorno(), R"({"RET":0,"OBJ":{"prfCdPrazoFidelidade":99,"prfDsNome":"Salvo"}})");
}

// The same call gives POST on the bare resource for key 0 and PUT with /12 appended for key 12.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyUpdatesKey,
                         ::testing::Values(ChaveCase{"NewRecordPosts", 0, "POST", "PRAZO_FIDELIDADE"},
                                           ChaveCase{"KnownRecordPuts", 12, "PUT",
                                                     "PRAZO_FIDELIDADE/12"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecusaCase {
    const char* name;
    Reply reply;
};

class ApplyUpdatesRefused : public DatasetWriteBack,
                            public ::testing::WithParamInterface<RecusaCase> {};

// Three ways to fail that must end alike: an error status, a success status with a nonzero RET,
// and a body that is not JSON. All of them come back as false, not as an exception.
TEST_P(ApplyUpdatesRefused, ReportsFalseAndLeavesTheRowsAsTheyWere) {
    standin.routine("CLIENTE", "GRAVAR", GetParam().reply);
    linha(cliente, 7, "Ana");

    EXPECT_FALSE(cliente.ApplyUpdates("GRAVAR"));

    const auto got = standin.received("POST", "CLIENTE/GRAVAR");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"CLI_CD_CLIENTE":7,"NOME":"Ana"})");
    // In the RetNotZero case the reply carries an OBJ with "Outro". It must not become a row,
    // because RET is checked before the object is loaded.
    EXPECT_EQ(nomes(cliente), Nomes{"Ana"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyUpdatesRefused,
    ::testing::Values(
        RecusaCase{"ErrorStatus", Reply::json(R"({"RET":3,"MEN":"recusado"})", 400)},
        // A 2xx the client takes for success, but whose RET says no.
        RecusaCase{"RetNotZero", Reply::json(R"({"RET":1,"OBJ":{"nome":"Outro"}})")},
        RecusaCase{"NotJson", Reply::json("{}").failing(standin::Fault::NotJson)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatasetWriteBack, ApplyUpdatesSendsTheMasterThenEveryDetailRowInThePacketForm) {
    standin.routine("CLIENTE", "GRAVAR", Reply::json(R"({"RET":0})"));
    TJsonClientDataSet itens("jcdsItens");
    itens.AddFields({dataset::IntegerField("itm_cd_item"), dataset::StringField("itm_ds", 20)});
    linha(itens, 1, "a");
    linha(itens, 2, "b");
    linha(itens, 3, "c");
    // The detail cursor is put on the middle of three rows. Sending all three then shows that the
    // walk starts from the first row, and RecNo 2 afterwards shows that the place was restored.
    itens.SetRecNo(2);
    TJsonDataSource fonte{&itens};
    cliente.DetailSource = &fonte;
    linha(cliente, 7, "Ana");

    EXPECT_TRUE(cliente.ApplyUpdates("GRAVAR"));

    const auto got = standin.received("POST", "CLIENTE/GRAVAR");
    ASSERT_EQ(got.size(), 1u);
    // Master and details share one flat array, with the master first. Nothing but the position and
    // the field names tells them apart.
    EXPECT_EQ(got[0].body,
              R"([{"CLI_CD_CLIENTE":7,"NOME":"Ana"},{"ITM_CD_ITEM":1,"ITM_DS":"a"},)"
              R"({"ITM_CD_ITEM":2,"ITM_DS":"b"},{"ITM_CD_ITEM":3,"ITM_DS":"c"}])");
    EXPECT_EQ(itens.RecNo(), 2u);
    // Notification must be on again after the walk over the details, or controls bound to them
    // would stop following the dataset.
    EXPECT_FALSE(itens.ControlsDisabled());
}

TEST_F(DatasetWriteBack, ApplyUpdatesWithEnviarArraySendsTheRecordInAnArray) {
    standin.routine("CLIENTE", "GRAVAR", Reply::json(R"({"RET":0})"));
    // Without this flag and without details the same record goes out as a bare object, as the
    // refused cases above show. The flag adds only the surrounding brackets.
    cliente.EnviarArray = true;
    linha(cliente, 7, "Ana");
    EXPECT_TRUE(cliente.ApplyUpdates("GRAVAR"));
    const auto got = standin.received("POST", "CLIENTE/GRAVAR");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"([{"CLI_CD_CLIENTE":7,"NOME":"Ana"}])");
}

TEST_F(DatasetWriteBack, ApplyUpdatesChecksRoutineThenClient) {
    // Both settings are missing at once, so the message that comes first shows the order of the
    // checks. Once the routine is set again, the second call gets as far as the connection check.
    cliente.Rotina.clear();
    cliente.JsonConnection = nullptr;
    try {
        cliente.ApplyUpdates("GRAVAR");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Não há rotina configurada");
    }
    cliente.Rotina = "CLIENTE";
    try {
        cliente.ApplyUpdates("GRAVAR");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Não há JSONConnection configurado");
    }
    // Both checks come before any request.
    EXPECT_TRUE(standin.received().empty());
}

// ---- ApplyUpdatesAll ----------------------------------------------------------------------

TEST_F(DatasetWriteBack, ApplyUpdatesAllPostsEveryRecordToTheResource) {
    // The batch is one POST to the bare resource even though the rows have keys 1 and 2.
    // ApplyUpdates would send a PUT for each of those records.
    standin.route("POST", "PRAZO_FIDELIDADE",
                  Reply::json(R"({"RET":0,"OBJ":[{"prfCdPrazoFidelidade":3,"prfDsNome":"Novo"}]})"));
    linha(prazo, 1, "Mensal");
    linha(prazo, 2, "Anual");

    EXPECT_TRUE(prazo.ApplyUpdatesAll("GRAVAR"));

    const auto got = standin.received("POST", "PRAZO_FIDELIDADE");
    ASSERT_EQ(got.size(), 1u);
    // The names here are the upper-case field names, not the camel case that ApplyUpdates uses for
    // the same dataset.
    EXPECT_EQ(got[0].body,
              R"([{"PRF_CD_PRAZO_FIDELIDADE":1,"PRF_DS_NOME":"Mensal"},)"
              R"({"PRF_CD_PRAZO_FIDELIDADE":2,"PRF_DS_NOME":"Anual"}])");
    EXPECT_EQ(nomes(prazo), (Nomes{"Mensal", "Anual", "Novo"}));
}

TEST_F(DatasetWriteBack, ApplyUpdatesAllInThePacketFormAcceptedAndRefused) {
    // The replies are served in order: the first call gets the accepting one and the second the
    // 400.
    standin.routine("CLIENTE", "GRAVAR_TODOS",
                    std::vector<Reply>{Reply::json(R"({"RET":0,"OBJ":{"nome":"Caio"}})"),
                                       Reply::json(R"({"RET":3,"MEN":"recusado"})", 400)});
    linha(cliente, 7, "Ana");
    linha(cliente, 8, "Bia");

    EXPECT_TRUE(cliente.ApplyUpdatesAll("GRAVAR_TODOS"));
    EXPECT_EQ(nomes(cliente), (Nomes{"Ana", "Bia", "Caio"}));
    EXPECT_FALSE(cliente.ApplyUpdatesAll("GRAVAR_TODOS"));
    EXPECT_EQ(nomes(cliente), (Nomes{"Ana", "Bia", "Caio"}));

    const auto got = standin.received("POST", "CLIENTE/GRAVAR_TODOS");
    // The row added from the reply has a name but no code, so its object in the second body holds
    // just NOME. A null field is left out, not written as null.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].body, R"([{"CLI_CD_CLIENTE":7,"NOME":"Ana"},{"CLI_CD_CLIENTE":8,"NOME":"Bia"}])");
    // The refused send carried the row the accepted reply added.
    EXPECT_EQ(got[1].body, R"([{"CLI_CD_CLIENTE":7,"NOME":"Ana"},{"CLI_CD_CLIENTE":8,"NOME":"Bia"},)"
                           R"({"NOME":"Caio"}])");
}

// ---- Remove -----------------------------------------------------------------------------

TEST_F(DatasetWriteBack, RemoveDeletesTheKeyAndRefreshesOnlyWhenAccepted) {
    // The route takes any id. The check on PRAZO_FIDELIDADE/12 below is what proves that the
    // record's own key was sent.
    standin.route("DELETE", "PRAZO_FIDELIDADE/{id}",
                  std::vector<Reply>{Reply::json(R"({"RET":3,"MEN":"em uso"})", 409),
                                     Reply::json(R"({"RET":0})")});
    // The query that a refresh runs. Its one row differs from the local one, so the final check
    // can tell a reload from a local delete.
    standin.route("GET", "PRAZO_FIDELIDADE",
                  Reply::json(R"({"RET":0,"OBJ":[{"prfCdPrazoFidelidade":4,"prfDsNome":"Resta"}]})"));
    linha(prazo, 12, "Mensal");

    prazo.Remove(true);  // refused: nothing reopened
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 0u);
    EXPECT_EQ(nomes(prazo), Nomes{"Mensal"});

    prazo.Remove(true);  // accepted: the rows are the cloud's again
    const auto apagados = standin.received("DELETE", "PRAZO_FIDELIDADE/12");
    ASSERT_EQ(apagados.size(), 2u);
    EXPECT_EQ(apagados[1].header("Accept"), "application/json");
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 1u);
    EXPECT_EQ(nomes(prazo), Nomes{"Resta"});
}

TEST_F(DatasetWriteBack, RemoveWithoutAKeySendsTheRecordToExcluir) {
    // cliente is not RESTful and has no key, so there is no DELETE. The whole current record goes
    // to the EXCLUIR routine.
    standin.routine("CLIENTE", "EXCLUIR", Reply::json(R"({"RET":0})"));
    linha(cliente, 7, "Ana");
    cliente.Remove(false);
    const auto got = standin.received("POST", "CLIENTE/EXCLUIR");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"CLI_CD_CLIENTE":7,"NOME":"Ana"})");
    // CONSULTAR_PDV is the Funcao that reopening cliente would call. A count of 0 shows that
    // Remove(false) does not refresh even when the reply is accepted.
    EXPECT_EQ(standin.count("POST", "CLIENTE/CONSULTAR_PDV"), 0u);
    EXPECT_EQ(nomes(cliente), Nomes{"Ana"});  // nothing removed here: only the cloud's copy
}

TEST_F(DatasetWriteBack, RemoveOfAnUnreadableReplyDoesNotRefresh) {
    standin.routine("CLIENTE", "EXCLUIR", Reply::json("{}").failing(standin::Fault::NotJson));
    linha(cliente, 7, "Ana");
    // A refresh is asked for, but a reply that cannot be parsed counts as a refusal. Reloading
    // happens only after a readable acceptance, and no exception reaches the caller.
    cliente.Remove(true);
    EXPECT_EQ(standin.count("POST", "CLIENTE/EXCLUIR"), 1u);
    EXPECT_EQ(standin.count("POST", "CLIENTE/CONSULTAR_PDV"), 0u);
    EXPECT_EQ(nomes(cliente), Nomes{"Ana"});
}

// ---- CAM/DAD writers ----------------------------------------------------------------------

class CamDad : public ::testing::Test {
  protected:
    // The rows hold the values the writers treat specially: an id of 0, whole and fractional
    // prices, and memo texts that are an object, an array and no JSON at all. The cursor ends on
    // row 2, so a writer that leaves it on the first or last row is caught.
    CamDad() {
        ds.AddFields({dataset::IntegerField("id"), dataset::StringField("nome", 20),
                      dataset::BooleanField("ativo"), dataset::FloatField("preco"),
                      dataset::WideMemoField("extra")});
        add(1, "Ana", true, 1.5, R"({"a":1})");
        add(0, "Bia", false, 2, "não é JSON");
        add(3, "Ana", false, 0, "[2]");
        ds.SetRecNo(2);
    }
    void add(std::int64_t id, const char* nome, bool ativo, double preco, const char* extra) {
        ds.Append();
        ds.FieldByName("id").SetAsLargeInt(id);
        ds.FieldByName("nome").SetAsString(nome);
        ds.FieldByName("ativo").SetAsBoolean(ativo);
        ds.FieldByName("preco").SetAsFloat(preco);
        ds.FieldByName("extra").SetAsString(extra);
        ds.Post();
    }
    TJsonClientDataSet ds{"jcdsLista"};
};

TEST_F(CamDad, GetRetornoWritesEveryRecordAndKeepsThePosition) {
    // Memo text that parses as JSON is embedded as a value, not as a quoted string. Text that does
    // not parse is dropped, so Bia's row has four values for five columns. That works without
    // shifting others because extra is the last column. The id 0 is written as 0 here.
    EXPECT_EQ(json::write(ds.GetRetorno()),
              R"({"RET":0,"CAM":["ID","NOME","ATIVO","PRECO","EXTRA"],"DAD":[)"
              R"([1,"Ana",true,1.5,{"a":1}],[0,"Bia",false,2],[3,"Ana",false,0,[2]]]})");
    EXPECT_EQ(ds.RecNo(), 2u);
}

struct CamDadCase {
    const char* name;
    // An empty list stands for all fields. Otherwise the columns follow the order of this list,
    // not that of the table.
    std::vector<std::string> campos;
    // True writes one row instead of all of them.
    bool getData;
    // Used for this call only; empty means no filter.
    std::string filtro;
    std::string esperado;
};

class CamDadCases : public CamDad, public ::testing::WithParamInterface<CamDadCase> {};

TEST_P(CamDadCases, WritesTheColumnsAndRows) {
    const CamDadCase& c = GetParam();
    EXPECT_EQ(ds.getCAMDAD(c.campos, c.getData, c.filtro), c.esperado);
    // A filter and a walk both move the cursor, so the place and the unfiltered state have to be
    // put back before returning.
    EXPECT_EQ(ds.RecNo(), 2u);
    EXPECT_FALSE(ds.Filtered());
}

// Unlike GetRetorno, there is no RET, the names keep their own case, and an id of 0 is written as
// null, while a price of 0 stays 0. With getData the row depends on the filter: "nome = 'Ana'"
// gives the first match, id 1, and no filter gives the last row, id 3, although the cursor is on
// row 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CamDadCases,
    ::testing::Values(
        CamDadCase{"EveryRowEveryField", {}, false, "",
                   R"({"CAM":["id","nome","ativo","preco","extra"],"DAD":[)"
                   R"([1,"Ana",true,1.5,{"a":1}],[null,"Bia",false,2],[3,"Ana",false,0,[2]]]})"},
        CamDadCase{"FilteredRowsOfTheNamedFields", {"nome", "id"}, false, "nome = 'Ana'",
                   R"({"CAM":["nome","id"],"DAD":[["Ana",1],["Ana",3]]})"},
        CamDadCase{"OneRowFirstThroughTheFilter", {"id"}, true, "nome = 'Ana'",
                   R"({"CAM":["id"],"DAD":[[1]]})"},
        CamDadCase{"OneRowLastCopiedWithoutFilter", {"id"}, true, "",
                   R"({"CAM":["id"],"DAD":[[3]]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::cloud
