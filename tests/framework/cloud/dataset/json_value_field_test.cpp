// TJSONValueField: a field whose text must be JSON, its JSON forms and its clone.
#include "framework/cloud/dataset/json_value_field.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/error.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"

namespace talvery::cloud {
namespace {

// Gives each test a dataset with an integer column and a JSON column, standing on one appended
// row, plus the JSON wrapper over that second column. Tests write through the dataset's field and
// read through the wrapper, or the reverse, so both must see the same cell. Columns are added
// while the members are initialised; the constructor body then creates the dataset and appends the
// row.
class JsonValueField : public ::testing::Test {
  protected:
    JsonValueField() {
        ds.CreateDataSet();
        ds.Append();
    }

    static dataset::Field& declarar(TJsonClientDataSet& alvo) {
        dataset::FieldDef def = dataset::JSONValueField("extra");
        // The clone test expects this size and the required flag back, so a change here must be
        // made there too.
        def.size = 10;
        def.required = true;
        alvo.AddFields({dataset::IntegerField("id"), def});
        return alvo.FieldByName("extra");
    }

    // Runs one of the Use forms and returns the written text of each value it hands over; an empty
    // list means the procedure was not called.
    std::vector<std::string> vistos(void (TJSONValueField::*usar)(
        const std::function<void(const json::Value&)>&) const) {
        std::vector<std::string> out;
        (campo.*usar)([&](const json::Value& v) { out.push_back(json::write(v)); });
        return out;
    }

    TJsonClientDataSet ds{"jcdsTeste"};
    // Must stay declared after ds: members are initialised in declaration order, and declarar adds
    // the columns to ds while this one is built.
    TJSONValueField campo{declarar(ds)};
};

using Textos = std::vector<std::string>;

// Both ways a text reaches a field: the typed setter, and the cell copied by CopyRow and from
// the local database's rows.
struct SetterCase {
    const char* name;
    void (*set)(dataset::Field&, const std::string&);
};

class JsonValueFieldSetter : public JsonValueField,
                             public ::testing::WithParamInterface<SetterCase> {};

TEST_P(JsonValueFieldSetter, ATextThatIsNotJsonIsRefusedAndTheValueKept) {
    dataset::Field& extra = ds.FieldByName("extra");
    const auto set = GetParam().set;
    set(extra, R"({"a":1})");
    EXPECT_EQ(extra.AsString(), R"({"a":1})");
    for (const std::string texto : {"não é JSON", "abc"}) {
        try {
            set(extra, texto);
            // Records the failure without leaving the test, so the check of the kept value still
            // runs.
            ADD_FAILURE() << "no error for " << texto;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Valor informado não é um JSON válido.");
        }
        EXPECT_EQ(extra.AsString(), R"({"a":1})");
    }
    set(extra, "");
    // Empty text is not refused like the other texts that are not JSON: it makes the field null.
    EXPECT_TRUE(extra.IsNull());
}

INSTANTIATE_TEST_SUITE_P(
    Setters, JsonValueFieldSetter,
    ::testing::Values(
        SetterCase{"SetAsString",
                   [](dataset::Field& f, const std::string& t) { f.SetAsString(t); }},
        SetterCase{"SetValue",
                   [](dataset::Field& f, const std::string& t) { f.SetValue(dataset::Cell{t}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonValueField, AsJSONValueStoresTheJsonText) {
    // These 11 characters come back whole although the field was declared with size 10.
    campo.AsJSONValue(*json::tryParse(R"({"b":[1,2]})"));
    EXPECT_EQ(ds.FieldByName("extra").AsString(), R"({"b":[1,2]})");
    campo.AsJSONValueAndFree(json::Value::array());
    EXPECT_EQ(ds.FieldByName("extra").AsString(), "[]");
}

TEST_F(JsonValueField, UseFormsCallTheProcedureOnlyForTheirKind) {
    using U = TJSONValueField;
    ds.FieldByName("extra").SetAsString(R"({"a":1})");
    EXPECT_EQ(vistos(&U::UseAsJSONValue), Textos{R"({"a":1})"});
    EXPECT_EQ(vistos(&U::UseAsJSONObject), Textos{R"({"a":1})"});
    EXPECT_EQ(vistos(&U::UseAsJSONArray), Textos{});
    ds.FieldByName("extra").SetAsString("[3]");
    EXPECT_EQ(vistos(&U::UseAsJSONArray), Textos{"[3]"});
    EXPECT_EQ(vistos(&U::UseAsJSONObject), Textos{});
    ds.FieldByName("extra").Clear();
    // On a null field not even the form that accepts both objects and arrays calls its procedure.
    EXPECT_EQ(vistos(&U::UseAsJSONValue), Textos{});
}

TEST_F(JsonValueField, AFailingProcedureReachesTheCaller) {
    ds.FieldByName("extra").SetAsString("[3]");
    EXPECT_THROW(campo.UseAsJSONValue([](const json::Value&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
}

TEST_F(JsonValueField, CloneIsAJsonFieldOfTheSameNameSizeAndRequiredFlag) {
    const dataset::FieldDef def = campo.Clone();
    EXPECT_EQ(def.name, "extra");
    EXPECT_EQ(def.type, dataset::FieldType::WideMemo);
    EXPECT_EQ(def.size, 10);
    EXPECT_TRUE(def.required);
    EXPECT_TRUE(def.jsonText);
}

TEST_F(JsonValueField, OnlyAFieldDeclaredAsJsonHasTheJsonForms) {
    // The id column was declared as an integer, so building the wrapper over it already throws.
    EXPECT_THROW(TJSONValueField{ds.FieldByName("id")}, dataset::DataSetError);
}

}  // namespace
}  // namespace talvery::cloud
