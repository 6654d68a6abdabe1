// An upload whose packet names another row the site recorded, by the cloud identifier that row's
// own upload brings back, waits while that row has not gone up and will: sent first, the packet
// would be accepted naming nothing and marked, and the link would be lost for good. It goes
// without the identifier only when the named row never will go up (or the site holds no such
// row). The till has the same rule in its own data (`model::TCaixaDao::sqlCaixaNaoRegistrado`),
// which the till data's own selections need.
#pragma once

#include <string>
#include <string_view>

#include "sync/common/regra.hpp"

namespace talvery::sync {

// A kind of row the site records whose cloud identifier its own upload brings back: two rules
// over the row, aliased `nomeado`.
struct Nomeado {
    Regra enviado;  // the row has gone up: the cloud's identifier is stored
    Regra vai;      // the row's own upload still takes it, now or later
};

inline constexpr std::string_view kAliasNomeado = "nomeado";

constexpr Nomeado NomeadoEm(std::string_view tabela, std::string_view enviado,
                            std::string_view vai) {
    return {{tabela, enviado, kAliasNomeado}, {tabela, vai, kAliasNomeado}};
}

// A sale: it goes up while its sent mark says so and it has its till's row; the reply gives
// its identifier and marks it.
inline constexpr Nomeado kVendaNomeada =
    NomeadoEm("PEDIDO", "nomeado.VEN_CD_VENDA > 0 and nomeado.INTEGRACAOWEB = 'S'",
              "nomeado.INTEGRACAOWEB in ('N', 'P') and exists (select 1 from FECHACAIXA f"
              " where f.DTMOV = nomeado.DTEM and f.TURNO::text = nomeado.TURNO"
              " and f.CODPDV = nomeado.PDV)");

// A fiscal issuer: its registration sends every issuer without an identifier, each cycle until
// the cloud takes it.
inline constexpr Nomeado kEmissorNomeado = NomeadoEm("ECF", "nomeado.IDT > 0", "true");

// A SAT device: its registration sends every device without an identifier, each cycle until the
// cloud takes it.
inline constexpr Nomeado kSatNomeado =
    NomeadoEm("SAT_EQUIPAMENTO", "nomeado.SAE_CD_IDT > 0", "true");

// A customer voucher of the site: its upload takes it while it is unsent, with its generating
// till and employee known. The voucher upload selects by this same rule
// (`Sobre(kValeNomeado.vai, ...)`).
inline constexpr Nomeado kValeNomeado =
    NomeadoEm("CREDITOSCLIENTE", "nomeado.INTEGRACAOWEB = 'S'",
              "nomeado.val_fl_tipo = 'P' and nomeado.INTEGRACAOWEB = 'N'"
              " and exists (select 1 from FECHACAIXA f where f.DTMOV = nomeado.movtogerado"
              " and f.TURNO = nomeado.turnogerado and f.CODPDV = nomeado.pdvgerado)"
              " and exists (select 1 from FUNCIONARIOS u where u.MATR = nomeado.funcgerado)");

// A terminal: the cloud numbers it and the terminal download brings the number; a row naming
// one waits until it holds it.
inline constexpr Nomeado kTerminalNomeado = NomeadoEm("PDV", "nomeado.IDT <> 0", "true");

// A till of the site: its registration (GetTurno) gives its identifier. The registration takes
// it while it is open (its first listed activity may still come) or while its listing names it,
// as the till data's own rule says (`model::TCaixaDao::sqlCaixaNaoRegistrado`); a closed till
// the listing never names lets its rows go without it. Built on first use, once the till
// classes the listing names are registered.
const Nomeado& CaixaNomeado();

// The condition a selection's row meets while it names a row of `n` that has not gone up and
// will: `ligacao` relates that row (plain SQL over `nomeado` and the selection's aliases) to the
// selection's row. A selection takes "not" of it.
std::string EsperaNomeado(const Nomeado& n, std::string_view ligacao);

}  // namespace talvery::sync
