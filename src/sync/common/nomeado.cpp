// The named rows' rules in a selection.
#include "sync/common/nomeado.hpp"

#include "model/tills/caixa_dao.hpp"

namespace talvery::sync {

const Nomeado& CaixaNomeado() {
    static const std::string vai = model::TCaixaDao::sqlCaixaNaoRegistrado(
        "nomeado.DTMOV", "nomeado.TURNO", "nomeado.CODPDV");
    static const Nomeado caixa = NomeadoEm("FECHACAIXA", "nomeado.IDT > 0", vai);
    return caixa;
}

std::string EsperaNomeado(const Nomeado& n, std::string_view ligacao) {
    // Blanks around each part: a class-word statement translates its words blank to blank.
    return "exists (select 1 from " + std::string(n.enviado.tabela) + " " +
           std::string(n.enviado.alias) + " where ( " + std::string(ligacao) +
           " ) and not coalesce(( " + std::string(n.enviado.condicao) +
           " ), false) and coalesce(( " + std::string(n.vai.condicao) + " ), false) )";
}

}  // namespace talvery::sync
