// Reading a pruning list into bound parameters.
#include "framework/persistence/lista_codigos.hpp"

#include "core/text.hpp"

namespace talvery::persistence {

// Turns a comma-joined list of codes into numbered placeholders and the values bound to them, then
// builds a delete around both. Each code passes text::tryParseInt32 before it is stored, so one
// bad item throws and no partial list gets out. Placeholder n belongs to the n-th value, so the
// two must stay in step.
ListaCodigos lerListaCodigos(std::string_view psLista, std::string_view tabela) {
    if (psLista.empty())
        throw ListaCodigosInvalidaError("Lista de códigos vazia para " + std::string(tabela));
    ListaCodigos lista;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t virgula = psLista.find(',', inicio);
        // For the last item virgula is npos, and substr cuts the oversized length at the end of
        // the text.
        const std::string_view item = psLista.substr(inicio, virgula - inicio);
        const auto codigo = text::tryParseInt32(item);
        if (!codigo) {
            throw ListaCodigosInvalidaError("Código inválido para " + std::string(tabela) + ": \"" +
                                            std::string(item) + "\" em \"" + std::string(psLista) +
                                            "\"");
        }
        lista.valores.emplace_back(*codigo);
        if (!lista.marcadores.empty()) lista.marcadores += ',';
        lista.marcadores += '$';
        // The size is read after the value is added, so numbering starts at 1: "3,17" gives
        // "$1,$2".
        lista.marcadores += std::to_string(lista.valores.size());
        if (virgula == std::string_view::npos) break;
        inicio = virgula + 1;
    }
    return lista;
}

ExclusaoForaDaLista exclusaoForaDaLista(std::string_view classe, std::string_view propriedade,
                                        std::string_view psLista) {
    ListaCodigos lista = lerListaCodigos(psLista, classe);
    std::string sql = "delete from ";
    sql += classe;
    sql += " where ";
    sql += classe;
    sql += '.';
    sql += propriedade;
    sql += " not in ( " + lista.marcadores + " )";
    return {std::move(sql), std::move(lista.valores)};
}

}  // namespace talvery::persistence
