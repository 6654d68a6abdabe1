// The forecourt downloads against PostgreSQL and the stand-in: nozzles with their references and
// terminal links, tanks with their book stock, the calibration cards and the gauge and
// concentrator bootstraps.
#include "sync/fuel/baixas_pista.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/data_modules/dm_web.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

using Verificacoes = std::vector<std::pair<const char*, const char*>>;

// Adds to StepTest the web data module, whose JCDSBombas the nozzle tests hand to the step, and a
// checker for tables of queries and expected texts.
class ForecourtDownloadTest : public StepTest {
  protected:
    // The base's SetUp comes first, then web_ is built on the connection inside h_.dmp. The
    // callback captures this and passes a returned text on to logErroRetorno, so the module must
    // not outlive the fixture.
    void SetUp() override {
        StepTest::SetUp();
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
    }
    // Runs each query and compares its text with the expected one. A mismatch does not stop the
    // loop, so one run shows every differing query, each with the log beside it.
    void verificar(const Verificacoes& verificacoes) {
        for (const auto& [sql, esperado] : verificacoes) {
            EXPECT_EQ(valor(sql), esperado) << sql << "\n" << h_.logText();
        }
    }
    // Empty until SetUp fills it, since the module needs the fixture's connection; the tests
    // dereference it without checking.
    std::optional<service::Tdm_web> web_;
};

// ---- Nozzles --------------------------------------------------------------------------------

// The site's tank, product, fiscal product, terminal and terms the cloud's identifiers name, and
// the nozzle 41 as stored, linked to terminal 3.
constexpr const char* kSiteBico =
    "insert into tanques (idt, codtan) values (51, '01');"
    "insert into produtos (idt, codpro) values (81, '00081'), (82, '00082');"
    "insert into pdv (idt, codpdv) values (5, '005');"
    "insert into prazos (idt, codpra) values (7, '01'), (9, '02');"
    "insert into bombas (idt, codbom, codpro, preco, bic_fl_integracaoweb)"
    " values (41, '02', '00099', 5.5, 'S');"
    "insert into pdv_bico (pdb_cd_bico, pdb_cd_pdv) values (41, 3);";

// Nozzle 41 as the cloud sends it; `membros` adds or replaces members of the record.
std::string bicoDaNuvem(const std::string& membros) {
    // The fixed part ends in a comma and the closing braces follow `membros` directly. The
    // argument must therefore hold at least one member and no trailing comma, or the reply is not
    // valid JSON.
    return R"({"RET":0,"OBJ":{"BIC_CD_BICO":41,"BIC_DS_REFERENCIA":"02","BIC_CD_TANQUE":51,)"
           R"("BIC_CD_PRODUTO":81,"BIC_CD_PDV":5,"BIC_CD_BOMBA":3,"BIC_DS_MD5":"m41",)"
           R"("BIC_DS_PRODUTO_FISCAL":"F1",)" +
           membros + "}}";
}

// One text per nozzle, in the order tank, product, fiscal product, terminal, enc, pump reference,
// terms, hash and price. In SQL a null operand makes the whole concatenation null, so the columns
// that a case may leave null are replaced by a dash.
constexpr const char* kBico =
    "select codtan || '|' || codpro || '|' || coalesce(codprofiscal, '-') || '|' || codpdv || '|'"
    " || enc || '|' || bom_ds_referencia || '|' || coalesce(formaspgto, '-') || '|' ||"
    " bic_ds_md5 || '|' || preco from bombas where idt = 41";
// Sorted by the link's own key and not by terminal, so the text also shows the order in which the
// links were numbered. string_agg over no rows gives null, which becomes a dash.
constexpr const char* kLinks =
    "select coalesce(string_agg(pdb_cd_pdv::text, ',' order by pdb_cd_pdv_bico), '-') from"
    " pdv_bico where pdb_cd_bico = 41";

// One nozzle record from the cloud and what the site must hold after it is downloaded.
struct CasoBico {
    const char* nome;
    // _UPDATE runs against the stored nozzle 41; _INSERT makes the test clear the nozzles and
    // their links first.
    Tmd5 tipo;
    // Spliced into the record by bicoDaNuvem, so it is written as bare JSON members without
    // braces.
    std::string membros;
    Verificacoes depois;
};

class NozzleDownload : public ForecourtDownloadTest,
                       public ::testing::WithParamInterface<CasoBico> {};

// The cloud names tank, product, terminal and pump by identifier, while the site's nozzle row
// keeps local codes. The test checks the translation, the links and the exact requests that fed
// them.
TEST_P(NozzleDownload, StoresTheNozzleWithItsLocalReferencesAndLinks) {
    conn_.exec(kSiteBico);
    // Only the nozzle and its links go; the tank, products, terminal and terms stay, because the
    // inserted row still has to find its codes through them.
    if (GetParam().tipo == Tmd5::_INSERT) conn_.exec("delete from bombas; delete from pdv_bico");
    standin_.routine("TALVERY_PDV", "BICO_CONSULTAR_ITEM",
                     Reply::json(bicoDaNuvem(GetParam().membros)));
    // The pump's reference is not in the nozzle record. It comes from this second query, asked
    // with the BIC_CD_BOMBA 3 of the record, and ends up as B03 in bom_ds_referencia.
    standin_.routine(
        "BOMBA", "CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"bom_cd_bomba":3,"bom_ds_referencia":"B03"}]})"));

    // The first call builds the step and the second runs it for one identifier and one kind of
    // change.
    EXPECT_TRUE(bico_consultar_item(h_.dmp, web_->JCDSBombas)(41, GetParam().tipo));

    verificar(GetParam().depois);
    EXPECT_EQ(relatosDeErro(), 0u);
    const auto pedidos = standin_.received("POST", "TALVERY_PDV/BICO_CONSULTAR_ITEM");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"BIC_CD_BICO":41})");
    const auto bombas = standin_.received("POST", "BOMBA/CONSULTAR");
    ASSERT_EQ(bombas.size(), 1u);
    EXPECT_EQ(bombas[0].body, R"({"BOM_CD_BOMBA":3})");
}

// In the first case tank 51 becomes 01, product 81 becomes 00081 and terms 7 and 9 become
// "02;01;", while the list "[5],[7]" replaces the link to terminal 3. The meter flag is stored
// inverted: S gives N, while an empty or absent flag gives S. The unknown term 5 leaves only ";",
// and an empty terminal list keeps link 3. Identifier 82 wins over the text F1 as fiscal product.
// Brackets around the terminals are optional, and a record without a price stores 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, NozzleDownload,
    ::testing::Values(
        CasoBico{"AtualizaComTudo",
                 Tmd5::_UPDATE,
                 R"("BIC_FL_ENCERRANTE_AUTOMACAO":"S","PRAZOS":"7,9","LISTA_PDV":"[5],[7]",)"
                 R"("BIC_VL_PRECO":6.1)",
                 {{kBico, "01|00081|F1|005|N|B03|02;01;|m41|6.1000"}, {kLinks, "5,7"}}},
        CasoBico{"MedidorVazioEPrazoDesconhecido",
                 Tmd5::_UPDATE,
                 R"("BIC_FL_ENCERRANTE_AUTOMACAO":"","PRAZOS":"5","LISTA_PDV":"")",
                 {{kBico, "01|00081|F1|005|S|B03|;|m41|0.0000"}, {kLinks, "3"}}},
        CasoBico{"ProdutoFiscalPorIdentificador",
                 Tmd5::_UPDATE,
                 R"("BIC_CD_PRODUTO_FISCAL":82,"LISTA_PDV":"5,7")",
                 {{kBico, "01|00081|00082|005|S|B03|-|m41|0.0000"}, {kLinks, "5,7"}}},
        CasoBico{"Inclui",
                 Tmd5::_INSERT,
                 R"("PRAZOS":"9","LISTA_PDV":"[7]")",
                 {{kBico, "01|00081|F1|005|S|B03|02;|m41|0.0000"}, {kLinks, "7"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A removal needs nothing from the cloud, so no reply is set up and the request count must stay at
// zero. The nozzle's link to terminal 3 is kept.
TEST_F(ForecourtDownloadTest, ARemovedNozzleGoesAndItsLinksStay) {
    conn_.exec(kSiteBico);

    EXPECT_TRUE(bico_consultar_item(h_.dmp, web_->JCDSBombas)(41, Tmd5::_DELETE));

    EXPECT_EQ(count("bombas"), 0);
    EXPECT_EQ(valor(kLinks), "3");
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/BICO_CONSULTAR_ITEM"), 0u);
}

// The nozzle's multiplier as stored and as the cloud's record gives it: a change made at the
// pump's console and still waiting for the multiplier upload is the site's, whatever the cloud's
// older record says; once sent (or never marked) the cloud's value is written.
struct CasoMultiplicador {
    const char* nome;
    // Two SQL values in this order, pasted into the row assignment of the test's update, so texts
    // carry their own quotes and null is written bare.
    const char* armazenado;  // multiplicador, bic_fl_multiplicador_atualizado
    // Multiplier, flag and hash joined by colons, with a dash for null.
    const char* esperado;
};

class NozzleMultiplier : public ForecourtDownloadTest,
                         public ::testing::WithParamInterface<CasoMultiplicador> {};

// The cloud's record offers multiplier 1 with flag N in every case, so the result depends only on
// what the site had stored before.
TEST_P(NozzleMultiplier, APendingLocalChangeOutlivesTheDownload) {
    conn_.exec(kSiteBico);
    conn_.exec(std::string("update bombas set (multiplicador, bic_fl_multiplicador_atualizado) = (") +
               GetParam().armazenado + ") where idt = 41");
    standin_.routine("TALVERY_PDV", "BICO_CONSULTAR_ITEM",
                     Reply::json(bicoDaNuvem(R"("BIC_CD_MULTIPLICADOR":1,)"
                                             R"("BIC_FL_MULTIPLICADOR_ATUALIZADO":"N")")));
    // An empty pump list is enough here: the download still succeeds, and the pump's reference is
    // not looked at.
    standin_.routine("BOMBA", "CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[]})"));

    EXPECT_TRUE(bico_consultar_item(h_.dmp, web_->JCDSBombas)(41, Tmd5::_UPDATE));

    // The hash is part of the text to show that the rest of the record is written even when the
    // multiplier is held back.
    EXPECT_EQ(valor("select coalesce(multiplicador::text, '-') || ':' ||"
                    " coalesce(bic_fl_multiplicador_atualizado, '-') || ':' || bic_ds_md5"
                    " from bombas where idt = 41"),
              GetParam().esperado);
}

// With 2 and S stored, the site's pair survives and only the hash moves to m41. With 2 and N the
// cloud's 1 replaces it. S without a value does not count as a pending change, so null gives way
// to 1 and the flag turns to N.
INSTANTIATE_TEST_SUITE_P(Casos, NozzleMultiplier,
                         ::testing::Values(CasoMultiplicador{"Pendente", "2, 'S'", "2:S:m41"},
                                           CasoMultiplicador{"JaEnviado", "2, 'N'", "1:N:m41"},
                                           CasoMultiplicador{"PendenteSemValor", "null, 'S'",
                                                             "1:N:m41"}),
                         [](const auto& info) { return std::string(info.param.nome); });

class MalformedTerminalList : public ForecourtDownloadTest,
                              public ::testing::WithParamInterface<const char*> {};

// A terminal list that cannot be read must fail before anything is stored, otherwise the nozzle
// would have new data and old links.
TEST_P(MalformedTerminalList, FailsTheRecordAndWritesNothing) {
    conn_.exec(kSiteBico);
    // The list goes through the JSON writer so that its quotes are escaped. A value such as the
    // one with braces then arrives as the text of LISTA_PDV and does not alter the structure of
    // the reply itself.
    json::Value lista = json::Value::string(GetParam());
    standin_.routine(
        "TALVERY_PDV", "BICO_CONSULTAR_ITEM",
        Reply::json(bicoDaNuvem(R"("BIC_VL_PRECO":6.1,"LISTA_PDV":)" + json::write(lista))));
    standin_.routine("BOMBA", "CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[]})"));

    // The failure leaves the step as ProcessEnded and not as a false result, so a caller that only
    // tests the returned value would miss it.
    EXPECT_THROW(bico_consultar_item(h_.dmp, web_->JCDSBombas)(41, Tmd5::_UPDATE),
                 service::ProcessEnded);

    // The record offers product 81 and price 6.1; the stored 00099 and 5.5 show that none of it
    // was written, and the next check shows the same for the link.
    EXPECT_EQ(valor("select codpro || '|' || preco from bombas where idt = 41"), "00099|5.5000");
    EXPECT_EQ(valor(kLinks), "3");
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(contaLog("lista_pdv inválida no bico 41"), 1u) << h_.logText();
}

// In turn: a valid entry followed by a letter, text that closes the list and opens another object,
// a quoted number, empty brackets and a fraction. Empty brackets fail, unlike the empty text that
// the nozzle cases accept as no change.
INSTANTIATE_TEST_SUITE_P(Listas, MalformedTerminalList,
                         ::testing::Values("[5],x", "5]},{\"CAM\":[1", "[\"5\"]", "[]", "[5.5]"));

// ---- Tanks ----------------------------------------------------------------------------------

struct CasoTanque {
    const char* nome;
    // The PRL_FL_GERA_LMC of the reply: S keeps a movement book for the product, N does not.
    const char* geraLmc;
    const char* esperado;  // QTDEAT and CODLMC stored
};

class TankDownload : public ForecourtDownloadTest,
                     public ::testing::WithParamInterface<CasoTanque> {};

TEST_P(TankDownload, KeepsTheBookStockAsTheMovementBookDoes) {
    // For tank 01 only the rows with a null imprimiu count as open: 20 and 10.5, together 30.5.
    // The two rows of 99 litres are decoys, one already marked S and one belonging to tank 02.
    conn_.exec(
        "insert into tanques (idt, codtan, qtdeat) values (51, '01', 1);"
        "insert into abastecimentos (controle, tanque, litros, imprimiu, string_full) values"
        " (1, '01', 20, null, 'a'), (2, '01', 10.5, null, 'b'), (3, '01', 99, 'S', 'c'),"
        " (4, '02', 99, null, 'd')");
    standin_.route("GET", "TANQUE/51/PDV",
                   Reply::json(std::string(R"({"RET":0,"OBJ":{"TAN_CD_TANQUE":51,)"
                                           R"("TAN_DS_REFERENCIA":"01",)"
                                           R"("TAN_VL_ESTOQUE_ESCRITURAL":20,)"
                                           R"("TAN_CD_PRODUTO_LMC":"L9","TAN_DS_MD5":"t51",)"
                                           R"("PRL_FL_GERA_LMC":")") +
                               GetParam().geraLmc + R"("}})"));

    EXPECT_TRUE(tanque_consultar_item(h_.dmp)(51, Tmd5::_UPDATE));

    // nullif and coalesce print a null and an empty codlmc alike as a dash, so the case without a
    // book does not depend on which is stored.
    EXPECT_EQ(valor("select qtdeat || '|' || coalesce(nullif(codlmc, ''), '-') || '|' ||"
                    " tan_ds_md5 from tanques where idt = 51"),
              GetParam().esperado);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// Without the book the stock is stored as 0 and the book product is left blank, whatever the cloud
// sent. With it, the cloud's 20 less the 30.5 open litres gives -10.5: the result is not cut off
// at zero.
INSTANTIATE_TEST_SUITE_P(Casos, TankDownload,
                         ::testing::Values(CasoTanque{"SemLivro", "N", "0.0000|-|t51"},
                                           CasoTanque{"AbertosAlemDoEstoque", "S",
                                                      "-10.5000|L9|t51"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- Calibration cards ----------------------------------------------------------------------

constexpr const char* kCartoes =
    "select coalesce(string_agg(cid_cd_cartao_identfid || ':' || cid_ds_descricao || ':' ||"
    " cid_ds_codigo, ',' order by cid_cd_cartao_identfid), '-') from cartao_afericao";

struct CasoCartao {
    const char* nome;
    Reply resposta;
    const char* esperado;
    // True when storing the list fails at the site, which must add one refusal to the log and one
    // error report. A reply that the cloud itself refuses is not such a case.
    bool erro;
};

class CalibrationCards : public ForecourtDownloadTest,
                         public ::testing::WithParamInterface<CasoCartao> {};

TEST_P(CalibrationCards, AreRebuiltOnlyFromASuccessfulReply) {
    // The old card is the witness: it must vanish after a good reply and still be there after a
    // bad one.
    conn_.exec("insert into cartao_afericao values (1, 'Antigo', 'A1')");
    standin_.routine("TALVERY_PDV", "CARTAO_IDENTIFID_COMBOBOX", GetParam().resposta);

    // A list the site refuses is left out whole, logged and reported once; the cycle goes on.
    EXPECT_NO_THROW(AtualizaCartaoAfericao(h_.dmp)());
    EXPECT_EQ(recusasLogadas(), GetParam().erro ? 1u : 0u);
    EXPECT_EQ(relatosDeErro(), GetParam().erro ? 1u : 0u);

    EXPECT_EQ(valor(kCartoes), GetParam().esperado);
    const auto pedidos = standin_.received("POST", "TALVERY_PDV/CARTAO_IDENTIFID_COMBOBOX");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"TIPO":"A"})");
}

// Card 7 comes twice and keeps its last data, Tres and C3. With RET 2 the old card stays, without
// a refusal or report. In the last case card 7 is valid but card 8 has a code of 21 characters;
// neither new card remains and the old one is back, so the rebuild is all or nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, CalibrationCards,
    ::testing::Values(
        CasoCartao{
            "RepetidoFicaComOUltimo",
            Reply::json(
                R"({"RET":0,"OBJ":[)"
                R"({"CID_CD_CARTAO_IDENTFID":7,"CID_DS_DESCRICAO":"Um","CID_DS_CODIGO":"C1"},)"
                R"({"CID_CD_CARTAO_IDENTFID":8,"CID_DS_DESCRICAO":"Dois","CID_DS_CODIGO":"C2"},)"
                R"({"CID_CD_CARTAO_IDENTFID":7,"CID_DS_DESCRICAO":"Tres","CID_DS_CODIGO":"C3"}]})"),
            "7:Tres:C3,8:Dois:C2", false},
        CasoCartao{"Recusado", Reply::json(R"({"RET":2,"OBJ":[]})"), "1:Antigo:A1", false},
        // A card without a code is stored with the empty text.
        CasoCartao{
            "SemCodigo",
            Reply::json(
                R"({"RET":0,"OBJ":[)"
                R"({"CID_CD_CARTAO_IDENTFID":7,"CID_DS_DESCRICAO":"Um","CID_DS_CODIGO":"C1"},)"
                R"({"CID_CD_CARTAO_IDENTFID":8,"CID_DS_DESCRICAO":"Dois"}]})"),
            "7:Um:C1,8:Dois:", false},
        // The second card's code holds 20 characters.
        CasoCartao{
            "FalhaNoMeio",
            Reply::json(
                R"({"RET":0,"OBJ":[)"
                R"({"CID_CD_CARTAO_IDENTFID":7,"CID_DS_DESCRICAO":"Um","CID_DS_CODIGO":"C1"},)"
                R"({"CID_CD_CARTAO_IDENTFID":8,"CID_DS_DESCRICAO":"Dois",)"
                R"("CID_DS_CODIGO":"123456789012345678901"}]})"),
            "1:Antigo:A1", true}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- Bootstraps of the gauge and the concentrator --------------------------------------------

TEST_F(ForecourtDownloadTest, TheGaugeTableIsFilledOnceRegisteredAndItsPasswordMasked) {
    standin_.routine("MEDIDOR_TANQUE", "CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":[{"MED_CD_MEDIDOR":4,"MED_DS_IP":"10.0.0.4",)"
                                 R"("MED_DS_USUARIO":"adm","MED_DS_SENHA":"SenhaDoMedidor"}]})"));

    AtualizaMedidorTanque(h_.dmp)();
    // The second run finds the table filled and must not ask again, which the request count of 1
    // below confirms.
    AtualizaMedidorTanque(h_.dmp)();

    // The cloud's 4 is kept both as med_cd_medidor and as med_cd_idt, and the flag S marks the row
    // as already known to the cloud. The password is stored as received; only the log must not
    // show it.
    EXPECT_EQ(valor("select string_agg(med_cd_medidor || ':' || med_cd_idt || ':' ||"
                    " med_fl_integracaoweb || ':' || med_ds_senha, ',') from medidor_tanque"),
              "4:4:S:SenhaDoMedidor");
    EXPECT_EQ(standin_.count("POST", "MEDIDOR_TANQUE/CONSULTAR"), 1u);
    EXPECT_EQ(h_.logText().find("SenhaDoMedidor"), std::string::npos) << h_.logText();
}

TEST_F(ForecourtDownloadTest, TheConcentratorTableIsFilledOnceAndRegistered) {
    standin_.routine("CONCENTRADOR", "CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":[{"CON_CD_CONCENTRADOR":12,)"
                                 R"("CON_DS_IP":"10.0.0.12","CON_CD_TEMPO_RETORNO":5}]})"));

    AtualizaConcentrador(h_.dmp)();
    // As with the gauge, a filled table stops the second run before any request.
    AtualizaConcentrador(h_.dmp)();

    // The cloud's 12 fills both the code and the identifier, and S keeps the row from counting as
    // a pending upload.
    EXPECT_EQ(valor("select string_agg(con_cd_concentrador || ':' || con_cd_idt || ':' ||"
                    " con_fl_integracaoweb || ':' || con_ds_ip, ',') from concentrador"),
              "12:12:S:10.0.0.12");
    EXPECT_EQ(standin_.count("POST", "CONCENTRADOR/CONSULTAR"), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
