// Parents that exchange or rotate their codes between two cycles on one site database, for every
// parent whose code a download changes: products, customers, payment terms, tanks, terminals.
// What names a parent by its code is taken from what each step declares (the rows its download
// writes again, the rows that move with a new code) and checked against the catalogue of the
// database the service built, so that a table nobody declared fails by name. Before the second
// cycle parent i holds i + 1 rows of every column that moves with it, and its record serves i + 1
// elements of every list its download writes again; after it, each parent's new code names
// exactly its own rows, in whichever order the walk reaches the parents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "sync/common/codigos_catalogo.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/common/referencias.hpp"
#include "sync/company/pdv_consultar_item.hpp"
#include "sync/customers/cliente_consultar_item.hpp"
#include "sync/customers/cliente_resposta.hpp"
#include "sync/fuel/baixas_pista.hpp"
#include "sync/prices/prazo_consultar_item.hpp"
#include "sync/products/produto_consultar_item.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// One parent as the cloud serves it in a cycle: its identifier, its local code, how many
// elements each list of its record holds, its digest (empty: the cycle's) and the blanks its
// record sends around its reference.
struct Servido {
    int id;
    std::string codigo;
    int multiplicidade;
    std::string md5 = {};
    std::string margem = {};
};

std::string digestoDe(const Servido& p, const std::string& md5) {
    return p.md5.empty() ? md5 : p.md5;
}

// The reference as the parent's record sends it: `prefixo` and the code, between its blanks.
std::string referenciaDe(const Servido& p, const std::string& prefixo = {}) {
    return p.margem + prefixo + p.codigo + p.margem;
}

// The identifier of a record request: the first number of its packet.
int idDoPedido(const standin::ReceivedRequest& r) {
    const json::Value pedido = json::parse(r.body);
    for (const auto& m : pedido.members()) {
        if (const auto n = m.value.asInt64()) return static_cast<int>(*n);
    }
    ADD_FAILURE() << "no identifier in " << r.body;
    return 0;
}

const Servido& servidoDe(const std::vector<Servido>& pais, int id) {
    for (const Servido& p : pais) {
        if (p.id == id) return p;
    }
    ADD_FAILURE() << "record " << id << " not served";
    return pais.front();
}

std::string numero(int n) { return std::to_string(n); }

// The elements k = 0 .. m - 1 of `elemento(k)`, as a JSON array's content.
std::string elementos(int m, const std::function<std::string(int)>& elemento) {
    std::string lista;
    for (int k = 0; k < m; ++k) lista += (k == 0 ? "" : ",") + elemento(k);
    return lista;
}

// One element per served record, as a JSON array's content.
std::string cadaServido(const std::vector<Servido>& pais,
                        const std::function<std::string(const Servido&)>& elemento) {
    return elementos(static_cast<int>(pais.size()),
                     [&](int k) { return elemento(pais[static_cast<std::size_t>(k)]); });
}

// Products 17, 18 and 19 as the site holds them and the cloud lists them: the other records of
// the cases name them, and the walks leave them alone.
constexpr const char* kProdutosBase =
    "insert into produtos (idt, codpro, pro_ds_md5) values (17, '00017', 'p17'),"
    " (18, '00018', 'p18'), (19, '00019', 'p19')";
std::string listaProdutosBase() {
    return elementos(3, [](int k) {
        const std::string n = numero(17 + k);
        return R"({"pro_cd_produto":)" + n + R"(,"pro_ds_referencia":"0000)" + n +
               R"(","pro_ds_md5":"p)" + n + R"("})";
    });
}
void manterProdutos(standin::CloudStandin& s) {
    s.routine("TALVERY_PDV", "PRODUTO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[)" + listaProdutosBase() + "]}"));
}

// Terms 901 to 903, the same for the customers' term links.
constexpr const char* kPrazosBase =
    "insert into prazos (idt, codpra, pra_ds_md5) values (901, '901', 'r1'), (902, '902', 'r2'),"
    " (903, '903', 'r3')";
void manterPrazos(standin::CloudStandin& s) {
    s.routine("TALVERY_PDV", "PRAZO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[)" +
                          elementos(3,
                                    [](int k) {
                                        return R"({"pra_cd_prazo":90)" + numero(k + 1) +
                                               R"(,"pra_ds_referencia":"90)" + numero(k + 1) +
                                               R"(","pra_ds_md5":"r)" + numero(k + 1) + R"("})";
                                    }) +
                          "]}"));
}

void servirProdutos(standin::CloudStandin& s, const std::vector<Servido>& pais,
                    const std::string& md5) {
    const std::string lista = listaProdutosBase() + "," + cadaServido(pais, [&](const Servido& p) {
                                  return R"({"pro_cd_produto":)" + numero(p.id) +
                                         R"(,"pro_ds_referencia":"0)" + p.codigo +
                                         R"(","pro_ds_md5":")" + digestoDe(p, md5) + R"("})";
                              });
    s.routine("TALVERY_PDV", "PRODUTO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
    s.routine("PRODUTO", "CONSULTAR_PDV", [pais, md5](const standin::ReceivedRequest& r) {
        const Servido& p = servidoDe(pais, idDoPedido(r));
        const std::string id = numero(p.id);
        return Reply::json(R"({"RET":0,"OBJ":{"pro_cd_produto":)" + id +
                           R"(,"pro_ds_referencia":")" + referenciaDe(p, "0") +
                           R"(","pro_ds_produto":"Oleo )" + id + R"(","pro_ds_md5":")" +
                           digestoDe(p, md5) + R"("},"CODIGO_BARRAS":[)" +
                           elementos(p.multiplicidade,
                                     [&](int k) {
                                         return R"({"pcb_ds_produto_codigo_barra":"789)" + id +
                                                numero(k) + R"("})";
                                     }) +
                           R"(],"INSUMOS":[)" +
                           elementos(p.multiplicidade,
                                     [](int k) {
                                         return R"({"pro_ds_referencia":"0000)" + numero(17 + k) +
                                                R"(","prk_vl_quantidade":1})";
                                     }) +
                           "]}");
    });
}

void servirClientes(standin::CloudStandin& s, const std::vector<Servido>& pais,
                    const std::string& md5) {
    const std::string itens = cadaServido(pais, [&](const Servido& p) {
        return R"({"cli_cd_cliente":)" + numero(p.id) + R"(,"cli_ds_referencia":")" +
               referenciaDe(p) + R"(","cli_ds_md5":")" + digestoDe(p, md5) + R"("})";
    });
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[)" + itens + R"(],"ITENS_EXCLUIDOS":[]})"));
    s.routine("CLIENTE", "CONSULTAR_PDV", [pais, md5](const standin::ReceivedRequest& r) {
        const Servido& p = servidoDe(pais, idDoPedido(r));
        const int m = p.multiplicidade;
        // Each customer's child rows under identifiers of its own.
        const auto chave = [&](int base, int k) { return numero(base + p.id * 10 + k); };
        const std::string cliente = numero(p.id);
        const auto pacote = [](const std::string& lista) {
            return R"({"RET":0,"OBJ":[)" + lista + "]}";
        };
        json::Value campos = json::Value::object();
        campos.add("cli_cd_cliente", json::Value::number(std::int64_t{p.id}));
        campos.add("cli_ds_referencia", json::Value::string(referenciaDe(p)));
        campos.add("cli_ds_md5", json::Value::string(digestoDe(p, md5)));
        json::Value filhos = json::Value::object();
        filhos.add("VEICULO", json::parse(pacote(elementos(m, [&](int k) {
                       return R"({"clv_cd_cliente_veiculo":)" + chave(6000, k) +
                              R"(,"clv_ds_placa":"ABC)" + chave(6000, k) +
                              R"(","clv_fl_ativo":"S"})";
                   }))));
        filhos.add("MOTORISTA", json::parse(pacote(elementos(m, [&](int k) {
                       return R"({"clm_cd_cliente_motorista":)" + chave(7000, k) +
                              R"(,"clm_ds_cliente_motorista":"Motorista )" + chave(7000, k) +
                              R"("})";
                   }))));
        filhos.add("VEICULO_MOTORISTA", json::parse(pacote(elementos(m, [&](int k) {
                       return R"({"cvm_cd_cliente_veiculo_motorist":)" + chave(9000, k) +
                              R"(,"cvm_cd_cliente_veiculo":)" + chave(6000, k) +
                              R"(,"clv_ds_placa":"ABC)" + chave(6000, k) +
                              R"(","cvm_cd_cliente_motorista":)" + chave(7000, k) + "}";
                   }))));
        filhos.add("VEICULO_PRODUTO", json::parse(pacote(elementos(m, [&](int k) {
                       return R"({"cpv_cd_cliente_veiculo_produto":)" + chave(11000, k) +
                              R"(,"cvp_cd_cliente_veiculo":)" + chave(6000, k) +
                              R"(,"clv_ds_placa":"ABC)" + chave(6000, k) +
                              R"(","pro_cd_produto":)" + numero(17 + k) + R"(,"cli_cd_cliente":)" +
                              cliente + "}";
                   }))));
        filhos.add("PRAZO", json::parse(pacote(elementos(m, [&](int k) {
                       return R"({"pra_ds_referencia":"90)" + numero(k + 1) +
                              R"(","clp_bl_principal":)" + (k == 0 ? "true" : "false") +
                              R"(,"unidades":""})";
                   }))));
        filhos.add("PRODUTO_CONVENIADO", json::parse(pacote(elementos(m, [](int k) {
                       return R"({"pro_ds_referencia":"0000)" + numero(17 + k) + R"("})";
                   }))));
        filhos.add("PRECO_ESPECIAL", json::parse(pacote(elementos(m, [](int k) {
                       return R"({"pro_ds_referencia":"0000)" + numero(17 + k) +
                              R"(","pra_ds_referencia":"901","ptp_fl_tipo":"V",)"
                              R"("ptp_vl_preco":5.49,"prt_ds_dias_permitidos":"1234567",)"
                              R"("ptp_cd_produto_tabela":0})";
                   }))));
        filhos.add("SALDO_PREMIACAO", json::parse(R"({"PCL_VL_PONTUACAO":0})"));
        return Reply::json(resposta(campos, filhos));
    });
}

void servirPrazos(standin::CloudStandin& s, const std::vector<Servido>& pais,
                  const std::string& md5) {
    const std::string lista = cadaServido(pais, [&](const Servido& p) {
        return R"({"pra_cd_prazo":)" + numero(p.id) + R"(,"pra_ds_referencia":")" + p.codigo +
               R"(","pra_ds_md5":")" + digestoDe(p, md5) + R"("})";
    });
    s.routine("TALVERY_PDV", "PRAZO_CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
    s.routine("PRAZO", "CONSULTAR_ITEM", [pais, md5](const standin::ReceivedRequest& r) {
        const Servido& p = servidoDe(pais, idDoPedido(r));
        const int m = p.multiplicidade;
        return Reply::json(
            R"({"RET":0,"OBJ":{"pra_cd_prazo":)" + numero(p.id) + R"(,"pra_ds_referencia":")" +
            referenciaDe(p) + R"(","pra_ds_prazo":"30 DIAS","pra_ds_md5":")" + digestoDe(p, md5) +
            R"("},"PROGRAMADO":[)" +
            elementos(m,
                      [](int k) {
                          return R"({"prp_cd_prazo_programado":)" + numero(k + 1) +
                                 R"(,"prp_cd_vence":"10"})";
                      }) +
            R"(],"PRECO_ESPECIAL":[)" +
            elementos(
                m,
                [](int k) {
                    return R"({"ppe_cd_unidade_negocio":1,"ppe_fl_tipo":"A","ppe_cd_produto":)" +
                           numero(17 + k) + "}";
                }) +
            R"(],"PDV_PRAZO_ADM":[)" +
            elementos(
                m, [](int k) { return R"({"pad_cd_administradora":"1)" + numero(k) + R"("})"; }) +
            "]}");
    });
}

void servirTanques(standin::CloudStandin& s, const std::vector<Servido>& pais,
                   const std::string& md5) {
    const std::string lista = cadaServido(pais, [&](const Servido& p) {
        return R"({"TAN_CD_TANQUE":)" + numero(p.id) + R"(,"TAN_DS_MD5":")" + digestoDe(p, md5) +
               R"("})";
    });
    s.routine("TALVERY_PDV", "TANQUE_CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
    s.route("GET", "TANQUE/{id}/PDV", [pais, md5](const standin::ReceivedRequest& r) {
        const std::string segmento = r.path.substr(r.path.find('/') + 1);
        const Servido& p = servidoDe(pais, std::stoi(segmento.substr(0, segmento.find('/'))));
        return Reply::json(R"({"RET":0,"OBJ":{"TAN_CD_TANQUE":)" + numero(p.id) +
                           R"(,"TAN_DS_REFERENCIA":")" + referenciaDe(p) + R"(","TAN_DS_MD5":")" +
                           digestoDe(p, md5) + R"(","PRL_FL_GERA_LMC":"N"}})");
    });
}

void servirTerminais(standin::CloudStandin& s, const std::vector<Servido>& pais,
                     const std::string& md5) {
    const std::string lista = cadaServido(pais, [&](const Servido& p) {
        return R"({"PDV_CD_PDV":)" + numero(p.id) + R"(,"PDV_DS_MD5":")" + digestoDe(p, md5) +
               R"("})";
    });
    s.routine("TALVERY_PDV", "PDV_CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
    s.routine("PDV", "CONSULTAR_ITEM", [pais, md5](const standin::ReceivedRequest& r) {
        const Servido& p = servidoDe(pais, idDoPedido(r));
        const int m = p.multiplicidade;
        const auto chave = [&](int k) { return numero(p.id * 10 + k); };
        return Reply::json(R"({"RET":0,"OBJ":{"PDV_CD_PDV":)" + numero(p.id) +
                           R"(,"PDV_DS_PDV":"Caixa","PDV_DS_REFERENCIA":")" + referenciaDe(p) +
                           R"(","PDV_FL_TIPO":"P","PDV_DS_MD5":")" + digestoDe(p, md5) +
                           R"("},"IMAGENS":[)" +
                           elementos(m,
                                     [&](int k) {
                                         return R"({"TEI_CD_TELA_ESPELHO_IMAGEM":)" + chave(k) +
                                                R"(,"TEI_CD_ORDEM":)" + numero(k + 1) +
                                                R"(,"ARQ_DS_CHAVE":"i)" + chave(k) + R"("})";
                                     }) +
                           R"(],"PRODUTOS":[)" +
                           elementos(m,
                                     [&](int k) {
                                         return R"({"TEP_CD_TELA_ESPELHO_PRODUTO":)" + chave(k) +
                                                R"(,"TEP_CD_ORDEM":)" + numero(k + 1) +
                                                R"(,"TEP_CD_PRODUTO":)" + numero(17 + k) + "}";
                                     }) +
                           R"(],"IMAGEM_DESCANSO":[)" +
                           elementos(m,
                                     [&](int k) {
                                         return R"({"TED_CD_TELA_ESPELHO_DESCANSO":)" + chave(k) +
                                                R"(,"TED_CD_ORDEM":)" + numero(k + 1) +
                                                R"(,"ARQ_DS_CHAVE":"d)" + chave(k) + R"("})";
                                     }) +
                           "]}");
    });
}

// A parent whose code a download changes: what its step declares, its parents' identifiers and
// local codes, how the stand-in serves its walk and records, and what the site holds besides.
struct TipoDePai {
    const char* nome;
    const Referencias& (*referencias)();
    std::vector<int> ids;
    std::vector<std::string> codigos;
    std::function<void(standin::CloudStandin&, const std::vector<Servido>&, const std::string&)>
        servir;
    std::function<void(db::Connection&, standin::CloudStandin&)> preparar;
};

const std::vector<TipoDePai>& tipos() {
    static const std::vector<TipoDePai> t = {
        {"Product",
         ReferenciasDoCodigoDoProduto,
         {101, 102, 103},
         {"00101", "00102", "00103"},
         servirProdutos,
         [](db::Connection& c, standin::CloudStandin&) { c.exec(kProdutosBase); }},
        {"Customer",
         ReferenciasDoCodigoDoCliente,
         {10, 11, 12},
         {"012345", "012346", "012347"},
         servirClientes,
         [](db::Connection& c, standin::CloudStandin& s) {
             c.exec(kProdutosBase);
             c.exec(kPrazosBase);
             manterProdutos(s);
             manterPrazos(s);
             // The drivers the site changed stay its own: their upload is refused.
             s.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", Reply::json(R"({"RET":2})"));
         }},
        {"Term",
         ReferenciasDoCodigoDoPrazo,
         {4, 5, 6},
         {"004", "005", "006"},
         servirPrazos,
         [](db::Connection& c, standin::CloudStandin& s) {
             c.exec(kProdutosBase);
             manterProdutos(s);
         }},
        {"Tank",
         ReferenciasDoCodigoDoTanque,
         {1, 2, 3},
         {"01", "02", "03"},
         servirTanques,
         [](db::Connection& c, standin::CloudStandin&) {
             // The till the measures of the tanks belong to.
             c.exec(
                 "insert into fechacaixa (cai_cd_caixa, idt, dtmov, codpdv, turno) values"
                 " (61, 71, '2026-04-06', '001', '1')");
         }},
        {"Terminal",
         ReferenciasDoCodigoDoPdv,
         {11, 12, 13},
         {"001", "002", "003"},
         servirTerminais,
         [](db::Connection& c, standin::CloudStandin& s) {
             c.exec(kProdutosBase);
             manterProdutos(s);
         }},
    };
    return t;
}

// Columns that name a parent by its code and that its step neither writes again nor moves, each
// with the reason; any other such column of the catalogue fails by name.
const std::map<std::string, std::string>& naoMovidas() {
    static const std::map<std::string, std::string> m = {
        {"clientes:cliente_premiacao.cpr_ds_cliente_referencia",
         "narrower than a customer's code may be; the award download writes them again"},
    };
    return m;
}

// How the walk meets the parents in the second cycle: parent i takes the first cycle's code of
// parent `destino[i]`, and the walk lists them in `ordem`.
struct Cenario {
    const char* nome;
    std::vector<int> destino;
    std::vector<int> ordem;
};

const Cenario kCenarios[] = {
    {"TwoExchange", {1, 0}, {0, 1}},
    {"TwoExchangeTheOtherWalkedFirst", {1, 0}, {1, 0}},
    {"ThreeRotate", {1, 2, 0}, {0, 1, 2}},
    {"ThreeRotateWalkedBackwards", {1, 2, 0}, {2, 1, 0}},
};

// A column of the catalogue.
struct Coluna {
    std::string nome;
    std::string tipo;
    int largura = 0;
    bool obrigatoria = false;  // NOT NULL without a default
};

std::vector<Coluna> colunasDe(db::Connection& conn, const std::string& tabela) {
    const db::Result r = conn.exec(
        "select column_name::text, data_type::text, coalesce(character_maximum_length, 0)::int4,"
        " is_nullable = 'NO' and column_default is null from information_schema.columns where"
        " table_schema = 'public' and table_name = $1 order by ordinal_position",
        {db::Param(tabela)});
    std::vector<Coluna> colunas;
    for (int i = 0; i < r.rows(); ++i) {
        colunas.push_back({r.getText(i, 0), r.getText(i, 1), r.getInt32(i, 2), r.getBool(i, 3)});
    }
    return colunas;
}

// The single-column foreign keys of `tabela`: column -> "table.column" pointed to.
std::map<std::string, std::pair<std::string, std::string>> chavesEstrangeiras(
    db::Connection& conn, const std::string& tabela) {
    const db::Result r = conn.exec(
        "select a.attname::text, t.relname::text, af.attname::text from pg_constraint c"
        " join pg_class o on o.oid = c.conrelid join pg_class t on t.oid = c.confrelid"
        " join pg_attribute a on a.attrelid = c.conrelid and a.attnum = c.conkey[1]"
        " join pg_attribute af on af.attrelid = c.confrelid and af.attnum = c.confkey[1]"
        " where c.contype = 'f' and o.relname = $1 and cardinality(c.conkey) = 1",
        {db::Param(tabela)});
    std::map<std::string, std::pair<std::string, std::string>> chaves;
    for (int i = 0; i < r.rows(); ++i) {
        chaves[r.getText(i, 0)] = {r.getText(i, 1), r.getText(i, 2)};
    }
    return chaves;
}

// What a row of these tables must hold besides so that the other steps of the cycle leave it
// alone: a fueling already uploaded.
const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& inertes() {
    static const std::map<std::string, std::vector<std::pair<std::string, std::string>>> m = {
        {"abastecimentos",
         {{"vintoraweb", "'S'"}, {"hora", "'08:30:00'"}, {"data", "'2026-04-06'"}}},
    };
    return m;
}

// The cycles of a case over the parents of one kind, and the rows the site holds under their
// codes.
class PaisCiclo : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
    }

    // A value for a column the row must fill: the code of an existing parent where the column
    // names one, an existing target where it is a foreign key, else a value of its type that no
    // other row of the case holds.
    std::string valorPara(const std::string& tabela, const Coluna& c,
                          const std::map<std::string, std::pair<std::string, std::string>>& fks,
                          const std::vector<PorCodigo>& relacoes) {
        for (const PorCodigo& r : relacoes) {
            if (r.tabela != tabela || r.coluna != c.nome) continue;
            // A parent of another kind that the case holds none of: one of the site's own.
            if (scalar("select count(*) from " + r.pai) == "0") {
                conn_.exec("insert into " + r.pai + " (" + r.codigo + ") values ('" +
                           numero(++contador_).substr(1) + "')");
            }
            return "(select min(" + r.codigo + ") from " + r.pai + ")";
        }
        if (const auto fk = fks.find(c.nome); fk != fks.end()) {
            const std::string alvo = fk->second.first + "." + fk->second.second;
            EXPECT_NE(
                scalar("select min(" + fk->second.second + ")::text from " + fk->second.first),
                "<null>")
                << tabela << "." << c.nome << " needs a row of " << alvo;
            return "(select min(" + fk->second.second + ") from " + fk->second.first + ")";
        }
        const std::string n = numero(++contador_);
        if (c.tipo == "integer" || c.tipo == "smallint" || c.tipo == "bigint" ||
            c.tipo == "numeric" || c.tipo == "double precision" || c.tipo == "real") {
            return n;
        }
        if (c.tipo == "character varying" || c.tipo == "character" || c.tipo == "text") {
            const std::string texto = c.largura > 0 && static_cast<int>(n.size()) > c.largura
                                          ? n.substr(n.size() - c.largura)
                                          : n;
            return "'" + texto + "'";
        }
        if (c.tipo == "boolean") return "false";
        if (c.tipo == "date") return "'2026-04-06'";
        if (c.tipo.starts_with("time without")) return "'08:00:00'";
        if (c.tipo.starts_with("timestamp")) return "'2026-04-06 08:00:00'";
        ADD_FAILURE() << tabela << "." << c.nome << ": no value for type " << c.tipo;
        return "null";
    }

    // One row of `r.tabela` whose `r.coluna` is `codigo`, holding what the table demands, and
    // what the reference's condition asks ("<column> = '<value>'"). The row must be one the
    // condition counts: a case whose row would not be fails by name.
    void insereLinha(const Referencia& r, const std::string& codigo,
                     const std::vector<PorCodigo>& relacoes) {
        const std::string tabela(r.tabela);
        std::map<std::string, std::string> valores{{std::string(r.coluna), "'" + codigo + "'"}};
        if (const auto it = inertes().find(tabela); it != inertes().end()) {
            for (const auto& [coluna, valor] : it->second) valores.emplace(coluna, valor);
        }
        static const std::regex igual(R"(^\s*(\w+)\s*=\s*('[^']*')\s*$)");
        std::smatch m;
        const std::string filtro(r.filtro);
        if (std::regex_match(filtro, m, igual)) valores[m[1]] = m[2];
        const auto fks = chavesEstrangeiras(conn_, tabela);
        for (const Coluna& c : colunasDe(conn_, tabela)) {
            if (c.obrigatoria && !valores.contains(c.nome)) {
                valores[c.nome] = valorPara(tabela, c, fks, relacoes);
            }
        }
        std::string colunas;
        std::string lista;
        for (const auto& [coluna, valor] : valores) {
            colunas += (colunas.empty() ? "" : ", ") + coluna;
            lista += (lista.empty() ? "" : ", ") + valor;
        }
        const std::string contadas =
            scalar("with i as (insert into " + tabela + " (" + colunas + ") values (" + lista +
                   ") returning *) select count(*) from i" +
                   (filtro.empty() ? std::string() : " where (" + filtro + ")"));
        EXPECT_EQ(contadas, "1") << tabela << "." << r.coluna << " (" << filtro << ")";
    }

    // How many rows of the reference name `codigo`, among those its condition counts.
    std::string contaLinhas(const Referencia& r, const std::string& codigo) {
        return scalar("select count(*) from " + std::string(r.tabela) + " where " +
                      std::string(r.coluna) + "::text = '" + codigo + "'" +
                      (r.filtro.empty() ? std::string() : " and (" + std::string(r.filtro) + ")"));
    }

    // The cycle ended as an ordinary one: no process end, no error report to the cloud.
    void cicloNormal() {
        EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
        EXPECT_FALSE(fim.has_value()) << logText();
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();
    }

    // The code the parent of kind `t` whose key is `id` holds.
    std::string codigoDe(const TipoDePai& t, int id) {
        const Referencias& refs = t.referencias();
        return scalar("select " + std::string(refs.coluna) + " from " + std::string(refs.tabela) +
                      " where " + std::string(refs.chave) + " = " + numero(id));
    }

    // Every column naming the parent by `codigo`, dependents and rows of their own, holds
    // `quantas` rows; `quem` names the parent in the failure.
    void linhasSob(const TipoDePai& t, const std::string& codigo, int quantas,
                   const std::string& quem) {
        const Referencias& refs = t.referencias();
        for (const auto lista : {refs.dependentes, refs.proprias}) {
            for (const Referencia& r : lista) {
                EXPECT_EQ(contaLinhas(r, codigo), numero(quantas))
                    << r.tabela << "." << r.coluna << " under " << codigo << " of " << quem;
            }
        }
    }

    int contador_ = 900000;
};

class CodigosTrocadosCicloTest
    : public PaisCiclo,
      public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
  protected:
    const TipoDePai& tipo() const { return tipos()[std::get<0>(GetParam())]; }
    const Cenario& cenario() const { return kCenarios[std::get<1>(GetParam())]; }

    std::vector<Servido> servidos(bool segundo) const {
        const TipoDePai& t = tipo();
        const Cenario& c = cenario();
        std::vector<Servido> s;
        for (std::size_t k = 0; k < c.destino.size(); ++k) {
            const std::size_t i = segundo ? static_cast<std::size_t>(c.ordem[k]) : k;
            const std::string codigo =
                t.codigos[segundo ? static_cast<std::size_t>(c.destino[i]) : i];
            s.push_back({t.ids[i], codigo, static_cast<int>(i) + 1});
        }
        return s;
    }
};

// Every column the catalogue shows naming the parent by code is one the step declares (written
// again, or moving with a new code) or one listed with its reason; every declared one is in the
// catalogue and found by the same derivation.
TEST_P(CodigosTrocadosCicloTest, EachParentEndsUnderItsNewCodeWithItsOwnRows) {
    const TipoDePai& t = tipo();
    const Referencias& refs = t.referencias();
    const std::string pai(refs.tabela);
    t.preparar(conn_, standin);
    // The program registers the entities, whose properties the derivation reads.
    criar();
    const std::vector<PorCodigo> relacoes = relacoesDoCatalogo(conn_);

    std::set<std::string> declaradas;
    for (const auto lista : {refs.dependentes, refs.proprias}) {
        for (const Referencia& r : lista) {
            declaradas.insert(std::string(r.tabela) + "." + std::string(r.coluna));
        }
    }
    std::set<std::string> doCatalogo;
    for (const PorCodigo& r : relacoes) {
        if (r.pai != pai) continue;
        const std::string nome = r.tabela + "." + r.coluna;
        doCatalogo.insert(nome);
        EXPECT_TRUE(declaradas.contains(nome) || naoMovidas().contains(pai + ":" + nome))
            << nome << " names " << pai << " by code: no step writes it again or moves it";
    }
    for (const std::string& nome : declaradas) {
        EXPECT_TRUE(doCatalogo.contains(nome)) << nome << " is declared but not in the catalogue";
    }

    t.servir(standin, servidos(false), "m1");
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    ASSERT_FALSE(fim.has_value()) << logText();

    // Parent i: i + 1 rows of each column that moves with it.
    const std::size_t n = cenario().destino.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (const Referencia& r : refs.proprias) {
            for (std::size_t k = 0; k <= i; ++k) insereLinha(r, t.codigos[i], relacoes);
        }
    }
    t.servir(standin, servidos(true), "m2");
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;

    for (std::size_t i = 0; i < n; ++i) {
        const std::string novo = t.codigos[static_cast<std::size_t>(cenario().destino[i])];
        EXPECT_EQ(scalar("select " + std::string(refs.coluna) + " from " + pai + " where " +
                         std::string(refs.chave) + " = " + numero(t.ids[i])),
                  novo)
            << pai << " " << t.ids[i];
        const std::string quantas = numero(static_cast<int>(i) + 1);
        for (const auto lista : {refs.dependentes, refs.proprias}) {
            for (const Referencia& r : lista) {
                EXPECT_EQ(contaLinhas(r, novo), quantas)
                    << r.tabela << "." << r.coluna << " under " << novo << " of " << pai << " "
                    << t.ids[i];
            }
        }
    }
    EXPECT_EQ(orfaos(conn_), "");
}

INSTANTIATE_TEST_SUITE_P(Pais, CodigosTrocadosCicloTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 5),
                                            ::testing::Range<std::size_t>(0, std::size(kCenarios))),
                         [](const auto& info) {
                             return std::string(tipos()[std::get<0>(info.param)].nome) +
                                    kCenarios[std::get<1>(info.param)].nome;
                         });

std::string nomeDoTipo(const ::testing::TestParamInfo<std::size_t>& info) {
    return tipos()[info.param].nome;
}

// A parent's reference with blanks around it is read as every parent's code is, trimmed: each
// parent is stored under its code and its download's rows under it.
class CodigoComBrancosCicloTest : public PaisCiclo,
                                  public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CodigoComBrancosCicloTest, EachParentIsStoredUnderItsTrimmedCodeWithItsRows) {
    const TipoDePai& t = tipos()[GetParam()];
    t.preparar(conn_, standin);
    criar();
    std::vector<Servido> pais;
    for (std::size_t i = 0; i < t.ids.size(); ++i) {
        pais.push_back({t.ids[i], t.codigos[i], static_cast<int>(i) + 1, {}, " "});
    }
    t.servir(standin, pais, "m1");

    cicloNormal();

    for (std::size_t i = 0; i < t.ids.size(); ++i) {
        const std::string quem = std::string(t.nome) + " " + numero(t.ids[i]);
        EXPECT_EQ(codigoDe(t, t.ids[i]), t.codigos[i]) << quem << "\n" << logText();
        for (const Referencia& r : t.referencias().dependentes) {
            EXPECT_EQ(contaLinhas(r, t.codigos[i]), numero(static_cast<int>(i) + 1))
                << r.tabela << "." << r.coluna << " under " << t.codigos[i] << " of " << quem;
        }
    }
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "Registro sem código"), 0u) << log;
    EXPECT_EQ(ocorrencias(log, "deixado de fora"), 0u) << log;
}

INSTANTIATE_TEST_SUITE_P(Pais, CodigoComBrancosCicloTest, ::testing::Range<std::size_t>(0, 5),
                         nomeDoTipo);

// Parent 0 moves to the code parent 1 holds, while the walk lists parent 1 unchanged: written,
// parent 0 would delete parent 1's rows under the code (a product's barcodes) or take its own
// rows. The record waits, for every parent alike, with one line, and its stored digest stays; a
// later cycle in which the cloud moves parent 1 off the code writes it.
class CodigoDeOutroPaiCicloTest : public PaisCiclo,
                                  public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CodigoDeOutroPaiCicloTest, ARecordTakingTheCodeOfAParentTheWalkLeavesAloneWaits) {
    const TipoDePai& t = tipos()[GetParam()];
    const Referencias& refs = t.referencias();
    t.preparar(conn_, standin);
    criar();
    const std::vector<PorCodigo> relacoes = relacoesDoCatalogo(conn_);
    const std::string pai(refs.tabela);
    const int a = t.ids[0];
    const int b = t.ids[1];
    t.servir(standin, {{a, t.codigos[0], 1}, {b, t.codigos[1], 2}}, "m1");
    cicloNormal();
    // Parent i: i + 1 rows of every column that moves with it.
    for (std::size_t i = 0; i < 2; ++i) {
        for (const Referencia& r : refs.proprias) {
            for (std::size_t k = 0; k <= i; ++k) insereLinha(r, t.codigos[i], relacoes);
        }
    }

    t.servir(standin, {{a, t.codigos[1], 1, "m2"}, {b, t.codigos[1], 2, "m1"}}, "m1");
    cicloNormal();

    const std::string log = logText();
    EXPECT_EQ(codigoDe(t, a), t.codigos[0]) << log;
    EXPECT_EQ(codigoDe(t, b), t.codigos[1]) << log;
    EXPECT_EQ(scalar("select " + std::string(refs.md5) + " from " + pai + " where " +
                     std::string(refs.chave) + " = " + numero(a)),
              "m1");
    linhasSob(t, t.codigos[0], 1, pai + " " + numero(a));
    linhasSob(t, t.codigos[1], 2, pai + " " + numero(b));
    std::string linha = "Registro da nuvem não gravado: o código '" + t.codigos[1] +
                        "' é do registro " + numero(b) +
                        " da nuvem, que a caminhada não altera. Tabela: ";
    // The customers' own words for the same rule.
    if (refs.tabela == ReferenciasDoCodigoDoCliente().tabela) {
        linha = "Cliente " + numero(a) + " da nuvem não gravado: o código " + t.codigos[1] +
                " é do cliente " + numero(b) + " da nuvem";
    }
    EXPECT_EQ(ocorrencias(log, linha), 1u) << log;

    // The cloud moves parent 1 off the code: parent 0 takes it with its rows.
    const std::string livre = t.codigos[2];
    t.servir(standin, {{a, t.codigos[1], 1, "m2"}, {b, livre, 2, "m3"}}, "m1");
    cicloNormal();

    EXPECT_EQ(codigoDe(t, a), t.codigos[1]) << logText();
    EXPECT_EQ(codigoDe(t, b), livre) << logText();
    linhasSob(t, t.codigos[1], 1, pai + " " + numero(a));
    linhasSob(t, livre, 2, pai + " " + numero(b));
    linhasSob(t, t.codigos[0], 0, "nobody");
    EXPECT_EQ(orfaos(conn_), "");
}

INSTANTIATE_TEST_SUITE_P(Pais, CodigoDeOutroPaiCicloTest, ::testing::Range<std::size_t>(0, 5),
                         nomeDoTipo);

}  // namespace
}  // namespace talvery::sync::test
