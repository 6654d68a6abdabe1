// The concentrator, discontinuity, measure, card and ANP tables as the base site schema and the
// script lists leave them: the type, null rule and default of each column the records and the
// steps rely on, and the keys that hold the measures to their tanks and tills.
#include <gtest/gtest.h>

#include <string>

#include "fuel_database.hpp"

namespace talvery::model::test {
namespace {

// The shape is compared as one exact string in PostgreSQL's own spelling, casts included: a
// one-letter flag defaulting to N reads "character(1) null default 'N'::bpchar".
struct ColumnShape {
    const char* table;
    const char* column;
    const char* shape;  // type, "null" or "not null", then " default " and the expression
};

class FuelColumnShape : public FuelDatabaseTest,
                        public ::testing::WithParamInterface<ColumnShape> {};

TEST_P(FuelColumnShape, IsAsTheRecordsDescribeIt) {
    EXPECT_EQ(columnShape(GetParam().table, GetParam().column), GetParam().shape);
}

// Some of these shapes carry other tests. The defaults true and 2000 differ from the false and 0
// that the concentrator tests expect for omitted settings. ctm_fl_enviado starts as 'N', so a
// measure inserted without a flag is already pending, while dee_fl_enviado has no default, so a
// discontinuity inserted without one holds null, which must count as pending too.
INSTANTIATE_TEST_SUITE_P(
    Columns, FuelColumnShape,
    ::testing::Values(
        ColumnShape{"concentrador", "con_cd_codigo_local",
                    "integer not null default nextval('concentrador_con_cd_codigo_local_seq'::regclass)"},
        ColumnShape{"concentrador", "con_cd_idt", "integer null"},
        ColumnShape{"concentrador", "con_fl_integracaoweb", "character(1) null default 'N'::bpchar"},
        ColumnShape{"concentrador", "con_ts_ultimaleitura", "timestamp without time zone null"},
        ColumnShape{"concentrador", "con_bl_leitura_abast_bloq", "boolean null default false"},
        ColumnShape{"concentrador", "con_bl_dupla_identificacao", "boolean null default true"},
        ColumnShape{"concentrador", "con_bl_abst_valor_zerado", "boolean null default false"},
        ColumnShape{"concentrador", "con_cd_limite_descontinuidade", "integer null default 2000"},
        ColumnShape{"concentrador", "con_bl_descartar_abast_bico", "boolean null default false"},
        ColumnShape{"concentrador", "con_bl_ler_status", "boolean null default true"},
        ColumnShape{"concentrador", "con_bl_sincronizar_idf", "boolean null default false"},
        ColumnShape{"descontinuidade_encerrante", "dee_fl_enviado", "character(1) null"},
        ColumnShape{"caixa_tanque_medida", "ctm_cd_caixa_tanque_medida",
                    "integer not null default "
                    "nextval('caixa_tanque_medida_ctm_cd_caixa_tanque_medida_seq'::regclass)"},
        ColumnShape{"caixa_tanque_medida", "ctm_vl_escritural", "numeric(18,2) not null"},
        ColumnShape{"caixa_tanque_medida", "ctm_vl_digitada", "numeric(18,2) not null"},
        ColumnShape{"caixa_tanque_medida", "ctm_ds_tanque_referencia",
                    "character varying(3) not null"},
        ColumnShape{"caixa_tanque_medida", "ctm_ts_medida",
                    "timestamp without time zone not null default now()"},
        ColumnShape{"caixa_tanque_medida", "ctm_cd_caixa", "integer not null"},
        ColumnShape{"caixa_tanque_medida", "ctm_fl_enviado", "character(1) null default 'N'::bpchar"},
        ColumnShape{"cartao_afericao", "cid_cd_cartao_identfid", "integer not null"},
        ColumnShape{"cartao_afericao", "cid_ds_descricao", "character varying(35) not null"},
        ColumnShape{"cartao_afericao", "cid_ds_codigo", "character varying(20) not null"},
        ColumnShape{"anp", "anp_ds_codigo_anp", "character(9) not null"},
        ColumnShape{"anp", "anp_ds_produto", "character varying(95) not null"}),
    [](const auto& info) {
        // The column alone would not do as a name if two tables shared one; joined to the table it
        // stays unique as long as each pair is listed once.
        return std::string(info.param.table) + "_" + info.param.column;
    });

// The constraints of each table, as "kind:columns" sorted: p primary key, u unique, f foreign key.
class FuelTableKeys : public FuelDatabaseTest {
  protected:
    std::string keysOf(const std::string& table) {
        // The join yields one line per column of a key, and grouping by the constraint folds them
        // into one entry, its columns in name order, not key order. A foreign key also gets '>'
        // and its target table. With no keys string_agg gives null, which coalesce turns into ''.
        // A misspelt table makes the regclass cast fail, so it cannot pass for a table without
        // keys.
        return scalar("select coalesce(string_agg(k, ' ' order by k), '') from (select"
                      " c.contype::text || ':' || string_agg(a.attname, ',' order by a.attname)"
                      " || case when c.contype = 'f' then '>' || c.confrelid::regclass::text"
                      " else '' end as k"
                      " from pg_constraint c join pg_attribute a on a.attrelid = c.conrelid and"
                      " a.attnum = any(c.conkey) where c.conrelid = 'public." + table +
                      "'::regclass and c.contype in ('p', 'u', 'f')"
                      " group by c.oid, c.contype, c.confrelid) s");
    }
};

TEST_F(FuelTableKeys, HoldTheMeasuresToTheirTanksAndTillsAndLeaveTheCardsUnkeyed) {
    // Entries sort as text, so the foreign keys come before the primary key. Because of these two,
    // a test must seed the tank and the till before it inserts a measure.
    EXPECT_EQ(keysOf("caixa_tanque_medida"),
              "f:ctm_cd_caixa>fechacaixa f:ctm_ds_tanque_referencia>tanques "
              "p:ctm_cd_caixa_tanque_medida");
    // A foreign key needs a unique target, and these two unique keys provide it: codtan for the
    // tanks and cai_cd_caixa for the tills. Neither table has a primary key.
    EXPECT_EQ(keysOf("tanques"), "u:codtan");
    EXPECT_EQ(keysOf("fechacaixa"), "u:cai_cd_caixa");
    // An empty string means no primary, unique or foreign key at all, so the table itself accepts
    // two cards with the same code.
    EXPECT_EQ(keysOf("cartao_afericao"), "");
    EXPECT_EQ(keysOf("anp"), "p:anp_ds_codigo_anp");
}

}  // namespace
}  // namespace talvery::model::test
