// The change-detection walk's local queries over the tables of the promotions, coupons and the
// restaurant: each stored digest reads back verbatim, a null one as "1".
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "loyalty_fixture.hpp"
#include "model/sales/comanda.hpp"
#include "model/sales/complementos.hpp"
#include "model/sales/observacoes_preparo.hpp"
#include "service/integration/md5.hpp"

namespace talvery::model::test {
namespace {

using service::TwsTalvery::TTabela;

// Stores the record of key `id` with digest `md5` (empty: none) through the table's class.
using Gravar = std::function<void(int id, const std::string& md5)>;

// One table of the walk: tabela selects the query and gravar fills the table, so both must name
// the same one.
struct DigestCase {
    const char* name;
    TTabela tabela;
    Gravar gravar;
};

class Digests : public LoyaltyDatabaseTest, public ::testing::WithParamInterface<DigestCase> {};

// Writes three records through the entity's class and reads them with the walk's own query, whose
// first column is the key and second the digest. The blank at the end of record 3 would expose any
// trimming, and its length any cut below 35.
TEST_P(Digests, ReadBackVerbatimAndOneForNone) {
    // Upper case, padding and a full 35 characters survive as they came.
    const std::map<int, std::string> enviados = {
        {1, "9E107D9D372BB6826BD81D3542A419D6"}, {2, ""}, {3, "abc 123456789012345678901234567890 "}};
    for (const auto& [id, md5] : enviados) GetParam().gravar(id, md5);

    // Collected by key, so the order of the query's rows does not matter, while a missing or
    // additional key makes the maps differ.
    std::map<int, std::string> lidos;
    const auto r = conn_.exec(service::TwsTalvery::getQryMd5(GetParam().tabela));
    for (int i = 0; i < r.rows(); ++i) lidos[r.getInt32(i, 0)] = r.getText(i, 1);
    // Record 2 went in with an empty digest and is expected as "1"; the other two must equal what
    // was sent.
    EXPECT_EQ(lidos, (std::map<int, std::string>{{1, enviados.at(1)}, {2, "1"}, {3, enviados.at(3)}}));
}

// Builds the writer of one table from a function that fills its entity. Both template arguments
// have to be given: Dao appears in no parameter, and a lambda does not let Entidade be deduced
// through std::function.
template <class Entidade, class Dao>
Gravar gravador(std::function<void(Entidade&, int, const std::string&)> preencher) {
    return [preencher](int id, const std::string& md5) {
        // A new entity for each record, so no field carries over from the one before.
        Entidade e;
        preencher(e, id, md5);
        // A failed assertion leaves only this lambda. The test goes on, and the lost record then
        // shows up in the comparison as well.
        ASSERT_TRUE(Dao::incluir(e, false));
    };
}

// Each filler sets the key, the digest and some further fields of its entity. The case name
// becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, Digests,
    ::testing::Values(
        DigestCase{"CMD", TTabela::CMD,
                   gravador<TComanda, TComandaDao>([](TComanda& e, int id, const std::string& m) {
                       e.cmd_cd_comanda = id;
                       e.cmd_cd_referencia = id;
                       e.cmd_ds_md5 = m;
                   })},
        DigestCase{"COM", TTabela::COM,
                   gravador<TComplementos, TComplementosDao>(
                       [](TComplementos& e, int id, const std::string& m) {
                           e.cpm_cd_complemento = id;
                           // Gives C00001, C00002 and C00003: a different reference for each
                           // record, as for the observations below.
                           e.cpm_ds_referencia = "C0000" + std::to_string(id);
                           e.cpm_ds_complemento = "Bacon";
                           e.cpm_cd_produto = 10;
                           e.cpm_ds_md5 = m;
                       })},
        DigestCase{"OBS", TTabela::OBS,
                   gravador<TObservacoesPreparo, TObservacoesPreparoDao>(
                       [](TObservacoesPreparo& e, int id, const std::string& m) {
                           e.obp_cd_observacao = id;
                           e.obp_ds_referencia = "O0000" + std::to_string(id);
                           e.obp_ds_observacao = "Sem cebola";
                           e.obp_ds_md5 = m;
                       })},
        DigestCase{"CUD", TTabela::CUD,
                   gravador<TCupomDesconto, TCupomDescontoDao>(
                       [](TCupomDesconto& e, int id, const std::string& m) {
                           e.cud_cd_cupom_desconto = id;
                           e.cud_ds_descricao = "Cupom";
                           e.cud_ds_md5 = m;
                       })},
        DigestCase{"PRM", TTabela::PRM,
                   gravador<TPromocao, TPromocaoDao>([](TPromocao& e, int id, const std::string& m) {
                       // Only key and digest vary here; the three promotions share type, title and
                       // description.
                       e.prm_cd_promocao = id;
                       e.prm_fl_tipo = "L";
                       e.prm_ds_titulo = "Promo";
                       e.prm_ds_descricao = "Promo";
                       e.prm_ds_md5 = m;
                   })}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
