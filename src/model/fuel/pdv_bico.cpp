// Mapping of TPdvBico onto pdv_bico and the link operations of one nozzle.
#include "model/fuel/pdv_bico.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Keeps the links between nozzles and terminals. Replacing a nozzle's list takes two calls in
// order, excluirListaPorBico and then incluirListaEmBico, since the second only adds rows and
// would leave old links standing.
TALVERY_DESCRIBE(TPdvBico, TableName("pdv_bico"), KeyField("pdb_cd_pdv_bico"),
                 GeneratedQry("select nextval('pdv_bico_pdb_cd_pdv_bico_seq' ) "))
    TALVERY_PROP(pdb_cd_pdv_bico, FieldName("pdb_cd_pdv_bico"))
    TALVERY_PROP(pdb_cd_bico, FieldName("pdb_cd_bico"))
    TALVERY_PROP(pdb_cd_pdv, FieldName("pdb_cd_pdv"))
TALVERY_END_DESCRIBE

void TPdvBicoDao::excluirListaPorBico(TPdvBico::Integer piBico) {
    executaUpdateInsert("delete   from TPdvBico  where TPdvBico.pdb_cd_bico = $1", {piBico});
}

void TPdvBicoDao::incluirListaEmBico(TPdvBico::Integer piBico, List pList) {
    for (const auto& link : pList) {
        // Whatever nozzle the link carried is overwritten, so the list needs only its terminals
        // filled in.
        link->pdb_cd_bico = piBico;
        incluir(*link, false);
    }
}

bool TPdvBicoDao::bicoVinculado(std::string_view pPdv, std::string_view pBico) {
    // Written with the real table and column names, unlike the other statements here. The links
    // hold cloud identifiers, so both local codes are resolved through idt. The exists form yields
    // one row even without a link, so there is a value to read either way.
    const persistence::Query q = executaSql(
        " select exists( select     1  from        pdv_bico pdb,     pdv pdv,          bombas "
        "bic    where pdv.idt = pdb.pdb_cd_pdv        and bic.idt = pdb.pdb_cd_bico       and "
        "bic.codbom = $2  and pdv.codpdv = $1) as vinculado",
        {pPdv, pBico});
    return q.asBoolean("vinculado");
}

}  // namespace talvery::model
