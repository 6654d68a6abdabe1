// The password upload: one selection, each row through the shared row upload.
#include "sync/company/atualiza_senha_funcionario.hpp"

#include <string_view>

#include "framework/persistence/query.hpp"
#include "platform/database/result.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/confirma_enviado.hpp"
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "ATUALIZA_SENHA_FUNCIONARIO";
constexpr std::string_view kColunaId = "fup_cd_funcionario";

constexpr std::string_view kSelecao =
    "select f.idt as fup_cd_funcionario, f.senha as fup_ds_senha, f.fun_dt_expira_senha "
    "from funcionarios f where f.";
constexpr std::string_view kAtivos = " and f.inativo is not null and f.inativo <> 'S'";
// The employee download keeps a password by the same rule while it waits here.
constexpr std::string_view kSqlPendentes = Junta<kSelecao, kSenhaDoSite, kAtivos>::texto;
constexpr const char* kSqlConfirma =
    "update funcionarios set fun_ds_integracaoweb = 'S' where idt = $1";

}  // namespace

Step AtualizaSenhaFuncionario(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Atualiza senha Funcionário");
        const db::Result pendentes = dmp.Conect.exec(kSqlPendentes.data());
        // A password a till changed again while this one was on its way stays pending.
        const LinhasLidas lidas(dmp, pendentes, "funcionarios", {},
                                std::string(kSenhaDoSite) +
                                    " and inativo is not null and inativo <> 'S'");
        EnviaLinhasQry(dmp, kRotina, kFuncao, pendentes, [&](const db::Result& linhas, int row) {
            const int coluna = linhas.column(kColunaId);
            // A row without an identifier names no employee to mark.
            if (linhas.isNull(row, coluna)) return;
            ConfirmaComoLido(dmp, kSqlConfirma, {linhas.getInt32(row, coluna)}, lidas, row);
        });
    };
}

}  // namespace talvery::sync
