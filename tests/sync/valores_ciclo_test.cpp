// Ordinary cloud records whose values the site's columns take only through the writer's rules,
// through the running program: a member empty or null for a column with a default, a time or a
// date sent as null or as the zero date, texts a WIN1252 site database cannot hold, and the
// margins of the values (a NUL in a text, a date that does not read, the end of the day, a flag
// sent as a JSON boolean). Each cycle ends normally and the stored values are asserted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "support/scoped_time_zone.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/customers/cliente_resposta.hpp"

namespace talvery::sync::test {
namespace {

using standin::CloudStandin;
using standin::Reply;

// The terminal walk lists POS terminal 3 as new; its record sends `ativo` as its active flag
// and `descricao` as its description.
void pos(CloudStandin& s, const std::string& ativo, const std::string& descricao) {
    s.routine("TALVERY_PDV", "POS_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"POS_CD_POS":3,"POS_DS_SERIAL":"POS-0003",)"
                          R"("POS_DS_MD5":"m3"}]})"));
    s.routine(
        "POS", "CONSULTAR_ITEM",
        Reply::json(R"({"RET":0,"OBJ":{"pos_cd_pos":3,"pos_ds_md5":"m3",)"
                    R"("pos_ds_descricao":")" +
                    descricao + R"(","pos_ds_serial":"POS-0003","pos_fl_ativo":)" + ativo + "}}"));
}

// The employee walk lists employee 1 as new; its record sends `nome` as the name and the shift
// hours `inicio` and `final` (JSON values; null: none).
void funcionario(CloudStandin& s, const std::string& nome, const std::string& inicio = "null",
                 const std::string& final = "null") {
    s.routine("TALVERY_PDV", "FUNCIONARIO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"fun_cd_funcionario":1,)"
                          R"("fun_ds_referencia":"00001","fun_ds_md5":"f1"}]})"));
    s.routine(
        "TALVERY_PDV", "CONSULTAR_ITEM_PDV",
        Reply::json(R"({"RET":0,"OBJ":{"FUN_CD_FUNCIONARIO":1,"FUN_DS_FUNCIONARIO":")" + nome +
                    R"(","FUN_DS_REFERENCIA":"00001","FUN_FL_ATIVO":"S",)"
                    R"("FUN_FL_USA_PDV":"S","FUN_DS_MD5":"f1",)"
                    R"("FUN_TM_INICIO_TURNO":)" +
                    inicio + R"(,"FUN_TM_FINAL_TURNO":)" + final + "}}"));
}

// The customer comparison lists customer 10 as new; `campos` go over its record, its vehicle
// 601 sends `veiculoAtivo` as its active flag, and `motorista` (a JSON object) is its one driver
// when given.
void cliente(CloudStandin& s, const json::Value& campos, const std::string& veiculoAtivo = R"("S")",
             const std::string& motorista = {}) {
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                        R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    json::Value filhos = json::parse(kFilhos);
    filhos.set("VEICULO", json::parse(R"({"RET":0,"OBJ":[{"clv_cd_cliente_veiculo":601,)"
                                      R"("clv_ds_placa":"abc1234","clv_fl_ativo":)" +
                                      veiculoAtivo + "}]}"));
    if (!motorista.empty()) {
        filhos.set("MOTORISTA", json::parse(R"({"RET":0,"OBJ":[)" + motorista + "]}"));
    }
    s.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta(campos, filhos)));
}

// A voucher of the cloud's list, which its step writes with its own statement, for the customer
// named `nome`.
void vale(CloudStandin& s, const std::string& nome) {
    s.routine("VALE", "CONSULTAR_GERADO",
              Reply::json(R"({"RET":0,"OBJ":[{"val_cd_vale":7,"val_vl_vale":5,)"
                          R"("val_fl_tipo":"P","val_cd_unidade_negocio":1,)"
                          R"("val_cd_sequencia":2,"numero":70,"cli_ds_fantasia":")" +
                          nome + R"("}]})"));
}

class ValoresCiclo : public CycleTest {
  protected:
    // The cycle ended as an ordinary one: no process end, no error report to the cloud.
    void cicloNormal() {
        EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
        EXPECT_FALSE(fim.has_value()) << logText();
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();
        EXPECT_EQ(ocorrencias(logText(), "Reinicia Processo"), 0u);
    }
};

TEST_F(ValoresCiclo, AnEmptyFlagTakesTheColumnsDefaultAndNullShiftHoursAndTheZeroBirthdayAreNone) {
    criar();
    pos(standin, R"("")", "POS da pista");
    funcionario(standin, "Ana Souza");
    cliente(standin, json::parse(R"({"cli_dt_contato_aniversario":"0000-00-00",)"
                                 R"("cli_dt_cadastro":"2020-01-02"})"));

    cicloNormal();

    // The flag's column is NOT NULL with the default 'N'.
    EXPECT_EQ(
        scalar("select pos_ds_descricao || ':' || pos_fl_ativo from pos where pos_cd_pos = 3"),
        "POS da pista:N");
    // No shift: no time, as the writer writes a time of none.
    EXPECT_EQ(scalar("select nome || ' ' || coalesce(fun_tm_inicio_turno::text, 'null') || ' ' ||"
                     " coalesce(fun_tm_final_turno::text, 'null') from funcionarios"
                     " where idt = 1"),
              "Ana Souza 00:00:00 00:00:00");
    // The zero date is no date, which the customer's date-and-time columns store as the zero
    // date, as they store an empty one.
    EXPECT_EQ(scalar("select cli_nome_a || ' ' || coalesce(dtnasc::text, 'null') || ' ' ||"
                     " dtinclu::date from clientes where idt = 10"),
              "Posto Amigo 1899-12-30 00:00:00 2020-01-02");
}

// The same three records and the customer's attendant notice on a site database created in
// WIN1252: each character it lacks stored as "?", one line per row that lost any, whether the
// entity writer or a step's own statement wrote it.
TEST_F(ValoresCiclo, AWin1252SiteStoresWhatItCannotHoldAsQuestionMarksAndSaysSoPerRecord) {
    const std::string win = dbname_ + "_w";
    db::Connection site(cluster().createDatabaseInEncoding(win, "WIN1252"));
    site.exec("set client_min_messages = warning");
    site.exec(std::string(talvery::schema::baseSiteSchema()));
    site.exec("insert into empresa (idt, cnpj) values (1, '12.345.678/0001-95')");
    EXPECT_EQ(site.exec("show server_encoding").getText(0, 0), "WIN1252");
    service::test::writeConnectionList(
        service::Paths(raiz.path()),
        "POSTGRES:" + params_.host + ":" + params_.port + ":" + win + "\n");
    criar();
    pos(standin, R"("S")", "POS ✓ da pista");
    funcionario(standin, "Łucja Ção");
    cliente(standin, json::parse(R"({"cli_ds_aviso_frentista":"Cliente VIP 😀 atenção",)"
                                 R"("cli_ds_fantasia":"Posto Ωmega €"})"));
    vale(standin, "Maria 😀");

    cicloNormal();

    const auto valor = [&site](const std::string& sql) {
        const db::Result r = site.exec(sql);
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    };
    EXPECT_EQ(valor("select pos_ds_descricao || ':' || pos_fl_ativo from pos"), "POS ? da pista:S");
    EXPECT_EQ(valor("select nome from funcionarios where idt = 1"), "?ucja Ção");
    EXPECT_EQ(valor("select avisofrentista || ' | ' || cli_nome_a from clientes where idt = 10"),
              "Cliente VIP ? atenção | Posto ?mega €");
    EXPECT_EQ(valor("select nome_cliente from creditoscliente where val_cd_vale = 7"), "Maria ?");
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log,
                          "Caracteres sem equivalente na codificação WIN1252 do banco"
                          " gravados como \"?\""),
              4u)
        << log;
    EXPECT_EQ(ocorrencias(log, "Tabela: POS chave: 3"), 1u);
    EXPECT_EQ(ocorrencias(log, "(1). Tabela: creditoscliente chave: 7"), 1u) << log;
    EXPECT_EQ(ocorrencias(log, "(2). Tabela: CLIENTES chave: 10"), 1u) << log;
    app.reset();
    site.close();
    cluster().dropDatabase(win);
}

// One value at a margin of what the site stores: what the stand-in serves, the row's columns
// after the cycle, and the record's one line (none: no line of a lost character or an unread
// date).
struct Margem {
    const char* nome;
    std::function<void(CloudStandin&)> servir;
    const char* consulta;
    const char* esperado;
    const char* linha = nullptr;
    const char* zona = nullptr;  // the process's time zone during the cycle
};

// Customer 10's one driver, 701, with its password flag and its fingerprint Boolean both sent
// as the JSON literal `valor`.
std::function<void(CloudStandin&)> motoristaComFlags(const std::string& valor) {
    return [valor](CloudStandin& s) {
        cliente(s, json::Value::object(), R"("S")",
                R"({"clm_cd_cliente_motorista":701,"clm_ds_cliente_motorista":"Joao",)"
                R"("clm_fl_exige_senha":)" +
                    valor + R"(,"clm_bl_exige_biometria":)" + valor + "}");
    };
}

constexpr const char* kFlagsDoMotorista =
    "select nome || ' ' || clm_fl_exige_senha || ' ' || clm_fl_exige_biometria from"
    " cliente_motorista where idt = 701";

constexpr const char* kDataNaoLida = "Data ou hora inválida na resposta da nuvem, gravada sem data";
constexpr const char* kNulRetirado =
    "Caracteres nulos (NUL) retirados do texto, que o banco não grava";

const Margem kMargens[] = {
    // A NUL (the JSON reader decodes \u0000) is dropped, the rest of the text stored, whether
    // the entity writer, the customer's writer or a step's own statement writes it.
    {"NulInAPosDescription", [](CloudStandin& s) { pos(s, R"("S")", R"(POS\u0000 da pista)"); },
     "select pos_ds_descricao || ':' || pos_fl_ativo from pos where pos_cd_pos = 3",
     "POS da pista:S",
     "Caracteres nulos (NUL) retirados do texto, que o banco não grava (1). Tabela: POS chave: 3"},
    {"NulInACustomersAttendantNotice",
     [](CloudStandin& s) {
         cliente(s, json::parse(R"({"cli_ds_aviso_frentista":"Frota\u0000 exigir\u0000placa"})"));
     },
     "select avisofrentista from clientes where idt = 10", "Frota exigirplaca",
     "Caracteres nulos (NUL) retirados do texto, que o banco não grava (2). Tabela: CLIENTES chave:"
     " 10"},
    {"NulInAVouchersCustomerName", [](CloudStandin& s) { vale(s, R"(Maria\u0000 Silva)"); },
     "select nome_cliente from creditoscliente where val_cd_vale = 7", "Maria Silva",
     "Caracteres nulos (NUL) retirados do texto, que o banco não grava (1). Tabela: creditoscliente"
     " chave: 7"},
    // A date the calendar lacks is no date: the customer and its vehicle are stored.
    {"ABirthdayTheMonthLacks",
     [](CloudStandin& s) {
         cliente(s, json::parse(R"({"cli_dt_contato_aniversario":"2026-02-30"})"));
     },
     "select cli_nome_a || ' ' || dtnasc::text || ' ' || (select string_agg(agregado, ',') from"
     " agregado where codcf = clientes.cli_cod_a) from clientes where idt = 10",
     "Posto Amigo 1899-12-30 00:00:00 ABC1234",
     "Data ou hora inválida na resposta da nuvem, gravada sem data: cli_dt_contato_aniversario ="
     " '2026-02-30'"},
    {"AnHourTheDayLacks",
     [](CloudStandin& s) { funcionario(s, "Ana Souza", R"("25:00:00")", R"("18:00:00")"); },
     "select nome || ' ' || fun_tm_inicio_turno::text || ' ' || fun_tm_final_turno::text from"
     " funcionarios where idt = 1",
     "Ana Souza 00:00:00 18:00:00",
     "Data ou hora inválida na resposta da nuvem, gravada sem data: fun_tm_inicio_turno ="
     " '25:00:00'. Tabela: funcionarios chave: 1"},
    // "24:00:00" is the end of the day, stored as itself.
    {"AShiftEndingAtTheEndOfTheDay",
     [](CloudStandin& s) { funcionario(s, "Ana Souza", R"("14:00:00")", R"("24:00:00")"); },
     "select nome || ' ' || fun_tm_inicio_turno::text || ' ' || fun_tm_final_turno::text from"
     " funcionarios where idt = 1",
     "Ana Souza 14:00:00 24:00:00"},
    // Many writers' minimum date, read west of UTC, is a local day before the year 1: no date.
    {"TheWritersMinimumDateWestOfUtc",
     [](CloudStandin& s) {
         cliente(s, json::parse(R"({"cli_dt_cadastro":"0001-01-01T00:00:00Z"})"));
     },
     "select cli_nome_a || ' ' || dtinclu::text from clientes where idt = 10",
     "Posto Amigo 1899-12-30 00:00:00",
     "Data ou hora inválida na resposta da nuvem, gravada sem data: cli_dt_cadastro ="
     " '0001-01-01T00:00:00Z'",
     "America/Sao_Paulo"},
    // A flag sent as a JSON boolean reads as its S/N meaning: in an entity's text property,
    // where the step compares it with "S" (the vehicle is active, so stored), and in the
    // dataset's fields.
    {"AnActivePosFlagSentAsTrue", [](CloudStandin& s) { pos(s, "true", "POS da pista"); },
     "select pos_ds_descricao || ':' || pos_fl_ativo from pos where pos_cd_pos = 3",
     "POS da pista:S"},
    {"AnInactivePosFlagSentAsFalse", [](CloudStandin& s) { pos(s, "false", "POS da pista"); },
     "select pos_ds_descricao || ':' || pos_fl_ativo from pos where pos_cd_pos = 3",
     "POS da pista:N"},
    {"AnActiveVehicleSentAsTrue",
     [](CloudStandin& s) { cliente(s, json::Value::object(), "true"); },
     "select agregado || ':' || codcf from agregado where clv_cd_cliente_veiculo = 601",
     "ABC1234:012345"},
    {"AnInactiveVehicleSentAsFalse",
     [](CloudStandin& s) { cliente(s, json::Value::object(), "false"); },
     "select cli_nome_a || ':' || (select count(*) from agregado) from clientes where idt = 10",
     "Posto Amigo:0"},
    // A driver's text flag takes S or N; its Boolean, stored as a flag, reads only a JSON true.
    {"ADriversFlagsSentAsTrue", motoristaComFlags("true"), kFlagsDoMotorista, "Joao S S"},
    {"ADriversFlagsSentAsFalse", motoristaComFlags("false"), kFlagsDoMotorista, "Joao N N"},
    {"CustomerFlagsSentAsBooleans",
     [](CloudStandin& s) {
         cliente(s, json::parse(R"({"cli_fl_vei_exige_placa":false,"cli_fl_vei_exige_km":true,)"
                                R"("cli_fl_mot_exige_motorista":true})"));
     },
     "select exigeplaca || ' ' || exigekm || ' ' || cli_bl_mot_exige_motorista::text from clientes"
     " where idt = 10",
     "N S true"},
};

class MargemCiclo : public ValoresCiclo, public ::testing::WithParamInterface<Margem> {};

TEST_P(MargemCiclo, TheRecordIsStoredWithTheValueAtItsMarginAndOneLine) {
    const Margem& m = GetParam();
    std::optional<talvery::testing::ScopedTimeZone> zona;
    if (m.zona) zona.emplace(m.zona);
    criar();
    m.servir(standin);

    cicloNormal();

    EXPECT_EQ(scalar(m.consulta), m.esperado) << logText();
    const std::string log = logText();
    if (m.linha) {
        EXPECT_EQ(ocorrencias(log, m.linha), 1u) << log;
    } else {
        EXPECT_EQ(ocorrencias(log, kDataNaoLida), 0u) << log;
        EXPECT_EQ(ocorrencias(log, kNulRetirado), 0u) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Margens, MargemCiclo, ::testing::ValuesIn(kMargens),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
