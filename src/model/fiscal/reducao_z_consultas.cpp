// The Z-reduction selections, values bound as parameters.
#include "model/fiscal/reducao_z_consultas.hpp"

#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"

namespace talvery::model {

namespace {

db::Result consulta(const char* sql, const persistence::SqlParams& params = {}) {
    return persistence::LocalContext::connection().execPrepared(sql,
                                                                persistence::boundValues(params));
}

}  // namespace

db::Result TConsultasReducaoZ::cds_Sintegra60M() {
    return consulta(
        "SELECT S.DATA, S.IDECF, S.COOINICIO, S.COOFINAL, S.CRZ, S.CRO, S.VENDABRUTA, S.GT,"
        " ECF.ECFSERIE AS ECF_SERIE, ECF.IDT FROM SINTEGRAREG60M S"
        " JOIN ECF ON ECF.IDECF = S.IDECF WHERE S.INTEGRACAOWEB = 'N'"
        " AND NOT EXISTS (SELECT 1 FROM PEDIDO P WHERE P.IDECF = S.IDECF"
        " AND P.DTFISCAL = S.DATA AND P.INTEGRACAOWEB = 'N')"
        " ORDER BY S.DATA, S.IDECF");
}

db::Result TConsultasReducaoZ::cds_Sintegra60A(TDate data, std::int32_t id) {
    return consulta(
        "SELECT * FROM SINTEGRAREG60A WHERE DATA = $1 AND IDECF = $2 ORDER BY DATA, IDECF",
        {data, id});
}

db::Result TConsultasReducaoZ::cdssoftwarehouse() {
    return consulta("select * from softwarehouse");
}

}  // namespace talvery::model
