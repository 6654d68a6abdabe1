// The password upload: the pending passwords of active employees, each as its own packet.
#include "sync/company/atualiza_senha_funcionario.hpp"

#include <string_view>

#include "sync/common/envio.hpp"
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "ATUALIZA_SENHA_FUNCIONARIO";

constexpr std::string_view kSelecao =
    "select f.idt as fup_cd_funcionario, f.senha as fup_ds_senha, f.fun_dt_expira_senha "
    "from funcionarios f where f.";
// An employee the cloud never numbered has no password there to change: sent, its packet
// would name no one and the row could never be marked, so it would go up on every cycle.
constexpr std::string_view kAtivos =
    " and f.inativo is not null and f.inativo <> 'S' and f.idt is not null";
// The employee download keeps a password by the same rule while it waits here.
constexpr std::string_view kSqlPendentes = Junta<kSelecao, kSenhaDoSite.condicao, kAtivos>::texto;

Pacote pacoteSenha(const Linha& funcionario) { return funcionario.json(); }

}  // namespace

Step AtualizaSenhaFuncionario(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Atualiza senha Funcionário");
        EnviaPendentes(dmp, {.tabela = "funcionarios",
                             .chave = {{"idt", "fup_cd_funcionario"}},
                             .selecao = std::string(kSqlPendentes),
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacoteSenha,
                             .marca = {"fun_ds_integracaoweb = 'S'"}});
    };
}

}  // namespace talvery::sync
