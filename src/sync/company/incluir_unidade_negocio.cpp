// The business-unit mirror: the dataset's rows written over unidade_negocio, then the units the
// list lacks removed.
#include "sync/company/incluir_unidade_negocio.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "model/company/unidade_negocio_dao.hpp"
#include "sync/common/espelho_lista.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

namespace {

using model::TUnidadeNegocio;
using model::TUnidadeNegocioDao;

constexpr std::string_view kLog = "Incluir UnidadeNegocio";
constexpr std::string_view kTabela = "unidade_negocio";
constexpr std::string_view kCampoId = "unn_cd_unidade_negocio";
constexpr std::string_view kCampoFantasia = "unn_ds_fantasia";

// The units of the dataset, in its order.
persistence::TObjectList<TUnidadeNegocio> unidadesDe(cloud::TJsonClientDataSet& jcds) {
    persistence::TObjectList<TUnidadeNegocio> lista;
    for (jcds.First(); !jcds.Eof(); jcds.Next()) {
        auto unidade = std::make_unique<TUnidadeNegocio>();
        unidade->unn_cd_unidade_negocio = jcds.FieldByName(kCampoId).AsInteger();
        unidade->unn_ds_fantasia = jcds.FieldByName(kCampoFantasia).AsString();
        lista.push_back(std::move(unidade));
    }
    return lista;
}

}  // namespace

void IncluirUnidadeNegocio(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsUnidadeNegocio) {
    dmp.logRetorno(kLog);
    // A reply that did not arrive or was not read is no list: it must not empty the table.
    if (!jcdsUnidadeNegocio.AbrirComSucesso()) return;
    const std::string chaves = EspelhaLista<TUnidadeNegocio, TUnidadeNegocioDao>(
        unidadesDe(jcdsUnidadeNegocio), &TUnidadeNegocio::unn_cd_unidade_negocio);
    if (chaves.empty()) {
        LimpaTabela(dmp, kTabela);
    } else {
        TUnidadeNegocioDao::limpaListaTabela(chaves);
    }
}

}  // namespace talvery::sync
