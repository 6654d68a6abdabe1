// Employee lookups; the codes searched for travel as bound parameters.
#include "model/company/funcionario_dao.hpp"

#include <string>

namespace talvery::model {

// Finds employees by card or local code, and lists those awaiting card registration. Filtering on
// 'N' matches what setFunFlAtivo stores for an active employee and also leaves out rows where the
// flag is null. The lookup by local code has no such filter, so it can return an inactive
// employee.
TFuncionarioDao::List TFuncionarioDao::getFuncionariosCadastroIdentifid() {
    return readList(
        "select * from TFuncionario  where TFuncionario.fun_fl_inativo = 'N' "
        " and TFuncionario.fup_ds_identfid is not null  and TFuncionario.fup_ds_identfid <> '' "
        " and fup_ds_registro_cartao_identifid is null");
}

std::unique_ptr<TFuncionario> TFuncionarioDao::ReadIdentifid(std::string_view pcodigoIdentifid) {
    return ReadObject(
        " SELECT *  FROM TFuncionario  WHERE TFuncionario.fup_ds_identfid =  $1"
        "   AND TFuncionario.fun_fl_inativo = 'N' ",
        {std::string(pcodigoIdentifid)});
}

std::unique_ptr<TFuncionario> TFuncionarioDao::ReadReferencia(std::string_view pFunDsReferencia) {
    return ReadObject(" SELECT *  FROM TFuncionario  WHERE TFuncionario.fun_ds_referencia =  $1",
                      {std::string(pFunDsReferencia)});
}

}  // namespace talvery::model
