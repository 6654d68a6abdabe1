// The nozzle multipliers changed at the site going up, each nozzle whole.
#include <string>
#include <string_view>

#include "model/fuel/bico.hpp"
#include "sync/common/envio.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TBico;
using model::TBicoDao;

constexpr std::string_view kRotina = "BICO";
constexpr std::string_view kFuncao = "ATUALIZAR_MULTIPLICADOR_BICO";

}  // namespace

Step AtualizaMultiplicadorBico(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("AtualizaMultiplicadorBico");
        // The nozzle goes up whole: a nozzle changed at the pump meanwhile stays pending.
        EnviaPendentes(
            dmp, {.tabela = "bombas",
                  .chave = {{"idt"}},
                  .selecao = std::string(TBicoDao::kSqlMultiplicadorAlterado),
                  .registraSelecao = true,
                  .rotina = kRotina,
                  .funcao = kFuncao,
                  .pacote = [](const Linha& b) { return Pacote::DaEntidade(*b.entidade<TBico>()); },
                  .marca = {"bic_fl_multiplicador_atualizado = 'N'"}});
    };
}

}  // namespace talvery::sync
