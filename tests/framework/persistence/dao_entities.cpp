// Declarations and tables of the generic data access test entities.
#include "dao_entities.hpp"

#include "all_types_entity.hpp"
#include "framework/persistence/describe.hpp"

namespace talvery::testing {

// Properties are tied to columns by the name in FieldName. The property's type comes from
// dao_entities.hpp and the column's from kDaoTestSchema, so a change to one of these entities
// usually touches all three places. Here the two types often differ on purpose, as the reader has
// to convert: col_nr_small is an Integer over smallint, col_vl_numeric and col_vl_money are
// Doubles over numeric(15,2) and money, and col_ds_bytes is a String over bytea.
TALVERY_DESCRIBE(TTesteColunas, TableName("TESTE_COLUNAS"), KeyField("col_cd_codigo"))
    TALVERY_PROP(col_cd_codigo, FieldName("col_cd_codigo"))
    TALVERY_PROP(col_ds_varchar, FieldName("col_ds_varchar"))
    TALVERY_PROP(col_ds_text, FieldName("col_ds_text"))
    TALVERY_PROP(col_ds_char, FieldName("col_ds_char"))
    TALVERY_PROP(col_nr_small, FieldName("col_nr_small"))
    TALVERY_PROP(col_nr_int, FieldName("col_nr_int"))
    TALVERY_PROP(col_nr_big, FieldName("col_nr_big"))
    TALVERY_PROP(col_bl_flag, FieldName("col_bl_flag"))
    TALVERY_PROP(col_vl_double, FieldName("col_vl_double"))
    TALVERY_PROP(col_vl_real, FieldName("col_vl_real"))
    TALVERY_PROP(col_vl_numeric, FieldName("col_vl_numeric"))
    TALVERY_PROP(col_dt_data, FieldName("col_dt_data"))
    TALVERY_PROP(col_tm_hora, FieldName("col_tm_hora"))
    TALVERY_PROP(col_ts_stamp, FieldName("col_ts_stamp"))
    TALVERY_PROP(col_ts_stamptz, FieldName("col_ts_stamptz"))
    TALVERY_PROP(col_vl_money, FieldName("col_vl_money"))
    TALVERY_PROP(col_ds_bytes, FieldName("col_ds_bytes"))
TALVERY_END_DESCRIBE

TALVERY_DESCRIBE(TTesteToken, TableName("TESTE_TOKEN"), KeyField("tok_cd_codigo"))
    TALVERY_PROP(tok_cd_codigo, FieldName("tok_cd_codigo"))
    TALVERY_PROP(tok_ds_senha, FieldName("tok_ds_senha"))
    TALVERY_PROP(tok_ds_token, FieldName("tok_ds_token"))
    TALVERY_PROP(tok_ds_client_secret, FieldName("tok_ds_client_secret"))
    TALVERY_PROP(tok_ds_pin, FieldName("tok_ds_pin"))
    TALVERY_PROP(tok_ds_spin, FieldName("tok_ds_spin"))
    TALVERY_PROP(tok_ds_login, FieldName("tok_ds_login"))
    TALVERY_PROP(tok_tx_certificado, FieldName("tok_tx_certificado"))
TALVERY_END_DESCRIBE

TALVERY_DESCRIBE(TTesteEmpresa, TableName("TESTE_EMPRESA"), SingleRow())
    TALVERY_PROP(emp_cd_empresa, FieldName("emp_cd_empresa"))
    TALVERY_PROP(emp_ds_nome, FieldName("emp_ds_nome"))
TALVERY_END_DESCRIBE

TALVERY_DESCRIBE(TTesteMaximo, TableName("TESTE_MAXIMO"), KeyField("max_cd_codigo"),
                 GeneratedQry("select coalesce(max(max_cd_codigo),0)+1 from teste_maximo"))
    TALVERY_PROP(max_cd_codigo, FieldName("max_cd_codigo"))
    TALVERY_PROP(max_ds_nome, FieldName("max_ds_nome"))
TALVERY_END_DESCRIBE

TALVERY_DESCRIBE(TTesteSolta, TableName("TESTE_SOLTA"), KeyField("NAO_E_COLUNA"))
    TALVERY_PROP(sol_cd_codigo, FieldName("sol_cd_codigo"))
    TALVERY_PROP(sol_ds_nome, FieldName("sol_ds_nome"))
TALVERY_END_DESCRIBE

TALVERY_DESCRIBE(TTesteValores, TableName("TESTE_VALORES"), KeyField("val_cd_codigo"))
    TALVERY_PROP(val_cd_codigo, FieldName("val_cd_codigo"))
    TALVERY_PROP(val_vl_inteiro, FieldName("val_vl_inteiro"))
    TALVERY_PROP(val_vl_moeda, FieldName("val_vl_moeda"))
    TALVERY_PROP(val_cd_decimal, FieldName("val_cd_decimal"))
    TALVERY_PROP(val_ds_uuid, FieldName("val_ds_uuid"))
    TALVERY_PROP(val_ds_json, FieldName("val_ds_json"))
    TALVERY_PROP(val_ds_jsonb, FieldName("val_ds_jsonb"))
    TALVERY_PROP(val_ds_data, FieldName("val_ds_data"))
    TALVERY_PROP(val_ds_hora, FieldName("val_ds_hora"))
    TALVERY_PROP(val_ds_momento, FieldName("val_ds_momento"))
TALVERY_END_DESCRIBE

TALVERY_DESCRIBE(TTestePrazo, TableName("TESTE_PRAZO"))
    TALVERY_PROP(pra_cd_funcionario, FieldName("pra_cd_funcionario"))
    TALVERY_PROP(pra_cd_prazo, FieldName("pra_cd_prazo"))
TALVERY_END_DESCRIBE

void registerDaoTestEntities(persistence::EntityRegistry& registry) {
    // Brings in the entities of all_types_entity.hpp, whose tables kDaoTestSchema also creates.
    // TCidade is not added here: DaoTest::SetUp adds it just before calling this function. SetUp
    // runs for each test and passes the global registry, so within one process the same classes
    // are added again and again, and a repeated add must be harmless.
    registerTestEntities(registry);
    // A new test entity needs four things: its class in the header, its description above, a line
    // here and its table in kDaoTestSchema.
    registry.add(TTesteColunas::staticClass());
    registry.add(TTesteToken::staticClass());
    registry.add(TTesteEmpresa::staticClass());
    // Its key query gives 1 on an empty table, where max() is null and coalesce makes it 0, and 8
    // when the highest key is 7.
    registry.add(TTesteMaximo::staticClass());
    // The table has no primary key either, so nothing on the server makes up for a KeyField that
    // matches no column.
    registry.add(TTesteSolta::staticClass());
    registry.add(TTesteValores::staticClass());
    // Both columns refuse null but no constraint makes them unique, so the table can hold
    // identical rows.
    registry.add(TTestePrazo::staticClass());
}

// DaoTest::SetUp runs this whole text in one exec. There is no IF NOT EXISTS, so the tables must
// not exist yet when a test starts. The column order of CIDADES matters, because DaoQueriesTest
// inserts into it without naming columns. Apart from its key, CIDADES takes null everywhere and
// has no unique constraint; CatalogueRulesTest adds those rules case by case. TESTE_TIPOS has no
// column for tst_vl_extended or tst_ds_nao_gravado. In TESTE_VALORES, val_vl_inteiro and
// val_vl_moeda are integer columns under a Double and a Currency property.
const char* const kDaoTestSchema = R"sql(
CREATE TABLE CIDADES (CODIGO integer PRIMARY KEY, NOME varchar(60), UF varchar(2),
                      ESTADO varchar(40));
CREATE SEQUENCE teste_tipos_seq;
CREATE TABLE TESTE_TIPOS (tst_cd_inteiro integer PRIMARY KEY, tst_cd_grande bigint,
    tst_vl_double double precision, tst_vl_real double precision, tst_vl_moeda numeric(18,4),
    tst_ds_texto varchar(100), tst_bl_ativo boolean, tst_ts_evento timestamp,
    tst_dt_movimento date, tst_tm_hora time, tst_cd_zero_antes integer,
    tst_cd_zero_depois integer, tst_cd_estrangeira integer, tst_vl_truncado double precision,
    SITU char(1));
CREATE TABLE TESTE_CONTROLE (controle integer, cid_cd_cartao_identfid integer,
    descricao varchar(40), PRIMARY KEY (controle, cid_cd_cartao_identfid));
CREATE TABLE TESTE_COLUNAS (col_cd_codigo integer PRIMARY KEY, col_ds_varchar varchar(20),
    col_ds_text text, col_ds_char char(5), col_nr_small smallint, col_nr_int integer,
    col_nr_big bigint, col_bl_flag boolean, col_vl_double double precision, col_vl_real real,
    col_vl_numeric numeric(15,2), col_dt_data date, col_tm_hora time, col_ts_stamp timestamp,
    col_ts_stamptz timestamptz, col_vl_money money, col_ds_bytes bytea);
CREATE TABLE TESTE_TOKEN (tok_cd_codigo integer PRIMARY KEY, tok_ds_senha varchar(40),
    tok_ds_token varchar(40), tok_ds_client_secret varchar(40), tok_ds_pin varchar(10),
    tok_ds_spin varchar(10), tok_ds_login varchar(40), tok_tx_certificado text);
CREATE TABLE TESTE_EMPRESA (emp_cd_empresa integer, emp_ds_nome varchar(40));
CREATE TABLE TESTE_MAXIMO (max_cd_codigo integer PRIMARY KEY, max_ds_nome varchar(40));
CREATE TABLE TESTE_SOLTA (sol_cd_codigo integer, sol_ds_nome varchar(40));
CREATE TABLE TESTE_VALORES (val_cd_codigo integer PRIMARY KEY, val_vl_inteiro integer,
    val_vl_moeda integer, val_cd_decimal numeric(10,2), val_ds_uuid uuid, val_ds_json json,
    val_ds_jsonb jsonb, val_ds_data date, val_ds_hora time, val_ds_momento timestamp);
CREATE TABLE TESTE_PRAZO (pra_cd_funcionario integer NOT NULL, pra_cd_prazo integer NOT NULL);
)sql";

}  // namespace talvery::testing
