// TPrazoPrecoEspecial: a special price of a payment term defined on the term itself, one row of
// DESCONTOS under the term's local code. The cloud's identifiers of the business unit, product,
// group and customer travel with it only to find the local codes the row stores.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrazoPrecoEspecial : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrazoPrecoEspecial)

    String pra_ds_referencia;                // the term's local code; the key
    String cli_ds_referencia;                // the customer's local code; all zeros: any customer
    String pgr_ds_referencia;                // the product group's local code; "000": any group
    String pro_ds_referencia;                // the product's local code; "00000": any product
    String ppe_fl_tipo;                      // kind of special price, as sent
    Double ppe_vl_desconto_acrescimo = 0;    // percentage of discount or surcharge
    String ppe_fl_tipo_transacao;            // kind of transaction, as sent
    String ppe_fl_usa_intervalo;             // "S" when the value interval applies
    Double ppe_vl_de = 0;                    // interval's lower bound
    Double ppe_vl_ate = 0;                   // interval's upper bound
    Integer ppe_cd_cliente_grupo = 0;
    Integer ppe_cd_produto_sub_grupo = 0;
    String ppe_fl_bc_preco_venda;            // as sent
    Integer ppe_cd_tipo_intervalo = 0;       // as sent
    Integer ppe_cd_prazo = 0;                // the term's cloud identifier; not stored
    Integer ppe_cd_cliente = 0;              // 0 or less: no customer; not stored
    Integer ppe_cd_produto = 0;              // 0 or less: no product; not stored
    Integer ppe_cd_unidade_negocio = 0;      // the business unit the row belongs to; not stored
    Integer ppe_cd_produto_grupo = 0;        // 0 or less: no group; not stored
};

}  // namespace talvery::model
