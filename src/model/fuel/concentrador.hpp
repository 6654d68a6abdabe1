// TConcentrador: the connection and reading settings of one pump concentrator (CONCENTRADOR),
// shared with the cloud both ways. The property names are the cloud's field names and the
// columns alike; the row's local code, cloud identifier and sent flag stay with the steps.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TConcentrador : public persistence::TGenericEntity {
    TALVERY_ENTITY(TConcentrador)

    Integer CON_CD_CONCENTRADOR = 0;  // key; the cloud's identifier once the cloud knows it
    String CON_DS_STRINGSTATUS;
    String CON_DS_IP;
    Integer CON_CD_PORTA_TCP = 0;
    Integer CON_CD_PORTA_SERIAL = 0;
    String CON_FL_USA_REDE;           // reached over the network
    String CON_DS_MODELO;
    String CON_DS_PROTOCOLO;
    TDateTime CON_TS_ULTIMALEITURA;
    String CON_FL_DUPLA_IDENTIFICACAO;
    Integer CON_CD_TEMPO_RETORNO = 0;
    Boolean CON_BL_USA_CARTAO_PRECO = false;
    Boolean CON_BL_ENCERRANTE_FISCAL = false;
    String CON_DS_MAC;
    Integer CON_CD_ULTIMO_REG = 0;    // number of the last record read
    Boolean CON_BL_LEITURA_ABAST_BLOQ = false;
    Boolean CON_BL_DUPLA_IDENTIFICACAO = false;
    Boolean CON_BL_ABST_VALOR_ZERADO = false;
    Integer CON_CD_PORTA_TCP_AUX = 0;
    Integer CON_CD_LIMITE_DESCONTINUIDADE = 0;
    Boolean CON_BL_DESCARTAR_ABAST_BICO = false;
    Boolean CON_BL_LER_STATUS = false;
    Boolean CON_BL_SINCRONIZAR_IDF = false;
    Boolean CON_BL_VERIFICAR_DATA_CAIXA = false;
};

// The concentrators have no query of their own: the download inserts them whole.
using TConcentradorDao = persistence::TGenericDAO<TConcentrador>;

}  // namespace talvery::model
