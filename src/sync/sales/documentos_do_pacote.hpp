// The signed documents of the pre-paid sales one packet carries, kept as their selection read
// them: a sale's document is marked sent only from those values, and only with its sale.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/persistence/query.hpp"
#include "model/fiscal/documentos_assinados.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// While one lives on this thread, the sale document keeps in it the signed document it read
// for each sale, by the sale's uuid. The sales upload drops a sale whose document failed to
// build and empties it when a packet is sent or lost.
class DocumentosDoPacote {
  public:
    DocumentosDoPacote();
    ~DocumentosDoPacote();
    DocumentosDoPacote(const DocumentosDoPacote&) = delete;
    DocumentosDoPacote& operator=(const DocumentosDoPacote&) = delete;

    static DocumentosDoPacote* ativo();

    void descarta(std::string_view uuid);
    void limpa();
    // Whether the packet carried a document for the sale.
    bool levou(std::string_view uuid) const { return lidos_.contains(uuid); }

    // Marks the document the packet carried for the sale sent, only while it holds every value
    // the packet read and is still unsent, once: the packet no longer holds it after. True when
    // the packet carried none or it was marked; false, logged as every such mark logs it, when
    // the till changed it on its way.
    bool Confirma(service::Tdmp& dmp, std::string_view uuid);

    struct Lido;
    // Keeps the selection that read the sale's document.
    void guarda(service::Tdmp& dmp, std::string uuid, persistence::Query linhas);

  private:
    std::map<std::string, std::shared_ptr<const Lido>, std::less<>> lidos_;
    // The first document this one kept: every later read of the same statement takes its
    // columns from it.
    std::shared_ptr<const Lido> primeiro_;
    DocumentosDoPacote* anterior_;
};

// The sale's unsent signed document of a pre-paid sale (an entity whose doa_cd_tipo_documento is
// 0 when there is none), kept in the active DocumentosDoPacote when it found one.
std::unique_ptr<model::TDocumentosAssinados> DocumentoAssinadoDaVenda(service::Tdmp& dmp,
                                                                      std::string_view uuid);

}  // namespace talvery::sync
