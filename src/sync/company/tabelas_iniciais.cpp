// The city and SAT-device bootstraps: one frame, two tables.
#include "sync/company/tabelas_iniciais.hpp"

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/company/cidade_dao.hpp"
#include "model/fiscal/sat_equipamento.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

namespace {

// The table T fills, the request of its list.
template <class T, class Dao = persistence::TGenericDAO<T>>
Step preencheTabelaVazia(service::Tdmp& dmp, std::string_view tabela, std::string_view rotina,
                         std::string_view funcao) {
    return [&dmp, tabela, rotina, funcao] {
        if (TabelaTemLinhas(dmp, tabela)) return;
        BaixaEmTransacao(dmp, [&] {
            // A refused reply is no empty list; the table stays empty and is asked for again.
            if (!EnviaAceito(dmp, rotina, funcao, json::Value::object())) return;
            Dao::incluir(persistence::TUtilsList<T>::loadFromJson(dmp.pjDados.retorno), false);
        });
    };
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
