// TFuncionarioDao: the generic data access over TFuncionario, plus the lookups by local
// employee code and by identification card.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/company/funcionario.hpp"

namespace talvery::model {

class TFuncionarioDao : public persistence::TGenericDAO<TFuncionario> {
  public:
    // Active employees whose identification card awaits registration (card code present,
    // fup_ds_registro_cartao_identifid null).
    static List getFuncionariosCadastroIdentifid();
    // The active employee with that identification card, or a new object.
    static std::unique_ptr<TFuncionario> ReadIdentifid(std::string_view pcodigoIdentifid);
    // The employee with that local code (MATR), or a new object: fun_cd_funcionario is then 0,
    // which the uploads read as "no such employee".
    static std::unique_ptr<TFuncionario> ReadReferencia(std::string_view pFunDsReferencia);
};

}  // namespace talvery::model
