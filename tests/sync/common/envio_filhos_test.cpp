// The upload engine's child rows read in windows, compared when a row's packet was built from
// what the engine read alone, and deleted with their parent; a run's limit taken after the
// waits; and the marks of many rows of one call written together.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/database/connection.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

constexpr std::string_view kAlterado = "Registro alterado durante o envio; fica pendente: ";

// An owner a parent names: it has gone up once it holds its cloud identifier.
constexpr Nomeado kDonoNomeado{"teste_dono", "nomeado.idt > 0", "true"};

class EnvioFilhosTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "create table teste_dono (id integer primary key, idt integer);"
            "create table teste_pai (codigo varchar(10) primary key, numero integer unique,"
            " letra char(6) unique, nome text, dono integer, enviado char(1) default 'N',"
            " nuvem bigint);"
            "create table teste_filho (id serial primary key, pai varchar(10), valor integer,"
            " dono integer);"
            "insert into teste_dono values (1, 50), (2, 60), (9, 90)");
    }

    // Parents A.. (n of them), each with two child rows; A's second names owner 2, the others'
    // owner 9.
    void pais(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string c(1, static_cast<char>('A' + i));
            conn_.exec("insert into teste_pai (codigo, numero, letra, nome) values ('" + c + "', " +
                       std::to_string(i + 1) + ", '" + c + "', 'nome " + c + "')");
            conn_.exec("insert into teste_filho (pai, valor, dono) values ('" + c + "', " +
                       std::to_string(10 * (i + 1)) + ", 1), ('" + c + "', " +
                       std::to_string(10 * (i + 1) + 1) + ", " + (i == 0 ? "2" : "9") + ")");
        }
    }

    // The upload of the parents; with `comFilhos` each packet carries its child rows, each
    // with its owner's cloud identifier (a look-up).
    Envio envio(bool comFilhos, std::string_view chave = "codigo") {
        Envio e;
        e.tabela = "teste_pai";
        e.chave = {{chave, {}}};
        e.selecao = "select * from teste_pai where enviado = 'N'";
        e.ordem = "codigo";
        if (comFilhos) {
            e.filhos = {{"filhos",
                         "select f.*, coalesce((select d.idt from teste_dono d"
                         " where d.id = f.dono), 0) as dono_nuvem from teste_filho f"
                         " where f.pai = any($1::text[]) order by f.pai, f.id",
                         "pai"}};
        }
        e.rotina = "TESTE";
        e.funcao = "ENVIAR";
        e.pacote = [](const Linha& l) {
            Pacote p;
            p.texto = l.texto("codigo") + ":" + l.texto("nome");
            return p;
        };
        if (comFilhos) {
            e.pacote = [](const Linha& l) {
                Pacote p;
                p.texto = l.texto("codigo") + ":" + l.texto("nome");
                const Filhas f = l.filhas("filhos");
                for (std::size_t k = 0; k < f.size(); ++k) {
                    const int row = f.linhas()[k];
                    p.texto += "|" + f.r().getText(row, f.r().column("valor")) + "/" +
                               f.r().getText(row, f.r().column("dono_nuvem"));
                }
                return p;
            };
        }
        e.marca = {"enviado = 'S', nuvem = $1", "nuvem = $1"};
        e.identificador = [](const RespostaEnvio&, const Linha&) { return std::int64_t{0}; };
        return e;
    }

    // Builds every row's packet, runs `noCaminho` (the change made while they are on their
    // way), then marks them all as accepted with identifiers 100, 101, ...; the packets' texts.
    std::vector<std::string> enviaTodas(const Envio& e, const std::function<void()>& noCaminho,
                                        std::vector<bool>* marcadas = nullptr) {
        EnvioEmCurso envios(h_.dmp, e);
        std::vector<Pacote> pacotes;
        for (std::size_t i = 0; i < envios.linhas(); ++i) pacotes.push_back(*envios.pacote(i));
        if (noCaminho) noCaminho();
        std::vector<Enviada> aceitas;
        std::vector<std::string> textos;
        for (std::size_t i = 0; i < pacotes.size(); ++i) {
            aceitas.push_back({i, &pacotes[i], static_cast<std::int64_t>(100 + i)});
            textos.push_back(pacotes[i].texto);
        }
        const std::vector<bool> m = envios.marca(aceitas);
        if (marcadas) *marcadas = m;
        return textos;
    }

    std::string estado() {
        return valor(
            "select string_agg(codigo || ':' || enviado || ':' || coalesce(nuvem::text, '-'),"
            " ',' order by codigo) from teste_pai");
    }
};

// How the parent's own key is typed: the marks of many rows take the keys in that type.
struct CasoChave {
    const char* nome;
    const char* coluna;
    bool comFilhos;
};

class MarcasDoLote : public EnvioFilhosTest, public ::testing::WithParamInterface<CasoChave> {};

TEST_P(MarcasDoLote, MarkTheUnchangedRowsTogetherAndLeaveTheChangedOneWithItsIdentifier) {
    const CasoChave& caso = GetParam();
    pais(3);
    const std::vector<std::string> textos = enviaTodas(envio(caso.comFilhos, caso.coluna), [&] {
        db::Connection outra(params_);
        outra.exec("update teste_pai set nome = 'novo' where codigo = 'B'");
    });
    ASSERT_EQ(textos.size(), 3u);
    EXPECT_EQ(estado(), "A:S:100,B:N:101,C:S:102");
    EXPECT_EQ(contaLog(kAlterado), 1u) << testing::PrintToString(mensagens());

    // The next run sends the changed row as it now stands, once.
    const std::vector<std::string> proximos = enviaTodas(envio(caso.comFilhos, caso.coluna), {});
    ASSERT_EQ(proximos.size(), 1u);
    EXPECT_EQ(proximos[0].substr(0, 6), "B:novo");
    EXPECT_EQ(estado(), "A:S:100,B:S:100,C:S:102");
}

INSTANTIATE_TEST_SUITE_P(Chaves, MarcasDoLote,
                         ::testing::Values(CasoChave{"Texto", "codigo", false},
                                           CasoChave{"Inteiro", "numero", false},
                                           CasoChave{"Caracteres", "letra", false},
                                           CasoChave{"TextoComFilhos", "codigo", true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A change of a parent's child rows while its packet is on its way.
struct CasoFilho {
    const char* nome;
    const char* mudanca;  // run on another connection; parent A's child rows
    const char* novo;     // A's packet on the next run
};

class FilhoNoCaminho : public EnvioFilhosTest, public ::testing::WithParamInterface<CasoFilho> {};

TEST_P(FilhoNoCaminho, KeepsItsParentPendingAndTheNextRunSendsTheNewRowsOnce) {
    const CasoFilho& caso = GetParam();
    pais(2);
    const std::vector<std::string> textos = enviaTodas(envio(true), [&] {
        db::Connection outra(params_);
        outra.exec(caso.mudanca);
    });
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0], "A:nome A|10/50|11/60");
    EXPECT_EQ(estado(), "A:N:100,B:S:101");
    EXPECT_EQ(contaLog(kAlterado), 1u) << testing::PrintToString(mensagens());

    const std::vector<std::string> proximos = enviaTodas(envio(true), {});
    ASSERT_EQ(proximos.size(), 1u);
    EXPECT_EQ(proximos[0], caso.novo);
    EXPECT_EQ(estado(), "A:S:100,B:S:101");
    EXPECT_EQ(enviaTodas(envio(true), {}).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Mudancas, FilhoNoCaminho,
    ::testing::Values(
        CasoFilho{"ValorDeUmFilho", "update teste_filho set valor = 19 where valor = 10",
                  "A:nome A|19/50|11/60"},
        CasoFilho{"FilhoNovo", "insert into teste_filho (pai, valor, dono) values ('A', 12, 1)",
                  "A:nome A|10/50|11/60|12/50"},
        CasoFilho{"FilhoApagado", "delete from teste_filho where valor = 11", "A:nome A|10/50"},
        CasoFilho{"IdentificadorProcurado", "update teste_dono set idt = 70 where id = 2",
                  "A:nome A|10/50|11/70"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EnvioFilhosTest, ChildRowsDeletedWithTheirParentGoOnlyWithAParentMarked) {
    pais(2);
    Envio e = envio(true);
    e.filhos[0].tabela = "teste_filho";
    e.filhos[0].chave = "id";
    e.filhos[0].apaga = true;
    enviaTodas(e, [&] {
        db::Connection outra(params_);
        outra.exec("update teste_filho set valor = 29 where valor = 20");
    });
    EXPECT_EQ(estado(), "A:S:100,B:N:101");
    EXPECT_EQ(valor("select string_agg(pai || valor, ',' order by id) from teste_filho"),
              "B29,B21");
}

TEST_F(EnvioFilhosTest, ReadsTheChildRowsOfAWindowOfRowsFromTheFirstOneAskedFor) {
    pais(5);
    Envio e = envio(true);
    e.filhosPorLeitura = 2;
    e.filhos[0].registra = true;
    EnvioEmCurso envios(h_.dmp, e);
    ASSERT_EQ(envios.linhas(), 5u);
    // Rows D and E, then C alone (D's window is read), then A and B.
    for (const std::size_t i : {3, 4, 2, 0, 1}) {
        const std::optional<Pacote> p = envios.pacote(i);
        ASSERT_TRUE(p);
        const std::string c(1, static_cast<char>('A' + i));
        const int v = 10 * static_cast<int>(i + 1);
        EXPECT_EQ(p->texto, c + ":nome " + c + "|" + std::to_string(v) + "/50|" +
                                std::to_string(v + 1) + (i == 0 ? "/60" : "/90"));
    }
    // Each read logged as the data access logs its queries, the parents' keys rendered in.
    std::vector<std::string> leituras;
    for (const std::string& l : log_) {
        if (l.find("from teste_filho f") != std::string::npos) {
            leituras.push_back(
                l.substr(l.find("any(") + 4, l.find(')', l.find("any(")) - l.find("any(") - 4));
        }
    }
    EXPECT_EQ(leituras, (std::vector<std::string>{R"('{"D","E"}'::text[])", R"('{"C"}'::text[])",
                                                  R"('{"A","B"}'::text[])"}))
        << testing::PrintToString(log_);
}

TEST_F(EnvioFilhosTest, TakesTheLimitAfterTheWaitsAndMarksWhatItTook) {
    pais(4);
    conn_.exec(
        "insert into teste_dono values (3, 0);"
        "update teste_pai set dono = 3 where codigo = 'A'");
    Envio e = envio(true);
    e.nomeia = {{&kDonoNomeado, "nomeado.id = q.dono"}};
    e.limite = 2;
    e.rotina = "TALVERY_PDV";
    e.funcao = "TESTE_ENVIO";
    e.pacote = [](const Linha& l) {
        Pacote p;
        p.texto = R"({"codigo":")" + l.texto("codigo") + R"("})";
        return p;
    };
    e.marca = {"enviado = 'S'"};
    e.identificador = nullptr;
    standin_.routine("TALVERY_PDV", "TESTE_ENVIO", standin::Reply::json(R"({"RET":0})"));
    // The waiting row A takes no turn: B and C go, D is left to the next run.
    EXPECT_EQ(EnviaPendentes(h_.dmp, e), 2u);
    EXPECT_EQ(estado(), "A:N:-,B:S:-,C:S:-,D:N:-");
}

}  // namespace
}  // namespace talvery::sync::test
