// The change-detection walk of the download side: the full-list comparison of one table, the
// incremental comparison of the customers, and the dispatch to the download steps.
#include "service/integration/md5.hpp"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "core/error.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/integration/depara.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::service::TwsTalvery {

namespace {

using cloud::TJsonClientDataSet;
using sync::DownloadStep;
using sync::Steps;

// One walked table: its name, its local query and its download step.
struct Tabela {
    // Names the row for the reader. Lookups go by position and do not consult it, so it does not
    // correct a row placed out of order.
    TTabela membro;
    std::string_view nome;
    std::string_view local;  // the local table, as the downloads name it
    // The walk reads the result by position: key in the first column, digest in the second. Column
    // names do not matter, so their order does.
    std::string_view qryMd5;
    // A pointer to a member of Steps and not a step itself: it is resolved against the Steps
    // passed at call time, which lets one constant table serve every caller.
    DownloadStep Steps::*passo;  // null: no step
};

// The one table of the walked tables, in declaration order.
const std::array<Tabela, kTabelaCount>& tabelas() {
    // Built on first use and shared from then on. Each query turns a null digest into '1', so a
    // row that was never stamped differs from the cloud's digest, unless that is '1' too, and is
    // downloaded as an update. A new table needs its row at the enumerator's position, with the
    // key column first and the digest second.
    static const std::array<Tabela, kTabelaCount> t{{
        {TTabela::ADM, "ADM", "administradora",
         "select a.idt as id,coalesce(a.adm_ds_md5,'1') as md5 from administradora a ",
         &Steps::administradora_consultar_item},
        {TTabela::BIC, "BIC", "bombas", "select b.idt,coalesce(b.bic_ds_md5,'1') from bombas b ",
         &Steps::bico_consultar_item},
        {TTabela::CLI, "CLI", "clientes",
         "select c.idt,coalesce(c.cli_ds_md5,'1') from clientes c ",
         &Steps::cliente_consultar_item},
        {TTabela::ECF, "ECF", "", "", nullptr},
        {TTabela::FUN, "FUN", "funcionarios",
         "select f.idt,coalesce(f.fun_ds_md5,'1') from funcionarios f ",
         &Steps::funcionario_consultar_item},
        {TTabela::GRU, "GRU", "grupos", "select g.idt,coalesce(g.pgr_ds_md5,'1') from grupos g ",
         &Steps::grupo_consultar_item},
        {TTabela::PDV, "PDV", "pdv", "select p.idt,coalesce(p.pdv_ds_md5,'1') from pdv p ",
         &Steps::pdv_consultar_item},
        {TTabela::PRA, "PRA", "prazos", "select r.idt,coalesce(r.pra_ds_md5,'1') from prazos r ",
         &Steps::prazo_consultar_item},
        {TTabela::PRO, "PRO", "produtos",
         "select p.idt,coalesce(p.pro_ds_md5,'1') from produtos p ",
         &Steps::produto_consultar_item},
        {TTabela::TAN, "TAN", "tanques", "select t.idt,coalesce(t.tan_ds_md5,'1') from tanques t ",
         &Steps::tanque_consultar_item},
        {TTabela::PRE, "PRE", "tabela_preco",
         "select pr.prt_cd_produto_tabela,coalesce(cast(substr(pr.prt_ds_md5,1,35) as "
         "varchar(35)),'1') from tabela_preco pr ",
         &Steps::tabelaPreco_consultar_item},
        {TTabela::CCU, "CCU", "centrocusto",
         "select u.idt,coalesce(u.ccu_ds_md5,'1') from centrocusto u ",
         &Steps::centro_custo_consultar_item},
        {TTabela::EST, "EST", "estoque", "select e.idt,coalesce(e.est_ds_md5,'1') from estoque e ",
         &Steps::estoque_consultar_item},
        {TTabela::PLG, "PLG", "plano_conta_gerencial",
         "select n.plg_cd_plano_conta,coalesce(n.plg_ds_md5,'1') from plano_conta_gerencial n ",
         &Steps::plano_conta_gerencial_consultar_item},
        {TTabela::PAC, "PAC", "premiacao_acumulada",
         "select pac.pac_cd_premiacao_acumulada,coalesce(pac.pac_ds_md5,'1') from "
         "premiacao_acumulada pac",
         &Steps::premiacao_acumulada_consultar_item},
        {TTabela::CPA, "CPA", "cliente_premiacao_acumulada",
         "select cpa.cpa_cd_cliente_premiacao_acum,coalesce(cpa.cpa_ds_md5,'1') from "
         "cliente_premiacao_acumulada cpa",
         &Steps::cliente_premiacao_acumulada_consultar_item},
        {TTabela::PAI, "PAI", "premiacao_acumulada_item",
         "select pai.pai_cd_premiacao_acumul_item,coalesce(pai.pai_ds_md5,'1') from "
         "premiacao_acumulada_item pai",
         &Steps::premiacao_acumulada_item_consultar_item},
        {TTabela::POSS, "POSS", "pos", "select p.pos_cd_pos,coalesce(p.pos_ds_md5,'1') from pos p ",
         &Steps::pos_consultar_item},
        {TTabela::PLO, "PLO", "produto_localizacao",
         "select plo.plo_cd_localizacao,coalesce(plo.plo_ds_md5,'1') from produto_localizacao "
         "plo",
         &Steps::consultar_produto_localizacao},
        {TTabela::PLI, "PLI", "produto_localizacao_item",
         "select pli.pli_cd_localizacao_item,coalesce(pli.pli_ds_md5,'1') from "
         "produto_localizacao_item pli",
         &Steps::consultar_produto_localizacao_item},
        {TTabela::CFO, "CFO", "cfop",
         "select cfo.cfo_cd_cfop,coalesce(cfo.cfo_ds_md5,'1') from cfop cfo",
         &Steps::consultar_cfop},
        {TTabela::CMD, "CMD", "comanda",
         "select cmd.cmd_cd_comanda,coalesce(cmd.cmd_ds_md5,'1') from comanda cmd",
         &Steps::consultar_comanda},
        {TTabela::COM, "COM", "complementos",
         "select cpm.cpm_cd_complemento,coalesce(cpm.cpm_ds_md5,'1') from complementos cpm",
         &Steps::consultar_complementos},
        {TTabela::OBS, "OBS", "observacoes_preparo",
         "select obp.obp_cd_observacao,coalesce(obp.obp_ds_md5,'1') from observacoes_preparo obp",
         &Steps::consultar_observacoes_preparo},
        {TTabela::IMD, "IMD", "impressora_disparo",
         "select imd.imd_cd_impressora,coalesce(imd.imd_ds_md5,'1') from impressora_disparo imd",
         &Steps::consultar_impressora_disparo},
        {TTabela::CUD, "CUD", "cupom_desconto",
         "select cud.cud_cd_cupom_desconto,coalesce(cud.cud_ds_md5,'1') from cupom_desconto cud",
         &Steps::consultar_cupom_desconto},
        {TTabela::PRM, "PRM", "promocao",
         "select prm.prm_cd_promocao,coalesce(prm.prm_ds_md5,'1') from promocao prm",
         &Steps::Promocao},
        {TTabela::FDF, "FDF", "fidelidade",
         "select fdf.idt,coalesce(fdf.fdf_ds_md5,'1') from fidelidade fdf",
         &Steps::consultar_fidelidade},
        {TTabela::FRN, "FRN", "fornecedor",
         "select forr.for_cd_fornecedor, coalesce(forr.for_ds_md5,'1') from fornecedor forr",
         &Steps::consulta_fornecedor},
        {TTabela::CRE, "CRE", "controle_estacionamento",
         "select cre.cre_cd_controle_estacionamento, coalesce(cre.cre_ds_md5,'1') from "
         "controle_estacionamento cre",
         &Steps::controle_estacionamento_consultar_item},
    }};
    return t;
}

// The enumerator's value is the index, so the rows above must stay in the enumeration's order. A
// value past the end raises std::out_of_range.
const Tabela& tabelaDe(TTabela tabela) { return tabelas().at(static_cast<std::size_t>(tabela)); }

// Identifier -> digest. Each identifier at most once: a second one is an error.
using ListaMd5 = std::unordered_map<int, std::string>;

void incluir(ListaMd5& lista, int id, std::string md5, std::string_view origem) {
    // emplace inserts nothing when the key exists, which is how a repeat is noticed. Raising here
    // stops the walk before it has dispatched anything, since both maps are built first.
    if (!lista.emplace(id, std::move(md5)).second) {
        throw Error("Identificador " + std::to_string(id) + " repetido na lista " +
                    std::string(origem));
    }
}

// The local rows with a key above zero, in the query's order, and their map.
struct ListaLocal {
    // Kept beside the map because an unordered_map has no order of its own; deletions and the
    // exclusion list sent to the cloud follow this one.
    std::vector<int> ordem;
    ListaMd5 md5;
};

ListaLocal lerListaLocal(const db::Result& qry) {
    ListaLocal lista;
    // Upper bounds: rows skipped below leave some of the room unused.
    lista.md5.reserve(static_cast<std::size_t>(qry.rows()));
    lista.ordem.reserve(static_cast<std::size_t>(qry.rows()));
    for (int r = 0; r < qry.rows(); ++r) {
        if (qry.isNull(r, 0)) continue;
        const int id = qry.getInt32(r, 0);
        // Rows with a null, zero or negative key stay out of both containers, so they are neither
        // compared nor ever proposed for deletion.
        if (id <= 0) continue;
        incluir(lista.md5, id, qry.isNull(r, 1) ? std::string("1") : qry.getText(r, 1), "local");
        lista.ordem.push_back(id);
    }
    return lista;
}

db::Result abrirQryMd5(Tdmp& dmp, TTabela tabela) {
    const std::string sql = getQryMd5(tabela);
    // ECF has no query, so a walk over it ends here with a message naming the table, before any
    // request is sent.
    if (sql.empty()) {
        throw Error("Tabela " + std::string(NomeTabela(tabela)) + " sem consulta local");
    }
    return dmp.Conect.exec(sql);
}

// The cloud's rows as read by the walk: key and digest, in the dataset's order.
struct LinhaNuvem {
    // Repeated keys are kept at this stage; each walk decides for itself what a repeat means.
    int id;
    std::string md5;
};

std::vector<LinhaNuvem> lerListaNuvem(TJsonClientDataSet& jcds) {
    std::vector<LinhaNuvem> linhas;
    // Returns before the key and digest fields are looked up, so a dataset that is closed or has
    // no rows needs no such columns.
    if (!jcds.Active() || jcds.IsEmpty()) return linhas;
    // Both fields are resolved once and read on every row; the references follow the dataset's
    // current record as the loop moves it.
    dataset::Field& chave = CampoChaveDePara(jcds);
    dataset::Field& md5 = CampoMd5DePara(jcds);
    linhas.reserve(jcds.RecordCount());
    for (jcds.First(); !jcds.Eof(); jcds.Next()) {
        // The rows are copied out, so the loops that run the download steps work on this list and
        // not on the dataset's cursor, which is left at the end.
        linhas.push_back({chave.AsInteger(), md5.AsString()});
    }
    return linhas;
}

// Empties the dataset, then loads the array held by the reply member `tag` (none: stays empty).
void carregarLista(TJsonClientDataSet& ds, const std::optional<json::Value>& retorno,
                   std::string_view tag) {
    ds.CreateDataSet();
    // The qualified name picks the base class's Open, which opens the dataset locally. The plain
    // Open of the cloud-bound type is the one ComparaMD5 uses to send its request.
    if (!ds.Active()) ds.dataset::ClientDataSet::Open();
    ds.EmptyDataSet();
    // A body that could not be parsed, one that is no object and one without the member all come
    // out as null here, and the dataset stays empty.
    const json::Value* lista = retorno && retorno->isObject() ? retorno->find(tag) : nullptr;
    if (!lista || lista->isNull()) return;
    json::Value envelope = json::Value::object();
    // The loader expects the rows in a packet, so the bare array is put under its record member
    // first.
    envelope.add(std::string(cloud::kOBJ), *lista);
    ds.CarregarPacote(std::move(envelope), true);
}

void logDeleta(Tdmp& dmp, std::string_view nome, int id) {
    dmp.logRetorno("Deleta " + std::string(nome) + "IDT :" + std::to_string(id));
}

}  // namespace

std::string_view NomeTabela(TTabela tabela) { return tabelaDe(tabela).nome; }

std::string getQryMd5(TTabela tabela) { return std::string(tabelaDe(tabela).qryMd5); }

bool atualizabancolocal(const Steps& steps, TTabela tabela, int id, Tmd5 Tipo) {
    // Two things can be absent: the table's row may name no step, and the Steps given may have
    // left that entry empty. Both give false without an error, so a caller may set up only the
    // tables it wants.
    const auto passo = tabelaDe(tabela).passo;
    if (!passo) return false;
    const DownloadStep& step = steps.*passo;
    return step ? step(id, Tipo) : false;
}

void ComparaMD5(Tdmp& dmp, const Steps& steps, TTabela tabela, TJsonClientDataSet& jcds,
                bool fRemocao) {
    const std::string nome(NomeTabela(tabela));
    // Read before the request because the packet says whether there are local rows. The same
    // result is used later for the comparison, so both speak of one moment.
    const db::Result qry = abrirQryMd5(dmp, tabela);

    {
        const auto empresa = TEmpresaDao::Read(0);
        // Sends 1 only when the site is not integrated per PDV and the local query returned rows;
        // an empty table or an integration per PDV sends 0.
        const int registros = (empresa && empresa->unn_bl_integra_por_pdv) ? 0
                              : qry.rows() > 0                             ? 1
                                                                           : 0;
        json::Value pacote = json::Value::object();
        pacote.add("REGISTROS", json::Value::number(static_cast<std::int64_t>(registros)));
        jcds.Pacote = json::write(pacote);
    }
    const std::string retorno = jcds.Open(true, http::Method::Post);

    const std::vector<LinhaNuvem> nuvem = lerListaNuvem(jcds);
    // An empty cloud list normally ends the walk. With `fRemocao` it goes on, and if the reply was
    // a success every local row in the list is then deleted.
    if (nuvem.empty() && !fRemocao) return;

    const ListaLocal local = lerListaLocal(qry);
    ListaMd5 mapaNuvem;
    mapaNuvem.reserve(nuvem.size());
    // A repeated key in the cloud's list raises here, ahead of the first deletion.
    for (const LinhaNuvem& l : nuvem) incluir(mapaNuvem, l.id, l.md5, "da nuvem");

    // Deletions trust only a reply that succeeded: a refused or broken one is no empty list.
    if (cloud::RetornoSucesso(retorno)) {
        // Deletions run before inserts and updates, and before the map is handed over below,
        // because they look each local key up in it.
        for (const int id : local.ordem) {
            if (mapaNuvem.count(id)) continue;
            logDeleta(dmp, nome, id);
            atualizabancolocal(steps, tabela, id, Tmd5::_DELETE);
        }
    }

    // `pendentes` counts new and changed rows, `alteracoes` the changed ones alone. With local
    // 1:a, 2:b and cloud 1:a, 2:c, 3:d the result is 2 pending and 1 change.
    long long pendentes = 0;
    std::size_t alteracoes = 0;
    for (const LinhaNuvem& l : nuvem) {
        const auto it = local.md5.find(l.id);
        if (it == local.md5.end() || it->second != l.md5) ++pendentes;
        if (it != local.md5.end() && it->second != l.md5) ++alteracoes;
    }
    // The map is moved away here and must not be read afterwards; the loop below needs only the
    // row list and the local map.
    dmp.caminhadas.registra(std::string(tabelaDe(tabela).local), std::move(mapaNuvem), alteracoes);
    dmp.logRetorno("Total de Registros para integrar Tabela: " + nome +
                   " id: " + std::to_string(pendentes));
    // Also keeps the division below from having a zero divisor.
    if (pendentes == 0) return;

    long long aplicados = 0;
    for (const LinhaNuvem& l : nuvem) {
        // Whole percent of the rows applied before this one, rounded down: with 200 pending and 50
        // applied it is 25, also in the message logged after the 51st.
        const long long percentual = aplicados * 100 / pendentes;
        const auto it = local.md5.find(l.id);
        if (it == local.md5.end()) {
            dmp.logRetorno("Insere Registro tabela: " + nome + " id: " + std::to_string(l.id));
            atualizabancolocal(steps, tabela, l.id, Tmd5::_INSERT);
            // Counts rows handed to the step, whatever it returned, so the total reaches
            // `pendentes` when the loop runs to its end.
            ++aplicados;
            dmp.logRetorno("Quantidade de Registros Atualizado Tabela: " + nome +
                           " Qtd: " + std::to_string(aplicados));
        } else if (it->second != l.md5) {
            dmp.logRetorno("Atualiza Registro Registro: " + nome + " id: " + std::to_string(l.id));
            atualizabancolocal(steps, tabela, l.id, Tmd5::_UPDATE);
            ++aplicados;
            dmp.logRetorno("Quantidade de Registros Atualizado Tabela: " + nome +
                           " Qtd: " + std::to_string(aplicados) +
                           " Percentual:" + std::to_string(percentual) + "%");
        }
        // Both limits must be passed: enough rows applied, and a share strictly above the
        // percentage. The reset packet is then sent and the walk ends, leaving the remaining rows
        // undispatched in this call. CMD is exempt and walks its whole list.
        if (aplicados >= kMinimoAlteracoesReset && percentual > kPercentualReset &&
            tabela != TTabela::CMD) {
            json::Value vazio = json::Value::object();
            EnviaPacote(dmp, "TALVERY_PDV", "RESET_REGISTROS_ALTERADOS", vazio, true, true);
            return;
        }
    }
}

std::string UltimaIntegracaoIso(TDateTime UltimaIntegracao) {
    // The decoded parts are written as they are, padded with zeros: 10 March 2026 at 13:45:30
    // gives 2026-03-10T13:45:30.000Z. That is 24 characters with a four-digit year, well inside
    // the buffer.
    const DateTimeParts p = decodeDateTime(UltimaIntegracao.days());
    char texto[32];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.year, p.month,
                  p.day, p.hour, p.minute, p.second, p.millisecond);
    return texto;
}

void ComparaMd5UltimaIntegracao(Tdmp& dmp, const Steps& steps, std::string_view rotinaFuncao,
                                TJsonClientDataSet& jcds, TJsonClientDataSet& jcdsExclusao,
                                TTabela tabela, TDateTime UltimaIntegracao) {
    const std::string nome(NomeTabela(tabela));
    // The local keys are needed for the request body, so the list is read first; the comparison
    // after the reply uses the same list.
    const ListaLocal local = lerListaLocal(abrirQryMd5(dmp, tabela));

    // A reply outside 2xx leaves both datasets as they were; their rows are then the previous
    // cycle's, so nothing is dispatched from them.
    bool carregado = false;
    // Both callbacks run before this returns, so the references they hold stay valid and
    // `carregado` is settled by the next statement.
    EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.resource = std::string(rotinaFuncao);
            req.method = http::Method::Post;
            json::Value corpo = json::Value::object();
            corpo.add("ultimaIntegracao",
                      json::Value::string(UltimaIntegracaoIso(UltimaIntegracao)));
            json::Value lista = json::Value::array();
            // The cloud receives every local key and answers with those to drop, so deletions here
            // come from its list and not from a comparison on this side.
            for (const int id : local.ordem) lista.push(json::Value::number(std::int64_t{id}));
            corpo.add("listaExclusao", std::move(lista));
            req.setBody(json::write(corpo), std::string(cloud::kJsonContentType));
        },
        [&](const http::Response& resp) {
            if (!cloud::isSuccessStatus(resp.status)) return;
            // A success with an unreadable body gives no value: both datasets are then emptied and
            // nothing is dispatched.
            const std::optional<json::Value> retorno = json::tryParse(resp.content);
            carregarLista(jcds, retorno, "ITENS");
            carregarLista(jcdsExclusao, retorno, "ITENS_EXCLUIDOS");
            carregado = true;
            dmp.logRetorno("COMPARANDO NOVOS REGISTROS " + std::string(rotinaFuncao));
        });

    if (!carregado) return;

    if (jcdsExclusao.Active()) {
        for (jcdsExclusao.First(); !jcdsExclusao.Eof(); jcdsExclusao.Next()) {
            // The key is taken from the first column, without the lookup by name used for the main
            // list; zero means no usable key and is passed over.
            const int id = jcdsExclusao.Fields(0).AsInteger();
            if (id == 0) continue;
            logDeleta(dmp, nome, id);
            atualizabancolocal(steps, tabela, id, Tmd5::_DELETE);
        }
    }

    // Counts every row received, including those whose digest already matches, so it can be higher
    // than the final count of applied rows.
    const std::size_t total = jcds.Active() ? jcds.RecordCount() : 0;
    dmp.logRetorno("Total de Registros para integrar Tabela: " + nome +
                   " id: " + std::to_string(total));
    // Leaves before the walk is registered, so a reply without items records nothing for this
    // table.
    if (total == 0) return;

    const std::vector<LinhaNuvem> nuvem = lerListaNuvem(jcds);
    ListaMd5 mapaNuvem;
    mapaNuvem.reserve(nuvem.size());
    std::size_t alteracoes = 0;
    for (const LinhaNuvem& l : nuvem) {
        const auto it = local.md5.find(l.id);
        if (it != local.md5.end() && it->second != l.md5) ++alteracoes;
        // Of a repeated key the first digest stays and no error is raised, unlike in the full-list
        // walk. The loop below still goes over each row of the list.
        mapaNuvem.emplace(l.id, l.md5);
    }
    // Registered before any step runs, with the changed rows only; new ones are not part of
    // `alteracoes`. The map is moved and not used again.
    dmp.caminhadas.registra(std::string(tabelaDe(tabela).local), std::move(mapaNuvem), alteracoes);
    long long contador = 0;
    for (const LinhaNuvem& l : nuvem) {
        const auto it = local.md5.find(l.id);
        // Matching digests are skipped silently. With local 1:a and cloud 1:a, 2:b only key 2 is
        // dispatched, as an insert, and the counter ends at 1.
        if (it != local.md5.end() && it->second == l.md5) continue;
        const bool novo = it == local.md5.end();
        dmp.logRetorno(novo ? "Insere Registro tabela: " + nome + " id: " + std::to_string(l.id)
                            : "Atualiza Registro Registro: " + nome +
                                  " id: " + std::to_string(l.id));
        ++contador;
        atualizabancolocal(steps, tabela, l.id, novo ? Tmd5::_INSERT : Tmd5::_UPDATE);
        dmp.logRetorno("Quantidade de Registros Atualizado Tabela: " + nome +
                       " Qtd: " + std::to_string(contador));
    }
}

}  // namespace talvery::service::TwsTalvery
