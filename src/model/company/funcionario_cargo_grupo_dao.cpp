// Role group links: existence by identifier, list by role code, deletion by employee.
#include "model/company/funcionario_cargo_grupo_dao.hpp"

#include <string>

namespace talvery::model {

// Deletes, checks and lists the links between roles and product groups. The deletion finds the
// role through the employee's row, so that row must still exist and still hold the role concerned.
// Links belong to the role, so all employees who share it lose them too.
void TFuncionarioCargoGrupoDao::excluirListaPorFuncionario(Integer Funcionario) {
    executaUpdateInsert(
        "delete from TFuncionarioCargoGrupo  where TFuncionarioCargoGrupo.fcg_cd_funcionario_cargo "
        " in ( select TFuncionario.fun_cd_cargo  from TFuncionario "
        " where TFuncionario.fun_cd_funcionario = $1 )",
        {Funcionario});
}

bool TFuncionarioCargoGrupoDao::ConsultarFuncionarioCargoGrupo(Integer FuncionarioCargoGrupo) {
    const auto query = executaSql(
        "select exists ( select 1 from funcionario_cargo_grupo fcg where "
        "fcg.fcg_cd_funcionario_cargo_grupo = $1 ) as vinculado",
        {FuncionarioCargoGrupo});
    // The exists query yields one row either way, so no test for an empty result is needed.
    return query.asBoolean("vinculado");
}

TFuncionarioCargoGrupoDao::List TFuncionarioCargoGrupoDao::ListarIdsFuncionarioCargo(
    std::string_view Cargo) {
    return readList(
        "select * from TFuncionarioCargoGrupo where "
        "TFuncionarioCargoGrupo.fcg_cd_funcionario_cargo = $1",
        {std::string(Cargo)});
}

}  // namespace talvery::model
