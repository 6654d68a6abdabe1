// Mapping of TTributIcmsInfComp onto tribut_icms_inf_comp, each property over the column of its
// name, and the texts' deletes.
#include "model/fiscal/tribut_icms_inf_comp.hpp"

#include "framework/persistence/describe.hpp"
#include "framework/persistence/lista_codigos.hpp"

namespace talvery::model {

// Maps the complementary texts of the ICMS rules and removes them, either all at once or those
// absent from a list of identifiers. Both deletes are written in class words, which the mapping
// ties to the table.
TALVERY_DESCRIBE(TTributIcmsInfComp, TableName("tribut_icms_inf_comp"),
                 KeyField("tii_cd_tribut_icms_inf_comp"))
    TALVERY_PROP(tii_cd_tribut_icms_inf_comp, FieldName("tii_cd_tribut_icms_inf_comp"))
    TALVERY_PROP(tii_cd_produto_tribut_icms, FieldName("tii_cd_produto_tribut_icms"))
    TALVERY_PROP(tii_ds_informacao_complementar, FieldName("tii_ds_informacao_complementar"))
TALVERY_END_DESCRIBE

void TTributIcmsInfCompDao::limpaTabela() {
    executaUpdateInsert("delete from TTributIcmsInfComp ");
}

void TTributIcmsInfCompDao::limpaListaTabela(std::string_view psLista) {
    // The statement is complete before anything runs, so a refused list leaves the table as it
    // was. With texts 1, 2 and 3 stored, the list "1,3" removes only 2.
    const auto exclusao = persistence::exclusaoForaDaLista("TTributIcmsInfComp",
                                                           "tii_cd_tribut_icms_inf_comp", psLista);
    executaUpdateInsert(exclusao.sql, exclusao.valores);
}

}  // namespace talvery::model
