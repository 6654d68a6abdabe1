// The Z-reduction selections, values bound as parameters.
#include "model/fiscal/reducao_z_consultas.hpp"

#include <string>

#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"

namespace talvery::model {

namespace {

// Runs fixed SQL on the local connection through one helper, which turns the parameters into bound
// values, or hands the bare text to a caller that runs it itself.
db::Result consulta(const char* sql, const persistence::SqlParams& params = {}) {
    return persistence::LocalContext::connection().execPrepared(sql,
                                                                persistence::boundValues(params));
}

}  // namespace

const char* TConsultasReducaoZ::sqlSintegra60MPendentes() {
    // One sale with INTEGRACAOWEB 'N' holds back its printer's whole day, while other days and
    // printers still come through. The inner join drops a day whose IDECF has no ECF row.
    return "SELECT S.DATA, S.IDECF, S.COOINICIO, S.COOFINAL, S.CRZ, S.CRO, S.VENDABRUTA, S.GT,"
           " ECF.ECFSERIE AS ECF_SERIE, ECF.IDT FROM SINTEGRAREG60M S"
           " JOIN ECF ON ECF.IDECF = S.IDECF WHERE S.INTEGRACAOWEB = 'N'"
           " AND NOT EXISTS (SELECT 1 FROM PEDIDO P WHERE P.IDECF = S.IDECF"
           " AND P.DTFISCAL = S.DATA AND P.INTEGRACAOWEB = 'N')";
}

db::Result TConsultasReducaoZ::cds_Sintegra60M() {
    return consulta((std::string(sqlSintegra60MPendentes()) + " ORDER BY S.DATA, S.IDECF").c_str());
}

// The key "2024-03-05/2" splits into that date and printer 2. Both are compared as a pair, so a
// day asked for one printer never brings in another printer's lines.
const char* TConsultasReducaoZ::sqlSintegra60ADosDias() {
    // The physical order breaks the ties of one day and printer, so that reading the same
    // lines twice gives them in the same order.
    return "SELECT A.DATA::text || '/' || A.IDECF::text AS DIA_ECF, A.* FROM SINTEGRAREG60A A"
           " WHERE (A.DATA, A.IDECF) IN (SELECT split_part(k, '/', 1)::date,"
           " split_part(k, '/', 2)::integer FROM unnest($1::text[]) k)"
           " ORDER BY A.DATA, A.IDECF, A.ctid";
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
