// TVendaDao: the sales the uploads send next, the write-back that marks a sale as accepted by
// the cloud, and the commitment and boat notes its document carries.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query.hpp"
#include "model/sales/venda.hpp"

namespace talvery::model {

class TVendaDao : public persistence::TGenericDAO<TVenda> {
  public:
    // The sales to upload, ordered by ven_ts_venda (no moment last): the finished live sales
    // whose document and customer credit allow it, and the cancelled ones whose document allows
    // it and that are not the last code of an open till. Logs "Vendas Pendentes:" + the count.
    static List ConsultarVendasPendentes();
    // The statement both read, its $1 the company's contingency flag (unn_bl_ctg): for an
    // upload that adds what it looks up to each sale.
    static const std::string& sqlPendentes();
    // The mark of an accepted sale up to its key, the cloud's identifier as $1 and the sale's
    // code (or, with porUuid, its uuid as text) as $2, on the row the reply's cancelled flag
    // stands for (see ConfirmaVendaEnviada). `identifica` the same setting the identifier alone.
    static std::string sqlConfirmaEnviada(bool cancelada, bool porUuid, bool identifica = false);
    // Marks the local row of a sale the cloud's reply returned as accepted: INTEGRACAOWEB "S"
    // and VEN_CD_VENDA the cloud's identifier. A reference of 16 characters or more is the
    // sale's UUID, a shorter one its code; the row's SITU must match the reply's cancelled
    // flag by the entity's rule (flag "S": SITU "X" or "S"; "N": any other SITU or none). A reply
    // sale without a local row, or whose identifier is below 1, changes nothing and is logged.
    static void ConfirmaVendaEnviada(const TVenda& pVenda);
    // True when a sale reference returned by the cloud is a uuid (16 characters or more) rather
    // than the sale's code.
    static bool ReferenciaUuid(std::string_view pReferencia);
    // The sales holding the last code of each fiscal device and code's first character among
    // the cancelled sales with fiscal status "A" of open, unsent tills.
    static List ConsultarVendasAbertas();
    // The total of the customer's finished, live sales paid with a pre-paid term that the
    // cloud has not processed yet; 0 when there is none.
    static double VendaNaoProcessada_SaldoPrePago(std::string_view pCliDsReferencia);
    // The commitment note of the sale: pde_cd_nota_empenho of its first pedido_empenho row (by
    // pde_cd_pedido_empenho); 0 when it has none.
    static std::int32_t NotaEmpenho(std::string_view pVenDsReferencia);
    // The sale's first FINANCEIRO row (by CODI) whose boat customer, null read as 0, is above 0:
    // not_cd_cliente_embarcacao, not_ds_rod_sindicato, not_ds_rod_seap, not_vl_litragem,
    // not_vl_valor_litro and valor. No row when the sale has no boat note.
    static persistence::Query NotaEmbarcacao(std::string_view pVenDsReferencia);
    // The two above for the sales of a packet, one statement each: the commitment note per sale
    // code (a sale without a row has no entry), and the boat note rows with their sale's docu,
    // one per sale, by docu.
    static std::map<std::string, std::int32_t, std::less<>> NotaEmpenho(
        const std::vector<std::string>& pedidos);
    static persistence::Query NotaEmbarcacao(const std::vector<std::string>& pedidos);
};

}  // namespace talvery::model
