// The closing's local selections; the three values travel as bound parameters.
#include "sync/tills/consultas_fechamento.hpp"

#include <string>

namespace talvery::sync {

namespace {

const std::string kSqlEncerrantes =
    "select * from FECHABOMBA where DTMOV = $1 and TURNO = $2 and CODPDV = $3";

// Both halves take the same three values; each row keeps its own controle, so that two equal
// looking movements stay two rows of the union.
const std::string kSqlMovCaixa =
    "select matricula as frentista, substr(historico, 1, 50) as historico, valor, cupom,"
    " 'D' as tipo, controle from despesa_pista"
    " where dtmov = $1 and turno = $2 and pdv = $3 and integracaoweb is null"
    " union"
    " select operador as frentista,"
    " coalesce(substr(cmo_ds_historico, 1, 50), 'SUPRIMENTO DE CAIXA') as historico,"
    " dinheiro as valor, '000000' as cupom, 'C' as tipo, controle from SUPRIMENTO"
    " where dtmov = $1 and turno = $2 and codpdv = $3 and integracaoweb is null";

const std::string kSqlSangria =
    "select * from SANGRIA_CAIXA where DTMOV = $1 and TURNO = $2 and CODPDV = $3"
    " and integracaoweb is null";

persistence::Query abrir(service::Tdmp& dmp, const std::string& sql, TDate data,
                         std::string_view turno, std::string_view pdv) {
    return persistence::Query(dmp.Conect.exec(
        sql, persistence::boundValues({data, std::string(turno), std::string(pdv)})));
}

}  // namespace

persistence::Query cdsEncerrantes(service::Tdmp& dmp, TDate DTMOV, std::string_view TURNO,
                                  std::string_view PDV) {
    return abrir(dmp, kSqlEncerrantes, DTMOV, TURNO, PDV);
}

persistence::Query cds_movcaixa(service::Tdmp& dmp, TDate DATA, std::string_view TURNO,
                                std::string_view PDV) {
    return abrir(dmp, kSqlMovCaixa, DATA, TURNO, PDV);
}

persistence::Query cds_Sangria(service::Tdmp& dmp, TDate DATA, std::string_view TURNO,
                               std::string_view PDV) {
    return abrir(dmp, kSqlSangria, DATA, TURNO, PDV);
}

}  // namespace talvery::sync
