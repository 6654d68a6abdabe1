// The award download: the award, then its term links and redeemable products replaced from the
// same reply; a removed award takes its items, customer settings and both link lists with it.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/premiacao_acumulada_dao.hpp"
#include "model/loyalty/premiacao_prazo_dao.hpp"
#include "model/loyalty/premiacao_produto_resgate_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/referencias.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/loyalty/pedido_registro.hpp"

namespace talvery::sync {

namespace {

using model::TPremiacaoAcumulada;
using model::TPremiacaoAcumuladaDao;
using model::TPremiacaoPrazo;
using model::TPremiacaoPrazoDao;
using model::TPremiacaoProdutoResgate;
using model::TPremiacaoProdutoResgateDao;

constexpr loyalty::PedidoPacote kPedido{"PREMIACAO_ACUMULADA", "CONSULTAR_ITEM",
                                        "PAC_CD_PREMIACAO_ACUMULADA"};
constexpr std::string_view kTabela = "premiacao_acumulada";
constexpr std::string_view kMembroPrazo = "PRAZO";
constexpr std::string_view kMembroResgate = "PRODUTO_RESGATE";
constexpr Aponta kPrazo{"premiacao_prazo", "prp_cd_prazo", "prazos", "idt"};
constexpr Aponta kPremiacaoDoPrazo{"premiacao_prazo", "prp_cd_premiacao_acumulada",
                                   "premiacao_acumulada", "pac_cd_premiacao_acumulada"};

// No data-access class deletes these by their award.
constexpr std::string_view kExcluiItens =
    "delete from premiacao_acumulada_item where pai_cd_premiacao_acumulada = $1";
constexpr std::string_view kExcluiClientes =
    "delete from cliente_premiacao_acumulada where cpa_cd_premiacao_acumulada = $1";

void excluirFilhos(int premiacao) {
    persistence::GenericDaoEngine::executaUpdateInsert(kExcluiItens, {premiacao});
    persistence::GenericDaoEngine::executaUpdateInsert(kExcluiClientes, {premiacao});
    TPremiacaoPrazoDao::LimpaTabela(premiacao);
    TPremiacaoProdutoResgateDao::LimpaTabela(premiacao);
}

// The award's stored rows replaced by the member's, except those whose own identifier is 0 (the
// reply held no such row) and those `manter` refuses. Both lists are keyed by the cloud's
// identifier: a term link or a redeemable product the cloud moved from another award, walked
// later, is taken from it first.
template <class C, class Dao>
void substituiSemZero(const json::Value& retorno, std::string_view membro,
                      persistence::TGenericEntity::Integer C::*chave, int premiacao,
                      const std::function<bool(const C&)>& manter = {}) {
    SubstituiListaPorId<C, Dao>(
        retorno, membro, [premiacao] { Dao::LimpaTabela(premiacao); }, {},
        [&](const C& linha) { return linha.*chave != 0 && (!manter || manter(linha)); });
}

}  // namespace

DownloadStep premiacao_acumulada_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        auto baixa = loyalty::baixaPorPacote<TPremiacaoAcumulada>(
            dmp, kTabela, &TPremiacaoAcumulada::pac_cd_premiacao_acumulada, kPedido);
        baixa.excluir = [](int premiacao) {
            loyalty::excluiComFilhos<TPremiacaoAcumulada, TPremiacaoAcumuladaDao>(
                premiacao, &TPremiacaoAcumulada::pac_cd_premiacao_acumulada, excluirFilhos);
        };
        baixa.filhos = [&dmp](const TPremiacaoAcumulada& premiacao, const RetornoNuvem& lido) {
            const json::Value& retorno = lido.objeto();
            const int chave = premiacao.pac_cd_premiacao_acumulada;
            // A term link that names a term or an award the site does not hold is left out; the
            // award goes in. Both are looked up, so that the log names each one missing.
            Ausentes ausentes(dmp, kTabela, std::to_string(chave));
            substituiSemZero<TPremiacaoPrazo, TPremiacaoPrazoDao>(
                retorno, kMembroPrazo, &TPremiacaoPrazo::prp_cd_premiacao_prazo, chave,
                [&](const TPremiacaoPrazo& prazo) {
                    const bool premiacao =
                        ausentes.presente(kPremiacaoDoPrazo, prazo.prp_cd_premiacao_acumulada);
                    return ausentes.presente(kPrazo, prazo.prp_cd_prazo) && premiacao;
                });
            substituiSemZero<TPremiacaoProdutoResgate, TPremiacaoProdutoResgateDao>(
                retorno, kMembroResgate,
                &TPremiacaoProdutoResgate::ppr_cd_premiacao_produto_resgate, chave);
            ausentes.registra();
        };
        return BaixaRegistro<TPremiacaoAcumulada, TPremiacaoAcumuladaDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
