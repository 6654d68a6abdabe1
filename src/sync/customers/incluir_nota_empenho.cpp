// The commitment-note mirror: three cloud datasets written over three plain tables, every
// value bound.
#include "sync/customers/incluir_nota_empenho.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using persistence::GenericDaoEngine;
using persistence::SqlParam;
using persistence::SqlParams;

enum class Tipo { Inteiro, Texto, Data, Numero };

struct Coluna {
    std::string_view nome;
    Tipo tipo;
};

// The columns the cloud row gives as they are, after the key.
using Colunas = std::vector<Coluna>;
// Columns whose values differ between update and insert: (name, value).
using Derivadas = std::vector<std::pair<std::string_view, SqlParam>>;

struct TabelaNota {
    std::string_view log;
    std::string_view tabela;
    std::string_view chave;
    Colunas colunas;
    Derivadas (*derivadas)(cloud::TJsonClientDataSet& dados, bool inserindo) = nullptr;
};

const char* flag(bool v) { return v ? "S" : "N"; }

// On update the flags follow the amounts; on insert the cloud's Booleans.
Derivadas flagsProduto(cloud::TJsonClientDataSet& d, bool inserindo) {
    const bool quantidade = inserindo ? d.FieldByName("nep_bl_usa_quantidade").AsBoolean()
                                      : d.FieldByName("nep_vl_quantidade").AsFloat() != 0;
    const bool dinheiro = inserindo ? d.FieldByName("nep_bl_usa_dinheiro").AsBoolean()
                                    : d.FieldByName("nep_vl_dinheiro").AsFloat() != 0;
    Derivadas out;
    out.emplace_back("nep_fl_usa_quantidade", flag(quantidade));
    out.emplace_back("nep_fl_usa_dinheiro", flag(dinheiro));
    return out;
}

SqlParam valorDe(cloud::TJsonClientDataSet& d, const Coluna& c) {
    const auto& campo = d.FieldByName(c.nome);
    switch (c.tipo) {
        case Tipo::Inteiro:
            return campo.AsInteger();
        case Tipo::Texto:
            return campo.AsString();
        // Day precision; an empty date is the zero date, 30/12/1899.
        case Tipo::Data:
            return TDate(std::floor(campo.AsDateTime()));
        case Tipo::Numero:
            return campo.AsFloat();
    }
    return {};
}

std::string lugar(std::size_t n) { return "$" + std::to_string(n); }

void gravaLinha(cloud::TJsonClientDataSet& d, const TabelaNota& t, bool inserindo) {
    SqlParams valores;
    std::vector<std::string_view> nomes;
    for (const Coluna& c : t.colunas) {
        nomes.push_back(c.nome);
        valores.push_back(valorDe(d, c));
    }
    if (t.derivadas) {
        for (auto& [nome, valor] : t.derivadas(d, inserindo)) {
            nomes.push_back(nome);
            valores.push_back(std::move(valor));
        }
    }
    const std::int32_t chave = d.FieldByName(t.chave).AsInteger();
    std::string sql;
    if (inserindo) {
        sql = "insert into " + std::string(t.tabela) + " (" + std::string(t.chave);
        std::string marcas = "$1";
        for (std::size_t i = 0; i < nomes.size(); ++i) {
            sql += ", " + std::string(nomes[i]);
            marcas += ", " + lugar(i + 2);
        }
        sql += ") values (" + marcas + ")";
        valores.insert(valores.begin(), chave);
    } else {
        sql = "update " + std::string(t.tabela) + " set ";
        for (std::size_t i = 0; i < nomes.size(); ++i) {
            if (i > 0) sql += ", ";
            sql += std::string(nomes[i]) + " = " + lugar(i + 1);
        }
        sql += " where " + std::string(t.chave) + " = " + lugar(nomes.size() + 1);
        valores.emplace_back(chave);
    }
    GenericDaoEngine::executaUpdateInsert(sql, valores);
}

void espelha(service::Tdmp& dmp, cloud::TJsonClientDataSet& dados, const TabelaNota& t) {
    dmp.logRetorno(std::string(t.log));
    const std::string chave(t.chave);
    const std::string tabela(t.tabela);
    std::unordered_set<std::int32_t> locais;
    for (auto q = GenericDaoEngine::executaSql(
             "select * from " + tabela + " where " + chave + " is not null", {});
         !q.eof(); q.next()) {
        locais.insert(q.asInteger(chave));
    }
    dados.Params.Clear();
    // A refused or failed request is no list: nothing of this table changes.
    if (!dados.AbrirComSucesso(false)) return;
    std::string naNuvem;
    for (dados.First(); !dados.Eof(); dados.Next()) {
        naNuvem +=
            (naNuvem.empty() ? "" : ",") + std::to_string(dados.FieldByName(chave).AsInteger());
    }
    // One delete of every stored key the cloud did not list (all of them for an empty list),
    // before the writes: a row the cloud re-created under a new key takes the place of the
    // old one.
    BaixaEmTransacao(dmp, {tabela}, [&] {
        GenericDaoEngine::executaUpdateInsert(
            "delete from " + tabela + " where not (" + chave + " = any ($1::int4[]))",
            {"{" + naNuvem + "}"});
    });
    for (dados.First(); !dados.Eof(); dados.Next()) {
        const std::int32_t id = dados.FieldByName(chave).AsInteger();
        // A key listed twice updates the row its first listing inserted.
        const bool inserindo = locais.insert(id).second;
        // Each row in its own transaction: one the site refuses is left out alone.
        BaixaEmTransacao(dmp, {tabela, std::to_string(id)},
                         [&] { gravaLinha(dados, t, inserindo); });
    }
}

const TabelaNota& notas() {
    static const TabelaNota t{"Incluir NotaEmpenho",
                              "nota_empenho",
                              "nem_cd_nota_empenho",
                              {{"nem_ds_descricao", Tipo::Texto},
                               {"nem_ds_numero_nota", Tipo::Texto},
                               {"nem_ds_referencia", Tipo::Texto},
                               {"nem_dt_inicio", Tipo::Data},
                               {"nem_dt_encerramento", Tipo::Data}}};
    return t;
}

const TabelaNota& clientes() {
    static const TabelaNota t{
        "Incluir NotaEmpenhoCliente",
        "nota_empenho_cliente",
        "nec_cd_nota_empenho_cliente",
        {{"nec_cd_cliente", Tipo::Inteiro}, {"nec_cd_nota_empenho", Tipo::Inteiro}}};
    return t;
}

const TabelaNota& produtos() {
    static const TabelaNota t{"Incluir NotaEmpenhoProduto",
                              "nota_empenho_Produto",
                              "nep_cd_nota_empenho_produto",
                              {{"nep_cd_produto", Tipo::Inteiro},
                               {"nep_cd_nota_empenho", Tipo::Inteiro},
                               {"nep_vl_quantidade", Tipo::Numero},
                               {"nep_vl_dinheiro", Tipo::Numero},
                               {"nep_vl_saldo_quantidade", Tipo::Numero},
                               {"nep_vl_saldo_dinheiro", Tipo::Numero}},
                              &flagsProduto};
    return t;
}

}  // namespace

Step IncluirNotaEmpenho(service::Tdmp& dmp, service::Tdm_web& web) {
    return [&dmp, &web] {
        espelha(dmp, web.jcdsNotaEmpenho, notas());
        espelha(dmp, web.jcdsNotaEmpenhoCliente, clientes());
        espelha(dmp, web.jcdsNotaEmpenhoProduto, produtos());
    };
}

}  // namespace talvery::sync
