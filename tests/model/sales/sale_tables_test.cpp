// The sale tables as the base site schema and the script lists leave them: the columns whose
// null rule or default the sales rely on, the sale code's type shared by every column that
// holds one, and whole sale rows compared as the pending-sales union compares them.
#include <gtest/gtest.h>

#include <string>

#include "sales_database.hpp"

namespace talvery::model::test {
namespace {

struct Forma {
    const char* name;
    const char* table;
    const char* column;
    // The full SQL name with its length, since the comparison is on text: a varchar(8) column has
    // to be written "character varying(8)".
    const char* type;       // as format_type writes it
    bool notNull;
    // Written as PostgreSQL prints the stored expression, casts included: a default of 'N' on a
    // character(1) column appears as 'N'::bpchar.
    const char* byDefault;  // the default expression, "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Forma. A
// failing test then shows a name such as pedido.codi instead of the bytes of the struct.
void PrintTo(const Forma& f, std::ostream* os) { *os << f.table << "." << f.column; }

class SaleColumnShapeTest : public SalesDatabaseTest,
                            public ::testing::WithParamInterface<Forma> {};

TEST_P(SaleColumnShapeTest, HasTheTypeNullRuleAndDefaultTheSalesRelyOn) {
    const auto& f = GetParam();
    // Asks the PostgreSQL catalogue. The left join keeps columns that have no default, and
    // coalesce turns their null into "", the form the cases use. Dropped columns stay in
    // pg_attribute, so they are filtered out.
    const auto r = conn_.exec(
        "select format_type(a.atttypid, a.atttypmod), a.attnotnull,"
        " coalesce(pg_get_expr(d.adbin, d.adrelid), '') from pg_attribute a"
        " join pg_class c on c.oid = a.attrelid and c.relnamespace = 'public'::regnamespace"
        " left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
        " where c.relname = $1 and a.attname = $2 and not a.attisdropped",
        {f.table, f.column});
    // Stops the test here when the column does not exist, because the checks below read row 0.
    ASSERT_EQ(r.rows(), 1) << "no column";
    EXPECT_EQ(r.getText(0, 0), f.type);
    EXPECT_EQ(r.getBool(0, 1), f.notNull);
    EXPECT_EQ(r.getText(0, 2), f.byDefault);
}

// The columns that hold a sale's code are listed with the same character varying(8) as
// pedido.codi. If that type changes, all of these entries have to change together.
INSTANTIATE_TEST_SUITE_P(
    Columns, SaleColumnShapeTest,
    ::testing::Values(
        Forma{"Codi", "pedido", "codi", "character varying(8)", true,
              "nextval('pedido_codi_seq'::regclass)"},
        Forma{"Situ", "pedido", "situ", "character(1)", false, ""},
        Forma{"Dtem", "pedido", "dtem", "date", false, ""},
        Forma{"Dtfiscal", "pedido", "dtfiscal", "date", false, ""},
        Forma{"Turno", "pedido", "turno", "character varying(10)", false, ""},
        Forma{"Hsmov", "pedido", "hsmov", "time without time zone", false, ""},
        Forma{"TsVenda", "pedido", "ven_ts_venda", "timestamp without time zone", false,
              "CURRENT_TIMESTAMP"},
        Forma{"SinalizaAcresDesc", "pedido", "ven_cd_sinaliza_acres_desc", "integer", true, "0"},
        Forma{"GerarCashback", "pedido", "ven_bl_gerar_cashback", "boolean", true, "false"},
        Forma{"Uuid", "pedido", "ven_ds_uuid", "uuid", true, "uuid_generate_v4()"},
        Forma{"ResgatePontos", "pedido", "venda_resgate_pontos", "boolean", true, "false"},
        Forma{"PedidoFinalizado", "pedido", "ven_fl_pedido_finalizado", "character(1)", true,
              "'N'::bpchar"},
        Forma{"OrdemAbastecimento", "pedido", "voa_cd_ordem_abastecimento", "character varying(36)",
              false, ""},
        Forma{"Jetoil", "pedido", "ven_js_atendimento_jetoil", "text", false, ""},
        Forma{"Resgate", "formaspagrecebida", "resgate", "integer", false, ""},
        Forma{"VepGerarCashback", "formaspagrecebida", "vep_bl_gerar_cashback", "boolean", true,
              "false"},
        Forma{"NfcePedido", "nfce", "nfc_cd_pedido", "character varying(8)", false, ""},
        Forma{"CartesDocu", "cartes", "docu", "character varying(8)", false, ""},
        Forma{"PedidoUsado", "creditoscliente", "pedidousado", "character varying(8)", false, ""},
        Forma{"AbastecimentoDocu", "abastecimentos", "docu", "character varying(8)", false, ""},
        // A default would make a rate no program wrote read as filled.
        Forma{"PrCofins", "itemped", "vei_vl_pr_cofins", "numeric(18,3)", false, ""},
        Forma{"BcIcmsEfet", "itemped", "vei_vl_bc_icms_efet", "numeric(18,2)", false, ""},
        Forma{"PrIcmsEfet", "itemped", "vei_vl_pr_icms_efet", "numeric(18,4)", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The codes the till numbers its sales with, up to eight digits.
TEST_F(SalesDatabaseTest, ASaleTakesItsCodeFromTheSequenceAsText) {
    // Leaves codi out so that its default supplies it: the first number of the sequence, stored as
    // the text "1" without leading zeros.
    conn_.exec("insert into pedido (idt) values (1)");
    EXPECT_EQ(scalar("select codi from pedido"), "1");
    // setval marks 99999999 as used, so the next sale would get 100000000. Those nine digits do
    // not fit the eight characters of codi, and the insert fails instead of storing a shortened
    // code.
    conn_.exec("select setval('pedido_codi_seq', 99999999)");
    EXPECT_THROW(conn_.exec("insert into pedido (idt) values (2)"), std::exception);
    conn_.exec("insert into pedido (codi) values ('00000002')");
    // The first insert of this code went through, so the refusal can only come from the repeated
    // value.
    EXPECT_THROW(conn_.exec("insert into pedido (codi) values ('00000002')"), std::exception);
    // Nine characters given explicitly are refused just as the overflowing sequence is.
    EXPECT_THROW(conn_.exec("insert into pedido (codi) values ('123456789')"), std::exception);
}

// Every column that holds a sale's code compares with CODI, and a fixed-width one can point
// to it.
TEST_F(SalesDatabaseTest, SaleCodeColumnsJoinTheSale) {
    // Two sales are stored, but only 00000031 is referred to by the other tables, so the join
    // below has a sale it must leave out.
    conn_.exec(
        "insert into pedido (codi) values ('00000031'), ('00000032');"
        "insert into nfce (nfc_cd_pedido) values ('00000031');"
        "insert into sat (sat_ds_pedido) values ('00000031');"
        "insert into cartes (docu) values ('00000031');"
        "insert into creditoscliente (pedidousado) values ('00000031');"
        "insert into formaspagrecebida (pedido) values ('00000031');"
        "insert into itemped (pedido) values ('00000031');"
        "insert into abastecimentos (controle, docu) values (1, '00000031')");
    // Inner joins keep a sale only if each of the seven tables has a row for it, so 00000032 drops
    // out. With one matching row per table the code appears once; a second match anywhere would
    // repeat it in the aggregated text.
    EXPECT_EQ(scalar("select string_agg(p.codi, ',') from pedido p"
                     " join nfce n on n.nfc_cd_pedido = p.codi"
                     " join sat s on s.sat_ds_pedido = p.codi"
                     " join cartes c on c.docu = p.codi"
                     " join creditoscliente k on k.pedidousado = p.codi"
                     " join formaspagrecebida f on f.pedido = p.codi"
                     " join itemped i on i.pedido = p.codi"
                     " join abastecimentos a on a.docu = p.codi"),
              "00000031");
    // The foreign key is a char(8) pointing to a varchar(8). PostgreSQL accepts it only if the two
    // types can be compared and codi is unique.
    conn_.exec("create table ponteiro (codigo char(8) not null references pedido (codi))");
    conn_.exec("insert into ponteiro values ('00000032')");
    // No sale has this code, so the refusal shows that the constraint is really enforced across
    // the two types.
    EXPECT_THROW(conn_.exec("insert into ponteiro values ('00000033')"), std::exception);
}

// The pending-sales statement is a plain union of whole rows: every column must compare.
TEST_F(SalesDatabaseTest, WholeSaleRowsCompareInAUnion) {
    // One row has its JSON texts filled and the other has them null, so the union meets both.
    // PostgreSQL's json type has no equality operator, so a column of that type would make the
    // union itself fail.
    conn_.exec(
        "insert into pedido (codi, ven_js_atendimento_jetoil, ven_js_pro_frotas,"
        " ven_js_validacao_voucher, ven_js_voucher_charrua) values"
        " ('00000041', '{\"a\":1}', '[]', '{}', '{\"b\":2}'), ('00000042', null, null, null, null)");
    // A union drops duplicates by comparing entire rows, with nulls counted as equal. Two rows on
    // each side make four, and 2 remain only if each row is recognised as equal to its copy.
    EXPECT_EQ(scalar("select count(*) from (select * from pedido union select * from pedido) u"),
              "2");
}

}  // namespace
}  // namespace talvery::model::test
