// A payment term and its child lists written in the order the term download relies on, each
// operation inside one local transaction: an update replaces every list, and a failed update
// leaves the term as it was.
#include <gtest/gtest.h>

#include <string>

#include "framework/persistence/utils_list.hpp"
#include "model/prices/prazo_administradora_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/prices/prazo_programado_dao.hpp"
#include "model/prices/vinculo_prazo_produto_grupo_dao.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// One reply of the term download: the term record and the members of its lists.
struct Resposta {
    // The term is an object inside OBJ, while the three lists are plain JSON arrays, the shape
    // that loadFromDataJson is given here.
    std::string termo;
    std::string programado;
    std::string vinculos;
    std::string administradoras;
};

// Fixture that plays the download's insert and update against the test connection and reads the
// result back as one line of text.
class DownloadOrder : public PricesDatabaseTest {
  protected:
    // Writes the term first and then its lists. The schedule and administrator rows get their term
    // from the code passed in, but each product-group link must carry its own vpg_cd_prazo, since
    // inclurLista takes no term.
    void incluir(const Resposta& r) {
        db::Transaction tx(conn_);
        const TPrazo termo(r.termo);
        TPrazoDao::incluir(termo, false);
        TPrazoProgramadoDao::inclurListaEmPrazo(
            termo.pra_ds_referencia, TUtilsList<TPrazoProgramado>::loadFromDataJson(r.programado));
        TVinculoPrazoProdutoGrupoDao::inclurLista(
            TUtilsList<TVinculoPrazoProdutoGrupo>::loadFromDataJson(r.vinculos));
        TPrazoAdministradoraDao::inclurListaEmPrazo(
            termo.pra_ds_referencia,
            TUtilsList<TPrazoAdministradora>::loadFromDataJson(r.administradoras));
        tx.commit();
    }

    // Updates the term row, then clears and refills the lists. Each list must be cleared before
    // its own insert, or the delete would take the new rows along with the old ones.
    void alterar(const Resposta& r) {
        db::Transaction tx(conn_);
        const TPrazo termo(r.termo);
        TPrazoDao::alterar(termo, false);
        // Links are found by the numeric identifier, the other two lists by the reference code, so
        // an update record has to carry both pra_cd_prazo and pra_ds_referencia.
        TVinculoPrazoProdutoGrupoDao::excluirListaPorPrazo(termo.pra_cd_prazo);
        TPrazoProgramadoDao::excluirListaPorPrazo(termo.pra_ds_referencia);
        TPrazoProgramadoDao::inclurListaEmPrazo(
            termo.pra_ds_referencia, TUtilsList<TPrazoProgramado>::loadFromDataJson(r.programado));
        TVinculoPrazoProdutoGrupoDao::inclurLista(
            TUtilsList<TVinculoPrazoProdutoGrupo>::loadFromDataJson(r.vinculos));
        // The administrators come last, so a failure here happens when the term, schedule and
        // links have already been changed inside the transaction.
        TPrazoAdministradoraDao::excluirListaPorPrazo(termo.pra_ds_referencia);
        TPrazoAdministradoraDao::inclurListaEmPrazo(
            termo.pra_ds_referencia,
            TUtilsList<TPrazoAdministradora>::loadFromDataJson(r.administradoras));
        // An exception above skips the commit, and the transaction is then undone as tx goes out
        // of scope.
        tx.commit();
    }

    // The term's row and lists in one text, to compare states.
    std::string estado() {
        // Looks only at term 1 with code 001. Each part falls back to a dash, because one null
        // would make the whole text null; with nothing stored the result is "- prog=- vpg=-
        // adm=-".
        return valor("select coalesce((select codpra || ':' || nompra from prazos where idt = 1), "
                     "'-') || ' prog=' || coalesce((select string_agg(sequen::text || '/' || "
                     "vence, ',' order by sequen) from subprazo where codpra = '001'), '-') || "
                     "' vpg=' || coalesce((select string_agg(vpg_cd_vinculo_produto_grupo::text, "
                     "',' order by 1) from vinculo_prazo_produto_grupo where vpg_cd_prazo = 1), "
                     "'-') || ' adm=' || coalesce((select string_agg(pad_cd_administradora::text, "
                     "',' order by 1) from prazo_administradora where pad_cd_prazo = '001'), '-')");
    }
};

// Two rows in each list, so that a replacement by a shorter list shows whether old rows were left
// behind.
const Resposta kPrimeira{
    R"({"OBJ":{"pra_cd_prazo":1,"pra_ds_referencia":"001","pra_ds_prazo":"30 DIAS",)"
    R"("pra_fl_tipo":"N"}})",
    R"([{"prp_cd_prazo_programado":1,"prp_cd_vence":"10"},)"
    R"({"prp_cd_prazo_programado":2,"prp_cd_vence":"25"}])",
    R"([{"vpg_cd_vinculo_produto_grupo":10,"vpg_cd_produto_grupo":3,"vpg_cd_prazo":1},)"
    R"({"vpg_cd_vinculo_produto_grupo":11,"vpg_cd_produto_grupo":4,"vpg_cd_prazo":1}])",
    R"([{"pad_cd_administradora":"12"},{"pad_cd_administradora":"13"}])"};

// Same term with one row per list, and none of the row keys or administrator codes occurs in the
// first reply. A leftover row would therefore show up in estado beside the new one.
const Resposta kSegunda{
    R"({"OBJ":{"pra_cd_prazo":1,"pra_ds_referencia":"001","pra_ds_prazo":"28 DIAS"}})",
    R"([{"prp_cd_prazo_programado":5,"prp_cd_vence":"28"}])",
    R"([{"vpg_cd_vinculo_produto_grupo":12,"vpg_cd_produto_grupo":3,"vpg_cd_prazo":1}])",
    R"([{"pad_cd_administradora":"14"}])"};

TEST_F(DownloadOrder, AnUpdateLeavesExactlyTheSecondLists) {
    incluir(kPrimeira);
    EXPECT_EQ(estado(), "001:30 DIAS prog=1/10,2/25 vpg=10,11 adm=12,13");

    alterar(kSegunda);
    EXPECT_EQ(estado(), "001:28 DIAS prog=5/28 vpg=12 adm=14");
}

TEST_F(DownloadOrder, AFailedUpdateIsRolledBackWhole) {
    incluir(kPrimeira);
    const std::string antes = estado();

    Resposta falha = kSegunda;
    // "1a" is not an integer, so the administrator insert fails after everything before it has
    // succeeded.
    falha.administradoras = R"([{"pad_cd_administradora":"1a"}])";
    EXPECT_ANY_THROW(alterar(falha));

    // Checked before the state is read: with the transaction still open, the query would run
    // inside it and prove nothing about what was kept.
    EXPECT_FALSE(conn_.inTransaction());
    EXPECT_EQ(estado(), antes);
}

}  // namespace
}  // namespace talvery::model::test
