// The sales upload's child selections, one statement per kind for the sales of a read, and
// each sale's share found in them.
#include "sync/sales/leituras_venda.hpp"

#include <utility>

#include "core/text.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "model/sales/venda_endereco_dao.hpp"
#include "model/sales/venda_item_dao.hpp"
#include "model/sales/venda_kit_dao.hpp"
#include "model/sales/venda_pagamentos_dao.hpp"

namespace talvery::sync {

namespace {

// The innermost living LeiturasDaVenda of this thread. The constructor keeps the pointer it found
// in anterior_ and the destructor puts it back, so nested objects must end in reverse order and on
// the thread that built them.
thread_local LeiturasDaVenda* tAtiva = nullptr;

// The names of the child selections.
constexpr std::string_view kItens = "itens";
constexpr std::string_view kVouchers = "vouchers";
constexpr std::string_view kVariaveis = "variaveis";
constexpr std::string_view kRestaurante = "restaurante";
constexpr std::string_view kFormas = "formas";
constexpr std::string_view kCadastros = "cadastros";
constexpr std::string_view kValores = "valores";
constexpr std::string_view kCupons = "cupons";
constexpr std::string_view kKits = "kits";
constexpr std::string_view kEnderecos = "enderecos";
constexpr std::string_view kAbasteceAi = "abasteceai";
// Used twice: filhos() registers the selection under this name and nomeDaLeitura() gives it back
// for the reading. The two must stay equal or the rows are not found.
constexpr std::string_view kEmbarcacao = "embarcacao";
constexpr std::string_view kNfce = "nfce";
constexpr std::string_view kSat = "sat";
constexpr std::string_view kDocumento = "documento";
constexpr std::string_view kAvaliacoes = "avaliacoes";

// The issuer of an electronic model: the first issuer row of the model's series.
std::string emissorDaSerie(std::string_view serie) {
    // The limit keeps the scalar subquery from failing when several issuers share a series, and
    // the coalesce turns no match into 0. The series is pasted into the statement as a literal, so
    // callers pass only fixed words such as NFCE or 2D.
    return "coalesce((select e.IDECF from ECF e where e.ECFSERIE = '" + std::string(serie) +
           "' limit 1), 0)";
}

// The issuer whose series is the serial of the sale's (first) SAT receipt; 0 for none.
std::string emissorDoSat(std::string_view venda) {
    // venda is the alias of the sale's table in the surrounding statement, not a sale code: "v"
    // becomes v.CODI. The serial is compared as text, so a receipt with serial 123 looks for the
    // series '123'; without a receipt the inner part is 0 and the series looked for is '0'.
    const std::string v(venda);
    return "coalesce((select e.IDECF from ECF e where e.ECFSERIE = coalesce((select"
           " s.sat_cd_numero_serie from SAT s where s.sat_ds_pedido = " +
           v + ".CODI limit 1), 0)::text limit 1), 0)";
}

// The look-ups of the document, one row per sale. A code is compared as the sale's entity
// holds it (trimmed, empty for null); each look-up takes the first row it finds, 0 for none.
std::string sqlCadastros() {
    // The inner select works out vnd_emissor and the outer one uses it to find vnd_cd_ecf, because
    // a select list cannot refer to its own aliases. A null code is compared as empty text, so a
    // sale with a null TURNO matches only a row whose TURNO is ''. For model 59, vnd_emissor_serie
    // holds the issuer found by serial alone, while vnd_emissor may fall back to the sale's own
    // IDECF.
    return "select c.*, coalesce((select e.IDT from ECF e where e.IDECF = c.vnd_emissor"
           " limit 1), 0) as vnd_cd_ecf from (select v.CODI as vnd_venda,"
           " coalesce((select f.IDT from FECHACAIXA f where f.TURNO::text ="
           " coalesce(btrim(v.TURNO), '') and f.CODPDV = coalesce(btrim(v.PDV), '')"
           " and f.DTMOV = v.DTEM limit 1), 0) as vnd_cd_caixa,"
           " coalesce((select k.IDT from CLIENTES k where k.cli_cod_a ="
           " coalesce(btrim(v.CLIE), '') limit 1), 0) as vnd_cd_cliente,"
           " coalesce((select u.IDT from FUNCIONARIOS u where u.MATR ="
           " coalesce(btrim(v.VENDEDOR), '') limit 1), 0) as vnd_cd_funcionario, " +
           EmissorDaVendaSql("v") +
           " as vnd_emissor, case when upper(btrim(v.VEN_DS_MODELO)) ="
           " '59' then " +
           emissorDoSat("v") +
           " else 0 end as vnd_emissor_serie,"
           " coalesce((select pde_cd_nota_empenho from pedido_empenho"
           " where pde_codi_pedido = v.CODI order by pde_cd_pedido_empenho limit 1), 0)"
           " as vnd_nota_empenho,"
           " coalesce((select m.VCC_CD_CLIENTE_CENTRO_CUSTO from VENDA_CENTRO_CUSTO m"
           " where m.VCC_DS_PEDIDO = v.CODI limit 1), 0) as vnd_centro_custo,"
           " coalesce((select btrim(m.vmo_ds_motorista) from venda_motorista m"
           " where m.vmo_ds_pedido = v.CODI limit 1), '') as vnd_motorista,"
           " coalesce((select p.IDT from PRAZOS p where p.CODPRA = '001' limit 1), 0)"
           " as vnd_prazo_restante"
           " from PEDIDO v where v.CODI in (select unnest($1::text[]))) c";
}

// The items, each with the cloud identifiers of its product, kit product and employee, and
// whether every row of its key has its eight tax values.
std::string sqlItens() {
    // The i.* columns fill the item entity and the vnd_ columns are read beside it by itens().
    // bool_and runs over all rows sharing the item key, so one row without its tax values makes
    // vnd_impostos false for each of them; the coalesce covers a null key, which matches no row.
    // Ordering by ctid gives a sale's items in their stored order.
    return "select i.*, coalesce((select p.IDT from PRODUTOS p where p.CODPRO ="
           " coalesce(btrim(i.CODPEC), '') limit 1), 0) as vnd_cd_produto,"
           " coalesce((select p.IDT from PRODUTOS p where p.CODPRO ="
           " coalesce(btrim(i.vei_ds_referencia_kit), '') limit 1), 0) as vnd_cd_produto_kit,"
           " coalesce((select u.IDT from FUNCIONARIOS u where u.MATR ="
           " coalesce(btrim(i.vei_ds_funcionario), '') limit 1), 0) as vnd_cd_funcionario,"
           " coalesce((select bool_and(" +
           std::string(model::TVendaItemDao::kImpostosPreenchidos) +
           ") from ITEMPED i2 where i2.VEI_CD_ITEMPED = i.VEI_CD_ITEMPED), false)"
           " as vnd_impostos"
           " from ITEMPED i where i.PEDIDO in (select unnest($1::text[])) order by i.PEDIDO, "
           "i.ctid";
}

// The rows of a table keyed by item, for the items of the sales: each item's as its own
// reading by item key gives them.
std::string sqlDoItem(std::string_view colunas, std::string_view tabela, std::string_view juncao,
                      std::string_view ordem) {
    // The distinct keeps the join from multiplying rows when an item key is repeated in a sale: a
    // key on two rows with three vouchers yields three rows, not six. juncao and ordem must use
    // the aliases r (the table read) and i (the item), and vnd_venda tells which sale each row
    // belongs to.
    return "select " + std::string(colunas) +
           ", i.PEDIDO as vnd_venda from (select distinct PEDIDO, VEI_CD_ITEMPED from ITEMPED"
           " where PEDIDO in (select unnest($1::text[]))) i join " +
           std::string(tabela) + " r on " + std::string(juncao) + " order by i.PEDIDO, " +
           std::string(ordem);
}

// The cash and points forms, each with its term's cloud identifier. The forms' table has no
// index by sale: a bound on the codes first spares comparing each of its rows with each code.
std::string sqlFormas() {
    // For the codes A10, A12 and A30 the bound runs from A10 to A30: a row of B01 is dropped by it
    // at once, while one of A11 passes it and is dropped by the exact list after it. Both tests
    // are needed, the first for speed and the second for the right rows. An empty array makes the
    // bounds null and selects nothing.
    return "select b.*, coalesce((select p.IDT from PRAZOS p where p.CODPRA ="
           " coalesce(btrim(b.codpra), '') limit 1), 0) as vnd_cd_prazo"
           " from (select * from TVendaPrazo where TVendaPrazo.ven_ds_referencia"
           " between (select min(k) from unnest($1::text[]) k)"
           " and (select max(k) from unnest($1::text[]) k)"
           " and TVendaPrazo.ven_ds_referencia in (select unnest($1::text[]))"
           " and TVendaPrazo.vep_ds_nome_forma <>'TROCO' and ( TVendaPrazo.vep_ds_nome_forma"
           " ='DINHEIRO' or TVendaPrazo.vep_ds_nome_forma like '%PONTOS%')"
           " order by TVendaPrazo.ven_ds_referencia, id) b";
}

// The rows of a sale's own table by the sale's code, in the table's order.
std::string sqlDaVenda(std::string_view tabela, std::string_view coluna) {
    // The order matters to primeira(), which takes the first row of a sale as its only one. Table
    // and column names are pasted in as they are, so they must be fixed names from the code.
    return "select * from " + std::string(tabela) + " where " + std::string(coluna) +
           " in (select unnest($1::text[])) order by " + std::string(coluna) + ", ctid";
}

// The signed documents of the pre-paid sales: those whose number is the code of a sale with
// the same uuid, unsent, of the pre-paid kind; only for a sale paid with a pre-paid term.
std::string sqlDocumento() {
    // The case checks the code before casting it, since a cast of a code with letters would fail
    // the whole statement, and SQL does not promise the order of conditions joined by "and". Nine
    // digits always fit an integer, whose largest value, 2147483647, has ten; longer codes become
    // null and match nothing. A null or blank uuid also drops the sale, so sales without one are
    // not matched to each other.
    return "select d.*, v.CODI as vnd_venda from PEDIDO v join documentos_assinados d"
           " on d.doa_bl_integrado = false and d.doa_cd_tipo_documento = " +
           std::to_string(static_cast<int>(model::TTipoDoc::tpPrePagoVenda)) +
           " and d.doa_cd_documento in (select case when p.CODI ~ '^[0-9]{1,9}$'"
           " then cast(p.CODI as integer) end from PEDIDO p"
           " where cast(p.ven_ds_uuid as text) = cast(v.ven_ds_uuid as text))"
           " where v.CODI in (select unnest($1::text[])) and btrim(cast(v.ven_ds_uuid as text)) <> "
           "''"
           " and exists (select 1 from formaspagrecebida f inner join prazos p"
           " on p.codpra = f.codpra where f.pedido = v.CODI and p.tpprazo = 'PRE')"
           " order by v.CODI, d.ctid";
}

// Each entry has a name, a statement whose $1 is the array of sale codes, and the result column
// that holds the sale's code. That column must be in the select list; where the table read has no
// such column of its own, the statement adds it as vnd_venda.
std::vector<Filho> filhos() {
    std::vector<Filho> f;
    f.push_back({kCadastros, sqlCadastros(), "vnd_venda"});
    f.push_back({kItens, sqlItens(), "pedido"});
    f.push_back({kVouchers,
                 sqlDoItem("r.*", "venda_item_voucher", "r.viv_cd_venda_item = i.VEI_CD_ITEMPED",
                           "r.viv_cd_venda_item, r.ctid"),
                 "vnd_venda"});
    f.push_back({kVariaveis,
                 sqlDoItem("r.*", "venda_item_variavel", "r.viv_cd_venda_item = i.VEI_CD_ITEMPED",
                           "r.viv_cd_venda_item, r.ctid"),
                 "vnd_venda"});
    // The table number lives on the item row itself, so ITEMPED is joined to itself and the column
    // renamed to the one the entity reads. Items with a null or zero table give no row.
    f.push_back({kRestaurante,
                 sqlDoItem("r.VEI_CD_ITEMPED as vnd_item, r.vei_cd_mesa as vir_cd_mesa", "ITEMPED",
                           "r.VEI_CD_ITEMPED = i.VEI_CD_ITEMPED and r.vei_cd_mesa > 0",
                           "r.VEI_CD_ITEMPED, r.ctid"),
                 "vnd_venda"});
    // The names come from the data access and must match the words nomeDaLeitura() returns, as
    // that is how linhas() finds these selections.
    for (const auto& l : model::TVendaPagamentosDao::LeiturasDasVendas()) {
        f.push_back({l.nome, l.sql, l.venda});
    }
    f.push_back({kFormas, sqlFormas(), "pedido"});
    f.push_back({kEnderecos, model::TVendaEnderecoDao::sqlDasVendas(), "vnd_venda"});
    f.push_back({kValores, sqlDaVenda("venda_valor", "vvl_ds_pedido"), "vvl_ds_pedido"});
    f.push_back({kCupons, sqlDaVenda("venda_cupom", "vdc_ds_pedido"), "vdc_ds_pedido"});
    f.push_back({kKits, model::TVendaKitDao::sqlDasVendas(), "pedido"});
    f.push_back({kAbasteceAi, sqlDaVenda("venda_abasteceai", "vab_ds_venda_referencia"),
                 "vab_ds_venda_referencia"});
    // distinct on keeps the first row of each docu in the given order, so the lowest codi wins: of
    // rows 5 and 9 for one sale, 5 stays. The order by must begin with docu for PostgreSQL to
    // accept it.
    f.push_back({kEmbarcacao,
                 "select distinct on (docu) docu, not_cd_cliente_embarcacao,"
                 " not_ds_rod_sindicato, not_ds_rod_seap, not_vl_litragem, not_vl_valor_litro,"
                 " valor from financeiro where docu in (select unnest($1::text[]))"
                 " and coalesce(not_cd_cliente_embarcacao, 0) > 0 order by docu, codi",
                 "docu"});
    f.push_back({kNfce, sqlDaVenda("NFCE", "NFC_CD_PEDIDO"), "nfc_cd_pedido"});
    f.push_back({kSat, sqlDaVenda("SAT", "sat_ds_pedido"), "sat_ds_pedido"});
    // The statement takes only rows with doa_bl_integrado = false, so a document to which the
    // assignment in marca has been applied is no longer found by later reads.
    Filho documento{kDocumento, sqlDocumento(), "vnd_venda"};
    documento.tabela = "documentos_assinados";
    documento.chave = "doa_cd_documento_assinado";
    documento.marca = "doa_bl_integrado = true";
    f.push_back(std::move(documento));
    // ctid is selected by name because r.* leaves out system columns and chave needs it. It is the
    // row's physical place, so it identifies the row only until that row is rewritten. Only
    // ratings of sales in situation X or S are taken.
    Filho avaliacoes{kAvaliacoes,
                     "select r.ctid, r.* from venda_avaliacao r where r.vda_ds_pedido in"
                     " (select unnest($1::text[])) and exists (select 1 from PEDIDO p"
                     " where p.CODI = r.vda_ds_pedido and p.SITU in ('X', 'S'))"
                     " order by r.vda_ds_pedido, r.ctid",
                     "vda_ds_pedido"};
    avaliacoes.tabela = "venda_avaliacao";
    avaliacoes.chave = "ctid";
    avaliacoes.apaga = true;
    f.push_back(std::move(avaliacoes));
    // The document's parts read these through the data access, which logs its queries.
    for (Filho& filho : f) filho.registra = true;
    return f;
}

// There is no default case, so compilers that check switches over enums can point out a new
// reading without a name. The empty name is reached only by a value outside the cases.
std::string_view nomeDaLeitura(LeituraDaVenda leitura) {
    switch (leitura) {
        case LeituraDaVenda::Notas:
            return "notas";
        case LeituraDaVenda::Cartoes:
            return "cartoes";
        case LeituraDaVenda::Cheques:
            return "cheques";
        case LeituraDaVenda::Cartas:
            return "cartas";
        case LeituraDaVenda::Vales:
            return "vales";
        case LeituraDaVenda::PrePagos:
            return "prePagos";
        case LeituraDaVenda::ChequesTroco:
            return "chequesTroco";
        case LeituraDaVenda::Transferencias:
            return "transferencias";
        case LeituraDaVenda::Embarcacao:
            return kEmbarcacao;
    }
    return {};
}

// k counts within the sale's own share, and linhas()[k] turns it into the row of the whole result.
// Null reads as 0, the same value the look-ups use for no match. k must be below f.size().
int inteiro(const Filhas& f, std::size_t k, std::string_view coluna) {
    const db::Result& r = f.r();
    const int row = f.linhas()[k];
    const int c = r.column(coluna);
    return r.isNull(row, c) ? 0 : r.getInt32(row, c);
}

}  // namespace

// The list is built once, on the first call, and lives until the program ends, so references to it
// and its entries stay valid. Concurrent first calls are handled by the language.
const std::vector<Filho>& FilhosDaVenda() {
    static const std::vector<Filho> todos = filhos();
    return todos;
}

// venda is a table alias, and the result is an IDECF, in parentheses so it can stand inside a
// larger expression. Only model 59 falls back from its series to the sale's own issuer: nullif
// turns a 0 into null, so no issuer by serial and IDECF 7 gives 7. Model 65 without an NFCE issuer
// gives 0 whatever IDECF holds. A null or other model takes IDECF.
std::string EmissorDaVendaSql(std::string_view venda) {
    const std::string v(venda);
    return "(case upper(btrim(" + v + ".VEN_DS_MODELO)) when '65' then " + emissorDaSerie("NFCE") +
           " when '55' then " + emissorDaSerie("NFE") + " when '2D' then " + emissorDaSerie("2D") +
           " when 'SE' then " + emissorDaSerie("RPS") + " when '59' then coalesce(nullif(" +
           emissorDoSat(v) + ", 0), " + v + ".IDECF, 0) else coalesce(" + v + ".IDECF, 0) end)";
}

// q_ points at a member of this same object, so a memberwise copy or move would leave it pointing
// into the old one. The count is taken from propria_, as the parameter has already been moved
// from. linhas_ stays empty, which na() reads as "positions are row numbers".
LinhasDaVenda::LinhasDaVenda(persistence::Query propria)
    : propria_(std::move(propria)),
      q_(&propria_),
      fim_(static_cast<std::size_t>(propria_.recordCount())) {}

// Borrows the query of the shared read, which must outlive this object. A sale without rows gets
// fim_ 0 and must not be read through na().
LinhasDaVenda::LinhasDaVenda(const Filhas& lidas)
    : q_(&lidas.consulta()), linhas_(lidas.linhas()), fim_(lidas.size()) {}

// Seeks before each access, because several readers can share one query and move its cursor. With
// linhas_ {4, 7, 9} and i_ 1 it goes to row 7; with a query of its own, to row 1. i_ is not
// checked here, so it must be below fim_.
const persistence::Query& LinhasDaVenda::na() const {
    q_->seek(linhas_.empty() ? static_cast<int>(i_) : linhas_[i_]);
    return *q_;
}

// The code is kept trimmed, and da() compares with it exactly. fixos is held by pointer and must
// outlive this object. A sale without a look-up row leaves cadastros_ as it was initialised.
LeiturasDaVenda::LeiturasDaVenda(const Linha& venda, FixosDoEnvio& fixos)
    : venda_(venda), codigo_(text::trim(venda.texto("codi"))), fixos_(&fixos), anterior_(tAtiva) {
    const Filhas c = venda_.filhas(kCadastros);
    if (!c.empty()) {
        CadastrosDaVenda& d = cadastros_;
        d.caixa = inteiro(c, 0, "vnd_cd_caixa");
        d.cliente = inteiro(c, 0, "vnd_cd_cliente");
        d.funcionario = inteiro(c, 0, "vnd_cd_funcionario");
        d.emissor = inteiro(c, 0, "vnd_emissor");
        d.ecf = inteiro(c, 0, "vnd_cd_ecf");
        d.emissorDaSerie = inteiro(c, 0, "vnd_emissor_serie");
        d.notaEmpenho = inteiro(c, 0, "vnd_nota_empenho");
        d.centroCusto = inteiro(c, 0, "vnd_centro_custo");
        d.motorista = c.r().getText(c.linhas()[0], "vnd_motorista");
        d.prazoRestante = inteiro(c, 0, "vnd_prazo_restante");
    }
    // Set last on purpose: if a read above throws, the destructor does not run, and an earlier
    // assignment would leave the thread pointing at a dead object.
    tAtiva = this;
}

LeiturasDaVenda::~LeiturasDaVenda() { tAtiva = anterior_; }

// Looks only at the innermost object, not at the ones it covers. Null means the caller must read
// the sale by itself, as linhasDaVenda() does.
LeiturasDaVenda* LeiturasDaVenda::da(std::string_view codigo) {
    return tAtiva && tAtiva->codigo_ == codigo ? tAtiva : nullptr;
}

LeiturasDaVenda* LeiturasDaVenda::ativa() noexcept { return tAtiva; }

std::string LeiturasDaVenda::registroApp() const {
    return std::string(text::trim(venda_.texto("ven_ds_registro_app")));
}

std::string LeiturasDaVenda::registroVersao() const {
    return std::string(text::trim(venda_.texto("ven_ds_registro_versao")));
}

// Builds new entities on each call, in the order of the statement, and hands them to the caller,
// so changing them does not affect a later call.
template <class T>
Linhas<T> LeiturasDaVenda::todas(std::string_view filho) const {
    const Filhas f = venda_.filhas(filho);
    Linhas<T> linhas;
    linhas.reserve(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) linhas.push_back(f.entidade<T>(k));
    return linhas;
}

// Never null: without rows it gives a newly made entity, so the caller cannot tell a missing row
// from the result alone.
template <class T>
std::unique_ptr<T> LeiturasDaVenda::primeira(std::string_view filho) const {
    const Filhas f = venda_.filhas(filho);
    return f.empty() ? std::make_unique<T>() : f.entidade<T>(0);
}

// Goes through all of the sale's rows of that kind and keeps the item's in order: for keys 10, 10,
// 12, item 10 gives two rows and item 11 an empty list. The key is read without a null check
// because the join on equality lets no null key through.
template <class T>
Linhas<T> LeiturasDaVenda::doItem(std::string_view filho, std::string_view coluna,
                                  std::int32_t item) const {
    const Filhas f = venda_.filhas(filho);
    Linhas<T> linhas;
    const int c = f.r().column(coluna);
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (f.r().getInt32(f.linhas()[k], c) == item) linhas.push_back(f.entidade<T>(k));
    }
    return linhas;
}

std::vector<ItemDaVenda> LeiturasDaVenda::itens() const {
    const Filhas f = venda_.filhas(kItens);
    std::vector<ItemDaVenda> itens;
    itens.reserve(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
        ItemDaVenda i;
        i.item = f.entidade<model::TVendaItem>(k);
        i.produto = inteiro(f, k, "vnd_cd_produto");
        i.produtoKit = inteiro(f, k, "vnd_cd_produto_kit");
        i.funcionario = inteiro(f, k, "vnd_cd_funcionario");
        // Needs no null check, unlike the identifiers read by inteiro(), because the statement
        // already turns null into false.
        i.impostos = f.r().getBool(f.linhas()[k], "vnd_impostos");
        itens.push_back(std::move(i));
    }
    return itens;
}

// The identifier next to a form is 0 when no term has its code.
std::vector<FormaDaVenda> LeiturasDaVenda::formasDinheiro() const {
    const Filhas f = venda_.filhas(kFormas);
    std::vector<FormaDaVenda> formas;
    formas.reserve(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
        formas.push_back({f.entidade<model::TVendaPrazo>(k), inteiro(f, k, "vnd_cd_prazo")});
    }
    return formas;
}

Linhas<model::TVendaItemVoucher> LeiturasDaVenda::vouchers(std::int32_t item) const {
    return doItem<model::TVendaItemVoucher>(kVouchers, "viv_cd_venda_item", item);
}

Linhas<model::TVendaItemVariavel> LeiturasDaVenda::variaveis(std::int32_t item) const {
    return doItem<model::TVendaItemVariavel>(kVariaveis, "viv_cd_venda_item", item);
}

Linhas<model::TVendaItemRestaurante> LeiturasDaVenda::restaurante(std::int32_t item) const {
    return doItem<model::TVendaItemRestaurante>(kRestaurante, "vnd_item", item);
}

Linhas<model::TVendaValor> LeiturasDaVenda::valores() const {
    return todas<model::TVendaValor>(kValores);
}

Linhas<model::TVendaCupom> LeiturasDaVenda::cupons() const {
    return todas<model::TVendaCupom>(kCupons);
}

Linhas<model::TVendaKit> LeiturasDaVenda::kits() const { return todas<model::TVendaKit>(kKits); }

std::unique_ptr<model::TVendaEndereco> LeiturasDaVenda::endereco() const {
    return primeira<model::TVendaEndereco>(kEnderecos);
}

std::unique_ptr<model::TVendaAbasteceai> LeiturasDaVenda::abasteceAi() const {
    return primeira<model::TVendaAbasteceai>(kAbasteceAi);
}

std::unique_ptr<model::TNfce> LeiturasDaVenda::nfce() const {
    return primeira<model::TNfce>(kNfce);
}

std::unique_ptr<model::TSat> LeiturasDaVenda::sat() const { return primeira<model::TSat>(kSat); }

std::unique_ptr<model::TDocumentosAssinados> LeiturasDaVenda::documentoAssinado() const {
    return primeira<model::TDocumentosAssinados>(kDocumento);
}

// Asks for the row itself, since nfce() returns an entity even when the sale has none; temSat()
// does the same for sat().
bool LeiturasDaVenda::temNfce() const { return !venda_.filhas(kNfce).empty(); }

bool LeiturasDaVenda::temSat() const { return !venda_.filhas(kSat).empty(); }

// The result reads from the shared query, so it must be used up while the read behind venda_ is
// alive.
LinhasDaVenda LeiturasDaVenda::linhas(LeituraDaVenda leitura) const {
    return LinhasDaVenda(venda_.filhas(nomeDaLeitura(leitura)));
}

// propria is called only when the active object is not of this sale, and then the result owns its
// query. codigo must be in its trimmed form, otherwise the match fails and the sale is read again
// on its own.
LinhasDaVenda linhasDaVenda(LeituraDaVenda leitura, std::string_view codigo,
                            persistence::Query (*propria)(std::string_view)) {
    if (const LeiturasDaVenda* venda = LeiturasDaVenda::da(codigo)) return venda->linhas(leitura);
    return LinhasDaVenda(propria(codigo));
}

}  // namespace talvery::sync
