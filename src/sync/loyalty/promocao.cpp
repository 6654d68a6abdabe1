// The promotion download: the promotion by its REST resource, then its items and its benefits
// replaced, in that order, from the same reply under the promotion's code.
#include "model/loyalty/promocao.hpp"

#include <string>
#include <string_view>

#include "model/loyalty/promocao_beneficio_dao.hpp"
#include "model/loyalty/promocao_item_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/loyalty/pedido_registro.hpp"

namespace talvery::sync {

namespace {

using model::TPromocao;
using model::TPromocaoBeneficio;
using model::TPromocaoBeneficioDao;
using model::TPromocaoDao;
using model::TPromocaoItem;
using model::TPromocaoItemDao;

// Downloads one promotion by filling a Baixa record with callbacks and handing it to BaixaRegistro
// together with the id and the change type. The fetch returns the raw reply text, and the child
// callback takes both lists out of that same reply once it is read. Items and benefits hang on
// prm_cd_promocao, so removal and refresh clear them with the same two calls.
constexpr std::string_view kRecurso = "PROMOCAO/{id}";
constexpr std::string_view kSegmentoId = "id";
constexpr std::string_view kTabela = "promocao";
constexpr std::string_view kLogRetorno = "promocao - retorno: ";
constexpr std::string_view kMembroItens = "ITENS_VINCULADOS";
constexpr std::string_view kMembroBeneficios = "BENEFICIOS";

// Handed to excluiComFilhos as the part that clears the child rows. A further child table would
// have to be cleared here too, or its rows would outlive a removed promotion.
void excluirFilhos(int promocao) {
    TPromocaoItemDao::excluirListaPorPromocao(promocao);
    TPromocaoBeneficioDao::excluirListaPorPromocao(promocao);
}

}  // namespace

DownloadStep Promocao(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        Baixa<TPromocao> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TPromocao::prm_cd_promocao;
        baixa.buscar = [&dmp](int promocao) {
            // The code fills the {id} segment as decimal text: promotion 42 asks for PROMOCAO/42.
            std::string retorno =
                BuscaRest(dmp, kRecurso, {{kSegmentoId, std::to_string(promocao)}});
            // Logged before anything parses it, so a reply that cannot be read is already in the
            // log.
            dmp.logRetorno(std::string(kLogRetorno) + retorno);
            return retorno;
        };
        baixa.excluir = [](int promocao) {
            loyalty::excluiComFilhos<TPromocao, TPromocaoDao>(promocao, &TPromocao::prm_cd_promocao,
                                                              excluirFilhos);
        };
        baixa.filhos = [](const TPromocao& promocao, const RetornoNuvem& lido) {
            const json::Value& retorno = lido.objeto();
            const int chave = promocao.prm_cd_promocao;
            // The delete has to precede the insert, since it goes by promotion and would otherwise
            // take the new rows as well.
            TPromocaoItemDao::excluirListaPorPromocao(chave);
            TPromocaoItemDao::incluirListaEmPromocaoItem(
                chave, ListaPorId<TPromocaoItem, TPromocaoItemDao>(retorno, kMembroItens));
            TPromocaoBeneficioDao::excluirListaPorPromocao(chave);
            TPromocaoBeneficioDao::incluirListaEmPromocaoBeneficio(
                chave,
                ListaPorId<TPromocaoBeneficio, TPromocaoBeneficioDao>(retorno, kMembroBeneficios));
        };
        return BaixaRegistro<TPromocao, TPromocaoDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
