// TVendaAbasteceai: the payment of a sale through the Abasteceai fuel app (venda_abasteceai),
// read by the sale's local reference and attached to the uploaded sale. Nothing here writes
// the table; its own serial key is not mapped.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaAbasteceai : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaAbasteceai)

    String vab_fl_tipo;              // one-character type flag
    String vab_ds_venda_referencia;  // the sale's local reference; the key it is read by
    TDateTime vab_ts_evento;
    String vab_ds_id_pedido;     // the partner's order identifier
    String vab_ds_id_transacao;  // the partner's transaction identifier
    String vab_ds_qr_code;
    Real vab_vl_transacao = 0;
    Real vab_vl_dinheiro = 0;                  // cash amount
    Integer vab_cd_venda_prazo_dinheiro = 0;   // the sale payment carrying the cash amount
    Real vab_vl_saldo = 0;                     // balance amount
    Integer vab_cd_venda_prazo_saldo = 0;      // the sale payment carrying the balance
    Integer vab_vl_kmv_acumulado = 0;          // KMV points accumulated
    Real vab_vl_cash_back_acumulado = 0;
    String vab_tx_retorno;  // the partner's reply
    String vab_ds_nsu;      // NSU of the transaction, column vab_nsu
};

}  // namespace talvery::model
