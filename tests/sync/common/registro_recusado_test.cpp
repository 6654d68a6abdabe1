// A record the site database refuses, or that does not load into its entity, is left out of its
// download on its own; every other failure still ends the process.
#include "sync/common/registro_recusado.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/company/cidade.hpp"
#include "platform/database/errors.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kLinhaRecusa = "Registro recusado pelo banco do site, deixado de fora: ";

// One way the site refuses the record: what is set up on the table first, and the reply.
struct CasoRecusa {
    const char* nome;
    const char* preparo;   // run on the site database before the download
    const char* retorno;   // the cloud's reply for record 9
    const char* mensagem;  // a part of the server's or the loader's message
};

class Recusas : public StepTest {
  protected:
    Baixa<model::TCidade> baixa() {
        Baixa<model::TCidade> b;
        b.tabela = "cidades";
        b.chave = &model::TCidade::cid_cd_cidade;
        b.buscar = [this](int id) {
            return BuscaPorId(h_.dmp, "CIDADE", "CONSULTAR_ITEM", "CID_CD_CIDADE", id);
        };
        return b;
    }
    std::string cidades() {
        return valor(
            "select string_agg(codigo || ':' || coalesce(nome, ''), ',' order by codigo) "
            "from cidades");
    }
};

class RegistroRecusado : public Recusas, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RegistroRecusado, LeavesTheRecordOutLogsItAndReportsItOnce) {
    const CasoRecusa& caso = GetParam();
    conn_.exec("insert into cidades (codigo, nome) values (7, 'Velha')");
    conn_.exec(caso.preparo);
    standin_.routine("CIDADE", "CONSULTAR_ITEM", Reply::json(caso.retorno));

    bool gravou = true;
    EXPECT_FALSE(terminou([&] { gravou = BaixaRegistro(h_.dmp, 9, Tmd5::_INSERT, baixa()); }));
    EXPECT_FALSE(gravou);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
    EXPECT_EQ(cidades(), "7:Velha");
    ASSERT_EQ(contaLog(kLinhaRecusa), 1u) << testing::PrintToString(mensagens());
    for (const auto& m : mensagens()) {
        if (m.find(kLinhaRecusa) == std::string::npos) continue;
        EXPECT_NE(m.find(caso.mensagem), std::string::npos) << m;
        EXPECT_NE(m.find("Tabela: cidades chave: 9"), std::string::npos) << m;
    }
    ASSERT_EQ(relatosDeErro(), 1u);
    const auto relato = standin_.received("POST", kRelatoErro).at(0).body;
    EXPECT_NE(relato.find("Tabela: cidades chave: 9"), std::string::npos) << relato;

    // The same record, refused again: logged, not reported again.
    EXPECT_FALSE(terminou([&] { BaixaRegistro(h_.dmp, 9, Tmd5::_INSERT, baixa()); }));
    EXPECT_EQ(contaLog(kLinhaRecusa), 2u);
    EXPECT_EQ(relatosDeErro(), 1u);

    // The next record of the walk goes in; the session is usable.
    standin_.routine("CIDADE", "CONSULTAR_ITEM",
                     Reply::json(R"({"RET":0,"OBJ":{"CID_CD_CIDADE":8,"CID_DS_CIDADE":"Itu"}})"));
    EXPECT_TRUE(BaixaRegistro(h_.dmp, 8, Tmd5::_INSERT, baixa()));
    EXPECT_EQ(cidades(), "7:Velha,8:Itu");
    EXPECT_FALSE(h_.endedWith.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, RegistroRecusado,
    ::testing::Values(
        CasoRecusa{
            "Check", "alter table cidades add constraint cidades_teste_ck check (nome <> 'X')",
            R"({"RET":0,"OBJ":{"CID_CD_CIDADE":9,"CID_DS_CIDADE":"X"}})", "cidades_teste_ck"},
        CasoRecusa{"Unico", "create unique index cidades_teste_un on cidades (nome)",
                   R"({"RET":0,"OBJ":{"CID_CD_CIDADE":9,"CID_DS_CIDADE":"Velha"}})",
                   "cidades_teste_un"},
        CasoRecusa{"TextoLongo", "alter table cidades alter column nome type varchar(5)",
                   R"({"RET":0,"OBJ":{"CID_CD_CIDADE":9,"CID_DS_CIDADE":"Longa demais"}})",
                   "too long"},
        CasoRecusa{"Gatilho",
                   "create function cidades_teste_fn() returns trigger language plpgsql as "
                   "$$begin if new.nome = 'X' then raise exception 'cidade vetada'; end if; "
                   "return new; end$$; "
                   "create trigger cidades_teste_tg before insert on cidades "
                   "for each row execute function cidades_teste_fn()",
                   R"({"RET":0,"OBJ":{"CID_CD_CIDADE":9,"CID_DS_CIDADE":"X"}})", "cidade vetada"},
        CasoRecusa{"MembroMalFormado", "select 1",
                   R"({"RET":0,"OBJ":{"CID_CD_CIDADE":"nove","CID_DS_CIDADE":"Itu"}})",
                   "Erro ao carregar JSON"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Recusas, ANewVersionOfTheRecordRefusedAgainIsReportedAgain) {
    conn_.exec("alter table cidades add constraint cidades_teste_ck check (nome <> 'X')");
    standin_.routine("CIDADE", "CONSULTAR_ITEM",
                     Reply::json(R"({"RET":0,"OBJ":{"CID_CD_CIDADE":9,"CID_DS_CIDADE":"X"}})"));
    for (const char* md5 : {"a", "a", "b"}) {
        h_.dmp.caminhadas.registra("cidades", {{9, md5}}, 0);
        EXPECT_FALSE(terminou([&] { BaixaRegistro(h_.dmp, 9, Tmd5::_INSERT, baixa()); }));
    }
    EXPECT_EQ(contaLog(kLinhaRecusa), 3u);
    EXPECT_EQ(relatosDeErro(), 2u);
}

// What still ends the process: a failure that says nothing about the record's values.
struct CasoFatal {
    const char* nome;
    const char* comando;  // run inside the record's transaction
};

class FalhaQueTermina : public Recusas, public ::testing::WithParamInterface<CasoFatal> {};

TEST_P(FalhaQueTermina, StillEndsTheProcess) {
    standin_.routine("CIDADE", "CONSULTAR_ITEM",
                     Reply::json(R"({"RET":0,"OBJ":{"CID_CD_CIDADE":9,"CID_DS_CIDADE":"Itu"}})"));
    auto b = baixa();
    b.preparar = [&](model::TCidade&, const RetornoNuvem&, Tmd5) {
        h_.dmp.Conect.exec(GetParam().comando);
    };
    EXPECT_TRUE(terminou([&] { BaixaRegistro(h_.dmp, 9, Tmd5::_INSERT, b); }));
    EXPECT_TRUE(h_.endedWith.has_value());
    EXPECT_EQ(contaLog(kLinhaRecusa), 0u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(valor("select count(*) from cidades"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaQueTermina,
    ::testing::Values(CasoFatal{"TabelaInexistente", "select * from cidades_inexistente"},
                      CasoFatal{"Sintaxe", "selec 1"},
                      CasoFatal{"Privilegio",
                                "set role pg_read_all_data; "
                                "insert into cidades (codigo) values (1)"},
                      CasoFatal{"ServidorEncerrou",
                                "select pg_terminate_backend(pg_backend_pid())"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(RecusaDoRegistro, OnlyTheRecordsOwnValuesAreRefusals) {
    struct Caso {
        const char* estado;
        bool usavel;
        bool recusa;
    };
    for (const Caso c :
         {Caso{"23514", true, true}, Caso{"23502", true, true}, Caso{"23505", true, true},
          Caso{"23503", true, true}, Caso{"22001", true, true}, Caso{"22P02", true, true},
          Caso{"P0001", true, true}, Caso{"42P01", true, false}, Caso{"42601", true, false},
          Caso{"57P01", false, false}, Caso{"08006", false, false}, Caso{"53100", true, false},
          Caso{"40001", true, false}, Caso{"23514", false, false}}) {
        try {
            db::throwForSqlState("m", c.estado, "insert", c.usavel);
        } catch (const std::exception& e) {
            EXPECT_EQ(RecusaDoRegistro(e), c.recusa) << c.estado << " " << c.usavel;
        }
    }
    EXPECT_FALSE(RecusaDoRegistro(std::runtime_error("outra")));
    // A parent's record without a code is its own, as its values are.
    EXPECT_TRUE(RecusaDoRegistro(RegistroSemCodigo("sem código")));
}

}  // namespace
}  // namespace talvery::sync::test
