// The pump substitutions going up as stored.
#include <string>
#include <string_view>

#include "model/fuel/bomba_substituicao.hpp"
#include "sync/common/envio.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TBombaSubstituicao;
using model::TBombaSubstituicaoDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_BOMBA_SUBSTITUICAO";

}  // namespace

Step SincronizaSubstituicoes(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Sincroniza Substituição");
        // Loading a substitution looks its nozzle up by code: the packet is built again from
        // the nozzle as it stands for the mark.
        EnviaPendentes(dmp, {.tabela = "bombas_substituicao",
                             .chave = {{"id_bombas_substituicao"}},
                             .selecao = std::string(TBombaSubstituicaoDao::kSqlPendentes),
                             .registraSelecao = true,
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote =
                                 [](const Linha& s) {
                                     return Pacote::DaEntidade(*s.entidade<TBombaSubstituicao>());
                                 },
                             .marca = {"enviado = 'S'"}});
    };
}

}  // namespace talvery::sync
