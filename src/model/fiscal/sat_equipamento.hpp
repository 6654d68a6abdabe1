// TSatEquipamento: a SAT fiscal device of the site in SAT_EQUIPAMENTO, with what a till needs to
// reach and activate it. The cloud's sae_cd_sat_equipamento is its cloud identifier (SAE_CD_IDT);
// the local key is sae_cd_referencia. The activation code and the three keys stay in clear in the
// table, for the tills; the log masks them.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"

namespace talvery::model {

class TSatEquipamento : public persistence::TGenericEntity {
    TALVERY_ENTITY(TSatEquipamento)

    Integer sae_cd_sat_equipamento = 0;  // cloud identifier; null or 0 until registered
    String sae_ds_sat_equipamento;       // description
    String sae_tx_chave_ac;
    String sae_tx_codigo_ativacao;
    String sae_ds_tcp_ip;  // network address of the device
    String sae_ds_porta_tcp;
    String sae_ds_mfe_chave_requisicao;        // request key of the MF-e variant
    String sae_ds_mfe_chave_acesso_validador;  // access key of the MF-e validator
    Integer sae_cd_referencia = 0;             // local key
};

using TSatEquipamentoDao = persistence::TGenericDAO<TSatEquipamento>;
using TSatEquipamentoList = persistence::TUtilsList<TSatEquipamento>;

}  // namespace talvery::model
