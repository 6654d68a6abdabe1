// The NFC-e statements in class words; the sale's code always travels bound.
#include "model/fiscal/nfce_dao.hpp"

#include <algorithm>
#include <string>

#include "framework/persistence/local_context.hpp"

namespace talvery::model {

namespace {

// An authorised document waits for its sale to be accepted by the cloud; one of status "I"
// goes at once, but still needs its sale's row.
constexpr std::string_view kPendentes =
    "select TNfce.* from TNfce"
    " inner join TVenda on TVenda.ven_ds_referencia = TNfce.nfc_ds_pedido"
    " where TNfce.nfc_fl_vintoraweb = 'N'"
    " and ( ( TNfce.nfc_fl_status = 'A' and TVenda.ven_cd_venda is not null"
    " and TVenda.ven_fl_tipo = 'S' ) or TNfce.nfc_fl_status = 'I' )";

// A reply lists a packet's few sales; a cloud listing more still stays far below the
// statement's parameter limit, one statement per this many codes.
constexpr std::size_t kCodigosPorConsulta = 1000;

constexpr std::string_view kColunas = "select TNfce.*";

// The till may keep more than one document of a sale (a voided number and the one issued
// after it): the uploads tell each row by its place in the table.
constexpr std::string_view kLinha = " , NFCE.ctid as nfc_linha";

std::string pendentesSalvo(std::string_view espera) {
    std::string sql(kPendentes);
    if (!espera.empty()) sql += " and " + std::string(espera);
    return sql + " LIMIT 50";
}

}  // namespace

TNfceDao::List TNfceDao::ConsultarNfcePendentesSalvo(std::string_view espera) {
    List lista = readList(pendentesSalvo(espera));
    persistence::LocalContext::log("Nfce Pendentes:" + std::to_string(lista.size()));
    return lista;
}

std::string TNfceDao::sqlPendentesComVenda(std::string_view espera) {
    std::string sql = "select TNfce.* , coalesce( TVenda.ven_cd_venda , 0) as vnd_cd_venda" +
                      std::string(kLinha) +
                      std::string(kPendentes.substr(kColunas.size()));
    if (!espera.empty()) sql += " and " + std::string(espera);
    return sql;
}

const std::string& TNfceDao::sqlPendentesDasVendas() {
    // The sales upload names only sales the cloud has just numbered: the document goes with that
    // number, also while a change the till made to its sale on the way waits to go up.
    static const std::string sql =
        "select TNfce.*" + std::string(kLinha) + " from TNfce"
        " inner join TVenda on TVenda.ven_ds_referencia = TNfce.nfc_ds_pedido"
        " where TNfce.nfc_fl_vintoraweb = 'N'"
        " and ( ( TNfce.nfc_fl_status = 'A' and TVenda.ven_cd_venda is not null )"
        " or TNfce.nfc_fl_status = 'I' ) and TVenda.ven_ds_referencia = any($1)";
    return sql;
}

std::unique_ptr<TNfce> TNfceDao::ConsultarNfcePendente(std::string_view codigoPedido) {
    static const std::string sql = std::string(kPendentes) + " and TVenda.ven_ds_referencia = $1";
    return ReadObject(sql, {codigoPedido});
}

TNfceDao::List TNfceDao::ConsultarNfcePendentes(const std::vector<std::string>& codigosPedido) {
    List lista;
    for (std::size_t inicio = 0; inicio < codigosPedido.size(); inicio += kCodigosPorConsulta) {
        const std::size_t fim = std::min(codigosPedido.size(), inicio + kCodigosPorConsulta);
        std::string sql = std::string(kPendentes) + " and TVenda.ven_ds_referencia in (";
        persistence::SqlParams params;
        params.reserve(fim - inicio);
        for (std::size_t i = inicio; i < fim; ++i) {
            if (!params.empty()) sql += ", ";
            params.emplace_back(codigosPedido[i]);
            sql += "$" + std::to_string(params.size());
        }
        for (auto& nfce : readList(sql + ")", params)) lista.push_back(std::move(nfce));
    }
    return lista;
}

void TNfceDao::ConfirmaNfceEnviada(const TNfce& pNfce) {
    executaUpdateInsert(kSqlConfirmaEnviada, {pNfce.nfc_ds_pedido});
}

bool TNfceDao::existeNfce(std::string_view pVenDsReferencia) {
    return !executaSql("select 1 from TNfce where TNfce.nfc_ds_pedido = $1 limit 1",
                       {pVenDsReferencia})
                .isEmpty();
}

}  // namespace talvery::model
