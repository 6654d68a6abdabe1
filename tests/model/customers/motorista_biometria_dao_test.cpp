// A customer's drivers and the fingerprint records of drivers and employees, stored and
// replaced through their data-access classes on the site schema, in the order the customer and
// employee downloads use them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.hpp"
#include "customers_database.hpp"
#include "model/customers/biometria_dao.hpp"
#include "model/customers/cliente_motorista_dao.hpp"

namespace talvery::model::test {
namespace {

// Checks how drivers and fingerprint records are stored, replaced and deleted together. A record
// points at its person by number and kind, since a driver and an employee may share a number, and
// a customer's records are reached through that customer's drivers. The order of the replacement
// steps therefore matters, and the fixture repeats it for the tests. Drivers hang on the
// customer's code, while the record operations for a customer take the numeric identifier.
constexpr std::int32_t kTipoMotorista = codigoTipoRegistro(TTipoRegistro::tpMotorista);
constexpr std::int32_t kTipoFuncionario = codigoTipoRegistro(TTipoRegistro::tpFuncionario);

std::unique_ptr<TClienteMotorista> motorista(std::int32_t idt, std::string senha = "s3nh4") {
    auto m = std::make_unique<TClienteMotorista>();
    m->clm_cd_cliente_motorista = idt;
    m->clm_ds_cliente_motorista = "Motorista " + std::to_string(idt);
    // Ten zeros and one digit always make eleven characters; driver 12 gets a number ending in 2.
    m->clm_ds_cpf = "0000000000" + std::to_string(idt % 10);
    m->clm_ds_senha = std::move(senha);
    m->clm_fl_exige_senha = "S";
    m->cli_cd_codigo_motorista = 999;  // the download replaces it with the cloud identifier
    m->clm_pontuacao_acumulada = 12.5;
    // Only the boolean is set here. The text flag is derived from it during the replacement, which
    // the read-back then confirms.
    m->clm_bl_exige_biometria = true;
    m->clm_ds_celular = "11999990000";
    return m;
}

std::unique_ptr<TBiometria> biometria(std::int32_t key, std::int32_t tipo, std::int32_t pessoa,
                                      std::string digital = "ABCD") {
    auto b = std::make_unique<TBiometria>();
    b->bio_cd_biometria = key;
    b->bio_ds_digital = std::move(digital);
    b->bio_cd_dedo = key % 10;
    b->bio_cd_tipo = tipo;
    b->bio_cd_registro = pessoa;
    return b;
}

class MotoristaBiometriaDaoTest : public CustomersDatabaseTest {
  protected:
    void SetUp() override {
        CustomersDatabaseTest::SetUp();
        // The code with an apostrophe is there to break any statement that puts the code between
        // quotes without escaping it.
        conn_.exec(
            "insert into clientes (cli_cod_a, idt) values ('00010', 10), ('00020', 20),"
            " ('O''B', 30)");
    }

    // The customer download's five steps for one customer: the current drivers and their
    // records out, the packet's drivers in, their records replaced. `records` is absent when
    // the packet has no "MOTORISTA" member.
    void replaceDrivers(const std::string& codigo, std::int32_t idt,
                        TClienteMotoristaDao::List drivers,
                        std::optional<TBiometriaDao::List> records) {
        // Takes the fingerprint records of the current drivers along with the drivers. It has to
        // run while those drivers are still stored, because afterwards nothing ties their records
        // to the customer.
        TClienteMotoristaDao::excluirListaPorCliente(codigo);
        for (auto& d : drivers) {
            d->cli_cd_codigo_motorista = d->clm_cd_cliente_motorista;
            d->cli_ds_referencia = codigo;
            d->clm_fl_exige_biometria = d->clm_bl_exige_biometria ? "S" : "N";
            d->clm_ds_integracaoweb = "S";
        }
        TClienteMotoristaDao::incluir(drivers, false);
        // Runs after the new drivers are in, so it finds records through them and clears what was
        // already stored under their numbers.
        TBiometriaDao::excluirListaPorCliente(idt);
        // A missing list and an empty one end the same way, with no records for the customer,
        // since the deletes have already run.
        if (!records) return;
        // Removes each incoming record by itself, wherever it is held now. Record 102 of another
        // customer's driver escapes the delete by customer, and as the table accepts repeated keys
        // it would otherwise be stored twice.
        for (const auto& r : *records) TBiometriaDao::excluir(*r);
        TBiometriaDao::incluir(*records, false);
    }
};

TEST_F(MotoristaBiometriaDaoTest, ReplacesDriversAndRecordsOfOneCustomer) {
    conn_.exec(
        "insert into cliente_motorista (idt, nome, codigo_cliente, codigo_motorista)"
        " values (1, 'old', '00010', 1), (2, 'old', '00010', 2), (null, 'sem idt', '00010',"
        " 0), (3, 'other', '00020', 3)");
    // Records 100 and 101 belong to drivers 1 and 2 of the customer being replaced, and 102 to
    // driver 3 of customer 20.
    conn_.exec(
        "insert into biometria values (100, 'old', 1, 1, 1), (101, 'old', 1, 1, 2),"
        " (102, 'moved', 1, 1, 3)");
    const std::string longPrint(2000, 'F');

    TClienteMotoristaDao::List drivers;
    drivers.push_back(motorista(2));
    drivers.push_back(motorista(5));
    TBiometriaDao::List records;
    records.push_back(biometria(200, kTipoMotorista, 5, longPrint));
    records.push_back(biometria(102, kTipoMotorista, 5));  // was driver 3's, of customer 20
    replaceDrivers("00010", 10, std::move(drivers), std::move(records));

    EXPECT_EQ(count("cliente_motorista", "codigo_cliente = '00010' and idt is not null"), 2);
    EXPECT_EQ(count("cliente_motorista", "idt is null"), 1) << "a driver without idt stays";
    EXPECT_EQ(count("cliente_motorista", "codigo_cliente = '00020'"), 1);
    EXPECT_EQ(count("biometria", "bio_cd_biometria in (100, 101)"), 0);
    EXPECT_EQ(count("biometria", "bio_cd_biometria = 102"), 1);
    EXPECT_EQ(count("biometria", "bio_cd_biometria = 102 and bio_cd_registro = 5"), 1);

    const auto read = TClienteMotoristaDao::getMotoristaPorCliente("00010");
    // Drivers 2 and 5 from the packet plus the old row without idt, which is read back with
    // identifier 0 and skipped in the loop because the packet never touched it.
    ASSERT_EQ(read.size(), 3u);
    for (const auto& d : read) {
        if (d->clm_cd_cliente_motorista == 0) continue;
        EXPECT_EQ(d->cli_cd_codigo_motorista, d->clm_cd_cliente_motorista);
        EXPECT_EQ(d->clm_ds_senha, "s3nh4");
        EXPECT_DOUBLE_EQ(d->clm_pontuacao_acumulada, 12.5);
        EXPECT_EQ(d->clm_fl_exige_biometria, "S");
        EXPECT_EQ(d->clm_ds_integracaoweb, "S");
        EXPECT_EQ(d->clm_fl_exige_senha, "S");
    }
    const auto prints = TBiometriaDao::ReadListaPorMotorista(5);
    ASSERT_EQ(prints.size(), 2u);
    bool sawLong = false;
    for (const auto& p : prints) sawLong = sawLong || p->bio_ds_digital == longPrint;
    EXPECT_TRUE(sawLong) << "a 2 000-character fingerprint is stored whole";
    EXPECT_EQ(TBiometriaDao::ReadListaPorCliente(10).size(), 2u);
    // Driver 3 is still there, but its only record has moved to driver 5 of customer 10.
    EXPECT_TRUE(TBiometriaDao::ReadListaPorCliente(20).empty());
}

// CLIENTES.idt is no key: two rows may carry one identifier, and the records of both codes'
// drivers are the customer's, read and deleted without the statement failing.
TEST_F(MotoristaBiometriaDaoTest, TwoCustomerRowsOfOneIdentifierShareTheirRecords) {
    conn_.exec(
        "insert into clientes (cli_cod_a, idt) values ('00041', 10);"
        "insert into cliente_motorista (idt, codigo_cliente) values (1, '00010'),"
        " (2, '00041');"
        "insert into biometria values (100, 'x', 1, 1, 1), (101, 'y', 2, 1, 2),"
        " (102, 'z', 3, 1, 3)");
    // Driver 1 under code 00010 and driver 2 under 00041 both lead to identifier 10, giving
    // records 100 and 101. Person 3 is a driver of neither code, so record 102 is not counted and
    // survives the delete.
    EXPECT_EQ(TBiometriaDao::ReadListaPorCliente(10).size(), 2u);
    TBiometriaDao::excluirListaPorCliente(10);
    EXPECT_EQ(scalar("select string_agg(bio_cd_biometria::text, ',') from biometria"), "102");
}

TEST_F(MotoristaBiometriaDaoTest, PacketWithoutDriversLeavesNone) {
    conn_.exec("insert into cliente_motorista (idt, codigo_cliente) values (1, 'O''B')");
    conn_.exec("insert into biometria values (100, 'x', 1, 1, 1)");
    // Record 100 falls together with driver 1. With no record list given, the replacement ends
    // after its deletes.
    replaceDrivers("O'B", 30, {}, std::nullopt);
    EXPECT_EQ(count("cliente_motorista"), 0);
    EXPECT_EQ(count("biometria"), 0);
}

TEST_F(MotoristaBiometriaDaoTest, EmptyFingerprintTableCostsNoQueryPerDriver) {
    conn_.exec(
        "insert into cliente_motorista (idt, codigo_cliente) values (1, '00010'),"
        " (2, '00010')");
    // Drops the lines of the seeding, so the check sees only what the delete itself logs.
    log_.clear();
    TClienteMotoristaDao::excluirListaPorCliente("00010");
    EXPECT_TRUE(logged("biometria").empty());
    EXPECT_EQ(count("cliente_motorista"), 0);
}

// One person number held by a driver and by an employee: each kind's operations touch only
// that kind's records.
struct MesmoNumeroCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must name
    // their persons and customers outright.
    void (*act)();
    std::int64_t drivers;    // driver records of person 4 left
    std::int64_t employees;  // employee records of person 4 left
};

// Each case starts with driver records 300 and 301 and employee record 400, all of person 4. The
// last case removes 400 and adds employee records under keys 300 and 301, leaving two of each
// kind, because a key may be shared between kinds.
const MesmoNumeroCase kMesmoNumero[] = {
    {"DeleteEmployeeRecords", [] { TBiometriaDao::excluirListaPorFuncionario(4); }, 2, 0},
    {"DeleteDriverRecords", [] { TBiometriaDao::excluirListaPorMotorista(4); }, 0, 1},
    {"DeleteCustomerDriverRecords", [] { TBiometriaDao::excluirListaPorCliente(10); }, 0, 1},
    {"DeleteCustomerDrivers", [] { TClienteMotoristaDao::excluirListaPorCliente("00010"); }, 0, 1},
    {"ReplaceEmployeeRecords",
     [] {
         TBiometriaDao::excluirListaPorFuncionario(4);
         TBiometriaDao::List novos;
         novos.push_back(biometria(300, kTipoFuncionario, 4));
         novos.push_back(biometria(301, kTipoFuncionario, 4));  // a key a driver holds
         TBiometriaDao::incluir(novos, false);
     },
     2, 2},
};

class MesmoNumeroTest : public MotoristaBiometriaDaoTest,
                        public ::testing::WithParamInterface<MesmoNumeroCase> {};

TEST_P(MesmoNumeroTest, LeavesTheOtherKindInPlace) {
    conn_.exec("insert into cliente_motorista (idt, codigo_cliente) values (4, '00010')");
    conn_.exec(
        "insert into biometria values (300, 'd', 1, 1, 4), (301, 'd', 2, 1, 4),"
        " (400, 'e', 1, 2, 4)");
    GetParam().act();
    EXPECT_EQ(count("biometria", "bio_cd_tipo = 1 and bio_cd_registro = 4"), GetParam().drivers);
    EXPECT_EQ(count("biometria", "bio_cd_tipo = 2 and bio_cd_registro = 4"), GetParam().employees);
    // The read by kind must filter as the deletes do: by person number alone it would return the
    // employee's records too.
    EXPECT_EQ(TBiometriaDao::ReadListaPorTipo(4, TTipoRegistro::tpMotorista).size(),
              static_cast<std::size_t>(GetParam().drivers));
}

INSTANTIATE_TEST_SUITE_P(Cases, MesmoNumeroTest, ::testing::ValuesIn(kMesmoNumero),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotoristaBiometriaDaoTest, SecretsAreStoredButNeverLogged) {
    TClienteMotoristaDao::List drivers;
    drivers.push_back(motorista(8, "SenhaSecreta1"));
    TBiometriaDao::List records;
    records.push_back(biometria(500, kTipoMotorista, 8, "DigitalSecreta2"));
    log_.clear();
    replaceDrivers("00010", 10, std::move(drivers), std::move(records));

    EXPECT_EQ(value("select clm_ds_senha from cliente_motorista where idt = 8"), "SenhaSecreta1");
    EXPECT_EQ(value("select bio_ds_digital from biometria where bio_cd_biometria = 500"),
              "DigitalSecreta2");
    // Counts the lines holding both the insert word and the table name, ignoring case; each
    // comparison adds 0 or 1 to the total.
    const auto inserts = [&](const std::string& table) {
        std::size_t n = 0;
        for (const auto& line : log_) {
            const std::string lower = text::lowerAscii(line);
            n += lower.find("insert") != std::string::npos &&
                 lower.find("into " + table) != std::string::npos;
        }
        return n;
    };
    // Proves that both inserts were logged before the secrets are looked for. With an empty log
    // the loop below would check nothing and still pass.
    ASSERT_EQ(inserts("cliente_motorista"), 1u);
    ASSERT_EQ(inserts("biometria"), 1u);
    for (const auto& line : log_) {
        EXPECT_EQ(line.find("SenhaSecreta1"), std::string::npos) << line;
        EXPECT_EQ(line.find("DigitalSecreta2"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace talvery::model::test
