// Ordinary cloud records whose values the site's columns take only through the writer's rules,
// through the running program: a member empty or null for a column with a default, a time or a
// date sent as null or as the zero date, and texts a WIN1252 site database cannot hold. Each
// cycle ends normally and the stored values are asserted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

// The employee walk lists employee 1 as new; its record sends no shift hours (null) and
// `nome` as the name.
void funcionario(CloudStandin& s, const std::string& nome) {
    s.routine("TALVERY_PDV", "FUNCIONARIO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"fun_cd_funcionario":1,)"
                          R"("fun_ds_referencia":"00001","fun_ds_md5":"f1"}]})"));
    s.routine(
        "TALVERY_PDV", "CONSULTAR_ITEM_PDV",
        Reply::json(R"({"RET":0,"OBJ":{"FUN_CD_FUNCIONARIO":1,"FUN_DS_FUNCIONARIO":")" + nome +
                    R"(","FUN_DS_REFERENCIA":"00001","FUN_FL_ATIVO":"S",)"
                    R"("FUN_FL_USA_PDV":"S","FUN_DS_MD5":"f1",)"
                    R"("FUN_TM_INICIO_TURNO":null,"FUN_TM_FINAL_TURNO":null}})"));
}

// The customer comparison lists customer 10 as new; `campos` go over its record.
void cliente(CloudStandin& s, const json::Value& campos) {
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                        R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    s.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta(campos)));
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
    // A voucher of the cloud's list, which its step writes with its own statement.
    standin.routine("VALE", "CONSULTAR_GERADO",
                    Reply::json(R"({"RET":0,"OBJ":[{"val_cd_vale":7,"val_vl_vale":5,)"
                                R"("val_fl_tipo":"P","val_cd_unidade_negocio":1,)"
                                R"("val_cd_sequencia":2,"numero":70,)"
                                R"("cli_ds_fantasia":"Maria 😀"}]})"));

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

}  // namespace
}  // namespace talvery::sync::test
