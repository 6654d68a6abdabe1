// TProdutoImpressoraDao: the product links of one print trigger, read, deleted and inserted
// as a whole list.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/company/produto_impressora.hpp"

namespace talvery::model {

class TProdutoImpressoraDao : public persistence::TGenericDAO<TProdutoImpressora> {
  public:
    using Integer = TProdutoImpressora::Integer;
    using String = TProdutoImpressora::String;

    // The product links of trigger `pReferencia` (its imd_cd_impressora).
    static List getProdutoImpressora(Integer pReferencia);
    // Deletes every link of the trigger, one by one by key.
    static void excluirListaPorImpressora(Integer pReferencia);
    // Inserts each link of the list under the trigger, in list order, each with the next key
    // and the product code taken from pro_ds_referencia; the list is consumed.
    static void inclurListaEmImpressora(Integer pReferencia, List pList);

    // The local product code of a cloud reference.
    static String codigoProduto(std::string_view proDsReferencia);
};

}  // namespace talvery::model
