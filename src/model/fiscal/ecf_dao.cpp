// The issuer statements in class words, every value bound.
#include "model/fiscal/ecf_dao.hpp"

#include <string>

#include "service/utils/utils.hpp"

namespace talvery::model {

namespace {

// Finds issuers by model, cloud identifier, local key or series, and creates the row that stands
// for a document model. The insert and the read by model both take the series from serieModelo, so
// the row one writes is the row the other looks for.
constexpr int kLarguraOrdem = 3;

}  // namespace

std::string_view serieModelo(TModeloVenda pTipo) {
    switch (pTipo) {
        case TModeloVenda::teNfce:
            return "NFCE";
        case TModeloVenda::teNfe:
            return "NFE";
        case TModeloVenda::te2D:
            return "2D";
        case TModeloVenda::teRPS:
            return "RPS";
        case TModeloVenda::teEcf:
        case TModeloVenda::teSat:
            break;
    }
    // An empty view tells the callers that the model has no series; each handles it in its own
    // way, by throwing or by returning a new object.
    return {};
}

void TEcfDao::incluirEcf(TModeloVenda pTipo) {
    const std::string_view serie = serieModelo(pTipo);
    // A row without a series would be an issuer no read by model ever finds again.
    if (serie.empty()) {
        throw ModeloSemSerieError("Modelo de venda sem série fiscal própria: " +
                                  std::to_string(static_cast<int>(pTipo)));
    }
    TEcf ecf;
    ecf.ecf_ds_serie = serie;
    ecf.ecf_ds_marca = serie;
    ecf.ecf_ds_modelo = serie;
    // Cut first, then padded: "NFCE" becomes "NFC", while "2D" is shorter than the width and
    // becomes "02D".
    ecf.ecf_ds_ordem = utils::CompletaZerosEsquerda(serie.substr(0, kLarguraOrdem), kLarguraOrdem);
    incluir(ecf);
}

std::unique_ptr<TEcf> TEcfDao::readEcf(TModeloVenda pTipo) {
    const std::string_view serie = serieModelo(pTipo);
    // Keeps an empty series out of readSerie, where it would match an issuer stored with an empty
    // serial.
    if (serie.empty()) return CreateInstance();
    return readSerie(serie);
}

std::unique_ptr<TEcf> TEcfDao::readIDt(Integer pEcfCdEcf) {
    return ReadObject("select * from TEcf where TEcf.ecf_cd_ecf = $1", {pEcfCdEcf});
}

std::unique_ptr<TEcf> TEcfDao::readReferencia(Integer pEcfCdReferencia) {
    return ReadObject("select * from TEcf where TEcf.ecf_cd_referencia = $1", {pEcfCdReferencia});
}

std::unique_ptr<TEcf> TEcfDao::readSerie(std::string_view pSerie) {
    return ReadObject("select * from TEcf where TEcf.ecf_ds_serie = $1", {pSerie});
}

}  // namespace talvery::model
