// The payment rows of a sale on the local connection. These statements run once or twice per
// sale of every upload, so the connection prepares them once they come again.
#include "model/sales/venda_pagamentos_dao.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"

namespace talvery::model {

namespace {

using persistence::Query;

// Reads how a sale was paid: notes, cards, cheques, letters, credit vouchers, prepaid terms,
// change cheques and transfers. The sql builders turn a Filtro into statement text, so a one-sale
// reading and its packet form share their columns and joins; letters alone have a separate packet
// text. The one-sale readers pass their text and the sale's code to abrir, which runs it on the
// local connection, and the single-number lookups reach abrir through inteiro. LeiturasDasVendas
// runs nothing and just hands out the packet texts.
Query abrir(const std::string& sql, const persistence::SqlParams& params) {
    return Query(
        persistence::LocalContext::connection().execReused(sql, persistence::boundValues(params)));
}

// Takes the first row's column, which the statement must name `valor`. No row gives 0, so a caller
// cannot tell a missing row from a stored 0.
int inteiro(const std::string& sql, const persistence::SqlParams& params) {
    const Query q = abrir(sql, params);
    return q.eof() ? 0 : q.asInteger("valor");
}

// "$first, $first+1, ..." for the names, and the names appended to `params`.
std::string marcadores(std::span<const std::string_view> nomes, persistence::SqlParams& params) {
    std::string out;
    for (const std::string_view nome : nomes) {
        if (!out.empty()) out += ", ";
        params.emplace_back(nome);
        // The number is the list's size after the append, so names continue after parameters
        // already there: with the sale's code in `params`, two names give "$2, $3"; with an empty
        // list, "$1, $2". `nomes` must hold at least one name, since "in ()" is not valid SQL.
        out += "$" + std::to_string(params.size());
    }
    return out;
}

// The letter's docu is an integer column: only a code of digits that fits one can match.
bool codigoNumerico(std::string_view docu) {
    // Nine digits fit whatever they are, as 999999999 is below the 32-bit limit of 2147483647; ten
    // may not.
    constexpr std::size_t kDigitosInteiro = 9;
    const std::string_view codigo = text::trim(docu);
    // An empty code needs its own test, because the digit loop below would let it through.
    if (codigo.empty() || codigo.size() > kDigitosInteiro) return false;
    for (const char c : codigo) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Each reading below exists for one sale ("= $1") and for the sales of a packet ("= any($1)",
// the sale's column first in the order, so that each sale's rows come together in the order
// its own reading gives them).
struct Filtro {
    std::string_view condicao;  // after the sale's column
    std::string_view chave;     // "" or the sale's column and a comma, first in the order
};
// With an empty key the order is the reading's own column alone, such as "order by c.CONTROLE".
constexpr Filtro kDaVenda{"= $1", ""};

// Folds the instalments of a note into one row: three rows of 50.00 that agree on the grouped
// columns give VALOR 150.00, QUANTIDADE_PARCELAS 3, the earliest DTVC and the lowest CODI. A plain
// column added to the select must also join the group by, and can then split notes that were one
// row. The left join keeps a note without a client, with a null cli_cd_cliente and PAG_CLIENTE 0.
std::string sqlNotas(const Filtro& f) {
    return std::string(
               "select f.CLIE, f.CUPOM, f.DOCU, f.MATRICULA, f.MOVTO, f.NUMDOCTO, f.PDV, f.PRAZO,"
               " f.TURNO, f.TIPO, f.IDCFROTA, f.FILIAL, f.FIN_CD_TIPOCF, f.nota_base64,"
               " f.not_ds_assinatura_base64, f.ncf_ds_numero_documento,"
               " f.not_cd_cliente_embarcacao, f.not_ds_rod_sindicato, f.not_ds_rod_seap,"
               " c.IDT as cli_cd_cliente,"
               " min(f.DTVC) as DTVC, min(f.CODI) as CODI,"
               " cast(sum(f.VALOR) as numeric(18,2)) as VALOR,"
               " cast(count(*) as integer) as QUANTIDADE_PARCELAS,"
               " case when coalesce(f.not_cd_cliente_embarcacao, 0) > 0 then coalesce(c.IDT, 0)"
               " else 0 end as PAG_CLIENTE"
               " from FINANCEIRO f left join CLIENTES c on c.cli_cod_a = f.CLIE"
               " where f.DOCU ") +
           std::string(f.condicao) +
           " group by f.CLIE, f.CUPOM, f.DOCU, f.MATRICULA, f.MOVTO, f.NUMDOCTO, f.PDV, f.PRAZO,"
           " f.TURNO, f.TIPO, f.IDCFROTA, f.FILIAL, f.FIN_CD_TIPOCF, f.nota_base64,"
           " f.not_ds_assinatura_base64, f.ncf_ds_numero_documento, f.not_cd_cliente_embarcacao,"
           " f.not_ds_rod_sindicato, f.not_ds_rod_seap, c.IDT"
           " order by " +
           std::string(f.chave) + "min(f.CODI)";
}

// The left join keeps a card with no matching received payment; its vep_cd_parcelas and codpra are
// then null.
std::string sqlCartoes(const Filtro& f) {
    return "select c.*, f.vep_cd_parcelas, f.codpra"
           " from CARTES c left join formaspagrecebida f on f.id = c.car_cd_venda_prazo"
           " where c.DOCU " +
           std::string(f.condicao) + " order by " + std::string(f.chave) + "c.CONTROLE";
}

std::string sqlCheques(const Filtro& f) {
    return "select AGENCIA, BANCO, BOMPAR, CHEQUE, CLIENTE, CNPJ, CONTA, CUPOM, DOCU, MOVTO, OBS,"
           " TURNO, VALOR, CONTROLE, PDV, FILIAL, CHQ_DS_CMC7"
           " from CHEQUES where DOCU " +
           std::string(f.condicao) + " order by " + std::string(f.chave) + "CONTROLE";
}

// CD_CLIENTE is 0 when no client matches. The condition must compare with an integer, as docu is
// one here.
std::string sqlCartas(const Filtro& f) {
    return "select c.*, coalesce(cl.IDT, 0) as CD_CLIENTE"
           " from carta c left join CLIENTES cl on cl.cli_cod_a = c.clie"
           " where c.docu " +
           std::string(f.condicao) + " order by " + std::string(f.chave) + "c.codi";
}

// The select list is explicit, so the key goes into it too; otherwise a packet's rows would not
// say which sale they belong to.
std::string sqlVales(const Filtro& f) {
    return "select " + std::string(f.chave) +
           "numero_vale, valor, val_fl_tipo, val_cd_unidade_negocio"
           " from creditoscliente where PEDIDOUSADO " +
           std::string(f.condicao) + " order by " + std::string(f.chave) + "controle";
}

// Adds up the prepaid payments by date and term: 10 and 15 on one date and term come back as a
// single 25. The key is also in the group by, which keeps the sums of different sales apart.
std::string sqlPrePagos(const Filtro& f) {
    return "select " + std::string(f.chave) +
           "f.data, p.idt, sum(f.valor) as valor"
           " from formaspagrecebida f inner join prazos p on p.codpra = f.codpra"
           " where f.pedido " +
           std::string(f.condicao) + " and p.tpprazo = 'PRE' group by " + std::string(f.chave) +
           "f.data, p.idt order by " + std::string(f.chave) + "f.data, p.idt";
}

std::string sqlChequesTroco(const Filtro& f) {
    return "select " + std::string(f.chave) +
           "controle, obs, bompar, valor from chequesd where docu " + std::string(f.condicao) +
           " order by " + std::string(f.chave) + "controle";
}

// The select * already returns the sale's column, so the key is needed in the order alone.
std::string sqlTransferencias(const Filtro& f) {
    return "select * from transferencia_bancaria where ven_ds_referencia " +
           std::string(f.condicao) + " order by " + std::string(f.chave) +
           "trb_cd_transferencia_bancaria";
}

}  // namespace

Query TVendaPagamentosDao::Cds_notasGrupo(std::string_view docu) {
    // Built on the first call and kept; the code is bound, so the text is the same for every sale.
    static const std::string sql = sqlNotas(kDaVenda);
    return abrir(sql, {docu});
}

Query TVendaPagamentosDao::cds_cartao(std::string_view docu) {
    static const std::string sql = sqlCartoes(kDaVenda);
    return abrir(sql, {docu});
}

Query TVendaPagamentosDao::cds_cheques(std::string_view docu) {
    static const std::string sql = sqlCheques(kDaVenda);
    return abrir(sql, {docu});
}

// Uses the same test as cds_Carta, so both accept the same codes: " 00123 " gives 123, "A12" gives
// nothing.
std::optional<std::int32_t> TVendaPagamentosDao::DocuDaCarta(std::string_view docu) {
    if (!codigoNumerico(docu)) return std::nullopt;
    return text::tryParseInt32(text::trim(docu));
}

Query TVendaPagamentosDao::cds_Carta(std::string_view docu) {
    // Leaves before the database is asked, because the cast in the statement would fail on a code
    // such as "A12".
    if (!codigoNumerico(docu)) return Query();
    static const std::string sql = sqlCartas(Filtro{"= cast($1 as integer)", ""});
    return abrir(sql, {text::trim(docu)});
}

Query TVendaPagamentosDao::ValesUsados(std::string_view docu) {
    static const std::string sql = sqlVales(kDaVenda);
    return abrir(sql, {docu});
}

Query TVendaPagamentosDao::PrePagos(std::string_view docu) {
    static const std::string sql = sqlPrePagos(kDaVenda);
    return abrir(sql, {docu});
}

Query TVendaPagamentosDao::ChequesTroco(std::string_view docu) {
    static const std::string sql = sqlChequesTroco(kDaVenda);
    return abrir(sql, {docu});
}

Query TVendaPagamentosDao::Transferencias(std::string_view docu) {
    static const std::string sql = sqlTransferencias(kDaVenda);
    return abrir(sql, {docu});
}

const std::vector<TVendaPagamentosDao::LeituraDasVendas>& TVendaPagamentosDao::LeiturasDasVendas() {
    // Built once, on the first call; the returned reference stays valid for later callers.
    static const std::vector<LeituraDasVendas> leituras = [] {
        const auto das = [](std::string (*sql)(const Filtro&), std::string_view chave) {
            // Adds the comma the builders expect after the key: "f.DOCU" becomes "f.DOCU, ". The
            // key must carry the alias its builder uses.
            return sql(Filtro{"in (select unnest($1::text[]))", std::string(chave) + ", "});
        };
        // A letter keeps the sale code as a number: only a code of digits that fits one finds
        // its letters, as in cds_Carta.
        const std::string cartas =
            "select k.vnd_venda, c.*, coalesce(cl.IDT, 0) as CD_CLIENTE"
            " from (select x as vnd_venda from unnest($1::text[]) x"
            " where btrim(x) ~ '^[0-9]{1,9}$') k"
            " join carta c on c.docu = cast(btrim(k.vnd_venda) as integer)"
            " left join CLIENTES cl on cl.cli_cod_a = c.clie order by k.vnd_venda, c.codi";
        // The last text of an entry is the sale's column as the result names it, in lower case
        // because PostgreSQL folds unquoted names. Letters use vnd_venda, the code as it was asked
        // for, since carta.docu is a number: "0123" finds docu 123 and its rows still say "0123".
        return std::vector<LeituraDasVendas>{
            {"notas", das(sqlNotas, "f.DOCU"), "docu"},
            {"cartoes", das(sqlCartoes, "c.DOCU"), "docu"},
            {"cheques", das(sqlCheques, "DOCU"), "docu"},
            {"cartas", cartas, "vnd_venda"},
            {"vales", das(sqlVales, "PEDIDOUSADO"), "pedidousado"},
            {"prePagos", das(sqlPrePagos, "f.pedido"), "pedido"},
            {"chequesTroco", das(sqlChequesTroco, "docu"), "docu"},
            {"transferencias", das(sqlTransferencias, "ven_ds_referencia"), "ven_ds_referencia"},
        };
    }();
    return leituras;
}

bool TVendaPagamentosDao::PrazoPrePago(std::string_view codPra) {
    static const std::string sql =
        "select cast(count(*) as integer) as valor from prazos"
        " where codpra = $1 and tpprazo = 'PRE'";
    // The count returns a row even when nothing matches, so an unknown code gives false.
    return inteiro(sql, {codPra}) > 0;
}

int TVendaPagamentosDao::QuantidadeParcelas(std::string_view docu, int clienteEmbarcacao) {
    // "is distinct from" also counts terms whose tpprazo is null, which "<>" would drop. A
    // clienteEmbarcacao of 0 matches both a null and a 0 in the column.
    static const std::string sql =
        "select cast(count(*) as integer) as valor"
        " from FINANCEIRO f inner join PRAZOS p on p.CODPRA = f.PRAZO"
        " where f.DOCU = $1 and p.tpprazo is distinct from 'PRE'"
        " and coalesce(f.not_cd_cliente_embarcacao, 0) = $2";
    return inteiro(sql, {docu, clienteEmbarcacao});
}

int TVendaPagamentosDao::PrazoDoTipoNaVenda(std::string_view docu,
                                            std::span<const std::string_view> tipos) {
    // The sale's code must go in first: the text refers to it as $1, and marcadores numbers the
    // types from $2. The text varies with the number of types, so it is not kept static. The
    // column is trimmed but `docu` is compared as given, so it must come without surrounding
    // spaces.
    persistence::SqlParams params{docu};
    const std::string sql =
        "select p.idt as valor from formaspagrecebida f inner join prazos p on p.codpra = f.codpra"
        " where trim(f.pedido) = $1 and p.tpprazo in (" +
        marcadores(tipos, params) + ") order by f.id limit 1";
    // Gives the idt for the matching payment with the lowest id, or 0 when the sale has none of
    // these types.
    return inteiro(sql, params);
}

int TVendaPagamentosDao::PrazoDoTipo(std::span<const std::string_view> tipos) {
    // Starts empty, so the types are numbered from $1. Among several terms of these types the
    // lowest codpra wins, whatever the order of `tipos`.
    persistence::SqlParams params;
    const std::string sql = "select idt as valor from prazos where tpprazo in (" +
                            marcadores(tipos, params) + ") order by codpra limit 1";
    return inteiro(sql, params);
}

}  // namespace talvery::model
