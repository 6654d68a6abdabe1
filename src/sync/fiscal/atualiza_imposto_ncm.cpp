// The NCM table, replaced whole when the cloud announces another version.
#include "framework/persistence/utils_list.hpp"
#include "model/fiscal/imposto_ncm.hpp"
#include "sync/fiscal/tabela_versionada.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync {

Step AtualizaImpostoNcm(service::Tdmp& dmp) {
    return [&dmp] {
        fiscal::AtualizaTabelaVersionada(
            dmp, {"IMPOSTO_NCM", "CONSULTAR_VERSAO", "IMPOSTO_NCM", "CONSULTAR_POR_UF",
                  &service::TEmpresa::unn_ds_versao_ibpt, "TEmpresa.unn_ds_versao_ibpt",
                  [](const std::string& retorno) {
                      auto lista =
                          persistence::TUtilsList<model::TImpostoNcm>::loadFromJson(retorno);
                      model::TImpostoNcmDao::limpaTabela();
                      // Multi-row statements, as the ANP codes go: the rows are the same.
                      model::TImpostoNcmDao::incluir(lista, false);
                  },
                  model::TImpostoNcm::staticClass().tableName()});
    };
}

}  // namespace talvery::sync
