/*
 * Builds the SQL text that the templates in the header run: the rule supplies the condition, the
 * class descriptor the table and key column, and the value compared stays as $1 for the caller to
 * bind.
 */
#include "sync/common/pendente.hpp"

#include "core/error.hpp"

namespace talvery::sync::detalhe {

std::string CondicaoPendente(const Regra& regra) {
    return regra.negada ? Condicao(regra) : std::string(regra.condicao);
}

std::string SelecaoPendente(const persistence::EntityClass& cls, std::string_view colunas,
                            std::string_view coluna, std::string_view condicao) {
    // The parentheses hold the rule together: without them a condition such as "a or b" would also
    // match rows outside the $1 test.
    return "select " + std::string(colunas) + " from " + cls.tableName() + " where " +
           std::string(coluna) + " = $1 and (" + std::string(condicao) + ")";
}

const std::string& ChaveDaClasse(const persistence::EntityClass& cls) {
    if (cls.keyFields().empty()) {
        throw Error("Classe sem chave para a regra de alteração pendente: " + cls.tableName());
    }
    return cls.keyFields().front();
}

namespace {

// "select <colunas>, coalesce((<condicao>), false) from <tabela> where <coluna> = $1".
std::string SelecaoMarcada(const persistence::EntityClass& cls, std::string_view colunas,
                           std::string_view coluna, std::string_view condicao) {
    // A comparison with a null column gives null; coalesce makes it false, so the row still comes
    // back, marked as not pending.
    return "select " + std::string(colunas) + ", coalesce((" + std::string(condicao) +
           "), false) from " + cls.tableName() + " where " + std::string(coluna) + " = $1";
}

}  // namespace

std::string SelecaoBloqueada(const persistence::EntityClass& cls, std::string_view colunas,
                             std::string_view coluna, std::string_view condicao) {
    return SelecaoMarcada(cls, colunas, coluna, condicao) + " for update";
}

std::string SelecaoComPendencia(const persistence::EntityClass& cls, std::string_view coluna,
                                std::string_view condicao) {
    return SelecaoMarcada(cls, "*", coluna, condicao);
}

}  // namespace talvery::sync::detalhe
