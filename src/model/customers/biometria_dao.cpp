// The fingerprint lookups; the type and the person travel as bound integers.
#include "model/customers/biometria_dao.hpp"

namespace talvery::model {

namespace {

// Finds fingerprint records by kind and person number, or by customer through the drivers' table,
// and deletes them by reading a list first and removing its records one by one. The list queries
// bind the type code as $1, because a number alone may name both a driver and an employee. The
// delete methods share excluirCadaUm, so the reader each one calls decides what is removed.
constexpr std::int32_t kTipoMotorista = codigoTipoRegistro(TTipoRegistro::tpMotorista);

}  // namespace

TBiometriaDao::List TBiometriaDao::ReadListaPorTipo(std::int32_t pRegistro, TTipoRegistro pTipo) {
    return readList(
        "SELECT * FROM TBiometria  WHERE TBiometria.bio_cd_tipo = $1"
        "  AND TBiometria.bio_cd_registro = $2",
        {codigoTipoRegistro(pTipo), pRegistro});
}

TBiometriaDao::List TBiometriaDao::ReadListaPorCliente(std::int32_t pIdt) {
    // Only driver records (type 1): an employee may carry the same number as a driver.
    return readList(
        "SELECT * FROM TBiometria  WHERE TBiometria.bio_cd_tipo = $1"
        "  AND TBiometria.bio_cd_registro IN (SELECT TClienteMotorista.clm_cd_cliente_motorista"
        " FROM TClienteMotorista WHERE TClienteMotorista.cli_ds_referencia IN"
        " (SELECT TClienteBean.cli_codigo FROM TClienteBean"
        " WHERE TClienteBean.cli_cd_cliente = $2))",
        {kTipoMotorista, pIdt});
}

TBiometriaDao::List TBiometriaDao::ReadListaPorMotorista(std::int32_t cdMotorista) {
    return ReadListaPorTipo(cdMotorista, TTipoRegistro::tpMotorista);
}

// exists yields one row even on an empty table, so the column is read without an eof check.
bool TBiometriaDao::temBiometria() {
    const auto qry = executaSql("select exists (select 1 from biometria b)");
    return qry.asBoolean("exists");
}

void TBiometriaDao::excluirCadaUm(const List& lista) {
    for (const auto& registro : lista) excluir(*registro);
}

void TBiometriaDao::excluirListaPorCliente(std::int32_t pIdt,
                                           const std::unordered_set<std::int32_t>& manter) {
    List registros = ReadListaPorCliente(pIdt);
    // Drops records from the list, not from the table: what manter names survives, and the default
    // empty set leaves every record to be deleted.
    std::erase_if(registros, [&](const auto& r) { return manter.contains(r->bio_cd_registro); });
    excluirCadaUm(registros);
}

void TBiometriaDao::excluirListaPorFuncionario(std::int32_t pIdt) {
    excluirCadaUm(ReadListaPorTipo(pIdt, TTipoRegistro::tpFuncionario));
}

void TBiometriaDao::excluirListaPorMotorista(std::int32_t cdMotorista) {
    excluirCadaUm(ReadListaPorMotorista(cdMotorista));
}

}  // namespace talvery::model
