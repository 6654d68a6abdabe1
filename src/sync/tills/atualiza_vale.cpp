// The voucher bootstrap: an empty CREDITOSCLIENTE filled with the cloud's available vouchers.
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/vale.hpp"
#include "sync/common/preenche_vazia.hpp"
#include "sync/tills/tabelas_iniciais.hpp"

namespace talvery::sync {

namespace {

using model::TVale;

constexpr std::string_view kSim = "S";

}  // namespace

void AtualizaVale(service::Tdmp& dmp) {
    // TValeDao only reads; the bootstrap writes through the generic access of the class.
    PreencheVazia<TVale, persistence::TGenericDAO<TVale>>(
        dmp, "creditoscliente", "VALE", "CONSULTAR_DISPONIVEL",
        // Come from the cloud: the voucher upload must not send them back.
        [](TVale& vale) { vale.val_fl_enviado = std::string(kSim); });
}

}  // namespace talvery::sync
