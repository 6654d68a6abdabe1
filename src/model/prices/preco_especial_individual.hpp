// TPrecoEspecialIndividual: a customer's own price for one product (PRECO_ESPECIAL_INDIVIDUAL),
// optionally limited to a payment term, to weekdays and to a kind of transaction. Customer,
// product and term are named by their local codes; the customer download replaces the rows.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrecoEspecialIndividual : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrecoEspecialIndividual)

    // At a customer-code width of 5 a six-character cloud reference becomes its characters 2
    // to 6; the width is the one held at the moment of the assignment, so set it first.
    void setCliDsReferencia(String value);
    // A six-character cloud product reference becomes the five-character local code.
    void setProDsReferencia(String value);

    String cli_ds_referencia;  // local customer code
    String pro_ds_referencia;  // local product code
    String pra_ds_referencia;  // local term code, three characters; empty: any term
    String ptp_fl_tipo;        // kind of special price, as sent
    Double ptp_vl_preco = 0;
    String prt_ds_dias_permitidos;      // one digit per weekday on which the price applies
    Integer ptp_cd_tipo_transacao = 0;  // 0 all, 1 credit, 2 debit
    String ptp_fl_bc_preco_venda;       // as sent
    Double ptp_vl_percentual_troco = 0;
    Integer ptp_cd_produto_tabela = 0;   // the cloud's price table; rows of a table are not stored
    Integer tamanho_codigo_cliente = 0;  // customer-code width the customer code is cut to
};

}  // namespace talvery::model
