// The customer lookups; every code and document travels as a bound parameter.
#include "model/customers/cliente_bean_dao.hpp"

#include <string>

#include "framework/persistence/local_context.hpp"
#include "framework/persistence/utils_sql.hpp"

namespace talvery::model {

namespace {

// Looks customers up by cloud identifier, local code or tax document, as an object or as an open
// query, and answers what the code width is and who holds a code. Some queries name the class and
// its properties, others the tables themselves. vinculaIdtPorCodigo is the one method that writes,
// and it only fills in a missing identifier.
constexpr std::string_view kPorCodigo =
    "SELECT * FROM TClienteBean  WHERE TClienteBean.cli_codigo = $1";
constexpr std::string_view kPorDocumento =
    "SELECT * FROM TClienteBean  WHERE TClienteBean.cli_ds_cnpj = $1"
    " OR TClienteBean.cli_ds_cpf = $1";
constexpr std::string_view kTipoPrazoNotas = "NOTAS";

constexpr std::string_view kSqlLargura =
    "SELECT character_maximum_length FROM information_schema.columns WHERE table_name = "
    "'clientes' AND column_name = 'cli_cod_a'";
constexpr std::string_view kColunaLargura = "character_maximum_length";
// The last condition protects a customer that already has an identifier; null and 0 both count as
// having none.
constexpr std::string_view kSqlVinculaIdt =
    "UPDATE TClienteBean SET TClienteBean.cli_cd_cliente = $1 WHERE TClienteBean.cli_codigo = $2"
    " AND ( TClienteBean.cli_cd_cliente IS NULL OR TClienteBean.cli_cd_cliente = 0 )";
// coalesce turns a null identifier into 0, so a row without one still counts as another owner when
// $2 is not 0. The descending order puts a real identifier ahead of that 0.
constexpr std::string_view kSqlOutroDono =
    "select coalesce(IDT, 0) as dono from CLIENTES where cli_cod_a = $1"
    " and coalesce(IDT, 0) <> $2 order by 1 desc limit 1";

}  // namespace

std::unique_ptr<TClienteBean> TClienteBeanDao::RetornaClienteIdt(std::int32_t codigo) {
    return ReadObject("SELECT * FROM TClienteBean  WHERE TClienteBean.cli_cd_cliente = $1",
                      {codigo});
}

std::unique_ptr<TClienteBean> TClienteBeanDao::readReferencia(std::string_view pCodigo) {
    return ReadObject("select *   from TClienteBean  where TClienteBean.cli_codigo = $1",
                      {std::string(pCodigo)});
}

std::unique_ptr<TClienteBean> TClienteBeanDao::RetornaClienteObj(std::string_view codigo) {
    return ReadObject(kPorCodigo, {std::string(codigo)});
}

persistence::Query TClienteBeanDao::RetornaClienteCodigo(std::string_view codigo) {
    return executaSql(kPorCodigo, {std::string(codigo)});
}

persistence::Query TClienteBeanDao::RetornaClienteCgcCpf(std::string_view cgccpf) {
    return executaSql(kPorDocumento, {std::string(cgccpf)});
}

// Customers may share a document, so the rows are ordered by the active flag, in which "S" sorts
// ahead of "N".
std::unique_ptr<TClienteBean> TClienteBeanDao::RetornaObjClienteCgcCpf(std::string_view cgccpf) {
    return ReadObject(std::string(kPorDocumento) + " ORDER BY TClienteBean.cli_ds_ativo desc",
                      {std::string(cgccpf)});
}

persistence::Query TClienteBeanDao::RetornaPrazosCliente(std::string_view codigo) {
    return executaSql(
        "SELECT PR.codpra, PR.nompra, PR.pradias FROM Clientes as Cl"
        " INNER JOIN clientes_prazo AS CP ON Cl.cli_cod_a = CP.cliente"
        " INNER JOIN prazos AS PR ON CP.codpra = PR.codpra"
        " WHERE Cl.cli_cod_a = $1 AND PR.tpprazo = $2 ORDER BY PR.codpra",
        {std::string(codigo), kTipoPrazoNotas});
}

std::int32_t TClienteBeanDao::LarguraCodigoCliente() {
    const persistence::Query qry = executaSql(kSqlLargura);
    // No row means the catalogue has no such column; the 0 returned is no valid site width.
    return qry.eof() ? 0 : qry.asInteger(kColunaLargura);
}

std::int32_t TClienteBeanDao::LarguraCodigoClienteDoCiclo() {
    // A held width of 5 or 6 saves the query; any other, such as the initial 0, reads the
    // catalogue without storing the result.
    if (LarguraCodigoClienteDeSite(TamanhoCodigoCliente)) return TamanhoCodigoCliente;
    return LarguraCodigoCliente();
}

std::optional<std::int32_t> TClienteBeanDao::outroDonoDoCodigo(std::string_view codigo,
                                                                std::int32_t idt) {
    const persistence::Query qry = executaSql(kSqlOutroDono, {std::string(codigo), idt});
    // nullopt means no other row holds the code, whereas 0 means one does but has no identifier.
    if (qry.eof()) return std::nullopt;
    return qry.asInteger("dono");
}

bool TClienteBeanDao::vinculaIdtPorCodigo(std::string_view codigo, std::int32_t idt) {
    const persistence::SqlParams params{idt, std::string(codigo)};
    // The SQL is converted and rendered for the log only when logging is on; the update receives
    // the class form.
    if (persistence::LocalContext::logging()) {
        persistence::LocalContext::log(persistence::renderForLog(
            persistence::UtilsSQL::ConverteClasseToSQL(kSqlVinculaIdt, true), params));
    }
    return executaInsertUpdate(kSqlVinculaIdt, params);
}

}  // namespace talvery::model
