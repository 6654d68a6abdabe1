// Sending packets and REST calls through the main data module, the packet log with credential
// values masked, the version text, the query-to-dataset copy and the clean-up of old temporary
// files.
#include "service/integration/envio_pacote.hpp"

#include <array>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/credentials.hpp"
#include "core/text.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/cloud/envelope.hpp"

namespace talvery::service::TwsTalvery {

namespace {

constexpr std::string_view kLinha = "\r\n";
constexpr std::string_view kAcceptJson = "application/json";
constexpr std::string_view kExtensaoTmp = ".txt";
// Temporary files older than this many whole days go.
constexpr int kDiasTmp = 7;

}  // namespace

std::string MascararPacote(std::string_view t) { return credentials::maskJson(t); }

namespace {

// The send of a packet in its text form; `tratado`: the clean-up has nothing to remove, so the
// text goes out as it is instead of being read back and written again.
cloud::RetornoPacote EnviaTextoPor(Tdmp& dmp, cloud::TPacoteJson& pj, std::string_view rotina,
                                   std::string_view Funcao, std::string pacote, bool tratado,
                                   bool vlog) {
    // The log masks every line by the one credential rule (MascararPacote's): packet and reply
    // go to it as they are, so that each is scanned once.
    if (vlog) {
        dmp.logRetorno("Envia Pacote" + std::string(kLinha) + "Rotina:" + std::string(rotina) +
                       std::string(kLinha) + "Função:" + std::string(Funcao) + std::string(kLinha) +
                       "Pacote:" + pacote);
    }
    pj.Rotina = std::string(rotina);
    pj.Funcao = std::string(Funcao);
    pj.Pacote = std::move(pacote);
    cloud::RetornoPacote retorno = tratado ? pj.EnviarTratado() : pj.Enviar(true);
    if (vlog) dmp.logRetorno("Retorno" + std::string(kLinha) + retorno.texto);
    return retorno;
}

}  // namespace

cloud::RetornoPacote EnviaPacotePor(Tdmp& dmp, cloud::TPacoteJson& pj, std::string_view rotina,
                                    std::string_view Funcao, json::Value& Dados, bool vFreeDados,
                                    bool vlog) {
    std::string pacote = json::write(Dados);
    const bool tratado = cloud::PacoteSemTextoVazio(Dados);
    if (vFreeDados) Dados = json::Value();
    return EnviaTextoPor(dmp, pj, rotina, Funcao, std::move(pacote), tratado, vlog);
}

std::string EnviaPacote(Tdmp& dmp, std::string_view rotina, std::string_view Funcao,
                        json::Value& Dados, bool vFreeDados, bool vlog) {
    return EnviaPacotePor(dmp, dmp.pjDados, rotina, Funcao, Dados, vFreeDados, vlog).texto;
}

cloud::RetornoPacote EnviaPacoteBoolean(Tdmp& dmp, std::string_view rotina,
                                        std::string_view Funcao, json::Value& Dados,
                                        bool vFreeDados) {
    return EnviaPacotePor(dmp, dmp.pjDados, rotina, Funcao, Dados, vFreeDados, true);
}

cloud::RetornoPacote EnviaTextoBoolean(Tdmp& dmp, std::string_view rotina,
                                       std::string_view Funcao, std::string pacote,
                                       bool semTextoVazio) {
    return EnviaTextoPor(dmp, dmp.pjDados, rotina, Funcao, std::move(pacote), semTextoVazio, true);
}

void EnviarPacote(Tdmp& dmp, const RequestCallback& Request, const ResponseCallback& Response) {
    // The request lives on this frame, so it is released also when the call or the callback
    // raises.
    http::Request req;
    req.accept = std::string(kAcceptJson);
    if (Request) Request(req);
    if (req.resource.empty()) dmp.logRetorno(kMsgRecursoNaoDefinido);
    dmp.JsonConnection1.Requisitar(req);
    if (Response) Response(req.response ? *req.response : http::Response{});
}

void getEXEVersion(std::string& versao) {
    try {
        versao = kVersaoExe;
    } catch (...) {
        versao.clear();
    }
}

namespace {

// A column's value as its own type: text trimmed of surrounding blanks, every other type as is
// (bytea in the server's hex form).
dataset::Cell valorDaColuna(const db::Result& r, int row, int col) {
    using K = db::ColumnKind;
    if (r.isNull(row, col)) return {};
    const K k = r.columnKind(col);
    if (k == K::Text || k == K::FixedText) return std::string(text::trim(r.getText(row, col)));
    if (k == K::Boolean) return r.getBool(row, col);
    if (k == K::Int16 || k == K::Int32 || k == K::Int64) return r.getInt64(row, col);
    if (db::isNumericKind(k)) return r.getDouble(row, col);
    if (k == K::Date || k == K::Time || k == K::Timestamp || k == K::TimestampTz) {
        return r.getDateTime(row, col).days();
    }
    return r.getText(row, col);
}

}  // namespace

template <class DataSet>
void qryTocds(Tdmp& dmp, persistence::Query& qry, DataSet& cds) {
    const dataset::ViewsSuspended suspensos(cds);
    const db::Result& r = qry.result();
    // The columns that have a field, matched once by name for every row.
    std::vector<std::pair<int, dataset::Field*>> destinos;
    for (int col = 0; col < r.columns(); ++col) {
        if (dataset::Field* destino = cds.FindField(r.columnName(col))) {
            destinos.emplace_back(col, destino);
        }
    }
    for (qry.first(); !qry.eof(); qry.next()) {
        const dataset::Field* campo = nullptr;
        try {
            cds.Append();
            for (const auto& [col, destino] : destinos) {
                campo = destino;
                destino->SetValue(valorDaColuna(r, qry.row(), col));
            }
            cds.Post();
        } catch (const std::exception& e) {
            cds.Cancel();
            if (campo) dmp.logRetorno("erro no " + campo->FieldName() + "\r" + e.what());
        }
    }
}

template void qryTocds(Tdmp&, persistence::Query&, dataset::ClientDataSet&);
template void qryTocds(Tdmp&, persistence::Query&, cloud::TJsonClientDataSet&);

std::string jcdsToString(const dataset::ClientDataSet& jcds) {
    std::string texto;
    for (std::size_t i = 0; i < jcds.FieldCount(); ++i) texto += jcds.Fields(i).AsString();
    return texto;
}

void ApagarTmp(const Tdmp& dmp) {
    using namespace std::chrono;
    std::error_code error;
    const auto folder = dmp.paths().tmp();
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) continue;
        if (!text::equalsIgnoreCase(entry.path().extension().string(), kExtensaoTmp)) continue;
        const auto modified = entry.last_write_time(entryError);
        if (entryError) continue;
        if (floor<days>(now - modified).count() > kDiasTmp) {
            std::filesystem::remove(entry.path(), entryError);
        }
    }
}

bool RecursiveDelete(const std::filesystem::path& FullPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(FullPath, error))) return false;
    for (const auto& entry : fs::directory_iterator(FullPath, error)) {
        std::error_code entryError;
        if (entry.is_directory(entryError) && !entry.is_symlink(entryError)) {
            RecursiveDelete(entry.path());
            continue;
        }
        if (!entry.is_symlink(entryError)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add,
                            entryError);
        }
        fs::remove(entry.path(), entryError);
    }
    return fs::remove(FullPath, error) && !error;
}

}  // namespace talvery::service::TwsTalvery
