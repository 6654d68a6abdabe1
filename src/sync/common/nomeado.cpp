#include "sync/common/nomeado.hpp"

#include <cstddef>

#include "framework/persistence/query.hpp"
#include "model/tills/caixa_dao.hpp"
#include "platform/database/result.hpp"

namespace talvery::sync {

std::string SobreLinha(std::string_view condicao, std::string_view linha) {
    constexpr std::string_view kAlias = "nomeado.";
    std::string out;
    for (std::size_t de = 0;;) {
        const std::size_t em = condicao.find(kAlias, de);
        out += condicao.substr(de, em - de);
        if (em == std::string_view::npos) return out;
        out += std::string(linha) + ".";
        de = em + kAlias.size();
    }
}

const Nomeado& CaixaNomeado() {
    static const std::string vai = model::TCaixaDao::sqlCaixaNaoRegistrado(
        "nomeado.DTMOV", "nomeado.TURNO", "nomeado.CODPDV");
    static const Nomeado caixa{"FECHACAIXA", "nomeado.IDT > 0", vai};
    return caixa;
}

std::string EsperaNomeado(const Nomeado& n, std::string_view ligacao) {
    // Blanks around each part: a class-word statement translates its words blank to blank.
    return "exists (select 1 from " + std::string(n.tabela) + " nomeado where ( " +
           std::string(ligacao) + " ) and not coalesce(( " + std::string(n.enviado) +
           " ), false) and coalesce(( " + std::string(n.vai) + " ), false) )";
}

std::string SemEsperaNomeado(const Nomeado& n, std::string_view ligacao) {
    return "not " + EsperaNomeado(n, ligacao);
}

std::set<std::string> ChavesEmEspera(service::Tdmp& dmp, const Nomeado& n,
                                     std::string_view ligacao,
                                     const std::vector<std::string>& chaves) {
    std::set<std::string> espera;
    if (chaves.empty()) return espera;
    const db::Result r = dmp.Conect.exec(
        "select chave from unnest($1::text[]) chave where " + EsperaNomeado(n, ligacao),
        persistence::boundValues({persistence::SqlParam::array(chaves)}));
    for (int row = 0; row < r.rows(); ++row) espera.insert(r.getText(row, 0));
    return espera;
}

}  // namespace talvery::sync
