// The columns that name a master row by its code, derived from the catalogue of the database
// the service built, and the rows that name a code no parent holds: shared by the cycle tests of
// code changes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/registry.hpp"
#include "model/company/pdv.hpp"
#include "model/customers/cliente.hpp"
#include "model/fuel/tanque.hpp"
#include "model/prices/prazo.hpp"
#include "model/products/produto.hpp"
#include "platform/database/connection.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync::test {

// A column that names its parent by the parent's code.
struct PorCodigo {
    std::string tabela;
    std::string coluna;
    std::string pai;
    std::string codigo;
};

// The parents whose codes the downloads change: the entity class and its code property.
struct Pai {
    const persistence::EntityClass& classe;
    const char* propriedade;
};

// What a name in a parent's role does not make a reference. The records the tills and the
// site's programs wrote (sales, closed tills and pump readings, receivables, withdrawals,
// vouchers, ...) keep the codes they were recorded with, whatever happens to the parent later.
constexpr std::string_view kHistorico[] = {"afericao",
                                           "caixa_movimento",
                                           "carta",
                                           "cartes",
                                           "cheques",
                                           "creditoscliente",
                                           "fechabomba",
                                           "fechacaixa",
                                           "financeiro",
                                           "formaspagrecebida",
                                           "itemped",
                                           "pafecf_e2",
                                           "pedido",
                                           "pre_pago",
                                           "restaurante_itens_cancelados",
                                           "restaurante_transferencia",
                                           "sangria_caixa",
                                           "sangria_exclusao",
                                           "suprimento",
                                           "vale_funcionario"};
// A text of another kind under such a name: the regulator's product name; and a column that
// records history beside current state: the product a fueling was first recorded with.
constexpr std::string_view kOutroValor[] = {"anp.anp_ds_produto", "abastecimentos.codprooriginal"};

// Tables whose rows are current state only while a condition holds; the others are history and
// keep the codes they were recorded with: the open fuelings, and the scheduled price changes
// not yet carried out or not yet uploaded.
struct EstadoAtual {
    std::string_view tabela;
    std::string_view condicao;
};
constexpr EstadoAtual kEstadoAtual[] = {
    {"abastecimentos", kAbastecimentoAberto},
    {"preco_programado", "not coalesce(situ = 'S' and idt > 0, false)"}};

// The condition over the rows of `tabela` (alias c) that are current state.
inline std::string estadoAtual(std::string_view tabela) {
    for (const EstadoAtual& e : kEstadoAtual) {
        if (e.tabela == tabela) return " and (" + std::string(e.condicao) + ")";
    }
    return {};
}

inline std::string minusculas(std::string texto) {
    for (char& c : texto) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return texto;
}

// The column of `propriedade` in `classe`, lower case.
inline std::string colunaDe(const persistence::EntityClass& classe, std::string_view propriedade) {
    for (const persistence::MappedColumn& c : classe.mappedColumns()) {
        if (c.property && c.property->name() == propriedade) return minusculas(c.column);
    }
    ADD_FAILURE() << classe.className() << " maps no " << propriedade;
    return {};
}

// A name in the role of the parent's code: its code property or column, the site's short form
// ("cod" and the property's prefix: codpro, codcli, codpra, codtan, codpdv, and names that begin
// with it), or "<prefix>_ds|cd_<parent>", "..._<parent>[_<what>]_referencia",
// "..._referencia_<parent>" with the parent's table name in the singular.
inline bool nomeDoPapel(const std::string& nome, const std::string& propriedade,
                        const std::string& coluna, const std::string& tabela) {
    if (nome == propriedade || nome == coluna) return true;
    const std::string curto = "cod" + propriedade.substr(0, propriedade.find('_'));
    if (nome.starts_with(curto)) return true;
    const std::string palavra =
        tabela.ends_with('s') ? tabela.substr(0, tabela.size() - 1) : tabela;
    const std::regex forma("^[a-z0-9]+_(ds|cd)_(" + palavra + "|" + palavra +
                           "(_[a-z]+)?_referencia|referencia_" + palavra + ")$");
    return std::regex_match(nome, forma);
}

// Every child-by-code relation of those parents, from the catalogue of the database the
// service built: every text column outside the parent's table whose name, or the name of an
// entity property stored in it, is in the role of the parent's code, less the history tables and
// the texts of another kind. A table added later that stores a parent's code is found the same
// way.
inline std::vector<PorCodigo> relacoesDoCatalogo(db::Connection& conn) {
    const Pai pais[] = {{model::TProduto::staticClass(), "pro_ds_referencia"},
                        {model::TCliente::staticClass(), "cli_ds_referencia"},
                        {model::TPrazo::staticClass(), "pra_ds_referencia"},
                        {model::TTanque::staticClass(), "tan_ds_referencia"},
                        {model::TPdv::staticClass(), "pdv_ds_referencia"}};
    // The entity properties stored in each table.column.
    std::multimap<std::string, std::string> propriedades;
    for (const persistence::EntityClass* classe : persistence::EntityRegistry::global().classes()) {
        if (!classe->hasTableName()) continue;
        for (const persistence::MappedColumn& c : classe->mappedColumns()) {
            if (!c.property) continue;
            propriedades.emplace(minusculas(classe->tableName()) + "." + minusculas(c.column),
                                 c.property->name());
        }
    }
    const db::Result colunas = conn.exec(
        "select table_name::text, column_name::text from information_schema.columns c"
        " join information_schema.tables t using (table_schema, table_name)"
        " where c.table_schema = 'public' and t.table_type = 'BASE TABLE'"
        " and c.data_type in ('character', 'character varying', 'text') order by 1, 2");
    std::vector<PorCodigo> relacoes;
    for (const Pai& pai : pais) {
        const std::string tabelaPai = minusculas(pai.classe.tableName());
        const std::string codigo = colunaDe(pai.classe, pai.propriedade);
        const auto papel = [&](const std::string& nome) {
            return nomeDoPapel(nome, pai.propriedade, codigo, tabelaPai);
        };
        for (int r = 0; r < colunas.rows(); ++r) {
            const std::string tabela = colunas.getText(r, 0);
            const std::string coluna = colunas.getText(r, 1);
            const std::string nome = tabela + "." + coluna;
            if (tabela == tabelaPai ||
                std::ranges::find(kHistorico, tabela) != std::end(kHistorico) ||
                std::ranges::find(kOutroValor, nome) != std::end(kOutroValor)) {
                continue;
            }
            bool naFuncao = papel(coluna);
            const auto [de, ate] = propriedades.equal_range(nome);
            for (auto it = de; it != ate && !naFuncao; ++it) naFuncao = papel(it->second);
            if (naFuncao) relacoes.push_back({tabela, coluna, tabelaPai, codigo});
        }
    }
    return relacoes;
}

// The rows, over every relation, that name a code no parent holds: "<table>.<column>=<v>".
// A blank code and one of zeros only name no row (a term's discount for every customer
// stores the customer code of zeros).
inline std::string orfaos(db::Connection& conn) {
    std::string todos;
    for (const PorCodigo& r : relacoesDoCatalogo(conn)) {
        const std::string valor = "trim(c." + r.coluna + "::text)";
        const db::Result achados =
            conn.exec("select string_agg(distinct c." + r.coluna + "::text, ',') from " + r.tabela +
                      " c where " + valor + " !~ '^0*$'" + estadoAtual(r.tabela) +
                      " and not exists (select 1 from " + r.pai + " p where p." + r.codigo +
                      "::text = c." + r.coluna + "::text)");
        if (achados.rows() > 0 && !achados.isNull(0, 0)) {
            todos += std::string(todos.empty() ? "" : " ") + r.tabela + "." + r.coluna + "=" +
                     achados.getText(0, 0);
        }
    }
    return todos;
}

}  // namespace talvery::sync::test
