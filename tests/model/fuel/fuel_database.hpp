// The fixture of the fuel data-access tests: the site-schema database of the company tests
// (base tables, then the script lists, triggers and audit trail included) with the fuel classes
// registered (and the tills, which the measures join), and the fuelings' own seeding and digest
// helpers.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "model/company/company_database.hpp"
#include "model/fuel/abastecimento_dao.hpp"

namespace talvery::model::test {

class FuelDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // One fueling row as the other programs record it; a null state code or flag for nullopt.
    void seedFueling(int controle, std::optional<std::string> imprimiu,
                     std::optional<std::string> vintoraweb, const std::string& tanque = "01",
                     double litros = 10);
    // The digest the other programs store for the row: MD5, in lower-case hex, of the row's
    // JSON with nulls left out, followed by `salt`.
    std::string digestOf(int controle, const std::string& salt);
    void storeDigest(int controle, const std::optional<std::string>& digest);

    static std::set<int> codes(const TAbastecimentoDao::List& list);
    // Runs a statement of the test's own on the test database (rows the other programs write).
    void execute(const std::string& sql) { conn_.exec(sql); }

    static constexpr const char* kSalt = "Zq8Xv2Lm4Np6Rt0Ws3Yb5Cd7Ef9Gh1Jk2Mn4Pq6Rs8Tu0Vw2Xy4Za6";
};

}  // namespace talvery::model::test
