// A new site's first product and customer downloads through their steps: once a few hundred
// records are in, the statements each record runs against the tables they fill read those
// tables through their indexes, as the server's EXPLAIN of the session's prepared statements
// shows, however empty the tables were when the statements were prepared.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "service/data_modules/dm_web.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/customers/cliente_consultar_item.hpp"
#include "sync/customers/cliente_resposta.hpp"
#include "sync/products/produto_consultar_item.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Customers get identifiers 1001 to 1300 and products 1 to 300. The cases below name customer 1150
// by hand, so fewer than 150 records would leave that row out.
constexpr int kRegistros = 300;
// Must stay below 10, because a rate's key is the product's identifier times ten plus the rate's
// number; the rates case also passes five keys by hand.
constexpr int kAliquotas = 5;
constexpr int kVeiculos = 3;
constexpr int kMotoristas = 3;
constexpr int kPrazos = 2;
// The customers' cloud identifiers; the site's products, never analysed, as a site's other
// programs or an earlier download may leave them, and those the customers agree on.
constexpr int kPrimeiroCliente = 1'001;
constexpr int kProdutosDoSite = 5'000;
constexpr int kProdutosConveniados = 20;

std::string numero(int n) { return std::to_string(n); }

// A product with its effective rates, keyed after the product.
std::string produto(int id) {
    // Product 7 gets the reference "000007" and the rate keys 71 to 75. An identifier of more than
    // five digits would make the padding length wrap around, since size() is unsigned.
    const std::string n = numero(id);
    std::string r = R"({"RET":0,"OBJ":{"pro_cd_produto":)" + n + R"(,"pro_ds_referencia":"0)" +
                    std::string(5 - n.size(), '0') + n + R"(","pro_ds_produto":"Produto )" + n +
                    R"(","pro_ds_md5":"m)" + n + R"("},"PRODUTO_ALIQ_EFETIVA":[)";
    // The comma goes before each rate but the first, which keeps the array valid JSON.
    for (int t = 1; t <= kAliquotas; ++t) {
        r += (t > 1 ? "," : "") + std::string(R"({"pae_cd_produto_aliq_efetiva":)") +
             numero(id * 10 + t) + R"(,"pae_cd_produto":)" + n + R"(,"pae_ds_uf":"U)" + numero(t) +
             R"("})";
    }
    return r + "]}";
}

// Wraps an array in the same RET and OBJ envelope that a whole answer has; four of the customer's
// child lists travel this way.
json::Value lista(json::Value objetos) {
    json::Value pacote = json::Value::object();
    pacote.add("RET", json::Value::number(std::int64_t{0}));
    pacote.add("OBJ", std::move(objetos));
    return pacote;
}

// Members are added in the order given. The elements of an initializer_list are const, so the
// values cannot be moved out of it.
json::Value objeto(std::initializer_list<std::pair<const char*, json::Value>> membros) {
    json::Value o = json::Value::object();
    for (const auto& [nome, valor] : membros) o.add(nome, valor);
    return o;
}

// A customer under the reference "9" + five digits, with its vehicles, drivers, term links and
// agreed products.
std::string cliente(int id) {
    const auto texto = [](const std::string& t) { return json::Value::string(t); };
    const auto inteiro = [](int n) { return json::Value::number(std::int64_t{n}); };
    const std::string n = numero(id);
    json::Value veiculos = json::Value::array();
    // Counting from 0, customer 1001 gets vehicles 10010 to 10012; below ten per customer, the
    // keys of two customers never meet.
    for (int v = 0; v < kVeiculos; ++v) {
        veiculos.push(objeto({{"clv_cd_cliente_veiculo", inteiro(id * 10 + v)},
                              {"clv_ds_placa", texto("P" + n + numero(v))},
                              {"clv_fl_ativo", texto("S")}}));
    }
    json::Value motoristas = json::Value::array();
    for (int m = 0; m < kMotoristas; ++m) {
        motoristas.push(objeto({{"clm_cd_cliente_motorista", inteiro(id * 10 + m)},
                                {"clm_ds_cliente_motorista", texto("Motorista " + numero(m))}}));
    }
    json::Value prazos = json::Value::array();
    for (int p = 0; p < kPrazos; ++p) {
        prazos.push(
            objeto({{"pra_ds_referencia", texto("00" + numero(p + 1))}, {"unidades", texto("")}}));
    }
    json::Value conveniados = json::Value::array();
    // The remainder plus 10 stays within 10 to 29, always two digits, so the reference keeps six
    // characters like those of produto(). Customer 1001 gives 1 + 10, "000011", whose last five
    // digits are the code of a product seeded by baixarClientes().
    conveniados.push(
        objeto({{"pro_ds_referencia", texto("0000" + numero(id % kProdutosConveniados + 10))}}));
    json::Value filhos = json::Value::object();
    filhos.add("VEICULO", lista(std::move(veiculos)));
    filhos.add("MOTORISTA", lista(std::move(motoristas)));
    filhos.add("PRAZO", lista(std::move(prazos)));
    filhos.add("PRODUTO_CONVENIADO", lista(std::move(conveniados)));
    // The balance is a bare object, without the envelope that lista() puts around the other
    // children.
    filhos.add("SALDO_PREMIACAO", objeto({{"PCL_VL_PONTUACAO", inteiro(3)}}));
    return resposta(objeto({{"cli_cd_cliente", inteiro(id)},
                            {"cli_ds_referencia", texto("9" + std::string(5 - n.size(), '0') + n)},
                            {"cli_ds_md5", texto("md5-" + n)}}),
                    filhos);
}

// Selects the download a case runs first; each case is a test of its own and repeats that
// download.
enum class Carga { produtos, clientes };

struct PlanoCase {
    const char* name;
    Carga carga;
    const char* inicio;      // how the prepared statement's text starts, blanks as one
    const char* argumentos;  // an EXECUTE's arguments of a record like the others; $codigo is
                             // the stored code of the customer of that record
    const char* indice;      // the index its plan must read
};

class PrimeiraCarga : public StepTest, public ::testing::WithParamInterface<PlanoCase> {
  protected:
    void TearDown() override {
        // What the steps logged, to tell a failure's cause.
        if (HasFailure()) {
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        // web_ was built with a pointer to the connection inside h_.dmp, so it goes before the
        // base fixture is torn down.
        web_.reset();
        StepTest::TearDown();
    }

    void baixarProdutos() {
        standin_.routine("PRODUTO", "CONSULTAR_PDV", [](const standin::ReceivedRequest& req) {
            return Reply::json(produto(static_cast<int>(
                json::parse(req.body).find("pro_cd_produto")->asInt64().value_or(0))));
        });
        const DownloadStep passo = produto_consultar_item(h_.dmp);
        for (int id = 1; id <= kRegistros; ++id) ASSERT_TRUE(passo(id, Tmd5::_INSERT)) << id;
    }

    void baixarClientes() {
        conn_.exec(
            "insert into produtos (idt, codpro, nompro) select g, lpad(g::text, 5, '0'), "
            "'Produto ' || g from generate_series(1, " +
            numero(kProdutosDoSite) + ") g");
        h_.dmp.JsonConnection1.Token.unidade_negocio = 7;
        // Has to be in place before the step is created below, which takes a reference to the
        // object held here.
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
        standin_.routine("CLIENTE", "CONSULTAR_PDV", [](const standin::ReceivedRequest& req) {
            return Reply::json(cliente(static_cast<int>(
                json::parse(req.body).find("CLI_CD_CLIENTE")->asInt64().value_or(0))));
        });
        const DownloadStep passo = cliente_consultar_item(h_.dmp, *web_);
        for (int id = kPrimeiroCliente; id < kPrimeiroCliente + kRegistros; ++id) {
            ASSERT_TRUE(passo(id, Tmd5::_INSERT)) << id;
        }
    }

    // The plan the session's prepared statement starting with `inicio` would run with
    // `argumentos`.
    std::optional<std::string> plano(std::string_view inicio, std::string_view argumentos) {
        // pg_prepared_statements lists only the current session's statements, so the query must
        // run on the connection that prepared them.
        db::Connection& sessao = h_.dmp.Conect;
        // Runs of blanks and line breaks collapse to one space before the comparison, which
        // respects case. starts_with takes the prefix literally, so the underscores in table names
        // are no wildcards, and a "$1" inside it is plain text because the prefix itself is a
        // bound value.
        const db::Result preparadas = sessao.exec(
            "select name from pg_prepared_statements"
            " where starts_with(regexp_replace(statement, '\\s+', ' ', 'g'), $1)",
            {std::string(inicio)});
        // No match, or several, leaves no single plan to judge; the session's statements are
        // printed to help correct the prefix.
        if (preparadas.rows() != 1) {
            const db::Result todas = sessao.exec("select statement from pg_prepared_statements");
            for (int r = 0; r < todas.rows(); ++r) std::cerr << todas.getText(r, 0) << "\n";
            return std::nullopt;
        }
        // EXPLAIN without ANALYZE plans and does not execute, so the delete statements remove
        // nothing. The arguments come with their own parentheses and are joined into the text as
        // SQL literals.
        const db::Result explicado =
            sessao.exec("explain execute " + preparadas.getText(0, 0) + std::string(argumentos));
        std::string texto;
        for (int r = 0; r < explicado.rows(); ++r) texto += explicado.getText(r, 0) + "\n";
        return texto;
    }

    // Stays empty in the product cases, whose step does not need it.
    std::optional<service::Tdm_web> web_;
};

TEST_P(PrimeiraCarga, ARecordsLookupOfATableTheDownloadFillsReadsItsIndex) {
    const PlanoCase& c = GetParam();
    if (c.carga == Carga::produtos) {
        baixarProdutos();
    } else {
        baixarClientes();
    }
    // Stops here if a download failed, since a plan over half-filled tables would prove nothing.
    ASSERT_FALSE(HasFatalFailure());

    std::string argumentos = c.argumentos;
    // Only the first "$codigo" is replaced, and 7 is its length: "($codigo, 1150)" becomes the
    // quoted stored code followed by 1150. The code is read back from the table, so the test need
    // not know how the step forms it.
    if (const auto at = argumentos.find("$codigo"); at != std::string::npos) {
        argumentos.replace(at, 7,
                           "'" + valor("select cli_cod_a from clientes where idt = 1150") + "'");
    }
    const std::optional<std::string> texto = plano(c.inicio, argumentos);

    ASSERT_TRUE(texto.has_value()) << c.inicio;
    EXPECT_NE(texto->find(c.indice), std::string::npos) << *texto;
    // Finding the index is not enough: a plan could use it and still scan another table in full,
    // so no sequential scan may appear anywhere.
    EXPECT_EQ(texto->find("Seq Scan"), std::string::npos) << *texto;
}

// The literal arguments follow the key formulas above and must change with them. Rates 3011 to
// 3015 would belong to product 301, the one after the last downloaded, while 11500 is the first
// driver of customer 1150 (1150 * 10 + 0).
INSTANTIATE_TEST_SUITE_P(
    Passos, PrimeiraCarga,
    ::testing::Values(
        PlanoCase{"ProductRatesByKey", Carga::produtos,
                  "DELETE FROM produto_aliq_efetiva WHERE pae_cd_produto_aliq_efetiva in",
                  "(3011, 3012, 3013, 3014, 3015)", "produto_aliq_efetiva_pkey"},
        PlanoCase{"CustomerById", Carga::clientes, "SELECT * FROM CLIENTES WHERE CLIENTES.IDT = $1",
                  "(1150)", "idx_clientes_idt"},
        PlanoCase{"CustomerCodesOwner", Carga::clientes,
                  "select coalesce(IDT, 0) as dono from CLIENTES where cli_cod_a = $1",
                  "($codigo, 1150)", "idx_clientes_cli_cod_a"},
        PlanoCase{"CustomerVehicles", Carga::clientes, "delete from AGREGADO where codcf",
                  "($codigo)", "idx_agregado_codcf"},
        PlanoCase{"CustomerDrivers", Carga::clientes, "select *, coalesce((clm_ds_integracaoweb",
                  "($codigo)", "idx_cliente_motorista_codigo_cliente"},
        PlanoCase{"CustomerDriversTheSiteOwns", Carga::clientes,
                  "select idt::text from cliente_motorista where idt = any($1)", "('{11500}')",
                  "idx_cliente_motorista_idt"},
        PlanoCase{"CustomerTerms", Carga::clientes, "select * from CLIENTES_PRAZO where",
                  "($codigo)", "idx_clientes_prazo_cliente"},
        PlanoCase{"CustomerProducts", Carga::clientes, "select * from clientes_produtos where",
                  "($codigo)", "idx_clientes_produtos_cliente"},
        PlanoCase{"CustomerAgreedProductsKnown", Carga::clientes,
                  "SELECT PRODUTOS.CODPRO FROM PRODUTOS WHERE PRODUTOS.CODPRO = any($1)",
                  "('{00011}')", "idx_produtos_codpro"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::sync::test
