// The account pruning. The codes arrive as one text; each is read as an integer here, so the
// statement holds only numbers we formatted ourselves.
#include "model/tills/conta_dao.hpp"

#include <string>

#include "core/text.hpp"

namespace talvery::model {

namespace {

std::string codigosContas(std::string_view psLista) {
    if (psLista.empty()) throw ListaContasInvalidaError("Lista de contas vazia");
    std::string codigos;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t virgula = psLista.find(',', inicio);
        const std::string_view item = psLista.substr(inicio, virgula - inicio);
        const auto codigo = text::tryParseInt32(item);
        if (!codigo) {
            throw ListaContasInvalidaError("Código de conta inválido: \"" + std::string(item) +
                                           "\" em \"" + std::string(psLista) + "\"");
        }
        if (!codigos.empty()) codigos += ',';
        codigos += std::to_string(*codigo);
        if (virgula == std::string_view::npos) break;
        inicio = virgula + 1;
    }
    return codigos;
}

}  // namespace

void TContaDao::limpaListaTabela(std::string_view psLista) {
    executaUpdateInsert("delete from TConta where TConta.con_cd_conta not in ( " +
                        codigosContas(psLista) + " )");
}

}  // namespace talvery::model
