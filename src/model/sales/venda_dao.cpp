// The sales data access. The statements name tables and columns directly; the pending list's
// wait for an unregistered till is the till data's own condition, which needs the till classes
// registered. Every value travels bound.
#include "model/sales/venda_dao.hpp"

#include <string>

#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"
#include "model/tills/caixa_dao.hpp"
#include "service/empresa/empresa_dao.hpp"

namespace talvery::model {

namespace {

using persistence::SqlParams;

// Both selects return the sale's row and the registration of the program that recorded it.
constexpr std::string_view kColunasVenda =
    "select PEDIDO.*, SISTEMA_REGISTRO.sre_ds_app as ven_ds_registro_app,"
    " SISTEMA_REGISTRO.sre_ds_versao as ven_ds_registro_versao"
    " from PEDIDO"
    // The till of the sale's day, shift and terminal. The till's shift is a number and the
    // sale's a text: the number is compared as its text, which never fails on a shift
    // written with letters.
    " inner join FECHACAIXA on FECHACAIXA.DTMOV = PEDIDO.DTEM"
    " and FECHACAIXA.TURNO::text = PEDIDO.TURNO and FECHACAIXA.CODPDV = PEDIDO.PDV"
    " left join NFCE on NFCE.NFC_CD_PEDIDO = PEDIDO.CODI"
    " left join SAT on SAT.sat_ds_pedido = PEDIDO.CODI"
    " left join SISTEMA_REGISTRO on SISTEMA_REGISTRO.sre_cd_registro = PEDIDO.ven_cd_registro";

// The highest code of each fiscal device and generating terminal among the pending sales of
// open tills. Only codes made of digits take part: one code with a letter would make the
// server reject the whole statement, and every sales upload would stop with it.
constexpr std::string_view kUltimoCodigoCaixaAberto =
    " (select cast(max(case when P2.CODI ~ '^[0-9]+$' then cast(P2.CODI as integer) end)"
    " as varchar(8))"
    " from PEDIDO P2"
    " inner join FECHACAIXA F2 on F2.DTMOV = P2.DTEM and F2.TURNO::text = P2.TURNO"
    " and F2.CODPDV = P2.PDV"
    " where P2.INTEGRACAOWEB in ('N', 'P') and F2.FECHADO = 'N' and P2.CODI ~ '^[0-9]+$'"
    " group by P2.IDECF, P2.VEN_CD_PDV_GEROU_VENDA)";

// A sale goes up with its till's cloud identifier: while the till waits for its registration, so
// does the sale, or it would be accepted without its till and the link lost for good.
std::string caixaRegistrado() {
    return " and not " +
           TCaixaDao::sqlCaixaNaoRegistrado("PEDIDO.DTEM", "PEDIDO.TURNO", "PEDIDO.PDV");
}

std::string pendentesSql() {
    std::string sql;
    // The live sales: finished, their document authorised (or the company sends in
    // contingency), a model "55" sale with its output note, and a sale paid with a customer
    // credit only once the sale or value exchange that produced the credit was sent.
    sql += kColunasVenda;
    sql +=
        " where PEDIDO.INTEGRACAOWEB in ('N', 'P')"
        " and PEDIDO.SITU is null"
        " and PEDIDO.ven_fl_pedido_finalizado = 'S'"
        // Every credit the sale used must have a sent origin: tested per credit row, a sale
        // paid with two credits would go up as soon as one of them passed.
        " and not exists (select 1 from creditoscliente"
        " where creditoscliente.pedidousado = PEDIDO.CODI"
        " and (creditoscliente.pedido is not null"
        " or creditoscliente.val_ds_documento_gerado is not null)"
        " and not exists (select 1 from pedido pedido_credito"
        " where pedido_credito.CODI = creditoscliente.pedido"
        " and pedido_credito.integracaoweb = 'S')"
        " and not exists (select 1 from troca_valores"
        " where troca_valores.trv_ds_documento = creditoscliente.val_ds_documento_gerado"
        " and troca_valores.trv_fl_integracaoweb = 'S'))"
        " and (PEDIDO.VEN_DS_MODELO is null or PEDIDO.VEN_DS_MODELO not in ('65', '59')"
        " or NFCE.nfc_fl_status in ('A', 'C', 'D', 'I')"
        " or SAT.sat_fl_status in ('A', 'C', 'D')"
        " or $1)"
        // A sale without a model is no model "55" sale: it does not wait for a note.
        " and (coalesce(PEDIDO.VEN_DS_MODELO, '') <> '55'"
        " or coalesce(PEDIDO.VEN_CD_NOTA_SAIDA, 0) <> 0)";
    sql += caixaRegistrado();
    sql += " union ";
    // The cancelled sales: their document cancelled (or of no electronic model), and not the
    // last code of an open till unless the terminal is a mobile one or the sale was finished.
    sql += kColunasVenda;
    sql +=
        " inner join pdv on pdv.codpdv = PEDIDO.pdv"
        " where PEDIDO.INTEGRACAOWEB in ('N', 'P')"
        " and PEDIDO.SITU is not null"
        " and (PEDIDO.VEN_DS_MODELO is null or PEDIDO.VEN_DS_MODELO not in ('65', '59')"
        " or NFCE.nfc_fl_status in ('C', 'D', 'I')"
        " or SAT.sat_fl_status in ('C', 'D'))"
        " and (pdv.tipo = 'M' or PEDIDO.ven_fl_pedido_finalizado = 'S'"
        " or PEDIDO.CODI not in";
    sql += kUltimoCodigoCaixaAberto;
    sql += ")";
    sql += caixaRegistrado();
    sql += " order by ven_ts_venda";
    return sql;
}

// Length in characters of a UTF-8 text.
std::size_t caracteres(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

constexpr std::size_t kTamanhoUuid = 16;  // from this length on a reference is a UUID

}  // namespace

TVendaDao::List TVendaDao::ConsultarVendasPendentes() {
    // An empty EMPRESA reads as a record whose contingency flag is false.
    const bool ctg = service::TEmpresaDao::Read(0)->unn_bl_ctg;
    List vendas = readList(sqlPendentes(), {ctg});
    persistence::LocalContext::log("Vendas Pendentes:" + std::to_string(vendas.size()));
    return vendas;
}

const std::string& TVendaDao::sqlPendentes() {
    static const std::string sql = pendentesSql();
    return sql;
}

std::string TVendaDao::sqlConfirmaEnviada(bool cancelada, bool porUuid, bool identifica) {
    // A uuid column compared as its text: a long reference that is no UUID matches nothing
    // instead of failing the cast.
    std::string sql = identifica
                          ? "update PEDIDO set VEN_CD_VENDA = $1 where "
                          : "update PEDIDO set INTEGRACAOWEB = 'S', VEN_CD_VENDA = $1 where ";
    sql += porUuid ? "ven_ds_uuid::text = $2" : "CODI = $2";
    // The row the reply's flag stands for, by the setter's own rule ("S" for "X" and "S", "N"
    // for anything else): a sale whose SITU is neither would otherwise match no row and go up
    // again on every cycle. A cancelled row is still never taken for its live version.
    sql += cancelada ? " and SITU in ('X', 'S')" : " and (SITU is null or SITU not in ('X', 'S'))";
    return sql;
}

void TVendaDao::ConfirmaVendaEnviada(const TVenda& pVenda) {
    // A sale marked sent under 0 would leave the pending list for good, and its pre-paid
    // movement would never become due.
    if (pVenda.ven_cd_venda < 1) {
        persistence::LocalContext::log(
            "Venda " + pVenda.ven_ds_referencia + " sem identificador da nuvem (" +
            std::to_string(pVenda.ven_cd_venda) + "): não marcada como enviada");
        return;
    }
    const std::string sql = sqlConfirmaEnviada(pVenda.ven_fl_cancelada == "S",
                                               ReferenciaUuid(pVenda.ven_ds_referencia));
    const SqlParams params = {pVenda.ven_cd_venda, pVenda.ven_ds_referencia};
    // Logged before it runs, as every statement of the upload is; the row count tells a reply
    // sale that no local row carries.
    if (persistence::LocalContext::logging()) {
        persistence::LocalContext::log(persistence::renderForLog(sql, params));
    }
    if (!executaInsertUpdate(sql, params)) {
        persistence::LocalContext::log("Nenhuma venda local com a referência " +
                                       pVenda.ven_ds_referencia + " para confirmar o envio");
    }
}

bool TVendaDao::ReferenciaUuid(std::string_view pReferencia) {
    return caracteres(pReferencia) >= kTamanhoUuid;
}

TVendaDao::List TVendaDao::ConsultarVendasAbertas() {
    // Codes with other characters than digits take no part, as in the pending list.
    return readList(
        "select PEDIDO.* from PEDIDO"
        " where PEDIDO.CODI in"
        " (select cast(max(case when P2.CODI ~ '^[0-9]+$' then cast(P2.CODI as integer) end)"
        " as varchar(8))"
        " from PEDIDO P2"
        " inner join FECHACAIXA F2 on F2.DTMOV = P2.DTEM and F2.TURNO::text = P2.TURNO"
        " and F2.CODPDV = P2.PDV"
        " where F2.INTEGRACAOWEB = 'N' and P2.INTEGRACAOWEB = 'N' and F2.FECHADO = 'N'"
        " and P2.SITU = 'X' and P2.SITUFISCAL = 'A' and P2.CODI ~ '^[0-9]+$'"
        " group by P2.IDECF, substring(P2.CODI from 1 for 1))");
}

double TVendaDao::VendaNaoProcessada_SaldoPrePago(std::string_view pCliDsReferencia) {
    // Each sale counts once, however many pre-paid payment forms it has: counting it per form
    // would lower the customer's balance by a multiple of its total.
    const persistence::Query q = executaSql(
        "select sum(PEDIDO.VALORTOTAL) as ValorTotal from PEDIDO"
        " where PEDIDO.INTEGRACAOWEB = 'N' and PEDIDO.CLIE = $1"
        " and coalesce(PEDIDO.VEN_CD_VENDA, 0) = 0"
        " and PEDIDO.ven_fl_pedido_finalizado = 'S'"
        " and (PEDIDO.SITU is null or PEDIDO.SITU = '')"
        " and exists (select 1 from formaspagrecebida"
        " inner join PRAZOS on PRAZOS.CODPRA = formaspagrecebida.codpra"
        " where formaspagrecebida.pedido = PEDIDO.CODI and PRAZOS.TPPRAZO = 'PRE')",
        {std::string(pCliDsReferencia)});
    return q.isEmpty() ? 0 : q.asFloat("ValorTotal");
}

std::map<std::string, std::int32_t, std::less<>> TVendaDao::NotaEmpenho(
    const std::vector<std::string>& pedidos) {
    std::map<std::string, std::int32_t, std::less<>> notas;
    for (persistence::Query q =
             executaSql("select distinct on (pde_codi_pedido) pde_codi_pedido, pde_cd_nota_empenho"
                        " from pedido_empenho where pde_codi_pedido = any($1)"
                        " order by pde_codi_pedido, pde_cd_pedido_empenho",
                        {persistence::SqlParam::array(pedidos)});
         !q.eof(); q.next()) {
        notas.emplace(q.asString("pde_codi_pedido"), q.asInteger("pde_cd_nota_empenho"));
    }
    return notas;
}

persistence::Query TVendaDao::NotaEmbarcacao(const std::vector<std::string>& pedidos) {
    return executaSql(
        "select distinct on (docu) docu, not_cd_cliente_embarcacao, not_ds_rod_sindicato,"
        " not_ds_rod_seap, not_vl_litragem, not_vl_valor_litro, valor from financeiro"
        " where docu = any($1) and coalesce(not_cd_cliente_embarcacao, 0) > 0"
        " order by docu, codi",
        {persistence::SqlParam::array(pedidos)});
}

std::int32_t TVendaDao::NotaEmpenho(std::string_view pVenDsReferencia) {
    const persistence::Query q = executaSql(
        "select pde_cd_nota_empenho from pedido_empenho where pde_codi_pedido = $1"
        " order by pde_cd_pedido_empenho limit 1",
        {std::string(pVenDsReferencia)});
    return q.eof() ? 0 : q.asInteger("pde_cd_nota_empenho");
}

persistence::Query TVendaDao::NotaEmbarcacao(std::string_view pVenDsReferencia) {
    return executaSql(
        "select not_cd_cliente_embarcacao, not_ds_rod_sindicato, not_ds_rod_seap,"
        " not_vl_litragem, not_vl_valor_litro, valor from financeiro"
        " where docu = $1 and coalesce(not_cd_cliente_embarcacao, 0) > 0 order by codi limit 1",
        {std::string(pVenDsReferencia)});
}

}  // namespace talvery::model
