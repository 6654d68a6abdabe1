// The card administrator, instalment, price-table, card and card-price tables as the base site
// schema and the script lists leave them: the type, null rule and default of each column the
// records rely on, and the price table's key and customer index.
#include <gtest/gtest.h>

#include <string>

#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

// One expected column. The shape is a single text, so the parts must stand in the order and
// spacing that columnShape() returns: "numeric(18,2) null" for a nullable column, "numeric(18,3)
// not null default 0" for one with a default.
struct ColumnShape {
    const char* table;
    const char* column;
    const char* shape;  // type, "null" or "not null", then " default " and the expression
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failing parameter
// would be printed as the raw bytes of three pointers, which say nothing about the column.
void PrintTo(const ColumnShape& c, std::ostream* os) { *os << c.table << "." << c.column; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added here; TestWithParam would bring in that base a second time.
class PriceColumnShape : public PricesDatabaseTest,
                         public ::testing::WithParamInterface<ColumnShape> {};

TEST_P(PriceColumnShape, IsAsTheRecordsDescribeIt) {
    // The whole text is compared, so a changed precision, null rule or default fails the case even
    // when the column still exists.
    EXPECT_EQ(columnShape(GetParam().table, GetParam().column), GetParam().shape);
}

// The lambda names each case table_column, as in administradora_nomadm. GoogleTest wants unique
// names made of letters, digits and underscores, so a column may be listed once. Text defaults are
// written with their cast, as PostgreSQL prints them.
INSTANTIATE_TEST_SUITE_P(
    Columns, PriceColumnShape,
    ::testing::Values(
        // The instalment key is the cloud's identifier, never numbered locally.
        ColumnShape{"administradora_parcelamento", "apa_cd_adm_parcelamento", "integer not null"},
        ColumnShape{"administradora_parcelamento", "apa_cd_administradora", "integer not null"},
        ColumnShape{"administradora_parcelamento", "apa_cd_parcela", "integer not null"},
        ColumnShape{"administradora_parcelamento", "apa_vl_pr_taxa", "numeric(18,3) not null"},
        ColumnShape{"administradora_parcelamento", "apa_cd_qtd_dias", "integer null"},
        ColumnShape{"administradora_parcelamento", "apa_vl_taxa_troca_valores",
                    "numeric(18,3) not null default 0"},
        ColumnShape{"administradora", "adm_bl_cashback_zerbanto_promo",
                    "boolean not null default true"},
        ColumnShape{"administradora", "adm_bl_ticketlog", "boolean not null default false"},
        ColumnShape{"administradora", "adm_bl_info_complementar", "boolean not null default false"},
        ColumnShape{"administradora", "adm_vl_taxa_troca", "numeric(18,2) null"},
        ColumnShape{"administradora", "nomadm", "character varying(60) null"},
        ColumnShape{"administradora", "for_ds_cnpj", "character varying(20) null"},
        ColumnShape{"administradora", "bandeira_tef_configurada", "character(1) null"},
        ColumnShape{"tabela_preco", "prt_ds_produto_tabela", "character varying(60) not null"},
        ColumnShape{"tabela_preco", "prt_ds_md5", "character varying(32) not null"},
        ColumnShape{"tabela_preco", "prt_ds_dias_permitidos",
                    "character varying(7) not null default '1234567'::character varying"},
        ColumnShape{"cartes", "valor", "numeric(18,2) null"},
        ColumnShape{"cartes", "car_ds_nsu", "character varying(50) null"},
        ColumnShape{"cartes", "car_ds_doc_troca_valores", "character varying(20) null"},
        ColumnShape{"cartao_preco", "crp_ds_produto_referencia", "character varying(5) not null"},
        ColumnShape{"cartao_preco", "crp_ds_cartao", "character varying(16) not null"},
        ColumnShape{"cartao_preco", "crp_ds_prazo_referencia", "character varying(3) null"},
        ColumnShape{"alteracao_preco_cartao", "apc_ds_cod_concentrador",
                    "character varying(2) null default 'XX'::character varying"}),
    [](const auto& info) { return std::string(info.param.table) + "_" + info.param.column; });

TEST_F(PricesDatabaseTest, ThePriceTableHasItsKeyAndItsCustomersTheirIndex) {
    // The cast to regclass resolves the table by name and raises an error when it does not exist;
    // contype 'p' keeps only the primary key.
    EXPECT_EQ(valor("select conname from pg_constraint"
                    " where conrelid = 'public.tabela_preco'::regclass and contype = 'p'"),
              "pk_tabela_preco");
    // The pattern leaves the index name free but fixes the method and the column order, customer
    // first, which lets the index serve a search by customer alone. It ends at the closing
    // bracket, so a partial index would not match. The count is compared as text because valor()
    // returns text.
    EXPECT_EQ(valor("select count(*) from pg_indexes where tablename = 'tabela_preco_cliente'"
                    " and indexdef like '%btree (tpc_cd_cliente, tpc_cd_produto_tabela)'"),
              "1");
}

}  // namespace
}  // namespace talvery::model::test
