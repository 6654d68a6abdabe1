// The loan upload.
#include <string_view>

#include "model/company/funcionario_dao.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/nota_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/tills/vales_emprestimos.hpp"

namespace talvery::sync {

namespace {

using model::TNota;
using model::TNotaDao;

constexpr std::string_view kRotina = "NOTA";
constexpr std::string_view kFuncao = "INCLUIR_PDV";
constexpr std::string_view kTipoInclusao = "P";

// The lookups give 0 when nothing is found: each returns a fresh object then.
void preparaEmprestimo(TNota& nota) {
    nota.not_cd_caixa = model::TCaixaDao::readReferencia(
                            nota.not_dt_movimento, nota.pdv_ds_referencia, nota.tur_ds_referencia)
                            ->cai_cd_caixa;
    nota.not_cd_cliente =
        model::TClienteBeanDao::readReferencia(nota.cli_ds_referencia)->cli_cd_cliente;
    nota.not_cd_prazo = model::TPrazoDao::readReferencia(nota.pra_ds_referencia)->pra_cd_prazo;
    nota.not_cd_funcionario =
        model::TFuncionarioDao::ReadReferencia(nota.fun_ds_referencia)->fun_cd_funcionario;
    nota.not_fl_tipo_inclusao = std::string(kTipoInclusao);
}

}  // namespace

Step IncluirEmprestimo(service::Tdmp& dmp) {
    return [&dmp] {
        // The flag alone, and only on the row as it was read: writing back the note read before
        // the send would put over the row whatever the tills changed in it meanwhile.
        EnviaEntidadesLidas<TNota>(
            dmp, kRotina, kFuncao, TNotaDao::linhasEmprestimosPendentes(),
            TNotaDao::kSqlConfirmaEmprestimo,
            [](const TNota& nota) { return persistence::SqlParams{nota.not_cd_referencia}; },
            preparaEmprestimo);
    };
}

}  // namespace talvery::sync
