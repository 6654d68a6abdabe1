// The ICMS complementary texts, mirrored from the cloud's full list in one transaction around the
// whole step, the request included.
#include "framework/persistence/utils_list.hpp"
#include "model/fiscal/tribut_icms_inf_comp.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/espelho_lista.hpp"
#include "sync/fiscal/busca_lista.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync {

namespace {

using model::TTributIcmsInfComp;
using model::TTributIcmsInfCompDao;

// An empty cloud list prunes by this one code, which no text has.
constexpr std::string_view kListaVazia = "0";

}  // namespace

Step AtualizaTributIcmsInfComp(service::Tdmp& dmp) {
    return [&dmp] {
        BaixaEmTransacao(dmp, {TTributIcmsInfComp::staticClass().tableName()}, [&dmp] {
            const auto retorno =
                fiscal::BuscaListaPacote(dmp, "TALVERY_PDV", "CONSULTAR_TRIBUT_ICMS_INF_COMP");
            // A refused reply is no empty list: nothing is deleted.
            if (!retorno) return;
            const auto lista = persistence::TUtilsList<TTributIcmsInfComp>::loadFromJson(*retorno);
            const std::string chaves =
                EspelhaLista<TTributIcmsInfComp, TTributIcmsInfCompDao>(
                    lista, &TTributIcmsInfComp::tii_cd_tribut_icms_inf_comp,
                    [](const TTributIcmsInfComp& local, const TTributIcmsInfComp& nuvem) {
                        return local.tii_ds_informacao_complementar !=
                               nuvem.tii_ds_informacao_complementar;
                    });
            TTributIcmsInfCompDao::limpaListaTabela(chaves.empty() ? kListaVazia : chaves);
        });
    };
}

}  // namespace talvery::sync
