// A rule over the rows of one table, written once beside the upload that selects by it: the rows
// the site still owns, the rows holding a change the cloud has not accepted, whether a named row
// has gone up. A statement takes it as Condicao or Sobre, and its opposite through Nao.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace talvery::sync {

struct Regra {
    std::string_view tabela;    // plain name
    std::string_view condicao;  // plain SQL over the row: its bare columns, or those of `alias`
    std::string_view alias = {};
    bool negada = false;
};

// The rows the rule leaves out.
constexpr Regra Nao(Regra regra) noexcept {
    regra.negada = !regra.negada;
    return regra;
}

// "coalesce((<condicao>), false)", or "not coalesce((<condicao>), false)" for a negated rule: a
// null condition holds for no row, and its opposite for every one.
std::string Condicao(const Regra& regra);

// Condicao with the rule's columns over `alias` instead of its own alias (a rule over bare
// columns is unchanged): a selection that names the table otherwise.
std::string Sobre(const Regra& regra, std::string_view alias);

// Constant texts joined at compile time, for a statement or a reference's filter that must be
// a constant: `Junta<kSelecao, kRegra.condicao>::texto`.
template <const std::string_view&... Partes>
struct Junta {
  private:
    static constexpr std::size_t kTamanho = (Partes.size() + ... + 0);
    // One more for the closing null, so `texto.data()` also reads as a C string.
    static constexpr std::array<char, kTamanho + 1> kTexto = [] {
        std::array<char, kTamanho + 1> t{};
        std::size_t i = 0;
        for (const std::string_view parte : {Partes...}) {
            for (const char c : parte) t[i++] = c;
        }
        return t;
    }();

  public:
    static constexpr std::string_view texto{kTexto.data(), kTamanho};
};

namespace detalhe {
inline constexpr std::string_view kNao = "not ";
inline constexpr std::string_view kSim = "";
inline constexpr std::string_view kCoalesce = "coalesce((";
inline constexpr std::string_view kFalso = "), false)";
template <const Regra& R>
inline constexpr const std::string_view& kPrefixo = R.negada ? kNao : kSim;
}  // namespace detalhe

// Condicao at compile time, for a rule over bare columns: `CondicaoDe<kRegra>`.
template <const Regra& R>
inline constexpr std::string_view CondicaoDe =
    Junta<detalhe::kPrefixo<R>, detalhe::kCoalesce, R.condicao, detalhe::kFalso>::texto;

}  // namespace talvery::sync
