// The ANP fuel-code table, replaced whole when the cloud announces another version.
#include "framework/persistence/utils_list.hpp"
#include "model/fuel/anp.hpp"
#include "sync/fiscal/tabela_versionada.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync {

// Hands the shared versioned-table routine its version and list requests, the company field
// holding the version, and a callback that swaps the stored rows for the reply's.
Step AtualizaANP(service::Tdmp& dmp) {
    return [&dmp] {
        fiscal::AtualizaTabelaVersionada(
            dmp, {"VERSAO", "CONSULTAR_VERSAO_ANP", "PRODUTO", "COMBOBOX_ANP",
                  &service::TEmpresa::unn_ds_versao_anp, "TEmpresa.unn_ds_versao_anp",
                  [](const std::string& retorno) {
                      // Parsed before the table is emptied, so a reply the loader throws on
                      // deletes nothing.
                      auto lista = persistence::TUtilsList<model::TAnp>::loadFromJson(retorno);
                      model::TAnpDao::limpaTabela();
                      model::TAnpDao::incluir(lista, false);
                  },
                  model::TAnp::staticClass().tableName()});
    };
}

}  // namespace talvery::sync
