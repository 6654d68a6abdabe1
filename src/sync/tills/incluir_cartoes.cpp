// The stand-alone card receipts upload.
#include "sync/tills/incluir_cartoes.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "model/company/funcionario_dao.hpp"
#include "model/customers/cliente_dao.hpp"
#include "model/prices/administradora_dao.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"

namespace talvery::sync {

namespace {

using model::TCartao;

constexpr std::string_view kRotina = "CARTAO";
constexpr std::string_view kFuncao = "INCLUIR";

// The receipt with the cloud's identifiers of its administrator, till, customer and employee
// (0 for what the site does not know).
Pacote pacoteCartao(const Linha& linha) {
    const auto cartao = linha.entidade<TCartao>();
    // Each lookup result is dereferenced without a check, so the lookups must return an object
    // even when no row matches; its identifier is then 0.
    cartao->car_cd_administradora =
        model::TAdministradoraDao::readReferencia(cartao->adm_ds_referencia)->adm_cd_administradora;
    // A till is found by date, terminal and shift together, passed in that order.
    cartao->car_cd_caixa =
        model::TCaixaDao::readReferencia(cartao->car_dt_movimento, cartao->car_ds_pdv_referencia,
                                         cartao->car_ds_turno)
            ->cai_cd_caixa;
    cartao->car_cd_cliente =
        model::TClienteDao::readReferencia(cartao->cli_ds_referencia)->cli_cd_cliente;
    cartao->car_cd_funcionario =
        model::TFuncionarioDao::ReadReferencia(cartao->car_ds_matricula)->fun_cd_funcionario;
    // The packet is taken from the entity, so the four identifiers must be set before this call.
    return Pacote::DaEntidade(*cartao);
}

}  // namespace

// Shared by the step and by ConfirmaCartoaoEnviado, so both use the same selection, packet and
// mark; a change here alters both.
Envio EnvioDosCartoesAvulsos() {
    return {.tabela = "cartes",
            .chave = {{"controle"}},
            .selecao = model::TCartaoDao::sqlAvulsos(),
            .registraSelecao = true,
            .rotina = kRotina,
            .funcao = kFuncao,
            .pacote = pacoteCartao,
            .marca = {"car_fl_enviado = 'S'"}};
}

// The database kind is tested when the step runs, not when it is created.
Step IncluirCartoes(service::Tdmp& dmp) {
    return [&dmp] {
        if (!dmp.isPostgresSql) return;
        EnviaPendentes(dmp, EnvioDosCartoesAvulsos());
    };
}

void ConfirmaCartoaoEnviado(service::Tdmp& dmp, std::int32_t controle) {
    if (!dmp.isPostgresSql) return;
    // The key travels as text, in the order of `chave`, which here is `controle` alone: code 42
    // becomes "42".
    const Aceita aceita{std::to_string(controle)};
    // Passes a view of one element over the local `aceita`, which outlives the call.
    MarcaAceitas(dmp, EnvioDosCartoesAvulsos(), {&aceita, 1});
}

}  // namespace talvery::sync
