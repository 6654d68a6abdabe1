// The runners of the correction list and the script lists, and the schema repairs that follow.
#include "service/schema_scripts.hpp"

#include <array>
#include <cstdint>
#include <ctime>
#include <exception>
#include <iterator>

#include "platform/database/errors.hpp"
#include "service/dm_principal.hpp"
#include "service/schema/script_lists.hpp"
#include "service/sql_text.hpp"

namespace talvery::service {

namespace {

using Contador = std::int64_t;

constexpr const char* kLerContadorScripts = "select coalesce(IDSCRIPTVINTORA,0) from empresa ";
constexpr const char* kLerContadorCorrecao =
    "select coalesce(IDSCRIPTCORRECAOVINTORA,0) from empresa ";
constexpr const char* kGravarContadorScripts = "UPDATE EMPRESA SET IDSCRIPTVINTORA =";
constexpr const char* kGravarContadorCorrecao = "UPDATE EMPRESA SET IDSCRIPTCORRECAOVINTORA =";
constexpr std::string_view kPrefixoScript = "Script:";
constexpr std::string_view kPrefixoCorrecao = "Script Correcao:";
constexpr const char* kErroConexao = "Erro de Conexao";
constexpr int kMinutosPorHora = 60;
constexpr int kSegundosPorMinuto = 60;

constexpr const char* kConsultaIndicesDuplicados =
    "SELECT i.relname as indname,  idx.indrelid::regclass, count(*)  FROM   pg_index as idx  "
    "JOIN   pg_class as i ON     i.oid = idx.indexrelid  JOIN   pg_am as am   ON     i.relam = "
    "am.oid  JOIN   pg_namespace as ns ON     ns.oid = i.relnamespace  AND    ns.nspname = "
    "ANY(current_schemas(false))  group by i.relname,  idx.indrelid::regclass  having count(*) > "
    "1 ";

constexpr const char* kContaPromocaoItemSemChave =
    "select count(*) as registros from promocao_item where coalesce(pri_cd_promocao_item,0) = 0";
constexpr std::array kCorrecaoPromocaoItem{
    "delete from promocao_item",
    "delete from promocao",
    "ALTER TABLE promocao_item ALTER COLUMN pri_cd_promocao_item SET NOT NULL",
    "ALTER TABLE promocao_item ADD  CONSTRAINT promocao_item_pkey PRIMARY KEY "
    "(pri_cd_promocao_item)",
};

// The counter of the first EMPRESA row; a null, a missing row and any failure (the column may
// not exist yet) count as 0.
Contador lerContador(Tdmp& dmp, const char* sql) {
    try {
        const db::Result r = dmp.Conect.exec(sql);
        if (r.empty() || r.isNull(0, 0)) return 0;
        return r.getInt64(0, 0);
    } catch (const std::exception&) {
        return 0;
    }
}

void gravarContador(Tdmp& dmp, const char* sql, Contador valor) {
    dmp.Conect.exec(sql + std::to_string(valor));
}

bool conexaoPerdida(const std::exception& e) {
    const auto* db = dynamic_cast<const db::DatabaseError*>(&e);
    return db != nullptr && !db->connectionUsable();
}

// The first position to run inside a list; a counter behind the list starts it from the top.
std::size_t inicioNaLista(Contador contador, std::size_t anteriores) {
    const Contador inicio = contador - static_cast<Contador>(anteriores);
    return inicio < 0 ? 0 : static_cast<std::size_t>(inicio);
}

// How a list runner stores its counter, given the one it read.
enum class Gravacao {
    AteFimDaLista,   // list 1: when the counter is below the list's end
    Nenhuma,         // list 2: never
    DiferenteDoFim,  // list 3: whenever the counter is not the total
};

// Steps 1 to 6 of one list runner. A lost connection is thrown from the entries; any other
// failure here comes from the counter store or the time-zone statement.
void executarLista(Tdmp& dmp, std::string_view banco, const std::vector<std::string>& lista,
                   std::size_t anteriores, Gravacao gravacao) {
    const Contador contador = lerContador(dmp, kLerContadorScripts);
    const std::size_t inicio = inicioNaLista(contador, anteriores);
    if (inicio < lista.size()) ExecutarEntradas(dmp, lista, inicio, kPrefixoScript);

    const auto fim = static_cast<Contador>(anteriores + lista.size());
    if ((gravacao == Gravacao::AteFimDaLista && contador < fim) ||
        (gravacao == Gravacao::DiferenteDoFim && contador != fim)) {
        gravarContador(dmp, kGravarContadorScripts, fim);
    }
    if (dmp.isPostgresSql) {
        // The name comes from the connection line: quoted, it names exactly the database the
        // line connected to.
        dmp.Conect.exec("ALTER DATABASE " + dmp.Conect.escapeIdentifier(banco) +
                        " SET TIMEZONE TO  " + literalSql(FusoHorarioGmt()));
    }
}

// Runs one list runner's steps and keeps their failure for after the hand-over, except a lost
// connection, which ends the chain at once.
template <class Passos>
std::exception_ptr guardarFalha(Passos passos) {
    try {
        passos();
        return nullptr;
    } catch (const std::exception& e) {
        if (conexaoPerdida(e)) throw;
        return std::current_exception();
    }
}

}  // namespace

void ExecutarEntradas(Tdmp& dmp, std::span<const std::string> entradas, std::size_t inicio,
                      std::string_view prefixo) {
    for (std::size_t i = inicio; i < entradas.size(); ++i) {
        dmp.logRetorno(std::string(prefixo) + entradas[i]);
        try {
            dmp.Conect.exec(entradas[i]);
        } catch (const std::exception& e) {
            dmp.logRetorno(e.what());
            // Later entries would fail as well and the counter would pass over all of them.
            if (conexaoPerdida(e)) throw;
        }
    }
}

void ExecutarScriptsCorrecao(Tdmp& dmp) {
    try {
        const Contador contador = lerContador(dmp, kLerContadorCorrecao);
        const std::vector<std::string> lista = schema::correctionList();
        const std::size_t inicio = inicioNaLista(contador, 0);
        if (inicio < lista.size()) ExecutarEntradas(dmp, lista, inicio, kPrefixoCorrecao);
        const auto total = static_cast<Contador>(lista.size());
        if (contador != total) gravarContador(dmp, kGravarContadorCorrecao, total);
    } catch (const std::exception&) {
        dmp.logRetorno(kErroConexao);
    }
}

void ExecutarScripts(Tdmp& dmp, std::string_view banco) {
    const std::exception_ptr falha = guardarFalha(
        [&] { executarLista(dmp, banco, schema::list1(), 0, Gravacao::AteFimDaLista); });
    ExecutarScripts2(dmp, banco, schema::kList1Size);
    if (falha) std::rethrow_exception(falha);
}

void ExecutarScripts2(Tdmp& dmp, std::string_view banco, std::size_t anteriores) {
    const std::exception_ptr falha = guardarFalha(
        [&] { executarLista(dmp, banco, schema::list2(), anteriores, Gravacao::Nenhuma); });
    ExecutarScripts3(dmp, banco, anteriores + schema::kList2Size);
    if (falha) std::rethrow_exception(falha);
}

void ExecutarScripts3(Tdmp& dmp, std::string_view banco, std::size_t anteriores) {
    executarLista(dmp, banco, schema::list3(), anteriores, Gravacao::DiferenteDoFim);
}

void ScriptsLegado(std::vector<std::string>& lista) {
    auto bloco = schema::openingBlock();
    lista.insert(lista.end(), std::make_move_iterator(bloco.begin()),
                 std::make_move_iterator(bloco.end()));
}

std::string FusoHorarioGmt(int biasMinutos) {
    return "GMT " + std::to_string(biasMinutos / kMinutosPorHora);
}

std::string FusoHorarioGmt() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, daylight time included; the bias counts the other way.
    const long bias = -local.tm_gmtoff / kSegundosPorMinuto;
    return FusoHorarioGmt(static_cast<int>(bias));
}

void RemoverIndicesDuplicados(Tdmp& dmp) {
    const db::Result r = dmp.Conect.exec(kConsultaIndicesDuplicados);
    if (r.empty()) return;
    std::vector<IndiceDuplicado> indices;
    for (int row = 0; row < r.rows(); ++row) {
        indices.push_back({r.getText(row, 0), r.getText(row, 1)});
    }
    RemoverIndices(dmp, indices);
}

void RemoverIndices(Tdmp& dmp, const std::vector<IndiceDuplicado>& indices) {
    for (const auto& indice : indices) {
        try {
            // The table is the server's own regclass text, already quoted where needed.
            const std::string sql = "alter table " + indice.tabela + " drop constraint " +
                                    dmp.Conect.escapeIdentifier(indice.indice) + ";";
            dmp.logRetorno("Remove Index Duplicado:" + sql);
            dmp.Conect.exec(sql);
        } catch (const std::exception& e) {
            dmp.logRetorno(e.what());
        }
    }
}

void CorrigirPromocaoItem(Tdmp& dmp) {
    try {
        const db::Result r = dmp.Conect.exec(kContaPromocaoItemSemChave);
        if (r.getInt64(0, "registros") <= 0) return;
        for (const char* sql : kCorrecaoPromocaoItem) ExecutarSqlLog(dmp, sql);
    } catch (const std::exception&) {
        // The repair waits for the next connect.
    }
}

void ExecutarSqlLog(Tdmp& dmp, const std::string& sql) {
    try {
        dmp.Conect.exec(sql);
    } catch (const std::exception& e) {
        dmp.logRetorno(e.what());
    }
}

}  // namespace talvery::service
