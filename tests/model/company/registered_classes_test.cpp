// Every registered entity class against the site schema the service builds (base site schema,
// then the script lists): its columns, key and types match the real table, and only a class
// marked single-row may run an UPDATE or DELETE without WHERE.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "company_database.hpp"
#include "app/aplicacao.hpp"
#include "core/text.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/registry.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityClass;
using persistence::EntityRegistry;
using persistence::GenericDaoEngine;
using persistence::PropertyType;

const EntityRegistry& everyClass() {
    static const EntityRegistry registry = [] {
        // What the running program registers, every domain included.
        EntityRegistry r;
        app::registrarEntidades(r);
        return r;
    }();
    return registry;
}

// Classes that name a table no program creates: their objects live in memory only.
const std::set<std::string> kInMemoryOnly = {"TTabelaProgressivaComissaoItem", "TTicketlogProduto",
                                              "TScanntech", "TClienteVeiculoCentroCusto",
                                              "TVendaKit"};

// Classes keyed on a column that addresses a group of rows (a product's images, a sale's
// payment, a blacklisted tax number, a sale's SAT receipt) or on the cloud's identifier (a
// CFOP), over a table whose own serial key they leave unmapped.
const std::set<std::string> kKeyedBesideSerial = {"TProdutoImagem", "TVendaAbasteceai",
                                                   "TClienteListaNegra", "TSat", "TCfop"};

// Text properties over an integer column of the other programs: read as the number's text,
// written as a literal the server casts.
const std::set<std::string> kTextOverInteger = {"TAbastecimento.tur_ds_turno",
                                                 "TPrazoAdministradora.pad_cd_administradora",
                                                 "TPremiacaoPrazo.prp_cd_premiacao_acumulada",
                                                 "TProdutoGrupo.pgr_ds_referencia",
                                                 "TCartao.ven_ds_referencia",
                                                 "TCartao.car_ds_turno",
                                                 "TVendaItem.vei_cd_tipo_premmia"};

// Properties mapped onto a name their table lacks: the class's own query selects it under that
// name from a joined table, and the generic statements never run on the class.
const std::set<std::string> kFilledByItsQuery = {"TPrePago.pre_cd_venda"};
// Text properties over a date column: read as the date's text in the process's date format.
const std::set<std::string> kTextOverDate = {"TCaixaMovimento.cmo_dt_movimento"};

// Classes keyed by their owner's code, shared by all the owner's rows, over a table that numbers
// its rows itself in a column the class does not map.
const std::set<std::string> kKeyedByOwner = {"TProdutoKit"};

// Classes keyed by their table's own serial key followed by their owner's code: the table's
// primary key is the first of their key columns.
const std::set<std::string> kKeyedSerialThenOwner = {"TVendaCupom", "TVendaValor"};

// Properties over columns the tables the service builds lack: a site's other programs may add
// them (the reader fills them where the table has them), or the class's own query returns a
// column under the property's name.
const std::set<std::string> kNotInTheBuiltTable = {"TVendaItemVoucher.viv_vl_outros_a",
                                                    "TVendaItemVoucher.viv_vl_outros_b",
                                                    "TVendaItemVoucher.viv_ds_codigo_externo",
                                                    "TVendaItemRestaurante.vir_cd_mesa"};

// The column types a property of each declared type may be read from and written to.
bool fits(PropertyType type, const std::string& column) {
    const auto any = [&](std::initializer_list<const char*> types) {
        for (const char* t : types) {
            if (column.starts_with(t)) return true;
        }
        return false;
    };
    switch (type) {
        case PropertyType::Integer:
            return any({"integer", "smallint"});
        case PropertyType::Int64:
            return any({"integer", "smallint", "bigint"});
        case PropertyType::Double:
        case PropertyType::Extended:
        case PropertyType::Currency:
            return any({"numeric", "double precision", "real", "integer"});
        case PropertyType::String:
            return any({"character", "text", "uuid", "json"});
        case PropertyType::Boolean:
            return any({"boolean"});
        case PropertyType::DateTime:
        case PropertyType::Date:
        case PropertyType::Time:
            return any({"date", "time"});
    }
    return false;
}

class RegisteredClasses : public CompanyDatabaseTest {
  protected:
    // Column name -> its type as the server writes it.
    std::map<std::string, std::string> columnsOf(const std::string& table) {
        std::map<std::string, std::string> out;
        const auto r = conn_.exec(
            "select a.attname, format_type(a.atttypid, a.atttypmod) "
            "from pg_attribute a join pg_class c on c.oid = a.attrelid "
            "join pg_namespace n on n.oid = c.relnamespace "
            "where n.nspname = 'public' and c.relname = $1 and a.attnum > 0 "
            "and not a.attisdropped",
            {text::lowerAscii(table)});
        for (int i = 0; i < r.rows(); ++i) {
            out[r.getText(i, 0)] = r.getText(i, 1);
        }
        return out;
    }

    std::set<std::string> primaryKeyOf(const std::string& table) {
        std::set<std::string> out;
        const auto r = conn_.exec(
            "select a.attname from pg_index i join pg_class c on c.oid = i.indrelid "
            "join pg_namespace n on n.oid = c.relnamespace "
            "join pg_attribute a on a.attrelid = c.oid and a.attnum = any(i.indkey) "
            "where n.nspname = 'public' and c.relname = $1 and i.indisprimary",
            {text::lowerAscii(table)});
        for (int i = 0; i < r.rows(); ++i) out.insert(r.getText(i, 0));
        return out;
    }
};

TEST_F(RegisteredClasses, MapOntoTheTablesTheServiceBuilds) {
    std::size_t checked = 0;
    for (const EntityClass* cls : everyClass().classes()) {
        if (!cls->hasTableName() || kInMemoryOnly.contains(cls->className())) continue;
        SCOPED_TRACE(cls->className() + " on " + cls->tableName());
        const auto columns = columnsOf(cls->tableName());
        ASSERT_FALSE(columns.empty()) << "no table";
        std::set<std::string> keys;
        for (const auto& m : cls->mappedColumns()) {
            const std::string name = text::lowerAscii(m.column);
            const auto it = columns.find(name);
            if (it == columns.end()) {
                if (kFilledByItsQuery.contains(cls->className() + "." + m.property->name())) {
                    continue;
                }
                if (!kNotInTheBuiltTable.contains(cls->className() + "." + m.property->name())) {
                    ADD_FAILURE() << "no column " << m.column;
                }
                continue;
            }
            EXPECT_FALSE(kNotInTheBuiltTable.contains(cls->className() + "." + m.property->name()))
                << m.property->name() << " has its column " << name;
            const bool textOverInteger =
                kTextOverInteger.contains(cls->className() + "." + m.property->name()) &&
                it->second == "integer";
            const bool textOverDate =
                kTextOverDate.contains(cls->className() + "." + m.property->name()) &&
                it->second == "date";
            EXPECT_TRUE(fits(m.property->type(), it->second) || textOverInteger || textOverDate)
                << m.property->name() << " (" << persistence::typeName(m.property->type())
                << ") over " << name << " " << it->second;
            if (cls->isKeyColumn(m.column)) keys.insert(name);
        }
        // A table with a primary key is keyed as the class is.
        const auto primaryKey = primaryKeyOf(cls->tableName());
        if (!cls->keyFields().empty() && !primaryKey.empty() &&
            !kKeyedByOwner.contains(cls->className()) &&
            !kKeyedBesideSerial.contains(cls->className())) {
            if (kKeyedSerialThenOwner.contains(cls->className())) {
                const std::string first = text::lowerAscii(cls->keyFields().front());
                EXPECT_EQ(primaryKey, std::set<std::string>{first});
                EXPECT_TRUE(keys.contains(first));
                EXPECT_EQ(keys.size(), cls->keyFields().size());
            } else {
                EXPECT_EQ(primaryKey, keys);
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0u);
}

// What one object's UPDATE and DELETE would run: the logged statement, or "refused". The
// statement is logged before it runs; no server is reached.
std::string statementOf(const EntityClass& cls, bool update) {
    std::vector<std::string> log;
    db::Connection none;
    persistence::ScopedLocalContext context(none,
                                            [&](std::string_view line) { log.emplace_back(line); });
    const auto obj = cls.createInstance();
    try {
        if (update) {
            GenericDaoEngine::alterar(*obj, false);
        } else {
            GenericDaoEngine::excluir(*obj);
        }
    } catch (const persistence::UnsafeStatementError&) {
        return "refused";
    } catch (const std::exception&) {
        // no connection: the statement was logged and did not run
    }
    return log.empty() ? "" : log.back();
}

TEST(EveryRegisteredClass, RunsAnUpdateOrDeleteWithoutWhereOnlyWhenSingleRow) {
    std::set<std::string> withoutWhere;
    std::set<std::string> refused;
    for (const EntityClass* cls : everyClass().classes()) {
        if (!cls->hasTableName()) continue;
        for (const bool update : {true, false}) {
            const std::string sql = statementOf(*cls, update);
            if (sql == "refused") {
                refused.insert(cls->className());
            } else if (sql.find("WHERE") == std::string::npos) {
                withoutWhere.insert(cls->className());
            }
        }
        EXPECT_EQ(cls->singleRow(), withoutWhere.contains(cls->className())) << cls->className();
    }
    // The company record's update saves its one row; its delete, like every keyless class's,
    // is refused, and so is every statement of a class whose key no property carries.
    EXPECT_EQ(withoutWhere, std::set<std::string>{"TEmpresa"});
    EXPECT_EQ(refused, (std::set<std::string>{"TControleEstacionamentoTempo", "TEmpresa",
                                              "TFuncionarioPrazo", "TVendaItem", "TVendaPrazo",
                                              "TTabelaPrecoProduto", "TTabelaPrecoPrazo",
                                              "TTabelaPrecoCliente", "TCartaoPreco",
                                              "TSuprimento", "TVendaItemRestaurante",
                                              "TVendaKit"}));
}

}  // namespace
}  // namespace talvery::model::test
