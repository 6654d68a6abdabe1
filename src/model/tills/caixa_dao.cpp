// The pending-tills union, the till lookup by date, terminal and shift and the wait for a
// till's registration. Values travel as bound parameters.
#include "model/tills/caixa_dao.hpp"

#include "framework/persistence/utils_sql.hpp"

namespace talvery::model {

namespace {

// The till columns every selection of the union starts with, in the order the list reads them
// (the employee, which differs per selection, goes between the local key and the opening).
constexpr const char* kColunasCaixa =
    "select TCaixa.cai_dt_movimento , TCaixa.cai_ds_turno , TCaixa.cai_fl_fechado ,"
    " TCaixa.cai_fl_enviado , TCaixa.cai_ds_pdv , TCaixa.cai_cd_caixa_referencia , ";

// The till's operator when it has one, else the seller of one of its sales. The older
// database's form takes a seller whatever the till holds.
constexpr const char* kFuncionarioVendaPostgres =
    "( select case when coalesce( TCaixa.cai_ds_funcionario ,'') <> '' then"
    " TCaixa.cai_ds_funcionario else TVenda.fun_ds_referencia end from TVenda"
    " where TVenda.ven_dt_movimento = TCaixa.cai_dt_movimento"
    " and TVenda.ven_ds_turno = TCaixa.cai_ds_turno"
    " and TVenda.ven_ds_pdv = TCaixa.cai_ds_pdv limit 1 ) as MATRICULA ,";
constexpr const char* kFuncionarioVendaFirebird =
    "( select first 1 TVenda.fun_ds_referencia from TVenda"
    " where TVenda.ven_dt_movimento = TCaixa.cai_dt_movimento"
    " and TVenda.ven_ds_turno = TCaixa.cai_ds_turno"
    " and TVenda.ven_ds_pdv = TCaixa.cai_ds_pdv ) as MATRICULA ,";

// A till with sales is one row however many sales it has: the sales are a condition, and the
// employee comes from one of them.
constexpr const char* kVendas =
    " TCaixa.cai_ts_abertura from TCaixa where coalesce( TCaixa.cai_cd_caixa ,0) = 0 and exists ("
    " select 1 from TVenda where TVenda.ven_dt_movimento = TCaixa.cai_dt_movimento"
    " and TVenda.ven_ds_turno = TCaixa.cai_ds_turno"
    " and TVenda.ven_ds_pdv = TCaixa.cai_ds_pdv )";

constexpr const char* kSuprimentos =
    " TSuprimento.cmo_ds_funcionario as MATRICULA , TCaixa.cai_ts_abertura from TCaixa"
    " join TSuprimento on TSuprimento.cmo_dt_movimento = TCaixa.cai_dt_movimento"
    " and TSuprimento.cmo_ds_turno = TCaixa.cai_ds_turno"
    " and TSuprimento.cmo_ds_pdv = TCaixa.cai_ds_pdv"
    " where coalesce( TCaixa.cai_cd_caixa ,0) = 0";

constexpr const char* kNotas =
    " TNota.fun_ds_referencia as MATRICULA , TCaixa.cai_ts_abertura from TCaixa"
    " join TNota on TNota.not_dt_movimento = TCaixa.cai_dt_movimento"
    " and TNota.tur_ds_referencia = TCaixa.cai_ds_turno"
    " and TNota.pdv_ds_referencia = TCaixa.cai_ds_pdv"
    " where coalesce( TCaixa.cai_cd_caixa ,0) = 0 and TNota.not_fl_enviado = 'N'";

// Selections written with table and column names.
constexpr const char* kColunasTabela =
    "select FECHACAIXA.DTMOV, FECHACAIXA.TURNO, FECHACAIXA.FECHADO, FECHACAIXA.INTEGRACAOWEB,"
    " FECHACAIXA.CODPDV, FECHACAIXA.CAI_CD_CAIXA, ";

constexpr const char* kPrePagos =
    "FUNCIONARIOS.MATR as MATRICULA, FECHACAIXA.CAI_TS_ABERTURA from FECHACAIXA"
    " join pre_pago on pre_pago.pre_dt_movimento = FECHACAIXA.DTMOV"
    " and pre_pago.pre_ds_turno = FECHACAIXA.TURNO and pre_pago.pre_ds_pdv = FECHACAIXA.CODPDV"
    " left join FUNCIONARIOS on FUNCIONARIOS.IDT = pre_pago.pre_cd_funcionario"
    " where coalesce(FECHACAIXA.IDT, 0) = 0"
    " and (pre_pago.pre_ds_integracaoweb is null or pre_pago.pre_ds_integracaoweb = 'N')";

constexpr const char* kAfericoes =
    "AFERICAO.afe_ds_operador as MATRICULA, FECHACAIXA.CAI_TS_ABERTURA from FECHACAIXA"
    " join AFERICAO on AFERICAO.afe_dt_datamovimento = FECHACAIXA.DTMOV"
    " and AFERICAO.afe_ds_turno = FECHACAIXA.TURNO and AFERICAO.afe_ds_pdv = FECHACAIXA.CODPDV"
    " where coalesce(FECHACAIXA.IDT, 0) = 0";

constexpr const char* kMovimentos =
    "caixa_movimento.cmo_ds_operador as MATRICULA, FECHACAIXA.CAI_TS_ABERTURA from FECHACAIXA"
    " join caixa_movimento on caixa_movimento.cmo_dt_movimento = FECHACAIXA.DTMOV"
    " and caixa_movimento.cmo_ds_turno = FECHACAIXA.TURNO"
    " and caixa_movimento.cmo_ds_pdv = FECHACAIXA.CODPDV"
    " where coalesce(FECHACAIXA.IDT, 0) = 0";

constexpr const char* kSangrias =
    "sangria_caixa.operador as MATRICULA, FECHACAIXA.CAI_TS_ABERTURA from FECHACAIXA"
    " join sangria_caixa on sangria_caixa.dtmov = FECHACAIXA.DTMOV"
    " and sangria_caixa.turno = FECHACAIXA.TURNO and sangria_caixa.codpdv = FECHACAIXA.CODPDV"
    " where coalesce(FECHACAIXA.IDT, 0) = 0";

// Expenses and tank measures go up only with their till's identifier: a till whose only
// activity they are must be registered, or they would wait for good. A tank measure names its
// till by local code and no employee.
constexpr const char* kDespesas =
    "despesa_pista.matricula as MATRICULA, FECHACAIXA.CAI_TS_ABERTURA from FECHACAIXA"
    " join despesa_pista on despesa_pista.dtmov = FECHACAIXA.DTMOV"
    " and despesa_pista.turno = FECHACAIXA.TURNO and despesa_pista.pdv = FECHACAIXA.CODPDV"
    " where coalesce(FECHACAIXA.IDT, 0) = 0"
    " and (despesa_pista.integracaoweb is null or despesa_pista.integracaoweb = 'N')";

constexpr const char* kMedidasTanque =
    "cast(null as varchar(100)) as MATRICULA, FECHACAIXA.CAI_TS_ABERTURA from FECHACAIXA"
    " join caixa_tanque_medida on caixa_tanque_medida.ctm_cd_caixa = FECHACAIXA.CAI_CD_CAIXA"
    " where coalesce(FECHACAIXA.IDT, 0) = 0 and (caixa_tanque_medida.ctm_fl_enviado is null"
    " or caixa_tanque_medida.ctm_fl_enviado = 'N')";

}  // namespace

std::string TCaixaDao::sqlCaixasParaIncluirWeb(bool isPostgresSql) {
    std::string sql = kColunasCaixa;
    sql += isPostgresSql ? kFuncionarioVendaPostgres : kFuncionarioVendaFirebird;
    sql += kVendas;
    for (const char* selecao : {kSuprimentos, kNotas}) {
        sql += " union ";
        sql += kColunasCaixa;
        sql += selecao;
    }
    for (const char* selecao :
         {kPrePagos, kAfericoes, kMovimentos, kSangrias, kDespesas, kMedidasTanque}) {
        sql += " union ";
        sql += kColunasTabela;
        sql += selecao;
    }
    return sql;
}

TCaixaDao::List TCaixaDao::getCaixasParaIncluirWeb(bool isPostgresSql) {
    return readList(sqlCaixasParaIncluirWeb(isPostgresSql));
}

std::unique_ptr<TCaixa> TCaixaDao::readReferencia(TDate pCaiDtMovimento, std::string_view pCaiDsPdv,
                                                  std::string_view pCaiDsTurno) {
    return ReadObject(
        "select * from TCaixa where TCaixa.cai_ds_turno = $1 and TCaixa.cai_ds_pdv = $2"
        " and TCaixa.cai_dt_movimento = $3",
        {std::string(pCaiDsTurno), std::string(pCaiDsPdv), pCaiDtMovimento});
}

std::string TCaixaDao::sqlCaixaNaoRegistrado(std::string_view data, std::string_view turno,
                                             std::string_view pdv) {
    // A till without its identifier (a stored 0 is none yet) holds its rows while it is open
    // (its first listed activity may still come, and the registration with it) or while the
    // registration lists it. Only a closed till the listing never names lets them go with 0:
    // waiting, they would never go up.
    // The shift is compared as text: the till's is a number, some activities keep it as text.
    return "exists (select 1 from FECHACAIXA espera where espera.DTMOV = " + std::string(data) +
           " and espera.TURNO::text = (" + std::string(turno) +
           ")::text and espera.CODPDV = " + std::string(pdv) +
           " and coalesce(espera.IDT, 0) = 0 and (coalesce(espera.FECHADO, 'N') <> 'S'"
           " or exists (select 1 from (" +
           persistence::UtilsSQL::ConverteClasseToSQL(sqlCaixasParaIncluirWeb(true), false) +
           ") naoregistrado (r_data, r_turno, r_fechado, r_enviado, r_pdv)"
           " where naoregistrado.r_data = espera.DTMOV and naoregistrado.r_turno = espera.TURNO"
           " and naoregistrado.r_pdv = espera.CODPDV)))";
}

}  // namespace talvery::model
