// The loan upload.
#include <string>
#include <string_view>

#include "framework/persistence/local_context.hpp"
#include "model/company/funcionario_dao.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/nota_dao.hpp"
#include "sync/common/envio.hpp"
#include "sync/tills/vales_emprestimos.hpp"

namespace talvery::sync {

namespace {

using model::TNota;
using model::TNotaDao;

constexpr std::string_view kRotina = "NOTA";
constexpr std::string_view kFuncao = "INCLUIR_PDV";
constexpr std::string_view kTipoInclusao = "P";

// The note with the cloud identifiers of its till, customer, term and employee; the lookups
// give 0 when nothing is found (each returns a fresh object then).
Pacote pacoteEmprestimo(const Linha& linha) {
    const auto nota = linha.entidade<TNota>();
    nota->not_cd_caixa =
        model::TCaixaDao::readReferencia(nota->not_dt_movimento, nota->pdv_ds_referencia,
                                         nota->tur_ds_referencia)
            ->cai_cd_caixa;
    nota->not_cd_cliente =
        model::TClienteBeanDao::readReferencia(nota->cli_ds_referencia)->cli_cd_cliente;
    nota->not_cd_prazo = model::TPrazoDao::readReferencia(nota->pra_ds_referencia)->pra_cd_prazo;
    nota->not_cd_funcionario =
        model::TFuncionarioDao::ReadReferencia(nota->fun_ds_referencia)->fun_cd_funcionario;
    nota->not_fl_tipo_inclusao = std::string(kTipoInclusao);
    return Pacote::DaEntidade(*nota);
}

}  // namespace

Envio EnvioEmprestimos() {
    // The flag alone: the till program may change the rest of the note meanwhile.
    return {.tabela = "financeiro",
            .chave = {{"codi"}},
            .selecao = std::string(TNotaDao::sqlEmprestimosPendentes()),
            .registraSelecao = true,
            .rotina = kRotina,
            .funcao = kFuncao,
            .pacote = pacoteEmprestimo,
            .marca = {"not_fl_enviado = 'S'"}};
}

Step IncluirEmprestimo(service::Tdmp& dmp) {
    return [&dmp] {
        const Envio envio = EnvioEmprestimos();
        EnvioEmCurso envios(dmp, envio);
        persistence::LocalContext::log("Emprestimo Pendentes:" + std::to_string(envios.linhas()));
        EnviaPendentes(envios);
    };
}

}  // namespace talvery::sync
