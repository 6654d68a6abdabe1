// The pump substitutions going up as stored.
#include <string>
#include <string_view>

#include "model/fuel/bomba_substituicao.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TBombaSubstituicao;
using model::TBombaSubstituicaoDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_BOMBA_SUBSTITUICAO";

// Loading a substitution looks its nozzle up by code: the packet is built again from the nozzle
// as it stands for the mark.
Envio envioSubstituicoes() {
    return {.tabela = "bombas_substituicao",
            .chave = {{"id_bombas_substituicao"}},
            .selecao = std::string(TBombaSubstituicaoDao::kSqlPendentes),
            .registraSelecao = true,
            .rotina = kRotina,
            .funcao = kFuncao,
            .pacote =
                [](const Linha& s) { return Pacote::DaEntidade(*s.entidade<TBombaSubstituicao>()); },
            .marca = {"enviado = 'S'"}};
}

}  // namespace

Step SincronizaSubstituicoes(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Sincroniza Substituição");
        EnviaPendentes(dmp, envioSubstituicoes());
    };
}

void ConfirmaSubstituicaoEnviada(service::Tdmp& dmp, const TBombaSubstituicao& pSubstituicao) {
    const Aceita aceita{.chave = std::to_string(pSubstituicao.boi_cd_numero),
                        .pacote = Pacote::DaEntidade(pSubstituicao).texto};
    MarcaAceitas(dmp, envioSubstituicoes(), {&aceita, 1});
}

}  // namespace talvery::sync
