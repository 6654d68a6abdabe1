// Seeding and digests of the fuel data-access tests.
#include "fuel_database.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

#include "framework/persistence/registry.hpp"
#include "model/fuel/registry.hpp"
#include "model/tills/registry.hpp"

namespace talvery::model::test {

namespace {

// EVP_Digest sets `size` to the bytes really written, 16 for MD5, so the loop ignores the rest of
// the larger buffer and the result has 32 characters.
std::string md5Hex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // Two digits and the terminator. The padding matters: byte 10 must give "0a", not "a".
        char two[3];
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

db::Param optionalText(const std::optional<std::string>& v) {
    return v ? db::Param(*v) : db::Param();
}

}  // namespace

void FuelDatabaseTest::SetUp() {
    CompanyDatabaseTest::SetUp();
    registerFuelEntities(persistence::EntityRegistry::global());
    // The measures' pending list reads the tills by their class words.
    registerTillsEntities(persistence::EntityRegistry::global());
    // The salt source is set on the class, not on an object, so it outlives the fixture; TearDown
    // puts an empty function back to keep it from the next test.
    TAbastecimentoDao::definirSalIntegridade([] { return std::string(kSalt); });
}

void FuelDatabaseTest::TearDown() {
    TAbastecimentoDao::definirSalIntegridade({});
    CompanyDatabaseTest::TearDown();
}

void FuelDatabaseTest::seedFueling(int controle, std::optional<std::string> imprimiu,
                                   std::optional<std::string> vintoraweb,
                                   const std::string& tanque, double litros) {
    // Date, time and shift are the same for each row, and string_full follows from the key: 5
    // gives "registro 5". std::to_string writes litros with six decimals, 10 as "10.000000".
    conn_.exec(
        "insert into abastecimentos (controle, imprimiu, vintoraweb, tanque, litros, string_full,"
        " data, hora, turno) values ($1, $2, $3, $4, $5, $6, '2025-03-10', '14:30:00', 2)",
        {std::to_string(controle), optionalText(imprimiu), optionalText(vintoraweb), tanque,
         std::to_string(litros), "registro " + std::to_string(controle)});
}

std::string FuelDatabaseTest::digestOf(int controle, const std::string& salt) {
    // The server builds the JSON from the row as it is now, so take the digest after the last
    // change to the row; changing a column later gives another digest.
    const auto r = conn_.exec(
        "select json_strip_nulls(to_json(a))::text from abastecimentos a where a.controle = $1",
        {std::to_string(controle)});
    return md5Hex(r.getText(0, 0) + salt);
}

// Takes the digest as given instead of computing it, so a test can store a matching, a wrong or a
// null one.
void FuelDatabaseTest::storeDigest(int controle, const std::optional<std::string>& digest) {
    conn_.exec("insert into cripto (cri_id_registro, cri_ds_md5) values ($1, $2)",
               {std::to_string(controle), optionalText(digest)});
}

// A set drops order and repeats, so comparing codes does not reveal a fueling listed twice; check
// the list's size for that.
std::set<int> FuelDatabaseTest::codes(const TAbastecimentoDao::List& list) {
    std::set<int> out;
    for (const auto& f : list) out.insert(f->abt_cd_referencia);
    return out;
}

}  // namespace talvery::model::test
