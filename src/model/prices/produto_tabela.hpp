// TProdutoTabela: a price table (TABELA_PRECO), keyed by the cloud's own identifier of the table
// and carrying the cloud's digest of the record.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoTabela : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoTabela)

    Integer prt_cd_produto_tabela = 0;  // the cloud's identifier of the table; the key
    String prt_ds_produto_tabela;       // name of the table
    String prt_ds_md5;                  // the cloud's digest, compared by the change walk
    Boolean prt_bl_ativo = false;       // whether the table is active
    String prt_ds_dias_permitidos;      // one digit per allowed weekday, as sent
};

}  // namespace talvery::model
