// TPlanoContaGerencial: one account of the management chart of accounts, kept in
// plano_conta_gerencial under the cloud's identifier, as the cloud sends it.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TPlanoContaGerencial : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPlanoContaGerencial)

    Integer plg_cd_plano_conta = 0;  // the cloud's identifier; the key
    String plg_ds_plano_conta;       // the account's name
    String plg_ds_nivel_hierarquia;  // its level in the chart's hierarchy
    String plg_fl_natureza;
    Integer plg_cd_tipo = 0;
    // Whether the cloud still uses the account: an inactive one is deleted, never stored, so
    // the column is never written and every stored row reads as active.
    Boolean plg_bl_ativo = false;
    // The cloud's digest, written with the row so that the next walk finds an unchanged
    // account equal.
    String plg_ds_md5;
};

using TPlanoContaGerencialDao = persistence::TGenericDAO<TPlanoContaGerencial>;

}  // namespace talvery::model
