// The stand-alone card receipts upload.
#include "sync/tills/incluir_cartoes.hpp"

#include <string_view>

#include "model/company/funcionario_dao.hpp"
#include "model/customers/cliente_dao.hpp"
#include "model/prices/administradora_dao.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "sync/common/aceite.hpp"

namespace talvery::sync {

namespace {

using model::TCartao;

constexpr std::string_view kRotina = "CARTAO";
constexpr std::string_view kFuncao = "INCLUIR";

// The cloud's identifiers the packet names the receipt's references by.
void preparaCartao(TCartao& cartao) {
    cartao.car_cd_administradora =
        model::TAdministradoraDao::readReferencia(cartao.adm_ds_referencia)->adm_cd_administradora;
    cartao.car_cd_caixa =
        model::TCaixaDao::readReferencia(cartao.car_dt_movimento, cartao.car_ds_pdv_referencia,
                                         cartao.car_ds_turno)
            ->cai_cd_caixa;
    cartao.car_cd_cliente =
        model::TClienteDao::readReferencia(cartao.cli_ds_referencia)->cli_cd_cliente;
    cartao.car_cd_funcionario =
        model::TFuncionarioDao::ReadReferencia(cartao.car_ds_matricula)->fun_cd_funcionario;
}

}  // namespace

Step IncluirCartoes(service::Tdmp& dmp) {
    return [&dmp] {
        if (!dmp.isPostgresSql) return;
        EnviaEntidadesLidas<TCartao>(
            dmp, kRotina, kFuncao, model::TCartaoDao::linhasAvulsas(),
            model::TCartaoDao::kSqlConfirmaEnviado,
            [](const TCartao& c) { return persistence::SqlParams{c.car_cd_referencia}; },
            preparaCartao);
    };
}

}  // namespace talvery::sync
