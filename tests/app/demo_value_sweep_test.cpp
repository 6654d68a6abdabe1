// Every column of every table a download writes, swept through the running program with each
// value shape the cloud sends. Nothing is listed by hand but what the data set cannot show:
// - the tables: those the steps of a first cycle wrote (the server's statement log, by step),
//   with the entity classes mapped onto them;
// - the records: every object of the data set's route files that carries members of a table's
//   class and the members of one of its unique keys, so that the row it fills is found again;
//   a table whose list the data set leaves empty gets one element made from its class's
//   members, in the reply that carries the list;
// - the cases: per column, from the catalogue of the database the service built (type, NOT
//   NULL, default) and the class's member (its declared type): the member null, empty and
//   absent; a date, time or date-time member in each shape the cloud writes; a text with
//   characters beyond the latin alphabet.
// Each case is the value the row must hold afterwards, as a condition on the column. A cycle
// carries one batch of alterations per record; before any assertion the record's request must
// have been served and its row found again, or the case fails by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_rodada.hpp"
#include "core/datetime.hpp"
#include "core/text.hpp"
#include "framework/cloud/dataset/field.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
#include "model/customers/cliente_bean.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "service/sql_text.hpp"
#include "sync/common/passos_marcados.hpp"
#include "sync/common/registro_sql.hpp"
#include "sync/company/pdv_consultar_item.hpp"
#include "sync/customers/cliente_consultar_item.hpp"
#include "sync/customers/cliente_conversao.hpp"
#include "sync/fuel/baixas_pista.hpp"
#include "sync/prices/prazo_consultar_item.hpp"
#include "sync/products/produto_consultar_item.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;
using persistence::PropertyType;

constexpr std::string_view kReinicia = "Reinicia Processo";

// Where an object stands in a route file: member names, and "#n" for the n-th item of a list.
using Caminho = std::vector<std::string>;

json::Value* seguir(json::Value& raiz, const Caminho& caminho) {
    json::Value* v = &raiz;
    for (const std::string& passo : caminho) {
        if (passo.starts_with('#')) {
            const std::size_t i = std::stoul(passo.substr(1));
            if (!v->isArray() || i >= v->items().size()) return nullptr;
            v = &v->items()[i];
        } else {
            v = v->isObject() ? v->find(passo) : nullptr;
            if (v == nullptr) return nullptr;
        }
    }
    return v;
}

std::string juntar(const Caminho& c) {
    std::string s;
    for (const std::string& p : c) s += (s.empty() ? "" : "/") + p;
    return s;
}

// The member of `objeto` that goes by one of `nomes` (case ignored).
json::Member* membroDe(json::Value& objeto, const std::set<std::string>& nomes) {
    if (!objeto.isObject()) return nullptr;
    for (json::Member& m : objeto.members()) {
        if (eUmDos(m.name, nomes)) return &m;
    }
    return nullptr;
}

// Every scalar member's text below `v`, the object `fora` (the record itself) left out.
void escalares(const json::Value& v, const json::Value& fora, std::vector<std::string>& out) {
    if (&v == &fora) return;
    if (v.isObject()) {
        for (const json::Member& m : v.members()) {
            if (m.value.isContainer()) {
                escalares(m.value, fora, out);
            } else if (!m.value.isNull()) {
                out.push_back(m.value.text());
            }
        }
    }
    if (v.isArray()) {
        for (const json::Value& i : v.items()) escalares(i, fora, out);
    }
}

// A value too common to say where a column's value came from.
bool trivial(const std::string& v) {
    return v.size() < 2 && (v.empty() || v == "0" || v == "1" || v == "S" || v == "N");
}

// Whether a line of the log holds `trecho` and names the table ("Tabela: clientes", any case).
bool linhaDaTabela(const std::string& log, std::string_view trecho, const std::string& tabela) {
    std::istringstream linhas(log);
    for (std::string s; std::getline(linhas, s);) {
        if (s.find(trecho) != std::string::npos &&
            text::lowerAscii(s).find("tabela: " + tabela) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// "491.5000" as "491.5", "7.0" as "7": a number as the row and the reply both write it.
std::string semZeros(std::string s) {
    if (s.find('.') == std::string::npos ||
        s.find_first_not_of("-0123456789.") != std::string::npos) {
        return s;
    }
    while (s.ends_with('0')) s.pop_back();
    if (s.ends_with('.')) s.pop_back();
    return s;
}

// A column of a downloaded table as the catalogue gives it, with the class member that fills it.
struct Coluna {
    std::string nome;
    std::string tipo;  // format_type: "character varying(20)", "timestamp without time zone"
    char categoria{};  // pg_type.typcategory: S, N, B, D, ...
    bool naoNula = false;
    std::string padrao;       // the default's expression, empty for none
    int largura = -1;         // characters a text holds, -1 for no limit
    bool verificada = false;  // named by a CHECK constraint
    bool unica = false;       // in a unique index or the primary key
    const persistence::MappedColumn* mapa = nullptr;
};

// A table a download writes: its columns and its unique keys (primary key first).
struct Tabela {
    std::string nome;
    std::vector<Coluna> colunas;
    std::vector<std::vector<std::string>> chaves;
    std::vector<const persistence::EntityClass*> classes;
};

// One record of a route file that fills one row of a table.
struct Registro {
    std::string tabela;
    std::size_t rota = 0;
    Caminho caminho;
    const persistence::EntityClass* classe = nullptr;
    // The columns (and the member's value as text) that find the row again; never altered.
    std::vector<std::pair<std::string, std::string>> chave;
    // The keys whose members the record carries, in the order tried until one finds one row.
    std::vector<std::vector<std::pair<std::string, std::string>>> candidatas;
    std::string servidoPor;  // the by-member value its reply is served for, or ""
    bool feito = false;      // an element made for the sweep
    // Columns whose member the record carries and the first cycle did not store as sent: the
    // step writes them itself (the parent's code, a flag it derives, a value the site keeps).
    std::set<std::string> doPasso;
};

// One alteration: the member (absent when `valor` is nothing) and what the row must then hold,
// as a condition on the column written "c".
struct Caso {
    std::string coluna;
    std::string forma;
    std::optional<json::Value> valor;
    std::string esperado;
    // A column that takes null: a step that keeps what the row holds for a member without a
    // value may leave the first cycle's value.
    bool ouAnterior = false;
    // A null the column refuses, of a type with no neutral value (a uuid, a JSON document), or
    // a parent's code without a value: the record is left out, logged, and reported once.
    bool deixado = false;
    // A member no download reads: whatever it holds, the row keeps what the first cycle left.
    bool mantido = false;
    // A member without which the step writes nothing of the record (`semElaNadaGrava`): the
    // row stays as it was before the cycle, absent where it was absent.
    bool semRegistro = false;
    // A text the step converts (`convertidas`): the value is the conversion's, with the width
    // the site's first cycle shows for the record's own member `original`.
    bool convertido = false;
    std::string original = {};
    int largura = -1;
};

bool semNeutro(const Coluna& c) {
    if (!c.naoNula || !c.padrao.empty()) return false;
    if (std::string_view("SNBD").find(c.categoria) != std::string_view::npos) return false;
    return c.tipo != "interval" && c.tipo != "bytea";
}

bool volatil(const std::string& expressao) {
    const std::string e = text::lowerAscii(expressao);
    for (const char* f : {"nextval(", "now()", "current_", "clock_", "random(", "localtime"}) {
        if (e.find(f) != std::string::npos) return true;
    }
    return false;
}

// What a null, empty or absent member leaves in the column: the column's default where it
// refuses null and has one; the empty text, zero, false or the writer's no-date where it refuses
// null and has none; where it takes null, what the writer writes for the member's initial value
// (no text, no date, zero).
std::string esperadoSemValor(const Coluna& c) {
    if (c.naoNula && !c.padrao.empty()) {
        return volatil(c.padrao) ? "c is not null"
                                 : "c is not distinct from (" + c.padrao + ")::" + c.tipo;
    }
    const PropertyType t = c.mapa->property->type();
    const bool nulo = !c.naoNula;
    const bool zeroNulo = c.mapa->zeroIsNull || c.mapa->foreignKey;
    const bool hora = c.tipo.starts_with("time ") || c.tipo == "time";
    const bool dia = c.tipo == "date";
    auto semData = [&] {
        if (hora) return std::string("c = time '00:00:00'");
        if (dia) return std::string("c = date '1899-12-30'");
        return std::string("c = timestamp '1899-12-30 00:00:00'");
    };
    switch (c.categoria) {
        case 'S':
            // No text: null, or the empty text a step writes itself.
            if (nulo && t == PropertyType::String) return "c is null or c = ''";
            if (nulo && persistence::isIntegerKind(t) && zeroNulo) return "c is null";
            if (persistence::isIntegerKind(t) || persistence::isFloatKind(t)) {
                return "c = '0'";
            }
            return nulo ? "c is null or c = ''" : "c = ''";
        case 'N':
            // Zero goes as null where the class or the step's write says so.
            if (nulo) return "c is null or c = 0";
            return "c = 0";
        case 'B':
            return "c = false";
        case 'D':
            // Where the column takes null, no date is null or the writer's zero date.
            if (nulo) return "c is null or " + semData();
            return semData();
        default:
            return nulo ? "c is null" : "c is not null";
    }
}

std::string isoDia(double dias) {
    const DateTimeParts p = decodeDateTime(dias);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", p.year, p.month, p.day);
    return texto;
}

bool eData(PropertyType t) {
    return t == PropertyType::Date || t == PropertyType::DateTime || t == PropertyType::Time;
}

// The cases of one column: null, empty and absent; for a date, time or date-time member every
// shape the cloud writes; for a text, characters beyond the latin alphabet.
constexpr std::string_view kAlemDoLatim = "beyond latin";
constexpr const char* kAlemDoLatimTexto = "Zé€\xF0\x9F\x98\x80";
constexpr const char* kAlemDoLatimWin1252 = "Zé€?";

// Columns a step fills with a conversion of the member's text, with the conversion (the
// member's text and the column's width in characters).
using Conversao = std::string (*)(const std::string&, int);
const std::map<std::string, Conversao>& convertidas() {
    static const std::map<std::string, Conversao> colunas{
        // ConverteCliente: the customer-code width rule of the site's code column.
        {"clientes.cli_cod_a",
         [](const std::string& texto, int largura) {
             return model::CodigoClienteDaReferencia(texto, largura);
         }},
    };
    return colunas;
}

// `soDia`: the member reads as a date, by its class's declared type or by the dataset field the
// step reads it through (a customer's birthday), so a time it carries is dropped.
std::vector<Caso> casosDaColuna(const Coluna& c, bool win1252, bool soDia) {
    std::vector<Caso> casos;
    const std::string vazio = esperadoSemValor(c);
    const bool deixado = semNeutro(c);
    casos.push_back({c.nome, "null", json::Value::null(), vazio, !c.naoNula, deixado});
    casos.push_back({c.nome, "empty", json::Value::string(""), vazio, !c.naoNula, deixado});
    casos.push_back({c.nome, "absent", std::nullopt, vazio, !c.naoNula, deixado});
    const PropertyType t = c.mapa->property->type();
    if (eData(t) && c.categoria == 'D') {
        casos.push_back(
            {c.nome, "0000-00-00", json::Value::string("0000-00-00"), vazio, !c.naoNula});
        const bool hora = c.tipo.starts_with("time ") || c.tipo == "time";
        const bool dia = c.tipo == "date";
        const bool comFuso = c.tipo.find("with time zone") != std::string::npos;
        // day-first and ISO without a time: the day at midnight.
        for (const char* texto : {"25/12/2024", "2024-12-25"}) {
            if (t == PropertyType::Time) break;
            casos.push_back({c.nome, texto, json::Value::string(texto),
                             hora      ? "c = time '00:00:00'"
                             : dia     ? "c = date '2024-12-25'"
                             : comFuso ? "c::date = date '2024-12-25'"
                                       : "c = timestamp '2024-12-25 00:00:00'"});
        }
        // ISO with a time: the time kept, except on a date; with an offset the day at least.
        const std::string comHora = soDia ? "00:00:00" : "10:20:30";
        casos.push_back({c.nome, "2024-12-25T10:20:30", json::Value::string("2024-12-25T10:20:30"),
                         hora      ? "c = time '" + comHora + "'"
                         : dia     ? "c = date '2024-12-25'"
                         : comFuso ? "c::date = date '2024-12-25'"
                                   : "c = timestamp '2024-12-25 " + comHora + "'"});
        if (t != PropertyType::Time) {
            casos.push_back({c.nome, "2024-12-25T10:20:30-03:00",
                             json::Value::string("2024-12-25T10:20:30-03:00"),
                             hora ? "c is not null" : "c::date = date '2024-12-25'"});
        }
    }
    if (t == PropertyType::String && c.categoria == 'S' && !c.verificada &&
        (c.largura < 0 || c.largura >= 4)) {
        // On a WIN1252 database the face, which it lacks, is stored as "?"; the rest it holds.
        const std::string texto(kAlemDoLatimTexto);
        // A step that keeps its codes and names in capitals writes it so.
        const std::string maiusculas = "ZÉ€\xF0\x9F\x98\x80";
        casos.push_back({c.nome, std::string(kAlemDoLatim), json::Value::string(texto),
                         "c in (" + service::literalSql(win1252 ? kAlemDoLatimWin1252 : texto) +
                             ", " + service::literalSql(win1252 ? "ZÉ€?" : maiusculas) + ")"});
    }
    return casos;
}

// The value a made element's member starts with, by the member's declared type; a key or a
// reference takes `numero` (a value no row of the key holds, or one the referenced table has).
json::Value valorFeito(const Coluna& c, const std::string& numero) {
    const PropertyType t = c.mapa->property->type();
    if (!numero.empty()) {
        return t == PropertyType::String ? json::Value::string(numero)
                                         : json::Value::numberLiteral(numero);
    }
    switch (t) {
        case PropertyType::Integer:
        case PropertyType::Int64:
            return json::Value::number(std::int64_t{1});
        case PropertyType::Double:
        case PropertyType::Extended:
        case PropertyType::Currency:
            return json::Value::numberLiteral("1.5");
        case PropertyType::Boolean:
            return json::Value::boolean(true);
        case PropertyType::DateTime:
            return json::Value::string("2024-01-02T03:04:05");
        case PropertyType::Date:
            return json::Value::string("2024-01-02");
        case PropertyType::Time:
            return json::Value::string("2024-01-02T03:04:05");
        case PropertyType::String:
            break;
    }
    // Digits: many text members are codes a step reads as numbers.
    return json::Value::string(c.largura >= 0 && c.largura < 2 ? "1" : "12");
}

// A list the data set serves empty or leaves out, where a made element goes: the route file,
// the path to the reply object that carries the list, and the list's member (the step reads it
// as {"RET":0,"OBJ":[...]} or as a plain array).
struct ListaVazia {
    const char* tabela;
    const char* rota;
    const char* resposta;  // path to the reply object, "/" separated
    const char* membro;
};

const ListaVazia kListasVazias[] = {
    {"cliente_embarcacao", "POST/CLIENTE/CONSULTAR_PDV.json", "replies/10", "CLIENTE_EMBARCACAO"},
    {"centro_custo_cliente", "POST/CLIENTE/CONSULTAR_PDV.json", "replies/10",
     "CENTRO_CUSTO_CLIENTE"},
    {"cliente_centro_custo", "POST/CLIENTE/CONSULTAR_PDV.json", "replies/10",
     "CLIENTE_CENTRO_CUSTO"},
    {"cliente_veiculo_produto", "POST/CLIENTE/CONSULTAR_PDV.json", "replies/10", "VEICULO_PRODUTO"},
    {"centro_custo_produto", "POST/PRODUTO/CONSULTAR_PDV.json", "replies/101",
     "CENTRO_CUSTO_PRODUTO"},
    {"produtos_insumos", "POST/PRODUTO/CONSULTAR_PDV.json", "replies/101", "INSUMOS"},
    {"produto_aliq_efetiva", "POST/PRODUTO/CONSULTAR_PDV.json", "replies/101",
     "PRODUTO_ALIQ_EFETIVA"},
    {"tribut_icms_aliq_efetiva", "POST/PRODUTO/CONSULTAR_PDV.json", "replies/101",
     "TRIBUTACAO_ICMS_EFETIVA"},
    {"subprazo", "POST/PRAZO/CONSULTAR_ITEM.json", "replies/1", "PROGRAMADO"},
    {"descontos", "POST/PRAZO/CONSULTAR_ITEM.json", "replies/4", "PRECO_ESPECIAL"},
    {"prazo_administradora", "POST/PRAZO/CONSULTAR_ITEM.json", "replies/1", "PDV_PRAZO_ADM"},
    {"vinculo_prazo_produto_grupo", "POST/PRAZO/CONSULTAR_ITEM.json", "replies/1",
     "VINCULO_PRAZO_PRODUTO_GRUPO"},
};

// Tables a download writes or its walk reads that have no record of their own in the data set
// and no made list: the step keys their rows by the parent or by a number of its own. Each with
// its reason; any other such table fails the sweep by name.
const std::map<std::string, std::string>& semChave() {
    static const std::map<std::string, std::string> tabelas{
        {"clientes_prazo", "under the customer's code, which the step sets, and the term's"},
        {"clientes_produtos", "under the customer's code, which the step sets, and the product's"},
        {"fechabomba", "the site's own closing rows, made from its nozzles; no cloud record"},
        {"funcionario_cargo_grupo", "under the employee's role code, which the step sets"},
        {"funcionario_vinculo_pdv", "under the employee, which the step sets"},
        {"itemped", "read by the product download for the unsent sales; no download writes it"},
        {"pdv_bico", "the nozzle's terminal links, keyed by the nozzle download itself"},
        {"produto_cbarra", "under the product's code, which the step sets"},
        {"produto_imagem", "under the product the step has just written"},
        {"produto_impressora", "keyed by the site's next key"},
    };
    return tabelas;
}

// Columns whose member no value shape may change, each with its reason.
const std::map<std::string, std::string>& foraDaVarredura() {
    static const std::map<std::string, std::string> colunas{
        // The login compares the unit's tax number with the site's own and stops on a
        // mismatch: a site never takes another unit's data.
        {"empresa.cnpj", "the site's identity, checked by the login"},
        // The site's changed due date waits here to go up; the cheque download's insert
        // (kSqlInclui of cheque_troco.cpp) never writes it.
        {"chequesd.chp_dt_novo_bom_para", "the site's changed due date, which waits to go up"},
        // Set after every cycle (Tdmp::AtualizaInicioIntegracao) to the moment it began.
        {"empresa.unn_ts_inicio_integracao", "the start of the site's last cycle, set after it"},
        // Set by the login to the moment the site last reached the cloud.
        {"empresa.unn_ts_ultima_integracao", "the time of the site's last sync, set by the login"},
        // The stock less the site's sales the cloud has not seen yet.
        {"produtos.qtdeat", "the stock less the unsent sales, worked out by the step"},
        {"tanques.qtdeat", "the stock less the unsent sales, worked out by the step"},
    };
    return colunas;
}

// The parents whose code a download writes, as each step names them.
const std::vector<const sync::Referencias*>& paisPorCodigo() {
    static const std::vector<const sync::Referencias*> pais{
        &sync::ReferenciasDoCodigoDoCliente(), &sync::ReferenciasDoCodigoDoTanque(),
        &sync::ReferenciasDoCodigoDoPdv(), &sync::ReferenciasDoCodigoDoPrazo(),
        &sync::ReferenciasDoCodigoDoProduto()};
    return pais;
}

// Members without a value of which the step writes nothing of the record, each with the rule.
const std::map<std::string, std::string>& semElaNadaGrava() {
    static const std::map<std::string, std::string> colunas{
        {"grupos.codi", "grupo_consultar_item: a group without a local code is not the site's"},
    };
    return colunas;
}

// Columns whose value a site's own change keeps until it goes up (the running site holds one):
// there the row may keep what it held before the cycle. Each with the rule that keeps it.
const std::map<std::string, std::string>& doSiteAteSubir() {
    static const std::map<std::string, std::string> colunas{
        {"administradora.bandeira_tef",
         "a TEF brand configured at the site stays (TAdministradoraDao's configured condition)"},
        {"bombas.codbom", "manterPendentes keeps a nozzle code the site changed until it is up"},
    };
    return colunas;
}

// Columns the step fills itself whatever the record's member holds: the parent's identifier a
// child list is written under, or a value a setter derives from another member. Each with the
// function that fills it; the sweep sends them no shapes.
const std::map<std::string, std::string>& doPassoSempre() {
    static const std::map<std::string, std::string> colunas{
        {"biometria.bio_cd_registro",
         "funcionario_biometria_atualizar writes each print under the employee"},
        {"biometria.bio_cd_tipo",
         "funcionario_biometria_atualizar writes each print as an employee's"},
        {"bombas.bom_ds_referencia",
         "prepararBico writes the pump's code the cloud's pump list gives for the nozzle's pump"},
        {"bombas.codpdv", "prepararBico writes the code of the terminal the nozzle names"},
        {"bombas.codpro", "prepararBico writes the code of the product the nozzle names"},
        {"bombas.codtan", "prepararBico writes the code of the tank the nozzle names"},
        {"centro_custo_produto.pro_ds_referencia",
         "TCentroCustoProdutoDao::incluirListaEmProduto writes each link under the product"},
        {"clientes.cgc", "aplicaPessoa keeps the tax number of a company here, of no person"},
        {"clientes.cli_pessoa_a", "aplicaPessoa writes the kind of person the cloud's flag names"},
        {"clientes.cpf", "aplicaPessoa keeps the tax number of a person here, of no company"},
        {"clientes.dtsuspen",
         "aplicaSuspensao keeps the site's suspension date or writes its own, never the cloud's"},
        {"creditoscliente.integracaoweb",
         "ConciliaListaVales inserts each voucher of the cloud's list as sent (kSqlInsere)"},
        {"cliente_veiculo_produto.cvp_ds_cliente_referencia",
         "TClienteVeiculoProdutoDao::incluirLista writes the code of the customer it names"},
        {"cliente_veiculo_produto.cvp_ds_produto_referencia",
         "TClienteVeiculoProdutoDao::incluirLista writes the code of the product it names"},
        {"descontos.codcli",
         "TPrazoPrecoEspecialDao::inclurListaEmPrazo writes the code of the customer it names"},
        {"descontos.codgru",
         "TPrazoPrecoEspecialDao::inclurListaEmPrazo writes the code of the group it names"},
        {"descontos.codpra",
         "TPrazoPrecoEspecialDao::inclurListaEmPrazo writes each under the term"},
        {"descontos.codpro",
         "TPrazoPrecoEspecialDao::inclurListaEmPrazo writes the code of the product it names"},
        {"clientes.motsuspen",
         "aplicaSuspensao writes the cloud's reason of a suspended customer, none otherwise"},
        {"cliente_centro_custo.ccc_cd_cliente",
         "cliente_centro_custo_consultar_item writes each link under the customer"},
        {"funcionarios.fun_dt_expira_senha",
         "manterSenhaPendente keeps the expiry of a password changed on the site until it is up"},
        {"funcionarios.senha",
         "manterSenhaPendente keeps a password changed on the site until it is up"},
        {"cupom_desconto_produto.cdp_ds_produto",
         "TCupomDescontoProdutoDao::inclurListaEmTabelaRef writes the code of the product named"},
        {"empresa.rep_ds_contato_suporte", "the login writes the support contact of its token"},
        {"empresa.unn_ds_versao_anp", "AtualizaANP writes the version of the table it loaded"},
        {"empresa.unn_ds_versao_ibpt",
         "AtualizaImpostoNcm writes the version of the table it loaded"},
        {"empresa.usa_conexao_talvery_web", "the login writes \"S\": it syncs with the cloud"},
        {"fechacaixa.codpdv", "AtualizarTabelaCaixa writes the code of the till's terminal"},
        {"fechacaixa.turno", "AtualizarTabelaCaixa writes the shift's name from its number"},
        {"prazos.tpprazo", "TPrazo::setPraFlTipo writes the word of a known kind, no other"},
        {"produtos.codgru", "produto_consultar_item writes the code of the product's group"},
        {"subprazoadm.fator",
         "TAdministradoraProgramado::setAdpFlVencEstendido writes the factor its flag names"},
        {"cupom_desconto_produto.cdp_cd_cupom_desconto",
         "TCupomDescontoProdutoDao::inclurListaEmTabelaRef writes each product under the coupon"},
        {"estoque.idt", "TEstoque::setEstCdEstoque copies the stock's own code into it"},
        {"pdv.pista", "prepararPdv derives the forecourt flag from the terminal's kind"},
        {"produto_complementos.pcm_cd_produto",
         "TProdutoVinculoDao::incluirListaEmProduto writes each link under the product"},
        {"produto_observacoes_preparo.pop_cd_produto",
         "TProdutoVinculoDao::incluirListaEmProduto writes each link under the product"},
        {"promocao_item.pri_cd_promocao",
         "TPromocaoItemDao::incluirListaEmPromocaoItem writes each item under the promotion"},
    };
    return colunas;
}

// The sweep runs as this many tests, each one cycle per batch of its share after a first cycle
// of its own (batch i goes to shard i % kFragmentos).
constexpr int kFragmentos = 8;
// Alterations one record carries in one cycle.
constexpr std::size_t kPorRegistro = 4;

class DemoValueSweep : public DemoRodadas, public ::testing::WithParamInterface<int> {
  protected:
    // The tables the steps of the cycle wrote, from the server's statement log.
    static std::set<std::string> tabelasEscritas(const std::vector<sync::test::Instrucao>& log) {
        std::set<std::string> t;
        for (const sync::test::Instrucao& i : log) {
            if (i.passo.empty()) continue;
            if (const auto e = sync::test::escritaDe(i.texto)) {
                std::string nome = e->tabela;
                if (const auto ponto = nome.rfind('.'); ponto != std::string::npos) {
                    nome = nome.substr(ponto + 1);
                }
                t.insert(nome);
            }
        }
        return t;
    }

    // The columns the cycle's writes named, per table, the login's as well as the steps', an
    // upsert's insert list included.
    static std::map<std::string, std::set<std::string>> colunasEscritas(
        const std::vector<sync::test::Instrucao>& log) {
        std::map<std::string, std::set<std::string>> t;
        for (const sync::test::Instrucao& i : log) {
            const auto e = sync::test::escritaDe(i.texto);
            if (!e) continue;
            std::set<std::string>& cols = t[text::lowerAscii(e->tabela)];
            for (const std::string& c : e->colunas) cols.insert(text::lowerAscii(c));
            const std::string s = sync::test::registro_sql::aparar(i.texto);
            if (s.rfind("insert into ", 0) != 0) continue;
            const std::size_t abre = s.find('(');
            const std::size_t fecha = s.find(')', abre);
            if (abre == std::string::npos || fecha == std::string::npos) continue;
            for (const std::string& c :
                 sync::test::registro_sql::partes(s.substr(abre + 1, fecha - abre - 1))) {
                cols.insert(text::lowerAscii(sync::test::registro_sql::nome(c, 0)));
            }
        }
        return t;
    }

    // A parent's code moves into the columns that name it (a term's into the customers' terms,
    // a product's into its nozzles): a code holds no more characters than the narrowest of
    // them. -1 for a column that is no such code, or moves only into unlimited columns.
    static int larguraOndeOCodigoMuda(db::Connection& conn, const std::string& tabela,
                                      const std::string& coluna) {
        int menor = -1;
        for (const sync::Referencias* refs : paisPorCodigo()) {
            if (refs->tabela != tabela || refs->coluna != coluna) continue;
            std::vector<sync::Referencia> todas(refs->dependentes.begin(), refs->dependentes.end());
            todas.insert(todas.end(), refs->proprias.begin(), refs->proprias.end());
            for (const sync::Referencia& r : todas) {
                const db::Result w = conn.exec(
                    "select character_maximum_length from information_schema.columns"
                    " where table_schema = current_schema() and table_name = $1"
                    " and column_name = $2 and character_maximum_length is not null",
                    {std::string(r.tabela), std::string(r.coluna)});
                if (w.rows() == 0) continue;
                const int largura = std::stoi(w.getText(0, 0));
                menor = menor < 0 ? largura : std::min(menor, largura);
            }
        }
        return menor;
    }

    static Tabela tabelaDoCatalogo(db::Connection& conn, const std::string& nome) {
        Tabela t;
        t.nome = nome;
        for (const persistence::EntityClass* cls :
             persistence::EntityRegistry::global().classes()) {
            if (text::lowerAscii(cls->tableName()) == nome) t.classes.push_back(cls);
        }
        const std::string rel = service::literalSql(nome);
        const db::Result colunas = conn.exec(
            "select a.attname::text, format_type(a.atttypid, a.atttypmod), ty.typcategory::text,"
            " a.attnotnull, coalesce(pg_get_expr(d.adbin, d.adrelid), ''),"
            " case when a.atttypmod > 4 and ty.typcategory = 'S' then a.atttypmod - 4"
            " else -1 end,"
            " exists (select 1 from pg_constraint k where k.conrelid = a.attrelid"
            "  and k.contype = 'c' and a.attnum = any(k.conkey)),"
            " exists (select 1 from pg_index i where i.indrelid = a.attrelid"
            "  and i.indisunique and a.attnum = any(i.indkey))"
            " from pg_attribute a join pg_type ty on ty.oid = a.atttypid"
            " left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
            " where a.attrelid = to_regclass(" +
            rel +
            ") and a.attnum > 0"
            " and not a.attisdropped order by a.attnum");
        for (int i = 0; i < colunas.rows(); ++i) {
            t.colunas.push_back({colunas.getText(i, 0), colunas.getText(i, 1),
                                 colunas.getText(i, 2).front(), colunas.getBool(i, 3),
                                 colunas.getText(i, 4), std::stoi(colunas.getText(i, 5)),
                                 colunas.getBool(i, 6), colunas.getBool(i, 7)});
            Coluna& c = t.colunas.back();
            if (const int ondeMuda = larguraOndeOCodigoMuda(conn, nome, c.nome); ondeMuda >= 0) {
                c.largura = c.largura < 0 ? ondeMuda : std::min(c.largura, ondeMuda);
            }
        }
        const db::Result chaves = conn.exec(
            "select string_agg(a.attname, ',' order by k.n) from pg_index i"
            " cross join lateral unnest(i.indkey) with ordinality k(attnum, n)"
            " join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum"
            " where i.indrelid = to_regclass(" +
            rel +
            ") and i.indisunique"
            " and i.indpred is null and i.indexprs is null"
            " group by i.indexrelid, i.indisprimary order by i.indisprimary desc, i.indexrelid");
        for (const std::string& lista : coluna0(chaves)) {
            std::vector<std::string> cols;
            for (std::size_t p = 0; p <= lista.size();) {
                const std::size_t q = std::min(lista.find(',', p), lista.size());
                cols.push_back(lista.substr(p, q - p));
                p = q + 1;
            }
            t.chaves.push_back(std::move(cols));
        }
        return t;
    }

    // The class member that fills each column, from `cls`.
    static void mapear(Tabela& t, const persistence::EntityClass* cls) {
        for (Coluna& c : t.colunas) {
            c.mapa = nullptr;
            for (const persistence::MappedColumn& m : cls->mappedColumns()) {
                if (text::lowerAscii(m.column) == c.nome) c.mapa = &m;
            }
        }
    }

    // The cloud's names of the member that fills `propriedade`: a customer record carries its
    // members by the customer mapping's fields, every other record by the property's name.
    static std::vector<std::string> nomesNaNuvem(const persistence::EntityClass* cls,
                                                 const std::string& propriedade) {
        std::vector<std::string> nomes;
        if (cls == &model::TClienteBean::staticClass()) {
            for (const auto& [campo, prop] : sync::CamposDoCliente()) {
                if (text::lowerAscii(prop) == text::lowerAscii(propriedade)) {
                    nomes.emplace_back(campo);
                }
            }
        }
        return nomes;
    }

    static std::set<std::string> nomesDaColuna(const persistence::EntityClass* cls,
                                               const std::string& coluna) {
        std::set<std::string> s{coluna};
        for (const persistence::MappedColumn& m : cls->mappedColumns()) {
            if (text::lowerAscii(m.column) == coluna) {
                s.insert(text::lowerAscii(m.property->name()));
                for (const std::string& n : nomesNaNuvem(cls, m.property->name())) s.insert(n);
            }
        }
        return s;
    }

    // The members of `objeto` that fill columns of `cls`.
    static std::size_t membrosDaClasse(const json::Value& objeto,
                                       const persistence::EntityClass* cls) {
        std::size_t n = 0;
        for (const json::Member& m : objeto.members()) {
            n += cls->findProperty(m.name) != nullptr && cls->findProperty(m.name)->fieldName() ? 1
                                                                                                : 0;
        }
        return n;
    }

    // Every object below `v` (with its path) that is a record of `t` and finds one row again on
    // some site: members of one class of the table, all of one unique key among them.
    // The most members of one registered class an object carries: an object is a record only
    // of the tables whose classes match it best (a city inside a company's reply is a city).
    static std::size_t maisMembros(const json::Value& v) {
        static std::map<const json::Value*, std::size_t> vistos;
        if (const auto it = vistos.find(&v); it != vistos.end()) return it->second;
        std::size_t n = 0;
        for (const persistence::EntityClass* cls :
             persistence::EntityRegistry::global().classes()) {
            if (cls->hasTableName()) n = std::max(n, membrosDaClasse(v, cls));
        }
        return vistos[&v] = n;
    }

    static void procurarRegistros(json::Value& v, Caminho& caminho, const Tabela& t,
                                  std::size_t rota, const std::string& servidoPor,
                                  std::vector<Registro>& achados) {
        if (v.isObject()) {
            const persistence::EntityClass* melhor = nullptr;
            std::size_t n = 0;
            for (const persistence::EntityClass* cls : t.classes) {
                const std::size_t k = membrosDaClasse(v, cls);
                if (k > n) melhor = cls, n = k;
            }
            if (melhor != nullptr && n >= 2 && n == maisMembros(v)) {
                Registro r;
                r.tabela = t.nome;
                r.rota = rota;
                r.caminho = caminho;
                r.classe = melhor;
                r.servidoPor = servidoPor;
                // The keys that may find the row: the table's unique keys, the class's key
                // fields, then each member the record carries by itself.
                std::vector<std::vector<std::string>> chaves = t.chaves;
                std::vector<std::string> campos;
                for (const std::string& k : melhor->keyFields()) {
                    campos.push_back(text::lowerAscii(k));
                }
                if (!campos.empty()) chaves.push_back(campos);
                for (const json::Member& m : v.members()) {
                    const persistence::Property* p = melhor->findProperty(m.name);
                    if (p != nullptr && p->fieldName() != nullptr) {
                        for (const persistence::MappedColumn& mc : melhor->mappedColumns()) {
                            if (mc.property == p) chaves.push_back({text::lowerAscii(mc.column)});
                        }
                    }
                }
                for (const std::vector<std::string>& chave : chaves) {
                    std::vector<std::pair<std::string, std::string>> achada;
                    for (const std::string& col : chave) {
                        json::Member* m = membroDe(v, nomesDaColuna(melhor, col));
                        if (m == nullptr || m->value.isNull() || m->value.isContainer() ||
                            m->value.text().empty()) {
                            break;
                        }
                        achada.emplace_back(col, m->value.text());
                    }
                    if (achada.size() == chave.size()) r.candidatas.push_back(std::move(achada));
                }
                if (!r.candidatas.empty()) achados.push_back(std::move(r));
            }
            for (json::Member& m : v.members()) {
                caminho.push_back(m.name);
                procurarRegistros(
                    m.value, caminho, t, rota,
                    caminho.size() == 2 && caminho[0] == "replies" ? m.name : servidoPor, achados);
                caminho.pop_back();
            }
        }
        if (v.isArray()) {
            for (std::size_t i = 0; i < v.items().size(); ++i) {
                caminho.push_back("#" + std::to_string(i));
                procurarRegistros(v.items()[i], caminho, t, rota, servidoPor, achados);
                caminho.pop_back();
            }
        }
    }

    // The condition that finds the record's row.
    static std::string ondeDe(const Registro& r) {
        std::string s;
        for (const auto& [col, valor] : r.chave) {
            s += (s.empty() ? "" : " and ") + col + "::text = " + service::literalSql(valor);
        }
        return s;
    }

    // Whether some site holds the member's value in the record's row after the first cycle:
    // the same text, or the same number, day or truth value read in the column's type.
    static bool comoEnviado(Rodada& base, const Registro& r, const Coluna& c,
                            const json::Value& valor) {
        const std::string v = valor.isBool() ? (valor.asBool() ? "true" : "false") : valor.text();
        for (auto& [_, conn] : base.conexoes) {
            const std::string de = " from " + r.tabela + " where " + ondeDe(r);
            const std::string col = conn.escapeIdentifier(c.nome);
            std::vector<std::string> formas{"coalesce(" + col + "::text = $1, false)"};
            if (c.categoria == 'N') formas.push_back(col + " = $1::numeric");
            if (c.categoria == 'B') formas.push_back(col + " = $1::boolean");
            if (c.categoria == 'D') {
                formas.push_back(col + " = $1::timestamp::" + c.tipo);
                formas.push_back(col + " = $1::time::" + c.tipo);
            }
            if (c.categoria == 'S') formas.push_back("rtrim(" + col + ") = rtrim($1)");
            for (const std::string& f : formas) {
                try {
                    const db::Result x =
                        conn.exec("select coalesce(bool_or(" + f + "), false)" + de, {v});
                    if (x.getBool(0, 0)) return true;
                } catch (const std::exception&) {
                }
            }
        }
        return false;
    }

    void varrer(int fragmento, int fragmentos, bool soTextos);

    // The first scalar member called `nome` below `v` (case ignored), as text.
    static std::string primeiroMembro(const json::Value& v, const std::string& nome) {
        if (v.isObject()) {
            for (const json::Member& m : v.members()) {
                if (!m.value.isContainer() && !m.value.isNull() &&
                    text::lowerAscii(m.name) == nome) {
                    return m.value.text();
                }
            }
            for (const json::Member& m : v.members()) {
                const std::string achado = primeiroMembro(m.value, nome);
                if (!achado.empty()) return achado;
            }
        }
        if (v.isArray()) {
            for (const json::Value& i : v.items()) {
                const std::string achado = primeiroMembro(i, nome);
                if (!achado.empty()) return achado;
            }
        }
        return {};
    }

    // The parent a made element's member `p` (a property without a column) names: a class
    // whose key property ends as `p` does after its prefix; the value the reply `resposta`
    // gives that key, else the lowest key of the parent's table.
    static std::string paiDe(db::Connection& catalogo, const persistence::EntityClass* cls,
                             const persistence::Property& p, const json::Value& resposta) {
        const auto sufixo = [](const std::string& n) { return n.substr(n.find('_') + 1); };
        const std::string nomeP = text::lowerAscii(p.name());
        for (const persistence::EntityClass* k : persistence::EntityRegistry::global().classes()) {
            if (!k->hasTableName() || k == cls) continue;
            for (const persistence::MappedColumn& mc : k->mappedColumns()) {
                const std::string col = text::lowerAscii(mc.column);
                const std::string chave = text::lowerAscii(mc.property->name());
                const bool eChave =
                    col == "idt" ||
                    std::any_of(k->keyFields().begin(), k->keyFields().end(),
                                [&](const std::string& f) { return text::lowerAscii(f) == col; });
                if (!eChave || sufixo(chave) != sufixo(nomeP)) continue;
                std::string numero = primeiroMembro(resposta, chave);
                if (numero.empty()) {
                    numero = contar(catalogo, "select min(" + col + ")::text from " +
                                                  text::lowerAscii(k->tableName()) + " where " +
                                                  col + " > 0");
                }
                if (numero != "<null>" && !numero.empty()) return numero;
            }
        }
        return {};
    }

    // The width a converted column's rule ran with on a site in the first cycle: the one that
    // turns the record's own member into what the row there held (the catalogue's, else the
    // cloud reference's, else one less).
    static int larguraDoCiclo(db::Connection& conn, const Registro& r, const Caso& c) {
        const Conversao conv = convertidas().at(r.tabela + "." + c.coluna);
        const std::string guardado =
            contar(conn, "select " + conn.escapeIdentifier(c.coluna) + "::text from " + r.tabela +
                             " where " + ondeDe(r));
        for (const int largura :
             {c.largura, model::kLarguraCodigoReferencia, model::kLarguraCodigoReferencia - 1}) {
            if (guardado == conv(c.original, largura)) return largura;
        }
        return c.largura;
    }

    // Whether the stand-in served the record's reply in the cycle.
    bool servido(const Registro& r, const Rota& rota) const {
        const std::string nome = nomeDaRota(rota.relativo);
        std::string membro;
        if (const json::Value* m = rota.conteudo.find("standin_by_member")) membro = m->text();
        for (const standin::ReceivedRequest& p : standin.received()) {
            if (p.method + " " + p.path != nome) continue;
            if (r.servidoPor.empty()) return true;
            if (p.body.find(r.servidoPor) != std::string::npos || p.field(membro) == r.servidoPor) {
                return true;
            }
        }
        return false;
    }
};

// One shard of the sweep: cycle i of the batches runs in shard i % fragmentos. `soTextos` keeps
// only the texts beyond the latin alphabet (a site in a single-byte encoding).
void DemoValueSweep::varrer(int fragmento, int fragmentos, bool soTextos) {
    const fs::path arquivo = cluster().baseDir() / "server.log";
    std::uintmax_t desde = 0;
    std::optional<sync::test::PassosMarcados> passos;
    std::set<std::string> daCaminhada;  // the walk's per-record download steps
    // The customer properties the step reads through a date field of its dataset: the
    // conversion keeps their day.
    std::set<std::string> diasDoCliente;
    // The date and date-time fields of each cloud dataset whose new records start at the
    // current date and time, by "routine/function": a member the reply lacks keeps that day.
    std::map<std::string, std::set<std::string>> diasDoCarregamento;
    Rodada base = rodar({}, [&](Aplicacao& a, Rodada& rodada) {
        for (const cloud::TJsonClientDataSet* ds : a.dmWeb().Datasets()) {
            if (!ds->InicializarCampos) continue;
            for (std::size_t i = 0; i < ds->FieldCount(); ++i) {
                const dataset::FieldType t = ds->Fields(i).DataType();
                if (t == dataset::FieldType::Date || t == dataset::FieldType::DateTime) {
                    diasDoCarregamento[ds->Rotina + "/" + ds->Funcao].insert(
                        text::lowerAscii(ds->Fields(i).FieldName()));
                }
            }
        }
        for (const auto& [campo, prop] : sync::CamposDoCliente()) {
            const dataset::Field* f = a.dmWeb().jcdsCliente.FindField(campo);
            if (f != nullptr && f->DataType() == dataset::FieldType::Date) {
                diasDoCliente.insert(text::lowerAscii(prop));
            }
        }
        for (const auto& [_, p] : rodada.params) sync::test::registrarInstrucoes(conn_, p.dbname);
        passos.emplace(a, standin);
        for (const auto& [nome, porRegistro] : sync::test::PassosMarcados::lista(a)) {
            if (porRegistro) daCaminhada.insert(nome);
        }
        desde = fs::file_size(arquivo);
    });
    passos.reset();
    ASSERT_FALSE(base.terminou);
    ASSERT_EQ(sync::test::ocorrencias(base.log, kReinicia), 0u);
    const std::vector<sync::test::Instrucao> instrucoes = sync::test::lerRegistro(arquivo, desde);
    ASSERT_FALSE(instrucoes.empty()) << "no statement of the cycle in " << arquivo;
    ASSERT_FALSE(daCaminhada.empty());
    db::Connection& catalogo = base.conexoes.at(std::string(kSiteOperando));
    const bool win1252 = catalogo.exec("show server_encoding").getText(0, 0) == "WIN1252";
    ASSERT_EQ(win1252, codificacaoSites_ == "WIN1252");

    std::vector<Rota> rotas = rotasDoConjunto();
    std::map<std::string, Tabela> tabelas;
    std::vector<Registro> registros;
    // Tables a download writes or its walk reads that no record of the data set fills, by what
    // wrote them.
    std::map<std::string, std::set<std::string>> semRegistro;
    auto registrosDe = [&](const std::string& nome) {
        Tabela t = tabelaDoCatalogo(catalogo, nome);
        std::vector<Registro> achados;
        for (std::size_t i = 0; i < rotas.size(); ++i) {
            Caminho c;
            procurarRegistros(rotas[i].conteudo, c, t, i, "", achados);
        }
        // Only a record whose row the first cycle wrote on some site, found by the first key
        // that finds one row there.
        std::erase_if(achados, [&](Registro& r) {
            for (auto& candidata : r.candidatas) {
                r.chave = candidata;
                for (auto& [_, conn] : base.conexoes) {
                    if (contar(conn, "select count(*) from " + nome + " where " + ondeDe(r)) ==
                        "1") {
                        return false;
                    }
                }
            }
            return true;
        });
        // Two records of one row (a walk's list entry and the record it fetches): the one whose
        // request the first cycle made, then the one with more of the class's members, fills it
        // (a lookup's reply the cycle never asks for fills nothing).
        std::map<std::string, std::size_t> porLinha;
        std::vector<Registro> unicos;
        for (Registro& r : achados) {
            const std::string linha = ondeDe(r);
            const auto membros = [&](const Registro& x) {
                const json::Value* o = seguir(rotas[x.rota].conteudo, x.caminho);
                return o == nullptr ? std::size_t{0} : membrosDaClasse(*o, x.classe);
            };
            const auto it = porLinha.find(linha);
            if (it == porLinha.end()) {
                porLinha.emplace(linha, unicos.size());
                unicos.push_back(std::move(r));
            } else {
                const Registro& antes = unicos[it->second];
                const bool pedido = servido(r, rotas[r.rota]);
                const bool pedidoAntes = servido(antes, rotas[antes.rota]);
                if (pedido != pedidoAntes ? pedido : membros(r) > membros(antes)) {
                    unicos[it->second] = std::move(r);
                }
            }
        }
        for (Registro& r : unicos) {
            mapear(t, r.classe);
            json::Value* o = seguir(rotas[r.rota].conteudo, r.caminho);
            // The row's values on each site, as texts without trailing decimal zeros.
            std::map<std::string, std::set<std::string>> guardados;
            for (auto& [_, conn] : base.conexoes) {
                const db::Result linha =
                    conn.exec("select to_jsonb(x)::text from " + nome + " x where " + ondeDe(r));
                if (linha.rows() != 1) continue;
                const json::Value valores = json::parse(linha.getText(0, 0));
                for (const json::Member& mm : valores.members()) {
                    if (!mm.value.isNull() && !mm.value.isContainer() && !mm.value.text().empty()) {
                        guardados[mm.name].insert(semZeros(mm.value.text()));
                    }
                }
            }
            for (const Coluna& c : t.colunas) {
                if (c.mapa == nullptr) continue;
                const json::Member* m = membroDe(*o, nomesDaColuna(r.classe, c.nome));
                if (m == nullptr) {
                    // A member the record lacks whose column holds a value of the record's
                    // parent (its code, its identifier): the step takes it from the parent.
                    const auto guardado = guardados.find(c.nome);
                    if (guardado == guardados.end()) continue;
                    // The parent named by the request itself (GET PROMOCAO/8) or by the reply's
                    // place (replies/7), or a member of the reply beside the record (the
                    // customer's code beside its vehicles' links).
                    std::vector<std::string> doPai;
                    for (const auto& segmento : rotas[r.rota].relativo) {
                        doPai.push_back(segmento.stem().string());
                    }
                    doPai.insert(doPai.end(), r.caminho.begin(), r.caminho.end());
                    const Caminho resposta(
                        r.caminho.begin(),
                        r.caminho.begin() +
                            static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                r.caminho.size(),
                                !r.caminho.empty() && r.caminho[0] == "replies"   ? 2
                                : !r.caminho.empty() && r.caminho[0] == "default" ? 1
                                                                                  : 0)));
                    escalares(*seguir(rotas[r.rota].conteudo, resposta), *o, doPai);
                    for (const std::string& v : doPai) {
                        if (trivial(v)) continue;
                        if (guardado->second.contains(semZeros(v))) r.doPasso.insert(c.nome);
                    }
                    continue;
                }
                if (m->value.isNull() || m->value.isContainer()) continue;
                if (!comoEnviado(base, r, c, m->value)) r.doPasso.insert(c.nome);
            }
        }
        const bool algum = !unicos.empty();
        tabelas.emplace(nome, std::move(t));
        for (Registro& r : unicos) registros.push_back(std::move(r));
        return algum;
    };
    std::map<std::string, std::set<std::string>> escritas;  // table -> step:kind
    for (const sync::test::Instrucao& i : instrucoes) {
        if (i.passo.empty()) continue;
        if (const auto e = sync::test::escritaDe(i.texto)) {
            escritas[e->tabela].insert(i.passo + ":" + e->tipo);
        }
    }
    std::map<std::string, const persistence::EntityClass*> mapeadas;
    for (const persistence::EntityClass* cls : persistence::EntityRegistry::global().classes()) {
        if (!cls->tableName().empty()) mapeadas.emplace(text::lowerAscii(cls->tableName()), cls);
    }
    for (const auto& [nome, quem] : escritas) {
        if (!mapeadas.contains(nome) || registrosDe(nome)) continue;
        // A download's table: written by the walk, or filled (inserted, deleted) by a step.
        const bool baixada = std::any_of(quem.begin(), quem.end(), [&](const std::string& q) {
            const std::string passo = q.substr(0, q.rfind(':'));
            return daCaminhada.contains(passo) || q.ends_with(":I") || q.ends_with(":D");
        });
        if (baixada) semRegistro[nome] = quem;
    }
    // The walk's steps read the rows of a child list before they replace it: a table they read
    // and never wrote is a list the data set leaves empty.
    for (const sync::test::Instrucao& i : instrucoes) {
        if (!daCaminhada.contains(i.passo)) continue;
        for (const auto& [nome, _] : mapeadas) {
            if (escritas.contains(nome) || semRegistro.contains(nome)) continue;
            if (i.texto.find(" " + nome + " ") != std::string::npos) {
                semRegistro[nome].insert(i.passo + ":read");
            }
        }
    }

    // One element made for each empty list, from its class's members.
    std::set<std::size_t> rotasFeitas;
    int proximo = 880001;
    for (const ListaVazia& l : kListasVazias) {
        const std::string nome = l.tabela;
        SCOPED_TRACE(nome);
        ASSERT_TRUE(semRegistro.contains(nome))
            << "a made list for a table the data set fills or no download reads";
        semRegistro.erase(nome);
        const auto rota = std::find_if(rotas.begin(), rotas.end(),
                                       [&](const Rota& r) { return r.relativo == l.rota; });
        ASSERT_NE(rota, rotas.end()) << l.rota;
        Caminho caminho;
        for (std::size_t p = 0, q; p < std::string_view(l.resposta).size(); p = q + 1) {
            const std::string_view s(l.resposta);
            q = std::min(s.find('/', p), s.size());
            caminho.emplace_back(s.substr(p, q - p));
        }
        json::Value* resposta = seguir(rota->conteudo, caminho);
        ASSERT_NE(resposta, nullptr) << l.resposta;
        Tabela t = tabelaDoCatalogo(catalogo, nome);
        const persistence::EntityClass* cls = mapeadas.at(nome);
        mapear(t, cls);
        Registro r;
        r.tabela = nome;
        r.rota = static_cast<std::size_t>(rota - rotas.begin());
        r.caminho = caminho;
        r.classe = cls;
        r.servidoPor = caminho.size() == 2 ? caminho[1] : "";
        r.feito = true;
        json::Value elemento = json::Value::object();
        for (const Coluna& c : t.colunas) {
            if (c.mapa == nullptr) continue;
            std::string numero;
            const db::Result ref = catalogo.exec(
                "select r.relname::text, b.attname::text from pg_constraint k"
                " join pg_class r on r.oid = k.confrelid"
                " join pg_attribute b on b.attrelid = k.confrelid and b.attnum = k.confkey[1]"
                " where k.conrelid = to_regclass($1) and k.contype = 'f'"
                " and k.conkey[1] = (select attnum from pg_attribute where attrelid ="
                " to_regclass($1) and attname = $2)",
                {nome, c.nome});
            if (ref.rows() > 0) {
                numero = contar(catalogo, "select min(" + ref.getText(0, 1) + ")::text from " +
                                              ref.getText(0, 0));
            } else if (c.categoria == 'N' && persistence::isIntegerKind(c.mapa->property->type())) {
                // Its own identifier comes first; a later number may be the parent's, which
                // the step sets.
                numero = std::to_string(proximo++);
                if (r.chave.empty()) r.chave.emplace_back(c.nome, numero);
            }
            elemento.set(c.mapa->property->name(), valorFeito(c, numero));
        }
        // A member without a column names a parent by another class's key (the customer, the
        // product, the unit a link belongs to: `ppe_cd_produto` by `pro_cd_produto`): the one
        // the reply that carries the list names, else a row of the parent's table.
        for (const persistence::Property& p : cls->properties()) {
            if (p.fieldName() != nullptr || !persistence::isIntegerKind(p.type())) continue;
            const std::string numero = paiDe(catalogo, cls, p, *resposta);
            if (!numero.empty()) elemento.set(p.name(), json::Value::numberLiteral(numero));
        }
        // Found again by the first unique key the class fills, else by the fresh numbers; not
        // by a column the step writes itself from the parent.
        for (const std::vector<std::string>& chave : t.chaves) {
            if (std::any_of(chave.begin(), chave.end(), [&](const std::string& k) {
                    return doPassoSempre().contains(nome + "." + k);
                })) {
                continue;
            }
            std::vector<std::pair<std::string, std::string>> achada;
            for (const std::string& k : chave) {
                for (const Coluna& x : t.colunas) {
                    if (x.nome != k || x.mapa == nullptr) continue;
                    if (const json::Value* v = elemento.find(x.mapa->property->name())) {
                        achada.emplace_back(k, v->text());
                    }
                }
            }
            if (achada.size() == chave.size()) {
                r.chave = std::move(achada);
                break;
            }
        }
        // A link of two references: both find it.
        if (r.chave.empty()) {
            for (const Coluna& x : t.colunas) {
                if (x.mapa == nullptr) continue;
                const json::Value* v = elemento.find(x.mapa->property->name());
                if (v != nullptr && !v->isNull()) r.chave.emplace_back(x.nome, v->text());
            }
        }
        ASSERT_FALSE(r.chave.empty()) << "nothing finds the made row again";
        json::Value lista = json::Value::object();
        lista.set("RET", json::Value::number(std::int64_t{0}));
        json::Value itens = json::Value::array();
        itens.push(std::move(elemento));
        lista.set("OBJ", std::move(itens));
        resposta->set(l.membro, std::move(lista));
        r.caminho.push_back(l.membro);
        r.caminho.push_back("OBJ");
        r.caminho.push_back("#0");
        rotasFeitas.insert(r.rota);
        tabelas.emplace(nome, std::move(t));
        registros.push_back(std::move(r));
    }
    for (const auto& [nome, razao] : semChave()) {
        EXPECT_EQ(semRegistro.erase(nome), 1u) << nome << " is listed without a key but has one";
    }
    EXPECT_TRUE(semRegistro.empty())
        << "tables a download writes or reads that no record of the data set fills, nor a made"
           " element: "
        << ::testing::PrintToString(semRegistro);

    // The cases, each table's spread over its records, in batches of distinct columns.
    struct Lote {
        std::size_t registro;
        std::vector<Caso> casos;
    };
    std::vector<std::vector<Lote>> rodadas;  // per cycle
    std::map<std::string, std::size_t> casosPorTabela;
    std::set<std::string> listadasVistas;  // the listed columns some record of the sweep fills
    std::set<std::string> naoLidas;        // columns whose member no download reads
    std::map<std::string, std::set<std::string>> escritasPorColuna = colunasEscritas(instrucoes);
    // A record appended from a reply starts its date fields at the day it was loaded: today,
    // or tomorrow for a cycle that crosses midnight.
    const double dia = std::floor(localNowDays());
    const std::string hoje[2] = {isoDia(dia), isoDia(dia + 1)};
    const auto diaDoCarregamento = [&](const Registro& reg, const std::set<std::string>& nomes) {
        const fs::path& rel = rotas[reg.rota].relativo;
        const auto d = diasDoCarregamento.find(rel.parent_path().filename().string() + "/" +
                                               rel.stem().string());
        return d != diasDoCarregamento.end() &&
               std::any_of(nomes.begin(), nomes.end(),
                           [&](const std::string& n) { return d->second.contains(n); });
    };
    std::set<std::string> propsDoCliente;
    for (const auto& [_, prop] : sync::CamposDoCliente()) {
        propsDoCliente.insert(text::lowerAscii(prop));
    }
    {
        std::map<std::string, std::vector<std::size_t>> porTabela;
        for (std::size_t i = 0; i < registros.size(); ++i)
            porTabela[registros[i].tabela].push_back(i);
        for (const auto& [nome, indices] : porTabela) {
            Tabela& t = tabelas.at(nome);
            std::map<std::size_t, std::vector<std::vector<Caso>>> lotes;
            std::size_t k = 0;
            std::set<std::pair<std::string, std::string>> vistos;
            for (std::size_t volta = 0; volta < indices.size(); ++volta) {
                const std::size_t ri = indices[(k + volta) % indices.size()];
                const Registro& r = registros[ri];
                mapear(t, r.classe);
                std::set<std::string> campos;
                for (const std::string& k : r.classe->keyFields()) {
                    campos.insert(text::lowerAscii(k));
                }
                for (const Coluna& c : t.colunas) {
                    // The record's own keys name it: without them it is no record of the table.
                    if (c.mapa == nullptr || c.unica || campos.contains(c.nome) ||
                        r.doPasso.contains(c.nome) ||
                        foraDaVarredura().contains(nome + "." + c.nome) ||
                        doPassoSempre().contains(nome + "." + c.nome)) {
                        listadasVistas.insert(nome + "." + c.nome);
                        continue;
                    }
                    if (std::any_of(r.chave.begin(), r.chave.end(),
                                    [&](const auto& ch) { return ch.first == c.nome; })) {
                        continue;
                    }
                    // A member no download reads: one the record lacks in a column no write of
                    // the first cycle named, or a customer property the conversion does not
                    // name (the step keeps the site row's value).
                    json::Value* objetoDoRegistro = seguir(rotas[r.rota].conteudo, r.caminho);
                    const bool naoLido =
                        (objetoDoRegistro != nullptr &&
                         membroDe(*objetoDoRegistro, nomesDaColuna(r.classe, c.nome)) == nullptr &&
                         !escritasPorColuna[nome].contains(c.nome)) ||
                        (r.classe == &model::TClienteBean::staticClass() &&
                         !propsDoCliente.contains(text::lowerAscii(c.mapa->property->name())));
                    if (naoLido) naoLidas.insert(nome + "." + c.nome);
                    const bool soDia =
                        c.mapa->property->type() == PropertyType::Date ||
                        (diasDoCliente.contains(text::lowerAscii(c.mapa->property->name())) &&
                         r.classe == &model::TClienteBean::staticClass());
                    // A parent's code without a value, or the member that fills it without one
                    // (the product's reference fills its code and the web reference): no row of
                    // its own stands under the empty code, and the record is left out. A
                    // terminal keeps the code the site holds instead (prepararPdv).
                    const std::set<std::string> deste = nomesDaColuna(r.classe, c.nome);
                    const bool doCodigo = std::any_of(
                        paisPorCodigo().begin(), paisPorCodigo().end(), [&](const auto* p) {
                            if (p == &sync::ReferenciasDoCodigoDoPdv() || p->tabela != nome) {
                                return false;
                            }
                            const std::string codigo(p->coluna);
                            if (c.nome == codigo) return true;
                            for (const std::string& n : nomesDaColuna(r.classe, codigo)) {
                                if (n != codigo && deste.contains(n)) return true;
                            }
                            return false;
                        });
                    for (Caso& caso : casosDaColuna(c, win1252, soDia)) {
                        if (soTextos && caso.forma != kAlemDoLatim) continue;
                        if (naoLido) caso.mantido = true, caso.deixado = false;
                        const bool semValor = caso.forma == "null" || caso.forma == "empty" ||
                                              caso.forma == "absent";
                        if (doCodigo && !naoLido && semValor) caso.deixado = true;
                        caso.semRegistro =
                            semElaNadaGrava().contains(nome + "." + c.nome) && semValor;
                        if (convertidas().contains(nome + "." + c.nome) &&
                            caso.forma == kAlemDoLatim && objetoDoRegistro != nullptr) {
                            if (const json::Member* m =
                                    membroDe(*objetoDoRegistro, nomesDaColuna(r.classe, c.nome))) {
                                caso.convertido = true;
                                caso.original = m->value.text();
                                caso.largura = c.largura;
                            }
                        }
                        if (!vistos.insert({caso.coluna, caso.forma}).second) continue;
                        // Spread over the table's records of the same class.
                        std::vector<std::size_t> pares;
                        for (const std::size_t x : indices) {
                            if (registros[x].classe == r.classe) pares.push_back(x);
                        }
                        const std::size_t dono = pares[k++ % pares.size()];
                        if (caso.forma == "absent" && !caso.mantido &&
                            diaDoCarregamento(registros[dono], deste)) {
                            caso.esperado = "(" + caso.esperado + ") or c::date between date " +
                                            service::literalSql(hoje[0]) + " and date " +
                                            service::literalSql(hoje[1]);
                        }
                        auto& seus = lotes[dono];
                        auto lote = std::find_if(seus.begin(), seus.end(), [&](const auto& l) {
                            // A record left out carries that one case alone.
                            return l.size() < kPorRegistro && !caso.deixado && !caso.semRegistro &&
                                   std::none_of(l.begin(), l.end(), [&](const Caso& x) {
                                       return x.coluna == caso.coluna || x.deixado || x.semRegistro;
                                   });
                        });
                        if (lote == seus.end()) {
                            seus.emplace_back();
                            lote = std::prev(seus.end());
                        }
                        lote->push_back(std::move(caso));
                        ++casosPorTabela[nome];
                    }
                }
            }
            for (auto& [ri, seus] : lotes) {
                for (std::size_t b = 0; b < seus.size(); ++b) {
                    if (rodadas.size() <= b) rodadas.resize(b + 1);
                    rodadas[b].push_back({ri, std::move(seus[b])});
                }
            }
        }
    }
    ASSERT_FALSE(rodadas.empty());
    for (const auto& [nome, razao] : doPassoSempre()) {
        EXPECT_TRUE(listadasVistas.contains(nome))
            << nome << " is listed as written by the step but no record of the sweep fills it";
    }
    if (fragmento == 0) {
        std::cout << "| table | records | cases | columns the step writes itself |\n"
                     "|---|---|---|---|\n";
        for (const auto& [nome, n] : casosPorTabela) {
            std::size_t regs = 0;
            std::set<std::string> doPasso;
            for (const Registro& r : registros) {
                if (r.tabela != nome) continue;
                ++regs;
                doPasso.insert(r.doPasso.begin(), r.doPasso.end());
            }
            std::string lista;
            for (const std::string& c : doPasso) lista += (lista.empty() ? "" : ", ") + c;
            std::cout << "| " << nome << " | " << regs << " | " << n << " | " << lista << " |\n";
        }
        for (const auto& [nome, razao] : foraDaVarredura()) {
            std::cout << "| " << nome << " | - | - | left out: " << razao << " |\n";
        }
        for (const auto& [nome, razao] : doPassoSempre()) {
            std::cout << "| " << nome << " | - | - | written by the step: " << razao << " |\n";
        }
        for (const auto& [nome, razao] : semChave()) {
            std::cout << "| " << nome
                      << " | - | row not found by a key its record carries: " << razao << " |\n";
        }
        for (const std::string& nome : naoLidas) {
            std::cout << "| " << nome
                      << " | - | - | no download reads it: the row keeps its value |\n";
        }
        std::cout << rodadas.size() << " cycles\n";
    }

    std::size_t conferidos = 0;
    // The shard's cycles; a batch whose record was not requested or did not reach its row
    // beside others (a parent of the same cycle altered: a term without its price table) runs
    // again alone, and fails by name only then.
    std::vector<std::pair<std::string, std::vector<Lote>>> ciclos;
    for (std::size_t ro = 0; ro < rodadas.size(); ++ro) {
        if (static_cast<int>(ro % static_cast<std::size_t>(fragmentos)) != fragmento) continue;
        ciclos.emplace_back("cycle " + std::to_string(ro), rodadas[ro]);
    }
    for (std::size_t ci = 0; ci < ciclos.size(); ++ci) {
        const std::string rotulo = ciclos[ci].first;
        const std::vector<Lote> lotes = ciclos[ci].second;
        const bool sozinho = lotes.size() == 1;
        const auto adiar = [&](const Lote& l, const std::string& nomeReg) {
            ciclos.emplace_back(rotulo + ", alone: " + nomeReg, std::vector<Lote>{l});
        };
        std::map<std::size_t, Rota> trocas;
        for (const std::size_t i : rotasFeitas) trocas.emplace(i, rotas[i]);
        for (const Lote& l : lotes) {
            const Registro& r = registros[l.registro];
            Rota& rota = trocas.try_emplace(r.rota, rotas[r.rota]).first->second;
            json::Value* objeto = seguir(rota.conteudo, r.caminho);
            ASSERT_NE(objeto, nullptr) << juntar(r.caminho);
            for (const Caso& caso : l.casos) {
                const std::set<std::string> nomes = nomesDaColuna(r.classe, caso.coluna);
                json::Member* m = membroDe(*objeto, nomes);
                if (!caso.valor) {
                    if (m != nullptr) objeto->remove(m->name);
                } else if (m != nullptr) {
                    m->value = *caso.valor;
                } else {
                    const persistence::Property* p = nullptr;
                    for (const persistence::MappedColumn& mc : r.classe->mappedColumns()) {
                        if (text::lowerAscii(mc.column) == caso.coluna) p = mc.property;
                    }
                    const std::vector<std::string> daNuvem = nomesNaNuvem(r.classe, p->name());
                    objeto->set(daNuvem.empty() ? p->name() : daNuvem.front(), *caso.valor);
                }
            }
        }
        std::vector<Rota> lista;
        for (auto& [_, rota] : trocas) lista.push_back(std::move(rota));
        SCOPED_TRACE(rotulo);
        // What each row a case may leave as it was holds before the cycle, per site: a step
        // that loads the record over the site's row keeps it for a member without a value.
        std::map<std::string, std::string> anteriores;  // site, table, condition, column
        const auto chaveAnterior = [](const std::string& site, const Registro& reg,
                                      const std::string& coluna) {
            return site + "|" + reg.tabela + "|" + ondeDe(reg) + "|" + coluna;
        };
        Rodada r = rodar(lista, [&](Aplicacao&, Rodada& antes) {
            for (const Lote& l : lotes) {
                const Registro& reg = registros[l.registro];
                for (const Caso& c : l.casos) {
                    if (c.semRegistro || c.deixado) {
                        for (auto& [site, conn] : antes.conexoes) {
                            anteriores[chaveAnterior(site, reg, "*")] =
                                contar(conn, "select to_jsonb(x)::text from " + reg.tabela +
                                                 " x where " + ondeDe(reg));
                        }
                    }
                    if (!c.ouAnterior && !doSiteAteSubir().contains(reg.tabela + "." + c.coluna)) {
                        continue;
                    }
                    for (auto& [site, conn] : antes.conexoes) {
                        anteriores[chaveAnterior(site, reg, c.coluna)] =
                            contar(conn, "select " + conn.escapeIdentifier(c.coluna) +
                                             "::text from " + reg.tabela + " where " + ondeDe(reg));
                    }
                }
            }
        });
        EXPECT_FALSE(r.terminou);
        EXPECT_EQ(sync::test::ocorrencias(r.log, kReinicia), 0u)
            << r.log.substr(r.log.rfind(kReinicia) == std::string::npos ? 0
                            : r.log.rfind(kReinicia) > 3000 ? r.log.rfind(kReinicia) - 3000
                                                            : 0,
                            3200);
        // One error report per record left out, and none else.
        std::size_t deixados = 0;
        for (const Lote& l : lotes) {
            deixados += std::any_of(l.casos.begin(), l.casos.end(),
                                    [](const Caso& c) { return c.deixado; });
        }
        std::string relatos;
        for (const standin::ReceivedRequest& p : standin.received()) {
            if (p.path == "TALVERY_PDV/" + std::string(service::kFuncaoErro)) {
                relatos += p.body.substr(0, 600) + "\n";
            }
        }
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/" + std::string(service::kFuncaoErro)),
                  deixados)
            << relatos;
        for (const Lote& l : lotes) {
            const Registro& reg = registros[l.registro];
            const std::string nomeReg = reg.tabela + " from " +
                                        nomeDaRota(rotas[reg.rota].relativo) + " " +
                                        juntar(reg.caminho) + (reg.feito ? " (made)" : "");
            const auto falha = [&](const Caso& c) {
                return reg.tabela + "." + c.coluna + " " + c.forma + " (" + nomeReg + ")";
            };
            if (!servido(reg, rotas[reg.rota])) {
                if (!sozinho) {
                    adiar(l, nomeReg);
                    continue;
                }
                for (const Caso& c : l.casos) ADD_FAILURE() << "never requested: " << falha(c);
                continue;
            }
            if (std::any_of(l.casos.begin(), l.casos.end(),
                            [](const Caso& c) { return c.semRegistro; })) {
                // Nothing of it written: each site's row as before the cycle.
                for (auto& [site, conn] : r.conexoes) {
                    EXPECT_EQ(contar(conn, "select to_jsonb(x)::text from " + reg.tabela +
                                               " x where " + ondeDe(reg)),
                              anteriores[chaveAnterior(site, reg, "*")])
                        << nomeReg << " on " << site;
                }
                conferidos += l.casos.size();
                continue;
            }
            if (std::any_of(l.casos.begin(), l.casos.end(),
                            [](const Caso& c) { return c.deixado; })) {
                // Left out: its line in the log, and each site's row as before the cycle.
                EXPECT_TRUE(linhaDaTabela(
                    r.log, "Registro recusado pelo banco do site, deixado de fora:", reg.tabela))
                    << "no log line of the record left out: " << nomeReg;
                for (auto& [site, conn] : r.conexoes) {
                    EXPECT_EQ(contar(conn, "select to_jsonb(x)::text from " + reg.tabela +
                                               " x where " + ondeDe(reg)),
                              anteriores[chaveAnterior(site, reg, "*")])
                        << nomeReg << " on " << site;
                }
                conferidos += l.casos.size();
                continue;
            }
            std::vector<std::string> comALinha;
            for (auto& [site, conn] : r.conexoes) {
                if (contar(conn, "select count(*) from " + reg.tabela + " where " + ondeDe(reg)) ==
                    "1") {
                    comALinha.push_back(site);
                }
            }
            if (comALinha.empty() && !sozinho) {
                adiar(l, nomeReg);
                continue;
            }
            if (comALinha.empty()) {
                std::string linhas;
                std::istringstream log(r.log);
                for (std::string s; std::getline(log, s);) {
                    if (text::lowerAscii(s).find(reg.tabela) != std::string::npos) {
                        linhas += s.substr(0, 400) + "\n";
                    }
                }
                for (const Caso& c : l.casos) {
                    ADD_FAILURE() << "never reached its row (" << ondeDe(reg) << "): " << falha(c)
                                  << "\n"
                                  << linhas.substr(0, 2000);
                }
                continue;
            }
            for (const Caso& c : l.casos) {
                for (const std::string& site : comALinha) {
                    db::Connection& conn = r.conexoes.at(site);
                    const std::string coluna = conn.escapeIdentifier(c.coluna);
                    std::string esperado = c.esperado;
                    if (c.convertido) {
                        esperado =
                            "c = " +
                            service::literalSql(convertidas().at(reg.tabela + "." + c.coluna)(
                                win1252 ? kAlemDoLatimWin1252 : kAlemDoLatimTexto,
                                larguraDoCiclo(base.conexoes.at(site), reg, c)));
                    } else if (c.mantido) {
                        const std::string antes = contar(base.conexoes.at(site),
                                                         "select " + coluna + "::text from " +
                                                             reg.tabela + " where " + ondeDe(reg));
                        esperado = antes == "<null>" ? std::string("c is null")
                                                     : "c::text = " + service::literalSql(antes);
                    } else if (c.ouAnterior ||
                               (site == kSiteOperando &&
                                doSiteAteSubir().contains(reg.tabela + "." + c.coluna))) {
                        const db::Result antes =
                            base.conexoes.at(site).exec("select " + coluna + "::text from " +
                                                        reg.tabela + " where " + ondeDe(reg));
                        if (antes.rows() == 1 && !antes.isNull(0, 0)) {
                            esperado = "(" + esperado +
                                       ") or c::text = " + service::literalSql(antes.getText(0, 0));
                        }
                        const auto noSite = anteriores.find(chaveAnterior(site, reg, c.coluna));
                        if (noSite != anteriores.end() && noSite->second != "<null>") {
                            esperado = "(" + esperado +
                                       ") or c::text = " + service::literalSql(noSite->second);
                        }
                    }
                    const db::Result v = conn.exec("select coalesce((" + esperado +
                                                   ")::text, 'false'), c::text from"
                                                   " (select " +
                                                   coluna + " as c from " + reg.tabela + " where " +
                                                   ondeDe(reg) + ") s");
                    ++conferidos;
                    if (v.getText(0, 0) == "true") continue;
                    // A value the case sent that the row does not show, where the row kept
                    // the first cycle's: the member never reaches the row.
                    const std::string agora =
                        v.isNull(0, 1) ? std::string("null") : "'" + v.getText(0, 1) + "'";
                    const std::string antes =
                        contar(base.conexoes.at(site), "select " + coluna + "::text from " +
                                                           reg.tabela + " where " + ondeDe(reg));
                    const bool igual = antes == (v.isNull(0, 1) ? "<null>" : v.getText(0, 1));
                    ADD_FAILURE() << (c.valor && !c.valor->isNull() && !c.valor->text().empty() &&
                                              igual
                                          ? "never reaches its row (it keeps the first cycle's "
                                            "value): "
                                          : "")
                                  << falha(c) << " on " << site << ": holds " << agora
                                  << ", expected " << esperado;
                }
            }
            // The row that lost a character says so in one line of the log; a member no
            // download reads loses none.
            if (win1252 && std::any_of(l.casos.begin(), l.casos.end(), [](const Caso& c) {
                    return c.forma == kAlemDoLatim && !c.mantido;
                })) {
                EXPECT_TRUE(linhaDaTabela(
                    r.log, "Caracteres sem equivalente na codificação WIN1252 do banco",
                    reg.tabela))
                    << "no line of the characters replaced: " << nomeReg;
            }
        }
        descartar(r);
    }
    std::cout << conferidos << " values checked\n";
    descartar(base);
}

TEST_P(DemoValueSweep, EveryColumnOfEveryDownloadedTableTakesEveryValueShape) {
    varrer(GetParam(), kFragmentos, false);
}

INSTANTIATE_TEST_SUITE_P(Shards, DemoValueSweep, ::testing::Range(0, kFragmentos));

// Both sites created in WIN1252, the older lists' character set: every text column a download
// writes takes a text with a character the encoding lacks.
class DemoValueSweepWin1252 : public DemoValueSweep {
  protected:
    void SetUp() override {
        codificacaoSites_ = "WIN1252";
        DemoValueSweep::SetUp();
    }
};

constexpr int kFragmentosWin1252 = 2;

TEST_P(DemoValueSweepWin1252, EveryTextColumnOfEveryDownloadedTableStoresWhatItCannotHoldAsQ) {
    varrer(GetParam(), kFragmentosWin1252, true);
}

INSTANTIATE_TEST_SUITE_P(Shards, DemoValueSweepWin1252, ::testing::Range(0, kFragmentosWin1252));

}  // namespace
}  // namespace talvery::app::test
