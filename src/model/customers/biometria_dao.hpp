// TBiometriaDao: the fingerprint records of one person, of one customer's drivers, and their
// deletion. Every reader goes through readList (logged); the deletes remove one record key at
// a time, so a record the cloud moved to another person is removed wherever it was.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/biometria.hpp"

namespace talvery::model {

class TBiometriaDao : public persistence::TGenericDAO<TBiometria> {
  public:
    // The records of person pRegistro of kind pTipo.
    static List ReadListaPorTipo(std::int32_t pRegistro, TTipoRegistro pTipo);
    // The driver records of every driver of the customer whose cloud identifier is pIdt.
    static List ReadListaPorCliente(std::int32_t pIdt);
    // The driver records of the driver cdMotorista.
    static List ReadListaPorMotorista(std::int32_t cdMotorista);
    // Whether biometria holds any row at all (not logged).
    static bool temBiometria();

    // The customer's drivers' records, less those of the drivers in `manter`.
    static void excluirListaPorCliente(std::int32_t pIdt,
                                       const std::unordered_set<std::int32_t>& manter = {});
    static void excluirListaPorFuncionario(std::int32_t pIdt);
    static void excluirListaPorMotorista(std::int32_t cdMotorista);

  private:
    static void excluirCadaUm(const List& lista);
};

}  // namespace talvery::model
