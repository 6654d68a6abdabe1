// TEcfDao: the issuers still to register in the cloud, the pseudo-series row of a document
// model, and the reads of one issuer by model, cloud identifier, local key or serial number.
#pragma once

#include <memory>
#include <string_view>

#include "core/error.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "model/fiscal/ecf.hpp"
#include "model/sales/venda.hpp"

namespace talvery::model {

// The pseudo-series name of a document model: "NFCE", "NFE", "2D", "RPS"; empty for teEcf and
// teSat, whose printers and devices have rows of their own.
std::string_view serieModelo(TModeloVenda pTipo);

// incluirEcf of a model that has no pseudo-series.
class ModeloSemSerieError : public Error {
  public:
    using Error::Error;
};

class TEcfDao : public persistence::TGenericDAO<TEcf> {
  public:
    using Integer = TEcf::Integer;

    // The issuers whose IDT is null or 0, whole, in class words: those the registration sends.
    static constexpr std::string_view kSqlParaIncluirWeb =
        "select * from TEcf where TEcf.ecf_cd_ecf is null or TEcf.ecf_cd_ecf = 0";

    // Inserts the pseudo-series row of the model: series, make and model its name, order the
    // name's first three characters left-padded with "0"; key from the sequence, IDT unset.
    // A model without a series name is refused (ModeloSemSerieError), nothing inserted.
    static void incluirEcf(TModeloVenda pTipo);
    // Each read gives a new TEcf, ecf_cd_referencia 0 when no row matches.
    static std::unique_ptr<TEcf> readEcf(TModeloVenda pTipo);
    static std::unique_ptr<TEcf> readIDt(Integer pEcfCdEcf);
    static std::unique_ptr<TEcf> readReferencia(Integer pEcfCdReferencia);
    static std::unique_ptr<TEcf> readSerie(std::string_view pSerie);
};

}  // namespace talvery::model
