// TFuncionarioVinculoPdvDao: the terminals an employee may use; the employee download adds
// the links the cloud lists and removes the others.
#pragma once

#include <string_view>

#include "core/error.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "model/company/funcionario_vinculo_pdv.hpp"

namespace talvery::model {

// A terminal list or identifier that is not made of integers; no statement ran.
class IdentificadorInvalidoError : public Error {
  public:
    using Error::Error;
};

class TFuncionarioVinculoPdvDao : public persistence::TGenericDAO<TFuncionarioVinculoPdv> {
  public:
    // Whether a link with that cloud identifier (an integer, as text) exists.
    static bool ExisteFuncionarioVinculo(std::string_view FuncionarioVinculo);
    // Deletes the links of employee `Funcionario` to every terminal not in `PDVs`, a
    // comma-separated list of terminal identifiers to keep; all of the employee's links when
    // `PDVs` is empty. Both are integers as text; anything else raises
    // IdentificadorInvalidoError before a statement runs.
    static void ExcluirNaoVinculados(std::string_view PDVs, std::string_view Funcionario);
};

}  // namespace talvery::model
