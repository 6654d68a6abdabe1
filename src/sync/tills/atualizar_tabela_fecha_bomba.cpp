// The pump-closing bootstrap: an empty fechabomba gets, for every open till, the opening meters
// of the active pumps of its terminal, from local data only.
#include <string>
#include <string_view>

#include "sync/common/tabela.hpp"
#include "sync/tills/tabelas_iniciais.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kTabela = "fechabomba";
// Both meter readings of a new closing start at the pump's current one.
const std::string kSqlFechaBomba =
    "insert into fechabomba (dtmov, turno, codpdv, codbom, codtan, codpro, codlmc, encltsa,"
    " enclts, ilha, multiplicador, filial, enc_cd_caixa)"
    " select c.dtmov, c.turno, b.codpdv, b.codbom, b.codtan, b.codpro, p.codlmc, b.enclts,"
    " b.enclts, b.ilha, b.multiplicador, b.filial, c.cai_cd_caixa"
    " from fechacaixa c"
    " join bombas b on b.codpdv = c.codpdv and b.bic_fl_ativo = 'S'"
    " join produtos p on p.codpro = b.codpro"
    " where c.fechado = 'N'";

}  // namespace

Step AtualizarTabelaFechaBomba(service::Tdmp& dmp) {
    return [&dmp] {
        if (TabelaTemLinhas(dmp, kTabela)) return;
        dmp.Conect.exec(kSqlFechaBomba);
    };
}

}  // namespace talvery::sync
