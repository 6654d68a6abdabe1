// TTicketlogProduto: a product's Ticketlog (fleet-card) code as the cloud sends it with the
// company record. Built from that packet only; its table is never created, read or written.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/utils_list.hpp"

namespace talvery::model {

class TTicketlogProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTicketlogProduto)

    Integer tlp_cd_ticketlog_produto = 0;        // the cloud's identifier of the link
    Integer tlp_cd_produto_unidade_negocio = 0;  // the product's business-unit record
    Integer tlp_cd_codigo_ticketlog = 0;         // the Ticketlog code as the cloud numbers it
    Integer pro_cd_produto = 0;                  // the product's cloud identifier
};

// The loader of the company packet's "TICKETLOG_PRODUTO" list.
using TTicketlogProdutoList = persistence::TUtilsList<TTicketlogProduto>;

}  // namespace talvery::model
