// The TEF-brand upload.
#include "sync/prices/atualiza_bandeira_tef.hpp"

#include <string>
#include <string_view>

#include "model/prices/administradora.hpp"
#include "sync/common/envio.hpp"
#include "sync/prices/do_site.hpp"

namespace talvery::sync {

namespace {

// Sends the waiting TEF brands through EnviaPendentes: the select finds the administrators,
// pacoteAdministradora turns a selected row into its request, and the marca text resets the flag
// of an accepted one. Rows are identified by idt, which the select's condition guarantees is not
// null.
constexpr std::string_view kRotina = "ADMINISTRADORA";
constexpr std::string_view kFuncao = "CONFIGURAR_BANDEIRA_TEF";

// The administrator download leaves a brand alone by the same rule while it waits here.
const std::string kSqlConfiguradas =
    "select * from ADMINISTRADORA where " + std::string(kBandeiraTefDoSite.condicao);

Pacote pacoteAdministradora(const Linha& administradora) {
    return Pacote::DaEntidade(*administradora.entidade<model::TAdministradora>());
}

}  // namespace

Step AtualizaBandeiraTef(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("AtualizaBandeiraTef");
        // Resetting the flag takes the row out of the select, so an accepted brand is not sent
        // again on the next pass.
        EnviaPendentes(dmp, {.tabela = "administradora",
                             .chave = {{"idt"}},
                             .selecao = kSqlConfiguradas,
                             .registraSelecao = true,
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacoteAdministradora,
                             .marca = {"bandeira_tef_configurada = 'N'"}});
    };
}

}  // namespace talvery::sync
