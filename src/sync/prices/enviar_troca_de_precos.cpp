// The upload of locally scheduled price changes, group by group.
#include "sync/prices/enviar_troca_de_precos.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "framework/persistence/generic_dao.hpp"
#include "json/json.hpp"
#include "model/prices/altera_preco.hpp"
#include "model/prices/altera_preco_produto.hpp"
#include "sync/common/aceite.hpp"
#include "sync/prices/do_site.hpp"
#include "sync/prices/turno_programado.hpp"

namespace talvery::sync {

namespace {

using persistence::GenericDaoEngine;
using persistence::SqlParam;
using persistence::SqlParams;

constexpr std::string_view kRotina = "ALTERA_PRECO";
constexpr std::string_view kFuncao = "INCLUIR";
constexpr std::string_view kTipoProduto = "C";
constexpr std::string_view kTipoLocalPrevisto = "A";
constexpr std::string_view kTipoNuvemPrevisto = "P";

// The groups in the order their first row was recorded, so that runs repeat. The price-change
// download leaves these rows alone by the same rule.
const std::string kSqlGrupos =
    "select data_prevista, hora_prevista, tipo_previsao, situ, turno from preco_programado"
    " where " +
    std::string(kTrocaNovaDoSite) +
    " group by data_prevista, hora_prevista, tipo_previsao, situ, turno order by min(controle)";
// The group's rows with their key and the columns that put them in the group, for the marks.
const std::string kSqlProdutos =
    "select p.idt, p.valvenda, pp.preco_previsto, p.nompro, pp.codpro, pp.app_vl_tabela_preco,"
    " pp.app_vl_tabela_preco_anterior, pp.app_vl_preco_venda_c, pp.app_vl_preco_venda_anterior_c,"
    " pp.controle, pp.data_prevista, pp.hora_prevista, pp.tipo_previsao, pp.situ, pp.turno,"
    " pp.idt as pp_idt"
    " from preco_programado pp inner join produtos p on p.codpro = pp.codpro where ";
// Each row sent takes the cloud's identifier only as it was read: a row changed or added to the
// group on its way keeps none and goes up next as it then stands.
constexpr std::string_view kSqlIdentifica =
    "update preco_programado set idt = $1 where controle = $2";

// The rows of one group: its values as bound parameters numbered from `primeiro` on. A shift
// that is null or empty is matched as null.
struct Grupo {
    std::string condicao;
    SqlParams valores;
};

Grupo grupoDe(const db::Result& r, int row, int primeiro) {
    Grupo g{"(pp.idt is null or pp.idt = 0)", {}};
    const auto compara = [&](std::string_view coluna, SqlParam valor) {
        g.condicao += " and pp." + std::string(coluna) + " = $" +
                      std::to_string(primeiro + static_cast<int>(g.valores.size()));
        g.valores.push_back(std::move(valor));
    };
    for (const char* coluna : {"data_prevista", "hora_prevista", "tipo_previsao", "situ"}) {
        const int col = r.column(coluna);
        compara(coluna, r.isNull(row, col) ? SqlParam() : SqlParam(r.getText(row, col)));
    }
    const std::string turno = r.getText(row, r.column("turno"));
    if (turno.empty()) {
        g.condicao += " and pp.turno is null";
    } else {
        compara("turno", SqlParam(turno));
    }
    return g;
}

json::Value cabecalho(const db::Result& r, int row, double agora) {
    model::TAlteraPreco h;
    h.alp_fl_tipo_produto = kTipoProduto;
    h.alp_fl_realizado = r.getText(row, r.column("situ"));
    const std::string tipo = r.getText(row, r.column("tipo_previsao"));
    h.alp_fl_tipo_alteracao = tipo == kTipoLocalPrevisto ? std::string(kTipoNuvemPrevisto) : tipo;
    h.alp_dt_alteracao = r.getDateTime(row, r.column("data_prevista"));
    h.alp_tm_alteracao = r.getTime(row, r.column("hora_prevista"));
    h.alp_ts_evento = TDateTime(agora);
    if (const auto turno = TurnoParaNuvem(r.getText(row, r.column("turno")))) {
        h.alp_cd_turno = *turno;
    }
    return h.AsJsonObject(false, false);
}

json::Value produto(const persistence::Query& q) {
    model::TAlteraPrecoProduto p;
    p.app_cd_produto = q.asInteger("idt");
    p.app_vl_preco_anterior = q.asFloat("valvenda");
    p.app_vl_preco = q.asFloat("preco_previsto");
    p.app_vl_tabela_preco = q.asFloat("app_vl_tabela_preco");
    p.app_vl_tabela_preco_anterior = q.asFloat("app_vl_tabela_preco_anterior");
    p.app_vl_preco_venda_c = q.asFloat("app_vl_preco_venda_c");
    p.app_vl_preco_venda_anterior_c = q.asFloat("app_vl_preco_venda_anterior_c");
    return p.AsJsonObject(false, false);
}

void enviaGrupo(service::Tdmp& dmp, const db::Result& grupos, int row, double agora) {
    const Grupo selecao = grupoDe(grupos, row, 1);
    persistence::Query produtos = GenericDaoEngine::executaSql(
        kSqlProdutos + selecao.condicao + " order by pp.controle", selecao.valores);
    // None of the group's products is known here: there is nothing the cloud could price.
    if (produtos.isEmpty()) return;
    json::Value pacote = json::Value::array();
    pacote.push(cabecalho(grupos, row, agora));
    for (; !produtos.eof(); produtos.next()) pacote.push(produto(produtos));
    const RespostaEnvio envio = EnviaAceito(dmp, kRotina, kFuncao, std::move(pacote));
    if (!envio) return;
    const model::TAlteraPreco resposta{std::string_view(envio.retorno.texto)};
    if (resposta.alp_cd_altera_preco <= 0) {
        dmp.logRetorno(
            "Troca de preço sem identificador na resposta da nuvem; fica para o próximo envio.");
        return;
    }
    const LinhasLidas lidas(dmp, produtos.result(), "preco_programado", {},
                            std::string(kTrocaNovaDoSite));
    for (int linha = 0; linha < produtos.recordCount(); ++linha) {
        ConfirmaComoLido(dmp, kSqlIdentifica,
                         {SqlParam(resposta.alp_cd_altera_preco),
                          ChaveLida(produtos.result(), linha, "controle")},
                         lidas, linha);
    }
}

}  // namespace

Step EnviarTrocaDePrecos(service::Tdmp& dmp, RelogioPreco agora) {
    return [&dmp, agora = std::move(agora)] {
        dmp.logRetorno("Enviar Troca De Precos");
        const persistence::Query grupos = GenericDaoEngine::executaSql(kSqlGrupos, {});
        for (int row = 0; row < grupos.recordCount(); ++row) {
            enviaGrupo(dmp, grupos.result(), row, agora());
        }
    };
}

}  // namespace talvery::sync
