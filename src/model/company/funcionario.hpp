// TFuncionario: an employee mirrored from the cloud into FUNCIONARIOS, which the point of sale
// uses to identify operators; two setters derive what is stored from what the cloud sends.
#pragma once

#include <cstddef>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

// The point of sale compares passwords of at most this many characters.
inline constexpr std::size_t kSenhaMaxCaracteres = 8;

class TFuncionario : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFuncionario)

    // Stores the flag, then INATIVO: "N" only for exactly "S", "S" for anything else.
    // Assign fun_fl_ativo through it; the framework's loads always do.
    void setFunFlAtivo(String value);
    // Keeps the first kSenhaMaxCaracteres characters. Assign fup_ds_senha through it.
    void setFupDsSenha(String value);

    Integer fun_cd_funcionario = 0;             // cloud identifier; the key
    String fun_ds_funcionario;                  // name
    String fun_ds_referencia;                   // local employee code
    String fun_cd_cargo;                        // role code, as text
    String fun_ds_cpf;                          // CPF
    String fup_ds_senha;                        // password, at most eight characters
    String fup_ds_permissao_acesso;             // access rights on the point of sale
    String fup_ds_identfid;                     // identification card code
    String fun_fl_inativo;                      // "S" inactive, "N" active
    String fun_ds_md5;                          // digest of the cloud record
    Double fun_vl_limite_reais_disponivel = 0;  // voucher limit available, in money
    String fun_fl_limite_vale;                  // "S" when the voucher limit applies
    String fup_fl_expira_senha;                 // "S" when the password expires
    TDate fup_dt_expira_senha;                  // password expiry date
    Integer fup_cd_dias_expira_senha = 0;       // days a password lasts
    Real fup_vl_desconto_maximo = 0;            // maximum discount the employee may grant
    TTime fun_tm_inicio_turno;                  // start of the shift
    TTime fun_tm_final_turno;                   // end of the shift
    String fun_ds_premmia;                      // Premmia code
    Real fun_vl_desconto_cargo = 0;             // discount of the employee's role
    String fun_ds_ref_cofre;                    // reference at the safe
    // Carried from the cloud only; the employee download derives stored values from them.
    Boolean fup_bl_permissao_perfil = false;    // access rights come from the role
    String fuc_ds_permissao_acesso;             // the role's access rights
    String fun_fl_ativo;                        // active flag as the cloud sends it
    String fun_fl_usa_pdv;                      // "N" when the employee does not use the POS
    Boolean fun_bl_limite_vale = false;         // the voucher limit applies
    Boolean fup_bl_expira_senha = false;        // the password expires
    Extended fun_vl_pr_desconto_duplicata = 0;  // maximum discount as the cloud sends it
};

}  // namespace talvery::model
