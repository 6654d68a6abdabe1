// The concentrator codes of the changed, registered nozzles going up.
#include <string>
#include <string_view>

#include "sync/common/envio.hpp"
#include "sync/fuel/do_site.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "ALTERAR_BICO";

// The nozzle download keeps a code by the same rule while it waits here.
const std::string kSqlBicos =
    "select codbom as bic_ds_referencia, bic_cd_concentrador, idt as bic_cd_bico from bombas"
    " where " +
    std::string(kBicoAlteradoDoSite.condicao);

}  // namespace

Step EnviarBicoAlteracao(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Concentrador");
        EnviaPendentes(dmp, {.tabela = "bombas",
                             .chave = {{"idt", "bic_cd_bico"}},
                             .selecao = kSqlBicos,
                             .ordem = "bic_cd_bico",
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = [](const Linha& b) -> Pacote { return b.json(); },
                             .marca = {"bic_fl_integracaoweb = 'S'"}});
    };
}

}  // namespace talvery::sync
