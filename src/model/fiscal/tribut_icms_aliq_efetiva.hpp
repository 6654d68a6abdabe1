// TTributIcmsAliqEfetiva: the effective rate of one ICMS tax rule in one state. The rule is the
// key column, so a rule's rows for several states share it and go together.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TTributIcmsAliqEfetiva : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTributIcmsAliqEfetiva)

    Integer tia_cd_produto_tribut_icms = 0;  // the rule (a product's pti_cd_produto_tribut_icms)
    String tia_ds_uf;
    Double tia_vl_pr_aliquota_efetiva = 0;  // per cent, as is the reduction
    Double tia_vl_pr_reducao_efetiva = 0;
};

class TTributIcmsAliqEfetivaDao : public persistence::TGenericDAO<TTributIcmsAliqEfetiva> {
  public:
    // The rows of the ICMS rule `tributo_icms`, every state.
    static List getRegistroPorTributo(std::int32_t tributo_icms);
    // Deletes every row of that rule.
    static void excluirListaPorProduto(std::int32_t tributo_icms);
    // Inserts the whole list in one statement (nothing for an empty one) and frees it; the rows
    // carry their rule, so `tributo_icms` is not read.
    static void incluirListaEmProduto(std::int32_t tributo_icms, List pList);
    // The row of that rule and state; a new object (key 0) when there is none.
    static std::unique_ptr<TTributIcmsAliqEfetiva> BuscarAliquotas(std::int32_t tributo_icms,
                                                                   std::string_view uf);
};

}  // namespace talvery::model
