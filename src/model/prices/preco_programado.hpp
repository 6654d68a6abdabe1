// TPrecoProgramado: one product's scheduled new price (preco_programado), downloaded from the
// cloud or recorded by the site's own programs, which carry it out and mark it done.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrecoProgramado : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrecoProgramado)

    Integer controle = 0;           // local key, drawn from its sequence on insert
    TDateTime data_prevista;        // the day the price takes effect
    TTime hora_prevista;            // its time of day (24:00:00, the day's end, included)
    String codpro;                  // local product code
    Double preco_previsto = 0;      // new sale price
    String tipo_produto;            // as the cloud sends it
    String tipo_previsao;           // "A", "T" or "U"
    String turno;                   // "<n>º TURNO", or empty
    String situ;                    // "S" once carried out, "N" while pending
    Integer idt = 0;                // the cloud's change; 0 while recorded locally only
    String vintoraweb;              // "S" once the cloud took the confirmation
    String autorizada;              // "S" when the change may be carried out
    String alp_fl_confirmacao_pdv;  // "S" when the till must confirm the change
    Double app_vl_tabela_preco = 0;
    Double app_vl_tabela_preco_anterior = 0;
    Double app_vl_preco_venda_c = 0;
    Double app_vl_preco_venda_anterior_c = 0;
};

}  // namespace talvery::model
