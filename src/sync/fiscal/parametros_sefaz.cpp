// The SEFAZ parameters of the company's state (REST), each row matched by state and environment
// and inserted or updated; nothing is deleted. No transaction: errors reach the cycle's handler.
#include "model/fiscal/parametros_sefaz.hpp"

#include "framework/persistence/utils_list.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/fiscal/busca_lista.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync {

namespace {

using model::TParametrosSefaz;
using model::TParametrosSefazDao;

constexpr std::string_view kRecurso = "PARAMETROS_SEFAZ/{uf}";
constexpr std::string_view kSqlLocal =
    "select * from TParametrosSefaz where TParametrosSefaz.psf_ds_uf = $1 and "
    "TParametrosSefaz.psf_bl_producao = $2 ";

}  // namespace

Step ParametrosSefaz(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("ParametrosSefaz");
        const auto empresa = service::TEmpresaDao::Read(0);
        const std::string retorno = fiscal::BuscaRest(dmp, kRecurso, {{"uf", empresa->unn_ds_uf}});
        // The state's CSRT code travels in the reply and must not reach the log.
        dmp.logRetorno("ParametrosSefaz - Retorno: " +
                       service::TwsTalvery::MascararPacote(retorno));
        for (const auto& registro :
             persistence::TUtilsList<TParametrosSefaz>::loadFromJson(retorno)) {
            // The row exists when the read found one, whatever its identifier: a row stored with
            // identifier 0 is updated, not inserted a second time.
            // Each state's parameters in their own transaction: a row the site refuses is left
            // out alone.
            BaixaEmTransacao(dmp, {"parametros_sefaz", registro->psf_ds_uf}, [&] {
                const bool existe =
                    !TParametrosSefazDao::readList(
                         kSqlLocal, {registro->psf_ds_uf, registro->psf_bl_producao})
                         .empty();
                if (existe) {
                    TParametrosSefazDao::alterar(*registro, false);
                } else {
                    TParametrosSefazDao::incluir(*registro, false);
                }
            });
        }
    };
}

}  // namespace talvery::sync
