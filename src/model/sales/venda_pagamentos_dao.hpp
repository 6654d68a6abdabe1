// TVendaPagamentosDao: the payment rows of one sale that its upload turns into payment objects
// (notes, cards, cheques, freight letters, vouchers, pre-paid credit, change cheques, transfers)
// and the term facts the payment objects carry. Every value is bound; nothing is logged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/query.hpp"

namespace talvery::model {

class TVendaPagamentosDao {
  public:
    TVendaPagamentosDao() = delete;

    // The sale's FINANCEIRO rows grouped by their customer, coupon, document, employee, date,
    // document number, terminal, term, shift, kind, fleet control, branch, fiscal kind, images,
    // document number, boat customer and its two ROD numbers, and the customer's cloud
    // identifier; per group the earliest DTVC, the lowest CODI, VALOR summed as numeric(18,2),
    // QUANTIDADE_PARCELAS (the rows) and PAG_CLIENTE (the customer's cloud identifier for a
    // boat customer's notes, else 0). In the order of their lowest CODI.
    static persistence::Query Cds_notasGrupo(std::string_view docu);
    // The sale's CARTES rows, each with vep_cd_parcelas and codpra of its payment row
    // (formaspagrecebida.id = car_cd_venda_prazo, when there is one), by controle.
    static persistence::Query cds_cartao(std::string_view docu);
    // The sale's CHEQUES rows, by controle.
    static persistence::Query cds_cheques(std::string_view docu);
    // The sale's freight letters, each with CD_CLIENTE, the cloud identifier of the customer
    // whose cli_cod_a is the letter's clie (0 when none), by codi. A letter keeps the sale's
    // code as a number: a code that is no number has none.
    static persistence::Query cds_Carta(std::string_view docu);

    // The vouchers the sale used (creditoscliente.pedidousado): numero_vale, valor,
    // val_fl_tipo, val_cd_unidade_negocio.
    static persistence::Query ValesUsados(std::string_view docu);
    // The sale's payment rows on a pre-paid term ("PRE"), summed per date and term: data, idt
    // (the term's cloud identifier) and valor.
    static persistence::Query PrePagos(std::string_view docu);
    // The change cheques handed out with the sale (chequesd): controle, obs, bompar, valor.
    static persistence::Query ChequesTroco(std::string_view docu);
    // The sale's bank transfers (transferencia_bancaria.ven_ds_referencia).
    static persistence::Query Transferencias(std::string_view docu);

    // The eight readings above for the sales whose codes are in $1 (an array of texts),
    // in that order, as statements for an upload that reads them with its pending sales: each
    // sale's rows together, by the column `venda` (the sale's code), in the order of its own
    // reading. The letters come with the code they were found by.
    struct LeituraDasVendas {
        std::string_view nome;
        std::string sql;
        std::string_view venda;
    };
    static const std::vector<LeituraDasVendas>& LeiturasDasVendas();
    // The number a freight letter keeps of the sale code; none for a code that is no number.
    static std::optional<std::int32_t> DocuDaCarta(std::string_view docu);

    // True when a term of that code has the type "PRE".
    static bool PrazoPrePago(std::string_view codPra);
    // The sale's notes on a term that is not pre-paid (inner join on PRAZOS) whose boat
    // customer (null read as 0) is `clienteEmbarcacao`.
    static int QuantidadeParcelas(std::string_view docu, int clienteEmbarcacao);
    // The cloud identifier of the first term, by payment row, of the sale's payment rows
    // (their sale code trimmed) whose type is one of `tipos`; 0 when none.
    static int PrazoDoTipoNaVenda(std::string_view docu, std::span<const std::string_view> tipos);
    // The cloud identifier of the first term by code whose type is one of `tipos`; 0 when none.
    static int PrazoDoTipo(std::span<const std::string_view> tipos);
};

}  // namespace talvery::model
