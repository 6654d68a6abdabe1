// Mapping of TFuncionario onto FUNCIONARIOS, and its two setters.
#include "model/company/funcionario.hpp"

#include <string_view>
#include <utility>

#include "framework/persistence/describe.hpp"
#include "core/utf8.hpp"

namespace talvery::model {

namespace {
// Maps the employee entity to its table and derives two of its members from incoming values. The
// description names a Setter for fup_ds_senha and fun_fl_ativo, so that a described value goes
// through those methods instead of straight into the member. fun_fl_ativo names no column: what is
// stored is its inverse, fun_fl_inativo. That member has no setter, so writing it directly leaves
// fun_fl_ativo as it was.
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";
}  // namespace

void TFuncionario::setFunFlAtivo(String value) {
    fun_fl_ativo = std::move(value);
    // Reads the member because value has already been moved from. "S" gives "N", while "N", "s" or
    // an empty text gives "S", so an unrecognised flag makes the employee inactive.
    fun_fl_inativo = String(fun_fl_ativo == kSim ? kNao : kSim);
}

void TFuncionario::setFupDsSenha(String value) {
    // A longer password is shortened without any error: "1234567890" is kept as "12345678".
    fup_ds_senha = utf8::characterSubstr(value, 0, kSenhaMaxCaracteres);
}

TALVERY_DESCRIBE(TFuncionario, TableName("FUNCIONARIOS"), KeyField("IDT"))
    TALVERY_PROP(fun_cd_funcionario, FieldName("IDT"))
    TALVERY_PROP(fun_ds_funcionario, FieldName("NOME"))
    TALVERY_PROP(fun_ds_referencia, FieldName("MATR"))
    TALVERY_PROP(fun_cd_cargo, FieldName("FUNC"))
    TALVERY_PROP(fun_ds_cpf, FieldName("CPF"))
    TALVERY_PROP(fup_ds_senha, Setter(&TFuncionario::setFupDsSenha), FieldName("SENHA"))
    TALVERY_PROP(fup_ds_permissao_acesso, FieldName("ROTINASPDV"))
    TALVERY_PROP(fup_ds_identfid, FieldName("CARTAOIDENTFID"))
    TALVERY_PROP(fun_fl_inativo, FieldName("INATIVO"))
    TALVERY_PROP(fun_ds_md5, FieldName("FUN_DS_MD5"))
    TALVERY_PROP(fun_vl_limite_reais_disponivel, FieldName("FUN_VL_LIMITE_REAIS_DISPONIVEL"))
    TALVERY_PROP(fun_fl_limite_vale, FieldName("FUN_FL_LIMITE_VALE"))
    TALVERY_PROP(fup_fl_expira_senha, FieldName("FUN_FL_EXPIRA_SENHA"))
    TALVERY_PROP(fup_dt_expira_senha, FieldName("FUN_DT_EXPIRA_SENHA"))
    TALVERY_PROP(fup_cd_dias_expira_senha, FieldName("FUN_CD_DIAS_EXPIRA_SENHA"))
    TALVERY_PROP(fup_vl_desconto_maximo, FieldName("FUN_VL_DESCONTO_MAXIMO"))
    TALVERY_PROP(fun_tm_inicio_turno, FieldName("fun_tm_inicio_turno"))
    TALVERY_PROP(fun_tm_final_turno, FieldName("fun_tm_final_turno"))
    TALVERY_PROP(fun_ds_premmia, FieldName("fun_ds_premmia"))
    TALVERY_PROP(fun_vl_desconto_cargo, FieldName("FUN_VL_DESCONTO_CARGO"))
    TALVERY_PROP(fun_ds_ref_cofre, FieldName("fun_ds_ref_cofre"))
    TALVERY_PROP(fup_bl_permissao_perfil)
    TALVERY_PROP(fuc_ds_permissao_acesso)
    TALVERY_PROP(fun_fl_ativo, Setter(&TFuncionario::setFunFlAtivo))
    TALVERY_PROP(fun_fl_usa_pdv)
    TALVERY_PROP(fun_bl_limite_vale)
    TALVERY_PROP(fup_bl_expira_senha)
    TALVERY_PROP(fun_vl_pr_desconto_duplicata)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
