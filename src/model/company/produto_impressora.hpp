// TProdutoImpressora: one product whose orders a print trigger prints (produto_impressora);
// its key comes from the largest key plus one.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoImpressora : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoImpressora)

    Integer pmd_cd_produto_impressora = 0;  // key, from the generator query
    String pmd_ds_produto;                  // local product code, five characters
    Integer pmd_cd_impressora = 0;          // the trigger (imd_cd_impressora)
    Integer pim_cd_produto = 0;             // the cloud's product identifier; not stored
    String pro_ds_referencia;               // the product's reference as the cloud sends it
};

}  // namespace talvery::model
