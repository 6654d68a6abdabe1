// TFuncionarioCargoGrupoDao: the product groups linked to employee roles, looked up by link
// and listed by role so that the employee download can add and remove links.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/company/funcionario_cargo_grupo.hpp"

namespace talvery::model {

class TFuncionarioCargoGrupoDao : public persistence::TGenericDAO<TFuncionarioCargoGrupo> {
  public:
    using Integer = TFuncionarioCargoGrupo::Integer;

    // Deletes the group links of the role (FUNC) of the employee whose IDT is `Funcionario`.
    static void excluirListaPorFuncionario(Integer Funcionario);
    // Whether a link with that cloud identifier exists.
    static bool ConsultarFuncionarioCargoGrupo(Integer FuncionarioCargoGrupo);
    // Every link whose role code is exactly `Cargo` ("03" is not "3").
    static List ListarIdsFuncionarioCargo(std::string_view Cargo);
};

}  // namespace talvery::model
