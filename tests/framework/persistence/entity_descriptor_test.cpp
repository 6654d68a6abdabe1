// Entity descriptors: class and property attributes in declaration order, the flags the data
// access takes at each column, the key rules, value access through setters, the registry.
#include <gtest/gtest.h>

#include <variant>

#include "all_types_entity.hpp"
#include "framework/persistence/describe.hpp"
#include "framework/persistence/registry.hpp"
#include "model/company/cidade.hpp"
#include "model/company/registry.hpp"
#include "model/company/tabela_progressiva_comissao_item.hpp"
#include "support/case_name.hpp"

namespace talvery::testing {
namespace {

using persistence::EntityClass;
using persistence::MappedColumn;
using persistence::PropertyType;
using persistence::TypeKind;
namespace attr = persistence::attributes;

// Matches the name with its exact case, unlike findProperty, and returns a reference into the
// descriptor, so cls has to outlive the result.
const MappedColumn& columnOf(const EntityClass& cls, std::string_view property) {
    for (const auto& c : cls.mappedColumns()) {
        if (c.property->name() == property) return c;
    }
    // A reference cannot be null, so a miss throws and gtest reports it as the test's failure; a
    // property without a FieldName ends here too.
    throw std::runtime_error("no column for " + std::string(property));
}

TEST(EntityDescriptorTest, CidadeDeclaresItsTableKeyAndColumnsInOrder) {
    const EntityClass& cls = model::TCidade::staticClass();
    EXPECT_EQ(cls.className(), "TCidade");
    EXPECT_EQ(cls.unitName(), "ucCidade");
    EXPECT_EQ(cls.qualifiedName(), "ucCidade.TCidade");
    EXPECT_EQ(cls.tableName(), "CIDADES");
    // Keys are named by column, not by property: CODIGO here is the column of cid_cd_cidade.
    EXPECT_EQ(cls.keyFields(), std::vector<std::string>{"CODIGO"});
    EXPECT_EQ(cls.firstKey(), "CODIGO");
    EXPECT_FALSE(cls.generatedQry());
    std::vector<std::string> names, columns;
    // Comparing whole lists below checks order and number as well as names, so a new property in
    // TCidade has to be added to them at its place.
    for (const auto& p : cls.properties()) names.push_back(p.name());
    for (const auto& c : cls.mappedColumns()) columns.push_back(c.column);
    EXPECT_EQ(names, (std::vector<std::string>{"cid_cd_cidade", "cid_ds_cidade", "cid_ds_uf",
                                               "cid_ds_estado"}));
    EXPECT_EQ(columns, (std::vector<std::string>{"CODIGO", "NOME", "UF", "ESTADO"}));
}

TEST(EntityDescriptorTest, ClassAttributesKeepDeclarationOrderAndExactCase) {
    const EntityClass& cls = TTesteControle::staticClass();
    ASSERT_EQ(cls.attributes().size(), 4u);
    EXPECT_TRUE(std::holds_alternative<attr::TableName>(cls.attributes()[0]));
    // std::get throws when the attribute is of another kind, so these lines check kind and name
    // together. The order of the two KeyFields matters because the generated key goes by the
    // first.
    EXPECT_EQ(std::get<attr::KeyField>(cls.attributes()[1]).Name(), "CONTROLE");
    EXPECT_EQ(std::get<attr::KeyField>(cls.attributes()[2]).Name(), "CID_CD_CARTAO_IDENTFID");
    EXPECT_EQ(std::get<attr::GeneratedQry>(cls.attributes()[3]).Name(),
              "select coalesce(max(controle),0)+1 from teste_controle");
}

struct FlagCase {
    const char* property;
    bool zeroIsNull;
    bool foreignKey;
};

class ColumnFlagsTest : public ::testing::TestWithParam<FlagCase> {};

// A flag counts only when declared before the FieldName that takes the column.
TEST_P(ColumnFlagsTest, FlagsAreThoseDeclaredBeforeTheFieldName) {
    const MappedColumn& c = columnOf(TTesteTipos::staticClass(), GetParam().property);
    EXPECT_EQ(c.zeroIsNull, GetParam().zeroIsNull);
    EXPECT_EQ(c.foreignKey, GetParam().foreignKey);
}

// tst_cd_zero_depois does declare ZeroIsNull, as PropertyAttributesKeepDeclarationOrder shows, but
// after its FieldName, so its column has the flag false. Moving an attribute past FieldName
// therefore changes the column without any error.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnFlagsTest,
                         ::testing::Values(FlagCase{"tst_cd_zero_antes", true, false},
                                           FlagCase{"tst_cd_zero_depois", false, false},
                                           FlagCase{"tst_cd_estrangeira", false, true},
                                           FlagCase{"tst_vl_truncado", false, false},
                                           FlagCase{"tst_cd_inteiro", false, false}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.property);
                         });

TEST(EntityDescriptorTest, PropertyAttributesKeepDeclarationOrder) {
    const auto* p = TTesteTipos::staticClass().findProperty("tst_cd_zero_depois");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->attributes().size(), 2u);
    EXPECT_TRUE(std::holds_alternative<attr::FieldName>(p->attributes()[0]));
    EXPECT_TRUE(std::holds_alternative<attr::ZeroIsNull>(p->attributes()[1]));
    const auto* t = TTesteTipos::staticClass().findProperty("tst_vl_truncado");
    EXPECT_EQ(std::get<attr::Truncar>(t->attributes()[0]).Casas(), 2);
}

TEST(EntityDescriptorTest, APropertyWithoutFieldNameIsNotStored) {
    const EntityClass& cls = TTesteTipos::staticClass();
    // The property stays in the descriptor and is found by name; a null fieldName() is what marks
    // it as not stored.
    EXPECT_EQ(cls.findProperty("tst_ds_nao_gravado")->fieldName(), nullptr);
    EXPECT_EQ(cls.findProperty("tst_vl_extended")->fieldName(), nullptr);
    for (const auto& c : cls.mappedColumns()) {
        EXPECT_NE(c.property->name(), "tst_ds_nao_gravado");
        EXPECT_NE(c.property->name(), "tst_vl_extended");
    }
    // Exactly these two properties lack a column; a third one without FieldName in TTesteTipos
    // would change this difference.
    EXPECT_EQ(cls.mappedColumns().size(), cls.properties().size() - 2);
}

TEST(EntityDescriptorTest, FieldNameCarriesItsTypeKind) {
    EXPECT_EQ(columnOf(TTesteTipos::staticClass(), "tst_cd_grande").tipo, TypeKind::tkInt64);
    // tipo may be tkUnknown even where type() knows the property as Integer, so code reading the
    // column cannot rely on tipo alone.
    EXPECT_EQ(columnOf(TTesteTipos::staticClass(), "tst_cd_inteiro").tipo, TypeKind::tkUnknown);
}

struct KeyCase {
    const char* column;
    bool isKey;
    bool takesGeneratedKey;
};

class KeyMatchingTest : public ::testing::TestWithParam<KeyCase> {};

// Key columns match KeyField ignoring case; the generated key goes only to the column spelled
// exactly like the first KeyField.
TEST_P(KeyMatchingTest, KeyColumnsIgnoreCaseTheGeneratedKeyDoesNot) {
    const EntityClass& cls = TTesteControle::staticClass();
    EXPECT_EQ(cls.isKeyColumn(GetParam().column), GetParam().isKey);
    EXPECT_EQ(cls.takesGeneratedKey(GetParam().column), GetParam().takesGeneratedKey);
}

// controle and CONTROLE name the same key column, yet only the second takes the generated key,
// since CONTROLE is the spelling of the first KeyField. cid_cd_cartao_identfid is a key column
// too, but not the first, so it gets none.
INSTANTIATE_TEST_SUITE_P(Cases, KeyMatchingTest,
                         ::testing::Values(KeyCase{"controle", true, false},
                                           KeyCase{"CONTROLE", true, true},
                                           KeyCase{"cid_cd_cartao_identfid", true, false},
                                           KeyCase{"descricao", false, false}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.column);
                         });

TEST(EntityDescriptorTest, PropertiesAreFoundIgnoringCase) {
    const EntityClass& cls = model::TCidade::staticClass();
    // This compares addresses: both spellings must reach one property object. The next check shows
    // that such a search finds something at all, since two null results would also be equal.
    EXPECT_EQ(cls.findProperty("CID_DS_UF"), cls.findProperty("cid_ds_uf"));
    EXPECT_NE(cls.findProperty("Cid_Ds_Uf"), nullptr);
    EXPECT_EQ(cls.findProperty("cid_ds"), nullptr);
}

TEST(EntityDescriptorTest, DeclaredTypesComeFromTheMemberTypes) {
    const EntityClass& cls = TTesteTipos::staticClass();
    // tst_vl_double and tst_vl_real share Double, while date, time and date-time stay three types
    // although all three are made from a day count; the JSON form writes them by different rules.
    const std::pair<const char*, PropertyType> expected[] = {
        {"tst_cd_inteiro", PropertyType::Integer},   {"tst_cd_grande", PropertyType::Int64},
        {"tst_vl_double", PropertyType::Double},     {"tst_vl_real", PropertyType::Double},
        {"tst_vl_extended", PropertyType::Extended}, {"tst_vl_moeda", PropertyType::Currency},
        {"tst_ds_texto", PropertyType::String},      {"tst_bl_ativo", PropertyType::Boolean},
        {"tst_ts_evento", PropertyType::DateTime},   {"tst_dt_movimento", PropertyType::Date},
        {"tst_tm_hora", PropertyType::Time},
    };
    for (const auto& [name, type] : expected)
        EXPECT_EQ(cls.findProperty(name)->type(), type) << name;
}

TEST(EntityDescriptorTest, ValuesAreReadAndStoredThroughTheDescriptor) {
    TTesteTipos t;
    const EntityClass& cls = t.entityClass();
    cls.findProperty("tst_cd_grande")->set(t, std::int64_t{9'000'000'000});
    cls.findProperty("tst_ds_texto")->set(t, std::string("abc"));
    cls.findProperty("tst_dt_movimento")->set(t, TDate(45651.0));
    EXPECT_EQ(t.tst_cd_grande, 9'000'000'000);
    EXPECT_EQ(t.tst_ds_texto, "abc");
    EXPECT_EQ(t.tst_dt_movimento, TDate(45651.0));
    EXPECT_EQ(std::get<std::string>(cls.findProperty("tst_ds_texto")->get(t)), "abc");
    // set does no conversion from text: even a readable number is refused for an Integer property.
    // loadJSONString, which does take "-12" for one, has to convert before it stores.
    EXPECT_THROW(cls.findProperty("tst_cd_inteiro")->set(t, std::string("1")), TypeCastError);
}

TEST(EntityDescriptorTest, StoringGoesThroughTheSetterHook) {
    TTesteTipos t;
    const auto* p = t.entityClass().findProperty("tst_fl_situacao");
    // The setter decides what the member holds: X becomes S and qualquer becomes N, so a value
    // read back can differ from the one handed to set.
    p->set(t, std::string("X"));
    EXPECT_EQ(t.tst_fl_situacao, "S");
    p->set(t, std::string("qualquer"));
    EXPECT_EQ(t.tst_fl_situacao, "N");
}

TEST(EntityDescriptorTest, NewObjectsHoldInitialValues) {
    auto e = TTesteTipos::staticClass().createInstance();
    // The cast holds because the descriptor of TTesteTipos made the object; t refers to it, so e
    // has to stay alive.
    auto& t = static_cast<TTesteTipos&>(*e);
    EXPECT_EQ(t.tst_cd_inteiro, 0);
    EXPECT_EQ(t.tst_vl_moeda, Currency());
    EXPECT_TRUE(t.tst_ds_texto.empty());
    EXPECT_FALSE(t.tst_bl_ativo);
    EXPECT_TRUE(t.tst_ts_evento.isZero());
}

TEST(EntityRegistryTest, FindsClassesByExactQualifiedName) {
    persistence::EntityRegistry registry;
    model::registerCompanyEntities(registry);
    // The count is taken from the registry instead of written down, so adding an entity does not
    // break the test; the second registration has to leave it unchanged.
    const auto once = registry.size();
    model::registerCompanyEntities(registry);  // start-up may list a directory twice
    EXPECT_EQ(registry.size(), once);
    EXPECT_EQ(registry.find("ucCidade.TCidade"), &model::TCidade::staticClass());
    EXPECT_EQ(registry.find("ucTabelaProgressivaComissaoItem.TTabelaProgressivaComissaoItem"),
              &model::TTabelaProgressivaComissaoItem::staticClass());
    EXPECT_EQ(registry.find("uccidade.TCidade"), nullptr);
    EXPECT_EQ(registry.find("TCidade"), nullptr);
}

class TCidadeImpostora : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCidadeImpostora)
    Integer a = 0;
    // C++ sees two members here, but property lookup ignores case, so the two names would be one
    // and the descriptor has to be refused.
    Integer A = 0;
};

TALVERY_DESCRIBE(TCidadeImpostora)
    TALVERY_PROP(a)
    TALVERY_PROP(A)
TALVERY_END_DESCRIBE

TEST(EntityRegistryTest, RefusesMalformedDeclarations) {
    // The descriptor is built when staticClass() is called, not at program start, which is why the
    // error can be caught here.
    EXPECT_THROW(TCidadeImpostora::staticClass(), persistence::DescriptorError);
    EXPECT_THROW(EntityClass("Cidade", {}, {}, nullptr), persistence::DescriptorError);
    EXPECT_THROW(EntityClass("TDupla", {attr::TableName("A"), attr::TableName("B")}, {}, nullptr),
                 persistence::DescriptorError);
}

}  // namespace
}  // namespace talvery::testing
