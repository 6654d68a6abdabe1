// TPrazoTabelaPrecoItem: an item of the term price table a payment term refers to, stored in
// DESCONTOS under that term's local code over the same columns as the term's own special prices
// (TPrazoPrecoEspecial); a row does not record which of the two wrote it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrazoTabelaPrecoItem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrazoTabelaPrecoItem)

    String pra_ds_referencia;                // the term's local code; the key
    String cli_ds_referencia;                // the customer's local code; all zeros: any customer
    String pgr_ds_referencia;                // the product group's local code; "000": any group
    String pro_ds_referencia;                // the product's local code; "00000": any product
    String ppi_fl_tipo;                      // kind of special price, as sent
    Double ppi_vl_desconto_acrescimo = 0;    // percentage of discount or surcharge
    String ppi_fl_tipo_transacao;            // kind of transaction, as sent
    String ppi_fl_usa_intervalo;             // "S" when the value interval applies
    Double ppi_vl_de = 0;                    // interval's lower bound
    Double ppi_vl_ate = 0;                   // interval's upper bound
    Integer ppi_cd_cliente_grupo = 0;
    Integer ppi_cd_produto_sub_grupo = 0;
    String ppi_fl_bc_preco_venda;            // as sent
    Integer ppi_cd_tipo_intervalo = 0;       // as sent
    Integer ppi_cd_prazo = 0;                // the term's cloud identifier; not stored
    Integer ppi_cd_cliente = 0;              // 0 or less: no customer; not stored
    Integer ppi_cd_produto = 0;              // 0 or less: no product; not stored
    Integer ppi_cd_unidade_negocio = 0;      // the business unit the row belongs to; not stored
    Integer ppi_cd_produto_grupo = 0;        // 0 or less: no group; not stored
};

}  // namespace talvery::model
