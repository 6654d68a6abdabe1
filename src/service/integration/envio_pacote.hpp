// Sending one routine/function packet through the main data module's packet component, one
// REST call through its cloud client, and the packet log with credential values masked; beside
// them the small utilities of the integration class (version text, query-to-dataset copy, the
// text of a dataset row, clean-up of temporary files and folders).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/credentials.hpp"
#include "framework/cloud/dataset/client_dataset.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "platform/http/request.hpp"
#include "service/dm_principal.hpp"
#include "service/version.hpp"

namespace talvery::service::TwsTalvery {

inline constexpr std::string_view kVersaoExe = kVersaoBuild;

inline constexpr std::string_view kMsgRecursoNaoDefinido = "Recurso da requisição não definido.";

// The mask that stands for a credential's value in a logged packet or reply.
inline constexpr std::string_view kMascaraPacote = credentials::kMask;

// Every send returns the reply of its own call; the packet component keeps none for a later
// reader (cloud::RetornoPacote).

// Renders `Dados`, releases it first when `vFreeDados` (it is null afterwards, whatever the
// outcome), logs the packet and the reply when `vlog` (credential values masked), sends it
// through dmp.pjDados and returns the reply text, also when the cloud reported an error.
std::string EnviaPacote(Tdmp& dmp, std::string_view rotina, std::string_view Funcao,
                        json::Value& Dados, bool vFreeDados, bool vlog);
// The same through a given packet component (dmp.pjDados, or the watchdog's own while the
// cycle may be stalled inside the main one; the log is the main data module's), returning the
// verdict with the reply.
cloud::RetornoPacote EnviaPacotePor(Tdmp& dmp, cloud::TPacoteJson& pj, std::string_view rotina,
                                    std::string_view Funcao, json::Value& Dados, bool vFreeDados,
                                    bool vlog);
// The same through dmp.pjDados with logging always on; the result converts to the verdict of
// the send and carries its reply.
cloud::RetornoPacote EnviaPacoteBoolean(Tdmp& dmp, std::string_view rotina,
                                        std::string_view Funcao, json::Value& Dados,
                                        bool vFreeDados);
// The same for a packet already written as text (json::ObjectWriter): `semTextoVazio` says,
// as PacoteSemTextoVazio of the value it stands for, that the clean-up has nothing to remove.
cloud::RetornoPacote EnviaTextoBoolean(Tdmp& dmp, std::string_view rotina,
                                       std::string_view Funcao, std::string pacote,
                                       bool semTextoVazio);

using RequestCallback = std::function<void(http::Request& Request)>;
using ResponseCallback = std::function<void(const http::Response& Response)>;

// One REST call through dmp.JsonConnection1: `Request` fills the request (accepted type
// "application/json" is preset), `Response`, when given, reads the reply. An empty resource is
// logged and the request sent all the same. Errors propagate.
void EnviarPacote(Tdmp& dmp, const RequestCallback& Request, const ResponseCallback& Response = {});

// The text with every credential value replaced by kMascaraPacote, by the one rule of
// credentials::maskJson (members and CAM/DAD columns, names in any case). Texts that are not
// JSON are scanned for "name":"value" pairs all the same.
std::string MascararPacote(std::string_view texto);

// kVersaoExe; the empty text on failure.
void getEXEVersion(std::string& versao);

// Appends one record to `cds` per row of `qry`, from its first row to its end, each column into
// the field of its name (columns without one are skipped; text columns trimmed, others copied as
// their values). A row that fails is cancelled, logged as "erro no " + the last field of `cds`
// found for it + CR + the error (nothing when none was found), and the copy goes on. Instantiated
// for the plain client dataset and the cloud-bound one, whose Append gives initial values.
template <class DataSet>
void qryTocds(Tdmp& dmp, persistence::Query& qry, DataSet& cds);

// The texts of every field of the current record, in field order, joined without separator.
std::string jcdsToString(const dataset::ClientDataSet& jcds);

// Deletes the "*.txt" files of the temporary folder modified more than 7 whole days ago;
// sub-folders are not visited, a file that cannot go stays.
void ApagarTmp(const Tdmp& dmp);

// Deletes the folder with everything below it (read-only files included; symbolic links are
// removed, never followed). False when the path is no folder or the folder could not go.
bool RecursiveDelete(const std::filesystem::path& FullPath);

}  // namespace talvery::service::TwsTalvery
