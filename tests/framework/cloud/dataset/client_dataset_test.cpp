// The in-memory table: records, cursor, the `field = 'value'` filter, locate through its index
// kept in step with appends, inserts, edits and deletes, emptying and the change log.
#include "framework/cloud/dataset/client_dataset.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvery::dataset {
namespace {

// gtest builds a new fixture object for each test, so each one starts with an open, empty table,
// and nothing one test posts reaches another. The parameterised fixtures for filters and for
// Locate derive from this class to reuse its table and helpers.
class ClientDataSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ds.Name = "cdsTeste";
        // The fields go in before CreateDataSet because AddField throws once the dataset is open.
        // None is marked required, so a test may post a record with only some of them set.
        ds.AddFields({IntegerField("id"), StringField("nome", 60), FloatField("valor")});
        ds.CreateDataSet();
    }

    // The dataset stays on the record just posted and out of edit state. Tests rely on this when
    // they call Edit or Delete straight after add.
    void add(std::int64_t id, const std::string& nome, double valor = 0) {
        ds.Append();
        ds.FieldByName("id").SetAsLargeInt(id);
        ds.FieldByName("nome").SetAsString(nome);
        ds.FieldByName("valor").SetAsFloat(valor);
        ds.Post();
    }

    // Walks with the dataset's own cursor, so it lists only the rows the filter shows and leaves
    // the cursor at the end. A check on the current record has to come before this call.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        ds.First();
        while (!ds.Eof()) {
            out.push_back(ds.FieldByName("nome").AsString());
            ds.Next();
        }
        return out;
    }

    ClientDataSet ds;
};

using Names = std::vector<std::string>;

TEST_F(ClientDataSetTest, AppendAddsAtTheEndAndInsertBeforeTheCurrentRecord) {
    add(1, "a");
    add(2, "c");
    ds.First();
    ds.Next();  // on "c"
    // With the cursor on "c", the new record takes position 2 and "c" moves to 3. On "a" it would
    // have come first.
    ds.Insert();
    ds.FieldByName("nome").SetAsString("b");
    ds.Post();
    EXPECT_EQ(names(), (Names{"a", "b", "c"}));
    EXPECT_EQ(ds.RecordCount(), 3u);
}

TEST_F(ClientDataSetTest, AppendPostsTheRecordStillBeingFilled) {
    ds.Append();
    ds.FieldByName("nome").SetAsString("a");
    ds.Append();  // posts "a" first
    ds.FieldByName("nome").SetAsString("b");
    ds.Post();
    EXPECT_EQ(names(), (Names{"a", "b"}));
}

TEST_F(ClientDataSetTest, EditChangesThePostedRecordAndCancelDropsTheChange) {
    add(1, "a");
    ds.Edit();
    ds.FieldByName("nome").SetAsString("x");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "a");
    ds.Edit();
    ds.FieldByName("nome").SetAsString("y");
    ds.Post();
    EXPECT_EQ(names(), (Names{"y"}));
}

TEST_F(ClientDataSetTest, SettingAFieldOutsideEditStateFails) {
    add(1, "a");
    // The Post inside add ended the edit state, so the setter itself throws and no Post is needed
    // to see the failure.
    EXPECT_THROW(ds.FieldByName("nome").SetAsString("x"), DataSetError);
}

TEST_F(ClientDataSetTest, DeleteRemovesTheCurrentRecordAndMovesToTheNext) {
    add(1, "a");
    add(2, "b");
    add(3, "c");
    ds.First();
    ds.Next();
    ds.Delete();
    // Read before names() runs, since that walk would move the cursor off the record Delete left
    // current.
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "c");
    EXPECT_EQ(names(), (Names{"a", "c"}));
}

TEST_F(ClientDataSetTest, WalkVisitsEveryRecordOnceThenReachesTheEnd) {
    // An empty table is at its end even before First is called, so a loop on Eof runs zero times.
    EXPECT_TRUE(ds.Eof());
    ds.First();
    EXPECT_TRUE(ds.Eof());
    add(1, "a");
    add(2, "b");
    EXPECT_EQ(names(), (Names{"a", "b"}));
    EXPECT_TRUE(ds.Eof());
    // Reaching the end leaves the record number on the last row, 2 of 2, not one past it.
    EXPECT_EQ(ds.RecNo(), 2u);
}

TEST_F(ClientDataSetTest, ClosedDatasetRefusesRecordsAndFieldsOfAnOpenOneAreFixed) {
    // Has to run before Close, as the refusal tested here is that of an open dataset.
    EXPECT_THROW(ds.AddField(IntegerField("outro")), DataSetError);
    ds.Close();
    EXPECT_THROW(ds.Append(), DataSetError);
    EXPECT_EQ(ds.RecordCount(), 0u);
}

TEST_F(ClientDataSetTest, FieldNamesMatchIgnoringCase) {
    // Comparing addresses shows that both lookups return the same field object, not an equal copy.
    // For an unknown name FindField gives null, while FieldByName throws.
    EXPECT_EQ(ds.FindField("NOME"), &ds.FieldByName("nome"));
    EXPECT_EQ(ds.FindField("absent"), nullptr);
    EXPECT_THROW(ds.FieldByName("absent"), DataSetError);
}

struct FilterCase {
    const char* name;
    const char* filter;
    Names visible;
};

class ClientDataSetFilter : public ClientDataSetTest,
                            public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ClientDataSetFilter, ShowsOnlyTheMatchingRecords) {
    add(1, "a");
    add(2, "b");
    // Shares id 1 with "a", so a filter on that id must show two rows, and its apostrophe
    // exercises the doubled quote.
    add(1, "O'Hara");
    ds.SetFilter(GetParam().filter);
    ds.SetFiltered(true);
    EXPECT_EQ(names(), GetParam().visible);
    // RecordCount follows the filter. The count of 3 once it is off shows that rows were hidden,
    // not removed.
    EXPECT_EQ(ds.RecordCount(), GetParam().visible.size());
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 3u);
}

// Numbers match quoted or bare, and the spaces around the equals sign are optional. Text that is
// no number, compared with an integer field, matches nothing instead of throwing.
INSTANTIATE_TEST_SUITE_P(
    Filters, ClientDataSetFilter,
    ::testing::Values(FilterCase{"TextValue", "nome = 'b'", {"b"}},
                      FilterCase{"QuoteDoubled", "nome = 'O''Hara'", {"O'Hara"}},
                      FilterCase{"IntegerFieldQuoted", "id = '1'", {"a", "O'Hara"}},
                      FilterCase{"IntegerFieldBare", "ID=2", {"b"}},
                      FilterCase{"CaseMatters", "nome = 'B'", {}},
                      FilterCase{"NotANumberForInteger", "id = 'x'", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientDataSetTest, FilterOfAnotherFormIsRefused) {
    // The text is accepted here whatever its form; the error comes only when the filter is
    // switched on.
    ds.SetFilter("id > 1");
    EXPECT_THROW(ds.SetFiltered(true), DataSetError);
}

TEST_F(ClientDataSetTest, EmptyDataSetRemovesFilteredOutRowsToo) {
    add(1, "a");
    add(2, "b");
    ds.SetFilter("nome = 'a'");
    ds.SetFiltered(true);
    ds.EmptyDataSet();
    // The filter must be off before counting, or a surviving "b" would stay hidden and the count
    // would be 0 anyway.
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 0u);
}

// The values pair up in order with the names in fields, which are separated by semicolons. In
// options the first flag ignores case and the second accepts a partial key.
struct LocateCase {
    const char* name;
    const char* fields;
    std::vector<Cell> values;
    LocateOptions options;
    bool found;
    const char* nome;  // of the record found
};

class ClientDataSetLocate : public ClientDataSetTest,
                            public ::testing::WithParamInterface<LocateCase> {};

TEST_P(ClientDataSetLocate, FindsTheFirstMatchingRecord) {
    add(1, "Ana", 1.5);
    add(2, "Bruno", 2);
    add(2, "Bia", 3);
    add(3, "bruno", 4);
    ds.First();
    const LocateCase& c = GetParam();
    EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.found);
    // A failed Locate must leave the cursor where First put it, on "Ana".
    EXPECT_EQ(ds.FieldByName("nome").AsString(), c.found ? c.nome : "Ana");
}

// Table order decides between several matches: ignoring case, "BRUNO" stops at "Bruno" in row 2,
// while the exact "bruno" passes it and finds row 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClientDataSetLocate,
    ::testing::Values(
        LocateCase{"IntegerKey", "id", {std::int64_t{2}}, {}, true, "Bruno"},
        LocateCase{"IntegerKeyGivenAsText", "id", {std::string("3")}, {}, true, "bruno"},
        LocateCase{"IntegerKeyGivenAsWholeDouble", "id", {2.0}, {}, true, "Bruno"},
        LocateCase{"AbsentKey", "id", {std::int64_t{9}}, {}, false, ""},
        LocateCase{"TextKeyExact", "nome", {std::string("bruno")}, {}, true, "bruno"},
        LocateCase{
            "TextKeyIgnoringCase", "NOME", {std::string("BRUNO")}, {true, false}, true, "Bruno"},
        LocateCase{"PartialKey", "nome", {std::string("Bi")}, {false, true}, true, "Bia"},
        LocateCase{
            "TwoKeyFields", "id;nome", {std::int64_t{2}, std::string("Bia")}, {}, true, "Bia"},
        LocateCase{"FloatKey", "valor", {1.5}, {}, true, "Ana"},
        LocateCase{"TextThatIsNoNumber", "id", {std::string("x")}, {}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientDataSetTest, LocateFollowsEditsInsertsAndDeletesAfterTheIndexIsBuilt) {
    add(1, "a");
    add(2, "b");
    ASSERT_TRUE(ds.Locate("id", Cell{std::int64_t{2}}));  // builds the index on "id"

    // Locate left the cursor on "b", so this edit changes its key from 2 to 20. The index must
    // drop the old key as well as gain the new one.
    ds.Edit();
    ds.FieldByName("id").SetAsLargeInt(20);
    ds.Post();
    EXPECT_FALSE(ds.Locate("id", Cell{std::int64_t{2}}));
    EXPECT_TRUE(ds.Locate("id", Cell{std::int64_t{20}}));

    ds.First();
    ds.Insert();  // before "a": the positions of the others shift
    ds.FieldByName("id").SetAsLargeInt(20);
    ds.FieldByName("nome").SetAsString("novo");
    ds.Post();
    // Two records now hold 20: "novo" in row 1 and "b" in row 3. The first in table order wins,
    // though "b" got the key earlier.
    ASSERT_TRUE(ds.Locate("id", Cell{std::int64_t{20}}));
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "novo");
    ds.Delete();
    // With "novo" deleted, "b" is in row 2, and the index must lead there and not to its former
    // position.
    ASSERT_TRUE(ds.Locate("id", Cell{std::int64_t{20}}));
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "b");

    ds.EmptyDataSet();
    EXPECT_FALSE(ds.Locate("id", Cell{std::int64_t{1}}));
    add(1, "depois");
    EXPECT_TRUE(ds.Locate("id", Cell{std::int64_t{1}}));
}

TEST_F(ClientDataSetTest, LocateSkipsRecordsTheFilterHides) {
    add(1, "a");
    add(1, "b");
    ds.SetFilter("nome = 'b'");
    ds.SetFiltered(true);
    // Both rows have id 1, so the search must pass the hidden "a" and go on to "b".
    ASSERT_TRUE(ds.Locate("id", Cell{std::int64_t{1}}));
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "b");
}

TEST_F(ClientDataSetTest, LookupAnswersWithoutMovingTheCursor) {
    add(1, "a");
    add(2, "b");
    ds.First();
    auto v = ds.Lookup("id", {std::int64_t{2}}, "nome");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(std::get<std::string>(*v), "b");
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "a");
    EXPECT_FALSE(ds.Lookup("id", {std::int64_t{5}}, "nome").has_value());
}

TEST_F(ClientDataSetTest, ChangeLogCountsOnlyWhileOn) {
    ds.SetLogChanges(false);
    add(1, "a");
    EXPECT_EQ(ds.ChangeCount(), 0u);
    ds.SetLogChanges(true);
    add(2, "b");
    ds.Delete();
    // The append and the delete count one each, although the delete removes the very record
    // appended. The record added while the log was off adds nothing.
    EXPECT_EQ(ds.ChangeCount(), 2u);
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0u);
}

TEST_F(ClientDataSetTest, RequiredFieldMustHaveAValueToPost) {
    // A separate dataset is needed because the fixture's is already open and its fields can no
    // longer change.
    ClientDataSet req;
    FieldDef def = IntegerField("id");
    def.required = true;
    req.AddField(def);
    req.CreateDataSet();
    req.Append();
    EXPECT_THROW(req.Post(), DataSetError);
}

struct TextCase {
    const char* name;
    FieldType type;
    const char* input;
    const char* shown;  // AsString afterwards; nullptr: a conversion error
};

// Not derived from the table fixture, since each case builds its own dataset with a single field
// of the type under test.
class FieldText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldText, ConvertsWithTheProcessWideFormats) {
    const TextCase& c = GetParam();
    ClientDataSet ds;
    ds.AddField(FieldDef{"f", c.type});
    ds.CreateDataSet();
    ds.Append();
    if (!c.shown) {
        // The conversion fails in the setter, before any Post, so bad text is refused as it is
        // assigned.
        EXPECT_THROW(ds.Fields(0).SetAsString(c.input), FieldConversionError);
        return;
    }
    ds.Fields(0).SetAsString(c.input);
    ds.Post();
    EXPECT_EQ(ds.Fields(0).AsString(), c.shown);
}

// 3000000000 exceeds the signed 32-bit maximum of 2147483647, so Integer refuses it and LargeInt
// keeps it. Empty text is no error for a number: it reads back as empty, not as 0. Booleans accept
// the start of a word, so "F" reads back as "False".
INSTANTIATE_TEST_SUITE_P(
    Types, FieldText,
    ::testing::Values(TextCase{"Integer", FieldType::Integer, "42", "42"},
                      TextCase{"IntegerOutOfRange", FieldType::Integer, "3000000000", nullptr},
                      TextCase{"LargeInt", FieldType::LargeInt, "3000000000", "3000000000"},
                      TextCase{"IntegerNotANumber", FieldType::Integer, "abc", nullptr},
                      TextCase{"FloatDecimalComma", FieldType::Float, "12,5", "12,5"},
                      TextCase{"FloatPointRefused", FieldType::Float, "12.5", nullptr},
                      TextCase{"EmptyClearsNumber", FieldType::Float, "", ""},
                      TextCase{"DateDayFirst", FieldType::Date, "05/03/2024", "05/03/2024"},
                      TextCase{"DateOtherForm", FieldType::Date, "2024-03-05", nullptr},
                      TextCase{"Time", FieldType::Time, "14:30:00", "14:30:00"},
                      TextCase{"DateTime", FieldType::DateTime, "05/03/2024 14:30:00",
                               "05/03/2024 14:30:00"},
                      TextCase{"BooleanTrue", FieldType::Boolean, "true", "True"},
                      TextCase{"BooleanStartOfFalse", FieldType::Boolean, "F", "False"},
                      TextCase{"BooleanOther", FieldType::Boolean, "1", nullptr},
                      TextCase{"Text", FieldType::String, "livre", "livre"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::dataset
