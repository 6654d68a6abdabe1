// TJsonClientDataSet as a table: the guards on empty tables, initial values of new records,
// records appended and edited from JSON, the Eof loop guard and the Loop walk, Clone with rows,
// row transfers, JSON values of a reply, and the Base64 encoding and decoding of files.
#include "framework/cloud/dataset/json_client_dataset.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "json/json.hpp"

namespace talvery::cloud {

// Reaches the loop counter, so the guard is tested without two billion reads.
struct TJsonClientDataSetTestAccess {
    // Puts the count of false Eof answers just under its limit, so that a few calls are enough to
    // reach it.
    static void setQtdInteracaoEof(TJsonClientDataSet& ds, std::int64_t v) {
        ds.QtdInteracaoEof = v;
    }
    // Reads the count, which shows when the dataset starts it again.
    static std::int64_t qtdInteracaoEof(const TJsonClientDataSet& ds) { return ds.QtdInteracaoEof; }
};

namespace {

using dataset::Cell;
using dataset::FieldType;
using Access = TJsonClientDataSetTestAccess;

// One field for each kind of value the tests tell apart, since initial values and JSON conversion
// depend on the type. It only declares the fields. The table comes with CreateDataSet or with the
// first Append, so a test can call addRow straight after this.
void declare(TJsonClientDataSet& ds) {
    ds.AddFields({dataset::IntegerField("id"), dataset::StringField("nome", 60),
                  dataset::FloatField("valor"), dataset::WideMemoField("json"),
                  dataset::BooleanField("ativo"), dataset::DateTimeField("quando"),
                  dataset::DateField("dia")});
}

// Leaves the new row posted and current. The other fields keep whatever Append gave them.
void addRow(TJsonClientDataSet& ds, std::int64_t id, const std::string& nome) {
    ds.Append();
    ds.FieldByName("id").SetAsLargeInt(id);
    ds.FieldByName("nome").SetAsString(nome);
    ds.Post();
}

TEST(JsonClientDataSetGuards, FirstDeleteAndLocateOnAnEmptyTableDoNothing) {
    TJsonClientDataSet ds("jcdsTeste");
    declare(ds);
    ds.CreateDataSet();
    ds.First();
    ds.Delete();
    // Locate answers false on an empty table instead of failing, so callers need no emptiness
    // check before it.
    EXPECT_FALSE(ds.Locate("id", Cell{std::int64_t{1}}));
    EXPECT_TRUE(ds.Eof());
}

TEST(JsonClientDataSetGuards, CreateDataSetRunsOnceForTheObjectsLife) {
    TJsonClientDataSet ds;
    declare(ds);
    ds.CreateDataSet();
    addRow(ds, 1, "a");
    ds.CreateDataSet();  // no second table: the row stays
    EXPECT_EQ(ds.RecordCount(), 1u);
}

TEST(JsonClientDataSetGuards, EmptyDataSetOnAFilteredTableRemovesAllAndFiltersAgain) {
    TJsonClientDataSet ds;
    declare(ds);
    addRow(ds, 1, "a");
    addRow(ds, 2, "b");
    // The filter hides row 2. If EmptyDataSet deleted just the visible rows, row 2 would reappear
    // when the filter is switched off below.
    ds.SetFilter("nome = 'a'");
    ds.SetFiltered(true);
    ds.EmptyDataSet();
    EXPECT_TRUE(ds.Filtered());
    // Emptying suspends notification and the filter for its own work, and both must be back as
    // they were.
    EXPECT_FALSE(ds.ControlsDisabled());
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 0u);
}

enum class Novo { Append, Insert };

struct InitCase {
    const char* name;
    Novo how;
    bool inicializar;
    // The three null flags give the state expected right after the new record is opened, before
    // any value is set.
    bool textNull;
    bool floatNull;
    bool boolNull;
    bool dateSet;  // the date fields hold the current date and time
};

class JsonClientDataSetInit : public ::testing::TestWithParam<InitCase> {};

// The record is never posted: the values are checked while it is still open, as a caller would
// find them. The memo field stays null in all the cases, with or without initialisation.
TEST_P(JsonClientDataSetInit, GivesNewRecordsTheirInitialValues) {
    const InitCase& c = GetParam();
    TJsonClientDataSet ds;
    declare(ds);
    ds.InicializarCampos = c.inicializar;
    if (c.how == Novo::Append) {
        ds.Append();
    } else {
        ds.Insert();
    }
    EXPECT_EQ(ds.FieldByName("nome").IsNull(), c.textNull);
    EXPECT_EQ(ds.FieldByName("valor").IsNull(), c.floatNull);
    EXPECT_EQ(ds.FieldByName("ativo").IsNull(), c.boolNull);
    EXPECT_TRUE(ds.FieldByName("json").IsNull());
    if (!c.textNull) {
        EXPECT_EQ(ds.FieldByName("nome").AsString(), "");
    }
    if (!c.floatNull) {
        EXPECT_EQ(ds.FieldByName("valor").AsFloat(), 0);
    }
    // An unset date reads as a number not above 0, so this comparison tells a filled date from an
    // empty one without depending on the clock.
    EXPECT_EQ(ds.FieldByName("quando").AsDateTime() > 0, c.dateSet);
    EXPECT_EQ(ds.FieldByName("dia").AsDateTime() > 0, c.dateSet);
    if (c.inicializar) {
        EXPECT_FALSE(ds.FieldByName("id").IsNull());  // the empty value, 0
    }
}

// With initialisation on, Append and Insert differ in one thing: Append leaves text null and
// Insert makes it "". Both give 0 for the float, a non-null boolean and the current time in the
// date fields. With it off, both leave the record null.
INSTANTIATE_TEST_SUITE_P(
    Records, JsonClientDataSetInit,
    ::testing::Values(
        InitCase{"AppendLeavesTextNullAndFloatZero", Novo::Append, true, true, false, false, true},
        InitCase{"InsertGivesEmptyValues", Novo::Insert, true, false, false, false, true},
        InitCase{"AppendWithoutInitialisation", Novo::Append, false, true, true, true, false},
        InitCase{"InsertWithoutInitialisation", Novo::Insert, false, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonClientDataSetInsert, EmptiesTheDetailDataset) {
    TJsonClientDataSet detalhe;
    declare(detalhe);
    addRow(detalhe, 1, "d");
    TJsonDataSource fonte{&detalhe};
    TJsonClientDataSet mestre;
    declare(mestre);
    mestre.DetailSource = &fonte;
    // Insert on the master clears the dataset behind DetailSource, so old detail rows do not end
    // up under the new master record. The master needs no rows of its own for this.
    mestre.Insert();
    EXPECT_EQ(detalhe.RecordCount(), 0u);
}

TEST(JsonClientDataSetEof, AWalkThatNeverEndsFailsNamingTheComponent) {
    TJsonClientDataSet ds("jcdsCliente");
    declare(ds);
    addRow(ds, 1, "a");
    ds.First();
    // The cursor stays on the single row, so every further Eof call is a false answer that raises
    // the count. From limit minus 1, two more are still allowed and the third call throws.
    Access::setQtdInteracaoEof(ds, kMaxLeiturasEofFalsas - 1);
    EXPECT_FALSE(ds.Eof());  // the 2,147,483,647th false answer
    EXPECT_FALSE(ds.Eof());  // the 2,147,483,648th
    try {
        (void)ds.Eof();
        FAIL() << "the loop guard did not fire";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Loop infinito detectado em jcdsCliente. Entre em contato com o suporte.");
    }
    // The count is cleared as the error is raised. Otherwise the dataset would fail on every later
    // Eof call.
    EXPECT_EQ(Access::qtdInteracaoEof(ds), 0);
    EXPECT_FALSE(ds.Eof());  // counting starts again
}

TEST(JsonClientDataSetEof, AWalkThatReachesTheEndStartsTheCountAgain) {
    TJsonClientDataSet ds;
    declare(ds);
    addRow(ds, 1, "a");
    addRow(ds, 2, "b");
    // Two rows give two false answers, then the true one sets the count to 0. The limit therefore
    // applies to one unbroken walk, not to the lifetime of the dataset, and repeated normal loops
    // cannot add up to it.
    ds.First();
    while (!ds.Eof()) ds.Next();
    EXPECT_EQ(Access::qtdInteracaoEof(ds), 0);
    ds.First();
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(Access::qtdInteracaoEof(ds), 1);
}

TEST(JsonClientDataSetClone, CopiesFieldsSettingsAndOnlyTheVisibleRows) {
    TJsonClientDataSet ds("jcdsOrigem");
    declare(ds);
    dataset::FieldDef calc = dataset::StringField("calculado", 10);
    // A calculated field becomes a plain data field in the clone, which then holds a value instead
    // of computing it.
    calc.kind = dataset::FieldKind::Calculated;
    ds.AddField(calc);
    ds.Rotina = "CLIENTE";
    ds.Funcao = "CONSULTAR";
    ds.Pacote = R"({"A":1})";
    ds.RESTful = true;
    ds.EnviarNull = true;
    ds.ChavePrimaria = &ds.FieldByName("id");
    ds.Params.Add("id", FieldType::Integer, std::int64_t{5});
    addRow(ds, 1, "a");
    addRow(ds, 2, "b");
    addRow(ds, 3, "a");
    // Rows 1 and 3 pass the filter, so two rows are copied and row 2 is not.
    ds.SetFilter("nome = 'a'");
    ds.SetFiltered(true);
    ds.First();
    // Starting away from the first row makes the last check meaningful: the copying walk must
    // bring the source back to id 3.
    ds.Next();  // on id 3

    auto clone = ds.Clone(true);
    EXPECT_EQ(clone->RecordCount(), 2u);
    clone->First();
    EXPECT_EQ(clone->FieldByName("id").AsInteger(), 1);
    EXPECT_EQ(clone->FieldByName("calculado").Kind(), dataset::FieldKind::Data);
    EXPECT_EQ(clone->Rotina, "CLIENTE");
    EXPECT_EQ(clone->Funcao, "CONSULTAR");
    EXPECT_EQ(clone->Pacote, R"({"A":1})");
    EXPECT_TRUE(clone->RESTful);
    // EnviarNull and Params are not carried over, although both were set on the source. Code that
    // needs them on a clone has to set them again.
    EXPECT_FALSE(clone->EnviarNull);
    EXPECT_EQ(clone->Params.Count(), 0u);
    ASSERT_NE(clone->ChavePrimaria, nullptr);
    // The key must be the clone's own field of the same name. A copied pointer would read the
    // source's current record and would dangle once the source is destroyed.
    EXPECT_EQ(&clone->ChavePrimaria->DataSet(), clone.get());
    EXPECT_EQ(clone->ChavePrimaria->FieldName(), "id");
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 3);  // the source is back on its record
}

TEST(JsonClientDataSetClone, OfAnEmptyDatasetHasNoRows) {
    TJsonClientDataSet ds;
    declare(ds);
    auto clone = ds.Clone(true);
    // The fields are copied even when there are no rows to copy.
    EXPECT_EQ(clone->FieldCount(), ds.FieldCount());
    EXPECT_EQ(clone->RecordCount(), 0u);
}

struct Base64Case {
    const char* name;
    std::size_t bytes;
    // Line lengths without their CR LF. 57 bytes make exactly 57 / 3 * 4 = 76 characters, one full
    // line.
    std::vector<std::size_t> lines;  // lengths of the lines, each full line ended by CR LF
    bool endsWithCrLf;
};

class EncodeStreamToBase64 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(EncodeStreamToBase64, LaysTheTextOutInLinesOf76) {
    const Base64Case& c = GetParam();
    // The case name and the process id keep parallel test runs from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("base64_" + std::string(c.name) + std::to_string(::getpid()));
    std::string bytes;
    // Stepping by 7 modulo 256 gives zero bytes and, in the longer files, values above 127, so the
    // encoder cannot treat the content as text.
    for (std::size_t i = 0; i < c.bytes; ++i) bytes += static_cast<char>(i * 7 % 256);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the encoder opens the file.
    std::ofstream(path, std::ios::binary) << bytes;

    const std::string b64 = TJsonClientDataSet::EncodeStreamToBase64(path.string());
    std::filesystem::remove(path);

    std::string joined;
    std::vector<std::size_t> lines;
    std::size_t start = 0;
    // Splits the text at each CR LF. After a final CR LF start equals the size and the loop ends,
    // so no empty last line is recorded.
    while (start < b64.size()) {
        std::size_t crlf = b64.find("\r\n", start);
        std::size_t end = crlf == std::string::npos ? b64.size() : crlf;
        lines.push_back(end - start);
        joined += b64.substr(start, end - start);
        start = crlf == std::string::npos ? b64.size() : crlf + 2;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(b64.size() >= 2 && b64.substr(b64.size() - 2) == "\r\n", c.endsWithCrLf);
    // Three bytes give four characters, rounded up. For 100 bytes that is 102 / 3 * 4 = 136, the
    // 76 + 60 of the two lines.
    EXPECT_EQ(joined.size(), (c.bytes + 2) / 3 * 4);
}

// A full line gets its CR LF even when nothing follows it, and a shorter last line gets none. An
// empty file gives empty text.
INSTANTIATE_TEST_SUITE_P(Files, EncodeStreamToBase64,
                         ::testing::Values(Base64Case{"Empty", 0, {}, false},
                                           Base64Case{"OneFullLine", 57, {76}, true},
                                           Base64Case{"FullLineAndRest", 100, {76, 60}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EncodeStreamToBase64Text, IsStandardBase64) {
    const auto path = std::filesystem::temp_directory_path() / "base64_text";
    // Six bytes are two whole groups and need no padding. The two bytes of "Ma" give three
    // characters and one "=".
    std::ofstream(path, std::ios::binary) << "Man is";
    EXPECT_EQ(TJsonClientDataSet::EncodeStreamToBase64(path.string()), "TWFuIGlz");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "Ma";
    EXPECT_EQ(TJsonClientDataSet::EncodeStreamToBase64(path.string()), "TWE=");
    std::filesystem::remove(path);
}

TEST(EncodeStreamToBase64Text, AFileThatCannotBeReadFails) {
    // Failing here keeps an unreadable file apart from an empty one, for which the result is an
    // empty text.
    EXPECT_THROW(TJsonClientDataSet::EncodeStreamToBase64("/nonexistent/dir/file.bin"), Error);
}

TEST(Base64File, DecodingGivesBackTheBytesTheEncodingRead) {
    const auto origem = std::filesystem::temp_directory_path() / ("b64_in_" + std::to_string(::getpid()));
    const auto destino = std::filesystem::temp_directory_path() / ("b64_out_" + std::to_string(::getpid()));
    // Sizes 1 and 2 need padding, 57 ends exactly on a line, and 100 and 1000 span several lines,
    // so the decoder has to skip the CR LF the encoder adds.
    for (const std::size_t n : {0u, 1u, 2u, 57u, 100u, 1000u}) {
        std::string bytes;
        for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(i * 13 % 256);
        std::ofstream(origem, std::ios::binary | std::ios::trunc) << bytes;
        // For the smallest sizes this old content is longer than the result. Decoding must
        // truncate the file, or the tail would remain.
        std::ofstream(destino, std::ios::binary | std::ios::trunc) << "conteúdo antigo, mais longo";

        TJsonClientDataSet::Decode64StringToStream(
            TJsonClientDataSet::EncodeStreamToBase64(origem.string()), destino.string());

        std::ifstream in(destino, std::ios::binary);
        const std::string lido((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(lido, bytes) << n << " bytes";
    }
    std::filesystem::remove(origem);
    std::filesystem::remove(destino);
}

TEST(Base64File, DecodingRefusesATextOutsideTheAlphabet) {
    const auto destino = std::filesystem::temp_directory_path() / ("b64_bad_" + std::to_string(::getpid()));
    EXPECT_THROW(TJsonClientDataSet::Decode64StringToStream("TW*u", destino.string()), Error);
    // Padding may stand only at the end, so two padded texts joined together are refused even
    // though each is valid alone.
    EXPECT_THROW(TJsonClientDataSet::Decode64StringToStream("TWE=TWE=", destino.string()), Error);
    // The text is checked before the target is opened, so a refused text neither creates a file
    // nor overwrites one.
    EXPECT_FALSE(std::filesystem::exists(destino));
    EXPECT_THROW(TJsonClientDataSet::Decode64StringToStream("TWFu", "/nonexistent/dir/f.bin"), Error);
}

// ---- Records from JSON ----------------------------------------------------------------------

TEST(JsonClientDataSetJson, AppendMakesOneRecordPerObjectByFieldName) {
    TJsonClientDataSet ds("jcdsTeste");
    declare(ds);
    addRow(ds, 1, "antigo");

    // Names match without regard to case, and members with no matching field are ignored. "1,5" is
    // read with a decimal comma, and an empty string is stored as null.
    ds.Append(R"([{"id":2,"nome":"Ana","valor":"1,5","naoExiste":1},{"ID":3,"nome":"","cliCdX":4}])");

    // Records before the last are posted by Append itself. The last one stays open for more
    // values, so the count reaches 3 only after the Post below.
    EXPECT_EQ(ds.State(), dataset::DataSetState::Insert);  // the last record is the caller's
    ds.Post();
    ASSERT_EQ(ds.RecordCount(), 3u);
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "Ana");
    EXPECT_DOUBLE_EQ(ds.FieldByName("valor").AsFloat(), 1.5);
    ds.SetRecNo(3);
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 3);
    EXPECT_TRUE(ds.FieldByName("nome").IsNull());
    EXPECT_DOUBLE_EQ(ds.FieldByName("valor").AsFloat(), 0);  // Append's initial value
}

TEST(JsonClientDataSetJson, AppendOfATextThatIsNoArrayFails) {
    TJsonClientDataSet ds;
    declare(ds);
    // The text must be an array even for one record, and its elements must be objects.
    EXPECT_THROW(ds.Append(R"({"id":1})"), Error);
    EXPECT_THROW(ds.Append("[1]"), Error);
}

TEST(JsonClientDataSetJson, EditSetsTheCurrentRecordByTheLoaderRules) {
    TJsonClientDataSet ds;
    declare(ds);
    addRow(ds, 1, "a");
    addRow(ds, 2, "b");
    ds.SetRecNo(1);

    // In "1.234,5" the dot separates thousands and the comma decimals, giving 1234.5. The object
    // meant for the memo field is stored as compact JSON text.
    ds.Edit(R"({"nome":"Ana","valor":"1.234,5","ativo":true,"json":{"x":1}})");

    // Edit posts its change, unlike Append, which leaves its last record open.
    EXPECT_EQ(ds.State(), dataset::DataSetState::Browse);
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "Ana");
    EXPECT_DOUBLE_EQ(ds.FieldByName("valor").AsFloat(), 1234.5);
    EXPECT_TRUE(ds.FieldByName("ativo").AsBoolean());
    EXPECT_EQ(ds.FieldByName("json").AsString(), R"({"x":1})");
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("nome").AsString(), "b");
}

TEST(JsonClientDataSetJson, EditByKeyChangesTheFirstRecordStartingWithTheValue) {
    TJsonClientDataSet ds;
    declare(ds);
    addRow(ds, 1, "Maria");
    addRow(ds, 2, "Marcos");
    const json::Value pares = *json::tryParse(R"({"id":9,"semCampo":"x"})");

    // "Mar" is a prefix of both Maria and Marcos, but only the first match is changed, so Marcos
    // keeps id 2. The member semCampo has no field and is ignored.
    ds.Edit("nome", "Mar", &pares);
    ds.Edit("nome", "Zé", &pares);  // no match: nothing changes

    ds.First();
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 9);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 2);
    EXPECT_FALSE(ds.ControlsDisabled());
}

struct EditCase {
    const char* name;
    std::string chave;
    std::string valor;
    // No value here means that a null pointer is passed to Edit.
    std::optional<std::string> objeto;
    std::string mensagem;
};

class JsonClientDataSetEditChecks : public ::testing::TestWithParam<EditCase> {};

TEST_P(JsonClientDataSetEditChecks, RunOnlyOnANonEmptyDataset) {
    const EditCase& c = GetParam();
    // Edit receives a pointer into this variable, so it has to live through both calls.
    std::optional<json::Value> objeto;
    if (c.objeto) objeto = json::tryParse(*c.objeto);
    TJsonClientDataSet ds;
    declare(ds);
    ds.CreateDataSet();
    // On an empty table the same bad arguments pass silently, because Edit returns before checking
    // them. An error in a caller therefore shows up only once there are rows.
    EXPECT_NO_THROW(ds.Edit(c.chave, c.valor, objeto ? &*objeto : nullptr));
    addRow(ds, 1, "a");
    try {
        ds.Edit(c.chave, c.valor, objeto ? &*objeto : nullptr);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The whole message is compared, so changing its wording in the dataset means changing it
        // here too.
        EXPECT_EQ(e.what(), c.mensagem);
    }
}

// The two cases without an object give one message: an empty object is treated like a missing one,
// since it holds nothing to edit.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonClientDataSetEditChecks,
    ::testing::Values(
        EditCase{"NoKey", "", "a", R"({"id":1})", "A Chave de pesquisa não foi informada."},
        EditCase{"NoKeyValue", "nome", "", R"({"id":1})",
                 "O valor da chave de pesquisa não foi informaodo."},
        EditCase{"NoObject", "nome", "a", std::nullopt,
                 "JSONObject com os campos e informações a serem editadas não foi informado."},
        EditCase{"EmptyObject", "nome", "a", "{}",
                 "JSONObject com os campos e informações a serem editadas não foi informado."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonClientDataSetJson, GetJsonValueCopiesOneMember) {
    EXPECT_EQ(json::write(*TJsonClientDataSet::GetJsonValue("OBJ", R"({"RET":0,"OBJ":{"a":[1]}})")),
              R"({"a":[1]})");
    // A missing name, or a text that is valid JSON but not an object, gives an empty optional and
    // not an error. Callers must test the result before using it.
    EXPECT_FALSE(TJsonClientDataSet::GetJsonValue("MEN", R"({"RET":0})").has_value());
    EXPECT_FALSE(TJsonClientDataSet::GetJsonValue("RET", "[0]").has_value());
}

// ---- Loop and transfers -------------------------------------------------------------------

TEST(JsonClientDataSetLoop, WalksFromTheFirstAndReturnsToTheRecord) {
    TJsonClientDataSet ds;
    declare(ds);
    addRow(ds, 1, "a");
    addRow(ds, 2, "b");
    addRow(ds, 3, "c");
    ds.SetRecNo(2);

    // The call without arguments notes the place, turns notification off and goes to the first
    // row. It must be paired with Loop(marcador), which undoes both; without that the controls
    // stay disabled.
    const auto marcador = ds.Loop();
    EXPECT_TRUE(ds.ControlsDisabled());
    std::vector<int> ids;
    while (!ds.Eof()) {
        ids.push_back(ds.FieldByName("id").AsInteger());
        ds.Next();
    }
    ds.Loop(marcador);

    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ds.RecNo(), 2u);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(JsonClientDataSetLoop, APlaceNoLongerThereIsLeftAndNotificationResumes) {
    TJsonClientDataSet ds;
    declare(ds);
    addRow(ds, 1, "a");
    addRow(ds, 2, "b");
    ds.SetRecNo(2);
    const auto marcador = ds.Loop();
    // This removes the record the marker refers to, and a different row takes its place.
    ds.EmptyDataSet();
    addRow(ds, 7, "z");
    // The return must not fail on a stale marker. It leaves the cursor where it is, on id 7, and
    // still turns notification on again.
    ds.Loop(marcador);
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 7);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(JsonClientDataSetTransfer, TransferRowMovesTheCurrentRecord) {
    TJsonClientDataSet origem, destino;
    declare(origem);
    declare(destino);
    addRow(origem, 1, "a");
    addRow(origem, 2, "b");
    origem.SetRecNo(1);

    // The record is added to destino as a posted row and deleted from origem, so it ends up in one
    // table only.
    origem.TransferRow(destino);

    ASSERT_EQ(destino.RecordCount(), 1u);
    EXPECT_EQ(destino.FieldByName("nome").AsString(), "a");
    ASSERT_EQ(origem.RecordCount(), 1u);
    origem.First();
    EXPECT_EQ(origem.FieldByName("nome").AsString(), "b");
}

TEST(JsonClientDataSetTransfer, TransferRowsMovesTheVisibleRows) {
    for (const bool filtrado : {false, true}) {
        TJsonClientDataSet origem, destino;
        declare(origem);
        declare(destino);
        addRow(origem, 1, "a");
        addRow(origem, 2, "b");
        addRow(origem, 3, "a");
        if (filtrado) {
            origem.SetFilter("nome = 'a'");
            origem.SetFiltered(true);
        }

        // Rows leave the source during the walk. With the filter, ids 1 and 3 move and id 2 stays;
        // without it all three move.
        origem.TransferRows(destino);

        EXPECT_EQ(destino.RecordCount(), filtrado ? 2u : 3u);
        // The filter has to be off before counting what is left, because RecordCount does not
        // include hidden rows and id 2 would be missed.
        origem.SetFiltered(false);
        EXPECT_EQ(origem.RecordCount(), filtrado ? 1u : 0u);
        EXPECT_FALSE(origem.ControlsDisabled());
    }
}

}  // namespace
}  // namespace talvery::cloud
