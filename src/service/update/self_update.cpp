// The self-update: version check, download, verification and atomic swap of the executable.
#include "service/update/self_update.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "core/text.hpp"
#include "json/json.hpp"
#include "service/error_class.hpp"
#include "service/update/download.hpp"
#include "service/update/executable_check.hpp"
#include "service/update/version.hpp"

namespace talvery::service {
namespace fs = std::filesystem;

namespace {

// The column order matters: BuscarVersaoSistema reads version, link and the mandatory flag as
// columns 0, 1 and 2.
constexpr std::string_view kSqlVersao =
    "select siv_ds_versao, siv_ds_link, siv_bl_obrigatoria from sistema_versao WHERE "
    "siv_ds_referencia = $1";
// LinhaPrograma reads these columns by position into VersaoPublicada, so the select order must
// match the order of its initializers.
constexpr std::string_view kSqlLinha =
    "select siv_ds_versao, siv_ds_link, siv_ds_hash from sistema_versao WHERE "
    "siv_ds_referencia = $1";
constexpr std::string_view kSufixoNovo = ".new";
constexpr std::string_view kMsgAtualizacaoRecusada = "Atualização recusada: ";
constexpr std::string_view kValorLigado = "1";
constexpr fs::perms kPermissoesExecutavel = fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec;

// Cuts spaces, tabs and line ends from both ends only: " a b\n" becomes "a b", and text made of
// nothing else becomes empty.
std::string aparado(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

// Reads row 0 without checking that it exists, so the caller must have ruled out an empty result
// first.
std::string textoOuVazio(const db::Result& r, int coluna) {
    return r.isNull(0, coluna) ? std::string() : r.getText(0, coluna);
}

void removerSeExiste(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

}  // namespace

UpdateSettings updateSettings(const InstallSettings& settings) {
    UpdateSettings out;
    out.urlExecutavelPadrao = settings.find(kUrlExecutavelKey).value_or("");
    out.urlBancoLimpo = settings.find(kUrlBancoLimpoKey).value_or("");
    out.hashBancoLimpo = aparado(settings.find(kHashBancoLimpoKey).value_or(""));
    // A missing or empty key leaves the directory that UpdateSettings starts with.
    if (auto dir = settings.find(kPgBinDirKey); dir && !dir->empty()) out.pgBinDir = *dir;
    // The accepted range starts at 1, so a configured zero cannot turn into a cap that refuses
    // every body; without a usable value the default cap stays.
    if (auto limite = text::tryParseInteger(settings.find(kLimiteDownloadKey).value_or(""), 1,
                                            std::numeric_limits<std::int64_t>::max())) {
        out.download.limiteBytes = static_cast<std::uint64_t>(*limite);
    }
    // A missing key compares unequal, so plain http to a local address needs exactly "1" in the
    // settings.
    out.download.permitirHttpLocal = settings.find(kHttpLocalKey) == kValorLigado;
    return out;
}

fs::path executavelInstalado(const Paths& paths) { return paths.web() / kNomeExecutavel; }
fs::path executavelBackup(const Paths& paths) { return paths.web() / kNomeExecutavelBackup; }
fs::path executavelBaixado(const Paths& paths) { return paths.tmp() / kNomeExecutavel; }
// Lies in the same folder as executavelBaixado, so the finished download takes its final name by a
// rename instead of a copy.
fs::path executavelParcial(const Paths& paths) {
    return paths.tmp() / (std::string(kNomeExecutavel) + std::string(kSufixoParcial));
}

// Reads the link's text without resolving it further. Linux adds " (deleted)" to that text once
// the running file's name is gone; a failed read gives an empty path.
fs::path executavelEmExecucao() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

// Looks up one column of the first row for `referencia`. No row, a null column and a failed query
// all give the same default: false for Obrigatoria, an empty string for the others. A caller
// therefore cannot tell a database error from a missing version.
ValorVersao BuscarVersaoSistema(db::Connection& Conect, std::string_view referencia,
                                TipoVersao tipo) {
    ValorVersao result =
        tipo == TipoVersao::Obrigatoria ? ValorVersao(false) : ValorVersao(std::string());
    try {
        const db::Result r = Conect.exec(std::string(kSqlVersao), {std::string(referencia)});
        if (r.rows() == 0) return result;
        switch (tipo) {
            case TipoVersao::Versao:
                return r.isNull(0, 0) ? result : ValorVersao(r.getText(0, 0));
            case TipoVersao::Link:
                return r.isNull(0, 1) ? result : ValorVersao(r.getText(0, 1));
            case TipoVersao::Obrigatoria:
                return r.isNull(0, 2) ? result : ValorVersao(r.getBool(0, 2));
        }
    } catch (const std::exception&) {
    }
    return result;
}

std::string BuscarVersaoTexto(db::Connection& Conect, std::string_view referencia,
                              TipoVersao tipo) {
    const ValorVersao v = BuscarVersaoSistema(Conect, referencia, tipo);
    // Obrigatoria yields a bool, so asking for it through this function gives an empty string.
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

// A failed query looks the same as a missing row, and publicadaPelaNuvem then judges it by the
// no-row rule. Null columns become empty text, so a null hash reaches motivoRecusa as an empty
// one.
std::optional<VersaoPublicada> LinhaPrograma(db::Connection& Conect) {
    try {
        const db::Result r =
            Conect.exec(std::string(kSqlLinha), {std::string(kReferenciaPrograma)});
        if (r.rows() == 0) return std::nullopt;
        return VersaoPublicada{std::string(kReferenciaPrograma), textoOuVazio(r, 0),
                               textoOuVazio(r, 1), textoOuVazio(r, 2)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The default apagaProcessos captures `dmp` by reference, so that object must outlive this one.
AtualizadorVersao::AtualizadorVersao(Tdmp& dmp, cloud::TPacoteJson& pjDados,
                                     ReportarErro logErroRetorno, UpdateSettings settings)
    : apagaProcessos([&dmp](std::string_view nome) { dmp.ApagaProcessos(nome); }),
      dmp_(dmp),
      pjDados_(pjDados),
      logErroRetorno_(std::move(logErroRetorno)),
      settings_(std::move(settings)) {}

// Decides only whether a newer version exists; AtualizarVersao does the work. The version in the
// local table settles the answer when there is one, and the cloud is asked only when that lookup
// comes back empty.
bool AtualizadorVersao::VerificarAtualizacao() {
    dmp_.logRetorno("VerificarAtualizacao - Versao: " + std::string(kVersaoBuild));
    const std::string local =
        BuscarVersaoTexto(dmp_.Conect, kReferenciaPrograma, TipoVersao::Versao);
    if (!local.empty()) return versaoMaisNova(kVersaoBuild, local);

    dmp_.logRetorno("VerificarAtualizacaoRemota3");
    VerificarCaminhoExecutavel();
    json::Value reply;
    try {
        pjDados_.Rotina = std::string(kRotinaVersao);
        pjDados_.Funcao = std::string(kFuncaoVersao);
        pjDados_.Pacote = "{}";
        const cloud::RetornoPacote retorno = pjDados_.Enviar();
        // An unsuccessful reply, like a transport or parse error below, means no update in this
        // check; the error is logged and not passed to logErroRetorno_.
        if (!retorno) return false;
        reply = json::parse(retorno.texto);
    } catch (const std::exception& e) {
        dmp_.logRetorno(NomeClasseErro(e) + " Erro: " + e.what());
        return false;
    }
    if (!reply.isObject()) return false;
    const json::Value* obj = reply.find("OBJ");
    if (!obj) return false;
    // Missing or empty data quietly means no update, but data of the wrong shape throws. This is
    // outside the try block, so the exception reaches the caller.
    if (!obj->isArray()) throw Error("OBJ não é uma lista na resposta da versão");
    if (obj->empty()) return false;
    const json::Value& primeiro = obj->at(0);
    if (!primeiro.isObject()) throw Error("OBJ[0] não é um objeto na resposta da versão");
    const json::Value* remota = primeiro.find(kMembroVersaoRemota);
    if (!remota) return false;
    dmp_.logRetorno("Versao Remota:" + remota->text());
    dmp_.logRetorno("Versao Local:" + std::string(kVersaoBuild));
    return versaoMaisNova(kVersaoBuild, remota->text());
}

void AtualizadorVersao::VerificarCaminhoExecutavel() {
    // Linux paths are case-sensitive, so they are compared as written (only trimmed).
    const std::string emExecucao = aparado(caminhoEmExecucao().string());
    const std::string correto = aparado(executavelInstalado(dmp_.paths()).string());
    // A mismatch is reported through logErroRetorno_; nothing is returned, so the version check
    // goes on if that callback returns.
    if (emExecucao != correto) {
        logErroRetorno_("O Executavel esta no caminho errado:" + emExecucao +
                        " o caminho correto é:" + correto);
    }
}

bool AtualizadorVersao::BaixarNovaVersao(const std::string& link) {
    const Paths& paths = dmp_.paths();
    const std::string url = link.empty() ? settings_.urlExecutavelPadrao : link;
    try {
        // The previous download goes first: if this one fails, no older build is left under the
        // name that motivoRecusa and TrocarExecutavel read.
        removerSeExiste(executavelBaixado(paths));
        criarPastaPrivada(paths.estado());
        criarPastaPrivada(paths.tmp());
        baixarArquivo(url, executavelParcial(paths), settings_.download);
        // The final name appears only after baixarArquivo has written and flushed the whole body.
        fs::rename(executavelParcial(paths), executavelBaixado(paths));
        return true;
    } catch (const DownloadRefusedError& e) {
        // A dead, refused or oversized link, or one that is not https, is handled like a
        // download that fails verification: the running build stays and the next cycle tries
        // again. Reporting it would end the process at the first step of every cycle.
        dmp_.logRetorno(std::string(kMsgAtualizacaoRecusada) + e.what());
        return false;
    } catch (const std::exception& e) {
        // What remains here is a transport, file or folder error, which goes to the error callback
        // instead of the plain log.
        logErroRetorno_(NomeClasseErro(e) + "Erro: " + e.what());
        return false;
    }
}

// Compares the table's row with the saved copy of what the cloud published. With a row, the whole
// entry must equal one in the copy, so a link or hash changed only in the table is refused, as is
// every row when there is no copy. Without a row, it passes if there is no copy or the copy does
// not list this program.
bool AtualizadorVersao::publicadaPelaNuvem(const std::optional<VersaoPublicada>& linha) {
    const Paths& paths = dmp_.paths();
    const std::optional<VersoesPublicadas> copia = lerVersoesPublicadas(paths);
    bool confere = false;
    if (linha) {
        confere = copia && std::find(copia->begin(), copia->end(), *linha) != copia->end();
    } else {
        // No row: the cloud's own version query decided, and the default address and no hash
        // follow, unless the cloud did list this program and the row went missing on the site.
        confere = !copia || std::none_of(copia->begin(), copia->end(), [](const auto& v) {
            return v.referencia == kReferenciaPrograma;
        });
    }
    if (confere) {
        esquecerRecusa(paths);
        return true;
    }
    // The log line is written only when registrarRecusa returns true; the update is refused either
    // way.
    if (registrarRecusa(paths, linha)) {
        dmp_.logRetorno(std::string(kMsgAtualizacaoRecusada) + "a linha de " +
                        std::string(kReferenciaPrograma) +
                        " em sistema_versao não é a que a nuvem publicou para este serviço");
    }
    return false;
}

// Returns the first reason to refuse the downloaded build, or an empty string when it may be
// installed. The file's header is looked at only after its digest matches.
std::string AtualizadorVersao::motivoRecusa(const std::string& hash) {
    const fs::path baixado = executavelBaixado(dmp_.paths());
    const std::string esperado = text::lowerAscii(aparado(hash));
    // The hash is mandatory: with no row in the table AtualizarVersao passes an empty one, so that
    // path ends here even after a completed download.
    if (esperado.empty()) return "a versão publicada não tem hash";
    const std::optional<std::string> obtido = digestArquivo(baixado);
    // digestArquivo also gives std::nullopt for a file that exists but cannot be read.
    if (!obtido) return "o arquivo baixado não existe";
    if (*obtido != esperado) return "o hash do arquivo baixado não confere";
    if (!executavelDestaMaquina(baixado))
        return "o arquivo baixado não é um executável desta máquina";
    return {};
}

// Until the final rename, the installed path is untouched, so a failure at any earlier step leaves
// the current build in place.
bool AtualizadorVersao::TrocarExecutavel() {
    const Paths& paths = dmp_.paths();
    const fs::path instalado = executavelInstalado(paths);
    const fs::path backup = executavelBackup(paths);
    // Sits in the same folder as the installed file because a rename cannot cross file systems;
    // the copy from tmp() takes care of any such crossing.
    const fs::path novo = instalado.string() + std::string(kSufixoNovo);
    try {
        // The new build is written beside the installed one and renamed over it, so the
        // installed path always holds one whole executable; the old one stays as the backup
        // through a second name of the same file.
        removerSeExiste(novo);
        fs::copy_file(executavelBaixado(paths), novo, fs::copy_options::overwrite_existing);
        // The download has mode 0600, which carries no execute permission, so the mode is set to
        // 0755 before the swap.
        fs::permissions(novo, kPermissoesExecutavel);
        // Flushed before the rename, so that a crash soon after cannot leave the installed name on
        // a file whose data never reached the disk.
        sincronizarArquivo(novo);
        // link() fails when its target name exists, so the old backup must go first.
        removerSeExiste(backup);
        if (::link(instalado.c_str(), backup.c_str()) != 0) {
            // The text is taken before the cleanup, whose own system calls could change errno.
            const std::string causa = std::strerror(errno);
            removerSeExiste(novo);
            logErroRetorno_("Erro ao renomerar " + instalado.string() + ": " + causa);
            return false;
        }
        // Replaces the name in one step. The old file lives on under the backup name, and this
        // process keeps running from it.
        fs::rename(novo, instalado);
        return true;
    } catch (const std::exception& e) {
        removerSeExiste(novo);
        logErroRetorno_(NomeClasseErro(e) + "Erro: " + e.what());
        return false;
    }
}

// Runs the update as a chain of gates: published by the cloud, downloaded, verified, swapped. Each
// failed gate returns with the running build still installed, and the process ends only after a
// successful swap.
void AtualizadorVersao::AtualizarVersao() {
    dmp_.logRetorno("Atualizar Versao");
    // The row is read once: the link downloaded and the hash checked are the ones compared
    // with what the cloud published, whatever the table holds by then.
    const std::optional<VersaoPublicada> linha = LinhaPrograma(dmp_.Conect);
    if (!publicadaPelaNuvem(linha)) return;
    if (!BaixarNovaVersao(linha ? linha->link : std::string())) return;
    const std::string motivo = motivoRecusa(linha ? linha->hash : std::string());
    if (!motivo.empty()) {
        // A build that failed verification is deleted so that it does not stay under the name
        // TrocarExecutavel copies from.
        removerSeExiste(executavelBaixado(dmp_.paths()));
        dmp_.logRetorno(std::string(kMsgAtualizacaoRecusada) + motivo);
        return;
    }
    if (!TrocarExecutavel()) return;
    dmp_.logRetorno("Executável atualizado para a nova versão");
    // Comes after the swap, so a refused or failed update never reaches this call.
    apagaProcessos(kProcessoBackup);
    // This process runs the replaced build; it ends here so that the service manager starts
    // the new one from the installed path.
    dmp_.processEnd().now(0);
}

}  // namespace talvery::service
