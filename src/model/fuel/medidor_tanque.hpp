// TMedidorTanque: the settings of the link to one tank gauge (medidor_tanque), downloaded once
// into an empty table. The device password is stored and sent as the device needs it; every
// logged statement and packet masks it, by its name.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TMedidorTanque : public persistence::TGenericEntity {
    TALVERY_ENTITY(TMedidorTanque)

    Integer med_cd_medidor = 0;            // gauge number and key; the cloud's for a download
    Integer med_cd_unidade_negocio = 0;
    String med_ds_rede;
    String med_ds_ip;
    String med_ds_porta_socket;
    String med_ds_porta_com;
    String med_ds_bits_segundo;
    String med_ds_paridade;
    String med_ds_bitsdados;
    String med_ds_log;
    String med_ds_tempo;
    String med_ds_posicao;
    String med_ds_protocolo;
    String med_ds_lerdescarga;             // whether fuel deliveries are read
    String med_ds_usuario;
    String med_ds_senha;
    String med_ds_nome_base;
    String med_ds_bitsparada;
};

// The gauges have no query of their own: the download inserts them whole.
using TMedidorTanqueDao = persistence::TGenericDAO<TMedidorTanque>;

}  // namespace talvery::model
