// TFechaBomba: one nozzle's totaliser readings for one till (business date, shift, terminal)
// in FECHABOMBA. Part of the data model; the till closing reads these rows elsewhere.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TFechaBomba : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFechaBomba)

    Integer enc_cd_encerrante = 0;  // CONTROLE, the key: one more than the highest
    TDate enc_dt_movimento;
    String enc_ds_turno;
    String enc_cd_pdv;
    String enc_cd_bico;
    String enc_cd_tanque;
    String enc_cd_produto;
    Real enc_vl_fechamento = 0;
    Real enc_vl_abertura = 0;
    String enc_cd_produto_lmc;
    Integer enc_cd_bomba = 0;
    Integer enc_cd_substituicao = 0;  // meter discontinuity referred to
    String enc_fl_preco_alterado;
    Real enc_vl_preco_venda = 0;
    Real enc_vl_preco_custo = 0;
};

class TFechaBombaDao : public persistence::TGenericDAO<TFechaBomba> {
  public:
    // The closing of that shift, nozzle and date whose price-changed flag is null, or a new
    // object (key 0). The date travels as a date, whatever the server's date style.
    static std::unique_ptr<TFechaBomba> read(std::string_view pTurno, std::string_view pBico,
                                             TFechaBomba::TDate pDataMovimento);
};

}  // namespace talvery::model
