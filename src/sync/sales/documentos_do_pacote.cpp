// The pre-paid sales' signed documents of one packet and their marks.
#include "sync/sales/documentos_do_pacote.hpp"

#include <cstdint>
#include <utility>

#include "framework/persistence/utils_sql.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/confirma_enviado.hpp"

namespace talvery::sync {

namespace {

using model::TDocumentosAssinados;
using model::TDocumentosAssinadosDao;
using model::TTipoDoc;

// The innermost live DocumentosDoPacote of this thread, null when there is none. It links building
// to marking without a parameter: DocumentoAssinadoDaVenda stores each reading here while a sale's
// document is built, and Confirma later marks from that reading. A packet opened on one thread is
// not seen from another.
thread_local DocumentosDoPacote* tAtivo = nullptr;

}  // namespace

// The selection is kept open: the mark compares the row with the text it read.
struct DocumentosDoPacote::Lido {
    Lido(service::Tdmp& dmp, persistence::Query q)
        : linhas(std::move(q)),
          lidas(dmp, linhas.result(), TDocumentosAssinados::staticClass().tableName()) {}
    Lido(const Lido& primeiro, persistence::Query q)
        : linhas(std::move(q)), lidas(primeiro.lidas, linhas.result()) {}
    // Must stay declared before `lidas`: members are built in declaration order, and both
    // constructors build `lidas` from `linhas.result()`.
    persistence::Query linhas;
    const LinhasLidas lidas;
};

DocumentosDoPacote::DocumentosDoPacote() : anterior_(tAtivo) { tAtivo = this; }

// Restores the object that was active before this one, so nested ones must end in the reverse
// order of their creation.
DocumentosDoPacote::~DocumentosDoPacote() { tAtivo = anterior_; }

DocumentosDoPacote* DocumentosDoPacote::ativo() { return tAtivo; }

void DocumentosDoPacote::descarta(std::string_view uuid) {
    const auto lido = lidos_.find(uuid);
    if (lido != lidos_.end()) lidos_.erase(lido);
}

void DocumentosDoPacote::limpa() { lidos_.clear(); }

// `primeiro_` shares ownership of the first reading, so it still serves later ones after descarta
// or limpa removed its entry. A sale built twice keeps only its latest reading.
void DocumentosDoPacote::guarda(service::Tdmp& dmp, std::string uuid, persistence::Query linhas) {
    std::shared_ptr<const Lido> lido =
        primeiro_ ? std::make_shared<const Lido>(*primeiro_, std::move(linhas))
                  : std::make_shared<const Lido>(dmp, std::move(linhas));
    if (!primeiro_) primeiro_ = lido;
    lidos_.insert_or_assign(std::move(uuid), std::move(lido));
}

bool DocumentosDoPacote::Confirma(service::Tdmp& dmp, std::string_view uuid) {
    const auto lido = lidos_.find(uuid);
    if (lido == lidos_.end()) return true;
    const std::string marca = persistence::UtilsSQL::ConverteClasseToSQL(
        TDocumentosAssinadosDao::sqlConfirmaEnvioVenda(), true);
    const bool marcado = ConfirmaComoLido(
        dmp, marca, {static_cast<std::int32_t>(TTipoDoc::tpPrePagoVenda), lido->first},
        lido->second->lidas, 0);
    // Erased whatever the mark's outcome, so a second call for the same uuid finds nothing and
    // returns true. If the mark throws, the entry stays.
    lidos_.erase(lido);
    return marcado;
}

std::unique_ptr<TDocumentosAssinados> DocumentoAssinadoDaVenda(service::Tdmp& dmp,
                                                               std::string_view uuid) {
    DocumentosDoPacote* pacote = DocumentosDoPacote::ativo();
    if (!pacote || uuid.empty()) {
        return TDocumentosAssinadosDao::ReadTipoVenda(TTipoDoc::tpPrePagoVenda, uuid);
    }
    auto linhas = TDocumentosAssinadosDao::linhaTipoVenda(TTipoDoc::tpPrePagoVenda, uuid);
    // The entities are read out before `linhas` is moved into the packet.
    auto documentos = EntidadesLidas<TDocumentosAssinados>(linhas);
    if (documentos.empty()) return std::make_unique<TDocumentosAssinados>();
    pacote->guarda(dmp, std::string(uuid), std::move(linhas));
    return std::move(documentos.front());
}

}  // namespace talvery::sync
