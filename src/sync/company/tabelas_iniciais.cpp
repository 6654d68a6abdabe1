// The city and SAT-device bootstraps: one frame, two tables.
#include "sync/company/tabelas_iniciais.hpp"

#include <string_view>

#include "model/company/cidade_dao.hpp"
#include "model/fiscal/sat_equipamento.hpp"
#include "sync/common/preenche_vazia.hpp"

namespace talvery::sync {

namespace {

// The table T fills, the request of its list.
template <class T, class Dao = persistence::TGenericDAO<T>>
Step preencheTabelaVazia(service::Tdmp& dmp, std::string_view tabela, std::string_view rotina,
                         std::string_view funcao) {
    return [&dmp, tabela, rotina, funcao] { PreencheVazia<T, Dao>(dmp, tabela, rotina, funcao); };
}

}  // namespace

Step AtualizarTabelaCidade(service::Tdmp& dmp) {
    return preencheTabelaVazia<model::TCidade, model::TCidadeDao>(dmp, "cidades", "CIDADE",
                                                                  "COMBOBOX");
}

Step AtualizaSatEquipamento(service::Tdmp& dmp) {
    return preencheTabelaVazia<model::TSatEquipamento, model::TSatEquipamentoDao>(
        dmp, "sat_equipamento", "SAT_EQUIPAMENTO", "CONSULTAR");
}

}  // namespace talvery::sync
