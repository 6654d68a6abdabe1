// The five downloads of product master data (stock locations, groups, product locations and
// their items, suppliers) as one table against PostgreSQL and the stand-in: what each operation
// leaves in its tables, what it asked and what it logged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sync/common/step_fixture.hpp"
#include "sync/products/consulta_fornecedor.hpp"
#include "sync/products/consultar_produto_localizacao.hpp"
#include "sync/products/consultar_produto_localizacao_item.hpp"
#include "sync/products/estoque_consultar_item.hpp"
#include "sync/products/grupo_consultar_item.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

using FazPasso = DownloadStep (*)(service::Tdmp&);

// What a site holds before each case: two groups with sub-groups, two locations with items, a
// supplier, a stock location.
constexpr const char* kGuardados = R"sql(
insert into grupos (idt, codi, grupo, pgr_ds_md5) values (12, 34, 'Bebidas', 'g12'), (13, 35, 'Frios', 'g13');
insert into produto_sub_grupo (psg_cd_produto_sub_grupo, psg_cd_produto_grupo, psg_ds_produto_sub_grupo)
  values (1, 12, 'Sucos'), (2, 12, 'Aguas'), (3, 13, 'Queijos');
insert into produto_localizacao (plo_cd_localizacao, plo_cd_unidade_negocio, plo_ds_localizacao, plo_ds_md5)
  values (5, 1, 'Gondola', 'l5'), (6, 1, 'Vitrine', 'l6');
insert into produto_localizacao_item (pli_cd_localizacao_item, pli_cd_localizacao, pli_cd_produto, pli_ds_md5)
  values (51, 5, 101, 'i51'), (52, 5, 102, 'i52'), (61, 6, 101, 'i61');
insert into fornecedor (for_cd_fornecedor, for_ds_referencia, for_ds_cnpj_cpf, for_ds_fantasia, for_ds_md5)
  values (9, '000009', '11222333000181', 'Velho', 'f9');
insert into estoque (est_cd_estoque, est_ds_estoque, est_fl_principal, idt, est_ds_md5)
  values (3, 'Loja', 'N', 3, 'e3');
)sql";

// One row of the table: the step to run, the operation on one id, the reply prepared for it and
// the state expected afterwards. All text members point at string literals, so copying a row is
// cheap and leaves nothing to free.
struct CasoCadastro {
    const char* nome;
    // A function that builds the step from the data module. The test calls it first and then calls
    // the step it returns with the id and the operation, which lets five different downloads share
    // one test body.
    FazPasso passo;
    int id;
    // Also decides what is checked: a delete must send no request, and its packet log is not
    // looked at.
    Tmd5 tipo;
    const char* metodo;  // the request the step makes, and the stand-in's reply to it
    const char* caminho;
    // For a delete this is a bare {} that is never fetched, since the step works from the id
    // alone.
    const char* resposta;
    // Must give a single text value, because it is compared whole with esperado. Rows are
    // therefore joined in a fixed order.
    const char* consulta;  // one text summing up the tables afterwards
    const char* esperado;
    // Where it is given, the line must appear exactly once, so a step that logs it twice fails as
    // well.
    const char* logado;  // a line the step must have logged ("" for none)
    // Has no effect on a delete, where the packet log is not checked.
    bool logaPacote;     // whether the packet call logs its packet and reply
};

// GoogleTest finds this by its name and the argument's namespace, and prints the case name in its
// messages. Without it the struct would be shown as raw bytes.
void PrintTo(const CasoCadastro& c, std::ostream* os) { *os << c.nome; }

class Cadastros : public StepTest, public ::testing::WithParamInterface<CasoCadastro> {};

// Stores the same rows before each case, runs one step against one prepared reply, then compares
// the tables, the number of requests, the log and the error reports. As the neighbouring rows are
// stored too, a statement that reaches beyond the given id changes the expected text.
TEST_P(Cadastros, WriteTheRecordAsTheOperationSays) {
    const CasoCadastro& c = GetParam();
    conn_.exec(kGuardados);
    // The method is part of the route: stock locations are fetched by GET with the id in the path,
    // the other four downloads by POST to a fixed path.
    standin_.route(c.metodo, c.caminho, Reply::json(c.resposta));

    EXPECT_TRUE(c.passo(h_.dmp)(c.id, c.tipo));

    EXPECT_EQ(valor(c.consulta), c.esperado);
    // A delete that asked the cloud first would fail here even if it left the tables right. The
    // other operations ask exactly once.
    EXPECT_EQ(standin_.count(c.metodo, c.caminho), c.tipo == Tmd5::_DELETE ? 0u : 1u);
    if (*c.logado) {
        EXPECT_EQ(contaLog(c.logado), 1u);
    }
    if (c.tipo != Tmd5::_DELETE) {
        // With false the count must be 0, so a step that starts logging its packet fails just as
        // one that stops doing so.
        EXPECT_EQ(contaLog("Envia Pacote"), c.logaPacote ? 1u : 0u);
    }
    // Holds for the cases that write nothing too: a group without a reference or an id that is not
    // stored is no error to report.
    EXPECT_EQ(relatosDeErro(), 0u);
}

// Groups are split by semicolons, their sub-groups by commas. For a group without sub-groups the
// inner string_agg is null, and concat_ws drops a null together with its separator, so group 12
// ends at its hash: 12:34:Bebidas frias:g12b. The outer string_agg has no order of its own and
// takes the rows as the inner select sorts them.
constexpr const char* kGrupos =
    "select string_agg(g, ';') from (select concat_ws(':', g.idt, g.codi, g.grupo, g.pgr_ds_md5,"
    " (select string_agg(s.psg_cd_produto_sub_grupo || '=' || s.psg_ds_produto_sub_grupo, ','"
    " order by s.psg_cd_produto_sub_grupo) from produto_sub_grupo s where s.psg_cd_produto_grupo = "
    "g.idt)) as g"
    " from grupos g order by g.idt) x";
// Locations come before the semicolon as id=name, items after it as item@location, so 61@6 is item
// 61 in location 6. Joining with || gives null if either side is null, so this works only while
// both tables keep at least one row, as they do in each case that uses it.
constexpr const char* kLocais =
    "select (select string_agg(plo_cd_localizacao || '=' || plo_ds_localizacao, ','"
    " order by plo_cd_localizacao) from produto_localizacao) || ';' || (select"
    " string_agg(pli_cd_localizacao_item || '@' || pli_cd_localizacao, ','"
    " order by pli_cd_localizacao_item) from produto_localizacao_item)";
// The hash stands beside the name, so an update that wrote only one of the two would show.
constexpr const char* kFornecedores =
    "select string_agg(for_cd_fornecedor || '=' || for_ds_fantasia || ':' || for_ds_md5, ','"
    " order by for_cd_fornecedor) from fornecedor";
// Over an empty table string_agg gives null, not an empty text. The case that deletes the only
// stored stock location counts rows instead.
constexpr const char* kEstoques =
    "select string_agg(concat_ws(':', est_cd_estoque, est_ds_estoque, est_fl_principal, idt,"
    " est_ds_md5), ',' order by est_cd_estoque) from estoque";

// The stock cases turn a true est_bt_principal into S and a false one into N.
// GroupWithoutReferenceWritesNothing asks and logs as usual, yet leaves group 12 and both its
// sub-groups as they were. GroupUpdateWithEmptySubGroups sends SUB_GRUPO as an object with an
// empty OBJ instead of an array, and Sucos and Aguas must go. SupplierInsertedOverItsKey inserts
// id 9, which is already stored, and must end with one row holding the new values.
// LocationDeletedWithEveryItem removes items 51 and 52 with location 5 and keeps 61, though it
// holds the same product as 51.
INSTANTIATE_TEST_SUITE_P(
    Casos, Cadastros,
    ::testing::Values(
        CasoCadastro{"StockLocationMainFromTheBoolean", &estoque_consultar_item, 4, Tmd5::_INSERT,
                     "GET", "ESTOQUE/4/PDV",
                     R"({"RET":0,"OBJ":{"est_cd_estoque":4,"est_ds_estoque":"Deposito",)"
                     R"("est_bt_principal":true,"est_ds_md5":"e4"}})",
                     kEstoques, "3:Loja:N:3:e3,4:Deposito:S:4:e4", "", false},
        CasoCadastro{"StockLocationUpdated", &estoque_consultar_item, 3, Tmd5::_UPDATE, "GET",
                     "ESTOQUE/3/PDV",
                     R"({"RET":0,"OBJ":{"est_cd_estoque":3,"est_ds_estoque":"Loja 2",)"
                     R"("est_bt_principal":false,"est_ds_md5":"e3b"}})",
                     kEstoques, "3:Loja 2:N:3:e3b", "", false},
        CasoCadastro{"StockLocationDeleted", &estoque_consultar_item, 3, Tmd5::_DELETE, "GET",
                     "ESTOQUE/3/PDV", "{}", "select count(*) from estoque", "0", "", false},
        CasoCadastro{"GroupInsertedWithItsSubGroups", &grupo_consultar_item, 14, Tmd5::_INSERT,
                     "POST", "PRODUTO_GRUPO/CONSULTAR_PDV",
                     R"({"RET":0,"OBJ":{"pgr_cd_produto_grupo":14,"pgr_ds_referencia":"36",)"
                     R"("pgr_ds_produto_grupo":"Limpeza","pgr_ds_md5":"g14"},)"
                     R"("SUB_GRUPO":[{"psg_cd_produto_sub_grupo":4,"psg_cd_produto_grupo":14,)"
                     R"("psg_ds_produto_sub_grupo":"Sabao"}]})",
                     kGrupos,
                     "12:34:Bebidas:g12:1=Sucos,2=Aguas;13:35:Frios:g13:3=Queijos;"
                     "14:36:Limpeza:g14:4=Sabao",
                     "grupo_consultar_item: {\"PGR_CD_PRODUTO_GRUPO\":14}", true},
        CasoCadastro{"GroupWithoutReferenceWritesNothing", &grupo_consultar_item, 12, Tmd5::_UPDATE,
                     "POST", "PRODUTO_GRUPO/CONSULTAR_PDV",
                     R"({"RET":0,"OBJ":{"pgr_cd_produto_grupo":12,"pgr_ds_referencia":"",)"
                     R"("pgr_ds_produto_grupo":"Outro","pgr_ds_md5":"g12b"},"SUB_GRUPO":[]})",
                     kGrupos, "12:34:Bebidas:g12:1=Sucos,2=Aguas;13:35:Frios:g13:3=Queijos",
                     "grupo_consultar_item: {\"PGR_CD_PRODUTO_GRUPO\":12}", true},
        CasoCadastro{"GroupUpdateWithEmptySubGroups", &grupo_consultar_item, 12, Tmd5::_UPDATE,
                     "POST", "PRODUTO_GRUPO/CONSULTAR_PDV",
                     R"({"RET":0,"OBJ":{"pgr_cd_produto_grupo":12,"pgr_ds_referencia":"34",)"
                     R"("pgr_ds_produto_grupo":"Bebidas frias","pgr_ds_md5":"g12b"},)"
                     R"("SUB_GRUPO":{"RET":0,"OBJ":[]}})",
                     kGrupos, "12:34:Bebidas frias:g12b;13:35:Frios:g13:3=Queijos", "", true},
        CasoCadastro{"GroupDeletedWithItsSubGroups", &grupo_consultar_item, 12, Tmd5::_DELETE,
                     "POST", "PRODUTO_GRUPO/CONSULTAR_PDV", "{}", kGrupos,
                     "13:35:Frios:g13:3=Queijos", "", false},
        CasoCadastro{"LocationDeletedWithEveryItem", &consultar_produto_localizacao, 5,
                     Tmd5::_DELETE, "POST", "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO", "{}",
                     kLocais, "6=Vitrine;61@6", "", false},
        CasoCadastro{"LocationUpdatedItemsUntouched", &consultar_produto_localizacao, 5,
                     Tmd5::_UPDATE, "POST", "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO",
                     R"({"RET":0,"OBJ":{"plo_cd_localizacao":5,"plo_cd_unidade_negocio":1,)"
                     R"("plo_ds_localizacao":"Gondola 2","plo_ds_md5":"l5b"}})",
                     kLocais, "5=Gondola 2,6=Vitrine;51@5,52@5,61@6", "", false},
        CasoCadastro{"LocationItemInserted", &consultar_produto_localizacao_item, 62, Tmd5::_INSERT,
                     "POST", "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO_ITEM",
                     R"({"RET":0,"OBJ":{"pli_cd_localizacao_item":62,"pli_cd_localizacao":6,)"
                     R"("pli_cd_produto":103,"pli_ds_md5":"i62"}})",
                     kLocais, "5=Gondola,6=Vitrine;51@5,52@5,61@6,62@6", "", false},
        CasoCadastro{"LocationItemDeleted", &consultar_produto_localizacao_item, 52, Tmd5::_DELETE,
                     "POST", "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO_ITEM", "{}", kLocais,
                     "5=Gondola,6=Vitrine;51@5,61@6", "", false},
        CasoCadastro{"MissingLocationDeletesNothing", &consultar_produto_localizacao, 8,
                     Tmd5::_DELETE, "POST", "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO", "{}",
                     kLocais, "5=Gondola,6=Vitrine;51@5,52@5,61@6", "", false},
        CasoCadastro{"SupplierInsertedOverItsKey", &consulta_fornecedor, 9, Tmd5::_INSERT, "POST",
                     "FORNECEDOR/CONSULTAR",
                     R"({"RET":0,"OBJ":{"for_cd_fornecedor":9,"for_ds_referencia":"000009",)"
                     R"("for_ds_cnpj_cpf":"11222333000181","for_ds_fantasia":"Novo",)"
                     R"("for_ds_md5":"f9b"}})",
                     kFornecedores, "9=Novo:f9b", "Fornecedor - Retorno: ", true},
        CasoCadastro{"SupplierUpdated", &consulta_fornecedor, 9, Tmd5::_UPDATE, "POST",
                     "FORNECEDOR/CONSULTAR",
                     R"({"RET":0,"OBJ":{"for_cd_fornecedor":9,"for_ds_referencia":"000009",)"
                     R"("for_ds_cnpj_cpf":"11222333000181","for_ds_fantasia":"Outro",)"
                     R"("for_ds_md5":"f9c"}})",
                     kFornecedores, "9=Outro:f9c", "Fornecedor - Retorno: ", true},
        CasoCadastro{"MissingSupplierDeletesNothing", &consulta_fornecedor, 10, Tmd5::_DELETE,
                     "POST", "FORNECEDOR/CONSULTAR", "{}", kFornecedores, "9=Velho:f9", "", false}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
