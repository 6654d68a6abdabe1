// The company record on a real EMPRESA table built by the base site schema and the script
// lists: defaults on an empty table, a round trip of every mapped property, a read-modify-save
// that keeps the other columns (the CHAR(1) NOT NULL flags among them), saves without WHERE,
// and credentials stored as sent but masked in the log.
#include <gtest/gtest.h>

#include <map>

#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"
#include "core/credentials.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service_db_fixture.hpp"

namespace talvery::service::test {
namespace {

using persistence::PropertyType;
using persistence::PropertyValue;

// What the catalogue tells about one column, just enough for sample() to choose a value that the
// column can hold.
struct ColumnInfo {
    std::string dataType;
    int maxLength = 0;  // 0: no limit
};

class EmpresaRecord : public ServiceDbTest {
  protected:
    void SetUp() override {
        ServiceDbTest::SetUp();
        // Runs the script entries from the first to the last, so the table has the columns the
        // mapping needs before any test reads or saves.
        applyEntries(1, allEntries().size());
        context_.emplace(conn_, [this](std::string_view line) { log_.emplace_back(line); });
    }

    std::map<std::string, ColumnInfo> columns() {
        std::map<std::string, ColumnInfo> out;
        // The catalogue gives unquoted names in lower case, so callers lower the mapped name
        // before looking it up. Types without a length report null, which coalesce turns into 0.
        auto r = conn_.exec(
            "select column_name, data_type, coalesce(character_maximum_length, 0) "
            "from information_schema.columns where table_schema = 'public' "
            "and table_name = 'empresa'");
        for (int i = 0; i < r.rows(); ++i) {
            out[r.getText(i, 0)] = {r.getText(i, 1), std::stoi(r.getText(i, 2))};
        }
        return out;
    }

    // A value for the property that fits its column and differs from every default.
    static PropertyValue sample(const persistence::MappedColumn& c, const ColumnInfo& info, int i) {
        switch (c.property->type()) {
            case PropertyType::Integer:
                // The position i goes into the value, so two integer properties saved into each
                // other's columns would be noticed. Booleans, amounts and dates share one value
                // per type.
                return std::int32_t{100 + i};
            case PropertyType::Boolean:
                return true;
            case PropertyType::Currency:
                return Currency::fromScaled(12'345'678);
            case PropertyType::DateTime:
                return TDateTime(encodeDateTime({2026, 4, 6, 9, 5, 3, 0}));
            case PropertyType::String: {
                // A text property may be mapped to an integer column, which accepts only digits.
                // Position 5 gives "205" there, and "v5" in a text column.
                if (info.dataType == "integer") return std::to_string(200 + i);
                std::string v = "v" + std::to_string(i);
                // A one-character column cannot hold "v5", so it gets "X". These columns therefore
                // share a value, and a swap between two of them would not show.
                if (info.maxLength > 0 && static_cast<int>(v.size()) > info.maxLength) v = "X";
                return v;
            }
            default:
                ADD_FAILURE() << "unexpected type of " << c.property->name();
                return std::int32_t{0};
        }
    }

    std::string allLog() const {
        std::string all;
        for (const auto& l : log_) all += l + "\n";
        return all;
    }

    // The row as one text, without the columns named.
    std::string rowWithout(const std::string& removed) {
        // The argument is pasted in as an SQL expression, so it must bring its own quotes, as in
        // "'nome'". Going through JSON compares the remaining columns without listing them.
        return scalar("select (to_jsonb(e) - " + removed + ")::text from empresa e");
    }

    std::vector<std::string> log_;
    // Declared after log_ so that it is destroyed first: its callback writes to log_. It is
    // optional because it can only be built once SetUp has prepared the schema.
    std::optional<persistence::ScopedLocalContext> context_;
};

TEST_F(EmpresaRecord, EmptyTableReadsTheDefaultsAndCreatesNoRow) {
    conn_.exec("delete from empresa");
    // Reading an empty table gives an object with default values and not null, so callers need no
    // special case. The count at the end shows that the read did not insert a row to get there.
    const auto e = TEmpresaDao::Read(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->unn_cd_unidade_negocio, 0);
    EXPECT_EQ(e->unn_ds_cnpj, "");
    EXPECT_FALSE(e->unn_bl_ctg);
    EXPECT_EQ(scalar("select count(*) from empresa"), "0");
}

TEST_F(EmpresaRecord, EveryMappedPropertySurvivesASaveAndARead) {
    const auto info = columns();
    const auto& cls = TEmpresa::staticClass();
    TEmpresa e;
    std::vector<PropertyValue> expected;
    int i = 0;
    for (const auto& c : cls.mappedColumns()) {
        const auto it = info.find(text::lowerAscii(c.column));
        // Stops before it->second is read through an end iterator, and names the mapped column
        // that the scripts do not create.
        ASSERT_NE(it, info.end()) << "EMPRESA has no column " << c.column;
        expected.push_back(sample(c, it->second, i++));
        c.property->set(e, expected.back());
    }
    ASSERT_TRUE(TEmpresaDao::alterar(e, false));

    const auto back = TEmpresaDao::Read(0);
    i = 0;
    // Visits the mapping in the same order as the loop that filled expected, so restarting i at 0
    // pairs each property with its own value.
    for (const auto& c : cls.mappedColumns()) {
        EXPECT_TRUE(c.property->get(*back) == expected[i++]) << c.property->name();
    }
}

TEST_F(EmpresaRecord, ReadModifySaveKeepsTheFlagsAndEveryOtherColumn) {
    // A complete row first, so that nothing reads as a null the save would turn into 0.
    {
        const auto info = columns();
        TEmpresa e;
        int i = 0;
        for (const auto& c : TEmpresa::staticClass().mappedColumns()) {
            c.property->set(e, sample(c, info.at(text::lowerAscii(c.column)), i++));
        }
        TEmpresaDao::alterar(e, false);
    }
    // The flags are written by direct SQL, with values other than the samples, so they can only
    // survive if Read picks them up and the save writes them back.
    conn_.exec(
        "update empresa set unn_fl_premiacao_cliente = 'S', unn_fl_placa_sem_mascara = 'N', "
        "unn_fl_data_base_bom_para = 'M', unn_fl_ativo = 'S'");
    // The snapshot leaves out nome, the column behind unn_ds_fantasia and the only one this test
    // means to change.
    const std::string before = rowWithout("'nome'");

    auto e = TEmpresaDao::Read(0);
    EXPECT_EQ(e->unn_fl_premiacao_cliente, "S");
    EXPECT_EQ(e->unn_fl_ativo, "S");
    e->unn_ds_fantasia = "Posto Novo";
    ASSERT_TRUE(TEmpresaDao::alterar(*e, false));

    EXPECT_EQ(rowWithout("'nome'"), before);
    EXPECT_EQ(scalar("select nome from empresa"), "Posto Novo");
    // In SQL a null operand makes the whole concatenation null, so this also fails if one of the
    // four flags was lost.
    EXPECT_EQ(scalar("select unn_fl_premiacao_cliente || unn_fl_placa_sem_mascara || "
                     "unn_fl_data_base_bom_para || unn_fl_ativo from empresa"),
              "SNMS");
}

TEST_F(EmpresaRecord, ASaveGivesEveryRowTheSameValues) {
    conn_.exec("insert into empresa (idt, cnpj) values (2, '2')");
    auto e = TEmpresaDao::Read(0);
    e->unn_ds_cnpj = "12345678000199";
    TEmpresaDao::alterar(*e, false);
    // One distinct value over two rows means that the save reached both of them; min() then shows
    // which value it is.
    EXPECT_EQ(scalar("select count(distinct cnpj) || ':' || min(cnpj) from empresa"),
              "1:12345678000199");
}

TEST_F(EmpresaRecord, PropertiesWithoutColumnNeverReachAStatement) {
    auto e = TEmpresaDao::Read(0);
    e->unn_bl_placa_sem_mascara = true;
    e->unn_ds_representante_nome = "Representante";
    TEmpresaDao::alterar(*e, false);
    // With an empty log the searches below would succeed without proving anything.
    ASSERT_FALSE(log_.empty());
    for (const char* name :
         {"unn_bl_placa_sem_mascara", "unn_bl_premiacao_cliente", "unn_ds_representante_nome",
          "unn_ds_representante_telefone", "scanntech"}) {
        EXPECT_EQ(text::lowerAscii(allLog()).find(name), std::string::npos) << name;
    }
}

// column is the name used in the SQL and in the test name; property is the member the value is
// written through.
struct CredentialCase {
    const char* column;
    std::string TEmpresa::*property;
};

class EmpresaCredentials : public EmpresaRecord,
                           public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(EmpresaCredentials, StoredAsSentAndMaskedInTheLog) {
    const std::string secret = "Valor-Secreto-123";
    auto e = TEmpresaDao::Read(0);
    (*e).*GetParam().property = secret;
    TEmpresaDao::alterar(*e, false);
    // The database must hold the real value, since masking applies only to the logged text. A
    // masked value stored by mistake fails here.
    EXPECT_EQ(scalar(std::string("select ") + GetParam().column + " from empresa"), secret);
    EXPECT_EQ(allLog().find(secret), std::string::npos);
    // The quotes are part of the search, so the mask has to stand in the place of the SQL literal.
    // This proves that the statement was logged and not simply left out.
    EXPECT_NE(allLog().find("'" + std::string(credentials::kMask) + "'"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, EmpresaCredentials,
    ::testing::Values(CredentialCase{"tlo_ds_senha", &TEmpresa::tlo_ds_senha},
                      CredentialCase{"unn_ds_nfe_pin", &TEmpresa::unn_ds_nfe_pin},
                      CredentialCase{"cha_ds_senha", &TEmpresa::cha_ds_senha},
                      CredentialCase{"unn_ds_client_secret_club_petro",
                                     &TEmpresa::unn_ds_client_secret_club_petro},
                      CredentialCase{"unn_ds_token_club_petro", &TEmpresa::unn_ds_token_club_petro},
                      CredentialCase{"unn_ds_durvane_token", &TEmpresa::unn_ds_durvane_token},
                      CredentialCase{"unn_ds_cibus_token", &TEmpresa::unn_ds_cibus_token},
                      CredentialCase{"itk_ds_token_rti_gotas", &TEmpresa::itk_ds_token_rti_gotas}),
    [](const auto& info) { return std::string(info.param.column); });

TEST(EmpresaClass, IsRegisteredUnderItsUnitName) {
    persistence::EntityRegistry registry;
    registerEmpresaEntities(registry);
    // Compares addresses: the registry must hand out the one static class object and not a copy of
    // it.
    EXPECT_EQ(registry.find("ucEmpresa.TEmpresa"), &TEmpresa::staticClass());
}

TEST(EmpresaClass, ReadsAReplyMemberWhateverItsCase) {
    for (const char* member : {"unn_ds_cnpj", "UNN_DS_CNPJ"}) {
        TEmpresa e;
        // Set before loading to show that a member absent from the reply keeps its value and is
        // not reset to the default.
        e.unn_ds_razao_social = "mantida";
        e.loadJSONString(std::string(R"({"OBJ":{")") + member + R"(":"123"}})");
        EXPECT_EQ(e.unn_ds_cnpj, "123") << member;
        EXPECT_EQ(e.unn_ds_razao_social, "mantida");
    }
}

}  // namespace
}  // namespace talvery::service::test
