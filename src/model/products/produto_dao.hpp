// TProdutoDao: the generic data access over TProduto, plus the lookup by local product code and
// the quantity of finalised local sales the cloud has not accepted yet.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto.hpp"

namespace talvery::model {

// The unsent quantity of one product by stock location, as QuantidadesNaoProcessadas reads it.
struct NaoProcessadaPorEstoque {
    std::unordered_map<TProduto::Integer, double> porEstoque;  // locations with items only
    double total = 0;                                          // every location
    // As QuantidadeNaoProcessada(code, piCodigoEstoque): up to 0, every location.
    double em(TProduto::Integer piCodigoEstoque) const;
};

// What CodigoEQuantidadeNaoProcessada reads in one statement.
struct CodigoENaoProcessada {
    std::string armazenado;    // CODPRO under the key; empty when no row has it
    double naoProcessada = 0;  // as QuantidadeNaoProcessada, every location
};

class TProdutoDao : public persistence::TGenericDAO<TProduto> {
  public:
    // The product whose local code (CODPRO) is `pProDsReferencia`, or a new object: its
    // pro_cd_produto is then 0 and its pro_ds_referencia empty. Logged.
    static std::unique_ptr<TProduto> ReadReferencia(std::string_view pProDsReferencia);
    // Of the local product codes `codigos`, those whose product ReadReferencia would find with
    // its pro_cd_produto above 0, in one statement however many codes. Logged.
    static std::unordered_set<std::string> ComProduto(const std::vector<std::string>& codigos);
    // The net quantity of the product in finalised sales the cloud has not accepted: a live
    // sale's items count minus, a cancelled one's ("X") plus; sales of model "55" and those
    // whose NFC-e has status "I" are left out. With `piCodigoEstoque` above 0 only the items
    // taken from that stock location count. 0 when no item is left. Not logged.
    static double QuantidadeNaoProcessada(std::string_view pProDsReferencia,
                                          TProduto::Integer piCodigoEstoque);
    // QuantidadeNaoProcessada of `pProDsReferencia` for every stock location at once, in one
    // statement: a changed product's balances read theirs from it. Not logged.
    static NaoProcessadaPorEstoque QuantidadesNaoProcessadas(std::string_view pProDsReferencia);
    // QuantidadeNaoProcessada of `pProDsReferencia` at every location and, in the same
    // statement, the code stored under the key `pIdt`: an updated product's one look-up before
    // its write. The sum joins the product by `pProDsReferencia` as stored at that moment.
    static CodigoENaoProcessada CodigoEQuantidadeNaoProcessada(TProduto::Integer pIdt,
                                                               std::string_view pProDsReferencia);
};

}  // namespace talvery::model
