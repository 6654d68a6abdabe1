// TVendaAvaliacaoDao: the ratings the rating upload sends, their sent mark, and the removal of
// a cancelled sale's rating.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_avaliacao.hpp"

namespace talvery::model {

class TVendaAvaliacaoDao : public persistence::TGenericDAO<TVendaAvaliacao> {
  public:
    // The ratings not yet uploaded whose sale the cloud has accepted, each carrying that
    // sale's cloud identifier in vda_cd_venda and vda_bl_integrada false. No order.
    static List AvaliacoesPendentes();
    // Marks the rating of the sale as uploaded and stores its vda_cd_venda.
    static void ConfirmaAvaliacao(const TVendaAvaliacao& pAvaliacao);
    // Deletes the rating of the sale, uploaded or not.
    static void RemoveAvaliacaoPedido(std::string_view psPedido);
};

}  // namespace talvery::model
