// Product lookups; the codes searched for travel as bound parameters.
#include "model/products/produto_dao.hpp"

#include <string>

#include "framework/persistence/local_context.hpp"
#include "framework/persistence/utils_sql.hpp"

namespace talvery::model {

namespace {

// Looks up products by local code and sums the local sales quantities that still carry no cloud
// sale identifier. The statements are put together from the fragments below, so the parameter
// numbers inside a fragment and the order in which a method binds its values must agree. The
// quantity methods share one sum and one filter, which keeps a location's figure consistent with
// the total over all locations.
constexpr std::string_view kQuantidade =
    " select sum(   case when coalesce( TVenda.ven_fl_cancelada, '') = 'X' then "
    "TVendaItem.vei_vl_quantidade        when coalesce( TVenda.ven_fl_cancelada, '') = ''  then "
    "TVendaItem.vei_vl_quantidade * -1   else 0   end) as Quantidade";
// The stored code under the key $2, beside the sum: the inner TProduto is its own row.
constexpr std::string_view kCodigoArmazenado =
    ", ( select TProduto.pro_ds_referencia from TProduto where TProduto.pro_cd_produto = $2 ) "
    "as Armazenado";
// The left join keeps sales that have no TNfce row, and the null test lets them pass: for them the
// status comparison alone yields null, which would drop them. A null ven_cd_venda is read as 0 and
// so counts as unsent.
constexpr std::string_view kItensNaoProcessados =
    " from TVendaItem inner join "
    "TVenda   on TVendaItem.ven_ds_referencia = pedido.codi inner join TProduto on "
    "TVendaItem.pro_ds_referencia = TProduto.pro_ds_referencia left outer join TNfce on "
    "TNfce.nfc_ds_pedido = TVenda.ven_ds_referencia  where TVendaItem.pro_ds_referencia = $1 "
    "and coalesce ( TVenda.ven_cd_venda , 0 ) = 0 and pedido.ven_fl_pedido_finalizado = 'S' "
    "and ( TNfce.nfc_fl_status <> 'I' or TNfce.nfc_fl_status is null ) and ven_ds_modelo <> "
    "'55' ";
constexpr std::string_view kComProduto =
    "SELECT TProduto.pro_ds_referencia FROM TProduto WHERE TProduto.pro_ds_referencia = any($1)"
    " AND TProduto.pro_cd_produto > 0";
// Here $2 is the stock location, while in kCodigoArmazenado it is the product key, so the two
// fragments cannot share a statement as they stand.
constexpr std::string_view kPorEstoque = " and TVendaItem.vei_cd_estoque = $2";

}  // namespace

std::unique_ptr<TProduto> TProdutoDao::ReadReferencia(std::string_view pProDsReferencia) {
    return ReadObject(" SELECT *  FROM TProduto  WHERE TProduto.pro_ds_referencia =  $1",
                      {std::string(pProDsReferencia)});
}

std::unordered_set<std::string> TProdutoDao::ComProduto(const std::vector<std::string>& codigos) {
    std::unordered_set<std::string> encontrados;
    if (codigos.empty()) return encontrados;
    const persistence::SqlParams params{persistence::SqlParam::array(codigos)};
    // The text is converted and rendered only while logging is on; the query below runs either
    // way.
    if (persistence::LocalContext::logging()) {
        persistence::LocalContext::log(persistence::renderForLog(
            persistence::UtilsSQL::ConverteClasseToSQL(kComProduto, false), params));
    }
    for (persistence::Query q = executaSql(kComProduto, params); !q.eof(); q.next()) {
        encontrados.insert(q.result().getText(q.row(), 0));
    }
    return encontrados;
}

// A live sale of 5 and a cancelled one of 2 give -5 + 2 = -3, a figure to be added to a balance,
// not subtracted.
double TProdutoDao::QuantidadeNaoProcessada(std::string_view pProDsReferencia,
                                            TProduto::Integer piCodigoEstoque) {
    persistence::SqlParams params{std::string(pProDsReferencia)};
    std::string sql = std::string(kQuantidade) + std::string(kItensNaoProcessados);
    // The condition and its value are added together, so $2 is in the text exactly when a second
    // value is bound.
    if (piCodigoEstoque > 0) {
        sql += kPorEstoque;
        params.emplace_back(piCodigoEstoque);
    }
    const persistence::Query q = executaSql(sql, params);
    // A sum without grouping returns one row even when no item matches, with null in it, so
    // testing for the end of the rows is not enough.
    if (q.eof() || q.result().isNull(q.row(), 0)) return 0;
    return q.result().getDouble(q.row(), 0);
}

double NaoProcessadaPorEstoque::em(TProduto::Integer piCodigoEstoque) const {
    // With -5 at location 3 and a total of -7, em(3) gives -5, em(9) gives 0 and em(0) gives -7.
    if (piCodigoEstoque <= 0) return total;
    const auto it = porEstoque.find(piCodigoEstoque);
    return it == porEstoque.end() ? 0 : it->second;
}

NaoProcessadaPorEstoque TProdutoDao::QuantidadesNaoProcessadas(std::string_view pProDsReferencia) {
    const std::string sql = std::string(kQuantidade) + ", TVendaItem.vei_cd_estoque as Estoque" +
                            std::string(kItensNaoProcessados) +
                            " group by TVendaItem.vei_cd_estoque";
    NaoProcessadaPorEstoque r;
    for (persistence::Query q = executaSql(sql, {std::string(pProDsReferencia)}); !q.eof();
         q.next()) {
        const db::Result& linha = q.result();
        // A group whose quantities are all null has a null sum and adds neither to the total nor
        // to a location.
        if (linha.isNull(q.row(), 0)) continue;
        const double quantidade = linha.getDouble(q.row(), 0);
        r.total += quantidade;
        // Items without a location count only in the total, as a location's own sum leaves
        // them out.
        if (!linha.isNull(q.row(), 1)) r.porEstoque[linha.getInt32(q.row(), 1)] += quantidade;
    }
    return r;
}

CodigoENaoProcessada TProdutoDao::CodigoEQuantidadeNaoProcessada(
    TProduto::Integer pIdt, std::string_view pProDsReferencia) {
    const std::string sql = std::string(kQuantidade) + std::string(kCodigoArmazenado) +
                            std::string(kItensNaoProcessados);
    // The binding order is the reverse of the signature: the local code is $1 and the key is $2.
    // The ungrouped sum returns its row even without items, so the stored code still arrives for a
    // product with no unsent sales.
    const persistence::Query q = executaSql(sql, {std::string(pProDsReferencia), pIdt});
    CodigoENaoProcessada r;
    if (q.eof()) return r;
    const db::Result& linha = q.result();
    if (!linha.isNull(q.row(), 0)) r.naoProcessada = linha.getDouble(q.row(), 0);
    if (!linha.isNull(q.row(), 1)) r.armazenado = linha.getText(q.row(), 1);
    return r;
}

}  // namespace talvery::model
