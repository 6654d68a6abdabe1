// A customer's vehicles and their driver and product links written and read through their
// data-access classes on the site schema: plates, the deletes by code, the link inserts that
// turn cloud identifiers into local codes, and the vehicle password kept out of every log line.
#include "model/customers/cliente_veiculo_dao.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "customers_database.hpp"
#include "model/customers/cliente_veiculo_motorista_dao.hpp"
#include "model/customers/cliente_veiculo_produto_dao.hpp"
#include "model/products/registry.hpp"
#include "framework/persistence/registry.hpp"
#include "platform/database/errors.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// Runs the vehicle, driver-link and product-link data-access classes against site tables and
// checks both the objects they return and the rows they leave behind. The fixture builds cloud
// vehicles in memory and writes site-made ones by plain SQL, so both kinds can sit side by side in
// AGREGADO. Vehicles from its builder share one password, which a scan of the captured log can
// then look for. Expected table contents are compared as whole sorted lists, so a row too many
// fails a test just as a missing one does.
constexpr const char* kSenha = "Segredo#771";

class ClienteVeiculoDaoTest : public CustomersDatabaseTest {
  protected:
    // The base registers the customer classes, and the product classes join them in the same
    // process-wide registry. This runs for each test, so registering has to tolerate being
    // repeated within one process.
    void SetUp() override {
        CustomersDatabaseTest::SetUp();
        registerProductEntities(persistence::EntityRegistry::global());
    }

    static std::unique_ptr<TClienteVeiculo> veiculo(int id, const std::string& codigo,
                                                    const std::string& placa) {
        auto v = std::make_unique<TClienteVeiculo>();
        v->clv_cd_cliente_veiculo = id;
        v->setClvDsPlaca(placa);
        v->cli_ds_referencia = codigo;
        v->clv_ds_senha = kSenha;
        return v;
    }
    // A vehicle the site's other programs created: no cloud identifier.
    void veiculoDoSite(const std::string& codigo, const std::string& placa) {
        // The values are spliced into the statement as they are, so callers must pass text without
        // single quotes. The key column is not named and stays null.
        conn_.exec("insert into agregado (agregado, codcf) values ('" + placa + "', '" + codigo +
                   "')");
    }
    // The rows of AGREGADO as "code/plate/key" in a stable order.
    std::vector<std::string> agregado() {
        // The coalesce is needed because joining a null with || makes the whole text null in SQL.
        // A cloud vehicle shows as 000123/ABC1234/57 and a site-made one as 000123/abc1234/null.
        const auto r = conn_.exec(
            "select codcf || '/' || agregado || '/' || coalesce(clv_cd_cliente_veiculo::text, "
            "'null') as x from agregado order by 1");
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.getText(i, 0));
        return out;
    }
    // Unlike rows() of the customer fixture, this puts no marker in place of a null, so use it on
    // columns the test knows to be filled.
    std::vector<std::string> column(const std::string& sql) {
        const auto r = conn_.exec(sql);
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.getText(i, 0));
        return out;
    }
    // Matches the password as a plain substring, so it is found inside a parameter list or an
    // error text as well as on a line of its own.
    bool passwordLogged() const {
        for (const auto& line : log_) {
            if (line.find(kSenha) != std::string::npos) return true;
        }
        return false;
    }
};

struct PlacaCase {
    const char* name;
    const char* cloud;     // as the cloud sends it
    const char* expected;  // as held and stored
};

class PlacaTest : public ClienteVeiculoDaoTest,
                  public ::testing::WithParamInterface<PlacaCase> {};

// Follows one plate through a parsed packet, an insert and a read, where it must come out
// upper-cased, and then through both link tables, where it must stay untouched. For example ção1ñ
// is stored as ÇÃO1Ñ in AGREGADO but remains ção1ñ in the links.
TEST_P(PlacaTest, VehiclePlateIsUpperCasedLinksKeepItAsSent) {
    const PlacaCase& c = GetParam();
    // A service may run under the C locale: the plate must not depend on it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The previous name was copied into a string first because a later setlocale call may
    // overwrite the buffer its pointer refers to.
    std::setlocale(LC_ALL, "C");

    // The plate enters the JSON without escaping, so a case must not contain a double quote or a
    // backslash.
    const std::string packet = std::string(R"({"OBJ":{"clv_cd_cliente_veiculo":7,"clv_ds_placa":")") +
                               c.cloud + R"(","cli_ds_referencia":"000123"}})";
    // The braces matter: with parentheses this line would declare a function taking a string_view,
    // not a vehicle.
    TClienteVeiculo v{std::string_view(packet)};
    EXPECT_EQ(v.clv_ds_placa, c.expected);
    ASSERT_TRUE(TClienteVeiculoDao::incluir(v, false));
    EXPECT_EQ(value("select agregado from agregado where clv_cd_cliente_veiculo = 7"), c.expected);

    // A row the site wrote as it came is held upper-cased too.
    conn_.exec(std::string("update agregado set agregado = '") + c.cloud + "'");
    auto lidos = TClienteVeiculoDao::getVeiculoPorCliente("000123");
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_EQ(lidos[0]->clv_ds_placa, c.expected);

    // The product link below names its customer and product by cloud identifier, 5 and 9. These
    // rows give the insert the local codes 000123 and 00042 to store.
    conn_.exec("insert into clientes (idt, cli_cod_a) values (5, '000123')");
    conn_.exec("insert into produtos (idt, codpro) values (9, '00042')");
    TClienteVeiculoMotoristaDao::List motoristas;
    motoristas.push_back(std::make_unique<TClienteVeiculoMotorista>());
    motoristas[0]->cvm_cd_cliente_veiculo_motorist = 1;
    motoristas[0]->clv_ds_placa = c.cloud;
    TClienteVeiculoMotoristaDao::incluirLista(std::move(motoristas), "000123");
    TClienteVeiculoProdutoDao::List produtos;
    produtos.push_back(std::make_unique<TClienteVeiculoProduto>());
    produtos[0]->cpv_cd_cliente_veiculo_produto = 1;
    produtos[0]->clv_ds_placa = c.cloud;
    produtos[0]->cli_cd_cliente = 5;
    produtos[0]->pro_cd_produto = 9;
    TClienteVeiculoProdutoDao::incluirLista(std::move(produtos));
    EXPECT_EQ(value("select cvm_ds_placa from cliente_veiculo_motorista"), c.cloud);
    EXPECT_EQ(value("select cvp_ds_placa from cliente_veiculo_produto"), c.cloud);

    // The locale belongs to the whole process, so without this the tests that follow would run
    // under the C locale.
    std::setlocale(LC_ALL, before.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Placas, PlacaTest,
    ::testing::Values(PlacaCase{"lower_ascii", "abc1234", "ABC1234"},
                      PlacaCase{"accented", "ção1ñ", "ÇÃO1Ñ"},
                      PlacaCase{"latin_extended", "ąłž9", "ĄŁŽ9"},
                      PlacaCase{"already_upper", "XYZ-9A8", "XYZ-9A8"}),
    [](const ::testing::TestParamInfo<PlacaCase>& info) {
        return talvery::test::indexedName(info.index, info.param.name);
    });

TEST_F(ClienteVeiculoDaoTest, DeletesByCodeTouchExactlyTheirRows) {
    // Four rows that differ from the target in one respect each: the target itself without a key,
    // the same plate with key 57, the same plate under another customer, and the same letters in
    // lower case. The assertion inside leaves only the lambda when it fails, not the test.
    const auto seed = [&] {
        conn_.exec("delete from agregado");
        veiculoDoSite("000123", "ABC1234");
        ASSERT_TRUE(TClienteVeiculoDao::incluir(*veiculo(57, "000123", "ABC1234"), false));
        veiculoDoSite("000124", "ABC1234");
        veiculoDoSite("000123", "abc1234");
    };
    seed();
    TClienteVeiculoDao::excluirPorSemIDT("000123", "ABC1234");
    // Code, exact plate and missing key must all match for a row to go. Row 57 survives because it
    // has a key, and abc1234 because the comparison respects case.
    EXPECT_EQ(agregado(), (std::vector<std::string>{"000123/ABC1234/57", "000123/abc1234/null",
                                                    "000124/ABC1234/null"}));

    seed();
    TClienteVeiculoDao::excluirPorCliente("000123");
    // By customer code alone, keyed and keyless rows go alike, whatever the case of the plate.
    EXPECT_EQ(agregado(), (std::vector<std::string>{"000124/ABC1234/null"}));

    // The removal cascade: the customer's site-made vehicle goes, another customer's row
    // keyed 0 stays.
    conn_.exec("delete from agregado");
    veiculoDoSite("000123", "SITE1");
    ASSERT_TRUE(TClienteVeiculoDao::incluir(*veiculo(0, "000124", "ZERO1"), false));
    ASSERT_TRUE(TClienteVeiculoDao::incluir(*veiculo(8, "000123", "NUVEM1"), false));
    // SITE1 has no key. If the cascade deleted it by a key of 0 standing in for the missing one,
    // ZERO1 of the other customer would vanish too.
    TClienteVeiculoDao::excluirListaPorCliente("000123");
    EXPECT_EQ(agregado(), (std::vector<std::string>{"000124/ZERO1/0"}));
}

TEST_F(ClienteVeiculoDaoTest, VehicleReadBackWhole) {
    TClienteVeiculo v;
    v.clv_cd_cliente_veiculo = 31;
    // Goes through the setter because the vehicle is later compared with what was read, and
    // reading upper-cases the plate. Assigning qwe9r87 straight to the field would make that
    // comparison fail.
    v.setClvDsPlaca("qwe9r87");
    v.clv_ds_cartao = "CARD-31";
    v.cli_ds_referencia = "000123";
    v.clv_bl_dias_abastecimento = true;
    v.clv_cd_qtd_dias_abastecimento = 3;
    v.clv_cd_inter_dias_abastecimento = 7;
    v.cvc_cd_cliente_centro_custo = 0;
    v.clv_fl_exige_motorista = "S";
    v.clv_ds_dias_permitidos = "SMTQQSD";
    v.clv_fl_limite_litros = "S";
    v.clv_fl_limite_reais = "N";
    v.clv_vl_limite_gasto_litros = 12.5;
    v.clv_vl_limite_litros = 300.25;
    v.clv_vl_limite_gasto_reais = 0;
    v.clv_vl_limite_reais = 1500.75;
    v.clv_ds_senha = kSenha;
    v.clv_cd_km = 123456;
    v.clv_ds_veiculo = "Caminhão baú";
    v.clv_ds_mensagem = "Só diesel";
    v.clv_fl_cartao_coringa = "N";
    v.clv_fl_validakm = "S";
    v.cvm_cd_cliente_motorista = 44;
    v.clv_cd_capacidade_tanque = 250;
    ASSERT_TRUE(TClienteVeiculoDao::incluir(v, false));

    auto lidos = TClienteVeiculoDao::getVeiculoPorCliente("000123");
    ASSERT_EQ(lidos.size(), 1u);
    const auto porCartao = TClienteVeiculoDao::readCartaoIdentifid("CARD-31");
    // Both ways of reading, by customer and by card, must fill the object alike. Walking the
    // mapped columns means a newly mapped one is compared without touching the loop, though it
    // proves little until the vehicle above gives it a value of its own.
    for (const TClienteVeiculo* lido : {lidos[0].get(), porCartao.get()}) {
        for (const auto& m : TClienteVeiculo::staticClass().mappedColumns()) {
            EXPECT_EQ(m.property->get(*lido), m.property->get(v)) << m.column;
        }
    }
    // Read past the data-access class, to pin the column each property lands in. The reais limit
    // of 1500.75 lands in limitecredito and reads back with four decimals.
    EXPECT_EQ(value("select limitecredito from agregado"), "1500.7500");
    EXPECT_EQ(value("select km from agregado"), "123456");
    EXPECT_EQ(value("select senha from agregado"), kSenha);

    // An unknown card yields an object with default values, not a null pointer, so a caller has to
    // recognise it by its key of 0. An unknown customer simply yields an empty list.
    const auto nenhum = TClienteVeiculoDao::readCartaoIdentifid("NO-CARD");
    EXPECT_EQ(nenhum->clv_cd_cliente_veiculo, 0);
    EXPECT_EQ(nenhum->clv_ds_placa, "");
    EXPECT_EQ(nenhum->cli_ds_referencia, "");
    EXPECT_TRUE(TClienteVeiculoDao::getVeiculoPorCliente("000999").empty());
}

TEST_F(ClienteVeiculoDaoTest, LinksAreReplacedPerCustomer) {
    conn_.exec("insert into clientes (idt, cli_cod_a) values (5, '000123'), (6, '000124')");
    conn_.exec("insert into produtos (idt, codpro) values (9, '00042'), (10, '00043')");

    // The customer code set here must not reach the table, because incluirLista stores the code
    // passed as its argument. The links sent with 999999 and with an empty code both end up under
    // 000123, and the one sent with 000123 ends up under 000124.
    const auto motorista = [](int key, const char* cloudCode) {
        auto m = std::make_unique<TClienteVeiculoMotorista>();
        m->cvm_cd_cliente_veiculo_motorist = key;
        m->cvm_cd_cliente_veiculo = 70;
        m->clv_ds_placa = "abc1234";
        m->cli_ds_referencia = cloudCode;
        m->cvm_cd_cliente_motorista = 300 + key;
        return m;
    };
    TClienteVeiculoMotoristaDao::List motoristas;
    motoristas.push_back(motorista(1, "999999"));
    motoristas.push_back(motorista(1, ""));  // two links sharing a key are both kept
    TClienteVeiculoMotoristaDao::incluirLista(std::move(motoristas), "000123");
    TClienteVeiculoMotoristaDao::List outro;
    outro.push_back(motorista(2, "000123"));
    // Inserting only adds rows: the links stored by the previous call are still there afterwards.
    // Replacing a customer's links therefore takes a separate delete first.
    TClienteVeiculoMotoristaDao::incluirLista(std::move(outro), "000124");
    EXPECT_EQ(column("select cvm_ds_cliente_referencia || '/' || cvm_cd_cliente_veiculo_motorist "
                     "from cliente_veiculo_motorista order by 1"),
              (std::vector<std::string>{"000123/1", "000123/1", "000124/2"}));

    const auto produto = [](int key, int cliente, int prod) {
        auto p = std::make_unique<TClienteVeiculoProduto>();
        p->cpv_cd_cliente_veiculo_produto = key;
        p->cvp_cd_cliente_veiculo = 70;
        p->clv_ds_placa = "abc1234";
        p->cli_ds_referencia = "000000";  // replaced by the code of the customer named
        p->cli_cd_cliente = cliente;
        p->pro_cd_produto = prod;
        return p;
    };
    TClienteVeiculoProdutoDao::List produtos;
    produtos.push_back(produto(1, 6, 9));
    produtos.push_back(produto(2, 5, 77));  // no such product here
    produtos.push_back(produto(3, 5, 10));
    produtos.push_back(produto(4, 404, 9));  // no such customer here
    produtos.push_back(produto(3, 5, 9));    // shares a key with the third
    // Emptied here so that the count of lines about customer 404 covers this insert alone.
    log_.clear();
    TClienteVeiculoProdutoDao::incluirLista(std::move(produtos));
    // Three of the five links remain. Customer 6 and product 9 become 000124 and 00042, while the
    // links to product 77 and customer 404 are left out without stopping the rest. Both links with
    // key 3 are kept, and sorting puts product 00042 before 00043 although it was added last.
    EXPECT_EQ(column("select cpv_cd_cliente_veiculo_produto || '/' || cvp_ds_cliente_referencia "
                     "|| '/' || cvp_ds_produto_referencia from cliente_veiculo_produto order by 1"),
              (std::vector<std::string>{"1/000124/00042", "3/000123/00042", "3/000123/00043"}));
    // A link dropped for an unknown customer leaves exactly one line naming the identifier that
    // was not found.
    EXPECT_EQ(logged("cli_cd_cliente 404").size(), 1u);

    // The replacement's delete: the customer's links go, the other customer's stay.
    TClienteVeiculoMotoristaDao::excluirListaPorCliente("000123");
    TClienteVeiculoProdutoDao::excluirListaPorCliente("000123");
    EXPECT_EQ(column("select cvm_ds_cliente_referencia from cliente_veiculo_motorista"),
              (std::vector<std::string>{"000124"}));
    EXPECT_EQ(column("select cvp_ds_cliente_referencia from cliente_veiculo_produto"),
              (std::vector<std::string>{"000124"}));
    EXPECT_TRUE(TClienteVeiculoMotoristaDao::getClienteMotoristaVeiculoPorCliente("000123").empty());
}

TEST_F(ClienteVeiculoDaoTest, PasswordIsStoredButNeverLogged) {
    TClienteVeiculoDao::List lista;
    lista.push_back(veiculo(1, "000123", "AAA1111"));
    lista.push_back(veiculo(2, "000123", "BBB2222"));
    // The list and single-vehicle overloads are both run, since each has to keep the password out
    // of its own log lines.
    ASSERT_TRUE(TClienteVeiculoDao::incluir(lista, false));
    ASSERT_TRUE(TClienteVeiculoDao::incluir(*veiculo(3, "000123", "CCC3333"), false));
    EXPECT_EQ(column("select senha from agregado order by clv_cd_cliente_veiculo"),
              (std::vector<std::string>{kSenha, kSenha, kSenha}));
    // Guards the next check, which would pass for nothing if no line had been captured.
    EXPECT_FALSE(log_.empty());
    EXPECT_FALSE(passwordLogged());

    // A refused insert: its error text, logged and reported to the cloud, keeps the server's
    // message and constraint but not the row's values.
    struct Refusal {
        const char* setup;
        const char* keeps;  // what the message still names
    };
    const std::vector<Refusal> refusals = {
        {"alter table agregado add constraint agregado_km_positivo check (km >= 0)",
         "agregado_km_positivo"},
        {"alter table agregado add column obrigatoria integer not null", "obrigatoria"},
    };
    for (const Refusal& r : refusals) {
        // The table must be empty before it is altered: PostgreSQL refuses to add a NOT NULL
        // column without a default to a table that has rows.
        conn_.exec("delete from agregado");
        conn_.exec(r.setup);
        auto v = veiculo(4, "000123", "DDD4444");
        // Breaks the check constraint of the first round. That constraint is still in place in the
        // second round, but PostgreSQL tests NOT NULL before checks, so the message then names
        // obrigatoria.
        v->clv_cd_km = -1;
        try {
            TClienteVeiculoDao::incluir(*v, false);
            // Reached only when the insert goes through. Without it a missing refusal would skip
            // the catch block and the test would pass unchecked.
            ADD_FAILURE() << r.setup;
        } catch (const db::DatabaseError& e) {
            const std::string text = e.what();
            // For such refusals PostgreSQL adds a detail listing the values of the failing row,
            // and the password would be among them.
            EXPECT_EQ(text.find(kSenha), std::string::npos) << text;
            EXPECT_NE(text.find(r.keeps), std::string::npos) << text;
            // Class 23 covers integrity violations: 23514 for the check constraint and 23502 for
            // the missing NOT NULL value.
            EXPECT_EQ(e.sqlState().substr(0, 2), "23") << text;
            EXPECT_EQ(e.statement().find(kSenha), std::string::npos);
        }
        EXPECT_FALSE(passwordLogged());
    }
}

}  // namespace
}  // namespace talvery::model::test
