// The rebuild of integracao_prazo: the programmes and their items fetched first, then the old
// rows replaced in one transaction, each item's terms, kinds and description mapped on the way.
#include "sync/loyalty/prazo_fidelidade.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/loyalty/depara_prazo.hpp"

namespace talvery::sync {

namespace {

using cloud::TJsonClientDataSet;
using persistence::SqlParams;

constexpr std::string_view kLogInicio = "PrazoFidelidade";
constexpr std::string_view kLogLista = "PRAZOFIDELIDADE/CONSULTAR: ";
constexpr std::string_view kLogProcessar = "PRAZOFIDELIDADE - Processar: ";
constexpr std::string_view kLogItens = "PRAZOFIDELIDADE/CONSULTAR_ITEM: ";
constexpr std::string_view kLogSql = "PRAZOFIDELIDADE - sql: ";
constexpr std::string_view kLogListaRecusada =
    "PRAZOFIDELIDADE - a lista de programas não chegou; o mapeamento atual fica como está";
constexpr std::string_view kLogItensRecusados =
    "PRAZOFIDELIDADE - os itens do programa não chegaram; o mapeamento atual fica como está: ";

// Names both the column of the programme list that is read and the parameter of the request for
// one programme.
constexpr std::string_view kParametro = "prf_cd_prazo_fidelidade";
constexpr std::string_view kMembroItens = "ITENS";

// Rows whose item identifier is zero or negative survive the rebuild.
constexpr std::string_view kApaga =
    "delete from integracao_prazo where pfi_cd_prazo_fidelidade_item > 0 ";
constexpr std::string_view kInsere =
    "insert into integracao_prazo (pfi_cd_prazo_fidelidade_item, inp_cd_integracao, "
    "inp_cd_tipo_fidelidade, inp_pra_ds_referencia, inp_pra_ds_tipo, inp_ds_tipo_pagamento, "
    "inp_ds_descricao, inp_ds_id_envio, inp_cd_id_envio, inp_ds_descricao_envio, inp_ds_ordem) "
    "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)";

// One programme item as the cloud sent it, numbers that the mapping reads as text kept as text.
struct Item {
    std::int32_t id = 0;
    std::string formaRecebimento;
    std::string tipoTransacao;
    std::string codigoEnvio;
    std::string descricaoEnvio;
    std::string ordem;
    // A comma-separated list of cloud term identifiers, in the form DePara_CodigoPrazo takes.
    std::string prazosId;
};

// The two codes are repeated on every row of the programme's items: `fidelidade` goes to
// inp_cd_integracao and `fidelidadeFilial` to inp_cd_tipo_fidelidade.
struct Programa {
    std::int32_t fidelidade = 0;
    std::int32_t fidelidadeFilial = 0;
    std::vector<Item> itens;
};

std::string texto(const TJsonClientDataSet& ds, std::string_view campo) {
    return ds.FieldByName(campo).AsString();
}

// Loads the "ITENS" member of a reply already received into the dataset and copies its rows out.
// The copy matters because the same dataset serves the next programme.
std::vector<Item> lerItens(TJsonClientDataSet& itens, const std::string& retorno) {
    itens.CreateDataSet();
    // The qualified call runs ClientDataSet's own Open, whatever TJsonClientDataSet defines under
    // that name; the rows come from `retorno`, loaded below.
    if (!itens.Active()) itens.dataset::ClientDataSet::Open();
    // Clears the rows of the previous programme, which would otherwise be at risk of being read
    // again under this one.
    itens.EmptyDataSet();
    itens.LoadFromJSONByTag(retorno, kMembroItens, true);
    std::vector<Item> lidos;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        lidos.push_back(
            Item{itens.FieldByName("pfi_cd_prazo_fidelidade_item").AsInteger(),
                 texto(itens, "pfi_cd_forma_recebimento"), texto(itens, "pfi_cd_tipo_transacao"),
                 texto(itens, "pfi_ds_codigo_envio"), texto(itens, "pfi_ds_descricao_envio"),
                 texto(itens, "pfi_cd_ordem"), texto(itens, "ITEM_PRAZOS_ID")});
    }
    return lidos;
}

// Every programme with its items, or none when the list or any programme did not arrive (the
// client has already reported an error reply).
std::optional<std::vector<Programa>> buscarProgramas(service::Tdmp& dmp,
                                                     service::TwsTalvery::Tdm_depara& depara) {
    // Both datasets belong to the de-para module and are reused, so their parameters are cleared
    // before each request.
    TJsonClientDataSet& lista = depara.jcdsConsultaPrazoFidelidade;
    TJsonClientDataSet& dados = depara.jcdsDadosPrazoFidelidade;
    lista.Params.Clear();
    const std::optional<std::string> listaChegou = lista.AbrirComSucesso();
    // Logged before the check, so a list that did not arrive leaves the prefix with no text after
    // it.
    dmp.logRetorno(std::string(kLogLista) + listaChegou.value_or(std::string()));
    if (!listaChegou) {
        dmp.logRetorno(kLogListaRecusada);
        return std::nullopt;
    }
    std::vector<Programa> programas;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const std::string descricao = texto(lista, "prf_ds_descricao");
        dmp.logRetorno(std::string(kLogProcessar) + descricao);
        // One dataset asks for every programme in turn: it is closed and its parameters cleared so
        // that the request carries this programme's identifier alone.
        dados.Close();
        dados.Params.Clear();
        dados.Params.Add(std::string(kParametro), dataset::FieldType::Integer,
                         std::int64_t{lista.FieldByName(kParametro).AsInteger()});
        const std::optional<std::string> chegou = dados.AbrirComSucesso();
        dmp.logRetorno(std::string(kLogItens) + chegou.value_or(std::string()));
        if (!chegou) {
            dmp.logRetorno(std::string(kLogItensRecusados) + descricao);
            // One missing programme discards those already read, because gravar deletes the old
            // rows of all programmes and a partial set would lose mappings.
            return std::nullopt;
        }
        programas.push_back(Programa{lista.FieldByName("prf_cd_fidelidade").AsInteger(),
                                     lista.FieldByName("prf_cd_fidelidade_filial").AsInteger(),
                                     lerItens(depara.jcdsPrazoFidelidadeItem, *chegou)});
    }
    return programas;
}

// The local term codes of each list of cloud terms, asked once per rebuild: the terms do not
// change while it runs.
class CodigosPrazo {
  public:
    explicit CodigosPrazo(db::Connection& conexao) : conexao_(conexao) {}
    // Looks the list up by its exact text and queries only on the first request. An empty result
    // is kept too, so a list that failed or matched nothing is not asked again. The reference
    // stays valid as the map grows, since unordered_map does not move its elements on a rehash.
    const std::string& de(const std::string& prazosId) {
        auto achado = porLista_.find(prazosId);
        if (achado == porLista_.end()) {
            achado = porLista_.emplace(prazosId, DePara_CodigoPrazo(conexao_, prazosId)).first;
        }
        return achado->second;
    }

  private:
    db::Connection& conexao_;
    std::unordered_map<std::string, std::string> porLista_;
};

// Must run inside a transaction, as PrazoFidelidade does: the delete comes first, and a failed
// insert has to bring the old rows back. The term queries share the connection, and
// DePara_CodigoPrazo shields the transaction from their failures.
void gravar(service::Tdmp& dmp, const std::vector<Programa>& programas) {
    dmp.Conect.exec(std::string(kApaga));
    CodigosPrazo codigos(dmp.Conect);
    const std::string insere(kInsere);
    for (const Programa& programa : programas) {
        for (const Item& item : programa.itens) {
            // The order must follow $1 to $11 of kInsere. `codigoEnvio` is bound twice, as text
            // and as a number that falls back to 0: "7" is stored as "7" and 7, "A7" as "A7" and
            // 0.
            const SqlParams valores{
                item.id,
                programa.fidelidade,
                programa.fidelidadeFilial,
                codigos.de(item.prazosId),
                DePara_TipoPrazo(item.formaRecebimento),
                DePara_TipoTransacao(item.tipoTransacao),
                DePara_TipoPrazoDescricao(item.formaRecebimento, item.tipoTransacao),
                item.codigoEnvio,
                text::tryParseInt32(item.codigoEnvio).value_or(0),
                item.descricaoEnvio,
                item.ordem,
            };
            // Logged before it runs, so a statement the database refuses is in the log with its
            // values.
            dmp.logRetorno(std::string(kLogSql) + persistence::renderForLog(insere, valores));
            dmp.Conect.execPrepared(insere, persistence::boundValues(valores));
        }
    }
}

}  // namespace

// Fetching is finished before BaixaEmTransacao starts, so the replacement does not wait on the
// cloud with the old rows already deleted.
Step PrazoFidelidade(service::Tdmp& dmp, service::TwsTalvery::Tdm_depara& depara) {
    return [&dmp, &depara] {
        dmp.logRetorno(kLogInicio);
        const std::optional<std::vector<Programa>> programas = buscarProgramas(dmp, depara);
        // None ends the step before the delete. An empty vector is a value, so it goes on: the old
        // rows are deleted and nothing is inserted.
        if (!programas) return;
        BaixaEmTransacao(dmp, {"integracao_prazo"}, [&] { gravar(dmp, *programas); });
    };
}

}  // namespace talvery::sync
